// dirmove: "&Test!" moves "C:\Dir1" (a directory with its content, or a
// file) to "C:\Dir2", silently in success and failure.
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
        case IDM_TEST:
            MoveFileA("C:\\Dir1", "C:\\Dir2");  // result ignored, nothing shown
            break;
        case IDM_ABOUT:
            DialogBoxParamA(g_hInst, "AboutBox", hWnd, AboutDlgProc, 0);
            break;
        }
        return 0;  // every command, without DefWindowProcA

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp", "My Application", MainWindowProc, NULL,
};
