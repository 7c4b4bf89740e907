// The record shared between a test and probe.dll inside the program under
// test, through the file mapping named by ProbeMappingName(pid). The test
// writes a command, signals the command event and waits for the done event.
#pragma once

#include <windows.h>

enum ProbeCommand : LONG {
    PROBE_HOOK = 1,   // watch the window's thread for marker messages
    PROBE_CLASS = 2,  // read the window's class record
    PROBE_MENU = 3,   // describe the window's menu bar
    PROBE_TRACE = 4,  // record every message of a thread into the trace ring (trace.h)
    PROBE_BEEPS = 5,  // count the program's own MessageBeep calls from now on
};

struct ProbeBlock {
    LONG command;
    HWND hwnd;
    volatile LONG lastMarker;  // lParam of the last marker the thread took

    // PROBE_CLASS
    UINT style;
    BOOL fIcon;               // the class has a large icon
    BOOL fIconIsClassName;    // ... and it is the icon named after the class
    BOOL fIconSmIsSMALL;      // small icon is the exe's "SMALL" icon
    BOOL fIconSm;             // the class has any small icon
    BOOL fCursorIsArrow;
    LONG_PTR hbrBackground;
    char szMenuName[64];
    char szClassName[64];
    DWORD dwVersion;          // GetVersion as the program sees it

    // PROBE_MENU: one line per item, "depth id text" ("depth - text" for popups)
    char szMenu[2048];

    // PROBE_BEEPS: the calls so far and the type of each of the first ones
    BOOL fBeepsWatched;       // the program imports MessageBeep and is watched
    volatile LONG cBeeps;
    UINT beepTypes[16];
};

inline void ProbeMappingName(DWORD pid, char* buf, size_t cb, const char* what)
{
    wsprintfA(buf, "wintest-probe-%s-%lu", what, (unsigned long)pid);
    (void)cb;
}

// Registered message the test posts after a command: when the program's
// thread takes it from its queue, every message posted before it is done.
#define PROBE_MARKER_NAME "wintest.probe.marker"
