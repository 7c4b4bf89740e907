// The message trace: probe.dll records every message that the traced
// thread's windows receive into a ring in shared memory, and the driver
// side (wt::Tracer) reads it. The layout has fixed-width fields only, so a
// 32-bit program's probe and a 64-bit reader agree on it.
#pragma once

#include <windows.h>

#include <cstdint>

enum TraceKind : uint32_t {
    TRACE_SENT = 1,    // SendMessage (WH_CALLWNDPROC): before the window procedure
    TRACE_RESULT = 2,  // its return (WH_CALLWNDPROCRET): result holds what it returned
    TRACE_POSTED = 3,  // taken from the queue (WH_GETMESSAGE): posted, input, WM_PAINT, WM_TIMER
};

struct TraceRecord {
    int64_t time;        // QueryPerformanceCounter when the hook ran
    uint32_t kind;       // TraceKind
    uint32_t depth;      // messages still being handled around this one
    uint32_t seq;        // number of this record; a TRACE_RESULT names its TRACE_SENT's
    uint32_t message;
    uint64_t hwnd, wParam, lParam, result;
    uint64_t sp;         // the hook caller's stack pointer, which nests queued messages
    int32_t ctrlId;      // control id of a child window, else -1
    uint32_t fromOtherThread;  // sent by another thread (or process)
    char szClass[40];    // the window's class
    char szCaption[64];  // a dialog's caption (#32770), else ""
    // What only the program's own process can read, per message (see
    // probetrace.cpp): rectangles, WM_NOTIFY's header, menu item texts.
    int64_t extra[4];
    char szDetail[72];
};
static_assert(sizeof(TraceRecord) == 280, "same layout for 32- and 64-bit probes");

constexpr uint32_t kTraceSlots = 8192;

struct TraceRing {
    uint32_t threadId;           // the thread to hook: set by the reader before PROBE_TRACE
    volatile uint32_t hooked;    // set by the probe once its hooks are in place
    volatile uint32_t written;   // records the probe has completed
    volatile uint32_t read;      // records the reader has taken
    volatile uint32_t lost;      // records dropped because the ring was full
    uint32_t reserved;
    TraceRecord records[kTraceSlots];
};

// extra[] of the messages that carry more than wParam and lParam say.
enum TraceExtra : int64_t {
    TRACE_NO_RECT = INT64_MIN,  // extra[0] of a WM_PAINT with nothing to update
};
