#include "controls.h"

namespace wt {

HWND Child(HWND parent, const char* cls)
{
    return FindWindowExA(parent, NULL, cls, NULL);
}

std::string Contents(HWND hwnd)
{
    char buf[256] = "";
    SendMessageA(hwnd, WM_GETTEXT, sizeof buf, (LPARAM)buf);
    return buf;
}

bool WaitText(HWND hwnd, const std::string& text)
{
    return wt::WaitFor([&] { return Contents(hwnd) == text; });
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
    // Two clicks close together in time and place make a double click,
    // which the control may take as one: each click lands 6 pixels away
    // from the one before.
    static int side = -1;
    side = -side;
    int quarter = (rc.bottom - rc.top) / 4;
    wt::ClickAt(POINT{(rc.left + rc.right) / 2 + 3 * side, upper ? rc.top + quarter : rc.bottom - 1 - quarter});
}

bool Focus(HWND hwnd, POINT at)
{
    wt::ClickAt(at);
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

}  // namespace wt
