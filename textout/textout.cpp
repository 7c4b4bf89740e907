#include "textout.h"

#include <string.h>

#include "canvas.h"

int g_xText = 0;
int g_yText = 0;

void DrawTestText(HWND hWnd)
{
    char szText[256];
    TEXTMETRICA tm;
    SIZE size;
    int cyLine;

    SetTextColor(g_hdcCanvas, RGB(0, 0, 0));
    SetBkMode(g_hdcCanvas, TRANSPARENT);  // the white canvas shows between the letters

    // One reading of the font serves all three lines.
    GetTextMetricsA(g_hdcCanvas, &tm);
    cyLine = tm.tmHeight + tm.tmExternalLeading;

    wsprintfA(szText, "The font is %ld pixels high.", tm.tmHeight);
    TextOutA(g_hdcCanvas, g_xText, g_yText, szText, (int)strlen(szText));
    g_yText += cyLine;

    strcpy(szText, "This is on the next line. ");
    TextOutA(g_hdcCanvas, g_xText, g_yText, szText, (int)strlen(szText));
    // Its width, trailing space included, is where the line goes on.
    GetTextExtentPoint32A(g_hdcCanvas, szText, (int)strlen(szText), &size);

    wsprintfA(szText, "Previous string is %ld units long", size.cx);
    g_xText = size.cx;
    TextOutA(g_hdcCanvas, g_xText, g_yText, szText, (int)strlen(szText));
    g_yText += cyLine;
    g_xText = 0;

    wsprintfA(szText, "Screen dimensions: %d %d", g_cxScreen, g_cyScreen);
    TextOutA(g_hdcCanvas, g_xText, g_yText, szText, (int)strlen(szText));
    g_yText += cyLine;

    InvalidateRect(hWnd, NULL, TRUE);
}
