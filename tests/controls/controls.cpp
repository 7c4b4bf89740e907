/*
 * Locates child windows, turns their rectangles into screen points for real clicks, and polls
 * until a text or the focus has changed.
 */
#include "controls.h"

namespace ct {

HWND Child(HWND parent, const char* cls)
{
    return FindWindowExA(parent, NULL, cls, NULL);
}

bool WaitText(HWND hwnd, const std::string& text)
{
    return wt::WaitFor([&] { return wt::Text(hwnd) == text; });
}

POINT Middle(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return wt::Center(rc);
}

POINT Middle(HWND hwnd, const RECT& client)
{
    POINT pt = wt::Center(client);
    return wt::ScreenPoint(hwnd, pt.x, pt.y);
}

void ClickArrow(HWND hUpDown, bool upper)
{
    RECT rc;
    GetWindowRect(hUpDown, &rc);
    // A quarter in from an edge is mid-arrow: 40 pixels high gives top + 10 or bottom - 11.
    int quarter = (rc.bottom - rc.top) / 4;
    wt::ClickAt(POINT{(rc.left + rc.right) / 2, upper ? rc.top + quarter : rc.bottom - 1 - quarter});
}

bool Focus(HWND hwnd, POINT at)
{
    wt::ClickAt(at);
    // GetFocus sees only the calling thread's queue, so the window's own thread is asked.
    return wt::WaitFor([&] {
        GUITHREADINFO gti{};
        gti.cbSize = sizeof gti;
        return GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, NULL), &gti) && gti.hwndFocus == hwnd;
    });
}

RECT PlaceInParent(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    MapWindowPoints(NULL, GetParent(hwnd), (POINT*)&rc, 2);
    return rc;
}

}  // namespace ct
