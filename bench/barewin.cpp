// barewin: the least a window program does before its first paint: register
// a class, create the main window, show it, paint it. startbench times the
// start-up of every window program against this one, built in the same run.
// barewin --comctl also loads the common controls first, as the programs
// with toolbars, tabs, trees and trackbars do (comctl32, InitCommonControls):
// their fair floor.
#include <windows.h>

static LRESULT CALLBACK BareWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Loaded at run time: the plain barewin does not load comctl32 at all.
static void LoadCommonControls()
{
    HMODULE hComctl = LoadLibraryA("comctl32.dll");
    if (!hComctl)
        return;
    auto init = (void(WINAPI*)(void))(void*)GetProcAddress(hComctl, "InitCommonControls");
    if (init)
        init();
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    if (!lstrcmpA(lpCmdLine, "--comctl"))
        LoadCommonControls();
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BareWindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "BareWindow";
    if (!RegisterClassA(&wc))
        return 0;

    // The frame's window: same style, place and size.
    HWND hWnd = CreateWindowExA(0, "BareWindow", "barewin", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                CW_USEDEFAULT, 0, NULL, NULL, hInstance, NULL);
    if (!hWnd)
        return 0;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
