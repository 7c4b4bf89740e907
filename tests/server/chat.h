// Shared by the server's tests: the running server with clients that the
// test process opens itself, and what the server's window shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wintest.h"

namespace chat {

// server.exe and its clients. Join opens the pipe (waiting for the next
// instance), sends the name and takes the empty announcement from every
// live client.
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
};

// Whether row i of the window shows the bitmap `picture` ("MidLive", ...) at
// (20, 32 i) and the text name from (60, 32 i + 10), waiting for the repaint.
// With repaint, the test asks for the repaints itself (for changes that
// the server shows only from the next repaint on).
bool ShowsRow(HWND hwnd, int i, const char* picture, const std::string& name, bool repaint = false);
// Whether a receive failed as the server's end of a pipe goes: broken or
// disconnected.
bool Broken(const std::string& next);
// Whether the window's client area is white from row i on.
bool BlankFrom(HWND hwnd, int i);

}  // namespace chat
