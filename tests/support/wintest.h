// Test support: runs a built program under test, drives it the way a user
// does (menu commands, dialogs, message boxes) and reads what it shows.
#pragma once

#include <windows.h>
#include <commctrl.h>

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

// The two ways a user ends a frame program's main window: "E&xit" (command
// 100) and Close on the system menu.
struct AppCloser {
    const char* name;
    void (*close)(App& app);
};
extern const AppCloser kAppClosers[2];
void PrintTo(const AppCloser& c, std::ostream* os);

// Every resource a built program carries, one "type name language" line
// each, sorted; integer ids by number, and icon images (which the resource
// compiler numbers) as "3 * language". E.g. "4 MYAPP 1033\n".
std::string Resources(const std::string& exeName);

// A dialog template of a built program (by its resource name), as text: a
// line "DIALOG x,y cxxcy style 0x... exstyle 0x... menu "" class "" caption
// "..." font none|points "face"", then one line per control in order:
// "CLASS id "text" x,y cxxcy 0x<style> ex 0x<exstyle>" (ids signed, class
// names in capitals, the predefined ones by name).
std::string DialogTemplate(const std::string& exeName, const char* name);

// Pixels as the screen shows them.
COLORREF Pixel(HWND hwnd, int x, int y);  // client coordinates
// A picture: cx * cy pixels 0x00RRGGBB, top row first (image.cpp).
struct Image {
    int cx = 0, cy = 0;
    std::vector<DWORD> px;
    DWORD At(int x, int y) const { return px[(size_t)y * cx + x]; }
};
// The header of a top-down 32-bit picture of cx x cy pixels.
BITMAPINFO TopDownInfo(int cx, int cy);
// The top-left cx x cy pixels of a bitmap that no DC holds.
Image BitmapImage(HDC hdc, HBITMAP hbm, int cx, int cy);
// What the screen shows of a window's client area, from its top-left corner
// to the client's or the screen's edge; empty when the corner is off screen.
Image ClientImage(HWND hwnd);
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

}  // namespace wt
