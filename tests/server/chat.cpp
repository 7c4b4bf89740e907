#include "chat.h"

#include <gtest/gtest.h>

namespace chat {

std::unique_ptr<wt::PipeClient> OpenNext()
{
    std::unique_ptr<wt::PipeClient> c;
    // The next instance is created by the thread of the client before.
    EXPECT_TRUE(wt::WaitFor([&] {
        c = std::make_unique<wt::PipeClient>();
        return c->IsOpen();
    })) << "open fails with " << c->OpenError();
    return c;
}

wt::PipeClient& Chat::Open()
{
    clients.push_back(OpenNext());
    live.push_back(true);
    return *clients.back();
}

wt::PipeClient& Chat::Join(const std::string& name)
{
    SCOPED_TRACE("joining " + name.substr(0, 20));
    BlackenSpot();
    wt::PipeClient& c = Open();
    if (!c.IsOpen())
        return c;  // told by Open; no announcement comes to wait for
    EXPECT_TRUE(c.Send(name));
    ExpectAll("");
    AwaitRepaint();
    return c;
}

void Chat::Leave(size_t i)
{
    BlackenSpot();
    clients[i]->Close();
    live[i] = false;
    ExpectAll("");
    AwaitRepaint();
}

// Right of the longest name, above the second row: only an erase paints it.
constexpr RECT kSpot = {480, 0, 496, 16};

void Chat::BlackenSpot()
{
    HDC hdc = GetDC(app.Wnd());
    PatBlt(hdc, kSpot.left, kSpot.top, kSpot.right - kSpot.left, kSpot.bottom - kSpot.top, BLACKNESS);
    ReleaseDC(app.Wnd(), hdc);
    // Read back, so that it reaches the screen before the server's repaint.
    EXPECT_TRUE(wt::WaitFor([&] { return wt::Pixel(app.Wnd(), kSpot.left, kSpot.top) == 0; }));
}

void Chat::AwaitRepaint()
{
    EXPECT_TRUE(wt::WaitFor([&] {
        return wt::Pixel(app.Wnd(), kSpot.left, kSpot.top) == RGB(255, 255, 255);
    })) << "no repaint after the broadcast";
}

void Chat::ExpectAll(const std::string& msg, size_t except)
{
    for (size_t i = 0; i < clients.size(); i++) {
        if (live[i] && i != except) {
            EXPECT_EQ(clients[i]->Next(), msg) << "client " << i;
        }
    }
}

namespace {
constexpr int kStripWidth = 400, kStripHeight = 16;

// The picture as the server's resources hold it, drawn on white.
std::vector<DWORD> Expected(const char* picture, const std::string& name, std::vector<DWORD>* text)
{
    std::string exe = wt::BinDir() + "\\server.exe";
    HMODULE hmod = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    HBITMAP hbmPicture = LoadBitmapA(hmod, picture);
    HDC hdcScreen = GetDC(NULL);
    std::vector<DWORD> px = wt::Pixels(hdcScreen, hbmPicture, 32, 32);
    DeleteObject(hbmPicture);

    // The name in a fresh DC's default font and colours, as the window's DC has them.
    HDC hdcText = CreateCompatibleDC(hdcScreen);
    HBITMAP hbmText = CreateCompatibleBitmap(hdcScreen, kStripWidth, kStripHeight);
    HGDIOBJ old = SelectObject(hdcText, hbmText);
    PatBlt(hdcText, 0, 0, kStripWidth, kStripHeight, WHITENESS);
    TextOutA(hdcText, 0, 0, name.c_str(), (int)name.size());
    SelectObject(hdcText, old);
    *text = wt::Pixels(hdcText, hbmText, kStripWidth, kStripHeight);
    DeleteObject(hbmText);
    DeleteDC(hdcText);
    ReleaseDC(NULL, hdcScreen);
    FreeLibrary(hmod);
    return px;
}
}  // namespace

void HoldBroadcast(wt::PipeClient& watch, wt::PipeClient& idle, wt::PipeClient& sender,
                   const std::string& filler)
{
    ASSERT_TRUE(sender.Send(filler));
    ASSERT_EQ(watch.Next(), filler);
    ASSERT_EQ(sender.Next(), filler);  // the broadcast has filled idle's buffer
    ASSERT_TRUE(sender.Send(filler));
    ASSERT_EQ(watch.Next(), filler);
    // idle has the first in its buffer, unread; the second waits for room.
    ASSERT_GE(idle.Queued(), filler.size());
}

void Blacken(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    PatBlt(hdc, 0, 0, 500, 100, BLACKNESS);
    ReleaseDC(hwnd, hdc);
    // Read back, so that it reaches the screen before the server's repaint.
    EXPECT_TRUE(wt::WaitFor([&] { return wt::Pixel(hwnd, 499, 99) == 0; }));
}

void ExpectRefused()
{
    ASSERT_TRUE(WaitNamedPipeA(kPipe, wt::kTimeout));
    wt::PipeClient late;
    if (!late.IsOpen()) {
        EXPECT_EQ(late.OpenError(), (DWORD)ERROR_PIPE_NOT_CONNECTED);
        return;
    }
    late.Send("late");
    EXPECT_EQ(late.Next(), "<error 233>");
}

bool Broken(const std::string& next)
{
    return next == "<error 109>" || next == "<error 233>";
}

bool ShowsRow(HWND hwnd, int i, const char* picture, const std::string& name, bool repaint)
{
    std::vector<DWORD> text;
    std::vector<DWORD> pic = Expected(picture, name, &text);
    return wt::WaitFor([&] {
        if (repaint)
            RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC hdc = GetDC(hwnd);
        bool samePic = wt::DCImage(hdc, 20, 32 * i, 32, 32).px == pic;
        std::vector<DWORD> shown = wt::DCImage(hdc, 60, 32 * i + 10, kStripWidth, kStripHeight).px;
        ReleaseDC(hwnd, hdc);
        return samePic && shown == text;
    });
}

bool BlankFrom(HWND hwnd, int i)
{
    return wt::WaitFor([&] {
        HDC hdc = GetDC(hwnd);
        std::vector<DWORD> px = wt::DCImage(hdc, 0, 32 * i, 460, 32).px;
        ReleaseDC(hwnd, hdc);
        for (DWORD p : px)
            if (p != 0xFFFFFF)
                return false;
        return true;
    });
}

}  // namespace chat
