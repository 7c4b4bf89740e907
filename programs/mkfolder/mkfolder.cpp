// mkfolder: "&Test!" creates the directory "c:\Child Folder", reports the
// outcome, removes the directory again and says so.
#include <windows.h>

#include "frame.h"
#include "frameids.h"

static const char kFolder[] = "c:\\Child Folder";

static void TestFolder(HWND hWnd)
{
    if (CreateDirectoryA(kFolder, NULL))
        MessageBoxA(hWnd, "create the directory.", "Done", MB_OK | MB_ICONINFORMATION);
    else
        MessageBoxA(hWnd, "Could not create the directory.", "Error", MB_OK | MB_ICONINFORMATION);

    // Whatever the creation gave; a directory that holds files stays, silently.
    RemoveDirectoryA(kFolder);
    MessageBoxA(hWnd, "Delete the directory.", "Done", MB_OK | MB_ICONINFORMATION);
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_EXIT:
            DestroyWindow(hWnd);
            break;
        case IDM_TEST:
            TestFolder(hWnd);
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
