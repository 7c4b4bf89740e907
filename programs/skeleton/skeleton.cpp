// The smallest frame program: "&Test!" maximises the window, "E&xit" ends it.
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
            ShowWindow(hWnd, SW_SHOWMAXIMIZED);
            break;
        }
        return 0;  // "&About MyApp..." included: no command reaches DefWindowProcA

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_B, "Generic", "Generic Application", MainWindowProc, NULL,
};
