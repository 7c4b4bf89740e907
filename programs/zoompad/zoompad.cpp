// zoompad: sketchpad's canvas shown through a viewport that "&Size" scales
// up, "&Org" moves and "&Reset" puts back.
#include <windows.h>

#include "canvasids.h"
#include "frame.h"
#include "frameids.h"
#include "shapes.h"
#include "viewport.h"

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
        // Lines, Rectangles, Ellipses, Clear; else Size, Org, Reset.
        if (!DoShapeCommand(hWnd, id))
            DoViewportCommand(hWnd, id);
        break;
    }
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateCanvas(hWnd);
        CreatePens(RGB(255, 0, 0));
        InitViewport();
        return 0;

    case WM_PAINT:
        PaintViewport(hWnd);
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
    FRAME_A, "MyApp", "zoompad \xF4\xF8\xF7 11 ", MainWindowProc, NULL,  // "פרק"
};
