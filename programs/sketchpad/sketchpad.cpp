// sketchpad: shapes drawn into the off-screen canvas by menu commands; the
// window shows the canvas pixel for pixel.
#include <windows.h>

#include "canvasids.h"
#include "frame.h"
#include "frameids.h"
#include "shapes.h"

static void PaintWindow(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    PaintCanvas(hdc);  // default mapping: canvas pixel (x, y) on client (x, y)
    EndPaint(hWnd, &ps);
}

static void RunCommand(HWND hWnd, WORD id)
{
    switch (id) {
    case IDM_EXIT:
        DestroyWindow(hWnd);
        break;
    case IDM_ABOUT:
        DialogBoxParamA(g_hInst, "AboutBox", hWnd, AboutDlgProc, 0);
        break;
    default:
        DoShapeCommand(hWnd, id);  // Lines, Rectangles, Ellipses, Clear
        break;
    }
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateCanvas(hWnd);
        CreatePens(RGB(255, 0, 0));
        return 0;

    case WM_PAINT:
        PaintWindow(hWnd);
        return 0;

    case WM_COMMAND:
        RunCommand(hWnd, LOWORD(wParam));
        return 0;  // every command, without DefWindowProcA

    case WM_DESTROY:
        DestroyPens();
        DestroyCanvas();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp", " sketchpad  \xF4\xF8\xF7 11 ", MainWindowProc, NULL,  // "פרק"
};
