// WinMain of every frame program, driven by the program's g_frame row.
#include "frame.h"

// Registers the main window class, creates the window and pumps messages until WM_QUIT, taking
// what differs between programs from g_frame. Registration comes first because CreateWindowExA
// looks the class up by the same szClassName; if either step fails, the program exits with 0.
static ATOM RegisterMainClass(HINSTANCE hInstance)
{
    WNDCLASSA wc;

    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = g_frame.lpfnWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = g_frame.variant == FRAME_A ? hInstance : NULL;
    wc.hIcon = LoadIconA(hInstance, g_frame.szClassName);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    // A system color index passed as a brush needs one added, so that index 0 is not taken for
    // NULL.
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = g_frame.szClassName;
    wc.lpszClassName = g_frame.szClassName;

    // Under variant A, Windows 95 (bit 31 set, major version 4) falls through to RegisterWndClass,
    // while the NT family registers here.
    if (g_frame.variant == FRAME_A && !UseExtendedRegistration(GetVersion()))
        return LOWORD(RegisterClassA(&wc));
    return (ATOM)RegisterWndClass(&wc);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/,
                   LPSTR /*lpCmdLine*/, int nCmdShow)
{
    MSG msg;
    HWND hWnd;

    if (!RegisterMainClass(hInstance))
        return 0;

    // Set before CreateWindowExA: WM_CREATE runs inside it and may need it.
    g_hInst = hInstance;

    hWnd = CreateWindowExA(0, g_frame.szClassName, g_frame.szTitle,
                           WS_OVERLAPPEDWINDOW,
                           CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                           NULL, NULL, hInstance, NULL);
    if (!hWnd)
        return 0;

    if (g_frame.InitInstance)
        g_frame.InitInstance(hWnd);

    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    // WM_QUIT makes GetMessageA return 0, and its wParam carries the exit code.
    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
