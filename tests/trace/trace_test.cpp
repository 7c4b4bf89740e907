// The message trace on launched programs: what the probe records, how the
// reader nests, names, decodes and filters it, and the trace tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "canvasids.h"
#include "frameids.h"
#include "wintest.h"

#include <commctrl.h>

using wt::App;
using wt::TraceEntry;
using wt::Tracer;

namespace {

// Formats the whole trace for failure messages. gtest evaluates what is streamed into an assertion
// only when it fails, so passing checks do not pay for it.
std::string Dump(const Tracer& t)
{
    std::string all;
    for (const TraceEntry& e : t.Entries())
        all += wt::AnsiToUtf8(wt::FormatEntry(e)) + "\n";
    return all;
}

// The first entry from `from` on with that message, kind (0: any) and
// window ("": any); -1 if none.
int Find(const Tracer& t, const std::string& message, int from = 0, uint32_t kind = 0,
         const std::string& window = "")
{
    const auto& es = t.Entries();
    // A from of -1 becomes the largest size_t, so the loop does not run and -1 comes back: a
    // search that starts at an earlier failed result fails too. The entry at from itself is
    // examined.
    for (size_t i = from; i < es.size(); i++)
        if (es[i].message == message && (!kind || es[i].kind == kind) &&
            (window.empty() || es[i].window == window))
            return (int)i;
    return -1;
}

// Sends a menu command as the user's menu does; the index of its posted
// WM_COMMAND in the trace, or -1.
int TraceCommand(Tracer& t, App& app, WORD id)
{
    // The first flush takes in what is already recorded, so that the count marks where the
    // command's entries begin; the second fetches those entries.
    t.Flush();
    int from = (int)t.Entries().size();
    app.Command(id);
    t.Flush();
    return Find(t, "WM_COMMAND", from, TRACE_POSTED);
}

// Whether entry i is handled inside entry outer: deeper, with nothing at
// outer's depth or above between them.
bool Inside(const Tracer& t, int i, int outer)
{
    const auto& es = t.Entries();
    // Either index being -1 gives false: a negative outer is refused, and a negative i is not
    // above outer.
    if (outer < 0 || i <= outer || es[i].depth <= es[outer].depth)
        return false;
    // With depths 0, 1, 2, 1 and outer at the first, the last entry is inside; with 0, 1, 0, 1 it
    // is not, as the third entry shows that outer's handling is over.
    for (int k = outer + 1; k < i; k++)
        if (es[k].depth <= es[outer].depth)
            return false;
    return true;
}

}  // namespace

TEST(Trace, SkeletonStartCreatesBeforeShowingAndPainting)
{
    Tracer tracer;
    App app("skeleton.exe", tracer);
    tracer.Flush();
    int create = Find(tracer, "WM_CREATE", 0, TRACE_SENT, "Generic");
    int show = Find(tracer, "WM_SHOWWINDOW", 0, 0, "Generic");
    int paint = Find(tracer, "WM_PAINT", 0, 0, "Generic");
    ASSERT_GE(create, 0) << Dump(tracer);
    // As create is at least 0 here, this also fails when show is -1; the next line does the same
    // for paint.
    ASSERT_GT(show, create) << Dump(tracer);
    ASSERT_GT(paint, show) << Dump(tracer);
    const auto& es = tracer.Entries();
    EXPECT_TRUE(es[create].hasResult && es[create].result == 0) << "WM_CREATE returns 0";
    EXPECT_EQ(es[show].params, "shown");
    RECT rc;
    GetClientRect(app.Wnd(), &rc);
    // A client rectangle starts at (0,0), so its right and bottom are its size: 800 by 600 would
    // read "update (0,0)-(800,600)".
    EXPECT_EQ(es[paint].params, "update (0,0)-(" + std::to_string(rc.right) + "," +
                                    std::to_string(rc.bottom) + ")");
    // Without a window name the search finds the first WM_NCCREATE of any window; the same index
    // means that no other window's creation comes earlier in the trace.
    EXPECT_EQ(Find(tracer, "WM_NCCREATE"), Find(tracer, "WM_NCCREATE", 0, 0, "Generic"))
        << "the main window's messages come first";
}

TEST(Trace, SkeletonTestIsOneCommandThenMaximised)
{
    Tracer tracer;
    App app("skeleton.exe", tracer);
    int command = TraceCommand(tracer, app, IDM_TEST);
    ASSERT_GE(command, 0) << Dump(tracer);
    const TraceEntry& c = tracer.Entries()[command];
    EXPECT_EQ(c.kind, (uint32_t)TRACE_POSTED);
    EXPECT_EQ(c.params, "200 \"&Test!\" (menu)");
    EXPECT_TRUE(std::regex_match(wt::FormatEntry(c),
                                 std::regex(R"( +\d+\.\d{3}  post  Generic +WM_COMMAND 200 "&Test!" \(menu\))")))
        << wt::FormatEntry(c);
    int size = Find(tracer, "WM_SIZE", command);
    ASSERT_GE(size, 0) << Dump(tracer);
    EXPECT_TRUE(Inside(tracer, size, command)) << Dump(tracer);
    RECT rc;
    GetClientRect(app.Wnd(), &rc);
    EXPECT_EQ(tracer.Entries()[size].params,
              "SIZE_MAXIMIZED " + std::to_string(rc.right) + "x" + std::to_string(rc.bottom));
    // Starts one past the command, since Find would otherwise return the command itself.
    EXPECT_EQ(Find(tracer, "WM_COMMAND", command + 1), -1) << "one command only";
}

TEST(Trace, SkeletonExitEndsWithDestroy)
{
    Tracer tracer;
    App app("skeleton.exe", tracer);
    int command = TraceCommand(tracer, app, IDM_EXIT);
    // The program has to be gone before the last flush, or its closing messages could be missing
    // from the trace.
    EXPECT_EQ(app.WaitExit(), 0u);
    tracer.Flush();  // to WM_QUIT
    ASSERT_GE(command, 0) << Dump(tracer);
    EXPECT_EQ(tracer.Entries()[command].params, "100 \"E&xit\" (menu)");
    int destroy = Find(tracer, "WM_DESTROY", command, TRACE_SENT, "Generic");
    ASSERT_GE(destroy, 0) << Dump(tracer);
    EXPECT_TRUE(Inside(tracer, destroy, command)) << Dump(tracer);
    // After it only the window's last message and the loop's WM_QUIT.
    std::vector<std::string> after;
    for (size_t i = destroy + 1; i < tracer.Entries().size(); i++)
        after.push_back(tracer.Entries()[i].message);
    EXPECT_EQ(after, (std::vector<std::string>{"WM_NCDESTROY", "WM_QUIT"})) << Dump(tracer);
}

// hellobeep's About box: WM_INITDIALOG is sent inside DialogBoxParamA, that
// is inside the handling of the posted command, and returns TRUE; the OK
// button's WM_COMMAND is sent inside the posted click.
TEST(Trace, AboutBoxNestsInsideItsCommandWithResults)
{
    Tracer tracer;
    App app("hellobeep.exe", tracer);
    int command = TraceCommand(tracer, app, IDM_ABOUT);
    HWND hDlg = app.WaitForDialog();
    ASSERT_TRUE(hDlg);
    wt::Click(hDlg, IDOK);
    // The click is posted, not sent: this wait and the flush after it bring the closing of the box
    // into the trace.
    ASSERT_TRUE(wt::WaitFor([&] { return !IsWindow(hDlg); }));
    app.Settle();
    tracer.Flush();

    const std::string box = "dialog \"My Application\"";
    const auto& es = tracer.Entries();
    ASSERT_GE(command, 0) << Dump(tracer);
    EXPECT_EQ(es[command].params, "301 \"&About My Application...\" (menu)");
    int create = Find(tracer, "WM_CREATE", command, TRACE_SENT, box);
    int init = Find(tracer, "WM_INITDIALOG", command, TRACE_SENT, box);
    ASSERT_GE(init, 0) << Dump(tracer);
    EXPECT_TRUE(Inside(tracer, init, command)) << Dump(tracer);
    EXPECT_EQ(es[init].depth, es[command].depth + 1) << "sent by DialogBoxParamA itself";
    EXPECT_GT(init, create);
    EXPECT_TRUE(es[init].hasResult && es[init].result == TRUE) << Dump(tracer);
    EXPECT_TRUE(es[create].hasResult && es[create].result == 0);

    int click = Find(tracer, "BM_CLICK", init, TRACE_POSTED, "Button#1");
    // If the click was not found, Find gets -1 and returns -1, so the assertion below covers both
    // entries.
    int ok = Find(tracer, "WM_COMMAND", click, TRACE_SENT, box);
    ASSERT_GE(ok, 0) << Dump(tracer);
    // IDOK is 1 and BN_CLICKED is 0.
    EXPECT_EQ(es[ok].params, "1 code 0 from Button");
    EXPECT_TRUE(Inside(tracer, ok, click)) << Dump(tracer);
    EXPECT_TRUE(Inside(tracer, click, command)) << "the dialog's loop runs inside the command";
    EXPECT_TRUE(es[ok].hasResult);
    int gone = Find(tracer, "WM_DESTROY", ok, TRACE_SENT, box);
    // A missing WM_DESTROY leaves gone at -1, for which Inside is false.
    EXPECT_TRUE(Inside(tracer, gone, command)) << Dump(tracer);
}

TEST(Trace, NamesComeFromOneTable)
{
    struct Case {
        wt::NameKind kind;
        UINT value;
        // Messages from WM_USER on depend on the window class: WM_USER + 1, 1025, has a different
        // name for a status bar, a toolbar and a dialog, and none for "Generic".
        const char* cls;
        const char* name;
    } cases[] = {
        {wt::NAME_MESSAGE, WM_CREATE, nullptr, "WM_CREATE"},
        {wt::NAME_MESSAGE, WM_USER + 1, "msctls_statusbar32", "SB_SETTEXTA"},
        {wt::NAME_MESSAGE, WM_USER + 1, "ToolbarWindow32", "TB_ENABLEBUTTON"},
        {wt::NAME_MESSAGE, WM_USER + 1, "#32770", "DM_SETDEFID"},
        {wt::NAME_MESSAGE, WM_USER + 1, "Generic", nullptr},
        {wt::NAME_NOTIFICATION, (UINT)TCN_SELCHANGE, nullptr, "TCN_SELCHANGE"},
        {wt::NAME_KEY, VK_ESCAPE, nullptr, "VK_ESCAPE"},
        {wt::NAME_SIZE, SIZE_MAXIMIZED, nullptr, "SIZE_MAXIMIZED"},
        {wt::NAME_SYSCOMMAND, SC_CLOSE, nullptr, "SC_CLOSE"},
    };
    for (const Case& c : cases) {
        const char* name = wt::NameOf(c.kind, c.value, c.cls);
        // EXPECT_STREQ takes two null pointers as equal, which is how the nameless case passes.
        EXPECT_STREQ(name, c.name) << c.value;
        UINT back = 0;
        if (c.name) {
            // The way back needs no class: SB_SETTEXTA and TB_ENABLEBUTTON both give 1025.
            EXPECT_TRUE(wt::ValueOf(c.kind, c.name, &back));
            EXPECT_EQ(back, c.value);
        }
    }
}

TEST(Trace, FiltersShowOneThingAtATime)
{
    auto entry = [](const char* message, const char* cls, const char* caption = "",
                    const char* notification = "") {
        TraceEntry e;
        e.message = message;
        e.cls = cls;
        e.caption = caption;
        e.notification = notification;
        e.window = *caption ? std::string("dialog \"") + caption + "\"" : std::string(cls);
        return e;
    };
    // The default settings already hide noise: mouse moves, hit tests, cursor and IME messages,
    // and a WM_CREATE that goes to an IME window.
    wt::TraceFilter all, onlyCommands, noPaint, onlyDialog, noisy, onlyTabs;
    // Asking for a message does not lift that: WM_COMMAND to an IME window stays hidden.
    onlyCommands.messages = {"WM_COMMAND"};
    // A trailing * matches by prefix: WM_NC* hides WM_NCPAINT and leaves WM_SIZE.
    noPaint.hideMessages = {"WM_PAINT", "WM_NC*"};
    // Picks the dialog by its caption; noise such as WM_SETCURSOR stays hidden in it.
    onlyDialog.windows = {"My Application"};
    noisy.noisy = true;
    // The list also applies to the notification code: the message is WM_NOTIFY in both cases, and
    // TCN_SELCHANGE shows while NM_CLICK does not.
    onlyTabs.messages = {"TCN_*"};
    struct Case {
        const wt::TraceFilter* filter;
        TraceEntry e;
        bool shown;
    } cases[] = {
        {&all, entry("WM_PAINT", "Generic"), true},
        {&all, entry("WM_MOUSEMOVE", "Generic"), false},
        {&all, entry("WM_NCHITTEST", "Generic"), false},
        {&all, entry("WM_SETCURSOR", "Generic"), false},
        {&all, entry("WM_IME_NOTIFY", "Generic"), false},
        {&all, entry("WM_CREATE", "IME"), false},
        {&noisy, entry("WM_MOUSEMOVE", "Generic"), true},
        {&onlyCommands, entry("WM_COMMAND", "Generic"), true},
        {&onlyCommands, entry("WM_PAINT", "Generic"), false},
        {&onlyCommands, entry("WM_COMMAND", "IME"), false},
        {&onlyDialog, entry("WM_SETCURSOR", "#32770", "My Application"), false},
        {&noPaint, entry("WM_PAINT", "Generic"), false},
        {&noPaint, entry("WM_NCPAINT", "Generic"), false},
        {&noPaint, entry("WM_SIZE", "Generic"), true},
        {&onlyDialog, entry("WM_INITDIALOG", "#32770", "My Application"), true},
        {&onlyDialog, entry("WM_INITDIALOG", "Generic"), false},
        {&onlyTabs, entry("WM_NOTIFY", "Generic", "", "TCN_SELCHANGE"), true},
        {&onlyTabs, entry("WM_NOTIFY", "Generic", "", "NM_CLICK"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter->Shows(c.e), c.shown) << c.e.message << " " << c.e.window;
}

// --- the trace tool -------------------------------------------------------

namespace {

struct ToolRun {
    // Stays so if trace.exe cannot be started, which fails a test that expects 0.
    DWORD exitCode = STILL_ACTIVE;
    std::string out;
};

// Runs trace.exe with args; while it runs, act(pid of trace.exe) drives the
// traced program. Its standard output is collected.
// Collects what trace.exe prints, on a thread of its own.
struct PipeReader {
    HANDLE hRead;
    std::string out;
};

// Reads while the tool runs: a pipe holds a limited amount, and a tool blocked on a full one would
// not end while RunTrace waits for it. The loop ends when the last write handle is closed, as
// ReadFile then fails.
DWORD WINAPI ReadAll(LPVOID param)
{
    auto* r = static_cast<PipeReader*>(param);
    char buf[4096];
    DWORD n;
    while (ReadFile(r->hRead, buf, sizeof buf, &n, NULL) && n)
        r->out.append(buf, n);
    return 0;
}

// act takes no arguments and runs on the calling thread, between the start of the tool and the
// wait for its end.
template <class F> ToolRun RunTrace(const std::string& args, F act)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, NULL, TRUE};
    HANDLE hRead, hWrite;
    CreatePipe(&hRead, &hWrite, &sa, 0);
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string path = wt::BinDir() + "\\trace.exe";
    std::string cmd = "\"" + path + "\" " + args;
    PROCESS_INFORMATION pi{};
    ToolRun run;
    // The tool and the program it starts in one job: a tool ended for
    // taking too long takes its program along, which would otherwise keep
    // running and hold this test's output open.
    HANDLE hJob = CreateJobObjectA(NULL, NULL);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(hJob, JobObjectExtendedLimitInformation, &limit, sizeof limit);
    // Suspended until it is in the job: a program it started before that would stay outside and
    // not be ended with it.
    if (!CreateProcessA(path.c_str(), cmd.data(), NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL,
                        &si, &pi)) {
        CloseHandle(hJob);
        return run;
    }
    AssignProcessToJobObject(hJob, pi.hProcess);
    ResumeThread(pi.hThread);
    // This process's copy of the write end has to go, or ReadAll would wait for more output after
    // the tool has ended.
    CloseHandle(hWrite);
    PipeReader reader{hRead, {}};
    HANDLE hReader = CreateThread(NULL, 0, ReadAll, &reader, 0, NULL);
    act();
    // An exit code of 99 marks a tool ended here, so a test expecting 0 fails.
    if (WaitForSingleObject(pi.hProcess, 3 * wt::kTimeout) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    WaitForSingleObject(hReader, wt::kTimeout);
    run.out = reader.out;
    // Closing the job handle, last in the list, ends whatever still runs in the job.
    for (HANDLE h : {hReader, hRead, pi.hProcess, pi.hThread, hJob})
        CloseHandle(h);
    return run;
}

HWND FindSkeleton()
{
    HWND found = NULL;
    // The tool starts the program, so its window has to be found by class and title; the result is
    // NULL if it does not appear in time.
    wt::WaitFor([&] { return (found = FindWindowA("Generic", "Generic Application")) != NULL; });
    return found;
}

}  // namespace

// Live: lines go out as the program runs, only the messages asked for.
TEST(TraceTool, LivePrintsTheMessagesAsked)
{
    ToolRun run = RunTrace("--msg WM_COMMAND,WM_DESTROY skeleton.exe", [] {
        HWND h = FindSkeleton();
        // A failed ASSERT leaves just this lambda; RunTrace still waits for the tool and collects
        // its output.
        ASSERT_TRUE(h);
        // A zero high word and a zero lParam are what a menu choice carries, hence "(menu)" in the
        // trace. Posted messages keep their order, so the test command is handled before the exit.
        PostMessageA(h, WM_COMMAND, IDM_TEST, 0);
        PostMessageA(h, WM_COMMAND, IDM_EXIT, 0);
    });
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    // The groups are kind, nesting indent, window, message and the rest. A dot does not match a
    // carriage return in this grammar, so the one that getline leaves falls outside the last
    // group.
    std::regex line(R"( +\d+\.\d{3}  (post|sent)  ( *)(\S+) +(\S+)(.*)\r?)");
    std::vector<std::string> got;
    std::stringstream ss(run.out);
    std::string text;
    while (std::getline(ss, text)) {
        std::smatch m;
        // Any other output, an error message included, fails the test here.
        ASSERT_TRUE(std::regex_match(text, m, line)) << "[" << text << "]\n" << run.out;
        // The indent, group 2, is left out, so the comparison does not depend on nesting.
        got.push_back(m[1].str() + " " + m[3].str() + " " + m[4].str() + m[5].str());
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "post Generic WM_COMMAND 200 \"&Test!\" (menu)",
                       "post Generic WM_COMMAND 100 \"E&xit\" (menu)",
                       "sent Generic WM_DESTROY -> 0",
                   }))
        << run.out;
}

// Without a display: the tour sends every command of the menu, then
// "E&xit", and writes the trace to a file.
TEST(TraceTool, TourRunsEveryMenuCommand)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "skeleton.trace.txt";
    // A file left by an earlier run could otherwise pass for this run's trace.
    DeleteFileA(file.c_str());
    ToolRun run = RunTrace("--tour \"" + file + "\" skeleton.exe", [] {});
    EXPECT_EQ(run.exitCode, 0u) << run.out;
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    // Closed before the deletion, which an open handle could prevent.
    in.close();
    DeleteFileA(file.c_str());
    std::string trace = all.str();
    std::vector<std::string> commands;
    std::regex command(R"(post  Generic +WM_COMMAND (.*))");
    for (std::sregex_iterator it(trace.begin(), trace.end(), command), end; it != end; ++it)
        commands.push_back((*it)[1]);
    EXPECT_EQ(commands, (std::vector<std::string>{"200 \"&Test!\" (menu)",
                                                  "300 \"&About MyApp...\" (menu)",
                                                  "100 \"E&xit\" (menu)"}))
        << trace;
    EXPECT_NE(trace.find("WM_DESTROY -> 0"), std::string::npos) << trace;
    EXPECT_NE(trace.find("WM_SIZE SIZE_MAXIMIZED"), std::string::npos) << trace;
}

// In a drawing program "&Lines" draws into the canvas and invalidates the
// window once: exactly one WM_PAINT follows the command.
TEST(Trace, SketchpadLinesIsFollowedByOnePaint)
{
    Tracer tracer;
    App app("sketchpad.exe", tracer);
    int command = TraceCommand(tracer, app, IDM_LINES);
    ASSERT_GE(command, 0) << Dump(tracer);
    EXPECT_EQ(tracer.Entries()[command].params, "40001 \"&Lines\" (menu)");
    std::vector<int> paints;
    // The condition moves i to the next WM_PAINT, searching from one past the last hit; -1 ends
    // the loop.
    for (int i = command; (i = Find(tracer, "WM_PAINT", i + 1, 0, "MyApp")) >= 0;)
        paints.push_back(i);
    ASSERT_EQ(paints.size(), 1u) << Dump(tracer);
    RECT rc;
    GetClientRect(app.Wnd(), &rc);
    EXPECT_EQ(tracer.Entries()[paints[0]].params,
              "update (0,0)-(" + std::to_string(rc.right) + "," + std::to_string(rc.bottom) + ")")
        << "the whole client area";
}
