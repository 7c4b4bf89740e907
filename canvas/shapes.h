// The canvas's four pens and its shape commands, for the drawing programs.
// Each command draws into the canvas once and invalidates the whole client
// area with erase; the next WM_PAINT shows the result.
#pragma once

#include <windows.h>

#include "canvas.h"

extern HPEN g_hPen1;       // solid, 1 px, the colour CreatePens is given
extern HPEN g_hPen2;       // solid, 2 px, green
extern HPEN g_hPen3;       // solid, 3 px, blue
extern HPEN g_hPen4;       // solid, 4 px, yellow
extern HPEN g_hOldPen;     // the canvas's own pen: black, 1 px
extern HBRUSH g_hOldBrush; // the brush a command replaced (the white one)

// Right after CreateCanvas (WM_CREATE).
void CreatePens(COLORREF crPen1);
// First at WM_DESTROY, before DestroyCanvas.
void DestroyPens();

void DrawLines(HWND hWnd);       // dot, coloured zigzag, arc and spokes
void DrawRectangles(HWND hWnd);  // outlines only
void DrawEllipses(HWND hWnd);    // blue and green fills, a pie
void ClearCanvas(HWND hWnd);     // white, current position back to (0,0)

// Runs the shape command with menu identifier id (canvasids.h); false when
// id is none of them.
bool DoShapeCommand(HWND hWnd, WORD id);
