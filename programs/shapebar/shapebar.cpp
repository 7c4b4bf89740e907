// shapebar: zoompad with a toolbar whose buttons repeat six menu commands,
// with tooltips, an About button marked while the About box is open, and
// menu commands that hide and show the toolbar.
#include <windows.h>
#include <commctrl.h>

#include "canvasids.h"
#include "frame.h"
#include "frameids.h"
#include "resource.h"
#include "shapes.h"
#include "viewport.h"

static HWND g_hToolbar;

// The buttons from left to right: image index and command identifier. A
// button sends its menu item's WM_COMMAND.
struct ButtonRow {
    int iBitmap;
    int idCommand;
    BYTE fsStyle;
};
static constexpr ButtonRow kButtons[] = {
    {0, IDM_LINES, TBSTYLE_BUTTON},
    {1, IDM_RECTANGLES, TBSTYLE_BUTTON},
    {2, IDM_ELLIPSES, TBSTYLE_BUTTON},
    {0, 0, TBSTYLE_SEP},
    {3, IDM_SIZE, TBSTYLE_BUTTON},
    {4, IDM_ORG, TBSTYLE_BUTTON},
    {0, 0, TBSTYLE_SEP},
    {5, IDM_ABOUT, TBSTYLE_BUTTON},
};
static TBBUTTON g_tbButtons[CountOf(kButtons)];
static_assert(sizeof(void*) != 4 || sizeof(TBBUTTON) == 20);

// The tooltip of each button, by command identifier. Static: the toolbar
// reads the text after the notification handler has returned.
struct TipRow {
    UINT_PTR idFrom;
    const char* szText;
};
static constexpr TipRow kTips[] = {
    {IDM_LINES, "Lines"},
    {IDM_RECTANGLES, "Rectangles"},
    {IDM_ELLIPSES, "Ellipses"},
    {IDM_SIZE, "Change size"},
    {IDM_ORG, "Change Org"},
    {IDM_ABOUT, "About "},
};

static const DWORD kToolbarStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS;
static_assert(kToolbarStyle == 0x50800100);

static void InitToolbarButtons()
{
    for (size_t i = 0; i < CountOf(kButtons); i++) {
        ZeroMemory(&g_tbButtons[i], sizeof(TBBUTTON));  // the reserved bytes
        g_tbButtons[i].iBitmap = kButtons[i].iBitmap;
        g_tbButtons[i].idCommand = kButtons[i].idCommand;
        g_tbButtons[i].fsState = TBSTATE_ENABLED;
        g_tbButtons[i].fsStyle = kButtons[i].fsStyle;
        g_tbButtons[i].dwData = 0;
        g_tbButtons[i].iString = 0;
    }
}

// Between creating the main window and showing it.
static void CreateToolbar(HWND hWnd)
{
    InitToolbarButtons();
    InitCommonControls();
    // Eight images announced, six in the bitmap: the buttons use 0 to 5.
    // Without a placement style the toolbar lies along the client area's top.
    g_hToolbar = CreateToolbarEx(hWnd, kToolbarStyle, IDC_TOOLBAR, 8, g_hInst, IDB_TOOLBAR,
                                 g_tbButtons, (int)CountOf(g_tbButtons), 0, 0, 16, 16,
                                 sizeof(TBBUTTON));
}

// TTN_NEEDTEXTA only: the main window is an ANSI window, so the tooltip
// asks in ANSI. Identifiers without a tip leave the record as it is.
static void SetToolTipText(NMHDR* pnmh)
{
    if (pnmh->code != TTN_NEEDTEXTA)
        return;
    TOOLTIPTEXTA* pttt = (TOOLTIPTEXTA*)pnmh;
    for (const TipRow& tip : kTips)
        if (tip.idFrom == pnmh->idFrom)
            pttt->lpszText = const_cast<LPSTR>(tip.szText);
}

// The About button looks pressed exactly while the modal box is open,
// however it was opened and closed.
static void ShowAboutBox(HWND hWnd)
{
    SendMessageA(g_hToolbar, TB_CHECKBUTTON, IDM_ABOUT, MAKELPARAM(TRUE, 0));
    DialogBoxParamA(g_hInst, "AboutBox", hWnd, AboutDlgProc, 0);
    SendMessageA(g_hToolbar, TB_CHECKBUTTON, IDM_ABOUT, MAKELPARAM(FALSE, 0));
}

static void RunCommand(HWND hWnd, WORD id)
{
    switch (id) {
    case IDM_EXIT:
        DestroyWindow(hWnd);
        break;
    case IDM_ABOUT:
        ShowAboutBox(hWnd);
        break;
    case IDM_HIDE:
        ShowWindow(g_hToolbar, SW_HIDE);
        break;
    case IDM_SHOW:
        ShowWindow(g_hToolbar, SW_RESTORE);
        break;
    default:
        // Lines, Rectangles, Ellipses, Clear; else Size, Org, Reset.
        if (!DoShapeCommand(hWnd, id))
            DoViewportCommand(hWnd, id);
        break;
    }
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateCanvas(hWnd);
        CreatePens(RGB(55, 100, 80));  // dark grey-green
        InitViewport();
        return 0;

    case WM_PAINT:
        PaintViewport(hWnd);
        return 0;

    case WM_NOTIFY:
        SetToolTipText((NMHDR*)lParam);
        return 0;

    case WM_COMMAND:
        RunCommand(hWnd, LOWORD(wParam));
        return 0;  // every command, without DefWindowProcA

    case WM_DESTROY:
        DestroyPens();
        DestroyCanvas();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp", "\xF4\xF8\xF7 12 shapebar with tooltips ", MainWindowProc,  // "פרק"
    CreateToolbar,
};
