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

const Program kPrograms[] = {
    {"hellobeep.exe", "\xF4\xF8\xF7 4.1", 1033},  // "פרק 4.1"
    {"mkfolder.exe", "My Application", 1037},
    {"dirmove.exe", "My Application", 1037},
};

// "hellobeep" for "hellobeep.exe".
std::string Stem(const char* exe)
{
    std::string s = exe;
    return s.substr(0, s.find('.'));
}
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
    EXPECT_EQ(app.Menu(),
              "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 301 &About My Application...\n");
}

TEST_P(SingleCommand, ResourcesAreTheSharedOnesInItsLocale)
{
    // The icon group with its two images, the menu and the About box: no
    // version resource, no string table, nothing else, all in one language.
    const std::string lang = std::string(" ") + std::to_string(GetParam().lang) + "\n";
    EXPECT_EQ(wt::Resources(GetParam().exe),
              "14 MYAPP" + lang + "3 *" + lang + "3 *" + lang + "4 MYAPP" + lang +
                  "5 ABOUTBOX" + lang);
}

TEST_P(SingleCommand, AboutOpensTheSharedBoxAndCloses)
{
    App app(GetParam().exe);
    app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.Wnd());
    EXPECT_FALSE(IsWindowEnabled(app.Wnd())) << "modal over the main window";
    EXPECT_EQ(wt::Text(box), "My Application");
    EXPECT_EQ(wt::ItemText(box, IDOK), "OK");
    EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});

    ASSERT_TRUE(sc::CloseBox(box, IDOK));
    app.Settle();
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
    EXPECT_EQ(app.Windows(), std::vector<HWND>{app.Wnd()});
}

INSTANTIATE_TEST_SUITE_P(Programs, SingleCommand, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return Stem(info.param.exe); });

// --- exit codes -----------------------------------------------------------------

namespace {

struct ExitCase {
    const char* exe;
    const char* how;
    void (*close)(App& app);
};

void ByExit(App& app) { app.Command(IDM_EXIT); }
void BySystemMenu(App& app) { PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }

const ExitCase kExits[] = {
    {"hellobeep.exe", "Exit", ByExit},  {"hellobeep.exe", "SystemMenuClose", BySystemMenu},
    {"mkfolder.exe", "Exit", ByExit},   {"mkfolder.exe", "SystemMenuClose", BySystemMenu},
    {"dirmove.exe", "Exit", ByExit},    {"dirmove.exe", "SystemMenuClose", BySystemMenu},
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.exe << " " << c.how; }

class SingleCommandExit : public testing::TestWithParam<ExitCase> {};

}  // namespace

TEST_P(SingleCommandExit, EndsWithCodeZero)
{
    App app(GetParam().exe);
    GetParam().close(app);
    EXPECT_EQ(app.WaitExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, SingleCommandExit, testing::ValuesIn(kExits),
                         [](const auto& info) {
                             return Stem(info.param.exe) + "_" + info.param.how;
                         });
