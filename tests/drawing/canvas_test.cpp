// The canvas module in this process: the device-context state that the
// commands keep between them (own pen, white brush, current position), the
// GDI objects they make and release, and the repaint they ask for.
#include "drawing.h"

#include "shapes.h"
#include "viewport.h"

using namespace dr;

namespace {

class Canvas : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_hwnd);
        CreateCanvas(m_hwnd);
        CreatePens(RGB(255, 0, 0));
    }
    void TearDown() override
    {
        DestroyPens();
        DestroyCanvas();
    }

    // What must hold between any two commands.
    void ExpectRestState(const char* after)
    {
        EXPECT_EQ(GetCurrentObject(g_hdcCanvas, OBJ_PEN), g_hOldPen) << after;
        EXPECT_EQ(GetCurrentObject(g_hdcCanvas, OBJ_BRUSH), GetStockObject(WHITE_BRUSH)) << after;
        EXPECT_EQ(GetCurrentObject(g_hdcCanvas, OBJ_BITMAP), g_hbmCanvas) << after;
    }
    POINT Position()
    {
        POINT pt = {-1, -1};
        GetCurrentPositionEx(g_hdcCanvas, &pt);
        return pt;
    }

    wt::WatchWindow m_watch{200, 150};
    HWND m_hwnd = m_watch.Wnd();
};

}  // namespace

TEST_F(Canvas, StartsWhiteScreenSizedWithItsOwnPen)
{
    EXPECT_EQ(g_cxScreen, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(g_cyScreen, GetSystemMetrics(SM_CYSCREEN));
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(g_hbmCanvas, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, g_cxScreen);
    EXPECT_EQ(bm.bmHeight, g_cyScreen);
    HDC hdcScreen = GetDC(NULL);
    EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(hdcScreen, BITSPIXEL)) << "the screen's format";
    ReleaseDC(NULL, hdcScreen);

    ExpectRestState("CreateCanvas");
    LOGPEN lp{};
    ASSERT_TRUE(GetObjectA(g_hOldPen, sizeof lp, &lp));
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
    EXPECT_LE(lp.lopnWidth.x, 1);
    EXPECT_EQ(lp.lopnColor, kBlack);
    EXPECT_EQ(Position().x, 0);
    EXPECT_EQ(Position().y, 0);
    for (POINT pt : {POINT{0, 0}, POINT{g_cxScreen - 1, g_cyScreen - 1}, POINT{500, 300}})
        EXPECT_EQ(GetPixel(g_hdcCanvas, pt.x, pt.y), kWhite);
}

TEST_F(Canvas, PensAsMade)
{
    const struct {
        HPEN* pen;
        int width;
        COLORREF colour;
    } pens[] = {{&g_hPen1, 1, kRed}, {&g_hPen2, 2, kGreen}, {&g_hPen3, 3, kBlue}, {&g_hPen4, 4, kYellow}};
    for (const auto& p : pens) {
        LOGPEN lp{};
        ASSERT_TRUE(GetObjectA(*p.pen, sizeof lp, &lp));
        EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
        EXPECT_EQ(lp.lopnWidth.x, p.width);
        EXPECT_EQ(lp.lopnColor, p.colour);
    }
}

// Each command also ends by invalidating the whole client area with erase:
// the background goes before the new picture, wherever the view puts it.
TEST_F(Canvas, CommandsKeepTheStateTheOthersRelyOnAndRepaintErased)
{
    const struct {
        const char* name;
        void (*run)(HWND);
        POINT position;  // afterwards; (-1,-1): unchanged
    } steps[] = {
        {"DrawRectangles", DrawRectangles, {-1, -1}},
        {"DrawEllipses", DrawEllipses, {-1, -1}},
        {"DrawLines", DrawLines, {200, 50}},
        {"DrawEllipses", DrawEllipses, {-1, -1}},
        {"DrawRectangles", DrawRectangles, {-1, -1}},
        {"SizeViewport", SizeViewport, {-1, -1}},
        {"MoveViewportOrg", MoveViewportOrg, {-1, -1}},
        {"ClearCanvas", ClearCanvas, {0, 0}},
        {"DrawLines", DrawLines, {200, 50}},
        {"ResetViewport", ResetViewport, {0, 0}},
    };
    RECT client, pending = m_watch.TakeRepaint().rc;
    GetClientRect(m_hwnd, &client);
    ASSERT_TRUE(IsRectEmpty(&pending)) << "nothing to repaint at the start";
    for (const auto& step : steps) {
        POINT before = Position();
        step.run(m_hwnd);
        ExpectRestState(step.name);
        POINT want = step.position.x < 0 ? before : step.position;
        EXPECT_EQ(Position().x, want.x) << step.name;
        EXPECT_EQ(Position().y, want.y) << step.name;
        wt::WatchWindow::Repaint r = m_watch.TakeRepaint();
        EXPECT_TRUE(EqualRect(&r.rc, &client)) << step.name << ": the whole client area";
        EXPECT_TRUE(r.erased) << step.name << ": with the background erased";
    }
    EXPECT_EQ(GetPixel(g_hdcCanvas, 150, 150), kWhite) << "cleared with the white brush";
}

TEST_F(Canvas, PaintCopiesTheCanvasWithOneBlit)
{
    DrawEllipses(m_hwnd);
    HDC hdcScreen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 400, 400);
    HGDIOBJ old = SelectObject(hdc, hbm);
    PatBlt(hdc, 0, 0, 400, 400, BLACKNESS);
    PaintCanvas(hdc);
    EXPECT_EQ(GetPixel(hdc, 75, 240), kBlue);
    EXPECT_EQ(GetPixel(hdc, 150, 150), kGreen);
    EXPECT_EQ(GetPixel(hdc, 399, 0), kWhite);
    SelectObject(hdc, old);
    DeleteObject(hbm);
    DeleteDC(hdc);
    ReleaseDC(NULL, hdcScreen);
}

// No shape command keeps a GDI object. GetGuiResources cannot show it under
// Wine (it reports 0), but a process holds at most about 65,480 GDI objects
// (see wine-notes): a command that kept one object per run could not make
// its brushes any more before this many runs, and would draw wrongly after.
// DrawEllipses makes objects (two brushes a run): it runs more often than
// the limit, here in-process, where a run costs only its drawing.
TEST_F(Canvas, CommandsStillDrawAfterMoreRunsThanAProcessHoldsGdiObjects)
{
    constexpr int kRuns = 66000;
    for (int i = 0; i < kRuns; i++) {
        DrawEllipses(m_hwnd);
        if (i % 1000 == 0) {  // the others keep running between them
            DrawLines(m_hwnd);
            DrawRectangles(m_hwnd);
            ClearCanvas(m_hwnd);
        }
    }
    ExpectRestState("the runs");
    ClearCanvas(m_hwnd);
    DrawEllipses(m_hwnd);
    EXPECT_EQ(GetPixel(g_hdcCanvas, 75, 240), kBlue) << "a brush is still made";
    EXPECT_EQ(GetPixel(g_hdcCanvas, 150, 150), kGreen) << "a brush is still made";
    HBRUSH hbr = CreateSolidBrush(kBlue);
    EXPECT_TRUE(hbr) << "the process can still make objects";
    DeleteObject(hbr);
}
