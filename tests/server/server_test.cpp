// server: the window, its rows, and the pipe protocol as clients meet it.
// Every client here is a pipe handle of the test process, another process
// than server.exe.
#include <gtest/gtest.h>

#include <aclapi.h>

#include "chat.h"

namespace {

using chat::Chat;
using chat::kPipe;
using chat::ShowsRow;

TEST(Server, OpensAnEmptyWhiteWindowWithoutMenu)
{
    wt::App app("server.exe");
    EXPECT_EQ(wt::Text(app.Wnd()), "Dazora32 Named Pipe Sample");
    EXPECT_EQ(wt::ClassName(app.Wnd()), "PipeWClass");
    EXPECT_EQ(GetMenu(app.Wnd()), (HMENU)NULL);
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.menuName, "PipeMenu");
    EXPECT_TRUE(ci.icon);
    EXPECT_TRUE(chat::BlankFrom(app.Wnd(), 0));
}

struct NameCase {
    const char* what;
    std::string sent, shown;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class Names : public testing::TestWithParam<NameCase> {};

// The first message names the client: one EndLive row with the name, and an
// empty message to the new client.
TEST_P(Names, FirstMessageNamesTheRow)
{
    Chat chat;
    chat.Join(GetParam().sent);
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 0, "EndLive", GetParam().shown));
    EXPECT_TRUE(chat::BlankFrom(chat.app.Wnd(), 1));
}

INSTANTIATE_TEST_SUITE_P(
    Server, Names,
    testing::Values(NameCase{"TextWithNul", std::string("alpha\0", 6), "alpha"},
                    NameCase{"TextWithoutNul", "alpha", "alpha"},
                    NameCase{"FortyCharsShowTwentySeven", std::string(40, 'N'), std::string(27, 'N')},
                    NameCase{"TwentySevenWhole", "abcdefghijklmnopqrstuvwxyz0", "abcdefghijklmnopqrstuvwxyz0"},
                    NameCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Server, ClientGoneBeforeNamingLeavesADeadRowWithoutName)
{
    Chat chat;
    chat.Open().Close();
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 0, "EndDead", ""));
    chat.live[0] = false;
    chat.Join("beta");
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 0, "MidDead", ""));
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 1, "EndLive", "beta"));
}

TEST(Server, AnnouncesEachNewClientToEveryLiveClient)
{
    Chat chat;
    chat.Join("one");   // Join checks the empty message at every live client
    chat.Join("two");
    chat.Join("three");
    // One announcement each, no more: the next message is the next one sent.
    ASSERT_TRUE(chat.clients[2]->Send("next"));
    chat.ExpectAll("next");
}

// Messages relayed to every live client, the sender included, in the order
// sent; each row's expected text is what a message's text is: its bytes up
// to the first NUL, and nothing of an earlier, longer message.
TEST(Server, RelaysTheTextOfEveryMessage)
{
    struct Case {
        std::string sent, relayed;
    } const cases[] = {
        {std::string(1000, 'x'), std::string(1000, 'x')},
        {"hello", "hello"},                            // shorter than the one before
        {std::string("hello\0", 6), "hello"},
        {"", ""},
        {std::string("ab\0cdefg", 8), "ab"},
        {"xyz", "xyz"},
        {std::string("\0zzz", 4), ""},
    };
    Chat chat;
    chat.Join("alpha");
    chat.Join("beta");
    chat.app.Settle();
    // Every broadcast repaints the rows on an erased background: after the
    // first, nothing is left of this.
    chat::Blacken(chat.app.Wnd());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relayed.substr(0, 20));
        ASSERT_TRUE(chat.clients[1]->Send(c.sent));
        chat.ExpectAll(c.relayed);
    }
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 0, "MidLive", "alpha"));
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 1, "EndLive", "beta"));
    EXPECT_TRUE(chat::BlankFrom(chat.app.Wnd(), 2));
}

// The time within which a thread that had started its successor at the
// connection would have a second instance listening.
const DWORD kNextInstanceTime = wt::Scaled(1000);

TEST(Server, UnnamedClientHoldsTheNextOneBackUntilItNamesItselfOrLeaves)
{
    Chat chat;
    for (bool names : {true, false}) {
        SCOPED_TRACE(names ? "names itself" : "leaves");
        wt::PipeClient& first = chat.Open();
        // Its record is taken (its row shows); its thread now waits for the
        // name, and no instance is made meanwhile.
        int row = (int)chat.clients.size() - 1;
        EXPECT_TRUE(ShowsRow(chat.app.Wnd(), row, "EndLive", "", true));
        BOOL waited = WaitNamedPipeA(kPipe, kNextInstanceTime);
        DWORD err = GetLastError();
        EXPECT_FALSE(waited);
        EXPECT_EQ(err, (DWORD)ERROR_SEM_TIMEOUT);
        wt::PipeClient second;
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(second.OpenError(), (DWORD)ERROR_PIPE_BUSY);
        if (names) {
            ASSERT_TRUE(first.Send("first"));
            chat.ExpectAll("");
        } else {
            first.Close();
            chat.live.back() = false;
        }
        ASSERT_TRUE(WaitNamedPipeA(kPipe, wt::kTimeout));
    }
}

TEST(Server, DepartingClientTurnsDeadAndTheOthersGetOneEmptyMessage)
{
    Chat chat;
    chat.Join("alpha");
    chat.Join("beta");
    chat.Join("gamma");
    chat.Leave(1);  // the others each receive one empty message
    HWND hwnd = chat.app.Wnd();
    EXPECT_TRUE(ShowsRow(hwnd, 0, "MidLive", "alpha"));
    EXPECT_TRUE(ShowsRow(hwnd, 1, "MidDead", "beta"));
    EXPECT_TRUE(ShowsRow(hwnd, 2, "EndLive", "gamma"));
    wt::SaveScreenshot(hwnd, wt::OutDir() + "\\server-three-clients.png");

    chat.Leave(2);
    EXPECT_TRUE(ShowsRow(hwnd, 0, "MidLive", "alpha"));
    EXPECT_TRUE(ShowsRow(hwnd, 1, "MidDead", "beta"));
    EXPECT_TRUE(ShowsRow(hwnd, 2, "EndDead", "gamma"));
    // One empty message per departure: the next message is the next one sent.
    ASSERT_TRUE(chat.clients[0]->Send("after"));
    EXPECT_EQ(chat.clients[0]->Next(), "after");
}

// A message longer than the 1000-byte read. Reaching a read that waits,
// it is relayed as its first 1000 bytes and then the rest.
TEST(Server, LongMessageReachingAWaitingReadIsRelayedInTwoParts)
{
    Chat chat;
    wt::PipeClient& c = chat.Join("long");
    chat.app.Settle();  // the broadcast's repaint is done: its read waits
    std::string sent = std::string(1000, 'a') + std::string(500, 'b');
    ASSERT_TRUE(c.Send(sent));
    EXPECT_EQ(c.Next(), std::string(1000, 'a'));
    EXPECT_EQ(c.Next(), std::string(500, 'b'));
}

// The sender's thread held in a broadcast at idle (HoldBroadcast); watch,
// before idle in the table, reads every message.
class HeldBroadcast : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(chat::HoldBroadcast(watch, idle, sender, filler)); }
    Chat chat;
    wt::PipeClient& watch = chat.Join("watch");
    wt::PipeClient& idle = chat.Join("idle");
    wt::PipeClient& sender = chat.Join("sender");
    const std::string filler = std::string(1000, 'f');
};

// A message longer than the 1000-byte read buffer, already waiting when a
// read starts: the read fails at once with ERROR_MORE_DATA, the read-error
// box shows, and the connection ends. The long message is sent while the
// sender's thread is held, so that it is waiting when its next read starts.
TEST_F(HeldBroadcast, LongMessageWaitingForTheReadShowsTheReadErrorBox)
{
    ASSERT_TRUE(sender.SendLater(std::string(1500, 'L')));
    EXPECT_EQ(idle.Next(), filler);
    EXPECT_EQ(idle.Next(), filler);
    EXPECT_EQ(sender.Next(), filler);

    HWND box = chat.app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(wt::Text(box), "Debug Information");
    EXPECT_EQ(wt::BoxText(box), "ReadFile Error in ServerProc()= 234");
    EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});

    // Meanwhile idle's broadcast is held at the sender, which does not read
    // now: the first filler fills its buffer, the second cannot follow. idle's
    // own copy of the second tells that the broadcast has gone past idle, and
    // the sender is the next and last record.
    for (int k = 0; k < 2; k++) {
        ASSERT_TRUE(idle.Send(filler));
        ASSERT_EQ(watch.Next(), filler);
        ASSERT_EQ(idle.Next(), filler);
    }
    ASSERT_GE(sender.Queued(), filler.size());

    // The connection ends as after a broken pipe: the row turns dead. The
    // thread left no pending read, so no broadcast tells of it: the row
    // shows it from the next repaint on. Its handles are closed only once
    // the write under way is over: the sender still receives the filler in
    // the buffer. That write is over as soon as the second filler has moved
    // into the buffer, and DisconnectNamedPipe discards what is unread, so
    // the second filler may come or not before the pipe breaks.
    wt::Click(box, IDOK);
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 2, "EndDead", "sender", true));
    EXPECT_EQ(sender.Next(), filler);
    sender.SendDone();  // (Wine counts the long message written)
    std::string next = sender.Next();
    if (next == filler)
        next = sender.Next();
    EXPECT_TRUE(chat::Broken(next)) << next.size() << " bytes: " << next.substr(0, 20);
    // Nothing told the others: their next message is idle's.
    ASSERT_TRUE(idle.Send("after"));
    EXPECT_EQ(watch.Next(), "after");
    EXPECT_EQ(idle.Next(), "after");
}

// A client published while a broadcast waits on a slow reader receives that
// broadcast in its turn.
TEST_F(HeldBroadcast, ClientJoiningMeanwhileReceivesIt)
{
    wt::PipeClient& late = chat.Open();
    ASSERT_TRUE(ShowsRow(chat.app.Wnd(), 3, "EndLive", "", true));  // its record counts
    EXPECT_EQ(idle.Next(), filler);
    EXPECT_EQ(idle.Next(), filler);
    EXPECT_EQ(sender.Next(), filler);
    EXPECT_EQ(late.Next(), filler);
}

TEST(Server, ClosingTheWindowEndsTheProcessAndBreaksTheClientsPipes)
{
    Chat chat;
    wt::PipeClient& c = chat.Join("alpha");
    PostMessageA(chat.app.Wnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(chat.app.WaitExit(), 0u);
    EXPECT_TRUE(chat::Broken(c.Next()));
}

TEST(Server, RefusesWindows95WithTheStopBoxAndNoWindow)
{
    wt::ReportedVersion version("server.exe", "win95");
    wt::App app("server.exe");  // the box is its only window
    HWND box = app.Wnd();
    EXPECT_EQ(wt::ClassName(box), "#32770");
    EXPECT_EQ(wt::Text(box), "DAZORA32");
    EXPECT_EQ(wt::BoxText(box), "CreateNamedPipe will only work on Windows NT.");
    EXPECT_EQ(wt::BoxIcon(box), (UINT)MB_ICONERROR);
    EXPECT_EQ(app.Windows().size(), 1u);
    wt::Click(box, IDOK);
    EXPECT_EQ(app.WaitExit(), 0u);
}

// Wine does not enforce pipe DACLs (any client opens), so the test reads the
// DACL back, and checks the access the clients ask for against what it
// grants, as Windows does when a client opens the pipe.
TEST(Server, PipeDaclGrantsEveryClientWhatItAsksForAndFullAccessOnlyToOwnerSystemAdmins)
{
    Chat chat;
    wt::PipeClient& c = chat.Join("reader");
    wt::ConsoleProcess other("pipeclient.exe", "-n other -l");  // reads no console input
    ASSERT_TRUE(other.Shows("(empty message)")) << other.Output();
    PACL pDacl = NULL;
    PSECURITY_DESCRIPTOR pSD = NULL;
    ASSERT_EQ(GetSecurityInfo(c.Handle(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL,
                              &pDacl, NULL, &pSD),
              (DWORD)ERROR_SUCCESS);
    ASSERT_TRUE(pDacl);

    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID users, system, admins;
    AllocateAndInitializeSid(&nt, 1, SECURITY_AUTHENTICATED_USER_RID, 0, 0, 0, 0, 0, 0, 0, &users);
    AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
    AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0,
                             0, 0, 0, &admins);
    HANDLE hToken;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken);
    BYTE tu[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD cb;
    GetTokenInformation(hToken, TokenUser, tu, sizeof tu, &cb);
    CloseHandle(hToken);
    PSID self = ((TOKEN_USER*)tu)->User.Sid;

    // Generic rights may come back as given: map them as for files.
    GENERIC_MAPPING files = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
    struct Expect {
        const char* who;
        PSID sid;
        bool full;
    } const expected[] = {{"Authenticated Users", users, false},
                          {"server's account", self, true},
                          {"Local System", system, true},
                          {"Administrators", admins, true}};
    ASSERT_EQ(pDacl->AceCount, std::size(expected));
    ACCESS_MASK usersGrant = 0;
    for (DWORD i = 0; i < pDacl->AceCount; i++) {
        SCOPED_TRACE(expected[i].who);
        ACCESS_ALLOWED_ACE* ace;
        ASSERT_TRUE(GetAce(pDacl, i, (void**)&ace));
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_TRUE(EqualSid(&ace->SidStart, expected[i].sid));
        ACCESS_MASK m = ace->Mask;
        MapGenericMask(&m, &files);
        // The whole mask: any right more than these is one too many. Every
        // user reads and writes the data, but creates no instance.
        const ACCESS_MASK users = (FILE_GENERIC_READ | FILE_GENERIC_WRITE) & ~FILE_CREATE_PIPE_INSTANCE;
        EXPECT_EQ(m, expected[i].full ? (ACCESS_MASK)FILE_ALL_ACCESS : users) << std::hex << m;
        if (!expected[i].full)
            usersGrant = m;
    }

    // A client of another account is granted what every authenticated user
    // is (the DACL denies nothing): the access that both clients ask for,
    // as their handles hold it, lies within that. (GENERIC_WRITE would not:
    // it holds FILE_APPEND_DATA, on a pipe FILE_CREATE_PIPE_INSTANCE.)
    struct Client {
        const char* who;
        HANDLE hProcess;
    } const clients[] = {{"the test driver", GetCurrentProcess()}, {"pipeclient.exe", other.Process()}};
    for (const Client& client : clients) {
        SCOPED_TRACE(client.who);
        std::vector<ACCESS_MASK> access = wt::PipeClientAccess(client.hProcess, chat.app.Pid());
        ASSERT_FALSE(access.empty());
        for (ACCESS_MASK a : access) {
            MapGenericMask(&a, &files);
            EXPECT_EQ(a & ~usersGrant, 0u) << std::hex << a << " asked, " << usersGrant << " granted";
        }
    }
    FreeSid(users);
    FreeSid(system);
    FreeSid(admins);
    LocalFree(pSD);
}

// The row pictures as the design draws them: a spool on the right, red in the
// Live pictures and grey in the Dead ones; on the left a blue line from the
// top that branches to the right at half height, and goes on to the bottom
// in the Mid pictures only.
TEST(Server, RowPicturesShowTheClientsStateAndCloseTheTreeOnTheLastRow)
{
    struct Case {
        const char* name;
        bool live, end;
    } const cases[] = {{"EndLive", true, true},
                       {"EndDead", false, true},
                       {"MidLive", true, false},
                       {"MidDead", false, false}};
    std::string exe = wt::BinDir() + "\\server.exe";
    HMODULE hmod = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(hmod);
    HDC hdc = GetDC(NULL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP hbm = LoadBitmapA(hmod, c.name);
        ASSERT_TRUE(hbm);
        wt::Image img = wt::BitmapImage(hdc, hbm, 32, 32);
        DeleteObject(hbm);
        auto count = [&](int x0, int x1, int y0, int y1, COLORREF colour) {
            int n = 0;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                    n += img.At(x, y) == colour;
            return n;
        };
        const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
        const COLORREF greys[] = {RGB(128, 128, 128), RGB(192, 192, 192)};
        // The spool, right of the middle.
        int spoolGrey = count(16, 32, 0, 32, greys[0]) + count(16, 32, 0, 32, greys[1]);
        EXPECT_EQ(count(16, 32, 0, 32, red) > 0, c.live);
        EXPECT_EQ(spoolGrey > 0, !c.live);
        // The tree line: a blue column from the top to the branch, the
        // branch to the right of it at half height, and below it the line
        // only in the Mid pictures.
        int column = -1;
        for (int x = 0; x < 16 && column < 0; x++)
            if (img.At(x, 0) == blue)
                column = x;
        ASSERT_GE(column, 0) << "no line from the top";
        EXPECT_EQ(count(column, column + 1, 0, 16, blue), 16);
        EXPECT_GT(count(column + 2, 16, 15, 17, blue), 0) << "no branch at half height";
        if (c.end) {
            EXPECT_EQ(count(0, 16, 17, 32, blue), 0) << "the line goes on below the branch";
        } else {
            EXPECT_EQ(count(column, column + 1, 16, 32, blue), 16) << "the line stops";
        }
    }
    ReleaseDC(NULL, hdc);
    FreeLibrary(hmod);
}

}  // namespace
