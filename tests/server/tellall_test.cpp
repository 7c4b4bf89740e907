// TellAll in-process, for the write error that no pipe client can cause:
// a record whose handle refuses writes (a file opened for reading) between
// two pipe clients of a pipe of the test's own.
#include <gtest/gtest.h>


#include "server.h"
#include "wintest.h"

namespace {

const char kPipe[] = "\\\\.\\pipe\\tellall-test";

// A server end of kPipe with a connected client.
struct Pair {
    HANDLE hServer, hClient;
    Pair()
    {
        hServer = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 10, 1000,
                                   1000, 0, NULL);
        hClient = CreateFileA(kPipe, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    }
    ~Pair()
    {
        CloseHandle(hClient);
        CloseHandle(hServer);
    }
    std::string Read()
    {
        char buf[1000];
        DWORD n = 0;
        if (!ReadFile(hClient, buf, sizeof buf, &n, NULL))
            return "<error>";
        return std::string(buf, n);
    }
};

void Fill(UINT i, HANDLE h)
{
    g_clients[i].hPipe = h;
    g_clients[i].hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    g_clients[i].overlap.hEvent = g_clients[i].hEvent;
    g_clients[i].fLive = TRUE;
    PublishClient();
}

// A broadcast on a thread of its own, as a pipe thread makes one.
DWORD WINAPI BroadcastHi(LPVOID)
{
    TellAll("hi");
    return 0;
}

TEST(TellAll, OtherWriteErrorShowsTheBoxThenMarksTheClientGoneAndGoesOn)
{
    std::string exe = wt::BinDir() + "\\server.exe";
    g_hInst = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(g_hInst);
    g_hMainWnd = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL,
                                 NULL, NULL);
    InitClientTable();

    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    HANDLE hReadOnly = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                   FILE_FLAG_OVERLAPPED, NULL);
    Pair before, after;
    Fill(0, before.hServer);
    Fill(1, hReadOnly);
    Fill(2, after.hServer);
    DWORD dwErr;
    {  // the error such a write gives
        OVERLAPPED ov{};
        ov.hEvent = g_clients[1].hEvent;
        WriteFile(hReadOnly, "hi", 2, NULL, &ov);
        dwErr = GetLastError();
    }
    ASSERT_NE(dwErr, (DWORD)ERROR_IO_PENDING);
    ASSERT_NE(dwErr, (DWORD)ERROR_NO_DATA);

    HANDLE broadcast = CreateThread(NULL, 0, BroadcastHi, NULL, 0, NULL);
    HWND box = NULL;
    ASSERT_TRUE(wt::WaitFor([&] {
        // The box disables its owner, whose thread this is: keep it answering.
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        box = FindWindowA("#32770", "Debug,TellAll:");
        return box != NULL;
    }));
    EXPECT_EQ(wt::BoxText(box), "hi = " + std::to_string(dwErr));
    EXPECT_EQ(GetWindow(box, GW_OWNER), g_hMainWnd);
    EXPECT_TRUE(IsLive(1));  // marked gone once the box is dismissed
    wt::Click(box, IDOK);
    while (MsgWaitForMultipleObjects(1, &broadcast, FALSE, wt::kTimeout, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    CloseHandle(broadcast);
    EXPECT_FALSE(IsLive(1));
    EXPECT_EQ(before.Read(), "hi");
    EXPECT_EQ(after.Read(), "hi");  // the clients after it still receive the text

    TellAll("again");  // the gone client receives nothing more, and no box
    EXPECT_EQ(before.Read(), "again");
    EXPECT_EQ(after.Read(), "again");
    CloseHandle(hReadOnly);
    DestroyWindow(g_hMainWnd);
}

}  // namespace
