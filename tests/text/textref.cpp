/*
 * Draws in memory the text that a program's window should show, then compares that drawing with
 * the window's client area. MeasureFont and AddBlock both take their metrics from MeasureIn, so a
 * measured block and a drawn one agree. A canvas holds one screen-sized bitmap, selected into its
 * DC, and a y position that AddBlock moves down by three lines. ShowsCanvas copies the canvas
 * once, then captures the window repeatedly until the two match or the time runs out.
 */
#include "textref.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tx {

const FontSpec kOwnFont = {"the canvas's own font", NULL, 0, 0};
const FontSpec kCourier = {"Courier New", "Courier New", 14, FW_NORMAL};
const FontSpec kGothic = {"Century Gothic", "Century Gothic", 20, FW_SEMIBOLD};

HFONT MakeFont(const FontSpec& f)
{
    // NULL tells the callers to select nothing, which leaves the DC its initial font.
    if (!f.face)
        return NULL;
    return CreateFontA(f.height, 0, 0, 0, f.weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, f.face);
}

static const char kSecondLine[] = "This is on the next line. ";

static Measure MeasureIn(HDC hdc)
{
    TEXTMETRICA tm;
    SIZE size;
    GetTextMetricsA(hdc, &tm);
    GetTextExtentPoint32A(hdc, kSecondLine, (int)strlen(kSecondLine), &size);
    return Measure{tm.tmHeight, (int)(tm.tmHeight + tm.tmExternalLeading), size.cx};
}

Measure MeasureFont(const FontSpec& f)
{
    HDC hdc = CreateCompatibleDC(NULL);
    HFONT hFont = MakeFont(f);
    HGDIOBJ old = hFont ? SelectObject(hdc, hFont) : NULL;
    Measure m = MeasureIn(hdc);
    if (hFont) {
        // GDI does not delete a font that is still selected, so the old one goes back first.
        SelectObject(hdc, old);
        DeleteObject(hFont);
    }
    DeleteDC(hdc);
    return m;
}

ExpectedCanvas::ExpectedCanvas(COLORREF background)
    : m_cx(GetSystemMetrics(SM_CXSCREEN)), m_cy(GetSystemMetrics(SM_CYSCREEN))
{
    HDC hdcScreen = GetDC(NULL);
    m_hdc = CreateCompatibleDC(hdcScreen);
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would have no colours.
    m_hbm = CreateCompatibleBitmap(hdcScreen, m_cx, m_cy);
    ReleaseDC(NULL, hdcScreen);
    m_hbmOld = SelectObject(m_hdc, m_hbm);
    RECT rc = {0, 0, m_cx, m_cy};
    HBRUSH hbr = CreateSolidBrush(background);
    FillRect(m_hdc, &rc, hbr);
    DeleteObject(hbr);
    SetTextColor(m_hdc, RGB(0, 0, 0));
    SetBkMode(m_hdc, TRANSPARENT);
}

ExpectedCanvas::~ExpectedCanvas()
{
    SelectObject(m_hdc, m_hbmOld);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
}

void ExpectedCanvas::Write(int x, int y, const std::string& text)
{
    TextOutA(m_hdc, x, y, text.c_str(), (int)text.size());
}

Measure ExpectedCanvas::AddBlock(const FontSpec& f)
{
    HFONT hFont = MakeFont(f);
    HGDIOBJ old = hFont ? SelectObject(m_hdc, hFont) : NULL;
    Measure m = MeasureIn(m_hdc);
    int y = m_y;
    Write(0, y, "The font is " + std::to_string(m.tmHeight) + " pixels high.");
    Write(0, y + m.lineHeight, kSecondLine);
    Write(m.width, y + m.lineHeight, "Previous string is " + std::to_string(m.width) + " units long");
    Write(0, y + 2 * m.lineHeight,
          "Screen dimensions: " + std::to_string(m_cx) + " " + std::to_string(m_cy));
    // With a line height of 17 and y at 0, the lines lie at 0, 17 and 34, and the next block
    // starts at 51.
    m_y = y + 3 * m.lineHeight;
    if (hFont) {
        SelectObject(m_hdc, old);
        DeleteObject(hFont);
    }
    return m;
}

wt::Image ExpectedCanvas::Image() const
{
    SelectObject(m_hdc, m_hbmOld);  // GetDIBits wants the bitmap out of the DC
    wt::Image img = wt::BitmapImage(m_hdc, m_hbm, m_cx, m_cy);
    // Back into the DC, or a later AddBlock would draw into the wrong bitmap.
    SelectObject(m_hdc, m_hbm);
    return img;
}

std::string ShowsCanvas(HWND hwnd, const ExpectedCanvas& expected)
{
    wt::Image all = expected.Image(), shown, want;
    std::string diff = "nothing shown";
    // The screen may show a repaint a moment after the program made it.
    wt::WaitFor([&] {
        shown = wt::ClientImage(hwnd);
        want = wt::Crop(all, shown.cx, shown.cy);
        // An empty capture gets a message of its own, so it cannot pass as a match.
        diff = shown.cx ? wt::Differences(shown, want) : "the client area is off the screen";
        return diff.empty();
    }, wt::Scaled(3000));
    if (!diff.empty()) {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "text";
        wt::SaveImage(shown, wt::FailureFile(name, ".shown.png"));
        wt::SaveImage(want, wt::FailureFile(name, ".expected.png"));
    }
    return diff;
}

}  // namespace tx
