// skeleton: "&Test!" maximises, "&About MyApp..." does nothing, and it
// carries its own resources (its version block: tests/frame).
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
