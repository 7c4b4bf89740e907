// hellobeep: "&Test!" sounds the exclamation beep, then shows "Hello!" in a
// Yes/No box with the exclamation icon under the system's default caption,
// as often as asked; the title is the Hebrew word in code page 1255 bytes.
#include "frameids.h"
#include "singlecmd.h"

using wt::App;

TEST(Hellobeep, TitleIsTheCodePage1255Bytes)
{
    App app("hellobeep.exe");
    // "פרק 4.1": pe, resh, qof in code page 1255, then " 4.1".
    EXPECT_EQ(wt::Text(app.Wnd()), "\xF4\xF8\xF7 4.1");
}

TEST(Hellobeep, EveryTestShowsHelloAndYesOrNoJustClosesIt)
{
    // The box is given no caption, so it carries the default that the system
    // gives any MessageBoxA without one. That default is taken from a box of
    // this test process rather than written as "Error": it is the system's
    // text in the user's language ("Error" only in English; the Hebrew set-up
    // of these tests shows the Hebrew word), and this process runs on the same
    // system, in the same prefix and locale, as the program.
    const std::string caption = sc::DefaultCaption();
    ASSERT_NE(caption, "(no box)");
    const std::string expected =
        "\"" + caption + "\" / \"Hello!\" / exclamation / buttons 6 7 / owned, modal";

    App app("hellobeep.exe");
    ASSERT_TRUE(app.WatchBeeps());
    const int answers[] = {IDYES, IDNO, IDNO, IDYES};
    std::vector<UINT> beeps;
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        app.Command(IDM_TEST);
        HWND box = sc::NextBox(app, NULL);
        ASSERT_TRUE(box);
        EXPECT_EQ(sc::DescribeBox(app, box), expected);
        // One exclamation beep per command, sounded before its box shows.
        beeps.push_back(MB_ICONEXCLAMATION);
        EXPECT_EQ(app.Beeps(), beeps);

        ASSERT_TRUE(sc::CloseBox(box, answers[round])) << answers[round];
        app.Settle();
        ASSERT_TRUE(app.Running());
        EXPECT_EQ(app.Windows(), std::vector<HWND>{app.Wnd()}) << "one box per command";
        EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
    }
}
