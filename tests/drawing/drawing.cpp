#include "drawing.h"

#include <algorithm>
#include <cstdio>

namespace dr {

void SetClientSize(wt::App& app, int cx, int cy)
{
    HWND hwnd = app.Wnd();
    RECT rcWindow, rcClient;
    GetWindowRect(hwnd, &rcWindow);
    GetClientRect(hwnd, &rcClient);
    int dx = (rcWindow.right - rcWindow.left) - rcClient.right;
    int dy = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    SetWindowPos(hwnd, NULL, 0, 0, cx + dx, cy + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.Settle();
}

wt::Region Picture(HWND hwnd, int top)
{
    return wt::Capture(hwnd, 0, top, kPictureCx, kPictureCy - top);
}

int RunLength(const wt::Region& r, int x, int y, COLORREF c)
{
    if (r.At(x, y) != c)
        return 0;
    int y0 = y, y1 = y;
    while (r.At(x, y0 - 1) == c)
        y0--;
    while (r.At(x, y1 + 1) == c)
        y1++;
    return y1 - y0 + 1;
}

int FirstInk(const wt::Region& r, int x, int y)
{
    for (; y < r.top + r.height; y++)
        if (r.At(x, y) != kWhite)
            return y;
    return -1;
}

RECT InkBounds(const wt::Region& r)
{
    RECT rc = {r.left + r.width, r.top + r.height, r.left, r.top};
    for (int y = r.top; y < r.top + r.height; y++)
        for (int x = r.left; x < r.left + r.width; x++)
            if (r.At(x, y) != kWhite) {
                rc.left = std::min(rc.left, (LONG)x);
                rc.top = std::min(rc.top, (LONG)y);
                rc.right = std::max(rc.right, (LONG)x + 1);
                rc.bottom = std::max(rc.bottom, (LONG)y + 1);
            }
    if (rc.left >= rc.right)
        SetRectEmpty(&rc);
    return rc;
}

bool Near(const wt::Region& r, int x, int y, int d, COLORREF c)
{
    for (int j = y - d; j <= y + d; j++)
        for (int i = x - d; i <= x + d; i++)
            if (r.At(i, j) == c)
                return true;
    return false;
}

int Count(const wt::Region& r, COLORREF c)
{
    return (int)std::count(r.px.begin(), r.px.end(), c);
}

std::string Hex(COLORREF c)
{
    char buf[16];
    snprintf(buf, sizeof buf, "0x%06lX", (unsigned long)c);
    return buf;
}

}  // namespace dr
