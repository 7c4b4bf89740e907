// relaybench: the pipe relay (server.exe) at 1, 10 and 100 clients, beside a
// baseline server (this program, started with --baseline) that does the
// relay's pipe work and nothing else: the same instances (message mode,
// 1000-byte buffers), one thread per instance reading each message and
// writing it to every client in turn, waiting for a write only when it did
// not complete at once. Each of its calls is one that the relay makes for
// the same message; it has no table, no lock, no live flags and no repaint.
// It is the relay's floor by construction: a relay faster than it is the
// noise of the run, and the table says so.
//
// Two runs of each variant at each client count:
//   burst  every client sends its messages as fast as its pipe takes them,
//          and every client reads all of them: the CPU time that the run's
//          processes used per delivered message (with --cpu; the primary
//          figure: it does not wait for a core, so the load moves it far
//          less than the wall clock), and messages delivered per second;
//   paced  every client sends its next message only once its previous one
//          has come back to it (ping-pong): its round trips, median and 99th
//          percentile. (Latency in a burst is mostly queueing: it restates
//          the throughput.)
// Beside the relay as a user starts it, each against the same baseline:
//   lock per client  the baseline holding a lock of the client's around each
//          write and its wait, as the relay does with its record's lock, so
//          that two threads never write to one client at once: the relay's
//          rule for writes whole, without the rest of the relay;
//   all writes at once  the baseline issuing a message's writes to every
//          client before it waits for any (no order, no lock): what the rule
//          of one write at a time in table order forgoes;
//   minimised  server.exe started minimised (SW_SHOWMINNOACTIVE, which its
//          ShowWindow obeys): it runs as always, but its client area is
//          empty, so the repaint that every broadcast asks for paints nothing;
//   LABEL  another build of server.exe, shown (--compare LABEL=PATH), e.g.
//          the one before a change, measured side by side with this one;
//   without PART  a build of server.exe without one part of its work, shown
//          (--part PART=PATH) or minimised (--part-minimised PART=PATH), in
//          bursts only: what the part costs is the relay's CPU per message
//          (shown or minimised) less this build's, in the same round.
//
// In a round every variant runs once, in the order of a row of a balanced
// Latin square: a run's figures depend on the run just before it, and over
// a whole square every variant comes right after every other one equally
// often. Each ratio is taken within a round (the variant against the
// baseline run of the same round), and the table gives its median over the
// rounds with the median's 95 % interval and whether it settled (spread.h).
//   relaybench [--cpu] [--rounds N] [--max-rounds M] [--clients 1,10,100]
//              [--burst | --paced] [--length K] [--compare LABEL=PATH]...
//              [--part PART=PATH]... [--part-minimised PART=PATH]... [--state FILE]
//              [--rows]
//   --cpu        ask the CPU clock on the standard streams (bench/cpuclock.sh)
//   --rounds N   rounds (default: whole squares, at least 8 rounds; 10 for
//                the 5 variants, 12 with one --compare; a multiple of the
//                square's rows balances the order)
//   --max-rounds M  then a square more at a time until every variant's CPU
//                per message has settled, up to M rounds
//   --length K   K times the messages of each run (default 1: one to a few
//                seconds a run on a quiet machine); on two cores a run four
//                times longer varies between rounds as much
//   --state FILE one round a process (rounds.h)
//   --rows       tab-separated rows (figure, measured, baseline, ratio,
//                interval, settled, aim, the rounds' ratios) for bench/all
//   relaybench --baseline | --lock | --at-once (internal): the baseline servers
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cpuclock.h"
#include "rounds.h"
#include "spread.h"

constexpr DWORD kBuf = 1000, kSize = 100;
constexpr LONG kMaxClients = 100;
static const char kServerPipe[] = "\\\\.\\PIPE\\test";
static const char kBaselinePipe[] = "\\\\.\\PIPE\\relaybench";

// --- the baseline server -----------------------------------------------------

static HANDLE g_pipes[kMaxClients];
static volatile LONG g_count;  // pipes stored in g_pipes, raised after the store
static bool g_lock;            // a lock per client around each write and its wait
static bool g_atOnce;          // a message's writes all issued before any wait
static CRITICAL_SECTION g_csWrite[kMaxClients];

// Writes one message to every client: in turn, each write waited for
// before the next when it did not complete at once; or all issued first.
static void WriteToAll(const char* buf, DWORD cb, OVERLAPPED* w, const HANDLE* ev)
{
    LONG n = InterlockedCompareExchange(&g_count, 0, 0);
    HANDLE pending[kMaxClients];
    DWORD nPending = 0;
    for (LONG i = 0; i < n; i++) {
        if (g_lock)
            EnterCriticalSection(&g_csWrite[i]);
        w[i] = OVERLAPPED{};
        w[i].hEvent = ev[i];
        if (!WriteFile(g_pipes[i], buf, cb, NULL, &w[i]) && GetLastError() == ERROR_IO_PENDING) {
            if (g_atOnce)
                pending[nPending++] = ev[i];
            else
                WaitForSingleObject(ev[i], INFINITE);
        }
        if (g_lock)
            LeaveCriticalSection(&g_csWrite[i]);
    }
    // One wait per pending write, as the relay waits (a wait for all of them
    // at once costs the wineserver more).
    for (DWORD i = 0; i < nPending; i++)
        WaitForSingleObject(pending[i], INFINITE);
}

static DWORD WINAPI BaselineProc(LPVOID)
{
    HANDLE h = CreateNamedPipeA(kBaselinePipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, kMaxClients,
                                kBuf, kBuf, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    HANDLE hRead = CreateEventA(NULL, TRUE, FALSE, NULL);
    OVERLAPPED ov{};
    ov.hEvent = hRead;
    if (!ConnectNamedPipe(h, &ov) && GetLastError() == ERROR_IO_PENDING)
        WaitForSingleObject(hRead, INFINITE);
    // One instance waits at a time (the next thread starts below), so this
    // thread alone takes the next slot; it is counted once the pipe is in it.
    g_pipes[g_count] = h;
    InterlockedIncrement(&g_count);
    CloseHandle(CreateThread(NULL, 0, BaselineProc, NULL, 0, NULL));

    OVERLAPPED w[kMaxClients];
    HANDLE ev[kMaxClients];
    for (HANDLE& e : ev)
        e = CreateEventA(NULL, TRUE, FALSE, NULL);
    char buf[kBuf];
    for (bool named = false;; named = true) {
        DWORD cb = 0;
        if (!ReadFile(h, buf, kBuf, &cb, &ov)) {
            if (GetLastError() != ERROR_IO_PENDING)
                break;
            WaitForSingleObject(hRead, INFINITE);
        }
        if (!GetOverlappedResult(h, &ov, &cb, FALSE) && GetLastError() != ERROR_MORE_DATA)
            break;
        // The first message names the client: the relay's announcement of it
        // is not timed, and the baseline sends none.
        if (named)
            WriteToAll(buf, cb, w, ev);
    }
    return 0;
}

// --- the clients -------------------------------------------------------------

static double Now()
{
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)freq.QuadPart;
}

struct Client {
    HANDLE h, hr, hw;
    bool Io(bool write, void* buf, DWORD cb, DWORD* done)
    {
        OVERLAPPED ov{};
        ov.hEvent = write ? hw : hr;
        BOOL ok = write ? WriteFile(h, buf, cb, done, &ov) : ReadFile(h, buf, cb, done, &ov);
        if (!ok && GetLastError() != ERROR_IO_PENDING)
            return false;
        return GetOverlappedResult(h, &ov, done, TRUE) != FALSE;
    }
    // Sends message k of sender s: "s,k;" and filler to kSize bytes.
    void Send(int s, int k)
    {
        char buf[kSize + 1];
        memset(buf, 'x', sizeof buf);
        buf[snprintf(buf, sizeof buf, "%d,%d", s, k)] = ';';
        DWORD done;
        Io(true, buf, kSize, &done);
    }
    // Reads the next message: its sender and number; false when the pipe fails.
    // Empty messages are skipped: the relay's announcement of a client reaches
    // a client that joined while it was still being sent, too.
    bool Receive(int* s, int* k)
    {
        char buf[kBuf + 1];
        DWORD done;
        do {
            if (!Io(false, buf, kBuf, &done))
                return false;
        } while (done == 0);
        if (done != kSize)
            return false;
        buf[done] = '\0';
        return sscanf(buf, "%d,%d", s, k) == 2;
    }
};

struct Result {
    double throughput;  // burst: deliveries per second
    double p50, p99;    // paced: round trips, ms
    Cpu cpu;            // the CPU time of the measured part of the run
    long delivered;     // 0: the run is lost
    // Microseconds of CPU time per delivered message; 0 without the clock.
    double PerMessage(double Cpu::*part) const { return delivered ? cpu.*part * 1e3 / delivered : 0; }
    double PerMessage() const { return delivered ? cpu.Total() * 1e3 / delivered : 0; }
};

static const Result kLost{};

enum Mode { BURST, PACED };

static double Percentile(std::vector<double>& v, int pct)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() * pct / 100] * 1e3;
}

// n clients join the relay at pipe; every client reads every message.
// BURST: each sends m messages at once. PACED: each sends m messages, the
// next only when the one before has come back to it.
// hServer: the server's process; once it has gone no instance will come.
static Result Measure(const char* pipe, Mode mode, int n, int m, bool announces, HANDLE hServer)
{
    std::vector<Client> c(n);
    for (int i = 0; i < n; i++) {
        for (;;) {
            // As pipeclient opens it: what a client of another account may
            // ask of the relay's pipe (write data and the read mode, no more).
            c[i].h = CreateFileA(pipe, GENERIC_READ | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES, 0,
                                 NULL, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, NULL);
            if (c[i].h != INVALID_HANDLE_VALUE)
                break;
            if (WaitForSingleObject(hServer, 0) == WAIT_OBJECT_0) {
                for (int k = 0; k < i; k++)
                    CloseHandle(c[k].h);
                return kLost;
            }
            Sleep(1);  // the next instance is on its way
        }
        DWORD readMode = PIPE_READMODE_MESSAGE, done;
        SetNamedPipeHandleState(c[i].h, &readMode, NULL, NULL);
        c[i].hr = CreateEventA(NULL, TRUE, FALSE, NULL);
        c[i].hw = CreateEventA(NULL, TRUE, FALSE, NULL);
        char name[] = "bench";
        c[i].Io(true, name, 5, &done);
        if (announces) {  // one empty message to every client so far
            char buf[kBuf];
            for (int k = 0; k <= i; k++)
                c[k].Io(false, buf, kBuf, &done);
        }
    }
    std::vector<std::vector<double>> trips(n);
    std::vector<int> received(n);
    // CPU time is counted from here, when every client is in and announced,
    // to the end of the deliveries, as the wall clock is.
    Cpu cpu{};
    bool counted = CpuMark(&cpu);
    double start = Now();
    std::vector<std::thread> threads;
    for (int i = 0; i < n; i++) {
        if (mode == BURST) {
            threads.emplace_back([&, i] {
                for (int k = 0; k < m; k++)
                    c[i].Send(i, k);
            });
        }
        threads.emplace_back([&, i] {
            int s, k, total = n * m;
            auto receive = [&] {
                if (!c[i].Receive(&s, &k))
                    return false;
                received[i]++;
                return true;
            };
            for (int next = 0; mode == PACED && next < m; next++) {
                double sent = Now();
                c[i].Send(i, next);
                do {
                    if (!receive())
                        return;
                } while (s != i || k != next);  // the others' messages meanwhile
                trips[i].push_back(Now() - sent);
            }
            while (received[i] < total)
                if (!receive())
                    return;
        });
    }
    for (std::thread& t : threads)
        t.join();
    double elapsed = Now() - start;
    if (counted) {
        // The server's window thread may still be painting after the last
        // broadcast; every variant waits as long.
        Sleep(100);
        counted = CpuMark(&cpu);
    }
    for (Client& x : c) {
        CloseHandle(x.h);
        CloseHandle(x.hr);
        CloseHandle(x.hw);
    }
    std::vector<double> all;
    long delivered = 0;
    for (int i = 0; i < n; i++) {
        all.insert(all.end(), trips[i].begin(), trips[i].end());
        delivered += received[i];
    }
    if (delivered < (long)n * n * m || (mode == PACED && (int)all.size() < n * m))
        return kLost;  // a pipe failed: the run counts as lost
    return {delivered / elapsed, Percentile(all, 50), Percentile(all, 99), counted ? cpu : Cpu{}, delivered};
}

// --- the runs ----------------------------------------------------------------

// nShow: the show command handed to the program's WinMain.
static HANDLE Start(const std::string& exe, const char* args, WORD nShow)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = nShow;
    PROCESS_INFORMATION pi;
    std::string cmd = "\"" + exe + "\" " + args;
    if (!CreateProcessA(NULL, cmd.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return NULL;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

static void Stop(HANDLE hProcess)
{
    TerminateProcess(hProcess, 0);
    WaitForSingleObject(hProcess, INFINITE);
    CloseHandle(hProcess);
}

struct Variant {
    std::string label;  // in the figure's name; the relay itself has none
    std::string exe;
    const char* args;
    WORD nShow;
    bool relay;         // a server.exe: its own pipe, and it announces each client
    bool floored;       // does all the baseline's work: it cannot beat the baseline
    const char* aim;    // what the variant is set against the baseline for
    std::string part;   // a build without this part of the relay's work
    int whole;          // then: the variant with it (RELAY or MINIMISED)
};

// The variants' places in the list; any --compare and --part builds follow.
enum { RELAY, BASELINE, LOCK, AT_ONCE, MINIMISED };

struct MeasureJob {
    const char* pipe;
    Mode mode;
    int n, m;
    bool announces;
    HANDLE hServer;
    Result r;
};

static DWORD WINAPI MeasureProc(LPVOID param)
{
    MeasureJob& j = *static_cast<MeasureJob*>(param);
    j.r = Measure(j.pipe, j.mode, j.n, j.m, j.announces, j.hServer);
    return 0;
}

// A run that has not ended by then has stalled (a loaded machine can hold a
// run of a few seconds for minutes): ending the server breaks every client's
// pipe, so that the clients' waits end and the run counts as lost. The limit
// in seconds: RELAY_LIMIT.
static DWORD RunLimit()
{
    const char* s = getenv("RELAY_LIMIT");
    int sec = s ? atoi(s) : 0;
    return (sec > 0 ? sec : 120) * 1000u;
}

static int g_stalls;  // runs ended by the limit

static Result Run(const Variant& v, Mode mode, int n, int m)
{
    HANDLE h = Start(v.exe, v.args, v.nShow);
    if (!h) {
        fprintf(stderr, "relaybench: cannot start %s\n", v.exe.c_str());
        return kLost;
    }
    MeasureJob job{v.relay ? kServerPipe : kBaselinePipe, mode, n, m, v.relay, h, {}};
    HANDLE hThread = CreateThread(NULL, 0, MeasureProc, &job, 0, NULL);
    DWORD limit = RunLimit();
    bool stalled = WaitForSingleObject(hThread, limit) == WAIT_TIMEOUT;
    if (stalled)
        TerminateProcess(h, 0);  // the measuring thread still waits on h: not closed yet
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    Stop(h);
    Result r = job.r;
    if (stalled) {
        g_stalls++;
        fprintf(stderr, "relaybench: %s%s at %d clients, %s, still running after %lu s: counted as lost\n",
                v.label.empty() ? "the relay" : "", v.label.c_str(), n, mode == BURST ? "burst" : "paced",
                limit / 1000);
        r = kLost;
    }
    return r;
}

// The rows of a balanced Latin square of k variants (Williams): over all of
// them every variant comes right after every other one equally often; k rows
// for an even k, 2k for an odd one (each row also reversed).
static std::vector<std::vector<int>> BalancedOrders(int k)
{
    std::vector<int> first{0};
    for (int lo = 1, hi = k - 1; (int)first.size() < k;)
        first.push_back(first.size() % 2 ? lo++ : hi--);
    std::vector<std::vector<int>> rows;
    for (int r = 0; r < k; r++) {
        std::vector<int> row;
        for (int f : first)
            row.push_back((f + r) % k);
        rows.push_back(row);
    }
    if (k % 2)
        for (int r = 0; r < k; r++)
            rows.emplace_back(rows[r].rbegin(), rows[r].rend());
    return rows;
}

// --- the table ---------------------------------------------------------------

static bool g_rows;  // tab-separated rows for bench/all, else columns

// One row of the table: tab-separated for bench/all (--rows), with the
// rounds' ratios last, else in columns; "-" for a field without a value.
static void PrintRow(const std::string& figure, const char* measured, const char* baseline, const char* ratio,
                     const char* spread, const char* settled, const std::string& aim,
                     const std::vector<double>& rounds = {})
{
    if (g_rows)
        printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), measured, baseline, ratio, spread, settled,
               aim.c_str(), RoundsText(rounds).c_str());
    else
        printf("%-60s %13s %13s %6s  %-19s %-16s %s\n", figure.c_str(), measured, baseline, ratio, spread, settled,
               aim.c_str());
}

static std::vector<double> Counted(const std::vector<double>& x)
{
    std::vector<double> counted;
    for (double v : x)
        if (v > 0)
            counted.push_back(v);
    return counted;
}

// "relay, N clients: LABEL: FIGURE" (no LABEL for the relay itself).
static std::string FigureName(int n, const std::string& label, const char* figure)
{
    char sz[160];
    snprintf(sz, sizeof sz, "relay, %d %s: %s%s%s", n, n == 1 ? "client" : "clients", label.c_str(),
             label.empty() ? "" : ": ", figure);
    return sz;
}

// One figure of variant v against the baseline: the medians of both over
// the rounds, and the median of the ratios taken round by round with its
// interval and whether it settled. higherIsBetter: throughput; else a time
// or a cost. aimRatio: the aim's bound on the ratio (0: none), which the
// row is marked against: OVER (UNDER) when the median misses it, "not
// decided" while the interval holds the bound.
static void Row(int n, const Variant& v, const char* figure, const char* unit, int digits,
                const std::vector<double>& measured, const std::vector<double>& baseline,
                bool higherIsBetter, double aimRatio, const std::string& aim)
{
    std::vector<double> ratios = Ratios(measured, baseline);
    std::string name = FigureName(n, v.label, figure);
    if (ratios.empty()) {
        // Every run lost, or a part that the baseline does not use at all.
        std::vector<double> counted = Counted(measured);
        char sz[32] = "-";
        if (!counted.empty())
            snprintf(sz, sizeof sz, "%.*f %s", digits, Summary(counted).median, unit);
        PrintRow(name, sz, "-", "-", "-", "-", counted.empty() ? "every run lost" : "none in the baseline");
        return;
    }
    Spread r = Summary(ratios);
    char szMeasured[32], szBaseline[32], szRatio[16], szSpread[48], szSettled[24];
    snprintf(szMeasured, sizeof szMeasured, "%.*f %s", digits, Summary(Counted(measured)).median, unit);
    snprintf(szBaseline, sizeof szBaseline, "%.*f %s", digits, Summary(Counted(baseline)).median, unit);
    SpreadText(r, szSpread, sizeof szSpread);
    SettledText(r, szSettled, sizeof szSettled);

    std::string note = aim;
    if (aimRatio > 0) {
        auto misses = [&](double x) { return higherIsBetter ? x < aimRatio : x > aimRatio; };
        if (misses(r.median))
            note += higherIsBetter ? ", UNDER" : ", OVER";
        if (misses(r.lo) != misses(r.hi))
            note += ", not decided";
    }
    // A variant that does all the baseline's work and more cannot beat it:
    // a figure better than the baseline's is the noise of the run.
    if (v.floored && (higherIsBetter ? r.median > 1 : r.median < 1))
        note += "; better than its floor: noise";
    snprintf(szRatio, sizeof szRatio, "%.2f", r.median);
    PrintRow(name, szMeasured, szBaseline, szRatio, szSpread, szSettled, note, ratios);
}

// The figure of every round of one variant.
template <typename Get>
static std::vector<double> Column(const std::vector<Result>& runs, Get get)
{
    std::vector<double> x;
    for (const Result& r : runs)
        x.push_back(get(r));
    return x;
}

static double PerMessage(const Result& r) { return r.PerMessage(); }

// results[mode][variant][round]
using Results = std::vector<std::vector<std::vector<Result>>>;

// Whether every variant's CPU per message against the baseline has settled.
static bool AllSettled(const Results& results, size_t nVariants)
{
    for (size_t v = 0; v < nVariants; v++) {
        if (v == BASELINE)
            continue;
        std::vector<double> ratios = Ratios(Column(results[BURST][v], PerMessage),
                                            Column(results[BURST][BASELINE], PerMessage));
        if (ratios.empty() || !Summary(ratios).Settled())
            return false;
    }
    return true;
}

// Where a server.exe's CPU per message goes: its server process, the
// clients, the wineserver and the X server, each beside the baseline's, over
// the rounds in which both runs counted. A part that some runs do not use
// at all (the baseline's X server) has no ratio.
static void ProcessRows(int n, const Variant& var, const std::vector<Result>& mine, const std::vector<Result>& base)
{
    static const struct {
        const char* name;
        double Cpu::*part;
    } kProcesses[] = {{"server process", &Cpu::server},
                      {"clients", &Cpu::clients},
                      {"wineserver", &Cpu::wineserver},
                      {"X server", &Cpu::xserver}};
    std::vector<size_t> rounds;
    std::vector<double> total;
    for (size_t k = 0; k < mine.size() && k < base.size(); k++)
        if (mine[k].PerMessage() > 0 && base[k].PerMessage() > 0) {
            rounds.push_back(k);
            total.push_back(mine[k].PerMessage());
        }
    if (rounds.empty())
        return;
    Variant whole = var;  // a process may well use less than the baseline's
    whole.floored = false;
    for (const auto& p : kProcesses) {
        std::vector<double> part, basePart;
        for (size_t k : rounds) {
            part.push_back(mine[k].PerMessage(p.part));
            basePart.push_back(base[k].PerMessage(p.part));
        }
        char szFigure[64], szShare[64];
        snprintf(szFigure, sizeof szFigure, "CPU per message: %s", p.name);
        snprintf(szShare, sizeof szShare, "%.0f%% of its whole",
                 100 * Summary(part).median / Summary(total).median);
        auto unused = [](const std::vector<double>& x) { return std::count(x.begin(), x.end(), 0.0) > 0; };
        if (!unused(part) && !unused(basePart)) {
            Row(n, whole, szFigure, "us", 1, part, basePart, false, 0, szShare);
            continue;
        }
        char szMeasured[32], szBaseline[32];
        snprintf(szMeasured, sizeof szMeasured, "%.1f us", Summary(part).median);
        snprintf(szBaseline, sizeof szBaseline, "%.1f us", Summary(basePart).median);
        PrintRow(FigureName(n, var.label, szFigure), szMeasured, szBaseline, "-", "-", "-",
                 std::string(szShare) + "; no ratio: none in some runs");
    }
}

// What a part of the relay's work costs: round by round, the CPU per message
// of the relay (shown or minimised) less that of the build without the
// part, and that as a share of the relay's (the ratio column).
static void PartRow(int n, const Variant& var, const std::vector<Result>& whole, const std::vector<Result>& without)
{
    std::vector<double> cost, share, all;
    for (size_t k = 0; k < whole.size() && k < without.size(); k++) {
        double w = whole[k].PerMessage(), o = without[k].PerMessage();
        if (w > 0 && o > 0) {
            cost.push_back(w - o);
            share.push_back((w - o) / w);
            all.push_back(w);
        }
    }
    std::string figure = FigureName(n, var.whole == MINIMISED ? "part, minimised" : "part", var.part.c_str());
    if (cost.empty()) {
        PrintRow(figure, "-", "-", "-", "-", "-", "every run lost");
        return;
    }
    Spread s = Summary(share);
    char szCost[32], szWhole[32], szShare[16], szSpread[48];
    snprintf(szCost, sizeof szCost, "%.1f us", Summary(cost).median);
    snprintf(szWhole, sizeof szWhole, "%.1f us", Summary(all).median);
    snprintf(szShare, sizeof szShare, "%.2f", s.median);
    snprintf(szSpread, sizeof szSpread, "%.2f..%.2f%s", s.lo, s.hi, s.interval ? "" : " (range)");
    PrintRow(figure, szCost, szWhole, szShare, szSpread, "-",
             var.whole == MINIMISED ? "share of the minimised relay's CPU per message"
                                    : "share of the relay's CPU per message",
             share);
}

static void PrintRows(int n, const std::vector<Variant>& variants, const std::vector<Mode>& modes,
                      const Results& results, int runs, int stalls)
{
    char szStalls[32];
    snprintf(szStalls, sizeof szStalls, "%d of %d", stalls, runs);
    PrintRow(FigureName(n, "", "runs that stalled"), szStalls, "-", "-", "-", "-", "-");
    const std::vector<Result>& base = results[BURST][BASELINE];
    for (Mode mode : modes) {
        for (size_t v = 0; v < variants.size(); v++) {
            const Variant& var = variants[v];
            if (v == BASELINE || (mode == PACED && !var.part.empty()))
                continue;
            const std::vector<Result>& mine = results[mode][v];
            std::string aim = v == RELAY ? "" : var.aim;
            if (mode == BURST && g_cpu) {
                bool ruled = v == LOCK || v == MINIMISED;  // the relay's own work
                Row(n, var, "CPU per message", "us", 1, Column(mine, PerMessage), Column(base, PerMessage),
                    false, ruled ? 1.10 : 0, aim + (ruled ? ": <= 1.10" : v == RELAY ? "parts below" : ""));
                if (!var.part.empty())
                    PartRow(n, var, results[BURST][var.whole], mine);
                else if (var.relay)
                    ProcessRows(n, var, mine, base);
            }
            if (!var.part.empty())
                continue;
            aim = aim.empty() ? "context" : aim;
            if (mode == BURST) {
                Row(n, var, "messages delivered", "/s", 0, Column(mine, [](const Result& r) { return r.throughput; }),
                    Column(base, [](const Result& r) { return r.throughput; }), true, 0, aim);
            } else {
                auto p50 = [](const Result& r) { return r.p50; };
                auto p99 = [](const Result& r) { return r.p99; };
                const std::vector<Result>& paced = results[PACED][BASELINE];
                if (v == RELAY || v > MINIMISED)
                    Row(n, var, "round trip, median", "ms", 3, Column(mine, p50), Column(paced, p50), false, 0, aim);
                Row(n, var, "round trip, 99th pct", "ms", 3, Column(mine, p99), Column(paced, p99), false, 0, aim);
            }
        }
    }
    fflush(stdout);
}

int main(int argc, char** argv)
{
    if (argc > 1 && (!strcmp(argv[1], "--baseline") || !strcmp(argv[1], "--lock") ||
                     !strcmp(argv[1], "--at-once"))) {
        g_lock = !strcmp(argv[1], "--lock");
        g_atOnce = !strcmp(argv[1], "--at-once");
        for (CRITICAL_SECTION& cs : g_csWrite)
            InitializeCriticalSection(&cs);
        BaselineProc(NULL);
        Sleep(INFINITE);
    }
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string server = self;
    server.replace(server.rfind('\\') + 1, std::string::npos, "server.exe");

    std::vector<Variant> variants = {
        {"", server, "", SW_SHOWNORMAL, true, true, "", "", -1},
        {"baseline", self, "--baseline", SW_SHOWNORMAL, false, true, "", "", -1},
        {"lock per client", self, "--lock", SW_SHOWNORMAL, false, true, "the rule's ceiling", "", -1},
        {"all writes at once", self, "--at-once", SW_SHOWNORMAL, false, false, "without the order", "", -1},
        {"minimised", server, "", SW_SHOWMINNOACTIVE, true, true, "no rows to repaint", "", -1},
    };
    int nRounds = 0, maxRounds = 0, length = 1;
    const char* state = NULL;
    std::vector<int> counts;
    std::vector<Mode> modes = {BURST, PACED};
    for (int a = 1; a < argc; a++) {
        if (!strcmp(argv[a], "--rows")) {
            g_rows = true;
        } else if (!strcmp(argv[a], "--cpu")) {
            g_cpu = true;
        } else if (!strcmp(argv[a], "--rounds") && a + 1 < argc) {
            nRounds = std::max(1, atoi(argv[++a]));
        } else if (!strcmp(argv[a], "--max-rounds") && a + 1 < argc) {
            maxRounds = std::max(1, atoi(argv[++a]));
        } else if (!strcmp(argv[a], "--state") && a + 1 < argc) {
            state = argv[++a];
        } else if (!strcmp(argv[a], "--length") && a + 1 < argc) {
            length = std::max(1, atoi(argv[++a]));
        } else if (!strcmp(argv[a], "--clients") && a + 1 < argc) {
            for (char* p = argv[++a]; *p; p += strspn(p, ","))
                counts.push_back((int)strtol(p, &p, 10));
        } else if (!strcmp(argv[a], "--burst") || !strcmp(argv[a], "--paced")) {
            modes = {strcmp(argv[a], "--burst") ? PACED : BURST};
        } else if (!strcmp(argv[a], "--compare") && a + 1 < argc && strchr(argv[a + 1], '=')) {
            std::string arg = argv[++a];
            size_t eq = arg.find('=');
            variants.push_back({arg.substr(0, eq), arg.substr(eq + 1), "", SW_SHOWNORMAL, true, true,
                                "another build", "", -1});
        } else if ((!strcmp(argv[a], "--part") || !strcmp(argv[a], "--part-minimised")) && a + 1 < argc &&
                   strchr(argv[a + 1], '=')) {
            bool minimised = !strcmp(argv[a], "--part-minimised");
            std::string arg = argv[++a], part = arg.substr(0, arg.find('='));
            variants.push_back({(minimised ? "minimised, without " : "without ") + part,
                                arg.substr(arg.find('=') + 1), "",
                                (WORD)(minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL), true, true,
                                "the relay's other work", part, minimised ? MINIMISED : RELAY});
        } else {
            fprintf(stderr, "usage: relaybench [--cpu] [--rounds N] [--max-rounds M] [--clients 1,10,100]"
                            " [--burst | --paced] [--length K] [--compare LABEL=PATH]..."
                            " [--part PART=PATH]... [--part-minimised PART=PATH]... [--state FILE] [--rows]\n");
            return 2;
        }
    }
    if (counts.empty())
        counts = {1, 10, 100};
    std::vector<std::vector<int>> orders = BalancedOrders((int)variants.size());
    int square = (int)orders.size();
    if (!nRounds)
        nRounds = (8 + square - 1) / square * square;
    maxRounds = std::max(maxRounds, nRounds);
    bool primary = g_cpu && modes[0] == BURST;  // the CPU per message decides when to stop

    // A round's record: its client count, runs and stalls, then each mode's
    // result of every variant.
    constexpr size_t kFields = 8;
    size_t recordSize = 3 + modes.size() * variants.size() * kFields;
    std::vector<std::vector<double>> saved;
    if (state)
        saved = ReadRounds(state);
    struct Count {
        int n, runs, stalls;
        Results results;
    };
    std::vector<Count> done;
    bool ran = false;  // a round in this process
    for (int n : counts) {
        n = std::clamp(n, 1, (int)kMaxClients);
        Count c{n, 0, 0, Results(2, std::vector<std::vector<Result>>(variants.size()))};
        Results& results = c.results;
        int k = 0;
        for (const std::vector<double>& round : saved) {
            if (round.size() != recordSize) {
                fprintf(stderr, "relaybench: %s holds other rounds than these\n", state);
                return 1;
            }
            if ((int)round[0] != n)
                continue;
            c.runs += (int)round[1];
            c.stalls += (int)round[2];
            const double* x = &round[3];
            for (Mode mode : modes)
                for (std::vector<Result>& column : results[mode]) {
                    column.push_back({x[0], x[1], x[2], {x[3], x[4], x[5], x[6]}, (long)x[7]});
                    x += kFields;
                }
            k++;
        }
        // Messages per client: at length 1, a run of one to a few seconds on a
        // quiet machine.
        int burst = (n == 1 ? 5000 : n <= 10 ? 200 : 3) * length;
        int paced = (n == 1 ? 2000 : n <= 10 ? 100 : 3) * length;
        // Whole squares: the rounds stay balanced whenever they stop.
        for (; k < nRounds || (primary && k < maxRounds && (k % square || !AllSettled(results, variants.size())));
             k++) {
            if (state && ran)
                return kAnotherRound;
            ran = true;
            int runs = 0;
            g_stalls = 0;
            for (Mode mode : modes) {
                for (int v : orders[k % square]) {
                    bool run = mode == BURST || variants[v].part.empty();  // parts: bursts only
                    results[mode][v].push_back(run ? Run(variants[v], mode, n, mode == BURST ? burst : paced) : kLost);
                    runs += run;
                }
            }
            c.runs += runs;
            c.stalls += g_stalls;
            std::vector<double> record = {(double)n, (double)runs, (double)g_stalls};
            for (Mode mode : modes)
                for (const std::vector<Result>& column : results[mode]) {
                    const Result& x = column.back();
                    record.insert(record.end(), {x.throughput, x.p50, x.p99, x.cpu.server, x.cpu.clients,
                                                 x.cpu.wineserver, x.cpu.xserver, (double)x.delivered});
                }
            if (state && !AddRound(state, record)) {
                fprintf(stderr, "relaybench: cannot write %s\n", state);
                return 1;
            }
        }
        done.push_back(std::move(c));
    }

    if (!g_rows) {
        printf("relay of %lu-byte messages, every client sending, every client receiving all;"
               " %d rounds (%d orders)", kSize, nRounds, square);
        if (primary && maxRounds > nRounds)
            printf(", then a square more until every CPU figure settles, up to %d", maxRounds);
        printf("; runs of length %d%s\n" "%-60s %13s %13s %6s  %-19s %-16s %s\n", length,
               state ? "; a round a process" : "", "figure", "measured", "baseline", "ratio", "95% interval",
               "settled (rounds)", "aim");
    }
    for (const Count& c : done)
        PrintRows(c.n, variants, modes, c.results, c.runs, c.stalls);
    return 0;
}
