// sketchpad: what each shape command draws, read from the window as shown
// (canvas pixel (x, y) is client pixel (x, y)).
#include "drawing.h"

#include <cmath>

using namespace dr;
using wt::App;
using wt::Image;

namespace {

// A straight stroke of the Lines zigzag and where to measure it: columns
// from..to, away from every crossing.
struct Stroke {
    const char* name;
    COLORREF colour;
    double run;  // expected pixels per column: the pen's width / cos(slope)
    int x0, y0, x1, y1;
    int from, to;
};

double YAt(const Stroke& s, int x)
{
    return s.y0 + (double)(s.y1 - s.y0) * (x - s.x0) / (s.x1 - s.x0);
}

// The average run of the stroke's colour per column, near the stroke's centre line.
double MeanRun(const Image& r, const Stroke& s)
{
    int sum = 0, n = 0;
    for (int x = s.from; x <= s.to; x++, n++) {
        int y = (int)std::lround(YAt(s, x));
        for (int d = 0; d <= 3; d++) {
            int run = std::max(RunLength(r, x, y - d, s.colour), RunLength(r, x, y + d, s.colour));
            if (run) {
                sum += run;
                break;
            }
        }
    }
    return (double)sum / n;
}

}  // namespace

TEST(Sketchpad, LinesOnAFreshCanvas)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    Image r = Picture(app.Wnd());

    // The dot, two pixels high.
    EXPECT_EQ(r.At(40, 13), kWhite);
    EXPECT_EQ(r.At(40, 14), kBlack);
    EXPECT_EQ(r.At(40, 15), kBlack);
    EXPECT_EQ(r.At(40, 16), kWhite);

    // The first segment runs from the fresh current position (0,0) to
    // (100,50) with the canvas's own pen: y = x / 2.
    for (int x = 0; x < 100; x += 2)
        EXPECT_EQ(r.At(x, x / 2), kBlack) << "at x=" << x;

    // The zigzag: colour and width of each pen.
    const Stroke zigzag[] = {
        {"g_hPen2", kGreen, 2 * std::sqrt(1.25), 100, 50, 200, 100, 110, 170},
        {"g_hPen4", kYellow, 4 * std::sqrt(1.25), 200, 100, 0, 200, 20, 115},
        {"g_hPen3", kBlue, 3, 0, 200, 200, 200, 30, 180},
        {"g_hPen1", kRed, 1, 200, 200, 0, 0, 60, 120},
    };
    for (const Stroke& s : zigzag) {
        int mid = (s.from + s.to) / 2;
        EXPECT_TRUE(Near(r, mid, (int)std::lround(YAt(s, mid)), 1, s.colour))
            << s.name << " should be " << Hex(s.colour);
        EXPECT_NEAR(MeanRun(r, s), s.run, 0.6) << s.name << ": pixels per column";
    }

    // The arc of the circle about (150,150) with radius 150: open at the
    // top, closed at the left, bottom and right; and the two spokes.
    for (int y = 0; y < 60; y++)
        EXPECT_NE(r.At(150, y), kBlack) << "gap at the top, y=" << y;
    EXPECT_TRUE(Near(r, 1, 150, 2, kBlack)) << "left";
    EXPECT_TRUE(Near(r, 150, 298, 2, kBlack)) << "bottom";
    EXPECT_TRUE(Near(r, 298, 150, 2, kBlack)) << "right";
    EXPECT_TRUE(Near(r, 75, 100, 1, kBlack)) << "spoke to (0,50)";
    EXPECT_TRUE(Near(r, 175, 100, 1, kBlack)) << "spoke to (200,50)";
}

TEST(Sketchpad, SecondLinesStartsWhereTheFirstEnded)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    Image first = Picture(app.Wnd());
    app.Command(IDM_LINES);
    Image second = Picture(app.Wnd());

    // Only the first segment moves: from (200,50) to (100,50), black.
    // (Its left end lies under the 2-pixel green segment drawn next.)
    for (int x = 105; x < 200; x++)
        EXPECT_EQ(second.At(x, 50), kBlack) << "at x=" << x;
    int elsewhere = 0;
    for (int y = 0; y < kPictureCy; y++)
        for (int x = 0; x < kPictureCx; x++)
            if (first.At(x, y) != second.At(x, y) && !(y == 50 && x > 100 && x <= 200)) {
                elsewhere++;
                ADD_FAILURE() << "changed at " << x << "," << y;
            }
    EXPECT_EQ(elsewhere, 0) << "pixels changed off the new segment";

    // Clear whitens and sends the next first segment from (0,0) again.
    app.Command(IDM_CLEAR);
    Image cleared = Picture(app.Wnd());
    EXPECT_EQ(Count(cleared, kWhite), kPictureCx * kPictureCy);
    app.Command(IDM_LINES);
    EXPECT_TRUE(Picture(app.Wnd()) == first) << "as on a fresh canvas";
}

namespace {

// An outline met by a scan from a point in one direction: the first pixel
// that is not white should lie at row or column `edge` (within `slack`),
// have the outline's colour, and the next pixel on should be the shape's
// inside. Scans down, up, right and left give each shape's extent both ways.
enum Dir { kDown, kUp, kRight, kLeft };
struct Edge {
    const char* name;
    int x, y;  // where the scan starts
    Dir dir;
    int edge, slack;
    COLORREF outline, inside;
};

void ExpectEdges(const Image& r, const Edge* edges, size_t n)
{
    static const POINT kStep[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (size_t i = 0; i < n; i++) {
        const Edge& e = edges[i];
        POINT step = kStep[e.dir];
        POINT hit = FirstInk(r, e.x, e.y, step.x, step.y);
        EXPECT_NEAR(step.x ? hit.x : hit.y, e.edge, e.slack) << e.name;
        EXPECT_EQ(Hex(r.At(hit.x, hit.y)), Hex(e.outline)) << e.name << ": outline colour";
        EXPECT_EQ(Hex(r.At(hit.x + step.x, hit.y + step.y)), Hex(e.inside))
            << e.name << ": one pixel, then the inside";
    }
}

}  // namespace

// Rectangle (l, t, r, b) outlines columns l and r - 1, rows t and b - 1.
TEST(Sketchpad, RectanglesFirstAreOwnPenOutlines)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_RECTANGLES);
    const Edge edges[] = {
        {"outer rectangle, top", 75, 0, kDown, 50, 0, kBlack, kWhite},
        {"outer rectangle, bottom", 75, 359, kUp, 299, 0, kBlack, kWhite},
        {"outer rectangle, left", 0, 75, kRight, 50, 0, kBlack, kWhite},
        {"outer rectangle, right", 359, 75, kLeft, 299, 0, kBlack, kWhite},
        {"inner rectangle (g_hPen1), top", 110, 51, kDown, 100, 0, kRed, kWhite},
        {"inner rectangle (g_hPen1), bottom", 110, 298, kUp, 199, 0, kRed, kWhite},
        {"inner rectangle (g_hPen1), left", 51, 110, kRight, 100, 0, kRed, kWhite},
        {"inner rectangle (g_hPen1), right", 298, 110, kLeft, 199, 0, kRed, kWhite},
        {"rounded rectangle, top", 210, 51, kDown, 125, 0, kBlack, kWhite},
        {"rounded rectangle, bottom", 210, 298, kUp, 239, 0, kBlack, kWhite},
        {"rounded rectangle, left", 101, 180, kRight, 125, 0, kBlack, kWhite},
        {"rounded rectangle, right", 298, 210, kLeft, 219, 0, kBlack, kWhite},
        {"rounded rectangle inside the inner one, top", 160, 101, kDown, 125, 0, kBlack, kWhite},
    };
    Image r = Picture(app.Wnd());
    ExpectEdges(r, edges, std::size(edges));
    // A row above the rounded rectangle's bottom edge its corner's ellipse
    // (15 wide, 13 high) has bent the outline 4 px in from the right edge;
    // the arc is two pixels wide there, so only where it starts is checked.
    EXPECT_NEAR(FirstInk(r, 205, 238, 1, 0).x, 215, 1) << "rounded rectangle, bottom right corner";
    // The inner rectangle comes last: where it crosses the rounded one, its
    // colour is on top.
    EXPECT_EQ(Hex(r.At(125, 199)), Hex(kRed)) << "inner bottom over rounded left";
    EXPECT_EQ(Hex(r.At(199, 125)), Hex(kRed)) << "inner right over rounded top";
}

namespace {

// The rounded rectangle of the Rectangles command with a corner ellipse
// cx wide and cy high, as this process's GDI draws it: the memory DC's own
// black one-pixel pen, no fill, on white.
Image RoundRectDrawnHere(int cx, int cy)
{
    HDC screen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(screen);
    HBITMAP hbm = CreateCompatibleBitmap(screen, kPictureCx, kPictureCy);
    ReleaseDC(NULL, screen);
    HGDIOBJ oldBitmap = SelectObject(hdc, hbm);
    PatBlt(hdc, 0, 0, kPictureCx, kPictureCy, WHITENESS);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RoundRect(hdc, 125, 125, 220, 240, cx, cy);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldBitmap);
    Image img = wt::BitmapImage(hdc, hbm, kPictureCx, kPictureCy);
    DeleteObject(hbm);
    DeleteDC(hdc);
    return img;
}

// The 12 x 12 squares in the rounded rectangle's corners, clear of every
// other outline of the command.
const POINT kCorners[] = {{125, 125}, {208, 125}, {125, 228}, {208, 228}};
constexpr int kCornerSize = 12;

// Pixels that differ between a and b in the corner squares; the first one
// in *where.
int CornerDifferences(const Image& a, const Image& b, std::string* where)
{
    int n = 0;
    for (POINT c : kCorners)
        for (int y = c.y; y < c.y + kCornerSize; y++)
            for (int x = c.x; x < c.x + kCornerSize; x++)
                if (a.At(x, y) != b.At(x, y) && n++ == 0 && where)
                    *where = std::to_string(x) + "," + std::to_string(y);
    return n;
}

}  // namespace

// The corner ellipse is 15 wide and 13 high: each corner as GDI draws that
// ellipse, pixel for pixel, and not as it draws the ellipse turned on its side.
TEST(Sketchpad, RoundedCornersAreA15By13Ellipse)
{
    Image wide = RoundRectDrawnHere(15, 13), tall = RoundRectDrawnHere(13, 15);
    ASSERT_GT(CornerDifferences(wide, tall, nullptr), 0) << "the two corners look alike here";

    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_RECTANGLES);
    Image r = Picture(app.Wnd());
    std::string first;
    EXPECT_EQ(CornerDifferences(r, wide, &first), 0) << "first at " << first;
}

// An ellipse's outermost pixels may differ by one between rasterisers.
TEST(Sketchpad, EllipsesFirstAreFilledWithOwnPenOutlines)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_ELLIPSES);
    Image r = Picture(app.Wnd());
    const Edge edges[] = {
        {"small blue ellipse, top", 75, 150, kDown, 200, 1, kBlack, kBlue},
        {"small blue ellipse, bottom", 75, 359, kUp, 279, 1, kBlack, kBlue},
        {"small blue ellipse, left", 0, 240, kRight, 50, 1, kBlack, kBlue},
        {"small blue ellipse, right", 140, 240, kLeft, 99, 1, kBlack, kBlue},
        {"wide blue ellipse, top", 177, 0, kDown, 25, 1, kBlack, kBlue},
        {"wide blue ellipse, bottom", 177, 104, kUp, 99, 1, kBlack, kBlue},
        {"wide blue ellipse, left", 0, 62, kRight, 75, 1, kBlack, kBlue},
        {"wide blue ellipse, right", 359, 62, kLeft, 279, 1, kBlack, kBlue},
        {"green circle (g_hPen1), top", 110, 95, kDown, 120, 1, kRed, kGreen},
        {"green circle (g_hPen1), bottom", 150, 230, kUp, 199, 1, kRed, kGreen},
        {"green circle (g_hPen1), left", 0, 150, kRight, 100, 1, kRed, kGreen},
        {"green circle (g_hPen1), right", 260, 150, kLeft, 199, 1, kRed, kGreen},
    };
    ExpectEdges(r, edges, std::size(edges));
    EXPECT_EQ(r.At(75, 240), kBlue);
    EXPECT_EQ(r.At(177, 62), kBlue);
    EXPECT_EQ(r.At(150, 150), kGreen);

    // The pie about (270,270): counter-clockwise from the direction of
    // (225,200) to that of (200,250), a narrow sector up and to the left.
    EXPECT_EQ(r.At(238, 246), kGreen) << "inside the sector";
    EXPECT_TRUE(Near(r, 214, 228, 2, kRed)) << "its arc, in g_hPen1";
    EXPECT_EQ(r.At(270, 232), kWhite) << "straight up: outside";
    EXPECT_EQ(r.At(302, 294), kWhite) << "down and right: outside";
    EXPECT_EQ(r.At(240, 280), kWhite) << "left, a little down: outside";
}

TEST(Sketchpad, RectanglesShowWhatWasThere)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_LINES);
    app.Command(IDM_ELLIPSES);
    Image before = Picture(app.Wnd());
    app.Command(IDM_RECTANGLES);
    Image after = Picture(app.Wnd());

    int covered = 0, other = 0;
    for (int y = 0; y < kPictureCy; y++)
        for (int x = 0; x < kPictureCx; x++) {
            COLORREF was = before.At(x, y), now = after.At(x, y);
            if (was != kWhite && now == kWhite)
                covered++;
            if (was != now && now != kBlack && now != kRed)
                other++;
        }
    EXPECT_EQ(covered, 0) << "pixels whitened by the rectangles";
    EXPECT_EQ(other, 0) << "pixels changed to other than an outline colour";
    EXPECT_GT(Count(after, kBlack), Count(before, kBlack)) << "the outlines are drawn";
}

TEST(Sketchpad, ClearAfterEllipsesIsWhite)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_ELLIPSES);
    app.Command(IDM_CLEAR);
    EXPECT_EQ(Count(ShownClient(app.Wnd()), kWhite), kClientCx * kClientCy);
}
