// startbench: start-up to first paint of window programs, each against
// barewin (a class, a window, one paint, nothing else), built in the same
// run and started alternately with it.
//
// Every program is set against the median of all barewin runs: they are
// spread over the whole run as evenly as each program's own, and the one
// baseline of many runs is steadier than a few runs beside each program.
//
// A run is timed from CreateProcessA to the moment the program's main
// window (its first thread's visible top-level window without owner) is
// visible with an empty update region. Showing a window makes its whole
// client area invalid, and only the window's own WM_PAINT empties it again
// (BeginPaint validates it), so the first time both hold is just after the
// program's first WM_PAINT began; nothing is loaded into the program. The
// window is polled every millisecond from here, which is the resolution.
// barewin.exe among the programs is timed as the others and set against
// the same baseline: its ratio, about 1, shows the noise of the run.
//   startbench [--rounds N] [--rows] PROGRAM.exe...
//   --rounds N  timed runs of each program and as many of barewin (default 9)
//   --rows      tab-separated rows (figure, program, barewin, ratio, aim)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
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
    std::vector<std::vector<double>> prog(n);
    std::vector<double> base;
    bool failed = false;
    for (int r = 0; r < rounds; r++) {
        for (size_t i = 0; i < n; i++) {
            for (int k = 0; k < 2; k++) {
                bool isBare = (k == 0) == (r % 2 == 0);
                double ms = TimeFirstPaint(isBare ? bare : path(programs[i]));
                if (ms < 0) {
                    fprintf(stderr, "startbench: no first paint from %s\n",
                            isBare ? "barewin.exe" : programs[i].c_str());
                    failed = true;
                    continue;
                }
                (isBare ? base : prog[i]).push_back(ms);
            }
        }
    }

    if (!rows)
        printf("start-up to first paint, median of %d runs of each program and of %zu of barewin"
               " (ms)\n%-14s %9s %9s %6s\n", rounds, base.size(), "program", "program", "barewin", "ratio");
    for (size_t i = 0; i < n; i++) {
        if (prog[i].empty() || base.empty())
            continue;
        double p = Median(prog[i]), b = Median(base), ratio = p / b;
        std::string name = programs[i].substr(0, programs[i].rfind('.'));
        if (rows && name == "barewin")
            printf("start-up to first paint: barewin itself\t%.1f ms\t%.1f ms\t%.2f\t1: the noise\n", p,
                   b, ratio);
        else if (rows)
            printf("start-up to first paint: %s\t%.1f ms\t%.1f ms\t%.2f\t<= %.1f%s\n", name.c_str(), p,
                   b, ratio, kAim, ratio > kAim ? ", OVER" : "");
        else
            printf("%-14s %9.1f %9.1f %6.2f%s\n", name.c_str(), p, b, ratio,
                   ratio > kAim ? "  over the aim" : "");
    }
    return failed ? 1 : 0;
}
