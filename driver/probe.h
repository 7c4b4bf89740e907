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
    PROBE_OPENS = 6,  // record the flags of the program's own CreateFileA and CreateNamedPipeA calls
    PROBE_FAIL = 7,   // make one of the program's imported calls fail (szFailName, ...)
    PROBE_GDI = 8,    // count the GDI objects the process holds and can still make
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

    // PROBE_OPENS: the calls so far and dwFlagsAndAttributes of each of the first
    // ones; of CreateNamedPipeA, dwOpenMode
    BOOL fOpensWatched;       // the program imports either and is watched
    volatile LONG cOpens;
    DWORD openFlags[16];
    volatile LONG cPipes;
    DWORD pipeModes[16];

    // PROBE_FAIL: the program's import szFailName fails its failCall-th call
    // from now on (from 1) with failError; fFailPatched when it imports it
    char szFailName[64];
    LONG failCall;
    DWORD failError;
    BOOL fFailPatched;
    volatile LONG cFailCalls;  // its calls so far

    // PROBE_GDI: GetGuiResources' count (0 where it is not kept), and how many
    // more objects the process could make before the system refuses one
    DWORD gdiObjects;
    LONG gdiRoom;
};

inline void ProbeMappingName(DWORD pid, char* buf, size_t cb, const char* what)
{
    wsprintfA(buf, "wintest-probe-%s-%lu", what, (unsigned long)pid);
    (void)cb;
}

// Registered message the test posts after a command: when the program's
// thread takes it from its queue, every message posted before it is done.
#define PROBE_MARKER_NAME "wintest.probe.marker"
