// pipeclient: a console client of the server's pipe "\\.\PIPE\test".
// It sends its name, then each line of standard input as one message, and
// prints every message it receives, one a line ("(empty message)" for an
// empty one). Options script it for tests and trials:
//   -n NAME   the name to send (default: the user's account name)
//   -m N      send N messages instead of reading standard input
//   -s SIZE   bytes in each of those messages (default 16)
//   -l        only listen: send the name and nothing else
//   -k K      exit after K messages received
// Exit codes: 0 done (input ended, or K messages received), 1 usage,
// 2 no pipe to open, 3 the pipe broke (the server has gone), 4 a call that
// sets the client up failed.
#include <stdio.h>  // first: msvcrt's printf family (add_console_program in cmake/programs.cmake)
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum ExitCode { EXIT_DONE = 0, EXIT_USAGE = 1, EXIT_NOPIPE = 2, EXIT_BROKEN = 3, EXIT_SETUP = 4 };

constexpr DWORD MESSAGE_MAX = 1000;  // the server's read buffer and pipe buffers
static const char kPipeName[] = "\\\\.\\PIPE\\test";

struct Options {
    char szName[256] = "";
    long nMessages = -1;     // -1: read standard input
    long cbMessage = 16;
    bool fListenOnly = false;
    long nExitAfter = -1;    // -1: never
};

HANDLE g_hPipe = INVALID_HANDLE_VALUE;
Options g_opt;

static void Usage()
{
    fprintf(stderr, "usage: pipeclient [-n NAME] [-m N] [-s SIZE] [-l] [-k K]\n");
    exit(EXIT_USAGE);
}

static long Number(const char* s)
{
    char* end;
    long n = strtol(s, &end, 10);
    if (*s == '\0' || *end != '\0' || n < 0)
        Usage();
    return n;
}

static void ParseOptions(int argc, char** argv)
{
    DWORD cch = sizeof g_opt.szName;
    if (!GetUserNameA(g_opt.szName, &cch))
        lstrcpyA(g_opt.szName, "pipeclient");
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        if (!strcmp(a, "-l"))
            g_opt.fListenOnly = true;
        else if (!strcmp(a, "-n") && hasValue)
            lstrcpynA(g_opt.szName, argv[++i], sizeof g_opt.szName);
        else if (!strcmp(a, "-m") && hasValue)
            g_opt.nMessages = Number(argv[++i]);
        else if (!strcmp(a, "-s") && hasValue)
            g_opt.cbMessage = Number(argv[++i]);
        else if (!strcmp(a, "-k") && hasValue)
            g_opt.nExitAfter = Number(argv[++i]);
        else
            Usage();
    }
    if (g_opt.cbMessage > (long)MESSAGE_MAX) {
        fprintf(stderr, "pipeclient: a message holds at most %lu bytes\n", MESSAGE_MAX);
        exit(EXIT_USAGE);
    }
}

// Both threads write: the listener the messages, the sender its warnings.
// Each writes its line whole under this lock, since an unbuffered stream
// writes a formatted line in pieces, and lines of the two would mix.
static CRITICAL_SECTION g_csOutput;

[[noreturn]] static void Finish(ExitCode code, const char* szWhy)
{
    EnterCriticalSection(&g_csOutput);  // held to the end
    if (szWhy)
        fprintf(stderr, "pipeclient: %s\n", szWhy);
    fflush(stdout);
    fflush(stderr);
    ExitProcess(code);
}

// A set-up call that failed: which one, with its error code.
[[noreturn]] static void SetupFailed(const char* szCall)
{
    DWORD dwErr = GetLastError();
    char szWhy[128];
    snprintf(szWhy, sizeof szWhy, "%s failed (error %lu)", szCall, dwErr);
    Finish(EXIT_SETUP, szWhy);
}

// Opens the pipe, waiting while every instance is busy. It asks only for
// what a client needs: reading, writing data, and the attributes that
// SetNamedPipeHandleState sets. GENERIC_WRITE would also ask for
// FILE_APPEND_DATA, which on a pipe is FILE_CREATE_PIPE_INSTANCE: the
// server grants that only to its own account, and every other account
// would be refused. It lets the server identify it but not act as it: a
// server that is not the relay gets no use of the client's account.
static void OpenPipe()
{
    bool fTold = false;
    for (;;) {
        g_hPipe = CreateFileA(kPipeName, GENERIC_READ | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES, 0,
                              NULL, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                              NULL);
        if (g_hPipe != INVALID_HANDLE_VALUE)
            break;
        DWORD dwErr = GetLastError();
        if (dwErr != ERROR_PIPE_BUSY) {
            fprintf(stderr, "pipeclient: cannot open %s (error %lu); is the server running?\n",
                    kPipeName, dwErr);
            exit(EXIT_NOPIPE);
        }
        if (!fTold) {
            fprintf(stderr, "pipeclient: the server is busy; waiting\n");
            fTold = true;
        }
        if (!WaitNamedPipeA(kPipeName, NMPWAIT_WAIT_FOREVER) && GetLastError() != ERROR_SEM_TIMEOUT)
            Finish(EXIT_NOPIPE, "the pipe has gone");
    }
    // In byte mode the messages would run together.
    DWORD dwMode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(g_hPipe, &dwMode, NULL, NULL))
        SetupFailed("SetNamedPipeHandleState");
}

// One overlapped transfer with its own event; the byte count, or -1 on failure.
static long Transfer(bool fWrite, void* buf, DWORD cb, HANDLE hEvent)
{
    OVERLAPPED ov = {};
    ov.hEvent = hEvent;
    DWORD done = 0;
    BOOL fOk = fWrite ? WriteFile(g_hPipe, buf, cb, &done, &ov) : ReadFile(g_hPipe, buf, cb, &done, &ov);
    if (!fOk && GetLastError() != ERROR_IO_PENDING)
        return -1;
    if (!GetOverlappedResult(g_hPipe, &ov, &done, TRUE))
        return -1;
    return (long)done;
}

static void Send(const char* buf, DWORD cb, HANDLE hEvent)
{
    if (Transfer(true, (void*)buf, cb, hEvent) < 0)
        Finish(EXIT_BROKEN, "the pipe broke while sending; the server has gone");
}

// Prints every message received until the pipe breaks or K have come.
static DWORD WINAPI Listen(LPVOID)
{
    HANDLE hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (!hEvent)
        SetupFailed("CreateEventA");
    char buf[MESSAGE_MAX + 1];
    for (long n = 0; n != g_opt.nExitAfter; n++) {
        long cb = Transfer(false, buf, MESSAGE_MAX, hEvent);
        if (cb < 0)
            Finish(EXIT_BROKEN, "the server has gone");
        EnterCriticalSection(&g_csOutput);
        if (cb == 0) {
            puts("(empty message)");
        } else {
            fwrite(buf, 1, (size_t)cb, stdout);
            putchar('\n');
        }
        fflush(stdout);
        LeaveCriticalSection(&g_csOutput);
    }
    Finish(EXIT_DONE, NULL);
}

// N messages of SIZE bytes: "<name> <number>" padded with dots.
static void SendNumbered(HANDLE hEvent)
{
    char buf[MESSAGE_MAX];
    for (long i = 1; i <= g_opt.nMessages; i++) {
        char head[MESSAGE_MAX + 32];
        int len = snprintf(head, sizeof head, "%s %ld", g_opt.szName, i);
        memset(buf, '.', sizeof buf);
        memcpy(buf, head, (size_t)len < (size_t)g_opt.cbMessage ? (size_t)len : (size_t)g_opt.cbMessage);
        Send(buf, (DWORD)g_opt.cbMessage, hEvent);
    }
}

// Reads standard input up to the end of the line.
static void SkipRestOfLine()
{
    int c;
    while ((c = getchar()) != EOF && c != '\n') {
    }
}

// Each line of standard input, without its line end, as one message; a
// line longer than a message is cut, and the rest of it is dropped.
static void SendLines(HANDLE hEvent)
{
    char line[MESSAGE_MAX + 2];  // a whole message and its line end
    while (fgets(line, sizeof line, stdin)) {
        size_t len = strcspn(line, "\r\n");
        if (len > MESSAGE_MAX) {
            EnterCriticalSection(&g_csOutput);
            fprintf(stderr, "pipeclient: line cut to %lu bytes\n", MESSAGE_MAX);
            LeaveCriticalSection(&g_csOutput);
            len = MESSAGE_MAX;
        }
        if (!strchr(line, '\n'))
            SkipRestOfLine();
        Send(line, (DWORD)len, hEvent);
    }
}

int main(int argc, char** argv)
{
    InitializeCriticalSection(&g_csOutput);
    setvbuf(stderr, NULL, _IONBF, 0);  // warnings show at once, also when it is a pipe
    ParseOptions(argc, argv);
    OpenPipe();
    HANDLE hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (!hEvent)
        SetupFailed("CreateEventA");
    Send(g_opt.szName, (DWORD)strlen(g_opt.szName), hEvent);

    HANDLE hListener = CreateThread(NULL, 0, Listen, NULL, 0, NULL);
    if (!hListener)
        SetupFailed("CreateThread");
    if (g_opt.nMessages >= 0)
        SendNumbered(hEvent);
    else if (!g_opt.fListenOnly) {
        SendLines(hEvent);
        if (g_opt.nExitAfter < 0)
            Finish(EXIT_DONE, NULL);  // input ended: leave the chat
    }
    WaitForSingleObject(hListener, INFINITE);
    return EXIT_DONE;
}
