// The off-screen canvas: a memory device context holding a bitmap as large
// as the screen. Commands draw into it once; WM_PAINT only copies it to the
// window, so the picture survives covering, minimising and resizing.
//
// Between commands the canvas has selected its bitmap, the white stock
// brush and its own pen (the one a new memory DC comes with); a routine
// that selects anything else puts these back before it returns.
#pragma once

#include <windows.h>

extern int g_cxScreen;        // canvas size in pixels: the screen's, taken
extern int g_cyScreen;        // once at creation
extern HDC g_hdcCanvas;       // the memory DC
extern HBITMAP g_hbmCanvas;   // its bitmap, selected for the DC's whole life

// Makes the canvas for the main window (WM_CREATE): white, current position
// (0,0), the white brush selected.
void CreateCanvas(HWND hWnd);
// Copies the whole canvas to a paint DC with one BitBlt at logical (0,0);
// the DC's mapping decides where and how large it lands.
void PaintCanvas(HDC hdc);
// Deletes the canvas DC (WM_DESTROY). The bitmap lives until the process ends.
void DestroyCanvas();
