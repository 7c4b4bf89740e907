// sentrymem: reserves a region, commits another as a read-only guard page,
// locks that one twice and reports each step. The reservation's
// failure goes to standard output, every other line to standard error; the
// CRT opens both in text mode, so each "\n" is written as CR LF.
#include <windows.h>

#include <cstdio>

#include "addrtext.h"

// Program lifetime; none is freed or unlocked: the process end releases them.
LPVOID g_lpvReserved = NULL;   // the reservation; not used after its check
LPVOID g_lpvCommitted = NULL;  // the guard page; both locks and every line use it
BOOL g_fLocked = FALSE;        // the result of the most recent VirtualLock

int main()
{
    char szAddress[kAddressTextSize];

    g_lpvReserved = VirtualAlloc(NULL, 512, MEM_RESERVE, PAGE_NOACCESS);
    if (g_lpvReserved == NULL) {
        DWORD dwError = GetLastError();
        fprintf(stdout, "VirtualAlloc failed on RESERVE with %ld\n", static_cast<long>(dwError));
    }

    // A region of its own at an address of the system's choosing: the
    // reservation above is not used again.
    g_lpvCommitted = VirtualAlloc(NULL, 512, MEM_COMMIT, PAGE_GUARD | PAGE_READONLY);
    if (g_lpvCommitted != NULL) {
        fprintf(stderr, "Committed 512 bytes at address %s\n",
                FormatAddress(g_lpvCommitted, szAddress));
    } else {
        DWORD dwError = GetLastError();
        fprintf(stderr, "VirtualAlloc failed on COMMIT with %ld\n", static_cast<long>(dwError));
    }

    // Far more than the one page committed.
    g_fLocked = VirtualLock(g_lpvCommitted, 71680);
    if (g_fLocked) {
        fprintf(stderr, "Lock Achieved at %s\n", FormatAddress(g_lpvCommitted, szAddress));
    } else {
        DWORD dwError = GetLastError();
        fprintf(stderr, "Cannot lock at %s, error = %x\n", FormatAddress(g_lpvCommitted, szAddress),
                static_cast<unsigned int>(dwError));
    }

    g_fLocked = VirtualLock(g_lpvCommitted, 512);
    if (g_fLocked) {
        fprintf(stderr, "2nd Lock Achieved at %s\n", FormatAddress(g_lpvCommitted, szAddress));
    } else {
        DWORD dwError = GetLastError();
        fprintf(stderr, "Cannot get 2nd lock at %s, error = %lu\n",
                FormatAddress(g_lpvCommitted, szAddress), static_cast<unsigned long>(dwError));
    }

    return 0;
}
