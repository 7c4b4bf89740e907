// server: the window, its rows, and the pipe protocol as clients meet it.
// Every client here is a pipe handle of the test process, another process
// than server.exe.
#include <gtest/gtest.h>

#include <aclapi.h>

#include "chat.h"

namespace {

using chat::Chat;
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
    EXPECT_EQ(chat.clients[0]->Queued(), 0u);  // one announcement each, no more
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relayed.substr(0, 20));
        ASSERT_TRUE(chat.clients[1]->Send(c.sent));
        chat.ExpectAll(c.relayed);
    }
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 1, "EndLive", "beta"));
}

TEST(Server, UnnamedClientHoldsTheNextOneBackUntilItNamesItselfOrLeaves)
{
    Chat chat;
    for (bool names : {true, false}) {
        SCOPED_TRACE(names ? "names itself" : "leaves");
        wt::PipeClient& first = chat.Open();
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
        ASSERT_TRUE(WaitNamedPipeA("\\\\.\\PIPE\\test", wt::kTimeout));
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
    EXPECT_EQ(chat.clients[0]->Queued(), 0u);  // one empty message per departure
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

// A message longer than the 1000-byte read buffer, already waiting when a
// read starts: the read fails at once with ERROR_MORE_DATA, the read-error
// box shows, and the connection ends. The sender's thread is held in a
// broadcast toward a client that does not read, and the long message is sent
// meanwhile, so that it is waiting when the thread's next read starts.
TEST(Server, LongMessageWaitingForTheReadShowsTheReadErrorBox)
{
    Chat chat;
    wt::PipeClient& idle = chat.Join("idle");
    wt::PipeClient& sender = chat.Join("sender");
    const std::string filler(1000, 'f');
    // The first filler fills idle's 1000-byte buffer; the sender takes its copy.
    ASSERT_TRUE(sender.Send(filler));
    ASSERT_EQ(sender.Next(), filler);
    // The write of the second toward idle stays pending, and the thread with
    // it (Wine counts a pending write's bytes in the reader's queue already).
    ASSERT_TRUE(sender.Send(filler));
    ASSERT_TRUE(wt::WaitFor([&] { return idle.Queued() >= 2 * filler.size(); })) << idle.Queued();
    ASSERT_TRUE(sender.SendLater(std::string(1500, 'L')));
    EXPECT_EQ(idle.Next(), filler);
    EXPECT_EQ(idle.Next(), filler);
    EXPECT_EQ(sender.Next(), filler);

    HWND box = chat.app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(wt::Text(box), "Debug Information");
    EXPECT_EQ(wt::BoxText(box), "ReadFile Error in ServerProc()= 234");
    EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});
    wt::Click(box, IDOK);
    // The connection ends as after a broken pipe: the row turns dead. The
    // thread left no pending read, so no broadcast tells of it: the row
    // shows it from the next repaint on, and the others receive nothing.
    // (The long message's write has ended by then; Wine counts it written.)
    EXPECT_TRUE(ShowsRow(chat.app.Wnd(), 1, "EndDead", "sender", true));
    sender.SendDone();
    EXPECT_TRUE(chat::Broken(sender.Next()));
    EXPECT_EQ(idle.Queued(), 0u);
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

// Wine does not enforce pipe DACLs, so the test reads the DACL back.
TEST(Server, PipeDaclGrantsClientsDataAccessOnlyAndFullAccessToOwnerSystemAdmins)
{
    Chat chat;
    wt::PipeClient& c = chat.Join("reader");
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

    struct Expect {
        const char* who;
        PSID sid;
        bool full;
    } const expected[] = {{"Authenticated Users", users, false},
                          {"server's account", self, true},
                          {"Local System", system, true},
                          {"Administrators", admins, true}};
    ASSERT_EQ(pDacl->AceCount, std::size(expected));
    for (DWORD i = 0; i < pDacl->AceCount; i++) {
        SCOPED_TRACE(expected[i].who);
        ACCESS_ALLOWED_ACE* ace;
        ASSERT_TRUE(GetAce(pDacl, i, (void**)&ace));
        EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_TRUE(EqualSid(&ace->SidStart, expected[i].sid));
        ACCESS_MASK m = ace->Mask;
        if (expected[i].full) {
            EXPECT_TRUE((m & FILE_ALL_ACCESS) == FILE_ALL_ACCESS || (m & GENERIC_ALL)) << std::hex << m;
        } else {
            EXPECT_EQ(m & (FILE_READ_DATA | FILE_WRITE_DATA), (DWORD)(FILE_READ_DATA | FILE_WRITE_DATA));
            EXPECT_EQ(m & (FILE_CREATE_PIPE_INSTANCE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL), 0u)
                << std::hex << m;
        }
    }
    FreeSid(users);
    FreeSid(system);
    FreeSid(admins);
    LocalFree(pSD);
}

}  // namespace
