#include "viewport.h"

#include "canvasids.h"
#include "shapes.h"

int g_xViewportExt;
int g_yViewportExt;
int g_xViewportOrg;
int g_yViewportOrg;

static const int kWindowExt = 200;
static const int kStartExt = 40;

void InitViewport()
{
    g_xViewportExt = kStartExt;
    g_yViewportExt = kStartExt;
}

void PaintViewport(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);

    // Set anew on every fresh paint DC: logical (x, y) lands on client
    // pixel (org + x * ext / 200, org + y * ext / 200).
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, kWindowExt, kWindowExt, NULL);
    SetViewportExtEx(hdc, g_xViewportExt, g_yViewportExt, NULL);
    SetViewportOrgEx(hdc, g_xViewportOrg, g_yViewportOrg, NULL);
    // The canvas DC keeps pixel units, so GDI stretches the copy.
    PaintCanvas(hdc);

    EndPaint(hWnd, &ps);
}

void SizeViewport(HWND hWnd)
{
    g_xViewportExt += 10;
    g_yViewportExt += 10;
    // Erase: nothing of the picture at its old size stays on screen.
    InvalidateRect(hWnd, NULL, TRUE);
}

void MoveViewportOrg(HWND hWnd)
{
    g_xViewportOrg += 50;
    g_yViewportOrg += 50;
    InvalidateRect(hWnd, NULL, TRUE);
}

void ResetViewport(HWND hWnd)
{
    g_xViewportOrg = 0;
    g_yViewportOrg = 0;
    g_xViewportExt = kStartExt;
    g_yViewportExt = kStartExt;
    ClearCanvas(hWnd);  // and repaints
}

bool DoViewportCommand(HWND hWnd, WORD id)
{
    switch (id) {
    case IDM_SIZE:
        SizeViewport(hWnd);
        return true;
    case IDM_ORG:
        MoveViewportOrg(hWnd);
        return true;
    case IDM_RESET:
        ResetViewport(hWnd);
        return true;
    }
    return false;
}
