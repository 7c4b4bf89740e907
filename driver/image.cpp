// Pictures read from bitmaps and from the screen, compared pixel by pixel.
#include "wintest.h"

#include <algorithm>
#include <cstdio>

namespace wt {

// At 32 bits a pixel fills one DWORD and rows need no padding, so pixel (x, y) of the buffer is
// simply px[y * cx + x].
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
    // The top byte of a 32-bit pixel carries no colour and may hold anything. Cleared, so that
    // Differences can compare whole DWORDs.
    for (DWORD& p : img.px)
        p &= 0xFFFFFF;
    return img;
}

// Takes the coordinates of the place the image was read from, not of its buffer: with left 10 and
// cx 5, x runs from 10 to 14, and x = 12 is the third pixel of its row. Outside it gives
// CLR_INVALID, which equals no RGB value.
COLORREF Image::At(int x, int y) const
{
    if (x < left || y < top || x >= left + cx || y >= top + cy)
        return CLR_INVALID;
    DWORD p = px[(size_t)(y - top) * cx + (x - left)];
    // A DIB pixel is 0xRRGGBB but a COLORREF is 0xBBGGRR: 0xFF8000 becomes RGB(255, 128, 0), which
    // is 0x0080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

Image DCImage(HDC hdc, int left, int top, int cx, int cy)
{
    HDC hdcMem = CreateCompatibleDC(hdc);
    // Made from hdc, not hdcMem: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP hbm = CreateCompatibleBitmap(hdc, cx, cy);
    HGDIOBJ old = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, cx, cy, hdc, left, top, SRCCOPY);
    SelectObject(hdcMem, old);  // GetDIBits wants the bitmap out of any DC
    Image img = BitmapImage(hdcMem, hbm, cx, cy);
    img.left = left;
    img.top = top;
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    return img;
}

// Clipped to the primary screen, so the image can be smaller than rc; its left and top tell where
// it really begins. Nothing on the screen gives an empty image.
Image ScreenImage(const RECT& rc)
{
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, part;
    if (!IntersectRect(&part, &rc, &screen))
        return Image{};
    HDC hdcScreen = GetDC(NULL);
    Image img = DCImage(hdcScreen, part.left, part.top, part.right - part.left, part.bottom - part.top);
    ReleaseDC(NULL, hdcScreen);
    return img;
}

// Read from the screen DC, not through the window's own (GetDC(hwnd)): under
// Wine both give the same pixels where the window shows; where it is covered
// or off the screen its own DC gives pixels that are not its picture either,
// and the screen read stops at the screen's edge.
Image ClientImage(HWND hwnd, int left, int top, int cx, int cy)
{
    RECT client, part = {left, top, left + cx, top + cy};
    GetClientRect(hwnd, &client);
    if (!IntersectRect(&part, &part, &client))
        return Image{};
    POINT corner = {part.left, part.top};
    ClientToScreen(hwnd, &corner);
    // ScreenImage would cut off the left or top part, and the origin set below would then be wrong
    // for the pixels left. A cut at the right or bottom only makes the image smaller, so that is
    // let through.
    if (corner.x < 0 || corner.y < 0)
        return Image{};
    RECT onScreen = part;
    OffsetRect(&onScreen, corner.x - part.left, corner.y - part.top);
    Image img = ScreenImage(onScreen);
    // ScreenImage set screen coordinates; At on this image is to take client ones.
    img.left = part.left;
    img.top = part.top;
    return img;
}

Image ClientImage(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return ClientImage(hwnd, 0, 0, rc.right, rc.bottom);
}

// Keeps the upper left part and its origin. Asking for more than the image holds gives what there
// is, without padding.
Image Crop(const Image& img, int cx, int cy)
{
    Image part;
    part.left = img.left;
    part.top = img.top;
    part.cx = std::min(cx, img.cx);
    part.cy = std::min(cy, img.cy);
    part.px.reserve((size_t)part.cx * part.cy);
    // Source rows are img.cx apart while only part.cx pixels of each are taken.
    for (int y = 0; y < part.cy; y++)
        part.px.insert(part.px.end(), img.px.begin() + (size_t)y * img.cx,
                       img.px.begin() + (size_t)y * img.cx + part.cx);
    return part;
}

// Empty when the pictures are equal. Origins are not compared, and the position reported counts
// from the image's own corner: index 25 in a picture 10 wide is (5, 2).
std::string Differences(const Image& shown, const Image& expected)
{
    if (shown.cx != expected.cx || shown.cy != expected.cy)
        return "sizes differ: " + std::to_string(shown.cx) + "x" + std::to_string(shown.cy) +
               " shown, " + std::to_string(expected.cx) + "x" + std::to_string(expected.cy) +
               " expected";
    size_t count = 0, first = 0;
    // count++ runs only for a pixel that differs, so first is set once, at the first of them.
    for (size_t i = 0; i < shown.px.size(); i++)
        if (shown.px[i] != expected.px[i] && count++ == 0)
            first = i;
    if (!count)
        return "";
    char line[160];
    snprintf(line, sizeof line, "%zu pixels differ, the first at (%d, %d): %06lX shown, %06lX expected",
             count, (int)(first % shown.cx), (int)(first / shown.cx),
             (unsigned long)shown.px[first], (unsigned long)expected.px[first]);
    return line;
}

// An empty image is refused before any file is made. A pixel 0x00RRGGBB lies in memory as blue,
// green, red, 0, the byte order WritePng reads.
bool SaveImage(const Image& img, const std::string& path)
{
    return img.cx > 0 && img.cy > 0 && WritePng(path, img.cx, img.cy, (const BYTE*)img.px.data());
}

}  // namespace wt
