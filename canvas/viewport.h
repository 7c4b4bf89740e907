// A scalable, movable view of the canvas: the paint DC maps a fixed window
// extent of 200 x 200 onto a viewport extent and origin that menu commands
// change. The canvas keeps its pixel mapping; only the final BitBlt is
// stretched.
#pragma once

#include <windows.h>

extern int g_xViewportExt;  // device units; equal to g_yViewportExt
extern int g_yViewportExt;
extern int g_xViewportOrg;  // device units; equal to g_yViewportOrg
extern int g_yViewportOrg;

// WM_CREATE: the start scale, 40/200. The origin starts at 0 by itself.
void InitViewport();
// WM_PAINT: the canvas through the current view.
void PaintViewport(HWND hWnd);

void SizeViewport(HWND hWnd);     // 10/200 larger
void MoveViewportOrg(HWND hWnd);  // 50 pixels right and down
void ResetViewport(HWND hWnd);    // start view on a cleared canvas

// Runs the view command with menu identifier id (canvasids.h); false when
// id is none of them.
bool DoViewportCommand(HWND hWnd, WORD id);
