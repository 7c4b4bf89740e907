// sliderbox: "&Test!" opens a modal dialog whose up-down control and trackbar
// share one value, 0 to 10, through the edit box between them.
#include <windows.h>
#include <commctrl.h>

#include "frame.h"
#include "frameids.h"
#include "resource.h"
#include "sliderbox.h"

constexpr int kTrackMin = 0;
constexpr int kTrackMax = 10;
constexpr int kTrackStart = kTrackMax / 2;

// The dialog's controls, while it is open.
HWND g_hEdit;
HWND g_hUpDown;
HWND g_hTrack;

static void OpenTrackDialog(HWND hDlg)
{
    g_hEdit = GetDlgItem(hDlg, IDC_TRACK_EDIT);
    // No UDS_WRAP: the arrows stop at the bounds. UDS_SETBUDDYINT writes each
    // position into the edit box and reads the box before each step.
    g_hUpDown = CreateUpDownControl(WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                                    10, 10, 50, 50, hDlg, IDC_TRACK_SPIN, g_hInst, g_hEdit,
                                    kTrackMax, kTrackMin, kTrackStart);
    g_hTrack = CreateWindowExA(0, TRACKBAR_CLASSA, "Trackbar",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TBS_AUTOTICKS,
                               0, 70, 200, 30, hDlg, (HMENU)0, g_hInst, NULL);
    SendMessageA(g_hTrack, TBM_SETRANGE, TRUE, MAKELPARAM(kTrackMin, kTrackMax));
    SendMessageA(g_hTrack, TBM_SETPOS, TRUE, kTrackStart);
}

// The trackbar moved (line, page, thumb, Home, End): show its position.
static void CopyTrackToEdit(HWND hDlg)
{
    SetDlgItemInt(hDlg, IDC_TRACK_EDIT, (UINT)SendMessageA(g_hTrack, TBM_GETPOS, 0, 0), TRUE);
}

// The up-down stepped and wrote the edit box: move the thumb there (the
// trackbar keeps a value outside its range inside it).
static void CopyEditToTrack(HWND hDlg)
{
    int value = (int)GetDlgItemInt(hDlg, IDC_TRACK_EDIT, NULL, TRUE);
    SendMessageA(g_hTrack, TBM_SETPOS, TRUE, value);
}

INT_PTR CALLBACK TrackDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        OpenTrackDialog(hDlg);
        return TRUE;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:      // Enter while no push button has the focus
        case IDCANCEL:  // "Cancel", Esc, the close box
            EndDialog(hDlg, LOWORD(wParam));  // the result is the id: 1 or 2
            break;
        }
        return TRUE;

    case WM_HSCROLL:
        // TB_LINEUP to TB_BOTTOM carry the value, TB_THUMBTRACK included;
        // TB_ENDTRACK does not.
        if ((HWND)lParam == g_hTrack && LOWORD(wParam) <= TB_BOTTOM)
            CopyTrackToEdit(hDlg);
        return TRUE;

    case WM_VSCROLL:
        if ((HWND)lParam == g_hUpDown)
            CopyEditToTrack(hDlg);
        return TRUE;
    }
    return FALSE;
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
            DialogBoxParamA(g_hInst, "TestDialog", hWnd, TrackDlgProc, 0);
            break;
        }
        return 0;  // "&About My Application..." does nothing

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static void InitInstance(HWND)
{
    InitCommonControls();
}

const FrameParams g_frame = {
    FRAME_A, "DlgBox", "Dialog Box", MainWindowProc, InitInstance,
};
