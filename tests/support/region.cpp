// Pixel regions: a rectangle of what a window shows, read in one go.
#include "wintest.h"

namespace wt {

COLORREF Region::At(int x, int y) const
{
    // The right and bottom edges are exclusive: with left 10 and width 5, x may be 10 to 14.
    if (x < left || y < top || x >= left + width || y >= top + height)
        return CLR_INVALID;
    return px[(y - top) * width + (x - left)];
}

Region Capture(HWND hwnd, int left, int top, int width, int height)
{
    Region r;
    r.left = left;
    r.top = top;
    r.width = width;
    r.height = height;
    r.px.assign(width * height, CLR_INVALID);

    HDC hdc = GetDC(hwnd);
    HDC hdcMem = CreateCompatibleDC(hdc);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    // With the top row first and 32-bit pixels needing no row padding, p[i] and r.px[i] are the
    // same pixel.
    bmi.bmiHeader.biHeight = -height;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, width, height, hdc, left, top, SRCCOPY);
    // GDI may batch the BitBlt, so it must be finished before the bits are read directly.
    GdiFlush();
    const DWORD* p = (const DWORD*)bits;
    for (int i = 0; i < width * height; i++)  // 0x00RRGGBB to COLORREF
        r.px[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
    // The bitmap must leave the DC before it is deleted, and bits goes with it.
    SelectObject(hdcMem, old);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    ReleaseDC(hwnd, hdc);
    return r;
}

Region CaptureClient(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A client rectangle starts at 0,0, so right and bottom are its size.
    return Capture(hwnd, 0, 0, rc.right, rc.bottom);
}

}  // namespace wt
