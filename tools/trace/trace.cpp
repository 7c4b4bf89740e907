// trace [options] PROGRAM.exe: starts a built program with the probe in it
// and prints every message that its windows receive, one line each, until
// the program ends. With --tour FILE it drives the program itself instead:
// each command of its menu in turn (closing any box a command opens), then
// "E&xit", and writes the trace to FILE. ./run PROGRAM --trace uses it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "frameids.h"
#include "wintest.h"

namespace {

const char kUsage[] =
    "usage: trace [options] PROGRAM.exe\n"
    "  --msg LIST          show only these messages (names or WM_NOTIFY codes; WM_KEY* for a prefix)\n"
    "  --hide-msg LIST     hide these messages\n"
    "  --window LIST       show only these windows (class, Class#id, or a dialog's caption)\n"
    "  --hide-window LIST  hide these windows\n"
    "  --noisy             also show mouse moves, WM_NCHITTEST, WM_SETCURSOR, WM_NULL, WM_IME_*\n"
    "  --tour FILE         run the program's menu commands one by one, then E&xit; write the trace to FILE\n"
    "LIST is comma-separated.\n";

void AddList(std::vector<std::string>& to, const char* list)
{
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty())
            to.push_back(item);
}

void Print(FILE* f, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        fprintf(f, "%s\n", wt::AnsiToUtf8(line).c_str());
    fflush(f);
}

// The commands of the program's menu bar, in menu order ("depth id text").
std::vector<WORD> MenuCommands(const std::string& menu)
{
    std::vector<WORD> ids;
    std::stringstream ss(menu);
    std::string line;
    while (std::getline(ss, line)) {
        int depth;
        unsigned id;
        if (sscanf(line.c_str(), "%d %u", &depth, &id) == 2)
            ids.push_back((WORD)id);
    }
    return ids;
}

// Closes what a command left open: its dialog or message box, by OK or
// else its first button, box after box.
void CloseBoxes(wt::App& app)
{
    for (int i = 0; i < 8; i++) {
        HWND hDlg = app.Dialog();
        if (!hDlg)
            return;
        std::vector<int> buttons = wt::Buttons(hDlg);
        int id = IDOK;
        if (!buttons.empty() && std::find(buttons.begin(), buttons.end(), IDOK) == buttons.end())
            id = buttons.front();
        wt::Click(hDlg, id);
        wt::WaitFor([&] { return !IsWindow(hDlg) || !IsWindowVisible(hDlg); });
        app.Settle();
    }
}

void Tour(wt::App& app)
{
    std::vector<WORD> ids = MenuCommands(app.Menu());
    for (WORD id : ids)
        if (id != IDM_EXIT) {
            app.Command(id);
            CloseBoxes(app);
        }
    if (std::find(ids.begin(), ids.end(), IDM_EXIT) != ids.end())
        app.Command(IDM_EXIT);
    else
        PostMessageA(app.Wnd(), WM_CLOSE, 0, 0);
    app.WaitExit();
}

// The number of the last WM_NULL that the traced thread has answered.
ULONG_PTR g_answered;

void CALLBACK Answered(HWND, UINT, ULONG_PTR number, LRESULT)
{
    g_answered = number;
}

// Prints as the program runs. A sent message's line waits for its result
// while its handler runs. A thread takes a message sent to it only outside
// its window procedures or in a loop of the handler's own (a box, a dialog,
// a drag): once it has taken a WM_NULL sent after the line began to wait,
// and the result has not come before, the line shows without it, and the
// result follows on a line of its own. No clock decides: a program slowed
// down by a busy machine still shows its results on their lines.
void Live(wt::App& app, wt::Tracer& tracer)
{
    int asked = -1;  // the waiting entry that the last WM_NULL was sent for
    ULONG_PTR number = 0;
    while (app.Running()) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))  // runs Answered
            DispatchMessageA(&msg);
        std::vector<std::string> lines = tracer.Poll();
        int waiting = tracer.Waiting();
        if (waiting >= 0 && waiting == asked && g_answered == number) {
            std::vector<std::string> line = tracer.Release();
            lines.insert(lines.end(), line.begin(), line.end());
        } else if (waiting >= 0 && waiting != asked) {
            asked = waiting;
            SendMessageCallbackA(app.Wnd(), WM_NULL, 0, 0, Answered, ++number);
        }
        Print(stdout, lines);
        Sleep(10);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    wt::TraceFilter filter;
    const char* tourFile = nullptr;
    const char* exe = nullptr;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--msg" && hasValue)
            AddList(filter.messages, argv[++i]);
        else if (a == "--hide-msg" && hasValue)
            AddList(filter.hideMessages, argv[++i]);
        else if (a == "--window" && hasValue)
            AddList(filter.windows, argv[++i]);
        else if (a == "--hide-window" && hasValue)
            AddList(filter.hideWindows, argv[++i]);
        else if (a == "--noisy")
            filter.noisy = true;
        else if (a == "--tour" && hasValue)
            tourFile = argv[++i];
        else if (a[0] != '-' && !exe)
            exe = argv[i];
        else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!exe) {
        fputs(kUsage, stderr);
        return 2;
    }
    SetConsoleOutputCP(CP_UTF8);

    wt::Tracer tracer(filter);
    try {
        wt::App app(exe, tracer);
        if (tourFile)
            Tour(app);
        else
            Live(app, tracer);
        app.WaitExit();
    } catch (const std::exception& e) {
        fprintf(stderr, "trace: %s\n", e.what());
        return 1;
    }
    std::vector<std::string> rest = tracer.Flush();
    if (tourFile) {
        FILE* f = fopen(tourFile, "w");
        if (!f) {
            fprintf(stderr, "trace: cannot write %s\n", tourFile);
            return 1;
        }
        for (const wt::TraceEntry& e : tracer.Entries())
            fprintf(f, "%s\n", wt::AnsiToUtf8(wt::FormatEntry(e)).c_str());
        fclose(f);
    } else {
        Print(stdout, rest);
    }
    if (tracer.Lost())
        fprintf(stderr, "trace: %u messages lost (the reader fell behind)\n", tracer.Lost());
    return 0;
}
