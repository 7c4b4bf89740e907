// backtext and typecase as a user meets them: the lines each "&Test!"
// writes, checked against the same lines drawn by this process in the fonts
// it measures itself; the font cycle of typecase; the frame around them.
#include <gtest/gtest.h>

#include "frameids.h"
#include "resource.h"
#include "textref.h"

using tx::ExpectedCanvas;
using wt::App;

namespace {

struct Program {
    const char* exe;
    const char* title;  // code page 1255 bytes
    const char* menu;
};

const Program kPrograms[] = {
    {"backtext.exe", " backtext  \xF4\xF8\xF7 10.11",  // "פרק"
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 301 &About My Application...\n"},
    {"typecase.exe", " Fonts \xF4\xF8\xF7 10.12",
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 302 &Change font\n0 - &Help\n"
     "1 301 &About My Application...\n"},
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.exe; }

class TextProgram : public testing::TestWithParam<Program> {};

// Rows of the picture that hold any pixel other than white.
std::vector<bool> InkRows(const wt::Image& img)
{
    std::vector<bool> rows(img.cy);
    for (int y = 0; y < img.cy; y++)
        for (int x = 0; x < img.cx && !rows[y]; x++)
            rows[y] = img.At(x, y) != 0xFFFFFF;
    return rows;
}

}  // namespace

TEST_P(TextProgram, FrameParametersAndResources)
{
    App app(GetParam().exe);
    EXPECT_EQ(wt::Text(app.Wnd()), GetParam().title);
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.className, "MyApp");
    EXPECT_EQ(ci.menuName, "MyApp");
    EXPECT_TRUE(ci.iconIsClassName) << "the \"MyApp\" icon group";
    EXPECT_EQ(app.Menu(), GetParam().menu);
    EXPECT_EQ(wt::Resources(GetParam().exe),
              "14 MYAPP 1033\n3 * 1033\n3 * 1033\n4 MYAPP 1033\n5 ABOUTBOX 1033\n");
}

TEST_P(TextProgram, AboutOpensTheSharedBox)
{
    App app(GetParam().exe);
    app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.Wnd());
    EXPECT_EQ(wt::Text(box), "My Application");
    wt::Click(box, IDOK);
    EXPECT_TRUE(wt::WaitFor([&] { return !IsWindow(box); }));
    app.Settle();
    EXPECT_TRUE(app.Running());
}

TEST_P(TextProgram, StartsWithAWhiteCanvas)
{
    App app(GetParam().exe);
    ExpectedCanvas expected;
    EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "");
}

TEST_P(TextProgram, FirstTestWritesThreeMeasuredLines)
{
    App app(GetParam().exe);
    app.Command(IDM_TEST);

    // The numbers, the places of the lines and of the continuation at the
    // measured width, black on white: all in one picture.
    ExpectedCanvas expected;
    tx::Measure m = expected.AddBlock(tx::kOwnFont);
    EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "");

    // Where the ink lies, by itself: within the three lines, each line inked.
    std::vector<bool> rows = InkRows(wt::ClientImage(app.Wnd()));
    ASSERT_GT((int)rows.size(), 3 * m.lineHeight);
    for (int line = 0; line < 3; line++) {
        bool any = false;
        for (int y = line * m.lineHeight; y < (line + 1) * m.lineHeight; y++)
            any = any || rows[y];
        EXPECT_TRUE(any) << "line " << line + 1;
    }
    for (int y = 3 * m.lineHeight; y < (int)rows.size(); y++)
        ASSERT_FALSE(rows[y]) << "ink below the three lines, at y " << y;
}

TEST_P(TextProgram, SecondTestWritesBelowTheFirst)
{
    App app(GetParam().exe);
    app.Command(IDM_TEST);
    app.Command(IDM_TEST);
    ExpectedCanvas expected;
    tx::Measure m = expected.AddBlock(tx::kOwnFont);
    ASSERT_EQ(expected.Bottom(), 3 * m.lineHeight);
    expected.AddBlock(tx::kOwnFont);
    EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "");
}

TEST_P(TextProgram, LinesFallOffTheCanvasWithoutWrappingOrScrolling)
{
    App app(GetParam().exe);
    // As large as the screen lets it be, to show as much of the canvas as can be.
    SetWindowPos(app.Wnd(), NULL, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER | SWP_NOACTIVATE);
    app.Settle();

    // Blocks until one lies wholly below the canvas's bottom edge.
    ExpectedCanvas expected;
    int commands = 0;
    while (expected.Bottom() <= GetSystemMetrics(SM_CYSCREEN)) {
        expected.AddBlock(tx::kOwnFont);
        app.Command(IDM_TEST);
        commands++;
    }
    expected.AddBlock(tx::kOwnFont);
    app.Command(IDM_TEST);
    EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "") << "after " << commands + 1 << " commands";
    EXPECT_EQ(GetWindowLongA(app.Wnd(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
    EXPECT_TRUE(app.Running());
}

INSTANTIATE_TEST_SUITE_P(Programs, TextProgram, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return wt::Stem(info.param.exe); });

// --- the text survives what a user does to the window -------------------------

namespace {

void Repaint(App& app)
{
    RedrawWindow(app.Wnd(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
}

struct SurvivalCase {
    Program program;
    wt::Disturbance disturbance;
};
// What a user does to the window, and a repaint that the program is asked for.
std::vector<SurvivalCase> SurvivalCases()
{
    std::vector<SurvivalCase> cases;
    for (const Program& p : kPrograms) {
        for (const wt::Disturbance& d : wt::kDisturbances)
            cases.push_back({p, d});
        cases.push_back({p, {"Repainted", Repaint}});
    }
    return cases;
}
void PrintTo(const SurvivalCase& c, std::ostream* os) { *os << c.program.exe << " " << c.disturbance.name; }

class TextSurvives : public testing::TestWithParam<SurvivalCase> {};

}  // namespace

TEST_P(TextSurvives, AndShowsAgainUnchanged)
{
    App app(GetParam().program.exe);
    app.Command(IDM_TEST);
    ExpectedCanvas expected;
    expected.AddBlock(tx::kOwnFont);
    ASSERT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "");
    GetParam().disturbance.apply(app);
    app.Settle();
    EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, TextSurvives, testing::ValuesIn(SurvivalCases()),
                         [](const auto& info) {
                             return wt::Stem(info.param.program.exe) + "_" + info.param.disturbance.name;
                         });

// --- typecase's fonts ----------------------------------------------------------

TEST(TypeCase, ChangeFontAloneChangesNothingOnScreen)
{
    App app("typecase.exe");
    app.Command(IDM_TEST);
    ExpectedCanvas expected;
    expected.AddBlock(tx::kOwnFont);
    ASSERT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "");
    for (int step = 1; step <= 3; step++) {
        app.Command(IDM_CHANGEFONT);
        EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "") << "after change " << step;
        Repaint(app);
        app.Settle();
        EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "") << "repainted after change " << step;
    }
}

TEST(TypeCase, EachBlockIsWrittenInTheNextFontOfTheCycle)
{
    App app("typecase.exe");
    ExpectedCanvas expected;
    for (const tx::FontSpec* font : {&tx::kOwnFont, &tx::kCourier, &tx::kGothic, &tx::kOwnFont}) {
        if (expected.Bottom() > 0)
            app.Command(IDM_CHANGEFONT);
        app.Command(IDM_TEST);
        expected.AddBlock(*font);
        EXPECT_EQ(tx::ShowsCanvas(app.Wnd(), expected), "") << "the block in " << font->name;
    }
}

// --- exit codes -----------------------------------------------------------------

namespace {
using ExitCase = std::tuple<Program, wt::AppCloser>;
class TextProgramExit : public testing::TestWithParam<ExitCase> {};
}  // namespace

TEST_P(TextProgramExit, EndsWithCodeZeroAfterWriting)
{
    App app(std::get<0>(GetParam()).exe);
    app.Command(IDM_TEST);
    std::get<1>(GetParam()).close(app);
    EXPECT_EQ(app.WaitExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, TextProgramExit,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(wt::kAppClosers)),
                         [](const auto& info) {
                             return wt::Stem(std::get<0>(info.param).exe) + "_" +
                                    std::get<1>(info.param).name;
                         });
