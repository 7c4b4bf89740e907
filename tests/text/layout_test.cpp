// DrawTestText in this process, on a canvas of the test's own: what the
// programs' white canvas in a face without external leading cannot show.
// The lines step by tmHeight + tmExternalLeading, in a face that has
// external leading; the text is black and leaves the background between
// its letters, on a grey canvas whose DC was left with another colour and
// an opaque background.
#include <gtest/gtest.h>

#include "canvas.h"
#include "textout.h"
#include "textref.h"

namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);

// A free face of the Wine root's fonts whose metrics carry external
// leading (two pixels at this size), as many Windows faces do.
const tx::FontSpec kLeadingFont = {"Liberation Serif", "Liberation Serif", 40, FW_NORMAL};

class TextLayout : public testing::Test {
protected:
    void SetUp() override
    {
        CreateCanvas(m_watch.Wnd());
        RECT rc = {0, 0, g_cxScreen, g_cyScreen};
        HBRUSH hbr = CreateSolidBrush(kGrey);
        FillRect(g_hdcCanvas, &rc, hbr);
        DeleteObject(hbr);
        g_xText = g_yText = 0;
        m_watch.TakeRepaint();
    }
    void TearDown() override
    {
        if (m_hFont) {
            SelectObject(g_hdcCanvas, m_hOldFont);
            DeleteObject(m_hFont);
        }
        DestroyCanvas();
        DeleteObject(g_hbmCanvas);
    }

    void SelectFont(const tx::FontSpec& f)
    {
        m_hFont = tx::MakeFont(f);
        m_hOldFont = SelectObject(g_hdcCanvas, m_hFont);
    }

    // The whole canvas as it is now.
    wt::Image Canvas()
    {
        HDC hdc = CreateCompatibleDC(g_hdcCanvas);
        HBITMAP hbm = CreateCompatibleBitmap(g_hdcCanvas, g_cxScreen, g_cyScreen);
        HGDIOBJ old = SelectObject(hdc, hbm);
        BitBlt(hdc, 0, 0, g_cxScreen, g_cyScreen, g_hdcCanvas, 0, 0, SRCCOPY);
        SelectObject(hdc, old);
        wt::Image img = wt::BitmapImage(hdc, hbm, g_cxScreen, g_cyScreen);
        DeleteObject(hbm);
        DeleteDC(hdc);
        return img;
    }

    wt::WatchWindow m_watch{200, 100};
    HFONT m_hFont = NULL;
    HGDIOBJ m_hOldFont = NULL;
};

}  // namespace

TEST_F(TextLayout, LinesStepByTheHeightAndTheExternalLeading)
{
    tx::Measure m = tx::MeasureFont(kLeadingFont);
    ASSERT_GT(m.lineHeight, m.tmHeight) << "the face has no external leading here: the "
                                           "step cannot tell tmHeight from the line height";
    SelectFont(kLeadingFont);
    DrawTestText(m_watch.Wnd());

    tx::ExpectedCanvas expected(kGrey);
    expected.AddBlock(kLeadingFont);
    EXPECT_EQ(wt::Differences(Canvas(), expected.Image()), "");
    EXPECT_EQ(g_yText, 3 * m.lineHeight) << "where the next call writes";
    EXPECT_EQ(g_xText, 0);
}

TEST_F(TextLayout, BlackTransparentTextWhateverTheCanvasWasSetTo)
{
    SetTextColor(g_hdcCanvas, RGB(255, 0, 0));
    SetBkColor(g_hdcCanvas, RGB(255, 255, 255));
    SetBkMode(g_hdcCanvas, OPAQUE);
    DrawTestText(m_watch.Wnd());

    tx::ExpectedCanvas expected(kGrey);
    expected.AddBlock(tx::kOwnFont);
    EXPECT_EQ(wt::Differences(Canvas(), expected.Image()), "");

    // And the window is to show it: all of it, the background erased first.
    RECT client;
    GetClientRect(m_watch.Wnd(), &client);
    wt::WatchWindow::Repaint r = m_watch.TakeRepaint();
    EXPECT_TRUE(EqualRect(&r.rc, &client)) << "the whole client area";
    EXPECT_TRUE(r.erased) << "with the background erased";
}
