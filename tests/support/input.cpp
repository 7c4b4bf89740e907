// Real pointer input: SendInput moves the system's pointer and presses its
// buttons, so the program under test sees what a user's mouse would give.
#include "wintest.h"

namespace wt {

static void Send(DWORD flags, POINT pt)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute positions are in 0..65535 over the primary screen.
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = (pt.x * 65536 + cx - 1) / cx;
    in.mi.dy = (pt.y * 65536 + cy - 1) / cy;
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

bool MoveMouse(POINT pt)
{
    Send(MOUSEEVENTF_MOVE, pt);
    return WaitFor([&] {
        POINT now;
        return GetCursorPos(&now) && now.x == pt.x && now.y == pt.y;
    });
}

bool ClickMouse(POINT pt)
{
    if (!MoveMouse(pt))
        return false;
    Send(MOUSEEVENTF_LEFTDOWN, pt);
    Send(MOUSEEVENTF_LEFTUP, pt);
    return true;
}

POINT ClientToScreenPoint(HWND hwnd, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

}  // namespace wt
