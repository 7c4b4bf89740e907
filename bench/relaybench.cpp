// relaybench: relay throughput and latency of server.exe at 1, 10 and 100
// clients, beside a raw baseline that does the same pipe work without the
// relay's rules: the same instances (message mode, 1000-byte buffers), one
// thread per instance reading each message and writing it to every client,
// but with all writes of a message issued at once (no per-client lock, no
// table order, no repaint).
//   relaybench            runs both and prints the table
//   relaybench --rows     the same as tab-separated rows (figure, server,
//                         baseline, ratio, note), for bench/all
//   relaybench --baseline (internal) the baseline server
#include <windows.h>

#include <algorithm>
#include <cstdio>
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
        LONG n = named ? g_count : 0;  // the first message names the client
        for (LONG i = 0; i < n; i++) {
            w[i] = OVERLAPPED{};
            w[i].hEvent = ev[i];
            if (!WriteFile(g_pipes[i], buf, cb, NULL, &w[i]) && GetLastError() != ERROR_IO_PENDING)
                SetEvent(ev[i]);
            if (g_serial)
                WaitForSingleObject(ev[i], INFINITE);
        }
        for (LONG i = 0; i < n; i += MAXIMUM_WAIT_OBJECTS)
            WaitForMultipleObjects(std::min<LONG>(MAXIMUM_WAIT_OBJECTS, n - i), &ev[i], TRUE, INFINITE);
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

static HANDLE Start(const char* exe, const char* args)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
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

    bool rows = argc > 1 && !strcmp(argv[1], "--rows");
    if (!rows) {
        printf("relay of %lu-byte messages: every client sends, every client receives all\n", kSize);
        printf("%7s | %12s %12s %6s | %9s %9s %6s | %9s %9s %6s\n", "clients", "server msg/s",
               "base msg/s", "ratio", "srv p50ms", "base p50", "ratio", "srv p99ms", "base p99",
               "ratio");
    }
    for (int n : {1, 10, 100}) {
        int m = n == 1 ? 2000 : n == 10 ? 200 : 5;  // messages per client
        HANDLE hServer = Start(server, "");
        Result s = Measure(kServerPipe, n, m, true);
        Stop(hServer);
        HANDLE hBase = Start(self, "--baseline");
        Result b = Measure(kBaselinePipe, n, m, false);
        Stop(hBase);
        HANDLE hSerial = Start(self, "--serial");
        Result o = Measure(kBaselinePipe, n, m, false);
        Stop(hSerial);
        if (rows) {
            const char* clients = n == 1 ? "client" : "clients";
            // The ceiling that one write at a time in table order sets, and
            // the relay against it.
            printf("relay, %d %s: serial writes / baseline\t%.0f /s\t%.0f /s\t%.2f\tthe rule's ceiling\n",
                   n, clients, o.throughput, b.throughput, o.throughput / b.throughput);
            printf("relay, %d %s: messages vs serial writes\t%.0f /s\t%.0f /s\t%.2f\thigher is better\n",
                   n, clients, s.throughput, o.throughput, s.throughput / o.throughput);
            printf("relay, %d %s: messages delivered\t%.0f /s\t%.0f /s\t%.2f\thigher is better\n", n,
                   clients, s.throughput, b.throughput, s.throughput / b.throughput);
            printf("relay, %d %s: latency, median\t%.3f ms\t%.3f ms\t%.2f\tlower is better\n", n,
                   clients, s.median, b.median, s.median / b.median);
            printf("relay, %d %s: latency, 99th pct\t%.3f ms\t%.3f ms\t%.2f\tlower is better\n", n,
                   clients, s.p99, b.p99, s.p99 / b.p99);
        } else {
            printf("%7d | %12.0f %12.0f %6.2f | %9.3f %9.3f %6.2f | %9.3f %9.3f %6.2f\n", n,
                   s.throughput, b.throughput, s.throughput / b.throughput, s.median, b.median,
                   s.median / b.median, s.p99, b.p99, s.p99 / b.p99);
        }
        fflush(stdout);
    }
    return 0;
}
