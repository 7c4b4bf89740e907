// Shared by the server's tests: the running server with clients that the
// test process opens itself, and what the server's window shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wintest.h"

namespace chat {

// The relay's pipe.
inline constexpr char kPipe[] = "\\\\.\\PIPE\\test";

// A client of the relay's pipe, once the next instance listens (the thread
// of the client before creates it).
std::unique_ptr<wt::PipeClient> OpenNext();

// server.exe and its clients. Join opens the pipe (waiting for the next
// instance), sends the name and takes the empty announcement from every
// live client.
//
// A client published while a broadcast is under way receives it too, so
// Join and Leave return only once their broadcast has run to its end: its
// last step asks for a repaint, which erases a spot of the window that no
// row covers and that the test has blackened before.
class Chat {
public:
    Chat() : app("server.exe") {}
    wt::App app;
    std::vector<std::unique_ptr<wt::PipeClient>> clients;
    std::vector<bool> live;

    wt::PipeClient& Open();
    wt::PipeClient& Join(const std::string& name);
    // Closes client i and takes the one empty message that its departure
    // sends to every other live client.
    void Leave(size_t i);
    // Every live client but `except` receives msg next.
    void ExpectAll(const std::string& msg, size_t except = SIZE_MAX);

private:
    void BlackenSpot();
    void AwaitRepaint();
};

// Whether row i of the window shows the bitmap `picture` ("MidLive", ...) at
// (20, 32 i) and the text name from (60, 32 i + 10), waiting for the repaint.
// With repaint, the test asks for the repaints itself (for changes that
// the server shows only from the next repaint on).
bool ShowsRow(HWND hwnd, int i, const char* picture, const std::string& name, bool repaint = false);
// Holds a broadcast of sender's at idle, a client before it in the table
// that does not read: the first filler fills idle's 1000-byte buffer and
// the sender takes its copy; the write of the second to idle cannot
// complete, and the sender's thread stays there, holding back the clients
// after idle. watch, a client just before idle, reads both: its copy of the
// second tells that the broadcast has gone past it, on to idle. (A pending
// write's bytes are not in the reader's pipe yet: Wine counts them in
// PeekNamedPipe, Windows does not, so the test waits for a read.)
void HoldBroadcast(wt::PipeClient& watch, wt::PipeClient& idle, wt::PipeClient& sender,
                   const std::string& filler);
// Paints the rows' area black from outside the server, so that only a
// repaint that erases the background makes it white again.
void Blacken(HWND hwnd);
// Whether a receive failed as the server's end of a pipe goes: broken or
// disconnected.
bool Broken(const std::string& next);
// A client of the relay, once an instance listens, is refused: disconnected
// at once (ERROR_PIPE_NOT_CONNECTED), which may come before it has set its
// read mode (that call fails then) or after (its read fails).
void ExpectRefused();
// Whether the window's client area is white from row i on.
bool BlankFrom(HWND hwnd, int i);

}  // namespace chat
