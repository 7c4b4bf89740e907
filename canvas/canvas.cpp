#include "canvas.h"

int g_cxScreen;
int g_cyScreen;
HDC g_hdcCanvas;
HBITMAP g_hbmCanvas;

void CreateCanvas(HWND hWnd)
{
    HDC hdc;

    g_cxScreen = GetSystemMetrics(SM_CXSCREEN);
    g_cyScreen = GetSystemMetrics(SM_CYSCREEN);

    hdc = GetDC(hWnd);
    g_hdcCanvas = CreateCompatibleDC(hdc);
    // From the window's DC: a bitmap compatible with the memory DC would be
    // monochrome, the one-pixel bitmap a new memory DC holds.
    g_hbmCanvas = CreateCompatibleBitmap(hdc, g_cxScreen, g_cyScreen);
    SelectObject(g_hdcCanvas, g_hbmCanvas);
    SelectObject(g_hdcCanvas, GetStockObject(WHITE_BRUSH));
    PatBlt(g_hdcCanvas, 0, 0, g_cxScreen, g_cyScreen, PATCOPY);
    ReleaseDC(hWnd, hdc);
}

void PaintCanvas(HDC hdc)
{
    // The whole canvas every time: the paint DC's clipping keeps the copy
    // to what needs repainting.
    BitBlt(hdc, 0, 0, g_cxScreen, g_cyScreen, g_hdcCanvas, 0, 0, SRCCOPY);
}

void DestroyCanvas()
{
    DeleteDC(g_hdcCanvas);
}
