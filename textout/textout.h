// Measured lines of text written into the off-screen canvas (canvas.h):
// each call adds three lines below the ones already there.
#pragma once

#include <windows.h>

extern int g_xText;  // where the next text goes on the canvas; g_yText only
extern int g_yText;  // grows, g_xText is 0 between calls

// Writes, in the canvas's current font, black on a transparent background:
// the font's height; a line continued at the measured width of its first
// part; the screen size. Each line is tmHeight + tmExternalLeading below the
// one before. Then invalidates hWnd, which shows the canvas when it paints.
void DrawTestText(HWND hWnd);
