// server: a named-pipe relay with a status window. This file holds the
// start-up, the window and the painting of one row per client.
#include "server.h"

#include "resource.h"

// The four row pictures, by [last row][live].
constexpr const char* kRowBitmaps[2][2] = {{"MidDead", "MidLive"}, {"EndDead", "EndLive"}};
constexpr int ROW_HEIGHT = 32, PICTURE_X = 20, NAME_X = 60, NAME_DY = 10;

// Draws one bitmap at (x, y) of hdc, its size converted to hdc's units.
static void DrawPicture(HDC hdc, HBITMAP hbm, int x, int y)
{
    HDC hdcMem = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hdcMem, hbm);
    SetMapMode(hdcMem, GetMapMode(hdc));
    BITMAP bm = {};  // a failed GetObjectA leaves it empty: nothing is copied
    GetObjectA(hbm, sizeof bm, &bm);
    POINT size = {bm.bmWidth, bm.bmHeight};
    DPtoLP(hdc, &size, 1);
    POINT origin = {0, 0};
    DPtoLP(hdcMem, &origin, 1);
    BitBlt(hdc, x, y, size.x, size.y, hdcMem, origin.x, origin.y, SRCCOPY);
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
}

// The rows first to end - 1 of count that meet hdc's clip box, the part
// being painted. The DC would clip the others away, but only after each
// had cost its calls.
static void RowsToPaint(HDC hdc, UINT count, UINT* pFirst, UINT* pEnd)
{
    RECT rcClip;
    GetClipBox(hdc, &rcClip);
    // (No min or max: mingw-w64's headers define neither for C++.)
    LONG top = rcClip.top > 0 ? rcClip.top : 0, bottom = rcClip.bottom > 0 ? rcClip.bottom : 0;
    UINT end = (UINT)((bottom + ROW_HEIGHT - 1) / ROW_HEIGHT);
    *pFirst = (UINT)(top / ROW_HEIGHT);
    *pEnd = end < count ? end : count;
}

void PaintClients(HDC hdc)
{
    HBITMAP hbm[2][2];
    for (int end = 0; end < 2; end++)
        for (int live = 0; live < 2; live++)
            hbm[end][live] = LoadBitmapA(g_hInst, kRowBitmaps[end][live]);

    UINT count = PublishedCount(), rowFirst, rowEnd;
    RowsToPaint(hdc, count, &rowFirst, &rowEnd);
    for (UINT i = rowFirst; i < rowEnd; i++) {
        // Copy the fields under the lock; draw outside it.
        char szName[NAME_CHARS + 1];
        EnterCriticalSection(&g_csNameAndLive);
        BOOL fLive = g_clients[i].fLive;
        lstrcpyA(szName, g_clients[i].szName);
        LeaveCriticalSection(&g_csNameAndLive);

        int y = ROW_HEIGHT * (int)i;
        DrawPicture(hdc, hbm[i == count - 1][fLive != FALSE], PICTURE_X, y);
        TextOutA(hdc, NAME_X, y + NAME_DY, szName, lstrlenA(szName));
    }

    for (auto& pair : hbm)
        for (HBITMAP h : pair)
            DeleteObject(h);
}

static void StartFirstPipeThread(HWND hwnd)
{
    g_hMainWnd = hwnd;
    StartPipeThread(hwnd);
}

static void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintClients(hdc);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        StartFirstPipeThread(hwnd);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Named pipes need the Windows NT family: elsewhere only a box.
static bool RunsOnNT()
{
    OSVERSIONINFOA osvi = {};
    osvi.dwOSVersionInfoSize = sizeof osvi;
    GetVersionExA(&osvi);
    if (osvi.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return true;
    char szText[255];
    LoadStringA(g_hInst, IDS_NOTNT, szText, sizeof szText);
    MessageBoxA(NULL, szText, "DAZORA32", MB_ICONERROR);
    return false;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    g_hInst = hInstance;
    if (!RunsOnNT())
        return 0;
    InitClientTable();

    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, "npserver");
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = "PipeMenu";
    wc.lpszClassName = "PipeWClass";
    RegisterClassA(&wc);

    char szTitle[255];
    LoadStringA(hInstance, IDS_TITLE, szTitle, sizeof szTitle);
    HWND hwnd = CreateWindowExA(0, "PipeWClass", szTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                                hInstance, NULL);
    if (!hwnd)
        return 0;
    ShowWindow(hwnd, nCmdShow);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0))
        DispatchMessageA(&msg);
    return (int)msg.wParam;
}
