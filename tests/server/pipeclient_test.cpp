// pipeclient.exe processes chatting through server.exe, as users do.
#include <gtest/gtest.h>

#include "chat.h"

namespace {

// A pipeclient.exe with its standard input and output (with standard error)
// in pipes of the test.
struct ClientProcess : wt::ConsoleProcess {
    explicit ClientProcess(const std::string& args) : ConsoleProcess("pipeclient.exe", args) {}
};

TEST(Pipeclient, TwoUsersChatThroughTheServer)
{
    wt::App server("server.exe");
    ClientProcess alice("-n alice");
    ASSERT_TRUE(alice.Shows("(empty message)")) << alice.Output();
    ClientProcess bob("-n bob");
    ASSERT_TRUE(bob.Shows("(empty message)")) << bob.Output();
    ASSERT_TRUE(alice.Shows("(empty message)", 2)) << alice.Output();

    alice.Type("hello bob");
    EXPECT_TRUE(bob.Shows("hello bob")) << bob.Output();
    EXPECT_TRUE(alice.Shows("hello bob")) << alice.Output();
    EXPECT_TRUE(chat::ShowsRow(server.Wnd(), 1, "EndLive", "bob"));

    alice.CloseInput();  // end of input: alice leaves
    EXPECT_EQ(alice.Exit(), 0u);
    EXPECT_TRUE(bob.Shows("(empty message)", 2)) << bob.Output();
    EXPECT_TRUE(chat::ShowsRow(server.Wnd(), 0, "MidDead", "alice"));

    PostMessageA(server.Wnd(), WM_CLOSE, 0, 0);  // the server goes
    EXPECT_EQ(bob.Exit(), 3u);
    EXPECT_NE(bob.Output().find("pipeclient: the server has gone"), std::string::npos) << bob.Output();
}

TEST(Pipeclient, ScriptedSenderAndListener)
{
    wt::App server("server.exe");
    ClientProcess listener("-n ear -l -k 4");  // own announcement, sender's, two messages
    ASSERT_TRUE(listener.Shows("(empty message)"));
    ClientProcess sender("-n mouth -m 2 -s 12 -k 3");
    EXPECT_EQ(sender.Exit(), 0u);
    EXPECT_EQ(listener.Exit(), 0u);
    for (const char* line : {"mouth 1.....", "mouth 2....."})
        EXPECT_TRUE(listener.Shows(line)) << listener.Output();
}

// A typed line longer than a message goes as its first 1000 bytes, once;
// the rest of the line is dropped, and standard error says so.
TEST(Pipeclient, LongLineIsCutToOneMessage)
{
    chat::Chat chat;
    wt::PipeClient& ear = chat.Join("ear");
    ClientProcess typist("-n typist");
    EXPECT_EQ(ear.Next(), "");  // the typist's announcement
    typist.Type(std::string(5000, 'x'));
    typist.Type("next");
    EXPECT_EQ(ear.Next(), std::string(1000, 'x'));
    EXPECT_EQ(ear.Next(), "next");
    EXPECT_TRUE(typist.Shows("pipeclient: line cut to 1000 bytes")) << typist.Output();
}

TEST(Pipeclient, NoServerIsAClearErrorWithExitCode2)
{
    ClientProcess client("-n nobody");
    EXPECT_EQ(client.Exit(), 2u);
    EXPECT_NE(client.Output().find("pipeclient: cannot open \\\\.\\PIPE\\test (error 2)"),
              std::string::npos)
        << client.Output();
}

TEST(Pipeclient, BadOptionsShowTheUsageWithExitCode1)
{
    ClientProcess client("-x");
    EXPECT_EQ(client.Exit(), 1u);
    EXPECT_NE(client.Output().find("usage: pipeclient"), std::string::npos) << client.Output();
}

}  // namespace
