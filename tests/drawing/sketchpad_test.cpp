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

// An outline met going down a column: the first pixel that is not white at
// or below row from should be at about row edge, one pixel of the outline's
// colour, and the pixel under it should be the shape's inside.
struct Edge {
    const char* name;
    int x, from, edge;
    COLORREF outline, inside;
};

void ExpectEdges(const Image& r, const Edge* edges, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        const Edge& e = edges[i];
        int y = FirstInk(r, e.x, e.from);
        EXPECT_NEAR(y, e.edge, 1) << e.name;
        EXPECT_EQ(Hex(r.At(e.x, y)), Hex(e.outline)) << e.name << ": outline colour";
        EXPECT_EQ(RunLength(r, e.x, y, e.outline), 1) << e.name << ": one pixel wide";
        EXPECT_EQ(Hex(r.At(e.x, y + 1)), Hex(e.inside)) << e.name << ": inside";
    }
}

}  // namespace

TEST(Sketchpad, RectanglesFirstAreOwnPenOutlines)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_RECTANGLES);
    const Edge edges[] = {
        {"outer rectangle, top", 75, 0, 50, kBlack, kWhite},
        {"outer rectangle, bottom", 75, 51, 299, kBlack, kWhite},
        {"inner rectangle (g_hPen1), top", 110, 51, 100, kRed, kWhite},
        {"inner rectangle (g_hPen1), bottom", 110, 101, 199, kRed, kWhite},
        {"rounded rectangle, top", 210, 51, 125, kBlack, kWhite},
        {"rounded rectangle, bottom", 210, 126, 239, kBlack, kWhite},
        {"rounded rectangle inside the inner one, top", 160, 101, 125, kBlack, kWhite},
    };
    ExpectEdges(Picture(app.Wnd()), edges, std::size(edges));
}

TEST(Sketchpad, EllipsesFirstAreFilledWithOwnPenOutlines)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    app.Command(IDM_ELLIPSES);
    Image r = Picture(app.Wnd());
    const Edge edges[] = {
        {"small blue ellipse, top", 75, 150, 200, kBlack, kBlue},
        {"wide blue ellipse, top", 177, 0, 25, kBlack, kBlue},
        {"green circle (g_hPen1), top", 110, 95, 120, kRed, kGreen},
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
