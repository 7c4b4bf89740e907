#include "frame.h"

HINSTANCE g_hInst;

// cbSize is 48 in the 32-bit programs the system ships.
static_assert(sizeof(void*) != 4 || sizeof(WNDCLASSEXA) == 48);

int RegisterWndClass(const WNDCLASSA* lpwc)
{
    WNDCLASSEXA wcex;

    wcex.cbSize = sizeof(WNDCLASSEXA);
    wcex.style = lpwc->style;
    wcex.lpfnWndProc = lpwc->lpfnWndProc;
    wcex.cbClsExtra = lpwc->cbClsExtra;
    wcex.cbWndExtra = lpwc->cbWndExtra;
    wcex.hInstance = lpwc->hInstance;
    wcex.hIcon = lpwc->hIcon;
    wcex.hCursor = lpwc->hCursor;
    wcex.hbrBackground = lpwc->hbrBackground;
    wcex.lpszMenuName = lpwc->lpszMenuName;
    wcex.lpszClassName = lpwc->lpszClassName;
    // Looked up through the record's own instance: NULL for variant B, so
    // those programs get no small icon even though they carry one.
    wcex.hIconSm = LoadIconA(lpwc->hInstance, "SMALL");

    return LOWORD(RegisterClassExA(&wcex));
}

INT_PTR CALLBACK AboutDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        return TRUE;

    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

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
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = g_frame.szClassName;
    wc.lpszClassName = g_frame.szClassName;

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

    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
