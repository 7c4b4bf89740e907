// startbench: start-up to first paint of window programs, each against
// barewin (a class, a window, one paint, nothing else), built in the same
// run and started alternately with it. Programs that load the common
// controls are set against barewin --comctl, which loads them too
// (comctl32 and InitCommonControls before its window), so that the ratio
// measures the program's own work.
//
// Two figures of every run: the wall clock, and (with --cpu, the primary
// figure) the CPU time, user and system, that the program's process and the
// wineserver used from just before CreateProcessA to the first paint, read
// by the clock beside the benchmark (bench/cpuclock.sh). CPU time does not
// wait for a core: the load moves it far less. The wineserver's part also
// holds the requests of this program's polls (below), alike for both sides.
//
// In every round each program runs once beside a barewin run, which goes
// first in every other round; the program's ratio in that round is its
// figure against the barewin run beside it, so that a slow spell of the
// machine falls on both. The table gives the median of these ratios with
// its 95 % interval and whether it settled (spread.h), with the medians of
// the program's figures and of its barewin runs.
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
//   startbench [--cpu] [--rounds N] [--max-rounds M] [--state FILE] [--rows]
//              PROGRAM.exe... [--comctl PROGRAM.exe...]
//   --cpu           ask the CPU clock on the standard streams
//   --rounds N      timed runs of each program and as many of barewin
//                   (default 9)
//   --max-rounds M  then two rounds more at a time until every program's CPU
//                   ratio has settled, up to M rounds
//   --state FILE    one round a process (rounds.h)
//   --comctl        the programs after it load the common controls
//   --rows          tab-separated rows (figure, program, barewin, ratio,
//                   interval, settled, aim, the rounds' ratios)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpuclock.h"
#include "rounds.h"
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

struct Start {
    double ms;   // wall clock; -1 when the program does not start, ends first
                 // or takes too long
    double cpu;  // ms of CPU time of the program's process and the wineserver
};

// From CreateProcessA to the first paint of the main window of the program
// `cmd` (its path and arguments). The program is ended at once after.
static Start TimeFirstPaint(const std::string& cmd)
{
    std::string line = cmd;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    Cpu cpu{};
    bool counted = CpuMark(&cpu);
    double start = NowMs(), ms = -1;
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, "C:\\", &si, &pi))
        return {-1, 0};
    // The wait for the process is the poll's pause, and tells when it ends.
    while (NowMs() - start < kTimeoutMs && WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT) {
        HWND hwnd = NULL;
        EnumThreadWindows(pi.dwThreadId, FindMainWindow, (LPARAM)&hwnd);
        if (hwnd && !GetUpdateRect(hwnd, NULL, FALSE)) {
            ms = NowMs() - start;
            break;
        }
    }
    counted = counted && CpuMark(&cpu);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return {ms, counted ? cpu.server + cpu.wineserver : 0};
}

struct Program {
    std::string name, cmd, bare;  // bare: the barewin it is set against
    std::vector<double> ms, cpu, bareMs, bareCpu;  // the rounds
};

static bool AllSettled(const std::vector<Program>& programs)
{
    for (const Program& p : programs) {
        std::vector<double> r = Ratios(p.cpu, p.bareCpu);
        if (r.empty() || !Summary(r).Settled())
            return false;
    }
    return true;
}

// One row: the program's figure against its barewin's, round by round.
static void Row(bool rows, const Program& p, const char* figure, const std::vector<double>& x,
                const std::vector<double>& base, bool primary)
{
    std::vector<double> ratios = Ratios(x, base);
    std::string name = "start-up to first paint: " + p.name + ": " + figure;
    if (ratios.empty()) {
        printf(rows ? "%s\t-\t-\t-\t-\t-\tevery run lost\n" : "%-60s every run lost\n", name.c_str());
        return;
    }
    std::vector<double> mine, bare;
    for (size_t k = 0; k < x.size(); k++)
        if (x[k] > 0 && base[k] > 0) {
            mine.push_back(x[k]);
            bare.push_back(base[k]);
        }
    Spread r = Summary(ratios);
    char szSpread[48], szSettled[24], szAim[64];
    SpreadText(r, szSpread, sizeof szSpread);
    SettledText(r, szSettled, sizeof szSettled);
    bool itself = p.name.rfind("barewin", 0) == 0;
    if (itself)
        snprintf(szAim, sizeof szAim, "%s", p.bare == p.cmd ? "1: the noise" : "the common controls");
    else if (!primary)
        snprintf(szAim, sizeof szAim, "context");
    else
        snprintf(szAim, sizeof szAim, "<= %.1f%s%s", kAim, r.median > kAim ? ", OVER" : "",
                 (r.lo > kAim) != (r.hi > kAim) ? ", not decided" : "");
    if (rows)
        printf("%s\t%.1f ms\t%.1f ms\t%.2f\t%s\t%s\t%s\t%s\n", name.c_str(), Summary(mine).median,
               Summary(bare).median, r.median, szSpread, szSettled, szAim, RoundsText(ratios).c_str());
    else
        printf("%-60s %9.1f %9.1f %6.2f  %-19s %-16s %s\n", name.c_str(), Summary(mine).median,
               Summary(bare).median, r.median, szSpread, szSettled, szAim);
}

int main(int argc, char** argv)
{
    int rounds = 9, maxRounds = 0;
    bool rows = false, comctl = false;
    const char* state = NULL;
    char dir[MAX_PATH];
    GetModuleFileNameA(NULL, dir, MAX_PATH);
    *strrchr(dir, '\\') = '\0';
    auto path = [&](const std::string& exe) {  // quoted, for the command line
        std::string q = "\"";
        q.append(dir).append("\\").append(exe).append("\"");
        return q;
    };
    const std::string bare = path("barewin.exe"), bareComctl = bare + " --comctl";
    std::vector<Program> programs;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
        else if (!strcmp(argv[i], "--max-rounds") && i + 1 < argc)
            maxRounds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--state") && i + 1 < argc)
            state = argv[++i];
        else if (!strcmp(argv[i], "--rows"))
            rows = true;
        else if (!strcmp(argv[i], "--cpu"))
            g_cpu = true;
        else if (!strcmp(argv[i], "--comctl"))
            comctl = true;
        else {
            std::string exe = argv[i];
            programs.push_back({exe.substr(0, exe.rfind('.')), path(exe), comctl ? bareComctl : bare, {}, {}, {}, {}});
        }
    }
    if (programs.empty()) {
        fprintf(stderr, "usage: startbench [--cpu] [--rounds N] [--max-rounds M] [--state FILE] [--rows]"
                        " PROGRAM.exe... [--comctl PROGRAM.exe...]\n");
        return 2;
    }
    // barewin with the common controls against barewin: what loading them costs.
    programs.push_back({"barewin --comctl", bareComctl, bare, {}, {}, {}, {}});
    maxRounds = std::max(maxRounds, rounds);

    // A round's record: each program's figures and its barewin run's.
    if (state)
        for (const std::vector<double>& round : ReadRounds(state)) {
            if (round.size() != 4 * programs.size()) {
                fprintf(stderr, "startbench: %s holds other rounds than these\n", state);
                return 1;
            }
            for (size_t i = 0; i < programs.size(); i++) {
                programs[i].ms.push_back(round[4 * i]);
                programs[i].bareMs.push_back(round[4 * i + 1]);
                programs[i].cpu.push_back(round[4 * i + 2]);
                programs[i].bareCpu.push_back(round[4 * i + 3]);
            }
        }

    // Round by round, each program beside a barewin run, in turns first;
    // two rounds at a time beyond the first ones, so that each goes first
    // as often.
    bool ran = false;  // a round in this process
    int r = (int)programs[0].ms.size();
    for (; r < rounds || (g_cpu && r < maxRounds && (r % 2 || !AllSettled(programs))); r++) {
        if (state && ran)
            return kAnotherRound;
        if (!ran) {
            // One untimed run of each first: the files come into memory.
            TimeFirstPaint(bare);
            TimeFirstPaint(bareComctl);
            for (const Program& p : programs)
                TimeFirstPaint(p.cmd);
        }
        ran = true;
        std::vector<double> record;
        for (Program& p : programs) {
            Start run[2];  // program, barewin
            for (int k = 0; k < 2; k++) {
                bool isBare = (k == 0) == (r % 2 == 0);
                run[isBare] = TimeFirstPaint(isBare ? p.bare : p.cmd);
                if (run[isBare].ms < 0)
                    fprintf(stderr, "startbench: no first paint from %s\n",
                            (isBare ? p.bare : p.cmd).c_str());
            }
            bool lost = run[0].ms < 0 || run[1].ms < 0;  // the round is lost for this program
            p.ms.push_back(lost ? 0 : run[0].ms);
            p.bareMs.push_back(lost ? 0 : run[1].ms);
            p.cpu.push_back(lost ? 0 : run[0].cpu);
            p.bareCpu.push_back(lost ? 0 : run[1].cpu);
            record.insert(record.end(), {p.ms.back(), p.bareMs.back(), p.cpu.back(), p.bareCpu.back()});
        }
        if (state && !AddRound(state, record)) {
            fprintf(stderr, "startbench: cannot write %s\n", state);
            return 1;
        }
    }
    // A lost round is a run without a first paint, in this process or before.
    bool failed = false;
    for (const Program& p : programs)
        failed = failed || std::count(p.ms.begin(), p.ms.end(), 0.0) > 0;

    if (!rows)
        printf("start-up to first paint, %d rounds: medians of each program's runs and of its barewin"
               " runs (ms);\nthe ratio in each round against the barewin run beside it, median,"
               " its 95%% interval and whether it settled\n%-60s %9s %9s %6s  %-19s %-16s %s\n",
               r, "figure", "program", "barewin", "ratio", "95% interval", "settled (rounds)", "aim");
    for (const Program& p : programs) {
        if (g_cpu)
            Row(rows, p, "CPU", p.cpu, p.bareCpu, true);
        Row(rows, p, "wall clock", p.ms, p.bareMs, !g_cpu);
    }
    return failed ? 1 : 0;
}
