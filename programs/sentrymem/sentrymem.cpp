// sentrymem: reserves a region, commits another as a read-only guard page,
// locks that one twice and reports each step. The reservation's
// failure goes to standard output, every other line to standard error; the
// CRT opens both in text mode, so each "\n" is written as CR LF.
#include <stdio.h>  // first: msvcrt's printf family (add_console_program in cmake/programs.cmake)
#include <windows.h>

#include "report.h"

// Program lifetime; none is freed or unlocked: the process end releases them.
LPVOID g_lpvReserved = NULL;   // the reservation; not used after its check
LPVOID g_lpvCommitted = NULL;  // the guard page; both locks and every line use it
BOOL g_fLocked = FALSE;        // the result of the most recent VirtualLock

// Writes the line for one step, if it has one, to its stream. dwError is
// taken right after the step's call and read only when the step failed.
static void Report(ReportStep step, BOOL fSucceeded, DWORD dwError)
{
    char szLine[kReportLineSize];
    FILE* stream = FormReportLine(step, fSucceeded, g_lpvCommitted, dwError, szLine);
    if (stream)
        fputs(szLine, stream);
}

int main()
{
    g_lpvReserved = VirtualAlloc(NULL, 512, MEM_RESERVE, PAGE_NOACCESS);
    Report(STEP_RESERVE, g_lpvReserved != NULL, GetLastError());

    // A region of its own at an address of the system's choosing: the
    // reservation above is not used again. After a failure both locks are
    // tried on NULL.
    g_lpvCommitted = VirtualAlloc(NULL, 512, MEM_COMMIT, PAGE_GUARD | PAGE_READONLY);
    Report(STEP_COMMIT, g_lpvCommitted != NULL, GetLastError());

    // Far more than the one page committed.
    g_fLocked = VirtualLock(g_lpvCommitted, 71680);
    Report(STEP_FIRST_LOCK, g_fLocked, GetLastError());

    g_fLocked = VirtualLock(g_lpvCommitted, 512);
    Report(STEP_SECOND_LOCK, g_fLocked, GetLastError());

    return 0;
}
