// What pagedeck, branchview and sliderbox take from the frame: title, class,
// menu, resources, version block, and exit code 0 by "E&xit" and by the
// system menu.
#include <cstring>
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

std::string Stem(const char* exe)
{
    std::string s = exe;
    return s.substr(0, s.find('.'));
}
void PrintTo(const Program& p, std::ostream* os) { *os << p.exe; }

class Controls : public testing::TestWithParam<Program> {};

}  // namespace

TEST_P(Controls, FrameParametersAndResources)
{
    App app(GetParam().exe);
    EXPECT_EQ(wt::Text(app.Wnd()), GetParam().title);
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.className, GetParam().className);
    EXPECT_EQ(ci.menuName, GetParam().className);
    EXPECT_FALSE(ci.icon) << "no icon carries the class name";
    EXPECT_EQ(app.Menu(), GetParam().menu);
    EXPECT_EQ(wt::Resources(GetParam().exe), GetParam().resources);
}

INSTANTIATE_TEST_SUITE_P(Programs, Controls, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return Stem(info.param.exe); });

namespace {
class GenericVersion : public testing::TestWithParam<const char*> {};
}  // namespace

// pagedeck and branchview carry the same version block.
TEST_P(GenericVersion, VersionResource)
{
    std::string path = wt::BinDir() + "\\" + GetParam();
    DWORD handle = 0, size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), handle, size, block.data()));
    VS_FIXEDFILEINFO* ffi = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", (void**)&ffi, &len));
    EXPECT_EQ(ffi->dwFileVersionMS, 0x00030003u);
    EXPECT_EQ(ffi->dwFileVersionLS, 0u);
    EXPECT_EQ(ffi->dwProductVersionMS, 0x00030003u);
    EXPECT_EQ(ffi->dwProductVersionLS, 0u);
    EXPECT_EQ(ffi->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(ffi->dwFileFlags, 0x0Bu);
    EXPECT_EQ(ffi->dwFileOS, (DWORD)VOS__WINDOWS32);
    EXPECT_EQ(ffi->dwFileType, (DWORD)VFT_APP);
    EXPECT_EQ(ffi->dwFileSubtype | ffi->dwFileDateMS | ffi->dwFileDateLS, 0u);

    // Every entry, "" for OriginalFilename, and the copyright line's start.
    std::string entries;
    for (const char* key : {"CompanyName", "FileDescription", "FileVersion", "InternalName",
                            "LegalCopyright", "LegalTrademarks", "OriginalFilename", "ProductName",
                            "ProductVersion"}) {
        char* value = nullptr;
        std::string query = std::string("\\StringFileInfo\\040904B0\\") + key;
        bool found = VerQueryValueA(block.data(), query.c_str(), (void**)&value, &len);
        std::string text = found ? std::string(value, len ? strnlen(value, len) : 0) : "(none)";
        if (strcmp(key, "LegalCopyright") == 0)
            text = text.substr(0, 9);
        entries += std::string(key) + "=" + text + "\n";
    }
    EXPECT_EQ(entries,
              "CompanyName=GenericCompany\nFileDescription=GenericApplication\nFileVersion=1.0\n"
              "InternalName=1.0\nLegalCopyright=Copyright\nLegalTrademarks=Generic Trademark.\n"
              "OriginalFilename=\nProductName=Generic Application.\nProductVersion=1.0\n");

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&translation, &len));
    ASSERT_EQ(len, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1200);
}

INSTANTIATE_TEST_SUITE_P(Programs, GenericVersion, testing::Values("pagedeck.exe", "branchview.exe"),
                         [](const auto& info) { return Stem(info.param); });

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
                             return Stem(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
