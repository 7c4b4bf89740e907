// Test support: runs a built program under test, drives it the way a user
// does (menu commands, dialogs, message boxes) and reads what it shows.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "probe.h"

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
class App {
public:
    explicit App(const std::string& exeName);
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

private:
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
    // The next message received, or "<error N>".
    std::string Next(DWORD timeout = kTimeout);
    // Bytes waiting to be read (PeekNamedPipe).
    DWORD Queued() const;
    void Close();

private:
    long Transfer(bool write, void* buf, DWORD cb, DWORD timeout);
    HANDLE m_h = INVALID_HANDLE_VALUE, m_hRead = NULL, m_hWrite = NULL;
    DWORD m_openError = 0, m_error = 0;
};

}  // namespace wt
