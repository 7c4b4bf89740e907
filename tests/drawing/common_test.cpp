// What the three drawing programs share: frame parameters, menus and
// resources in Hebrew (1037), the About box, the exit code, and a picture
// that survives whatever happens to the window.
#include "drawing.h"

using namespace dr;
using wt::App;

namespace {

// Menus are compared as text, one line per entry: nesting depth, command id or "-" for a popup,
// then the label. So "1 100 E&xit" is command 100 inside the popup above it, and "0 40008 &Reset"
// sits on the menu bar itself.
const char kFile[] = "0 - &File\n1 100 E&xit\n";
const char kDraw[] = "0 - Draw\n1 40001 &Lines\n1 40002 &Rectangles\n1 40004 &Ellipses\n";
const char kView[] =
    "0 40008 &Reset\n0 40005 &Clear!\n0 - Change View Port \n1 40006 &Size\n1 40007 &Org\n";
const char kHelp[] = "0 - &Help\n1 301 &About My Application...\n";
// One line per resource: type number, name, language. Type 14 is an icon group, 3 an icon, 4 a
// menu, 5 a dialog; shapebar adds a 2, a bitmap. The whole string is compared, so order counts
// too.
const char kShared[] = "14 MYAPP 1037\n3 * 1037\n3 * 1037\n4 MYAPP 1037\n5 ABOUTBOX 1037\n";

struct Program {
    const char* exe;
    const char* title;  // code page 1255 bytes
    std::string menu;
    std::string resources;
};

const Program kPrograms[] = {
    {"sketchpad.exe", " sketchpad  \xF4\xF8\xF7 11 ",  // " sketchpad  פרק 11 "
     std::string(kFile) + kDraw + "0 40005 &Clear!\n" + kHelp, kShared},
    {"zoompad.exe", "zoompad \xF4\xF8\xF7 11 ", std::string(kFile) + kDraw + kView + kHelp,
     kShared},
    {"shapebar.exe", "\xF4\xF8\xF7 12 shapebar with tooltips ",
     std::string(kFile) + "0 - View\n1 - Toolbar\n2 40009 &Hide\n2 40010 &Show\n" + kDraw + kView +
         kHelp,
     "14 MYAPP 1037\n2 102 1037\n3 * 1037\n3 * 1037\n4 MYAPP 1037\n5 ABOUTBOX 1037\n"},
};

// GoogleTest finds this through the namespace of Program and prints the exe name instead of the
// raw bytes of the struct.
void PrintTo(const Program& p, std::ostream* os) { *os << p.exe; }

class DrawingProgram : public testing::TestWithParam<Program> {};

}  // namespace

TEST_P(DrawingProgram, FrameMenuAndResources)
{
    App app(GetParam().exe);
    EXPECT_EQ(wt::Text(app.Wnd()), GetParam().title);
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.className, "MyApp");
    EXPECT_EQ(ci.menuName, "MyApp");
    EXPECT_TRUE(ci.iconIsClassName);
    EXPECT_EQ(app.Menu(), GetParam().menu);
    EXPECT_EQ(wt::Resources(GetParam().exe), GetParam().resources);
}

TEST_P(DrawingProgram, AboutOpensTheSharedBox)
{
    App app(GetParam().exe);
    app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.Wnd());
    EXPECT_EQ(wt::Text(box), "My Application");
    EXPECT_EQ(wt::ItemText(box, IDOK), "OK");
    wt::Click(box, IDOK);
    EXPECT_TRUE(wt::WaitFor([&] { return !IsWindow(box); }));
    EXPECT_TRUE(app.Running());
}

namespace {

class DrawingExit : public testing::TestWithParam<std::tuple<Program, wt::AppCloser>> {};

}  // namespace

TEST_P(DrawingExit, EndsWithExitCodeZero)
{
    const auto& [program, closer] = GetParam();
    App app(program.exe);
    // Draws first, so that the exit code comes from a program that has already handled a drawing
    // command.
    app.Command(IDM_ELLIPSES);
    closer.close(app);
    EXPECT_EQ(app.WaitExit(), 0u);
}

namespace {

class DrawingRepaint : public testing::TestWithParam<wt::Disturbance> {};

void DrawAll(App& app)
{
    app.Command(IDM_LINES);
    app.Command(IDM_RECTANGLES);
    app.Command(IDM_ELLIPSES);
}

}  // namespace

TEST_P(DrawingRepaint, PictureComesBackUnchanged)
{
    App app("sketchpad.exe");
    SetClientSize(app, kClientCx, kClientCy);
    DrawAll(app);
    wt::Image before = Picture(app.Wnd());
    // Without this check two blank pictures would compare equal and the test would pass with
    // nothing drawn.
    ASSERT_GT(Count(before, kBlue), 0);
    GetParam().apply(app);
    EXPECT_TRUE(Picture(app.Wnd()) == before);
}

// A plain TEST: the class DrawingRepaint is not its fixture, and the parameterized suite registers
// under the prefix "Ways/", so the two names do not clash.
TEST(DrawingRepaint, SmallWindowShowsTheRestWhenEnlarged)
{
    // Declared outside the braces because the picture must outlive the first program, which is
    // destroyed before the second starts.
    wt::Image expected;
    {
        App big("sketchpad.exe");
        SetClientSize(big, kClientCx, kClientCy);
        DrawAll(big);
        expected = Picture(big.Wnd());
    }

    App small("sketchpad.exe");
    // At 80x60 most of the picture falls outside the client area while it is drawn, so the
    // enlarged window can match only if the program kept the part it could not show.
    SetClientSize(small, 80, 60);
    DrawAll(small);
    SetClientSize(small, kClientCx, kClientCy);
    EXPECT_TRUE(Picture(small.Wnd()) == expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, DrawingProgram, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return wt::Stem(info.param.exe); });
// Combine runs each program with each way of closing.
INSTANTIATE_TEST_SUITE_P(Programs, DrawingExit,
                         testing::Combine(testing::ValuesIn(kPrograms), testing::ValuesIn(wt::kAppClosers)),
                         [](const auto& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, hence both parts, joined by "_".
                             return wt::Stem(std::get<0>(info.param).exe) + "_" +
                                    std::get<1>(info.param).name;
                         });
INSTANTIATE_TEST_SUITE_P(Ways, DrawingRepaint, testing::ValuesIn(wt::kDisturbances),
                         [](const auto& info) { return std::string(info.param.name); });
