// The lines of the memory report.
#pragma once

#include <stdio.h>  // first: msvcrt's printf family (add_console_program in cmake/programs.cmake)
#include <windows.h>

// The four steps of the report, in the order they run.
enum ReportStep { STEP_RESERVE, STEP_COMMIT, STEP_FIRST_LOCK, STEP_SECOND_LOCK };

// Room for the longest line: a lock failure with a 16-digit address.
constexpr size_t kReportLineSize = 80;

// Forms the line for one step's outcome into szLine: fSucceeded is the
// step's result, lpvAddress the committed region that the line names, and
// dwError the code from GetLastError after a failure (not read on success).
// Returns the stream the line goes to, or NULL when the step prints nothing
// (a reservation that succeeded). Every line ends in "\n".
FILE* FormReportLine(ReportStep step, BOOL fSucceeded, const void* lpvAddress, DWORD dwError,
                     char (&szLine)[kReportLineSize]);
