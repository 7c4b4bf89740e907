// startbench: start-up to first paint of window programs, each against
// barewin (a class, a window, one paint, nothing else), built in the same
// run and started alternately with it.
//
// In every round each program runs once beside a barewin run, which goes
// first in every other round; the program's ratio in that round is its time
// against the barewin run beside it, so that a slow spell of the machine
// falls on both. The table gives the median of these ratios and their
// spread (the lowest and the highest round), with the medians of the
// program's times and of all barewin runs.
//
// A run is timed from CreateProcessA to the moment the program's main
// window (its first thread's visible top-level window without owner) is
// visible with an empty update region. Showing a window makes its whole
// client area invalid, and only the window's own WM_PAINT empties it again
// (BeginPaint validates it), so the first time both hold is just after the
// program's first WM_PAINT began; nothing is loaded into the program. The
// window is polled every millisecond from here, which is the resolution.
// barewin.exe among the programs is timed as the others: its ratio, about
// 1, shows the noise of the run.
//   startbench [--rounds N] [--rows] PROGRAM.exe...
//   --rounds N  timed runs of each program and as many of barewin (default 9)
//   --rows      tab-separated rows (figure, program, barewin, ratio, spread,
//               aim)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "spread.h"

constexpr double kAim = 1.2;        // program / barewin
constexpr double kTimeoutMs = 20000;

static double NowMs()
{
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e3 / (double)freq.QuadPart;
}

static BOOL CALLBACK FindMainWindow(HWND hwnd, LPARAM lParam)
{
    if (IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        *(HWND*)lParam = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Milliseconds from CreateProcessA to the first paint of the main window;
// -1 when it does not start, ends first or takes too long. The program is
// ended at once after.
static double TimeFirstPaint(const std::string& path)
{
    std::string cmd = "\"" + path + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    double start = NowMs(), ms = -1;
    if (!CreateProcessA(path.c_str(), cmd.data(), NULL, NULL, FALSE, 0, NULL, "C:\\", &si, &pi))
        return -1;
    // The wait for the process is the poll's pause, and tells when it ends.
    while (NowMs() - start < kTimeoutMs && WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT) {
        HWND hwnd = NULL;
        EnumThreadWindows(pi.dwThreadId, FindMainWindow, (LPARAM)&hwnd);
        if (hwnd && !GetUpdateRect(hwnd, NULL, FALSE)) {
            ms = NowMs() - start;
            break;
        }
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

int main(int argc, char** argv)
{
    int rounds = 9;
    bool rows = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--rows"))
            rows = true;
        else
            programs.push_back(argv[i]);
    }
    if (programs.empty()) {
        fprintf(stderr, "usage: startbench [--rounds N] [--rows] PROGRAM.exe...\n");
        return 2;
    }
    char dir[MAX_PATH];
    GetModuleFileNameA(NULL, dir, MAX_PATH);
    *strrchr(dir, '\\') = '\0';
    auto path = [&](const std::string& exe) { return std::string(dir) + "\\" + exe; };
    const std::string bare = path("barewin.exe");

    // One untimed run of each first: the files come into memory.
    TimeFirstPaint(bare);
    for (const std::string& p : programs)
        TimeFirstPaint(path(p));

    // Round by round, each program beside a barewin run, in turns first.
    size_t n = programs.size();
    std::vector<std::vector<double>> prog(n), ratios(n);
    std::vector<double> base;
    bool failed = false;
    for (int r = 0; r < rounds; r++) {
        for (size_t i = 0; i < n; i++) {
            double ms[2];  // program, barewin
            for (int k = 0; k < 2; k++) {
                bool isBare = (k == 0) == (r % 2 == 0);
                ms[isBare] = TimeFirstPaint(isBare ? bare : path(programs[i]));
                if (ms[isBare] < 0) {
                    fprintf(stderr, "startbench: no first paint from %s\n",
                            isBare ? "barewin.exe" : programs[i].c_str());
                    failed = true;
                }
            }
            if (ms[0] < 0 || ms[1] < 0)
                continue;  // the round is lost for this program
            prog[i].push_back(ms[0]);
            base.push_back(ms[1]);
            ratios[i].push_back(ms[0] / ms[1]);
        }
    }

    if (!rows)
        printf("start-up to first paint, %d rounds: medians of each program's runs and of all %zu"
               " barewin runs (ms);\nthe ratio in each round against the barewin run beside it,"
               " median and spread\n%-14s %9s %9s %6s  %s\n", rounds, base.size(), "program",
               "program", "barewin", "ratio", "spread (rounds)");
    for (size_t i = 0; i < n; i++) {
        if (ratios[i].empty())
            continue;
        Spread r = Summary(ratios[i]);
        double p = Summary(prog[i]).median, b = Summary(base).median;
        char szSpread[48];
        SpreadText(r, szSpread, sizeof szSpread);
        std::string name = programs[i].substr(0, programs[i].rfind('.'));
        // Over the aim by the median; unsettled when the rounds fall on both sides.
        char szAim[16];
        snprintf(szAim, sizeof szAim, "<= %.1f", kAim);
        std::string aim = name == "barewin" ? "1: the noise" : szAim;
        if (name != "barewin" && r.median > kAim)
            aim += ", OVER";
        if (name != "barewin" && (r.lo > kAim) != (r.hi > kAim))
            aim += ", unsettled";
        if (rows)
            printf("start-up to first paint: %s\t%.1f ms\t%.1f ms\t%.2f\t%s\t%s\n",
                   name == "barewin" ? "barewin itself" : name.c_str(), p, b, r.median, szSpread,
                   aim.c_str());
        else
            printf("%-14s %9.1f %9.1f %6.2f  %-22s %s\n", name.c_str(), p, b, r.median, szSpread,
                   aim.c_str());
    }
    return failed ? 1 : 0;
}
