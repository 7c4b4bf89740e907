// server and pipeclient against what no ordinary client shows: a second
// relay beside the first, the flags a client opens the pipe with, set-up
// calls that fail (made to fail by the probe inside the program), the GDI
// objects of many paints, and the handles of refused clients.
#include <gtest/gtest.h>

#include <iostream>

#include "chat.h"
#include "importpatch.h"

namespace {

using chat::Chat;
using chat::kPipe;
using chat::OpenNext;
using chat::ShowsRow;


// The relay's set-up failures and the CreateNamedPipe box: each owned by the
// main window.
void ExpectBox(HWND box, HWND owner, const char* caption, const std::string& text)
{
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    EXPECT_EQ(wt::Text(box), caption);
    EXPECT_EQ(wt::BoxText(box), text);
    EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});
}

// Whether the system refuses a second pipe of a name with
// FILE_FLAG_FIRST_PIPE_INSTANCE, as Windows does (ERROR_ACCESS_DENIED).
// Wine does not: it adds an instance to the pipe there.
bool SystemRefusesSecondFirstInstance()
{
    const char name[] = "\\\\.\\pipe\\relay-test-first";
    auto create = [&] {
        return CreateNamedPipeA(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                PIPE_TYPE_MESSAGE, 2, 1000, 1000, 0, NULL);
    };
    HANDLE first = create(), second = create();
    bool refused = second == INVALID_HANDLE_VALUE;
    for (HANDLE h : {first, second})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    return refused;
}

// A second server.exe beside a running one: its first instance must be the
// first of the name, and only that one (later instances of its own pipe
// would fail). Where the system enforces it, the second relay shows the
// CreateNamedPipe box with ERROR_ACCESS_DENIED and serves no one, and the
// first keeps every client: while its one waiting instance is held by a
// client that has not named itself, no instance is left for anyone.
TEST(Relay, SecondRelayFindsTheNameTakenAndTheFirstKeepsItsClients)
{
    Chat chat;
    chat.Join("alpha");
    chat.Join("beta");
    wt::PipeClient& unnamed = chat.Open();

    wt::CallPlan plan;
    plan.watchOpens = true;
    wt::App second("server.exe", plan);
    ASSERT_TRUE(wt::WaitFor([&] { return second.Link().PipeModes().size() >= 1; }));
    DWORD mode = second.Link().PipeModes()[0];
    EXPECT_EQ(mode & FILE_FLAG_FIRST_PIPE_INSTANCE, (DWORD)FILE_FLAG_FIRST_PIPE_INSTANCE) << std::hex << mode;

    if (!SystemRefusesSecondFirstInstance()) {
        std::cout << "This system does not enforce FILE_FLAG_FIRST_PIPE_INSTANCE (Wine does not): "
                     "the second relay's instance joins the first's pipe; only its flags are checked.\n";
        return;
    }
    HWND box = second.WaitForDialog();
    ExpectBox(box, second.Wnd(), "Debug Window", "Error return code from CreateNamedPipe = 5.");
    ASSERT_TRUE(box);
    wt::Click(box, IDOK);
    second.Settle();
    wt::PipeClient extra;
    EXPECT_EQ(extra.OpenError(), (DWORD)ERROR_PIPE_BUSY) << "an instance of the second relay waits";
    ASSERT_TRUE(unnamed.Send("gamma"));
    chat.ExpectAll("");
    chat.Join("delta");
    ASSERT_TRUE(chat.clients[0]->Send("all here"));
    chat.ExpectAll("all here");
    EXPECT_TRUE(second.Running());
    EXPECT_TRUE(chat::BlankFrom(second.Wnd(), 0));
}

// Only the chain's first instance claims the name: every later one is an
// instance of the relay's own pipe.
TEST(Relay, OnlyTheFirstInstanceClaimsTheName)
{
    wt::CallPlan plan;
    plan.watchOpens = true;
    wt::App server("server.exe", plan);
    std::unique_ptr<wt::PipeClient> alpha = OpenNext();
    ASSERT_TRUE(alpha->Send("alpha"));
    EXPECT_EQ(alpha->Next(), "");
    ASSERT_TRUE(WaitNamedPipeA(kPipe, wt::kTimeout));
    std::vector<DWORD> modes = server.Link().PipeModes();
    ASSERT_EQ(modes.size(), 2u);
    const DWORD open = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
    EXPECT_EQ(modes[0], open | FILE_FLAG_FIRST_PIPE_INSTANCE) << std::hex << modes[0];
    EXPECT_EQ(modes[1], open) << std::hex << modes[1];
}

// Where another process holds the name, Windows refuses the relay's first
// instance with ERROR_ACCESS_DENIED; the probe makes that call fail so on
// every system. The box says so, owned by the main window, and no instance
// is made.
TEST(Relay, NameTakenShowsTheCreateNamedPipeBox)
{
    wt::CallPlan plan;
    plan.failName = "CreateNamedPipeA";
    plan.failError = ERROR_ACCESS_DENIED;
    wt::App server("server.exe", plan);
    HWND box = server.WaitForDialog();
    ExpectBox(box, server.Wnd(), "Debug Window", "Error return code from CreateNamedPipe = 5.");
    ASSERT_TRUE(box);
    EXPECT_TRUE(wt::WaitFor([&] { return wt::BoxIcon(box) == MB_ICONINFORMATION; }));
    wt::Click(box, IDOK);
    server.Settle();
    wt::PipeClient c;
    EXPECT_EQ(c.OpenError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(server.Link().FailCalls(), 1);
}

// The flags of a client's open: overlapped, and a server may identify the
// client but not act as it (it cannot impersonate it beyond identification).
constexpr DWORD kClientOpenFlags =
    FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

TEST(Relay, PipeclientOpensThePipeForIdentificationOnly)
{
    wt::App server("server.exe");
    wt::CallPlan plan;
    plan.watchOpens = true;
    wt::ConsoleProcess client("pipeclient.exe", "-n watched -l", plan);
    ASSERT_TRUE(client.Shows("(empty message)")) << client.Output();
    std::vector<DWORD> opens = client.Link().Opens();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0], kClientOpenFlags) << std::hex << opens[0];
}

// The test driver's client, in this process: the open's flags and a failed
// switch to message mode, through this program's import address table.
using CreateFileFn = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using SetStateFn = BOOL(WINAPI*)(HANDLE, LPDWORD, LPDWORD, LPDWORD);
CreateFileFn g_realCreateFile;
DWORD g_openFlags;

HANDLE WINAPI RecordingCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                                   DWORD disposition, DWORD flags, HANDLE hTemplate)
{
    g_openFlags = flags;
    return g_realCreateFile(name, access, share, sa, disposition, flags, hTemplate);
}

BOOL WINAPI FailingSetNamedPipeHandleState(HANDLE, LPDWORD, LPDWORD, LPDWORD)
{
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

TEST(Relay, DriverClientOpensForIdentificationAndNeedsMessageMode)
{
    const char name[] = "\\\\.\\pipe\\relay-test-client";
    HANDLE instances[2];
    for (HANDLE& h : instances)
        h = CreateNamedPipeA(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 2, 1000, 1000, 0,
                             NULL);
    g_realCreateFile = (CreateFileFn)PatchImport("kernel32.dll", "CreateFileA", (void*)RecordingCreateFileA);
    ASSERT_TRUE(g_realCreateFile);
    {
        wt::PipeClient c(name);
        EXPECT_TRUE(c.IsOpen()) << c.OpenError();
        EXPECT_EQ(g_openFlags, kClientOpenFlags) << std::hex << g_openFlags;
    }
    PatchImport("kernel32.dll", "CreateFileA", (void*)g_realCreateFile);

    auto realSetState = (SetStateFn)PatchImport("kernel32.dll", "SetNamedPipeHandleState",
                                                (void*)FailingSetNamedPipeHandleState);
    ASSERT_TRUE(realSetState);
    {
        wt::PipeClient c(name);  // byte mode would run messages together
        EXPECT_FALSE(c.IsOpen());
        EXPECT_EQ(c.OpenError(), (DWORD)ERROR_INVALID_FUNCTION);
    }
    PatchImport("kernel32.dll", "SetNamedPipeHandleState", (void*)realSetState);
    for (HANDLE h : instances)
        CloseHandle(h);
}

// --- set-up calls that fail -----------------------------------------------------

struct ClientSetupCase {
    const char* what;
    const char* call;  // the failing call
    LONG number;       // which of the program's calls of it fails
    const char* args;
};
void PrintTo(const ClientSetupCase& c, std::ostream* os) { *os << c.what; }

class PipeclientSetupFails : public testing::TestWithParam<ClientSetupCase> {};

// A set-up call that fails is named with its error, and the client exits
// with 4; a listener whose thread cannot start does not end as if done.
TEST_P(PipeclientSetupFails, SaysWhichCallFailedAndExitsWith4)
{
    const ClientSetupCase& c = GetParam();
    wt::App server("server.exe");
    wt::CallPlan plan;
    plan.failName = c.call;
    plan.failCall = c.number;
    plan.failError = ERROR_NOT_ENOUGH_MEMORY;
    wt::ConsoleProcess client("pipeclient.exe", c.args, plan);
    EXPECT_EQ(client.Exit(), 4u) << client.Output();
    EXPECT_NE(client.Output().find(std::string("pipeclient: ") + c.call + " failed (error 8)"),
              std::string::npos)
        << client.Output();
    EXPECT_EQ(client.Link().FailCalls(), c.number) << "calls of " << c.call;
}

INSTANTIATE_TEST_SUITE_P(
    Relay, PipeclientSetupFails,
    testing::Values(ClientSetupCase{"MessageMode", "SetNamedPipeHandleState", 1, "-n m -m 1"},
                    ClientSetupCase{"SendEvent", "CreateEventA", 1, "-n s -m 1"},
                    ClientSetupCase{"ListenEvent", "CreateEventA", 2, "-n l -l"},
                    ClientSetupCase{"ListenThread", "CreateThread", 1, "-n t -l"}),
    [](const auto& info) { return std::string(info.param.what); });

// A pipe thread that cannot be started: the first, from WM_CREATE, or a
// later one, started by the thread of the client before. Its box is the
// form of the other set-up failures, owned by the main window; from then on
// no instance waits, and the clients already there go on.
TEST(Relay, FirstPipeThreadThatCannotStartShowsTheSetUpBox)
{
    wt::CallPlan plan;
    plan.failName = "CreateThread";
    plan.failCall = 1;
    wt::App server("server.exe", plan);
    HWND box = server.WaitForDialog();
    ExpectBox(box, server.Wnd(), "Debug: ServerProc()", "Error: CreateThread() 8");
    ASSERT_TRUE(box);
    wt::Click(box, IDOK);
    server.Settle();
    EXPECT_TRUE(IsWindowVisible(server.Wnd()));
    wt::PipeClient c;
    EXPECT_EQ(c.OpenError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST(Relay, NextPipeThreadThatCannotStartShowsTheSetUpBox)
{
    wt::CallPlan plan;
    plan.failName = "CreateThread";
    plan.failCall = 3;  // WM_CREATE's, the first client's thread's, then the second's
    wt::App server("server.exe", plan);
    std::unique_ptr<wt::PipeClient> alpha = OpenNext(), beta;
    ASSERT_TRUE(alpha->Send("alpha"));
    EXPECT_EQ(alpha->Next(), "");
    beta = OpenNext();
    ASSERT_TRUE(beta->Send("beta"));
    // The box of the thread that the first client's thread started.
    HWND box = server.WaitForDialog();
    ExpectBox(box, server.Wnd(), "Debug: ServerProc()", "Error: CreateThread() 8");
    ASSERT_TRUE(box);
    wt::Click(box, IDOK);
    EXPECT_EQ(alpha->Next(), "");
    EXPECT_EQ(beta->Next(), "");
    wt::PipeClient extra;
    EXPECT_EQ(extra.OpenError(), (DWORD)ERROR_PIPE_BUSY);
    ASSERT_TRUE(beta->Send("hi"));
    EXPECT_EQ(alpha->Next(), "hi");
    EXPECT_EQ(beta->Next(), "hi");
}

// --- what the relay holds ---------------------------------------------------------

// Every paint releases what it made. GetGuiResources counts nothing under
// Wine, so the probe counts how many more objects the server could make:
// a paint that leaked one object a row, or its four pictures, would take
// dozens from it over these paints. The window is painted empty first: where
// the system's own painting loses objects (Wine's 64-bit one does, some
// seven a paint; its 32-bit one under WoW64 does not), a leak of the
// server's cannot be told from it.
LONG RoomAfterPaints(wt::App& app)
{
    for (int i = 0; i < 20; i++)
        RedrawWindow(app.Wnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    app.Settle();
    return app.Link().GdiRoom();
}

TEST(Relay, PaintingLeaksNoGdiObject)
{
    Chat chat;
    chat.app.Settle();
    LONG room = chat.app.Link().GdiRoom();
    ASSERT_GT(room, 0);
    LONG emptyRoom = RoomAfterPaints(chat.app);
    // Wine's 64-bit painting of an empty window sometimes loses objects of
    // its own; its 32-bit painting, like Windows', loses none, so there a
    // loss is the server's.
    if (emptyRoom != room && sizeof(void*) == 8)
        GTEST_SKIP() << "this system's painting of an empty window loses GDI objects: " << room
                     << " then " << emptyRoom << " could still be made";
    EXPECT_EQ(emptyRoom, room) << "painting the empty window loses GDI objects";
    for (const char* name : {"one", "two", "three"})
        chat.Join(name);
    chat.app.Settle();
    room = chat.app.Link().GdiRoom();
    EXPECT_EQ(RoomAfterPaints(chat.app), room);
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 2, "EndLive", "three"));
}

// Once the table is full, the last pipe thread refuses every client. It
// keeps its instance and the event it waits on, gives back the event it
// would have written with, and holds no more however many it refuses.
TEST(Relay, RefusingClientsBeyondTheTableLeaksNoHandle)
{
    Chat chat;
    for (int i = 0; i < 99; i++) {
        char name[8];
        wsprintfA(name, "c%d", i);
        chat.Join(name);
    }
    chat.Leave(0);      // so that the last record's thread can make an instance
    chat.Join("last");  // record 100
    ASSERT_TRUE(WaitNamedPipeA(kPipe, wt::kTimeout));
    chat.app.Settle();
    DWORD listening = wt::HandleCount(chat.app.Process());
    chat::ExpectRefused();
    ASSERT_TRUE(WaitNamedPipeA(kPipe, wt::kTimeout));
    DWORD refusing = 0;
    EXPECT_TRUE(wt::WaitFor([&] {
        return (refusing = wt::HandleCount(chat.app.Process())) == listening - 1;
    })) << listening << " then " << refusing << ": the write event is not given back";
    for (int i = 0; i < 5; i++)
        chat::ExpectRefused();
    DWORD now = 0;
    EXPECT_TRUE(wt::WaitFor([&] { return (now = wt::HandleCount(chat.app.Process())) == refusing; }))
        << refusing << " then " << now;
}

}  // namespace
