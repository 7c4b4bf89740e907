// hellobeep: "&Test!" sounds the exclamation beep and shows "Hello!" in a
// Yes/No message box under the system's default caption.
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
            MessageBeep(MB_ICONEXCLAMATION);
            // No caption: the system supplies its default. The answer is ignored.
            MessageBoxA(hWnd, "Hello!", NULL, MB_YESNO | MB_ICONEXCLAMATION);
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
    FRAME_A, "MyApp",
    "\xF4\xF8\xF7 4.1",  // "פרק 4.1" (Hebrew "chapter"), code page 1255 bytes
    MainWindowProc, NULL,
};
