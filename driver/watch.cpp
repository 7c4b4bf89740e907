// A window of the test's own for routines under test that invalidate the
// window they draw for.
#include "wintest.h"

namespace wt {

namespace {
const char kWatchClass[] = "wintestWatch";
}

WatchWindow::WatchWindow(int cx, int cy)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = kWatchClass;
    RegisterClassA(&wc);  // fails harmlessly once registered

    // Shown, so that it has an update region; off the screen, so that no
    // other window's coming or going exposes it.
    RECT rc = {0, 0, cx, cy};
    AdjustWindowRectEx(&rc, WS_POPUP, FALSE, WS_EX_TOOLWINDOW);
    m_hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWatchClass, "watch",
                             WS_POPUP | WS_VISIBLE, -4 * cx - 1000, -4 * cy - 1000,
                             rc.right - rc.left, rc.bottom - rc.top, NULL, NULL, wc.hInstance,
                             NULL);
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, (LONG_PTR)this);
    TakeRepaint();  // the first paint, of its showing
}

WatchWindow::~WatchWindow()
{
    DestroyWindow(m_hwnd);
}

WatchWindow::Repaint WatchWindow::TakeRepaint()
{
    Repaint r{};
    GetUpdateRect(m_hwnd, &r.rc, FALSE);
    m_erased = false;
    UpdateWindow(m_hwnd);  // WM_PAINT at once, if anything is invalid
    r.erased = m_erased;
    return r;
}

LRESULT CALLBACK WatchWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WatchWindow* self = (WatchWindow*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    PAINTSTRUCT ps;
    switch (msg) {
    case WM_ERASEBKGND:
        if (self)
            self->m_erased = true;
        return 1;
    case WM_PAINT:
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace wt
