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
