// pagedeck: a tab control whose three pages are modeless dialogs. Each change
// of tab destroys the page shown and makes the new one from its template, so
// a page always opens as it was first made. The Options page carries an
// up-down control on its edit box, two check boxes and a three-part status
// bar that reports them.
#include <windows.h>
#include <commctrl.h>

#include "frame.h"
#include "frameids.h"
#include "resource.h"

constexpr int kUpDownMin = 0;
constexpr int kUpDownMax = 20;
constexpr int kUpDownStart = kUpDownMax / 2;
constexpr const char* kszUpDownStart = "Up-down: 10";

// The number a text ends with ("Up-down: 10" gives 10).
constexpr int TrailingNumber(const char* sz)
{
    int n = 0;
    for (; *sz; sz++)
        n = *sz >= '0' && *sz <= '9' ? n * 10 + (*sz - '0') : 0;
    return n;
}
static_assert(TrailingNumber(kszUpDownStart) == kUpDownStart, "kszUpDownStart shows kUpDownStart");

constexpr int kParts = 3;

HWND g_hMainWnd;
HWND g_hTab;
HWND g_hPage;     // the page shown; NULL when there is none
HWND g_hStatus;   // the Options page's status bar, while that page exists
HWND g_hUpDown;   // the Options page's up-down control, likewise
HWND g_hBuddy;    // the Options page's edit box 103
int g_aPartEdges[kParts];
char g_szStatus[80];

// A check box of the Options page and the status bar part it drives.
struct OptionBox {
    int id;
    int part;
    const char* szOn;
    const char* szOff;
};
constexpr OptionBox g_options[] = {
    {IDC_OPTION1, 1, "Option 1: ON", "Option 1: OFF"},
    {IDC_OPTION2, 2, "Option 2: ON", "Option 2: OFF"},
};

static INT_PTR CALLBACK OptionsPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
static INT_PTR CALLBACK PitchPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
static INT_PTR CALLBACK PageSizePageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The tabs in their order, with the page each one shows.
struct TabPage {
    const char* szTab;
    const char* szTemplate;
    DLGPROC lpfnProc;
};
constexpr TabPage g_tabs[] = {
    {"Options", "MYDB1", OptionsPageProc},
    {"Pitch", "MYDB2", PitchPageProc},
    {"Page Size", "MYDB3", PageSizePageProc},
};

static void SetStatusText(int part, const char* szText)
{
    SendMessageA(g_hStatus, SB_SETTEXTA, part, (LPARAM)szText);
}

// The status bar along the bottom of the Options page: three parts of a
// third of the page's width each, whole pixels, so the last edge may fall
// short of the right side.
static void BuildStatusBar(HWND hDlg)
{
    RECT rc;
    GetClientRect(hDlg, &rc);
    for (int i = 1; i <= kParts; i++)
        g_aPartEdges[i - 1] = (rc.right / kParts) * i;

    g_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE,
                                0, 0, 0, 0, hDlg, (HMENU)0, g_hInst, NULL);
    SendMessageA(g_hStatus, SB_SETPARTS, kParts, (LPARAM)g_aPartEdges);
    SetStatusText(0, kszUpDownStart);
    for (const OptionBox& box : g_options)
        SetStatusText(box.part, box.szOff);
}

static void OpenOptionsPage(HWND hDlg)
{
    BuildStatusBar(hDlg);
    g_hBuddy = GetDlgItem(hDlg, IDC_UPDOWN_EDIT);
    // UDS_ALIGNRIGHT puts the arrows on the edit box's right edge whatever
    // the size given; UDS_SETBUDDYINT writes each position into the box.
    g_hUpDown = CreateUpDownControl(WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                                    10, 10, 50, 50, hDlg, IDC_UPDOWN, g_hInst, g_hBuddy,
                                    kUpDownMax, kUpDownMin, kUpDownStart);
}

// After an up-down step: what the edit box now holds (a text that is no
// number reads as 0).
static void ShowUpDownValue(HWND hDlg)
{
    wsprintfA(g_szStatus, "Up-down: %d", (int)GetDlgItemInt(hDlg, IDC_UPDOWN_EDIT, NULL, TRUE));
    SetStatusText(0, g_szStatus);
}

static void ShowOptionState(HWND hDlg, const OptionBox& box)
{
    BOOL fChecked = SendDlgItemMessageA(hDlg, box.id, BM_GETCHECK, 0, 0) != 0;
    lstrcpyA(g_szStatus, fChecked ? box.szOn : box.szOff);
    SetStatusText(box.part, g_szStatus);
}

static void ResetOptionsPage(HWND hDlg)
{
    SendMessageA(g_hUpDown, UDM_SETPOS, 0, MAKELPARAM(kUpDownStart, 0));
    SetStatusText(0, kszUpDownStart);
    for (const OptionBox& box : g_options)
        SendDlgItemMessageA(hDlg, box.id, BM_SETCHECK, BST_UNCHECKED, 0);
    for (const OptionBox& box : g_options)
        SetStatusText(box.part, box.szOff);
}

static INT_PTR CALLBACK OptionsPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        OpenOptionsPage(hDlg);
        return TRUE;

    case WM_VSCROLL:
        if ((HWND)lParam == g_hUpDown)
            ShowUpDownValue(hDlg);
        return TRUE;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            PostQuitMessage(0);
            return TRUE;
        case IDC_RESET:
            ResetOptionsPage(hDlg);
            return TRUE;
        }
        for (const OptionBox& box : g_options)
            if (LOWORD(wParam) == box.id) {
                ShowOptionState(hDlg, box);
                return TRUE;
            }
        return FALSE;
    }
    return FALSE;
}

// The Pitch and Page Size pages: "OK" ends the program; the radio buttons
// keep their choice themselves.
static INT_PTR EndProgramOnOk(UINT uMsg, WPARAM wParam)
{
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK PitchPageProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    return EndProgramOnOk(uMsg, wParam);
}

static INT_PTR CALLBACK PageSizePageProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    return EndProgramOnOk(uMsg, wParam);
}

static HWND CreatePage(int tab)
{
    return CreateDialogParamA(g_hInst, g_tabs[tab].szTemplate, g_hTab, g_tabs[tab].lpfnProc, 0);
}

static void ChangePage(HWND hwndTab)
{
    if (g_hPage)
        DestroyWindow(g_hPage);  // its status bar and up-down go with it
    int tab = (int)SendMessageA(hwndTab, TCM_GETCURSEL, 0, 0);
    g_hPage = tab >= 0 && tab < (int)CountOf(g_tabs) ? CreatePage(tab) : NULL;
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_NOTIFY:
        if (((LPNMHDR)lParam)->code == TCN_SELCHANGE)
            ChangePage(((LPNMHDR)lParam)->hwndFrom);
        return 0;

    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_EXIT)
            DestroyWindow(g_hMainWnd);
        return 0;  // "&Test!" and "&About MyApp..." do nothing

    case WM_DESTROY:
        if (g_hPage)
            DestroyWindow(g_hPage);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// The tab control with its three tabs, and the first page under it. The tab
// control selects its first tab by itself, without a notification.
static void InitInstance(HWND hWnd)
{
    g_hMainWnd = hWnd;
    InitCommonControls();
    g_hTab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                             20, 20, 325, 250, hWnd, (HMENU)0, g_hInst, NULL);

    TCITEMA tie = {};
    tie.mask = TCIF_TEXT;
    tie.iImage = -1;
    for (int i = 0; i < (int)CountOf(g_tabs); i++) {
        tie.pszText = (LPSTR)g_tabs[i].szTab;
        SendMessageA(g_hTab, TCM_INSERTITEMA, i, (LPARAM)&tie);
    }
    g_hPage = CreatePage(0);
}

const FrameParams g_frame = {
    FRAME_B, "Generic", "Generic Application", MainWindowProc, InitInstance,
};
