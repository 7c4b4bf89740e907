// zoompad: the canvas through the viewport. The window extent is 200, the
// viewport extent starts at 40 and grows by 10 per "&Size"; the origin
// moves by 50 device pixels per "&Org".
#include "drawing.h"

using namespace dr;
using wt::App;
using wt::Image;
using wt::Repeat;

namespace {

// sketchpad's picture after the given commands.
Image SketchpadPicture(std::initializer_list<WORD> ids)
{
    // The program lives only as long as this function, so its scope has ended before the caller
    // starts zoompad; the returned image is all that remains.
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    for (WORD id : ids)
        app.Command(id);
    return Picture(app.Wnd());
}

}  // namespace

TEST(Zoompad, StartsAtOneFifthInTheTopLeftCorner)
{
    RECT full = InkBounds(SketchpadPicture({IDM_LINES}));
    // Guards the comparison below: the scaled bounds say little unless the full-size drawing
    // reaches well across the canvas.
    ASSERT_GT(full.right, 250);

    App app("zoompad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    RECT shown = InkBounds(Picture(app.Wnd()));
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    // With a right bound of 300, say, this gives 300 * 40 / 200 = 60; the one pixel of slack
    // allows for rounding when the picture is shrunk.
    EXPECT_NEAR(shown.right, full.right * 40 / 200, 1);
    EXPECT_NEAR(shown.bottom, full.bottom * 40 / 200, 1);
}

TEST(Zoompad, SixteenSizesShowTheCanvasPixelForPixel)
{
    Image expected = SketchpadPicture({IDM_LINES, IDM_RECTANGLES, IDM_ELLIPSES});

    App app("zoompad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    app.Command(IDM_RECTANGLES);
    app.Command(IDM_ELLIPSES);
    // 40 + 15 * 10 = 190, one step short of the window extent of 200, so the next Size must give
    // the exact match.
    Repeat(app, IDM_SIZE, 15);
    EXPECT_FALSE(Picture(app.Wnd()) == expected) << "extent 190 is not yet 1:1";
    app.Command(IDM_SIZE);
    EXPECT_TRUE(Picture(app.Wnd()) == expected);
}

class ZoompadOrg : public testing::TestWithParam<int> {};

TEST_P(ZoompadOrg, MovesThePictureBy50Pixels)
{
    App app("zoompad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    app.Command(IDM_ELLIPSES);
    Repeat(app, IDM_SIZE, GetParam());
    Image before = Shown(app.Wnd(), 0, 0, 300, 300);
    app.Command(IDM_ORG);
    // The same 300 x 300 area, read 50 further right and down; it ends at 350, still inside the
    // 420 x 380 client area.
    Image after = Shown(app.Wnd(), 50, 50, 300, 300);
    EXPECT_TRUE(before.px == after.px);
    Image corner = Shown(app.Wnd(), 0, 0, 50, 50);
    EXPECT_EQ(Count(corner, kWhite), 50 * 50) << "the background left and above";
}

// The viewport extents are 40, 70, 200 and 240: reduced, 1:1 and enlarged. The shift must stay 50
// at each, unscaled.
INSTANTIATE_TEST_SUITE_P(Sizes, ZoompadOrg, testing::Values(0, 3, 16, 20),
                         [](const auto& info) { return "after" + std::to_string(info.param) + "Sizes"; });

TEST(Zoompad, ResetGivesTheStartViewOnAWhiteCanvas)
{
    App app("zoompad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    Image start = Picture(app.Wnd());
    app.Command(IDM_LINES);  // the current position is now (200,50)
    Repeat(app, IDM_SIZE, 3);
    Repeat(app, IDM_ORG, 2);
    // Reset has three things to undo here: the extent of 70, the origin at (100,100) and the moved
    // current position. Any one left over would change the final picture.
    app.Command(IDM_RESET);
    EXPECT_EQ(Count(ShownClient(app.Wnd()), kWhite), kClientCx * kClientCy);
    app.Command(IDM_LINES);
    EXPECT_TRUE(Picture(app.Wnd()) == start) << "start view, first segment from (0,0)";
}

TEST(Zoompad, ClearKeepsTheView)
{
    App app("zoompad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    Repeat(app, IDM_SIZE, 16);
    app.Command(IDM_ORG);
    app.Command(IDM_LINES);
    Image zoomed = Picture(app.Wnd());
    app.Command(IDM_CLEAR);
    EXPECT_EQ(Count(ShownClient(app.Wnd()), kWhite), kClientCx * kClientCy);
    // Matches only if Clear kept extent and origin yet put the current position back to (0,0).
    app.Command(IDM_LINES);
    EXPECT_TRUE(Picture(app.Wnd()) == zoomed);
}
