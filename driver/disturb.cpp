// What happens to a window on a user's desktop and makes it repaint: the
// tests of the programs that keep their picture off screen (canvas, text)
// check that it comes back unchanged after each.
#include "wintest.h"

#include <stdexcept>

namespace wt {

namespace {

// A black window of this process over the whole main window, until the
// screen shows it there; then gone.
void Cover(App& app)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "wintestCover";
    RegisterClassA(&wc);  // fails harmlessly once registered

    RECT rc;
    GetWindowRect(app.Wnd(), &rc);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE,
                                 rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, NULL,
                                 NULL, wc.hInstance, NULL);
    RECT rcClient;
    GetClientRect(app.Wnd(), &rcClient);
    POINT pt = ScreenPoint(app.Wnd(), rcClient.right / 2, rcClient.bottom / 2);
    bool shown = WaitFor([&] {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        return Pixel(NULL, pt.x, pt.y) == RGB(0, 0, 0);
    });
    DestroyWindow(cover);
    if (!shown)
        throw std::runtime_error("the cover does not show over the window");
    app.Settle();
}

// By the system menu's commands, as a user does.
void MinimiseAndRestore(App& app)
{
    PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (!WaitFor([&] { return IsIconic(app.Wnd()) != FALSE; }))
        throw std::runtime_error("the window does not minimise");
    PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    if (!WaitFor([&] { return !IsIconic(app.Wnd()); }))
        throw std::runtime_error("the window is not restored");
    app.Settle();
}

// Far smaller than any picture, then its size again.
void ShrinkAndRestore(App& app)
{
    RECT rc;
    GetWindowRect(app.Wnd(), &rc);
    SetWindowPos(app.Wnd(), NULL, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.Settle();
    SetWindowPos(app.Wnd(), NULL, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.Settle();
}

}  // namespace

const Disturbance kDisturbances[3] = {
    {"Covered", Cover},
    {"Minimised", MinimiseAndRestore},
    {"Resized", ShrinkAndRestore},
};

void PrintTo(const Disturbance& d, std::ostream* os)
{
    *os << d.name;
}

}  // namespace wt
