/*
 * Starts built programs, drives them from outside and reads back what they show. Creating an App
 * starts the process, gets probe.dll into it through ProbeLink, finds the main window and lets it
 * settle; a std::runtime_error tells of a step that failed. The probe takes its commands through
 * one shared block and two events, one command at a time, so Load must come before Ask, Run or
 * Block. Menu commands are posted to the window, and Settle then waits on a marker message until
 * they have been handled. Texts, resources and pixels are read straight from this process, without
 * the probe.
 */
#include "wintest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace wt {

DWORD Scaled(DWORD ms)
{
    // Read once, at the first call; a later change of the environment has no effect.
    static const DWORD factor = [] {
        char text[16];
        DWORD n = GetEnvironmentVariableA("WINTEST_TIME_FACTOR", text, sizeof text);
        // n is 0 when the variable is unset and at least the buffer's size when the text does not
        // fit; both give 1, as do text that is no number and values below 1. With "3",
        // Scaled(10000) is 30000.
        long f = n && n < sizeof text ? strtol(text, NULL, 10) : 1;
        return f >= 1 ? (DWORD)f : 1;
    }();
    return ms * factor;
}

// Computed while static objects are being initialised, so a static object in another source file
// must not count on it being set yet.
const DWORD kTimeout = Scaled(10000);

std::string BinDir()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\'));
}

std::string OutDir()
{
    return WINTEST_OUT_DIR;
}

std::string FailureFile(std::string testName, const char* suffix)
{
    for (char& c : testName)
        if (c == '/')
            c = '_';
    std::string dir = OutDir() + "\\failures";
    // CreateDirectoryA makes one level at a time, so the parent comes first. The results are
    // ignored because the folders usually exist already.
    CreateDirectoryA(OutDir().c_str(), NULL);
    CreateDirectoryA(dir.c_str(), NULL);
    return dir + "\\" + testName + suffix;
}

std::string CPath(const char* rel)
{
    return std::string("C:\\") + rel;
}

static void Fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// --- Wine's per-application Windows version -------------------------------

ReportedVersion::ReportedVersion(const char* exeName, const char* version)
    : m_key(std::string("Software\\Wine\\AppDefaults\\") + exeName)
{
    HKEY hKey;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, m_key.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL,
                        &hKey, NULL) != ERROR_SUCCESS)
        Fail("cannot create " + m_key);
    // The length includes the terminating zero, as REG_SZ data should.
    RegSetValueExA(hKey, "Version", 0, REG_SZ, (const BYTE*)version, (DWORD)strlen(version) + 1);
    RegCloseKey(hKey);
}

ReportedVersion::~ReportedVersion()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, m_key.c_str());
}

// --- a running program -----------------------------------------------------

namespace {
// Passed through EnumWindows as its LPARAM: the pid to look for, and the windows collected so far.
struct Search {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindows(HWND hwnd, LPARAM lParam)
{
    Search* s = (Search*)lParam;
    DWORD pid;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == s->pid && IsWindowVisible(hwnd))
        s->found.push_back(hwnd);
    // FALSE would end the enumeration at this window.
    return TRUE;
}
}  // namespace

App::App(const std::string& exeName)
{
    Start(exeName, nullptr);
}

App::App(const std::string& exeName, Tracer& tracer)
{
    Start(exeName, &tracer);
}

App::App(const std::string& exeName, WORD showCommand)
{
    Start(exeName, nullptr, &showCommand);
}

App::App(const std::string& exeName, const CallPlan& plan)
{
    Start(exeName, nullptr, nullptr, &plan);
}

// All constructors end up here. A plain start or one with a show command runs at once and gets the
// probe after its window is found; a traced or planned one gets it while still suspended. Tracing
// and a plan are never asked for together.
void App::Start(const std::string& exeName, Tracer* tracer, const WORD* showCommand,
                const CallPlan* plan)
{
    std::string path = BinDir() + "\\" + exeName;
    // Quoted, so that a folder name with a space in it does not split the program's name in its
    // command line.
    std::string cmd = "\"" + path + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (showCommand) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = *showCommand;
    }
    // Traced or with a plan, it starts suspended: the probe goes in and
    // hooks the main thread or the program's calls before the program
    // creates its first window.
    DWORD flags = tracer || plan ? CREATE_SUSPENDED : 0;
    if (!CreateProcessA(path.c_str(), cmd.data(), NULL, NULL, FALSE, flags, NULL, "C:\\", &si, &m_pi))
        Fail("cannot start " + path);
    // StartProbed also resumes the main thread, or ends the program and throws.
    if (plan)
        StartProbed(m_probe, m_pi, exeName, *plan);
    if (tracer) {
        // The ring is set up before the probe is told to trace, since its hooked field is read
        // below as the probe's answer.
        TraceRing* ring = tracer->Begin(Pid(), m_pi.dwThreadId);
        m_probe.Load(m_pi, exeName);
        Probe(PROBE_TRACE);
        ResumeThread(m_pi.hThread);
        if (!ring || !ring->hooked) {
            // ~App does not run when a constructor throws, so the program is ended here.
            TerminateProcess(m_pi.hProcess, 1);
            Fail("the probe cannot hook " + exeName);
        }
    }

    // The main window: the first visible top-level window without owner;
    // or, where a box shows first (one shown while the window is being
    // made, from WM_CREATE), the box's owner.
    WaitFor([&] {
        // Owned windows that are not dialogs are passed over. A dialog without an owner is itself
        // taken as the main window.
        for (HWND h : Windows()) {
            HWND owner = GetWindow(h, GW_OWNER);
            if (!owner || ClassName(h) == "#32770") {
                m_hwnd = owner ? owner : h;
                return true;
            }
        }
        // A program that has ended stops the wait at once instead of using up the whole timeout;
        // m_hwnd then stays NULL.
        return !Running();
    });
    // A traced program that ends on its own meanwhile (closed at once by a
    // user or a test) has its whole trace all the same.
    if (tracer && !Running())
        return;
    if (!m_hwnd)
        Fail("no main window from " + exeName);
    if (!m_probe.Loaded())
        m_probe.Load(m_pi, exeName);
    // Ask rather than Run: a traced program may end before it answers, and that is no failure
    // here.
    if (tracer)
        m_probe.Ask(PROBE_HOOK, m_hwnd);
    else
        Probe(PROBE_HOOK);
    Settle();
}

// --- probe.dll in a program ----------------------------------------------------

ProbeLink::~ProbeLink()
{
    if (m_block)
        UnmapViewOfFile(m_block);
    for (HANDLE h : {m_hMap, m_hCommand, m_hDone})
        if (h)
            CloseHandle(h);
}

void ProbeLink::Load(const PROCESS_INFORMATION& pi, const std::string& exeName)
{
    // The probe: a shared block and two events, then probe.dll loaded into
    // the program by a thread of its own that runs LoadLibraryA.
    m_hProcess = pi.hProcess;
    // The block and the events are made before the DLL is loaded, so they are there when its code
    // first runs.
    char name[64];
    ProbeMappingName(pi.dwProcessId, name, sizeof name, "block");
    m_hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(ProbeBlock), name);
    m_block = (ProbeBlock*)MapViewOfFile(m_hMap, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeBlock));
    ProbeMappingName(pi.dwProcessId, name, sizeof name, "command");
    // Both events reset themselves when a wait takes them, so nothing has to be reset between
    // commands.
    m_hCommand = CreateEventA(NULL, FALSE, FALSE, name);
    ProbeMappingName(pi.dwProcessId, name, sizeof name, "done");
    m_hDone = CreateEventA(NULL, FALSE, FALSE, name);

    std::string dll = BinDir() + "\\probe.dll";
    // LoadLibraryA runs in the program and can only read the program's own memory, so the path is
    // copied there with its terminating zero.
    void* remote = VirtualAllocEx(pi.hProcess, NULL, dll.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(pi.hProcess, remote, dll.c_str(), dll.size() + 1, NULL);
    // kernel32 is at the same address in every process of one architecture.
    auto load = (LPTHREAD_START_ROUTINE)(void*)GetProcAddress(GetModuleHandleA("kernel32"), "LoadLibraryA");
    HANDLE hThread = CreateRemoteThread(pi.hProcess, NULL, 0, load, remote, 0, NULL);
    DWORD loaded = 0;
    bool ended = false;
    if (hThread) {
        // In a program started suspended (a traced one) this thread is the
        // first to run: it starts the whole process (its DLLs, its display)
        // before it loads the probe. Until it ends, its exit code reads
        // STILL_ACTIVE, which is no module: a load still going on must not
        // pass for one done.
        ended = WaitForSingleObject(hThread, kTimeout) == WAIT_OBJECT_0;
        // The thread's exit code is what LoadLibraryA returned, cut to 32 bits: 0 means that the
        // DLL did not load.
        if (ended)
            GetExitCodeThread(hThread, &loaded);
        CloseHandle(hThread);
    }
    // This throws before the path is freed, because the thread may still be reading it.
    if (!ended && hThread)
        Fail("probe.dll is still loading into " + exeName + " after " +
             std::to_string(kTimeout / 1000) + " s");
    VirtualFreeEx(pi.hProcess, remote, 0, MEM_RELEASE);
    if (!loaded)
        Fail("cannot load probe.dll into " + exeName);
}

bool ProbeLink::Ask(ProbeCommand cmd, HWND hwnd)
{
    // The block must be filled in before the event is set, as the probe may read it at once.
    m_block->command = cmd;
    m_block->hwnd = hwnd;
    SetEvent(m_hCommand);
    HANDLE waits[] = {m_hDone, m_hProcess};
    // When both handles are signalled the lower index wins, so a program that answered and then
    // ended still counts as having answered.
    DWORD r = WaitForMultipleObjects(2, waits, FALSE, kTimeout);
    if (r != WAIT_OBJECT_0 && r != WAIT_OBJECT_0 + 1)
        Fail("the probe does not answer after " + std::to_string(kTimeout / 1000) + " s");
    return r == WAIT_OBJECT_0;
}

void ProbeLink::Run(ProbeCommand cmd, HWND hwnd)
{
    if (!Ask(cmd, hwnd))
        Fail("the program ended before the probe answered");
}

// Carries out the plan's parts one after the other, each with its own command. After each, the
// probe's flag in the block is checked, so a plan that cannot take effect fails here instead of
// letting a test pass for nothing.
void ProbeLink::Apply(const CallPlan& plan)
{
    if (plan.watchOpens) {
        Run(PROBE_OPENS);
        if (!m_block->fOpensWatched)
            Fail("the program imports neither CreateFileA nor CreateNamedPipeA");
    }
    if (plan.failName) {
        // Name, call number and error must be in the block before PROBE_FAIL is sent. lstrcpynA
        // cuts a name that is too long and still terminates it.
        lstrcpynA(m_block->szFailName, plan.failName, sizeof m_block->szFailName);
        m_block->failCall = plan.failCall;
        m_block->failError = plan.failError;
        Run(PROBE_FAIL);
        if (!m_block->fFailPatched)
            Fail(std::string("the probe cannot make ") + plan.failName + " fail");
    }
}

// The values the probe kept of count calls: the first ones, as many as fit.
template <typename T, size_t N>
static std::vector<T> Kept(const volatile LONG& count, const T (&kept)[N])
{
    // The count goes on past the end of the array: with room for 4 values and 6 calls, the first 4
    // are returned. It is read once, so a call counted meanwhile cannot change the size halfway.
    LONG n = std::min<LONG>((LONG)count, (LONG)N);
    return std::vector<T>(kept, kept + n);
}

std::vector<DWORD> ProbeLink::Opens() const
{
    return Kept(m_block->cOpens, m_block->openFlags);
}

std::vector<DWORD> ProbeLink::PipeModes() const
{
    return Kept(m_block->cPipes, m_block->pipeModes);
}

LONG ProbeLink::FailCalls() const
{
    return m_block->cFailCalls;
}

void StartProbed(ProbeLink& probe, const PROCESS_INFORMATION& pi, const std::string& exeName,
                 const CallPlan& plan)
{
    // Whatever fails, the suspended program must not be left behind: it is ended and waited for,
    // and the exception goes on to the caller. The handles in pi stay the caller's to close.
    try {
        probe.Load(pi, exeName);
        probe.Apply(plan);
    } catch (...) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, kTimeout);
        throw;
    }
    ResumeThread(pi.hThread);
}

LONG ProbeLink::GdiRoom()
{
    Run(PROBE_GDI);
    return m_block->gdiRoom;
}

App::~App()
{
    if (Running()) {
        TerminateProcess(m_pi.hProcess, 1);
        // TerminateProcess returns before the process is gone; the wait makes sure that it is
        // before the next test starts.
        WaitForSingleObject(m_pi.hProcess, kTimeout);
    }
    for (HANDLE h : {m_pi.hProcess, m_pi.hThread})
        if (h)
            CloseHandle(h);
}

bool App::Running() const
{
    // Asks the process handle, not the exit code, so a program that exits with 259 (STILL_ACTIVE)
    // is not taken for a running one.
    return WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

void App::Probe(ProbeCommand cmd)
{
    m_probe.Run(cmd, m_hwnd);
}

void App::Command(WORD id)
{
    // Posted, not sent: a command that opens a modal box would hold SendMessage until the box is
    // closed.
    PostMessageA(m_hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Settle();
}

void Repeat(App& app, WORD id, int times)
{
    for (int i = 0; i < times; i++)
        app.Command(id);
}

void App::Settle()
{
    static const UINT uMarker = RegisterWindowMessageA(PROBE_MARKER_NAME);
    // Each call has a higher number than the last, so a marker left from an earlier Settle cannot
    // end this wait.
    LONG marker = ++m_marker;
    // Posted messages are taken in order: once the marker is taken, all
    // before it have been handled (or have opened a modal loop, which takes
    // the marker too).
    PostMessageA(m_hwnd, uMarker, 0, marker);
    if (!WaitFor([&] { return m_probe.Block().lastMarker >= marker || !Running(); }))
        Fail("the program does not take its messages");
    // Then the repaint, which the thread does once its queue is empty.
    WaitFor([&] {
        // The WM_NULL round trip shows that the thread is taking messages again, and GetUpdateRect
        // that nothing is left to paint. The result of this wait is dropped: a window that keeps
        // repainting does not make Settle fail. The tests for an ended program or a destroyed
        // window let a closing command return early.
        DWORD_PTR r;
        return !Running() || !IsWindow(m_hwnd) ||
               (SendMessageTimeoutA(m_hwnd, WM_NULL, 0, 0, SMTO_BLOCK, kTimeout, &r) &&
                !GetUpdateRect(m_hwnd, NULL, FALSE));
    });
}

std::vector<HWND> ProcessWindows(DWORD pid)
{
    Search s{pid, {}};
    EnumWindows(CollectWindows, (LPARAM)&s);
    return s.found;
}

std::vector<HWND> Dialogs(DWORD pid)
{
    std::vector<HWND> found;
    for (HWND h : ProcessWindows(pid))
        if (ClassName(h) == "#32770")
            found.push_back(h);
    return found;
}

std::vector<HWND> App::Windows() const
{
    return ProcessWindows(Pid());
}

HWND App::Dialog() const
{
    std::vector<HWND> found = Dialogs(Pid());
    return found.empty() ? NULL : found.front();
}

HWND App::WaitForDialog(DWORD timeout) const
{
    HWND found = NULL;
    WaitFor([&] { return (found = Dialog()) != NULL; }, timeout);
    return found;
}

DWORD App::WaitExit(DWORD timeout)
{
    // Stays as it is when the wait times out.
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(m_pi.hProcess, timeout) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

ClassInfo App::Class()
{
    Probe(PROBE_CLASS);
    const ProbeBlock& b = m_probe.Block();
    // The values go by position into ClassInfo, where several bools follow one another: a changed
    // order on either side would still compile. The strings are copied, so later commands to the
    // probe do not touch them.
    return ClassInfo{b.szClassName, b.szMenuName, b.style, b.fIcon != 0, b.fIconIsClassName != 0,
                     b.fIconSm != 0, b.fIconSmIsSMALL != 0, b.fCursorIsArrow != 0,
                     b.hbrBackground, b.dwVersion};
}

std::string App::Menu()
{
    Probe(PROBE_MENU);
    return m_probe.Block().szMenu;
}

bool App::WatchBeeps()
{
    Probe(PROBE_BEEPS);
    return m_probe.Block().fBeepsWatched != 0;
}

std::vector<UINT> App::Beeps() const
{
    // Sends no command: the probe adds to the block as the beeps happen, so Settle first if a beep
    // may still be on its way.
    const ProbeBlock& b = m_probe.Block();
    return Kept(b.cBeeps, b.beepTypes);
}

// --- texts and controls ------------------------------------------------------

std::string Text(HWND hwnd)
{
    // Starts out empty so that a failed call gives "". Texts over 1023 bytes are cut.
    char buf[1024] = "";
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

std::string ClassName(HWND hwnd)
{
    char buf[256] = "";
    GetClassNameA(hwnd, buf, sizeof buf);
    return buf;
}

std::string ItemText(HWND hDlg, int id)
{
    char buf[1024] = "";
    GetDlgItemTextA(hDlg, id, buf, sizeof buf);
    return buf;
}

std::string BoxText(HWND hBox)
{
    return ItemText(hBox, 0xFFFF);
}

std::vector<DWORD> Pixels(HDC hdc, HBITMAP hbm, int cx, int cy)
{
    return BitmapImage(hdc, hbm, cx, cy).px;
}

// Copies the icon's place on the screen into one bitmap, then draws each system icon into another
// over the same background and compares them pixel by pixel. The box must be uncovered on the
// screen, since whatever lies over it is copied too.
UINT BoxIcon(HWND hBox)
{
    HWND hIcon = GetDlgItem(hBox, 1088);
    if (!hIcon || !IsWindowVisible(hIcon))
        return 0;
    // Other processes' icon handles mean nothing here: compare what the
    // screen shows with the system icons drawn in this process over the
    // box's background, taken from just outside the icon. The screen is read
    // through the screen DC: under Wine, GetPixel on GetDC of the icon static
    // of another process's box gives CLR_INVALID. A box laid out right to
    // left (Hebrew, Arabic) may show its icon mirrored: both count.
    RECT rc;
    GetWindowRect(hIcon, &rc);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    HDC hdcScreen = GetDC(NULL);
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    HBITMAP hbmShown = CreateCompatibleBitmap(hdcScreen, cx, cy);
    HBITMAP hbmIcon = CreateCompatibleBitmap(hdcScreen, cx, cy);
    HGDIOBJ old = SelectObject(hdcMem, hbmShown);
    BitBlt(hdcMem, 0, 0, cx, cy, hdcScreen, rc.left, rc.top, SRCCOPY);
    HBRUSH hbrBack = CreateSolidBrush(GetPixel(hdcScreen, rc.left - 1, rc.top - 1));
    SelectObject(hdcMem, hbmIcon);  // GetDIBits needs the bitmap out of the DC
    SelectObject(hdcMem, old);
    std::vector<DWORD> shown = Pixels(hdcMem, hbmShown, cx, cy);

    struct { UINT flag; LPCSTR id; } icons[] = {
        {MB_ICONHAND, IDI_HAND}, {MB_ICONQUESTION, IDI_QUESTION},
        {MB_ICONEXCLAMATION, IDI_EXCLAMATION}, {MB_ICONASTERISK, IDI_ASTERISK}};
    // Also the answer for an icon that is none of the four.
    UINT result = 0;
    for (auto& icon : icons) {
        RECT all = {0, 0, cx, cy};
        SelectObject(hdcMem, hbmIcon);
        FillRect(hdcMem, &all, hbrBack);
        DrawIcon(hdcMem, 0, 0, LoadIconA(NULL, icon.id));
        SelectObject(hdcMem, old);
        std::vector<DWORD> drawn = Pixels(hdcMem, hbmIcon, cx, cy);
        // mirrored holds until a pixel disproves it: x in one picture is compared with cx - 1 - x
        // in the other, so with cx 32 column 0 goes with column 31.
        bool same = drawn == shown, mirrored = true;
        for (int y = 0; y < cy && mirrored; y++)
            for (int x = 0; x < cx && mirrored; x++)
                mirrored = drawn[y * cx + x] == shown[y * cx + cx - 1 - x];
        if (same || mirrored) {
            result = icon.flag;
            break;
        }
    }
    DeleteObject(hbrBack);
    DeleteObject(hbmIcon);
    DeleteObject(hbmShown);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);
    return result;
}

std::vector<int> Buttons(HWND hDlg)
{
    std::vector<int> ids;
    // Takes every visible child of class Button, which includes check boxes, radio buttons and
    // group boxes.
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (ClassName(h) == "Button" && IsWindowVisible(h))
            ids.push_back(GetDlgCtrlID(h));
    return ids;
}

void Click(HWND hDlg, int id)
{
    // Posted, so the caller is not held up while the program handles the click, for example in
    // another modal box.
    PostMessageA(GetDlgItem(hDlg, id), BM_CLICK, 0, 0);
}

void Key(HWND hwnd, WORD vk)
{
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    HWND target = hwnd;
    // Keys go to the control with the focus in the window's own thread; without one, to hwnd
    // itself.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, NULL), &gti) && gti.hwndFocus)
        target = gti.hwndFocus;
    UINT scan = MapVirtualKeyA(vk, 0);
    // lParam holds a repeat count of 1 and the scan code from bit 16. The key-up adds bits 30 and
    // 31, for a key that was down and is let go: scan code 0x1C gives 0x001C0001, then 0xC01C0001.
    PostMessageA(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(target, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
}

// Each way only posts its messages, so the caller has to wait for the dialog to go.
const DialogCloser kDialogClosers[4] = {
    {"OK", [](HWND hDlg) { Click(hDlg, IDOK); }},
    {"Enter", [](HWND hDlg) { Key(hDlg, VK_RETURN); }},
    {"Esc", [](HWND hDlg) { Key(hDlg, VK_ESCAPE); }},
    {"CloseBox", [](HWND hDlg) { PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

void PrintTo(const DialogCloser& c, std::ostream* os)
{
    *os << c.name;
}

// The first way returns once the command is handled or the program has ended; the second only
// posts, so wait with WaitExit after either.
const AppCloser kAppClosers[2] = {
    {"Exit", [](App& app) { app.Command(100); }},
    {"SystemMenuClose", [](App& app) { PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

void PrintTo(const AppCloser& c, std::ostream* os)
{
    *os << c.name;
}

// --- resources ----------------------------------------------------------------

namespace {
std::string ResourceName(LPCSTR s)
{
    // An integer id comes as a pointer with only its low 16 bits in use and must not be read as a
    // string.
    return IS_INTRESOURCE(s) ? std::to_string((UINT_PTR)s) : std::string(s);
}

// State shared by the three nested callbacks: AddType sets type, AddName sets name, and
// AddLanguage joins both with the language into a line.
struct ResourceWalk {
    std::vector<std::string> lines;
    std::string type, name;
};

BOOL CALLBACK AddLanguage(HMODULE, LPCSTR, LPCSTR, WORD lang, LONG_PTR lParam)
{
    ResourceWalk* w = (ResourceWalk*)lParam;
    w->lines.push_back(w->type + " " + w->name + " " + std::to_string(lang));
    return TRUE;
}

BOOL CALLBACK AddName(HMODULE hModule, LPCSTR type, LPSTR name, LONG_PTR lParam)
{
    ResourceWalk* w = (ResourceWalk*)lParam;
    // Each icon image still adds a line of its own, so a changed number of images shows even
    // though their ids do not.
    w->name = type == RT_ICON ? "*" : ResourceName(name);
    return EnumResourceLanguagesA(hModule, type, name, AddLanguage, lParam);
}

BOOL CALLBACK AddType(HMODULE hModule, LPSTR type, LONG_PTR lParam)
{
    ((ResourceWalk*)lParam)->type = ResourceName(type);
    return EnumResourceNamesA(hModule, type, AddName, lParam);
}
}  // namespace

std::string Resources(const std::string& exeName)
{
    std::string path = BinDir() + "\\" + exeName;
    // Loaded as data only: none of the program's code runs.
    HMODULE exe = LoadLibraryExA(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!exe)
        return "cannot load " + path;
    ResourceWalk walk;
    EnumResourceTypesA(exe, AddType, (LONG_PTR)&walk);
    FreeLibrary(exe);
    // Sorted as text, not by number: type 14 comes before type 3.
    std::sort(walk.lines.begin(), walk.lines.end());
    std::string all;
    for (auto& line : walk.lines)
        all += line + "\n";
    return all;
}

// --- pixels --------------------------------------------------------------------

COLORREF Pixel(HWND hwnd, int x, int y)
{
    HDC hdc = GetDC(hwnd);
    COLORREF c = GetPixel(hdc, x, y);
    ReleaseDC(hwnd, hdc);
    return c;
}

bool SaveScreenshot(HWND hwnd, const std::string& path)
{
    RECT rc;
    if (hwnd)
        GetWindowRect(hwnd, &rc);
    else
        SetRect(&rc, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return false;

    HDC hdcScreen = GetDC(NULL);
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    // Rows run from the top down, the order in which the bits are handed to WritePng.
    BITMAPINFO bmi = TopDownInfo(cx, cy);
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(hdcScreen, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, cx, cy, hdcScreen, rc.left, rc.top, SRCCOPY);
    // GDI may hold drawing calls back; the bits are read directly below, so the copy must be
    // finished first.
    GdiFlush();
    // bits belongs to hbm, so the file is written before the bitmap is deleted.
    bool ok = WritePng(path, cx, cy, (const BYTE*)bits);
    SelectObject(hdcMem, old);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);
    return ok;
}

}  // namespace wt
