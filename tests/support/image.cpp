// Pictures read from bitmaps and from the screen, compared pixel by pixel.
#include "wintest.h"

#include <algorithm>
#include <cstdio>

namespace wt {

// At 32 bits a pixel the rows need no padding, so pixel (x, y) is at index y * cx + x. The zeroed
// rest of the header means uncompressed.
BITMAPINFO TopDownInfo(int cx, int cy)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    return bmi;
}

Image BitmapImage(HDC hdc, HBITMAP hbm, int cx, int cy)
{
    Image img;
    img.cx = cx;
    img.cy = cy;
    img.px.resize((size_t)cx * cy);
    BITMAPINFO bmi = TopDownInfo(cx, cy);
    GetDIBits(hdc, hbm, 0, cy, img.px.data(), &bmi, DIB_RGB_COLORS);
    // The top byte carries no colour and may differ between sources, so it is cleared: 0xFF102030
    // becomes 0x102030.
    for (DWORD& p : img.px)
        p &= 0xFFFFFF;
    return img;
}

// Takes just the part of rc on the primary screen, so the picture can be smaller than asked:
// columns 1900 to 2000 of a 1920 wide screen give 20. With no overlap the image is empty.
Image ScreenImage(const RECT& rc)
{
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, part;
    if (!IntersectRect(&part, &rc, &screen))
        return Image{};
    int cx = part.right - part.left, cy = part.bottom - part.top;
    HDC hdcScreen = GetDC(NULL);
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, cx, cy);
    HGDIOBJ old = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, cx, cy, hdcScreen, part.left, part.top, SRCCOPY);
    SelectObject(hdcMem, old);  // GetDIBits wants the bitmap out of any DC
    Image img = BitmapImage(hdcMem, hbm, cx, cy);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    ReleaseDC(NULL, hdcScreen);
    return img;
}

Image ClientImage(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    // Clipping at the left or top would shift the picture, and pixel (0, 0) would no longer be the
    // client corner. Clipping at the right or bottom only shortens it.
    if (origin.x < 0 || origin.y < 0)
        return Image{};
    OffsetRect(&rc, origin.x, origin.y);
    return ScreenImage(rc);
}

// Keeps the top left corner and does not enlarge: a size beyond the image is cut to the image's
// own.
Image Crop(const Image& img, int cx, int cy)
{
    Image part;
    part.cx = std::min(cx, img.cx);
    part.cy = std::min(cy, img.cy);
    part.px.reserve((size_t)part.cx * part.cy);
    for (int y = 0; y < part.cy; y++)
        part.px.insert(part.px.end(), img.px.begin() + (size_t)y * img.cx,
                       img.px.begin() + (size_t)y * img.cx + part.cx);
    return part;
}

std::string Differences(const Image& shown, const Image& expected)
{
    if (shown.cx != expected.cx || shown.cy != expected.cy)
        return "sizes differ: " + std::to_string(shown.cx) + "x" + std::to_string(shown.cy) +
               " shown, " + std::to_string(expected.cx) + "x" + std::to_string(expected.cy) +
               " expected";
    size_t count = 0, first = 0;
    // With equal sizes one index means the same place in both images. The count goes up only on a
    // difference, and the first one sets the position.
    for (size_t i = 0; i < shown.px.size(); i++)
        if (shown.px[i] != expected.px[i] && count++ == 0)
            first = i;
    if (!count)
        return "";
    char line[160];
    // The index is turned back into column and row: 23 in an image 10 wide is (3, 2).
    snprintf(line, sizeof line, "%zu pixels differ, the first at (%d, %d): %06lX shown, %06lX expected",
             count, (int)(first % shown.cx), (int)(first / shown.cx),
             (unsigned long)shown.px[first], (unsigned long)expected.px[first]);
    return line;
}

bool SaveImage(const Image& img, const std::string& path)
{
    return img.cx > 0 && img.cy > 0 && WritePng(path, img.cx, img.cy, (const BYTE*)img.px.data());
}

}  // namespace wt
