/*
 * Sizes a program's window, captures what its client area shows and measures the colours in the
 * capture. The captures go through one function that waits for a steady image and reports a
 * cut-off one; the measuring functions then work on that image alone. Coordinates are client
 * coordinates throughout, since an image keeps its own left and top.
 */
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
    // The client rectangle starts at 0,0, so this difference is the frame's share: a 216 wide
    // window with a 200 wide client gives 16, and a client of 80 then needs 96.
    int dx = (rcWindow.right - rcWindow.left) - rcClient.right;
    int dy = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    SetWindowPos(hwnd, NULL, 0, 0, cx + dx, cy + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.Settle();
}

wt::Image Shown(HWND hwnd, int left, int top, int width, int height)
{
    // The program's thread may still be handing its last paint to the
    // screen when the test sees the paint done.
    wt::Image now = wt::Steady([&] { return wt::ClientImage(hwnd, left, top, width, height); }, 0);
    // The screen shows only what lies on it: a part cut short would let
    // comparisons of whole pictures pass or fail for that alone.
    if (now.left != left || now.top != top || now.cx != width || now.cy != height)
        ADD_FAILURE() << "only " << now.cx << "x" << now.cy << " at " << now.left << "," << now.top
                      << " of the client's " << width << "x" << height << " at " << left << ","
                      << top << " are on the screen";
    return now;
}

wt::Image ShownClient(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return Shown(hwnd, 0, 0, rc.right, rc.bottom);
}

wt::Image Picture(HWND hwnd, int top)
{
    // Raising top drops rows from above while the bottom edge stays at kPictureCy.
    return Shown(hwnd, 0, top, kPictureCx, kPictureCy - top);
}

// Counts vertically through the given point: with the colour in rows 10 to 14 and y at 12, the
// ends reach 10 and 14, giving 5.
int RunLength(const wt::Image& r, int x, int y, COLORREF c)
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

POINT FirstInk(const wt::Image& r, int x, int y, int dx, int dy)
{
    // The step may be negative but not 0,0, which would never leave a white pixel.
    for (; r.At(x, y) != CLR_INVALID; x += dx, y += dy)
        if (r.At(x, y) != kWhite)
            return POINT{x, y};
    return POINT{-1, -1};
}

RECT InkBounds(const wt::Image& r)
{
    // Starts inside out, so the first ink pixel sets all four sides; right and bottom are
    // exclusive, and a lone pixel at 7,4 gives 7,4,8,5.
    RECT rc = {r.left + r.cx, r.top + r.cy, r.left, r.top};
    for (int y = r.top; y < r.top + r.cy; y++)
        for (int x = r.left; x < r.left + r.cx; x++)
            if (r.At(x, y) != kWhite) {
                rc.left = std::min(rc.left, (LONG)x);
                rc.top = std::min(rc.top, (LONG)y);
                rc.right = std::max(rc.right, (LONG)x + 1);
                rc.bottom = std::max(rc.bottom, (LONG)y + 1);
            }
    // Still inside out means no ink was found.
    if (rc.left >= rc.right)
        SetRectEmpty(&rc);
    return rc;
}

// Searches a square of side 2d+1, so d = 1 covers nine pixels and d = 0 just one.
bool Near(const wt::Image& r, int x, int y, int d, COLORREF c)
{
    for (int j = y - d; j <= y + d; j++)
        for (int i = x - d; i <= x + d; i++)
            if (r.At(i, j) == c)
                return true;
    return false;
}

int Count(const wt::Image& r, COLORREF c)
{
    int n = 0;
    for (int y = r.top; y < r.top + r.cy; y++)
        for (int x = r.left; x < r.left + r.cx; x++)
            n += r.At(x, y) == c;
    return n;
}

std::string Hex(COLORREF c)
{
    // A COLORREF keeps red in its low byte, so RGB(255, 0, 0) reads 0x0000FF.
    char buf[16];
    snprintf(buf, sizeof buf, "0x%06lX", (unsigned long)c);
    return buf;
}

}  // namespace dr
