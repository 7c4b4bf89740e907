// Test support: runs a built program under test, drives it the way a user
// does (menu commands, dialogs, message boxes) and reads what it shows.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "probe.h"
#include "trace.h"

namespace wt {

constexpr DWORD kTimeout = 10000;  // ms for any one condition

// The folder of the built programs (the tests are built beside them).
std::string BinDir();
// Z:\...\out: where screenshots go.
std::string OutDir();
// A path on the private prefix's C: drive, e.g. CPath("Dir1") = "C:\\Dir1".
std::string CPath(const char* rel);

// Polls cond() until it holds or timeout ms pass; true if it held.
template <class F> bool WaitFor(F cond, DWORD timeout = kTimeout)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (cond())
            return true;
        if (GetTickCount() - start > timeout)
            return false;
        Sleep(5);
    }
}

// Sets the Windows version that Wine reports to one executable (by file
// name, e.g. "skeleton.exe"; "win98", "win95", "win31", "win7"); undone
// when the object goes.
class ReportedVersion {
public:
    ReportedVersion(const char* exeName, const char* version);
    ~ReportedVersion();
    ReportedVersion(const ReportedVersion&) = delete;
    ReportedVersion& operator=(const ReportedVersion&) = delete;
private:
    std::string m_key;
};

struct ClassInfo {
    std::string className, menuName;
    UINT style;
    bool icon, iconIsClassName, iconSm, iconSmIsSMALL, cursorIsArrow;
    LONG_PTR hbrBackground;
    DWORD version;
};

// A running program. The constructor starts it and waits for its main
// window; the destructor ends it if it still runs.
class Tracer;

class App {
public:
    explicit App(const std::string& exeName);
    // Started with the probe in place before the program's first
    // instruction, tracing every message of its main thread from the first.
    App(const std::string& exeName, Tracer& tracer);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    HWND Wnd() const { return m_hwnd; }
    DWORD Pid() const { return m_pi.dwProcessId; }
    bool Running() const;

    // Posts WM_COMMAND as the menu does and waits until the program has
    // handled it: finished, or waiting in a modal box it opened.
    void Command(WORD id);
    // Waits until every message posted to the program so far is handled
    // and the main window has no part left to repaint.
    void Settle();

    // The program's top-level dialog or message box (class #32770), once
    // one is visible; NULL after the timeout.
    HWND WaitForDialog(DWORD timeout = kTimeout) const;
    // Whether it shows a dialog or message box now.
    HWND Dialog() const;
    // Its visible top-level windows.
    std::vector<HWND> Windows() const;

    // Waits for the program to end; its exit code, or STILL_ACTIVE.
    DWORD WaitExit(DWORD timeout = kTimeout);

    ClassInfo Class();
    // "depth id text" per item, "depth - text" per popup, one a line.
    std::string Menu();

private:
    void Start(const std::string& exeName, Tracer* tracer);
    void LoadProbe(const std::string& exeName);
    void Probe(ProbeCommand cmd);
    PROCESS_INFORMATION m_pi{};
    HWND m_hwnd = NULL;
    HANDLE m_hMap = NULL, m_hCommand = NULL, m_hDone = NULL;
    ProbeBlock* m_block = nullptr;
    LONG m_marker = 0;
};

// Window and control texts.
std::string Text(HWND hwnd);
std::string ClassName(HWND hwnd);
std::string ItemText(HWND hDlg, int id);
// The message box's text (the static 0xFFFF).
std::string BoxText(HWND hBox);
// The icon a message box shows, as MB_ICON* flag, from its icon static
// (id 1088) compared with the system icons; 0 when it has none.
UINT BoxIcon(HWND hBox);
// Ids of the push buttons in a dialog, in order.
std::vector<int> Buttons(HWND hDlg);
// Clicks a button of a dialog as the user does (BM_CLICK).
void Click(HWND hDlg, int id);
// Types a key into a window (WM_KEYDOWN/UP posted to the focus control).
void Key(HWND hwnd, WORD vk);

// The four ways a user closes a dialog with IDOK or IDCANCEL: "OK", Enter,
// Esc and the close box.
struct DialogCloser {
    const char* name;
    void (*close)(HWND hDlg);
};
extern const DialogCloser kDialogClosers[4];
void PrintTo(const DialogCloser& c, std::ostream* os);

// Every resource a built program carries, one "type name language" line
// each, sorted; integer ids by number, and icon images (which the resource
// compiler numbers) as "3 * language". E.g. "4 MYAPP 1033\n".
std::string Resources(const std::string& exeName);

// Pixels as the screen shows them.
COLORREF Pixel(HWND hwnd, int x, int y);  // client coordinates
// Saves the screen rectangle of hwnd (whole screen for NULL) as a PNG.
bool SaveScreenshot(HWND hwnd, const std::string& path);
bool WritePng(const std::string& path, int width, int height, const BYTE* bgra);

// --- the message trace (tracer.cpp, tracenames.cpp; in the program:
// probetrace.cpp) ----------------------------------------------------------

enum NameKind { NAME_MESSAGE, NAME_NOTIFICATION, NAME_KEY, NAME_SIZE, NAME_SYSCOMMAND };
// The name of a message (of a control of class cls, where control messages
// share values), notification code, virtual key, WM_SIZE kind or
// WM_SYSCOMMAND command; nullptr when the table has none.
const char* NameOf(NameKind kind, UINT value, const char* cls = nullptr);
bool ValueOf(NameKind kind, const std::string& name, UINT* value);

// One message as the trace shows it.
struct TraceEntry {
    uint32_t kind = 0;       // TRACE_SENT, TRACE_POSTED
    uint32_t depth = 0;      // messages being handled around it
    uint32_t seq = 0;
    double seconds = 0;      // since the program started
    UINT messageId = 0;
    std::string message;     // "WM_COMMAND", or "0x0401" when the table has no name
    std::string notification;  // WM_NOTIFY's code by name, else ""
    std::string params;      // decoded parameters, e.g. "200 \"&Test!\" (menu)"
    std::string window;      // "Generic", "Button#1", "dialog \"My Application\""
    std::string cls, caption;
    bool hasResult = false;
    int64_t result = 0;
    uint64_t sp = 0;         // where the hook ran (see probetrace.cpp)
};

// Which entries a trace shows. Names match whole or, ending in '*', by
// prefix: messages by name or WM_NOTIFY's notification, windows by
// description, class or dialog caption.
struct TraceFilter {
    std::vector<std::string> messages, hideMessages;  // empty messages: all
    std::vector<std::string> windows, hideWindows;
    bool noisy = false;  // also the messages hidden by default (kNoisy)
    bool Shows(const TraceEntry& e) const;
};
// Hidden unless asked for: mouse moves, hit tests, cursor shapes, the test
// driver's own WM_NULL round trips, and the traffic of the windows that
// the system makes in the program's thread (input method, OLE).
extern const char* const kNoisyMessages[6];
extern const char* const kNoisyWindows[2];

// The reader's side of a trace: the ring that probe.dll fills in the traced
// program, decoded into entries and lines.
class Tracer {
public:
    explicit Tracer(const TraceFilter& filter = {});
    ~Tracer();
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    // By App: maps the ring for the program pid, whose thread threadId the
    // probe will hook; the clock starts now.
    TraceRing* Begin(DWORD pid, DWORD threadId);
    // Takes the records written since; the lines now complete. A sent
    // message's line waits for its result while nothing else shows.
    std::vector<std::string> Poll();
    // Poll, then every waiting line, without its result if none came.
    std::vector<std::string> Flush();
    // Every entry shown so far, sent ones with their results once known.
    const std::vector<TraceEntry>& Entries() const { return m_entries; }
    uint32_t Lost() const;

private:
    TraceEntry Decode(const TraceRecord& r) const;
    void Take(const TraceRecord& r, std::vector<std::string>& out);
    void ReleasePending(std::vector<std::string>& out);

    TraceFilter m_filter;
    HANDLE m_hMap = NULL;
    TraceRing* m_ring = nullptr;
    LONGLONG m_start = 0, m_frequency = 1;
    std::vector<TraceEntry> m_entries;
    struct Open {
        uint32_t seq;
        int entry;  // index in m_entries, -1 when not shown
    };
    std::vector<Open> m_open;  // sent messages waiting for their results
    int m_pending = -1;        // entry whose line waits for its result
    std::vector<bool> m_shownAt;  // per depth: is the message handled there shown
};

// "   1.234  sent    Generic        WM_SIZE SIZE_MAXIMIZED 1024x705 -> 0"
std::string FormatEntry(const TraceEntry& e, bool withResult = true);
// A result line of its own, for a sent message with other lines between.
std::string FormatResult(const TraceEntry& e, double seconds);
// ANSI (the programs' code page) to UTF-8, for terminals and files.
std::string AnsiToUtf8(const std::string& s);
// --- pixel regions (region.cpp) --------------------------------------------

// A rectangle of a window's client area as shown, one COLORREF a pixel.
struct Region {
    int left = 0, top = 0, width = 0, height = 0;  // client coordinates
    std::vector<COLORREF> px;                      // row by row
    // The pixel at client (x, y); CLR_INVALID outside the region.
    COLORREF At(int x, int y) const;
    bool operator==(const Region&) const = default;
};
Region Capture(HWND hwnd, int left, int top, int width, int height);
Region CaptureClient(HWND hwnd);

// --- real pointer input (input.cpp) ------------------------------------------

// Moves the pointer to a screen point with SendInput and waits until it is there.
bool MoveMouse(POINT pt);
// Moves there, then presses and releases the left button.
bool ClickMouse(POINT pt);
POINT ClientToScreenPoint(HWND hwnd, int x, int y);

// --- records in another process (remote.cpp) ---------------------------------

// Memory in the process that owns a window, for messages whose pointers are
// not carried across processes. Records written there have this process's
// layout: the test and the program share an architecture.
class RemoteMemory {
public:
    RemoteMemory(HWND hwndOwner, size_t cb);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    void* Ptr() const { return m_p; }  // an address in the other process
    bool Write(size_t offset, const void* data, size_t cb);
    bool Read(size_t offset, void* data, size_t cb) const;
private:
    HANDLE m_hProcess = NULL;
    void* m_p = nullptr;
    size_t m_cb;
};

// A toolbar button's rectangle in the toolbar's client coordinates (TB_GETRECT).
RECT ToolbarButtonRect(HWND hToolbar, int idCommand);
// The visible tooltip windows of the process that owns hwndOwner.
std::vector<HWND> ShownToolTips(HWND hwndOwner);
// The text of the tool a tooltip shows now (TTM_GETCURRENTTOOLA, TTM_GETTEXTA).
std::string ToolTipText(HWND hTip);

}  // namespace wt
