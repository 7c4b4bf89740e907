// pipeclient.exe processes chatting through server.exe, as users do.
#include <gtest/gtest.h>

#include "chat.h"

namespace {

// A pipeclient.exe with its standard input and output (with standard error)
// in pipes of the test.
class ClientProcess {
public:
    explicit ClientProcess(const std::string& args)
    {
        SECURITY_ATTRIBUTES sa{sizeof sa, NULL, TRUE};
        HANDLE inRead, outWrite;
        CreatePipe(&inRead, &m_in, &sa, 0);
        CreatePipe(&m_out, &outWrite, &sa, 0);
        SetHandleInformation(m_in, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
        std::string cmd = wt::BinDir();
        cmd.insert(0, 1, '"');
        cmd.append("\\pipeclient.exe\" ").append(args);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = inRead;
        si.hStdOutput = si.hStdError = outWrite;
        CreateProcessA(NULL, cmd.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &m_pi);
        CloseHandle(inRead);
        CloseHandle(outWrite);
    }
    ~ClientProcess()
    {
        if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_pi.hProcess, 1);
        CloseInput();
        for (HANDLE h : {m_out, m_pi.hProcess, m_pi.hThread})
            CloseHandle(h);
    }
    void Type(const std::string& line)
    {
        DWORD n;
        WriteFile(m_in, line.data(), (DWORD)line.size(), &n, NULL);
        WriteFile(m_in, "\n", 1, &n, NULL);
    }
    void CloseInput()
    {
        if (m_in)
            CloseHandle(m_in);
        m_in = NULL;
    }
    // Waits until the output holds `count` lines equal to line.
    bool Shows(const std::string& line, int count = 1)
    {
        return wt::WaitFor([&] {
            Drain();
            int seen = 0;
            size_t pos = 0;
            std::string key = line;
            key.append("\r\n");
            while ((pos = m_text.find(key, pos)) != std::string::npos)
                if (pos == 0 || m_text[pos - 1] == '\n')
                    seen++, pos += key.size();
                else
                    pos++;
            return seen >= count;
        });
    }
    DWORD Exit()
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_pi.hProcess, wt::kTimeout) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_pi.hProcess, &code);
        Drain();
        return code;
    }
    const std::string& Output() const { return m_text; }

private:
    void Drain()
    {
        DWORD avail = 0;
        while (PeekNamedPipe(m_out, NULL, 0, NULL, &avail, NULL) && avail > 0) {
            char buf[4096];
            DWORD n = 0;
            ReadFile(m_out, buf, std::min<DWORD>(avail, sizeof buf), &n, NULL);
            m_text.append(buf, n);
        }
    }
    HANDLE m_in = NULL, m_out = NULL;
    PROCESS_INFORMATION m_pi{};
    std::string m_text;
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
