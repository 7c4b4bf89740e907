// The fonts of typecase as this process makes them, and the canvas that
// backtext and typecase should show, drawn here from this process's own
// measurements of those fonts.
#pragma once

#include <windows.h>

#include <string>

#include "wintest.h"

namespace tx {

struct FontSpec {
    const char* name;  // for messages
    const char* face;  // NULL: the canvas's own font, the one a memory DC starts with
    int height;
    int weight;
};
extern const FontSpec kOwnFont, kCourier, kGothic;

// The font as typecase makes it (NULL for the canvas's own).
HFONT MakeFont(const FontSpec& f);

struct Measure {
    LONG tmHeight;    // as "The font is %ld pixels high." reports it
    int lineHeight;   // tmHeight + tmExternalLeading
    LONG width;       // of "This is on the next line. ", trailing space included
};
// The font's metrics in a memory DC of this process.
Measure MeasureFont(const FontSpec& f);

// A canvas as large as the screen, white as the programs' or of another
// colour, and the text that each "&Test!" should add to it.
class ExpectedCanvas {
public:
    explicit ExpectedCanvas(COLORREF background = RGB(255, 255, 255));
    ~ExpectedCanvas();
    ExpectedCanvas(const ExpectedCanvas&) = delete;
    ExpectedCanvas& operator=(const ExpectedCanvas&) = delete;

    // The three lines of one "&Test!" in font f, below those before.
    Measure AddBlock(const FontSpec& f);
    int Bottom() const { return m_y; }  // where the next block starts
    wt::Image Image() const;

private:
    void Write(int x, int y, const std::string& text);
    HDC m_hdc;
    HBITMAP m_hbm;
    HGDIOBJ m_hbmOld;
    int m_cx, m_cy, m_y = 0;
};

// Waits until the program's client area shows the top-left part of the
// expected canvas; "" then, else what differs (and both pictures saved
// under out/failures).
std::string ShowsCanvas(HWND hwnd, const ExpectedCanvas& expected);

}  // namespace tx
