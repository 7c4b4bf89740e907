// typecase: backtext with two fonts of its own. "&Change font" selects the
// next font of a cycle into the canvas (its own, Courier New, Century
// Gothic); the lines that "&Test!" writes next are drawn, measured and
// spaced in that font.
#include <windows.h>

#include "canvas.h"
#include "frame.h"
#include "frameids.h"
#include "resource.h"
#include "textout.h"

static HFONT g_hFontCourier;
static HFONT g_hFontGothic;
static HFONT g_hOldFont;     // the canvas's own font, while another is selected
static int g_fontChoice = 0; // 0 the canvas's own, 1 Courier New, 2 Century Gothic

// Heights are positive: the cell height in logical units, here pixels. A
// face the system lacks is replaced by its font mapper's closest match.
static void CreateFonts()
{
    g_hFontCourier = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                 "Courier New");
    g_hFontGothic = CreateFontA(20, 0, 0, 0, FW_SEMIBOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                "Century Gothic");
}

// Shows nothing by itself: the next "&Test!" writes in the new font.
static void ChangeFont()
{
    switch (g_fontChoice) {
    case 0:
        g_hOldFont = (HFONT)SelectObject(g_hdcCanvas, g_hFontCourier);
        g_fontChoice = 1;
        break;
    case 1:
        SelectObject(g_hdcCanvas, g_hFontGothic);
        g_fontChoice = 2;
        break;
    case 2:
        SelectObject(g_hdcCanvas, g_hOldFont);
        g_fontChoice = 0;
        break;
    }
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    PAINTSTRUCT ps;

    switch (uMsg) {
    case WM_CREATE:
        CreateCanvas(hWnd);  // text only: no pens
        CreateFonts();
        return 0;

    case WM_PAINT:
        BeginPaint(hWnd, &ps);
        PaintCanvas(ps.hdc);
        EndPaint(hWnd, &ps);
        return 0;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_EXIT:
            DestroyWindow(hWnd);
            break;
        case IDM_TEST:
            DrawTestText(hWnd);
            break;
        case IDM_CHANGEFONT:
            ChangeFont();
            break;
        case IDM_ABOUT:
            DialogBoxParamA(g_hInst, "AboutBox", hWnd, AboutDlgProc, 0);
            break;
        }
        return 0;

    case WM_DESTROY:
        // Only the canvas DC goes, whichever font it holds; the fonts live
        // until the process ends.
        DestroyCanvas();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp",
    " Fonts \xF4\xF8\xF7 10.12",  // "פרק" (Hebrew "chapter"), code page 1255 bytes
    MainWindowProc, NULL,
};
