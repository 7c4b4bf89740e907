#include "shapes.h"

#include "canvasids.h"

HPEN g_hPen1;
HPEN g_hPen2;
HPEN g_hPen3;
HPEN g_hPen4;
HPEN g_hOldPen;
HBRUSH g_hOldBrush;

void CreatePens(COLORREF crPen1)
{
    g_hPen1 = CreatePen(PS_SOLID, 1, crPen1);
    g_hPen2 = CreatePen(PS_SOLID, 2, RGB(0, 255, 0));
    g_hPen3 = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    g_hPen4 = CreatePen(PS_SOLID, 4, RGB(255, 255, 0));

    // Only to learn the canvas's own pen, which the Rectangles and Ellipses
    // commands need even before any Lines command has run: it goes back at once.
    g_hOldPen = (HPEN)SelectObject(g_hdcCanvas, g_hPen1);
    SelectObject(g_hdcCanvas, g_hOldPen);
}

void DestroyPens()
{
    // None of them is selected: every command puts the own pen back.
    DeleteObject(g_hPen1);
    DeleteObject(g_hPen2);
    DeleteObject(g_hPen3);
    DeleteObject(g_hPen4);
}

void DrawLines(HWND hWnd)
{
    HDC hdc = g_hdcCanvas;

    SetPixel(hdc, 40, 14, RGB(0, 0, 0));
    SetPixel(hdc, 40, 15, RGB(0, 0, 0));

    // From wherever the last command left the current position.
    LineTo(hdc, 100, 50);
    MoveToEx(hdc, 100, 50, NULL);

    g_hOldPen = (HPEN)SelectObject(hdc, g_hPen2);
    LineTo(hdc, 200, 100);
    SelectObject(hdc, g_hPen4);
    LineTo(hdc, 0, 200);
    SelectObject(hdc, g_hPen3);
    LineTo(hdc, 200, 200);
    SelectObject(hdc, g_hPen1);
    LineTo(hdc, 0, 0);
    SelectObject(hdc, g_hOldPen);

    // Counter-clockwise from the direction of (0,50) to that of (200,50):
    // the gap is at the top.
    Arc(hdc, 0, 0, 300, 300, 0, 50, 200, 50);
    MoveToEx(hdc, 150, 150, NULL);
    LineTo(hdc, 0, 50);
    MoveToEx(hdc, 150, 150, NULL);
    LineTo(hdc, 200, 50);  // leaves the current position at (200,50)

    InvalidateRect(hWnd, NULL, TRUE);
}

void DrawRectangles(HWND hWnd)
{
    HDC hdc = g_hdcCanvas;

    // The hollow brush: outlines only, the canvas shows through.
    g_hOldBrush = (HBRUSH)SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, 50, 50, 300, 300);
    RoundRect(hdc, 125, 125, 220, 240, 15, 13);
    SelectObject(hdc, g_hPen1);
    Rectangle(hdc, 100, 100, 200, 200);
    SelectObject(hdc, g_hOldPen);
    SelectObject(hdc, g_hOldBrush);

    InvalidateRect(hWnd, NULL, TRUE);
}

void DrawEllipses(HWND hWnd)
{
    HDC hdc = g_hdcCanvas;
    HBRUSH hbrBlue, hbrGreen;

    hbrBlue = CreateSolidBrush(RGB(0, 0, 255));
    g_hOldBrush = (HBRUSH)SelectObject(hdc, hbrBlue);
    Ellipse(hdc, 50, 200, 100, 280);
    Ellipse(hdc, 75, 25, 280, 100);

    SelectObject(hdc, g_hPen1);
    hbrGreen = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(hdc, hbrGreen);
    DeleteObject(hbrBlue);  // out of the canvas now
    Ellipse(hdc, 100, 100, 200, 200);
    Pie(hdc, 200, 200, 340, 340, 225, 200, 200, 250);

    SelectObject(hdc, g_hOldPen);
    SelectObject(hdc, g_hOldBrush);
    DeleteObject(hbrGreen);  // out of the canvas now

    InvalidateRect(hWnd, NULL, TRUE);
}

void ClearCanvas(HWND hWnd)
{
    MoveToEx(g_hdcCanvas, 0, 0, NULL);
    // The selected brush is the white one: every command put it back.
    PatBlt(g_hdcCanvas, 0, 0, g_cxScreen, g_cyScreen, PATCOPY);

    InvalidateRect(hWnd, NULL, TRUE);
}

bool DoShapeCommand(HWND hWnd, WORD id)
{
    switch (id) {
    case IDM_LINES:
        DrawLines(hWnd);
        return true;
    case IDM_RECTANGLES:
        DrawRectangles(hWnd);
        return true;
    case IDM_ELLIPSES:
        DrawEllipses(hWnd);
        return true;
    case IDM_CLEAR:
        ClearCanvas(hWnd);
        return true;
    }
    return false;
}
