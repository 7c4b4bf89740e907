// backtext: "&Test!" writes three measured lines of text into an off-screen
// canvas as large as the screen; WM_PAINT only copies the canvas, so the
// text survives covering, minimising and resizing.
#include <windows.h>

#include "canvas.h"
#include "frame.h"
#include "frameids.h"
#include "textout.h"

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    PAINTSTRUCT ps;

    switch (uMsg) {
    case WM_CREATE:
        CreateCanvas(hWnd);  // text only: no pens
        return 0;

    case WM_PAINT:
        BeginPaint(hWnd, &ps);
        PaintCanvas(ps.hdc);
        EndPaint(hWnd, &ps);
        return 0;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_EXIT:
            DestroyWindow(hWnd);
            break;
        case IDM_TEST:
            DrawTestText(hWnd);
            break;
        case IDM_ABOUT:
            DialogBoxParamA(g_hInst, "AboutBox", hWnd, AboutDlgProc, 0);
            break;
        }
        return 0;

    case WM_DESTROY:
        DestroyCanvas();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp",
    " backtext  \xF4\xF8\xF7 10.11",  // "פרק" (Hebrew "chapter"), code page 1255 bytes
    MainWindowProc, NULL,
};
