// What the three single-command programs take from the frame: title, class,
// menu and resources in their locale, the shared About box, exit codes.
#include "frameids.h"
#include "singlecmd.h"

using wt::App;

namespace {

struct Program {
    const char* exe;
    const char* title;  // code page 1255 bytes
    LANGID lang;
};

// The language differs by program: 1033 for hellobeep, 1037 for the other two. It decides what the
// resource test expects.
const Program kPrograms[] = {
    {"hellobeep.exe", "\xF4\xF8\xF7 4.1", 1033},  // "פרק 4.1"
    {"mkfolder.exe", "My Application", 1037},
    {"dirmove.exe", "My Application", 1037},
};

// GoogleTest finds this by argument-dependent lookup, so a failure names the program instead of
// dumping the struct's bytes.
void PrintTo(const Program& p, std::ostream* os) { *os << p.exe; }

class SingleCommand : public testing::TestWithParam<Program> {};

}  // namespace

TEST_P(SingleCommand, FrameParameters)
{
    App app(GetParam().exe);
    EXPECT_EQ(wt::Text(app.Wnd()), GetParam().title);
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.className, "MyApp");
    EXPECT_EQ(ci.menuName, "MyApp");
    EXPECT_TRUE(ci.iconIsClassName) << "the \"MyApp\" icon group";
    // Each line gives the nesting depth, the command id or "-" for a popup, and the text. "&Test!"
    // has depth 0 and id 200, so it is a command on the menu bar itself.
    EXPECT_EQ(app.Menu(),
              "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 301 &About My Application...\n");
}

TEST_P(SingleCommand, ResourcesAreTheSharedOnesInItsLocale)
{
    // The icon group with its two images, the menu and the About box: no
    // version resource, no string table, nothing else, all in one language.
    const std::string lang = std::string(" ") + std::to_string(GetParam().lang) + "\n";
    // The types are the numeric ones: 14 an icon group, 3 an icon image, 4 a menu, 5 a dialog. The
    // whole text is compared, so an extra resource or another language fails. For mkfolder the
    // first line must be "14 MYAPP 1037".
    EXPECT_EQ(wt::Resources(GetParam().exe),
              "14 MYAPP" + lang + "3 *" + lang + "3 *" + lang + "4 MYAPP" + lang +
                  "5 ABOUTBOX" + lang);
}

TEST_P(SingleCommand, AboutOpensTheSharedBoxAndCloses)
{
    App app(GetParam().exe);
    app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    // Fatal, because the checks below all work on this handle.
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.Wnd());
    EXPECT_FALSE(IsWindowEnabled(app.Wnd())) << "modal over the main window";
    EXPECT_EQ(wt::Text(box), "My Application");
    EXPECT_EQ(wt::ItemText(box, IDOK), "OK");
    EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});

    // Fatal too: while the box is open the main window stays disabled, and the checks after it
    // would only repeat that failure.
    ASSERT_TRUE(sc::CloseBox(box, IDOK));
    app.Settle();
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
    EXPECT_EQ(app.Windows(), std::vector<HWND>{app.Wnd()});
}

INSTANTIATE_TEST_SUITE_P(Programs, SingleCommand, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return wt::Stem(info.param.exe); });

// --- exit codes -----------------------------------------------------------------

namespace {

class SingleCommandExit
    : public testing::TestWithParam<std::tuple<const char*, wt::AppCloser>> {};

}  // namespace

TEST_P(SingleCommandExit, EndsWithCodeZero)
{
    const auto& [exe, closer] = GetParam();
    App app(exe);
    closer.close(app);
    EXPECT_EQ(app.WaitExit(), 0u);
}

// Combine runs each of the three programs with each entry of kAppClosers.
INSTANTIATE_TEST_SUITE_P(Programs, SingleCommandExit,
                         testing::Combine(testing::Values("hellobeep.exe", "mkfolder.exe",
                                                          "dirmove.exe"),
                                          testing::ValuesIn(wt::kAppClosers)),
                         [](const auto& info) {
                             // Both parts are needed: a program comes up once per closer, and
                             // GoogleTest rejects duplicate test names.
                             return wt::Stem(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
