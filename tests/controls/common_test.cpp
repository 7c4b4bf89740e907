// What pagedeck, branchview and sliderbox take from the frame: title, class,
// menu, resources, and exit code 0 by "E&xit" and by the system menu (their
// version blocks: tests/frame).
#include <gtest/gtest.h>

#include <tuple>

#include "controls.h"

using wt::App;

namespace {

struct Program {
    const char* exe;
    const char* title;
    const char* className;
    const char* menu;
    const char* resources;
};

const Program kPrograms[] = {
    {"pagedeck.exe", "Generic Application", "Generic",
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 300 &About MyApp...\n",
     "14 MYAPP 1033\n14 SMALL 1033\n16 1 1033\n3 * 1033\n3 * 1033\n3 * 1033\n4 GENERIC 1033\n"
     "5 MYDB1 1033\n5 MYDB2 1033\n5 MYDB3 1033\n"},
    {"branchview.exe", "Generic Application", "Generic",
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 500 &Expand One\n0 501 Expand &All\n"
     "0 502 &Collapse\n0 - &Help\n1 300 &About MyApp...\n",
     "14 MYAPP 1033\n14 SMALL 1033\n16 1 1033\n3 * 1033\n3 * 1033\n3 * 1033\n4 GENERIC 1033\n"},
    {"sliderbox.exe", "Dialog Box", "DlgBox",
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 301 &About My Application...\n",
     "14 MYAPP 1033\n3 * 1033\n3 * 1033\n4 DLGBOX 1033\n5 TESTDIALOG 1033\n"},
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.exe; }

class Controls : public testing::TestWithParam<Program> {};

}  // namespace

// Run as on Windows 98, where a variant A program registers through
// RegisterWndClass with its instance in the class record, and so finds its
// "SMALL" icon: pagedeck and branchview (variant B) look it up without an
// instance and find none; sliderbox (variant A) carries no "SMALL".
TEST_P(Controls, FrameParametersAndResources)
{
    wt::ReportedVersion win98(GetParam().exe, "win98");
    App app(GetParam().exe);
    EXPECT_EQ(wt::Text(app.Wnd()), GetParam().title);
    wt::ClassInfo ci = app.Class();
    ASSERT_TRUE(ci.version & 0x80000000u) << "Wine did not report Windows 98: " << std::hex << ci.version;
    EXPECT_EQ(ci.className, GetParam().className);
    EXPECT_EQ(ci.menuName, GetParam().className);
    EXPECT_FALSE(ci.icon) << "no icon carries the class name";
    EXPECT_FALSE(ci.iconSm) << "no small icon";
    EXPECT_EQ(app.Menu(), GetParam().menu);
    EXPECT_EQ(wt::Resources(GetParam().exe), GetParam().resources);
}

INSTANTIATE_TEST_SUITE_P(Programs, Controls, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return wt::Stem(info.param.exe); });

namespace {
using ExitCase = std::tuple<const char*, wt::AppCloser>;
class ControlsExit : public testing::TestWithParam<ExitCase> {};
}  // namespace

TEST_P(ControlsExit, EndsWithCodeZero)
{
    App app(std::get<0>(GetParam()));
    std::get<1>(GetParam()).close(app);
    EXPECT_EQ(app.WaitExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, ControlsExit,
                         testing::Combine(testing::Values("pagedeck.exe", "branchview.exe",
                                                          "sliderbox.exe"),
                                          testing::ValuesIn(wt::kAppClosers)),
                         [](const auto& info) {
                             return wt::Stem(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });
