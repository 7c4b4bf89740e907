// relaybench: relay throughput and latency of server.exe at 1, 10 and 100
// clients, beside a raw baseline that does the same pipe work without the
// relay's rules: the same instances (message mode, 1000-byte buffers), one
// thread per instance reading each message and writing it to every client,
// but with all writes of a message issued at once (no per-client lock, no
// table order, no repaint).
// Two more runs take the relay apart: the baseline writing one client at a
// time in table order (the rule of the writes alone), and server.exe started
// minimised, whose client area is empty, so that the repaint that every
// broadcast asks for paints nothing.
// Each figure is the median of several rounds; in a round every variant runs
// once, one after the other.
//   relaybench            runs them all and prints the table
//   relaybench --rows     the same as tab-separated rows (figure, measured,
//                         baseline, ratio, note), for bench/all
//   --rounds N            rounds per client count (default 4; a multiple
//                         of 4 balances the order of the runs)
//   relaybench --baseline, --serial (internal) the baseline servers
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

constexpr DWORD kBuf = 1000, kSize = 100;
static const char kServerPipe[] = "\\\\.\\PIPE\\test";
static const char kBaselinePipe[] = "\\\\.\\PIPE\\relaybench";

// --- the baseline server -----------------------------------------------------

static HANDLE g_pipes[100];
static volatile LONG g_count;
// Writes of one message one client at a time, in table order, each waited
// for before the next: the relay's own rule, without the rest of the relay.
static bool g_serial;

static DWORD WINAPI BaselineProc(LPVOID)
{
    HANDLE h = CreateNamedPipeA(kBaselinePipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 100, kBuf,
                                kBuf, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    HANDLE hRead = CreateEventA(NULL, TRUE, FALSE, NULL);
    OVERLAPPED ov{};
    ov.hEvent = hRead;
    if (!ConnectNamedPipe(h, &ov) && GetLastError() == ERROR_IO_PENDING)
        WaitForSingleObject(hRead, INFINITE);
    g_pipes[InterlockedIncrement(&g_count) - 1] = h;
    CloseHandle(CreateThread(NULL, 0, BaselineProc, NULL, 0, NULL));
    std::vector<OVERLAPPED> w(100);
    std::vector<HANDLE> ev(100);
    for (HANDLE& e : ev)
        e = CreateEventA(NULL, TRUE, FALSE, NULL);
    char buf[kBuf + 1];
    for (bool named = false;; named = true) {
        DWORD cb = 0;
        if (!ReadFile(h, buf, kBuf, &cb, &ov)) {
            if (GetLastError() != ERROR_IO_PENDING)
                break;
            WaitForSingleObject(hRead, INFINITE);
        }
        if (!GetOverlappedResult(h, &ov, &cb, FALSE) && GetLastError() != ERROR_MORE_DATA)
            break;
        // Like the relay, wait only for writes that did not complete at once:
        // under Wine every wait is a request to the wineserver.
        LONG n = named ? g_count : 0;  // the first message names the client
        std::vector<HANDLE> pending;
        for (LONG i = 0; i < n; i++) {
            w[i] = OVERLAPPED{};
            w[i].hEvent = ev[i];
            if (WriteFile(g_pipes[i], buf, cb, NULL, &w[i]) || GetLastError() != ERROR_IO_PENDING)
                continue;
            if (g_serial)
                WaitForSingleObject(ev[i], INFINITE);
            else
                pending.push_back(ev[i]);
        }
        for (size_t i = 0; i < pending.size(); i += MAXIMUM_WAIT_OBJECTS)
            WaitForMultipleObjects((DWORD)std::min<size_t>(MAXIMUM_WAIT_OBJECTS, pending.size() - i),
                                   &pending[i], TRUE, INFINITE);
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
};

struct Result {
    double throughput, median, p99;
};

// n clients join; each sends m stamped messages; every client reads all n*m.
static Result Measure(const char* pipe, int n, int m, bool announces)
{
    std::vector<Client> c(n);
    for (int i = 0; i < n; i++) {
        for (;;) {
            c[i].h = CreateFileA(pipe, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED, NULL);
            if (c[i].h != INVALID_HANDLE_VALUE)
                break;
            Sleep(1);  // the next instance is on its way
        }
        DWORD mode = PIPE_READMODE_MESSAGE, done;
        SetNamedPipeHandleState(c[i].h, &mode, NULL, NULL);
        c[i].hr = CreateEventA(NULL, TRUE, FALSE, NULL);
        c[i].hw = CreateEventA(NULL, TRUE, FALSE, NULL);
        char name[16] = "bench";
        c[i].Io(true, name, 5, &done);
        if (announces) {  // one empty message to every client so far
            char buf[kBuf];
            for (int k = 0; k <= i; k++)
                c[k].Io(false, buf, kBuf, &done);
        }
    }
    std::vector<std::vector<double>> lat(n), sentAt(n, std::vector<double>(m));
    double start = Now();
    std::vector<std::thread> threads;
    for (int i = 0; i < n; i++) {
        threads.emplace_back([&, i] {
            char buf[kBuf + 1];
            DWORD done;
            for (int k = 0; k < n * m; k++) {
                if (!c[i].Io(false, buf, kBuf, &done) || done != kSize)
                    return;
                buf[done] = '\0';
                int s, j;
                sscanf(buf, "%d,%d", &s, &j);  // sender and number
                lat[i].push_back(Now() - sentAt[s][j]);
            }
        });
        threads.emplace_back([&, i] {
            char buf[kSize + 1];
            DWORD done;
            for (int k = 0; k < m; k++) {
                memset(buf, 'x', sizeof buf);
                buf[snprintf(buf, sizeof buf, "%d,%d", i, k)] = ';';
                sentAt[i][k] = Now();
                c[i].Io(true, buf, kSize, &done);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    double elapsed = Now() - start;
    std::vector<double> all;
    for (auto& v : lat)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    for (Client& x : c) {
        CloseHandle(x.h);
        CloseHandle(x.hr);
        CloseHandle(x.hw);
    }
    if (all.empty())
        return {0, 0, 0};
    return {all.size() / elapsed, all[all.size() / 2] * 1e3, all[all.size() * 99 / 100] * 1e3};
}

// nShow: the show command handed to the program's WinMain.
static HANDLE Start(const char* exe, const char* args, WORD nShow = SW_SHOWNORMAL)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = nShow;
    PROCESS_INFORMATION pi;
    char cmd[MAX_PATH * 2];
    snprintf(cmd, sizeof cmd, "\"%s\" %s", exe, args);
    if (!CreateProcessA(NULL, cmd, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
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

// Every variant once per round; each figure the median of its rounds.
enum Variant { RELAY, RELAY_MINIMISED, BASELINE, SERIAL, VARIANTS };

// The order of the variants in each round. A run's figures depend on the
// run just before it (measured: the baseline writing one client at a time,
// always run after the plain one, showed twice its p99 latency at 1 client
// for the same work), so over four rounds every variant follows every other
// one once.
constexpr int kOrder[VARIANTS][VARIANTS] = {{0, 1, 3, 2}, {1, 2, 0, 3}, {2, 3, 1, 0}, {3, 0, 2, 1}};

static Result Run(Variant v, const char* server, const char* self, int n, int m)
{
    static const char* const kArgs[] = {"", "", "--baseline", "--serial"};
    bool relay = v == RELAY || v == RELAY_MINIMISED;
    HANDLE h = Start(relay ? server : self, kArgs[v], v == RELAY_MINIMISED ? SW_SHOWMINNOACTIVE
                                                                          : SW_SHOWNORMAL);
    Result r = Measure(relay ? kServerPipe : kBaselinePipe, n, m, relay);
    Stop(h);
    return r;
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

static Result Median(const std::vector<Result>& rounds)
{
    std::vector<double> t, p50, p99;
    for (const Result& r : rounds) {
        t.push_back(r.throughput);
        p50.push_back(r.median);
        p99.push_back(r.p99);
    }
    return {Median(t), Median(p50), Median(p99)};
}

// One figure: tab-separated for bench/all (--rows), else in columns.
static bool g_rows;

static void Row(int n, const char* figure, const char* unit, double measured, double baseline,
                const char* aim)
{
    char szFigure[80], szMeasured[32], szBaseline[32];
    snprintf(szFigure, sizeof szFigure, "relay, %d %s: %s", n, n == 1 ? "client" : "clients", figure);
    int digits = strcmp(unit, "ms") ? 0 : 3;
    snprintf(szMeasured, sizeof szMeasured, "%.*f %s", digits, measured, unit);
    snprintf(szBaseline, sizeof szBaseline, "%.*f %s", digits, baseline, unit);
    const char* format = g_rows ? "%s\t%s\t%s\t%.2f\t%s\n" : "%-52s %13s %13s %6.2f  %s\n";
    printf(format, szFigure, szMeasured, szBaseline, measured / baseline, aim);
}

int main(int argc, char** argv)
{
    if (argc > 1 && (!strcmp(argv[1], "--baseline") || !strcmp(argv[1], "--serial"))) {
        g_serial = !strcmp(argv[1], "--serial");
        BaselineProc(NULL);
        Sleep(INFINITE);
    }
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, MAX_PATH);
    char server[MAX_PATH];
    lstrcpyA(server, self);
    lstrcpyA(strrchr(server, '\\') + 1, "server.exe");

    int nRounds = 4;
    for (int a = 1; a < argc; a++) {
        if (!strcmp(argv[a], "--rows"))
            g_rows = true;
        else if (!strcmp(argv[a], "--rounds") && a + 1 < argc)
            nRounds = std::max(1, atoi(argv[++a]));
    }
    if (!g_rows) {
        printf("relay of %lu-byte messages: every client sends, every client receives all;"
               " medians of %d rounds\n", kSize, nRounds);
        printf("%-52s %13s %13s %6s  %s\n", "figure", "measured", "baseline", "ratio", "aim");
    }
    for (int n : {1, 10, 100}) {
        int m = n == 1 ? 2000 : n == 10 ? 200 : 5;  // messages per client
        std::vector<Result> rounds[VARIANTS];
        for (int k = 0; k < nRounds; k++)
            for (int v : kOrder[k % VARIANTS])
                rounds[v].push_back(Run((Variant)v, server, self, n, m));
        Result s = Median(rounds[RELAY]), q = Median(rounds[RELAY_MINIMISED]);
        Result b = Median(rounds[BASELINE]), o = Median(rounds[SERIAL]);
        bool under = s.throughput < 0.9 * b.throughput, over = s.p99 > 1.5 * b.p99;
        // The relay as it runs against the baseline; then what the rule of
        // the writes alone allows, and the relay without its repaints.
        Row(n, "messages delivered", "/s", s.throughput, b.throughput,
            under ? ">= 0.9, UNDER" : ">= 0.9");
        Row(n, "latency, median", "ms", s.median, b.median, "lower is better");
        Row(n, "latency, 99th pct", "ms", s.p99, b.p99, over ? "<= 1.5, OVER" : "<= 1.5");
        Row(n, "serial writes: messages", "/s", o.throughput, b.throughput,
            "the rule's ceiling");
        Row(n, "serial writes: latency, 99th pct", "ms", o.p99, b.p99, "the rule's ceiling");
        Row(n, "minimised: messages", "/s", q.throughput, b.throughput,
            "no rows to repaint");
        Row(n, "minimised: latency, 99th pct", "ms", q.p99, b.p99,
            "no rows to repaint");
        fflush(stdout);
    }
    return 0;
}
