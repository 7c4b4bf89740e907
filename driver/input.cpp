// Real input through SendInput: the pointer and the keyboard as a user works
// them. The system delivers it to the window under the pointer or to the
// focus window of the foreground thread, as it would a user's.
#include "wintest.h"

namespace wt {

namespace {
void SendMouse(POINT screen, DWORD flags)
{
    // Absolute coordinates are 0..65535 over the primary screen; rounding up
    // keeps the pointer on the pixel asked for.
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (screen.x * 65536 + cx - 1) / cx;
    in.mi.dy = (screen.y * 65536 + cy - 1) / cy;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void SendKey(WORD vk, DWORD flags)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    in.ki.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}
}  // namespace

POINT ScreenPoint(HWND hwnd, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

POINT Center(const RECT& rc)
{
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void MouseMove(POINT screen)
{
    SendMouse(screen, 0);
}

void MouseDown(POINT screen)
{
    SendMouse(screen, MOUSEEVENTF_LEFTDOWN);
}

void MouseUp(POINT screen)
{
    SendMouse(screen, MOUSEEVENTF_LEFTUP);
}

void ClickAt(POINT screen)
{
    MouseDown(screen);
    MouseUp(screen);
}

bool MoveMouse(POINT screen)
{
    MouseMove(screen);
    return WaitFor([&] {
        POINT now;
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    });
}

bool ClickMouse(POINT screen)
{
    if (!MoveMouse(screen))
        return false;
    ClickAt(screen);
    return true;
}

void KeyPress(WORD vk)
{
    SendKey(vk, 0);
    SendKey(vk, KEYEVENTF_KEYUP);
}

void TypeText(const char* text)
{
    for (; *text; text++) {
        SHORT vk = VkKeyScanA(*text);
        bool shift = (vk & 0x100) != 0;
        if (shift)
            SendKey(VK_SHIFT, 0);
        KeyPress(LOBYTE(vk));
        if (shift)
            SendKey(VK_SHIFT, KEYEVENTF_KEYUP);
    }
}

}  // namespace wt
