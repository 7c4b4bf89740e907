// Shared by the tests of the drawing programs: colours, the programs'
// command ids, and questions asked of a captured picture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "canvasids.h"
#include "frameids.h"
#include "wintest.h"

namespace dr {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);           // g_hPen1 in sketchpad, zoompad
constexpr COLORREF kGreyGreen = RGB(55, 100, 80);   // g_hPen1 in shapebar
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Gives the main window a client area of cx x cy and waits for the repaint.
void SetClientSize(wt::App& app, int cx, int cy);
// A fresh program with a client area large enough for every shape.
constexpr int kClientCx = 420, kClientCy = 380;

// A rectangle of the client area as shown once the program's last paint
// has reached the screen; the whole client area.
wt::Image Shown(HWND hwnd, int left, int top, int width, int height);
wt::Image ShownClient(HWND hwnd);

// The canvas part of the client area that the tests compare: 0..359 each way.
constexpr int kPictureCx = 360, kPictureCy = 360;
wt::Image Picture(HWND hwnd, int top = 0);

// Length of the vertical run of colour c in column x that contains row y
// (0 when (x, y) has another colour).
int RunLength(const wt::Image& r, int x, int y, COLORREF c);
// The first pixel that is not white met from (x, y) on in steps of
// (dx, dy), e.g. (0, 1) down a column; (-1, -1) if the scan leaves the
// picture first.
POINT FirstInk(const wt::Image& r, int x, int y, int dx, int dy);
// The smallest rectangle holding every non-white pixel (empty if none).
RECT InkBounds(const wt::Image& r);
// Whether any pixel within distance d (a square) of (x, y) has colour c.
bool Near(const wt::Image& r, int x, int y, int d, COLORREF c);
// Number of pixels of colour c.
int Count(const wt::Image& r, COLORREF c);

std::string Hex(COLORREF c);

}  // namespace dr
