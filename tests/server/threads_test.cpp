// The pipe threads' routines in-process, for what no pipe client can cause:
// TellAll's write error, with a record whose handle refuses writes (a file
// opened for reading) between two pipe clients of a pipe of the test's own;
// and ServerProc's failed set-up, with a CreateEventA that fails.
#include <gtest/gtest.h>

#include <memory>

#include "importpatch.h"
#include "server.h"
#include "wintest.h"

namespace {

const char kPipe[] = "\\\\.\\pipe\\tellall-test";
const char kTellAllCaption[] = "Debug,TellAll:";

// A server end of kPipe with a connected client of the test driver.
struct Pair {
    HANDLE hServer;
    std::unique_ptr<wt::PipeClient> client;
    Pair()
    {
        hServer = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 10, 1000,
                                   1000, 0, NULL);
        client = std::make_unique<wt::PipeClient>(kPipe);
    }
    ~Pair()
    {
        client.reset();
        CloseHandle(hServer);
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
DWORD WINAPI Broadcast(LPVOID text)
{
    TellAll((const char*)text);
    return 0;
}

// The boxes disable their owner, whose thread is the test's: it keeps
// answering while it waits.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// A box of this process with this caption and text, once one shows.
HWND WaitForBox(const char* caption, const std::string& text)
{
    HWND found = NULL;
    wt::WaitFor([&] {
        Pump();
        for (HWND h : wt::Dialogs(GetCurrentProcessId()))
            if (wt::Text(h) == caption && wt::BoxText(h) == text)
                found = h;
        return found != NULL;
    });
    return found;
}

// Waits for the thread to end, answering meanwhile, at most kTimeout in
// all; its exit code, STILL_ACTIVE if it is still running.
DWORD Join(HANDLE hThread)
{
    DWORD start = GetTickCount(), waited;
    while ((waited = GetTickCount() - start) < wt::kTimeout &&
           MsgWaitForMultipleObjects(1, &hThread, FALSE, wt::kTimeout - waited, QS_ALLINPUT) ==
               WAIT_OBJECT_0 + 1)
        Pump();
    DWORD code = STILL_ACTIVE;
    GetExitCodeThread(hThread, &code);
    CloseHandle(hThread);
    return code;
}

// A broadcast of text on a thread of its own, which is expected to show no
// box: the texts of the boxes it showed all the same, each closed, so that
// the case fails at once instead of waiting on a box; "(still running)"
// when it does not end.
std::vector<std::string> BoxesOfBroadcast(const char* text)
{
    HANDLE thread = CreateThread(NULL, 0, Broadcast, (LPVOID)text, 0, NULL);
    std::vector<std::string> boxes;
    bool ended = wt::WaitFor([&] {
        Pump();
        for (HWND h : wt::Dialogs(GetCurrentProcessId())) {
            boxes.push_back(wt::Text(h) + " / " + wt::BoxText(h));
            wt::Click(h, IDOK);
            wt::WaitFor([&] {
                Pump();
                return !IsWindow(h);
            });
        }
        return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    });
    if (!ended)
        boxes.push_back("(still running)");
    Join(thread);
    return boxes;
}

// The owner of the boxes: a window of the test's thread, and the server's
// strings.
void SetUpServerGlobals()
{
    std::string exe = wt::BinDir() + "\\server.exe";
    g_hInst = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    g_hMainWnd = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL,
                                 NULL, NULL);
    // Once in the life of the process, as the server does: the cases of an
    // emulated run share one process.
    static bool initialised = (InitClientTable(), true);
    (void)initialised;
}

// Records 0 and 2 are pipe clients; the handle of record 1 refuses writes.
class TellAllTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetUpServerGlobals();
        ASSERT_TRUE(g_hInst);

        char path[MAX_PATH];
        GetModuleFileNameA(NULL, path, MAX_PATH);
        hReadOnly = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, NULL);
        Fill(0, before.hServer);
        Fill(1, hReadOnly);
        Fill(2, after.hServer);
        // The error such a write gives.
        OVERLAPPED ov{};
        ov.hEvent = g_clients[1].hEvent;
        WriteFile(hReadOnly, "hi", 2, NULL, &ov);
        dwErr = GetLastError();
        ASSERT_NE(dwErr, (DWORD)ERROR_IO_PENDING);
        ASSERT_NE(dwErr, (DWORD)ERROR_NO_DATA);
    }
    void TearDown() override
    {
        CloseHandle(hReadOnly);
        DestroyWindow(g_hMainWnd);
    }
    // The box text for a relayed text.
    std::string BoxFor(const char* text) const { return text + (" = " + std::to_string(dwErr)); }

    Pair before, after;
    HANDLE hReadOnly = NULL;
    DWORD dwErr = 0;
};

TEST_F(TellAllTest, OtherWriteErrorShowsTheBoxThenMarksTheClientGoneAndGoesOn)
{
    HANDLE broadcast = CreateThread(NULL, 0, Broadcast, (LPVOID) "hi", 0, NULL);
    HWND box = WaitForBox(kTellAllCaption, BoxFor("hi"));
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), g_hMainWnd);
    EXPECT_TRUE(IsLive(1));  // marked gone once the box is dismissed
    wt::Click(box, IDOK);
    Join(broadcast);
    EXPECT_FALSE(IsLive(1));
    EXPECT_EQ(before.client->Next(), "hi");
    EXPECT_EQ(after.client->Next(), "hi");  // the clients after it still receive the text

    // The gone client receives nothing more, and no box shows.
    EXPECT_EQ(BoxesOfBroadcast("again"), std::vector<std::string>{});
    EXPECT_EQ(before.client->Next(), "again");
    EXPECT_EQ(after.client->Next(), "again");
}

// A box shown by one broadcast holds no lock: another broadcast meets the
// same error and shows its own box, and once that is dismissed its text
// reaches the clients after the failed record while the first box is up.
TEST_F(TellAllTest, ABoxHoldsBackNoOtherBroadcast)
{
    HANDLE first = CreateThread(NULL, 0, Broadcast, (LPVOID) "hi", 0, NULL);
    HWND firstBox = WaitForBox(kTellAllCaption, BoxFor("hi"));
    ASSERT_TRUE(firstBox);
    HANDLE second = CreateThread(NULL, 0, Broadcast, (LPVOID) "more", 0, NULL);
    HWND secondBox = WaitForBox(kTellAllCaption, BoxFor("more"));
    EXPECT_TRUE(secondBox) << "the second broadcast waits for the first box";
    if (secondBox) {
        wt::Click(secondBox, IDOK);
        Join(second);
        EXPECT_EQ(after.client->Next(), "more");
        EXPECT_TRUE(IsWindow(firstBox));
    }
    wt::Click(firstBox, IDOK);
    Join(first);
    EXPECT_EQ(before.client->Next(), "hi");
    EXPECT_EQ(before.client->Next(), "more");
    EXPECT_EQ(after.client->Next(), "hi");
}

// A client that has closed its end: the write to it fails with
// ERROR_NO_DATA, and the broadcast itself marks the record gone, with no
// box, and goes on. (In the server the record's pipe thread marks it too,
// once its read fails; here no such thread runs, so only the broadcast's
// marking can make the row dead.)
TEST(TellAll, ClientThatClosedItsEndIsMarkedGoneWithoutABox)
{
    SetUpServerGlobals();
    Pair before, gone, after;
    gone.client->Close();
    Fill(0, before.hServer);
    Fill(1, gone.hServer);
    Fill(2, after.hServer);
    EXPECT_EQ(BoxesOfBroadcast("bye"), std::vector<std::string>{});
    EXPECT_FALSE(IsLive(1));
    EXPECT_EQ(before.client->Next(), "bye");
    EXPECT_EQ(after.client->Next(), "bye");
    DestroyWindow(g_hMainWnd);
}

// --- ServerProc's set-up -----------------------------------------------------
// The test replaces CreateEventA in this program's import address table,
// through which the routine calls it like every call of the program, with
// one that fails one call of one thread.

using CreateEventFn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, BOOL, BOOL, LPCSTR);
CreateEventFn g_realCreateEvent;
DWORD g_failThread;  // the thread whose calls count
int g_failCall;      // which of its calls fails, from 1
int g_calls;

HANDLE WINAPI FailingCreateEventA(LPSECURITY_ATTRIBUTES sa, BOOL manual, BOOL initial, LPCSTR name)
{
    if (GetCurrentThreadId() == g_failThread && ++g_calls == g_failCall) {
        SetLastError(ERROR_NO_SYSTEM_RESOURCES);
        return NULL;
    }
    return g_realCreateEvent(sa, manual, initial, name);
}

bool ReplaceCreateEvent()
{
    g_realCreateEvent =
        (CreateEventFn)PatchImport("kernel32.dll", "CreateEventA", (void*)FailingCreateEventA);
    return g_realCreateEvent != nullptr;
}

struct EventCase {
    const char* what;
    int call;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.what; }

class CreateEventFails : public testing::TestWithParam<EventCase> {};

// Runs ServerProc with the CreateEventA call'th of its thread failing, and
// dismisses the box that it shows.
void RunWithFailedEvent(int call)
{
    DWORD tid;
    HANDLE thread = CreateThread(NULL, 0, ServerProc, g_hMainWnd, CREATE_SUSPENDED, &tid);
    ASSERT_TRUE(thread);
    g_failThread = tid;
    g_failCall = call;
    g_calls = 0;
    ResumeThread(thread);
    HWND box = WaitForBox("Debug: ServerProc()",
                          "Error: CreateEventA() " + std::to_string(ERROR_NO_SYSTEM_RESOURCES));
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), g_hMainWnd);
    wt::Click(box, IDOK);
    EXPECT_EQ(Join(thread), 0u);
}

// A failed event ends the thread like the other set-up failures: the box,
// then the thread ends; nothing is published, no instance is left, and what
// it had made is released.
TEST_P(CreateEventFails, ShowsTheSetUpBoxAndEndsTheThread)
{
    SetUpServerGlobals();
    ASSERT_TRUE(ReplaceCreateEvent());
    // The count never falls in the life of a process, and the cases of an
    // emulated run share one process.
    UINT publishedBefore = PublishedCount();
    ASSERT_NO_FATAL_FAILURE(RunWithFailedEvent(GetParam().call));

    EXPECT_EQ(PublishedCount(), publishedBefore);
    HANDLE h = CreateFileA("\\\\.\\PIPE\\test", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    DWORD err = GetLastError();
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(err, (DWORD)ERROR_FILE_NOT_FOUND);  // no instance, listening or not

    // The first box of a process opens handles of its own that stay: the
    // handles are counted across a second failure.
    DWORD handlesBefore = wt::HandleCount(GetCurrentProcess());
    ASSERT_NO_FATAL_FAILURE(RunWithFailedEvent(GetParam().call));
    EXPECT_EQ(wt::HandleCount(GetCurrentProcess()), handlesBefore);
    DestroyWindow(g_hMainWnd);
}

INSTANTIATE_TEST_SUITE_P(ServerProc, CreateEventFails,
                         testing::Values(EventCase{"FirstEvent", 1}, EventCase{"SecondEvent", 2}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
