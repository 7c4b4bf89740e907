// probe.dll's message trace: three hooks on the traced thread write one
// TraceRecord per message into the ring that the reader mapped (trace.h).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "probe.h"
#include "trace.h"

namespace {

TraceRing* g_ring;
CRITICAL_SECTION g_lock;  // the ring has one writer at a time
uint32_t g_seq;

// Messages being handled, innermost last. A sent message is open from
// WH_CALLWNDPROC to WH_CALLWNDPROCRET. A message taken from the queue is
// open while its loop dispatches it, which no hook reports; it is over when
// - its loop takes the next message: WH_GETMESSAGE runs at about the same
//   stack depth (measured under Wine x86_64, as the stack pointer of the
//   hook's caller: one loop's PeekMessage and GetMessage within 16 bytes, a
//   modal dialog's loop inside a dispatch 1100 bytes below the main loop);
// - or, while the loop waits, another thread's SendMessage is delivered.
// The stack depth of sent messages tells nothing here: under Wine, what a
// window procedure's ShowWindow sends came 144 bytes *above* the hook that
// saw the loop take the command. A modal loop's last message therefore
// stays open until its caller's loop takes the next one.
struct Frame {
    uint32_t kind, seq, message;
    HWND hwnd;
    UINT_PTR sp;
};
Frame g_frames[256];
uint32_t g_depth;
constexpr UINT_PTR kSameLoop = 64;

bool TopIsPosted()
{
    return g_depth > 0 && g_depth <= std::size(g_frames) && g_frames[g_depth - 1].kind == TRACE_POSTED;
}

// The stack pointer of the hook's caller, whatever the hook's own frame.
#if defined(_MSC_VER)
#define CALLER_SP() ((UINT_PTR)_AddressOfReturnAddress())
#else
#define CALLER_SP() ((UINT_PTR)__builtin_frame_address(0))
#endif

UINT_PTR g_sp;  // of the hook running now


void CloseFinishedDispatches(UINT_PTR sp)
{
    g_sp = sp;
    while (TopIsPosted() && g_frames[g_depth - 1].sp <= sp + kSameLoop)
        g_depth--;
}

// Under Wine an ANSI hook may see a message's text in UTF-16 (measured:
// CREATESTRUCTA names); a second byte of zero after a first that is not
// tells it.
void CopyText(char* dst, size_t cb, const char* src)
{
    dst[0] = 0;
    if (src && src[0] && !src[1])
        WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)src, -1, dst, (int)cb, NULL, NULL);
    else if (src)
        snprintf(dst, cb, "%s", src);
}

void DescribeWindow(TraceRecord& r, HWND hwnd)
{
    GetClassNameA(hwnd, r.szClass, sizeof r.szClass);
    LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    r.ctrlId = (style & WS_CHILD) ? (int32_t)GetWindowLongPtrA(hwnd, GWLP_ID) : -1;
    if (strcmp(r.szClass, "#32770") == 0) {
        // GetWindowTextA would send WM_GETTEXT to the program's own dialog
        // procedure; the spy must not add messages.
        WCHAR caption[64] = L"";
        InternalGetWindowText(hwnd, caption, 64);
        WideCharToMultiByte(CP_ACP, 0, caption, -1, r.szCaption, sizeof r.szCaption, NULL, NULL);
    }
}

// What the reader cannot see from its own process.
void ReadDetail(TraceRecord& r, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 && HIWORD(wParam) == 0) {  // from a menu: the item's text
            HMENU hMenu = GetMenu(hwnd);
            if (hMenu && GetMenuStringA(hMenu, LOWORD(wParam), r.szDetail, sizeof r.szDetail, MF_BYCOMMAND) <= 0)
                r.szDetail[0] = 0;
        } else if (lParam) {  // from a control: its class
            GetClassNameA((HWND)lParam, r.szDetail, sizeof r.szDetail);
        }
        break;
    case WM_NOTIFY: {
        const NMHDR* nm = (const NMHDR*)lParam;
        r.extra[0] = (int32_t)nm->code;
        r.extra[1] = (int64_t)nm->idFrom;
        GetClassNameA(nm->hwndFrom, r.szDetail, sizeof r.szDetail);
        break;
    }
    case WM_PAINT: {
        RECT rc;
        if (GetUpdateRect(hwnd, &rc, FALSE)) {
            r.extra[0] = rc.left, r.extra[1] = rc.top, r.extra[2] = rc.right, r.extra[3] = rc.bottom;
        } else {
            r.extra[0] = TRACE_NO_RECT;
        }
        break;
    }
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* wp = (const WINDOWPOS*)lParam;
        r.extra[0] = wp->x, r.extra[1] = wp->y, r.extra[2] = wp->cx, r.extra[3] = wp->cy;
        break;
    }
    case WM_SETTEXT:
        CopyText(r.szDetail, sizeof r.szDetail, (const char*)lParam);
        break;
    default:
        if (message >= 0xC000 && GetClipboardFormatNameA(message, r.szDetail, sizeof r.szDetail) <= 0)
            r.szDetail[0] = 0;  // a registered message: its name
        break;
    }
}

// Reserves the next slot, or NULL (counted as lost) when the reader is a
// whole ring behind.
TraceRecord* NewRecord(uint32_t kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_ring->written - g_ring->read >= kTraceSlots) {
        g_ring->lost = g_ring->lost + 1;
        return nullptr;
    }
    TraceRecord& r = g_ring->records[g_ring->written % kTraceSlots];
    memset(&r, 0, sizeof r);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    r.time = now.QuadPart;
    r.kind = kind;
    r.depth = g_depth;
    r.seq = ++g_seq;
    r.message = message;
    r.hwnd = (uint64_t)(UINT_PTR)hwnd;
    r.wParam = (uint64_t)wParam;
    r.lParam = (uint64_t)lParam;
    r.sp = g_sp;
    DescribeWindow(r, hwnd);
    return &r;
}

void Publish()
{
    MemoryBarrier();
    g_ring->written = g_ring->written + 1;
}

void Push(uint32_t kind, uint32_t seq, UINT message, HWND hwnd, UINT_PTR sp)
{
    if (g_depth < std::size(g_frames))
        g_frames[g_depth] = Frame{kind, seq, message, hwnd, sp};
    g_depth++;
}

void RecordSent(const CWPSTRUCT& cwp, UINT_PTR sp)
{
    g_sp = sp;
    bool fromOtherThread = (InSendMessageEx(NULL) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0;
    if (fromOtherThread && TopIsPosted())
        g_depth--;
    uint32_t seq = 0;
    if (TraceRecord* r = NewRecord(TRACE_SENT, cwp.hwnd, cwp.message, cwp.wParam, cwp.lParam)) {
        r->fromOtherThread = fromOtherThread;
        ReadDetail(*r, cwp.hwnd, cwp.message, cwp.wParam, cwp.lParam);
        seq = r->seq;
        Publish();
    }
    Push(TRACE_SENT, seq, cwp.message, cwp.hwnd, sp);
}

void RecordResult(const CWPRETSTRUCT& ret)
{
    // Its own frame and whatever its handling left open.
    uint32_t i = g_depth < std::size(g_frames) ? g_depth : (uint32_t)std::size(g_frames);
    while (i > 0 && !(g_frames[i - 1].kind == TRACE_SENT && g_frames[i - 1].message == ret.message &&
                      g_frames[i - 1].hwnd == ret.hwnd))
        i--;
    if (i == 0)
        return;  // its WH_CALLWNDPROC came before the hooks
    g_depth = i - 1;
    uint32_t seq = g_frames[i - 1].seq;
    if (seq == 0)
        return;
    if (TraceRecord* r = NewRecord(TRACE_RESULT, ret.hwnd, ret.message, ret.wParam, ret.lParam)) {
        r->seq = seq;
        r->result = (uint64_t)ret.lResult;
        Publish();
    }
}

void RecordPosted(const MSG& msg, UINT_PTR sp)
{
    CloseFinishedDispatches(sp);
    uint32_t seq = 0;
    if (TraceRecord* r = NewRecord(TRACE_POSTED, msg.hwnd, msg.message, msg.wParam, msg.lParam)) {
        ReadDetail(*r, msg.hwnd, msg.message, msg.wParam, msg.lParam);
        seq = r->seq;
        Publish();
    }
    Push(TRACE_POSTED, seq, msg.message, msg.hwnd, sp);
}

LRESULT CALLBACK CallWndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        EnterCriticalSection(&g_lock);
        RecordSent(*(const CWPSTRUCT*)lParam, CALLER_SP());
        LeaveCriticalSection(&g_lock);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

LRESULT CALLBACK CallWndRetHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        EnterCriticalSection(&g_lock);
        RecordResult(*(const CWPRETSTRUCT*)lParam);
        LeaveCriticalSection(&g_lock);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        EnterCriticalSection(&g_lock);
        RecordPosted(*(const MSG*)lParam, CALLER_SP());
        LeaveCriticalSection(&g_lock);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

// PROBE_TRACE: map the reader's ring and hook its thread.
bool StartTrace(HINSTANCE hSelf)
{
    char name[64];
    ProbeMappingName(GetCurrentProcessId(), name, sizeof name, "trace");
    HANDLE hMap = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (!hMap)
        return false;
    g_ring = (TraceRing*)MapViewOfFile(hMap, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TraceRing));
    if (!g_ring)
        return false;
    InitializeCriticalSection(&g_lock);
    DWORD tid = g_ring->threadId;
    g_ring->hooked = SetWindowsHookExA(WH_CALLWNDPROC, CallWndProcHook, hSelf, tid) &&
                     SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetHook, hSelf, tid) &&
                     SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, hSelf, tid);
    return g_ring->hooked;
}
