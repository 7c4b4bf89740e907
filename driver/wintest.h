// The driver: runs a built program, drives it the way a user does (menu
// commands, dialogs, message boxes, mouse and keys) and reads what it shows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <ostream>
#include <string>
#include <vector>

#include "probe.h"
#include "trace.h"

namespace wt {

// ms times the factor in the environment variable WINTEST_TIME_FACTOR (a
// whole number, 1 when unset): a slow or emulated machine's limits. Waits
// end as soon as their condition holds; only a failing one lasts that long.
DWORD Scaled(DWORD ms);
// ms for any one condition, scaled.
extern const DWORD kTimeout;

// The folder of the built programs (the tests are built beside them).
std::string BinDir();
// Z:\...\out: where screenshots go.
std::string OutDir();
// out\failures\<test name><suffix>, the folder made if need be; a '/' of
// a parameterized test's name becomes '_'.
std::string FailureFile(std::string testName, const char* suffix);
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

// What the probe does to a program before its first instruction: record
// the flags of the program's own CreateFileA and CreateNamedPipeA calls;
// make one of its own calls of CreateThread, CreateEventA, CreateNamedPipeA
// or SetNamedPipeHandleState fail.
struct CallPlan {
    bool watchOpens = false;
    const char* failName = nullptr;  // the call that fails, or none
    LONG failCall = 1;               // which of its calls, from 1
    DWORD failError = ERROR_NOT_ENOUGH_MEMORY;
};

// probe.dll in a program of the test's (probe.h), loaded by a thread of the
// program that runs LoadLibraryA (in a program started suspended, that
// thread starts the process), then told what to do through a shared block.
class ProbeLink {
public:
    ProbeLink() = default;
    ~ProbeLink();
    ProbeLink(const ProbeLink&) = delete;
    ProbeLink& operator=(const ProbeLink&) = delete;

    void Load(const PROCESS_INFORMATION& pi, const std::string& exeName);
    bool Loaded() const { return m_block != nullptr; }
    // A command, about the window hwnd; it returns once the probe is done,
    // and fails when the program ends first.
    void Run(ProbeCommand cmd, HWND hwnd = NULL);
    // The same, false when the program ends first.
    bool Ask(ProbeCommand cmd, HWND hwnd = NULL);
    void Apply(const CallPlan& plan);
    ProbeBlock& Block() const { return *m_block; }

    // The flags of the program's CreateFileA calls (watchOpens), in order.
    std::vector<DWORD> Opens() const;
    // The open modes of its CreateNamedPipeA calls (watchOpens), in order.
    std::vector<DWORD> PipeModes() const;
    // The calls of the failing call so far, the failed one included.
    LONG FailCalls() const;
    // How many more GDI objects the process could make now: a leak shrinks
    // it (Wine keeps no count for GetGuiResources). Only while the program
    // does not draw: for that moment no object is left to make.
    LONG GdiRoom();

private:
    HANDLE m_hMap = NULL, m_hCommand = NULL, m_hDone = NULL;
    HANDLE m_hProcess = NULL;  // the program's, not owned
    ProbeBlock* m_block = nullptr;
};

// A program started suspended: the probe loaded into it and the plan
// carried out, then the program started; ended if the probe fails.
void StartProbed(ProbeLink& probe, const PROCESS_INFORMATION& pi, const std::string& exeName,
                 const CallPlan& plan);

// A running program. The constructor starts it and waits for its main
// window; the destructor ends it if it still runs.
class Tracer;

class App {
public:
    explicit App(const std::string& exeName);
    // Started with the probe in place before the program's first
    // instruction, tracing every message of its main thread from the first.
    App(const std::string& exeName, Tracer& tracer);
    // Started with a show command (SW_SHOWMAXIMIZED, ...) in its start-up
    // information: the nCmdShow that its WinMain is given.
    App(const std::string& exeName, WORD showCommand);
    // Started with the probe carrying out a plan before the program's first
    // instruction.
    App(const std::string& exeName, const CallPlan& plan);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    HWND Wnd() const { return m_hwnd; }
    DWORD Pid() const { return m_pi.dwProcessId; }
    HANDLE Process() const { return m_pi.hProcess; }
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

    // The program's own MessageBeep calls, watched from WatchBeeps on
    // (false when it does not import MessageBeep): the type of each, in
    // order. Wine sounds every type alike or not at all, so the call is
    // what a test can see of a beep.
    bool WatchBeeps();
    std::vector<UINT> Beeps() const;

    ProbeLink& Link() { return m_probe; }

private:
    void Start(const std::string& exeName, Tracer* tracer, const WORD* showCommand = nullptr,
               const CallPlan* plan = nullptr);
    void Probe(ProbeCommand cmd);
    PROCESS_INFORMATION m_pi{};
    HWND m_hwnd = NULL;
    ProbeLink m_probe;
    LONG m_marker = 0;
};

// Sends a menu command `times` times in a row, each as App::Command does.
void Repeat(App& app, WORD id, int times);

// The visible top-level windows of a process, top first; its dialogs and
// message boxes (class #32770) among them. For a program of the build
// App::Windows and App::Dialog; the test's own process has boxes too, of
// routines tested in-process.
std::vector<HWND> ProcessWindows(DWORD pid);
std::vector<HWND> Dialogs(DWORD pid);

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

// The two ways a user ends a frame program's main window: "E&xit" (command
// 100) and Close on the system menu.
struct AppCloser {
    const char* name;
    void (*close)(App& app);
};
extern const AppCloser kAppClosers[2];
void PrintTo(const AppCloser& c, std::ostream* os);

// The ways a user disturbs a main window so that it must repaint (disturb.cpp):
// covered by another window, then uncovered; minimised, then restored;
// shrunk, then given its size back. Each ends with the window where and as
// large as it was, its repaint done.
struct Disturbance {
    const char* name;
    void (*apply)(App& app);
};
extern const Disturbance kDisturbances[3];
void PrintTo(const Disturbance& d, std::ostream* os);

// Every resource a built program carries, one "type name language" line
// each, sorted; integer ids by number, and icon images (which the resource
// compiler numbers) as "3 * language". E.g. "4 MYAPP 1033\n".
std::string Resources(const std::string& exeName);

// --- dialog templates (dlgtemplate.cpp) ----------------------------------------
// A plain (not extended) dialog template and its controls as the resource
// holds them: texts in code page 1255 (the programs' scripts'), names and
// ordinals as "name" or "#n", "" for none.
struct DlgItem {
    std::string cls;   // a class name, or "#n" for a predefined class's ordinal
    int id = 0;        // signed: 0xFFFF is -1
    std::string text;  // or "#n" (an icon's resource id)
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0, exStyle = 0;
};
struct DlgTemplate {
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0, exStyle = 0;
    std::string menu, cls, caption;
    WORD pointSize = 0;  // pointSize and face only with DS_SETFONT
    std::string face;
    std::vector<DlgItem> items;
};
// Reads a template from a resource's bytes; false, with why in *error, for
// an extended template or one that ends early.
bool ReadDlgTemplate(const void* bytes, size_t size, DlgTemplate* out, std::string* error);
// The template as lines: "DIALOG x,y cxxcy style 0x... exstyle 0x... menu ""
// class "" caption "..." font none|points "face"" (the font only with
// DS_SETFONT), then one per control in order: "CLASS id "text" x,y cxxcy
// 0x<style> ex 0x<exstyle>" (class names in capitals, the predefined ones by
// name whether held by name or by ordinal).
std::vector<std::string> DescribeDlgTemplate(const DlgTemplate& t);
// A built program's template (by its resource name) as those lines, each
// ending in "\n"; or what keeps it from being read.
std::string DialogTemplate(const std::string& exeName, const char* name);

// Pixels as the screen shows them.
COLORREF Pixel(HWND hwnd, int x, int y);  // client coordinates
// A picture: cx * cy pixels 0x00RRGGBB, top row first (image.cpp). Its
// top-left pixel lies at (left, top): client coordinates in a picture of a
// client area, screen coordinates in one of the screen.
struct Image {
    int left = 0, top = 0, cx = 0, cy = 0;
    std::vector<DWORD> px;
    // The pixel at (x, y), in the coordinates of left and top, as a
    // COLORREF; CLR_INVALID outside the picture.
    COLORREF At(int x, int y) const;
    bool operator==(const Image&) const = default;
};
// The header of a top-down 32-bit picture of cx x cy pixels.
BITMAPINFO TopDownInfo(int cx, int cy);
// The top-left cx x cy pixels of a bitmap that no DC holds.
Image BitmapImage(HDC hdc, HBITMAP hbm, int cx, int cy);
// What the screen shows of a window's client area, or of the part of it
// with its top-left corner at client (left, top), cx x cy: from that corner
// to the part's, the client's or the screen's edge; empty when the corner is
// off screen.
Image ClientImage(HWND hwnd);
Image ClientImage(HWND hwnd, int left, int top, int cx, int cy);
// What the screen shows in a rectangle (clipped to the screen).
Image ScreenImage(const RECT& rc);
// The cx x cy pixels of a DC from its logical point (left, top): a window's
// own DC, or a memory DC with a bitmap in it.
Image DCImage(HDC hdc, int left, int top, int cx, int cy);
// The top-left cx x cy part (less where the picture is smaller).
Image Crop(const Image& img, int cx, int cy);
// "" when both are alike, else how many pixels differ and the first one.
std::string Differences(const Image& shown, const Image& expected);
bool SaveImage(const Image& img, const std::string& path);
// The RGB pixels of a cx x cy bitmap (not selected into a DC), top row first.
std::vector<DWORD> Pixels(HDC hdc, HBITMAP hbm, int cx, int cy);
// Saves the screen rectangle of hwnd (whole screen for NULL) as a PNG.
bool SaveScreenshot(HWND hwnd, const std::string& path);
bool WritePng(const std::string& path, int width, int height, const BYTE* bgra);

// --- a window for routines tested in-process (watch.cpp) -----------------------
// A window of the test's own, for routines that draw for a window and then
// invalidate it: what they asked to have repainted, and whether with the
// background erased. It lies off the screen, so that nothing else
// invalidates it.
class WatchWindow {
public:
    WatchWindow(int cx, int cy);  // the client area's size
    ~WatchWindow();
    WatchWindow(const WatchWindow&) = delete;
    WatchWindow& operator=(const WatchWindow&) = delete;
    HWND Wnd() const { return m_hwnd; }

    struct Repaint {
        RECT rc;      // the part invalidated, in client coordinates; empty: none
        bool erased;  // its repaint began with WM_ERASEBKGND
    };
    // What was invalidated since the window was made or last asked; it is
    // repainted now.
    Repaint TakeRepaint();

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = NULL;
    bool m_erased = false;
};

// --- files and directories (files.cpp) ---------------------------------------
// A file system entry and all under it, as one line: absent,
// file "content", or dir{name=..., ...} with the entries sorted by name.
std::string Describe(const std::string& path);
bool MakeDir(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& content);
// Removes a file, or a directory with everything in it.
void RemoveTree(const std::string& path);

// --- a console program (console.cpp) -------------------------------------------
// A console program of the build (e.g. "pipeclient.exe") started with args,
// its standard input a pipe of this process and its standard output and
// error one pipe that this process reads (two with separateErrors, standard
// error then in Errors()); ended when the object goes.
class ConsoleProcess {
public:
    ConsoleProcess(const std::string& exeName, const std::string& args,
                   bool separateErrors = false);
    // Started with the probe carrying out a plan before its first instruction.
    ConsoleProcess(const std::string& exeName, const std::string& args, const CallPlan& plan);
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    // A line typed in (a newline added); the end of input.
    void Type(const std::string& line);
    void CloseInput();
    // Waits until the output holds `count` whole lines equal to line.
    bool Shows(const std::string& line, int count = 1);
    // Waits for the program to end; its exit code, or STILL_ACTIVE.
    DWORD Exit();
    HANDLE Process() const { return m_pi.hProcess; }
    // Everything read so far, CR LF as written.
    const std::string& Output() const { return m_text; }
    const std::string& Errors() const { return m_errors; }
    ProbeLink& Link() { return m_probe; }

private:
    void Start(const std::string& exeName, const std::string& args, bool separateErrors,
               const CallPlan* plan);
    void Drain();
    ProbeLink m_probe;
    HANDLE m_in = NULL, m_out = NULL, m_err = NULL;
    PROCESS_INFORMATION m_pi{};
    std::string m_text, m_errors;
};

// --- pictures of a program (shot.cpp) -------------------------------------------
// What the screen shows of a program: the smallest rectangle that holds its
// visible top-level windows (main window with frame, title and menu, its
// dialogs, boxes, tooltips), the pixels outside every one of them
// `background` (0x00RRGGBB).
Image ProgramImage(const App& app, DWORD background);
// capture() once it gives the same picture three times on end, across at
// least two polls and `steady` ms (scaled): a repaint, a box or a tooltip may still
// be on its way to the screen (under Wine a window's pixels reach the
// display once its thread is idle).
template <class F> Image Steady(F capture, DWORD steady = 300)
{
    Image last = capture(), now;
    int same = 0;
    DWORD since = GetTickCount();
    WaitFor([&] {
        now = capture();
        if (now != last) {
            last = now;
            same = 0;
            since = GetTickCount();
            return false;
        }
        return ++same >= 2 && GetTickCount() - since >= Scaled(steady);
    });
    return now;
}
Image SteadyProgramImage(const App& app, DWORD background, DWORD steady = 300);

// --- real input (input.cpp) ---------------------------------------------------
// Screen point of a window's client point, and the middle of a rectangle.
POINT ScreenPoint(HWND hwnd, int x, int y);
POINT Center(const RECT& rc);
// The pointer moved, pressed and released with the left button (screen
// coordinates); keys by virtual key, to the focus window of the foreground.
void MouseMove(POINT screen);
void MouseDown(POINT screen);
void MouseUp(POINT screen);
void ClickAt(POINT screen);
void KeyPress(WORD vk);
void TypeText(const char* text);  // characters on the keyboard's own keys
// Moves the pointer to a screen point and waits until it is there; moves
// there, then presses and releases the left button.
bool MoveMouse(POINT pt);
bool ClickMouse(POINT pt);

// --- records in another process (remote.cpp) ----------------------------------
// Memory committed in a process for the life of the object.
class RemoteMemory {
public:
    RemoteMemory(DWORD pid, size_t cb);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    void* Ptr() const { return m_remote; }
    bool Write(const void* data, size_t cb, size_t offset = 0);
    bool Read(void* data, size_t cb, size_t offset = 0) const;
private:
    HANDLE m_hProcess = NULL;
    void* m_remote = nullptr;
    size_t m_cb;
};
// Sends msg to a window of another process (or this one) with lParam
// pointing to a copy of the record there, and copies the record back.
// The record has this process's layout: the program must be of the same
// architecture as the test.
LRESULT SendWithRecord(HWND hwnd, UINT msg, WPARAM wParam, void* record, size_t cb);
template <class T> LRESULT SendWithRecord(HWND hwnd, UINT msg, WPARAM wParam, T* record)
{
    return SendWithRecord(hwnd, msg, wParam, (void*)record, sizeof *record);
}
// A status bar part's text (SB_GETTEXTA), a tree item's (TVM_GETITEMA) and
// a tab's (TCM_GETITEMA).
std::string StatusText(HWND hStatus, int part);
std::string TreeItemText(HWND hTree, HTREEITEM hItem);
std::string TabItemText(HWND hTab, int index);

// A toolbar button's rectangle in the toolbar's client coordinates (TB_GETRECT).
RECT ToolbarButtonRect(HWND hToolbar, int idCommand);
// The visible tooltip windows of the process that owns hwndOwner.
std::vector<HWND> ShownToolTips(HWND hwndOwner);
// The text of the tool a tooltip shows now (TTM_GETCURRENTTOOLA, TTM_GETTEXTA).
std::string ToolTipText(HWND hTip);

// --- the message trace (tracer.cpp, tracenames.cpp; in the program:
// probetrace.cpp, over the ring of trace.h) ----------------------------------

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
extern const char* const kNoisyWindows[3];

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
    // The entry (index in Entries()) of the sent message whose line waits
    // for its result, -1 when none does; Release gives that line now,
    // without its result, which then comes on a line of its own.
    int Waiting() const { return m_pending; }
    std::vector<std::string> Release();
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

// --- a pipe client (pipe.cpp) -----------------------------------------------
// A client of a message-mode named pipe (overlapped, in message read mode).
// One thread may send while another receives.
class PipeClient {
public:
    explicit PipeClient(const char* name = "\\\\.\\PIPE\\test");
    ~PipeClient();
    PipeClient(const PipeClient&) = delete;
    PipeClient& operator=(const PipeClient&) = delete;

    bool IsOpen() const { return m_h != INVALID_HANDLE_VALUE; }
    DWORD OpenError() const { return m_openError; }
    HANDLE Handle() const { return m_h; }
    // The error of the last failed Send or Recv (WAIT_TIMEOUT after the limit).
    DWORD Error() const { return m_error; }

    // One message each way, waiting at most timeout ms.
    bool Send(const std::string& bytes, DWORD timeout = kTimeout);
    bool Recv(std::string* msg, DWORD timeout = kTimeout);
    // A send that goes on while the caller does other things: SendLater
    // starts it (false when it failed at once), SendDone waits for it. No
    // Send in between.
    bool SendLater(const std::string& bytes);
    bool SendDone(DWORD timeout = kTimeout);
    // The next message received, or "<error N>".
    std::string Next(DWORD timeout = kTimeout);
    // Bytes waiting to be read (PeekNamedPipe).
    DWORD Queued() const;
    void Close();

private:
    bool Begin(bool write, void* buf, DWORD cb, OVERLAPPED* ov);
    long End(OVERLAPPED* ov, DWORD timeout);
    long Transfer(bool write, void* buf, DWORD cb, DWORD timeout);
    std::string m_later;
    OVERLAPPED m_laterOv{};
    HANDLE m_h = INVALID_HANDLE_VALUE, m_hRead = NULL, m_hWrite = NULL;
    DWORD m_openError = 0, m_error = 0;
};

// The access of every handle that a process holds on the client end of a
// pipe served by process serverPid, as the system's handle table records it:
// what the client asked for when it opened the pipe, generic rights mapped.
// (Each handle of the process is asked for its type and server: on Windows a
// synchronous handle with a read under way holds such questions up, so ask
// while the process reads no synchronous pipe.)
std::vector<ACCESS_MASK> PipeClientAccess(HANDLE hProcess, DWORD serverPid);
// The handles a process holds, counted in the system's handle table (a
// 32-bit caller under Wine's WoW64 gets no count from GetProcessHandleCount
// for another process).
DWORD HandleCount(HANDLE hProcess);

// --- version resources and program names (version.cpp) ------------------------
// A file's version block as GetFileVersionInfoA gives it, read through
// VerQueryValueA; Found() is false when the file has none.
class VersionInfo {
public:
    explicit VersionInfo(const std::string& path);
    bool Found() const { return !m_block.empty(); }
    // VerQueryValueA on the block (e.g. "\\StringFileInfo\\040904B0\\CompanyName"):
    // false when it finds nothing.
    bool Query(const std::string& subBlock, void** value, UINT* len) const;
    // The length VerQueryValueA gives (a string's counts its zero), or -1.
    int Length(const std::string& subBlock) const;
    // The fixed part, nullptr when there is none.
    const VS_FIXEDFILEINFO* Fixed() const;
    // \VarFileInfo\Translation: language << 16 | code page, in order.
    std::vector<DWORD> Translations() const;
    // A string of a string table ("040904B0") by key; false when not found.
    bool String(const std::string& table, const std::string& key, std::string* text) const;
private:
    std::vector<BYTE> m_block;
};
// A translation's string table name: 0x040904B0 gives "040904B0".
std::string VersionTable(DWORD translation);

// A test name from a program's file: "skeleton.exe" gives "skeleton" (any
// other character than a letter or digit as '_').
std::string Stem(const std::string& exe);

}  // namespace wt
