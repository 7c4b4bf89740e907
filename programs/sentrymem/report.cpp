// The lines of the memory report.
#include "report.h"

#include "addrtext.h"

// Each error code is printed by its own conversion: "%ld" signed decimal,
// "%x" lower-case hexadecimal, "%lu" unsigned decimal. A long holds 32 bits
// on both Windows architectures, so a code of 0x80000000 or more prints
// negative after "%ld".
FILE* FormReportLine(ReportStep step, BOOL fSucceeded, const void* lpvAddress, DWORD dwError,
                     char (&szLine)[kReportLineSize])
{
    char szAddress[kAddressTextSize];
    FormatAddress(lpvAddress, szAddress);
    szLine[0] = '\0';

    switch (step) {
    case STEP_RESERVE:
        if (fSucceeded)
            return NULL;
        snprintf(szLine, sizeof szLine, "VirtualAlloc failed on RESERVE with %ld\n",
                 static_cast<long>(dwError));
        return stdout;

    case STEP_COMMIT:
        if (fSucceeded)
            snprintf(szLine, sizeof szLine, "Committed 512 bytes at address %s\n", szAddress);
        else
            snprintf(szLine, sizeof szLine, "VirtualAlloc failed on COMMIT with %ld\n",
                     static_cast<long>(dwError));
        return stderr;

    case STEP_FIRST_LOCK:
        if (fSucceeded)
            snprintf(szLine, sizeof szLine, "Lock Achieved at %s\n", szAddress);
        else
            snprintf(szLine, sizeof szLine, "Cannot lock at %s, error = %x\n", szAddress,
                     static_cast<unsigned int>(dwError));
        return stderr;

    case STEP_SECOND_LOCK:
        if (fSucceeded)
            snprintf(szLine, sizeof szLine, "2nd Lock Achieved at %s\n", szAddress);
        else
            snprintf(szLine, sizeof szLine, "Cannot get 2nd lock at %s, error = %lu\n", szAddress,
                     static_cast<unsigned long>(dwError));
        return stderr;
    }
    return NULL;
}
