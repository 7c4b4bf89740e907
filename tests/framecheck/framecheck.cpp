// A variant A frame program for the frame's own tests. Unlike the shipped
// variant A programs it carries a "SMALL" icon, so that a test can tell by
// the class's small icon which registration call ran.
#include <windows.h>

#include "frame.h"
#include "frameids.h"

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_EXIT:
            DestroyWindow(hWnd);
            break;
        case IDM_ABOUT:
            DialogBoxParamA(g_hInst, "AboutBox", hWnd, AboutDlgProc, 0);
            break;
        }
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp", "Frame Check", MainWindowProc, NULL,
};
