// ServerProc: one thread per instance of the pipe. It waits for a client,
// takes the client's first message as its name, starts the next thread,
// and relays each later message through TellAll until the client goes.
#include "server.h"

#include "resource.h"

static const char kPipeName[] = "\\\\.\\PIPE\\test";
static const char kSetupCaption[] = "Debug: ServerProc()";

// A failed set-up call: "Error: <call>() <code>" in the thread's own buffer.
void SetupFailure(HWND hwnd, const char* szCall)
{
    char szText[128];
    wsprintfA(szText, "Error: %s() %d", szCall, (int)GetLastError());
    MessageBoxA(hwnd, szText, kSetupCaption, MB_OK);
}

// Starts a pipe thread that serves the next client; a failure ends the
// chain like a failed instance: its box, and no instance waits from then on.
void StartPipeThread(HWND hwnd)
{
    HANDLE hThread = CreateThread(NULL, 0, ServerProc, hwnd, 0, NULL);
    if (!hThread) {
        SetupFailure(hwnd, "CreateThread");
        return;
    }
    CloseHandle(hThread);
}

// Loads string idFormat and shows it with one number, in the thread's buffers.
static void ShowCodeBox(HWND hwnd, UINT idFormat, UINT idCaption, UINT uType, DWORD dwCode)
{
    char szFormat[255], szCaption[255], szText[255 + 11];
    LoadStringA(g_hInst, idFormat, szFormat, sizeof szFormat);
    LoadStringA(g_hInst, idCaption, szCaption, sizeof szCaption);
    wsprintfA(szText, szFormat, dwCode);
    MessageBoxA(hwnd, szText, szCaption, uType);
}

// Waits until a client has connected to hPipe; the result is not examined.
static void WaitForClient(HANDLE hPipe, HANDLE hEvent)
{
    OVERLAPPED ov = {};
    ov.hEvent = hEvent;
    if (!ConnectNamedPipe(hPipe, &ov) && GetLastError() == ERROR_IO_PENDING)
        WaitForSingleObject(hEvent, INFINITE);
}

// Fills the next record and only then counts it. UINT_MAX when every record
// has been taken in the life of the process.
static UINT TakeRecord(HANDLE hPipe, const OVERLAPPED& write)
{
    UINT i = PublishedCount();
    if (i == MAX_CLIENTS)
        return UINT_MAX;
    ClientRecord& rec = g_clients[i];
    rec.hPipe = hPipe;
    rec.hEvent = write.hEvent;
    rec.overlap = write;
    rec.fLive = TRUE;
    PublishClient();
    return i;
}

// Reads one message into buf; the number of bytes received, or -1 when the
// read fails at once (broken pipe, or another error after its box). A read
// that had to wait is not examined: a client gone meanwhile gives 0 bytes,
// an empty message, and the next read fails.
static int ReadMessage(HWND hwnd, HANDLE hPipe, char* buf, OVERLAPPED* pov)
{
    DWORD cb = 0;
    if (!ReadFile(hPipe, buf, PIPE_BUFSIZE, &cb, pov)) {
        DWORD dwErr = GetLastError();
        if (dwErr == ERROR_BROKEN_PIPE)
            return -1;
        if (dwErr != ERROR_IO_PENDING) {
            ShowCodeBox(hwnd, IDS_READERROR, IDS_READERRORCAP, MB_OK, dwErr);
            return -1;
        }
        WaitForSingleObject(pov->hEvent, INFINITE);
    }
    GetOverlappedResult(hPipe, pov, &cb, FALSE);
    return (int)cb;
}

// The text of a message: its cb bytes, NUL included, and a NUL after them.
// A NUL among them ends the text for TellAll, which relays it as a string.
static void MessageText(char* szText, const char* buf, DWORD cb)
{
    CopyMemory(szText, buf, cb);
    szText[cb] = '\0';
}

static void SetName(UINT i, const char* buf)
{
    char szName[NAME_CHARS + 1] = "";
    DWORD n = 0;
    while (n < NAME_CHARS && buf[n])
        szName[n] = buf[n], n++;
    EnterCriticalSection(&g_csNameAndLive);
    lstrcpyA(g_clients[i].szName, szName);
    LeaveCriticalSection(&g_csNameAndLive);
}

// Marks the record gone, then waits until no broadcast writes to it, so
// that the handles are closed only when no one uses them.
static void ReleaseRecord(UINT i)
{
    MarkGone(i);
    EnterCriticalSection(&g_csWrite[i]);
    LeaveCriticalSection(&g_csWrite[i]);
}

// Serves one client on an instance that is connected.
static void ServeClient(HWND hwnd, HANDLE hPipe, HANDLE hReadEvent, UINT i)
{
    char buf[PIPE_BUFSIZE] = {};       // never cleared again: counts say what is new
    char szText[PIPE_BUFSIZE + 1];
    OVERLAPPED read = {};
    read.hEvent = hReadEvent;

    // The name: no outcome of this read is examined; a client that left or
    // failed leaves the buffer all zero, hence the empty name.
    DWORD cbName;
    if (!ReadFile(hPipe, buf, PIPE_BUFSIZE, &cbName, &read) && GetLastError() == ERROR_IO_PENDING)
        WaitForSingleObject(hReadEvent, INFINITE);
    SetName(i, buf);
    StartPipeThread(hwnd);
    TellAll("");

    int cb;
    while ((cb = ReadMessage(hwnd, hPipe, buf, &read)) >= 0) {
        MessageText(szText, buf, (DWORD)cb);
        TellAll(szText);
    }
    ReleaseRecord(i);
}

// A client beyond the table's last record is refused: the instance is
// disconnected at once (the client's next read or write fails with
// ERROR_PIPE_NOT_CONNECTED) and waits for the next one. No record, no row,
// no next thread.
[[noreturn]] static void RefuseClients(HANDLE hPipe, HANDLE hEvent)
{
    for (;;) {
        DisconnectNamedPipe(hPipe);
        WaitForClient(hPipe, hEvent);
    }
}

// The instance's life: its two events, a client, and the clean-up. A failed
// event ends it like the other set-up failures: a box, nothing published.
static void RunInstance(HWND hwnd, HANDLE hPipe)
{
    HANDLE hReadEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    OVERLAPPED write = {};
    write.hEvent = hReadEvent ? CreateEventA(NULL, TRUE, FALSE, NULL) : NULL;
    if (!write.hEvent) {
        SetupFailure(hwnd, "CreateEventA");
        if (hReadEvent)
            CloseHandle(hReadEvent);
        return;
    }

    WaitForClient(hPipe, hReadEvent);
    UINT i = TakeRecord(hPipe, write);
    if (i == UINT_MAX) {
        CloseHandle(write.hEvent);
        RefuseClients(hPipe, hReadEvent);
    }
    ServeClient(hwnd, hPipe, hReadEvent, i);

    DisconnectNamedPipe(hPipe);
    CloseHandle(hReadEvent);
    CloseHandle(write.hEvent);
}

DWORD WINAPI ServerProc(LPVOID lpParam)
{
    HWND hwnd = (HWND)lpParam;
    PSECURITY_DESCRIPTOR pSD = (PSECURITY_DESCRIPTOR)LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH);
    if (!pSD) {
        MessageBoxA(hwnd, "Error in LocalAlloc for pSD", kSetupCaption, MB_OK);
        return 0;
    }
    alignas(DWORD) BYTE aclBytes[ACL_BYTES];
    if (BuildPipeSecurity(hwnd, pSD, (PACL)aclBytes)) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, pSD, TRUE};
        // The chain's first instance must create the pipe: where another
        // process already holds the name, creation fails (ERROR_ACCESS_DENIED)
        // instead of adding instances to that pipe, whose clients would be
        // shared with it. Only the first thread runs before a record is taken.
        DWORD dwOpenMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
        if (PublishedCount() == 0)
            dwOpenMode |= FILE_FLAG_FIRST_PIPE_INSTANCE;
        HANDLE hPipe = CreateNamedPipeA(kPipeName, dwOpenMode,
                                        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                        MAX_CLIENTS, PIPE_BUFSIZE, PIPE_BUFSIZE, 0, &sa);
        if (hPipe == INVALID_HANDLE_VALUE) {
            ShowCodeBox(hwnd, IDS_CREATEPIPE, IDS_CREATEPIPECAP, MB_ICONINFORMATION, GetLastError());
        } else {
            RunInstance(hwnd, hPipe);
            CloseHandle(hPipe);
        }
    }
    LocalFree(pSD);
    return 0;
}
