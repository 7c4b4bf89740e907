// server under load and faults: a hundred clients, the table's end, many
// senders with random messages while others come and go, a client that
// stops reading, and handles after many clients.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "chat.h"

namespace {

using chat::Chat;

// "<prefix><n>" (GCC 12 misreads string + to_string as an overlapping copy).
std::string Name(const char* prefix, int n)
{
    char buf[32];
    wsprintfA(buf, "%s%d", prefix, n);
    return buf;
}

// 100 clients at once: the thread started by the 100th cannot create the
// 101st instance and says so; no instance waits from then on.
TEST(ServerLoad, HundredClientsThenTheCreateNamedPipeBox)
{
    Chat chat;
    for (int i = 0; i < 100; i++)
        ASSERT_TRUE(chat.Join(Name("c", i)).IsOpen()) << "client " << i;
    HWND box = chat.app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(wt::Text(box), "Debug Window");
    EXPECT_EQ(wt::BoxText(box), "Error return code from CreateNamedPipe = 231.");
    EXPECT_TRUE(wt::WaitFor([&] { return wt::BoxIcon(box) == MB_ICONINFORMATION; }));
    wt::Click(box, IDOK);
    wt::PipeClient extra;
    EXPECT_EQ(extra.OpenError(), (DWORD)ERROR_PIPE_BUSY);
    // The hundred still chat.
    ASSERT_TRUE(chat.clients[57]->Send("still here"));
    chat.ExpectAll("still here");
}

// Records are never reused: once 100 clients have connected in the life of
// the process, a further client is refused (its pipe breaks at once) and
// takes no record; the others are not told and go on.
TEST(ServerLoad, ClientBeyondTheTableIsRefusedWithoutARecord)
{
    Chat chat;
    for (int i = 0; i < 99; i++)
        chat.Join(Name("c", i));
    chat.Leave(0);
    chat.Join("last");  // record 100; its thread can still make an instance
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        chat::ExpectRefused();
    }
    // No announcement went out for the refused: the next message is this one.
    ASSERT_TRUE(chat.clients[99]->Send("after"));
    chat.ExpectAll("after");
    EXPECT_TRUE(chat.app.Running());
    EXPECT_TRUE(chat::ShowsRow(chat.app.Wnd(), 0, "MidDead", "c0"));
}

// The message of sender s, number n: a header of non-NUL bytes that names
// them, then random bytes with NULs anywhere.
std::string LoadMessage(std::mt19937& rng, int s, int n)
{
    size_t size = 3 + rng() % 998;  // 3..1000: the read buffer's size at most
    std::string m(size, '\0');
    m[0] = (char)('A' + s);
    m[1] = (char)(1 + n / 255);
    m[2] = (char)(1 + n % 255);
    for (size_t i = 3; i < size; i++)
        m[i] = (rng() % 8 == 0) ? '\0' : (char)(rng() % 256);
    return m;
}

std::string Text(const std::string& m)
{
    return m.substr(0, m.find('\0'));
}

// Senders send at once while comers join, read a little and drop their pipe
// in the middle of broadcasts. Every steady client receives every sender's
// messages, in order, whole, once.
TEST(ServerLoad, EveryReaderGetsEverySendersMessagesInOrderWhileOthersComeAndGo)
{
    constexpr int kSteady = 70, kSenders = 10, kMessages = 30, kComers = 30;
    Chat chat;
    for (int i = 0; i < kSteady; i++)
        chat.Join(Name("s", i));

    std::vector<std::vector<std::string>> sent(kSenders);
    for (int s = 0; s < kSenders; s++) {
        std::mt19937 rng(1234 + s);
        for (int n = 0; n < kMessages; n++)
            sent[s].push_back(Text(LoadMessage(rng, s, n)));
    }

    std::atomic<int> failures{0};
    std::vector<std::string> problems(kSteady);
    std::vector<std::thread> threads;
    for (int r = 0; r < kSteady; r++)
        threads.emplace_back([&, r] {
            std::vector<int> next(kSenders, 0);
            int got = 0;
            while (got < kSenders * kMessages) {
                std::string m;
                if (!chat.clients[r]->Recv(&m, wt::Scaled(30000))) {
                    problems[r] = "receive failed " + std::to_string(chat.clients[r]->Error());
                    break;
                }
                if (m.empty())
                    continue;  // a comer's arrival or departure
                int s = m[0] - 'A';
                if (s < 0 || s >= kSenders || next[s] >= kMessages || m != sent[s][next[s]]) {
                    if (problems[r].empty())  // go on reading: a reader that stops stalls all
                        problems[r] = "unexpected message of " + std::to_string(m.size()) +
                                      " bytes from " + std::to_string(s) + " after " +
                                      std::to_string(next[s]);
                    continue;
                }
                next[s]++;
                got++;
            }
            if (!problems[r].empty())
                failures++;
        });
    for (int s = 0; s < kSenders; s++)
        threads.emplace_back([&, s] {
            std::mt19937 rng(1234 + s);
            for (int n = 0; n < kMessages; n++)
                if (!chat.clients[s]->Send(LoadMessage(rng, s, n), wt::Scaled(60000)))
                    failures++;
        });
    std::thread comers([&] {
        for (int k = 0; k < kComers; k++) {
            std::unique_ptr<wt::PipeClient> c;
            if (!wt::WaitFor([&] {
                    c = std::make_unique<wt::PipeClient>();
                    return c->IsOpen();
                }, wt::Scaled(60000))) {
                failures++;
                return;
            }
            c->Send(Name("comer", k));
            for (int i = 0; i < k % 4; i++)
                c->Next();
        }  // closed with messages still coming
    });
    comers.join();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int r = 0; r < kSteady; r++)
        EXPECT_EQ(problems[r], "") << "client " << r;
    EXPECT_TRUE(chat::ShowsRow(chat.app.Wnd(), 0, "MidLive", "s0"));
}

// A client that does not read stalls the broadcasts that reach it, after
// the records before it; the window keeps repainting meanwhile.
TEST(ServerLoad, ClientThatStopsReadingStallsOnlyWhatReachesIt)
{
    Chat chat;
    wt::PipeClient& first = chat.Join("first");
    wt::PipeClient& idle = chat.Join("idle");
    wt::PipeClient& sender = chat.Join("sender");
    std::string m[3] = {std::string(1000, '1'), std::string(1000, '2'), std::string(1000, '3')};
    for (const std::string& s : m)
        ASSERT_TRUE(sender.Send(s));
    // The second message is held at idle's full pipe: first, before idle in
    // the table, receives it, and the broadcast goes on to idle.
    ASSERT_EQ(first.Next(), m[0]);
    ASSERT_EQ(first.Next(), m[1]);

    // The painting does not wait for it: wipe the window, and it repaints.
    HWND hwnd = chat.app.Wnd();
    chat::Blacken(hwnd);
    EXPECT_TRUE(chat::ShowsRow(hwnd, 1, "MidLive", "idle", true));
    EXPECT_TRUE(chat::ShowsRow(hwnd, 2, "EndLive", "sender"));
    // Still held: the sender has its copy of the first message only.
    EXPECT_EQ(sender.Queued(), 1000u);

    // Read in turn: the sender, after idle in the table, holds the
    // broadcasts up too while it does not read.
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(idle.Next(), m[k]);
        EXPECT_EQ(sender.Next(), m[k]);
        if (k > 1) {
            EXPECT_EQ(first.Next(), m[k]);
        }
    }
}

// Threads, events and instances of clients that have gone are released:
// the server's handle count returns to where it was.
TEST(ServerLoad, HandleCountReturnsAfterManyClientsComeAndGo)
{
    Chat chat;
    chat.Join("steady");
    chat.app.Settle();
    DWORD before = wt::HandleCount(chat.app.Process());
    ASSERT_GT(before, 0u) << "no handle count of the server";
    for (int round = 0; round < 3; round++) {
        for (int i = 0; i < 10; i++)
            chat.Join(Name("c", i));
        for (size_t i = chat.clients.size() - 10; i < chat.clients.size(); i++)
            chat.Leave(i);
    }
    DWORD now = 0;
    EXPECT_TRUE(wt::WaitFor([&] {
        now = wt::HandleCount(chat.app.Process());
        return now == before;
    })) << before << " then " << now;
}

}  // namespace
