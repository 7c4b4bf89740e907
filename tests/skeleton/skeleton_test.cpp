// skeleton: "&Test!" maximises, "&About MyApp..." does nothing, and the
// version resource reads back as built.
#include <gtest/gtest.h>

#include "frameids.h"
#include "wintest.h"

using wt::App;

TEST(Skeleton, ShowsItsTitleAndMenu)
{
    App app("skeleton.exe");
    EXPECT_EQ(wt::Text(app.Wnd()), "Generic Application");
    EXPECT_TRUE(GetMenu(app.Wnd()));
    EXPECT_FALSE(IsZoomed(app.Wnd()));
}

TEST(Skeleton, TestMaximisesAgainAndAgain)
{
    App app("skeleton.exe");
    app.Command(IDM_TEST);
    ASSERT_TRUE(IsZoomed(app.Wnd()));
    RECT maximised, again;
    GetWindowRect(app.Wnd(), &maximised);

    app.Command(IDM_TEST);  // already maximised: nothing changes
    GetWindowRect(app.Wnd(), &again);
    EXPECT_TRUE(IsZoomed(app.Wnd()));
    EXPECT_TRUE(EqualRect(&maximised, &again));
    EXPECT_TRUE(IsWindowVisible(app.Wnd()));

    for (int round = 0; round < 3; round++) {
        PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);  // the caption's restore button
        app.Settle();
        ASSERT_FALSE(IsZoomed(app.Wnd())) << round;
        app.Command(IDM_TEST);
        EXPECT_TRUE(IsZoomed(app.Wnd())) << round;
        GetWindowRect(app.Wnd(), &again);
        EXPECT_TRUE(EqualRect(&maximised, &again)) << round;
    }
}

TEST(Skeleton, AboutDoesNothing)
{
    App app("skeleton.exe");
    RECT before, after;
    GetWindowRect(app.Wnd(), &before);
    app.Command(IDM_ABOUT_GENERIC);
    app.Command(IDM_ABOUT);  // not on its menu: nothing either
    GetWindowRect(app.Wnd(), &after);
    EXPECT_TRUE(app.Running());
    EXPECT_EQ(app.Windows(), std::vector<HWND>{app.Wnd()}) << "no dialog, no message box";
    EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_FALSE(IsZoomed(app.Wnd()));
}

TEST(Skeleton, ResourcesAreItsOwnAndNoAboutBox)
{
    // Icon groups "MyApp" (two images) and "SMALL" (one), menu "Generic" and
    // version 1, all English (United States): no dialog template at all.
    EXPECT_EQ(wt::Resources("skeleton.exe"),
              "14 MYAPP 1033\n14 SMALL 1033\n16 1 1033\n3 * 1033\n3 * 1033\n3 * 1033\n"
              "4 GENERIC 1033\n");
}

TEST(Skeleton, VersionResource)
{
    std::string path = wt::BinDir() + "\\skeleton.exe";
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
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
    EXPECT_EQ(ffi->dwFileSubtype, 0u);
    EXPECT_EQ(ffi->dwFileDateMS | ffi->dwFileDateLS, 0u);

    struct { const char* key; const char* value; } entries[] = {
        {"CompanyName", "GenericCompany"},   {"FileDescription", "GenericApplication"},
        {"FileVersion", "1.0"},              {"InternalName", "1.0"},
        {"LegalTrademarks", "Generic Trademarl."},
        {"ProductName", "Generic Application."}, {"ProductVersion", "1.0"},
    };
    for (auto& e : entries) {
        char* value = nullptr;
        std::string query = std::string("\\StringFileInfo\\040904B0\\") + e.key;
        ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), (void**)&value, &len)) << e.key;
        EXPECT_STREQ(value, e.value) << e.key;
    }
    char* value = nullptr;
    EXPECT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\LegalCopyright",
                               (void**)&value, &len));
    EXPECT_TRUE(value && strncmp(value, "Copyright", 9) == 0);
    EXPECT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\OriginalFilename",
                               (void**)&value, &len)) << "present";
    EXPECT_TRUE(len == 0 || value[0] == 0) << "with an empty value";

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&translation, &len));
    ASSERT_EQ(len, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1200);
}
