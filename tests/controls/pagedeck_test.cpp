// pagedeck: the tab control and its three pages, worked with the mouse and
// the keyboard as a user does; the page templates as built.
#include <gtest/gtest.h>

#include "controls.h"
#include "frameids.h"
#include "pagedeck/resource.h"

using wt::App;

namespace {

const char* const kTabs[] = {"Options", "Pitch", "Page Size"};
// Compared with State() character for character, so its separators and wording must stay in step
// with that method and with the program.
const char kStartState[] = "10 | clear clear | Up-down: 10 | Option 1: OFF | Option 2: OFF";

// The running program and the controls of the page it shows.
struct Deck {
    App app;

    Deck() : app("pagedeck.exe") {}
    explicit Deck(wt::Tracer& tracer) : app("pagedeck.exe", tracer) {}

    HWND Tab() const { return wt::Child(app.Wnd(), WC_TABCONTROLA); }
    // "#32770" is the system's class for dialog boxes. The page is looked up again on each call
    // because a tab change replaces it: a handle kept across ChooseTab refers to a destroyed
    // window.
    HWND Page() const { return wt::Child(Tab(), "#32770"); }
    HWND Item(int id) const { return GetDlgItem(Page(), id); }
    HWND Status() const { return wt::Child(Page(), STATUSCLASSNAMEA); }
    HWND UpDown() const { return Item(IDC_UPDOWN); }

    // What the Options page shows: edit box | check boxes | the three parts.
    std::string State() const
    {
        auto box = [&](int id) {
            return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED ? "checked" : "clear";
        };
        return wt::ItemText(Page(), IDC_UPDOWN_EDIT) + " | " + box(IDC_OPTION1) + " " +
               box(IDC_OPTION2) + " | " + wt::StatusText(Status(), 0) + " | " +
               wt::StatusText(Status(), 1) + " | " + wt::StatusText(Status(), 2);
    }
    void ClickItem(int id) const { wt::ClickAt(wt::Middle(Item(id))); }
    // Clicks a tab and waits for its page.
    bool ChooseTab(int index) const
    {
        RECT rc{};
        wt::SendWithRecord(Tab(), TCM_GETITEMRECT, index, &rc);
        HWND old = Page();
        wt::ClickAt(wt::Middle(Tab(), rc));
        // The selected index alone is not enough: the new page must exist and the old one be gone,
        // or a later lookup could land on the outgoing page. The index must name a tab other than
        // the current one, since the wait needs a page change to succeed.
        return wt::WaitFor([&] {
            return SendMessageA(Tab(), TCM_GETCURSEL, 0, 0) == index && Page() && Page() != old &&
                   !IsWindow(old);
        });
    }
    // The radio buttons of a page, "text:checked" or "text:clear" each.
    std::string Radios() const
    {
        // Siblings come in z-order, which for dialog controls follows the template, so the buttons
        // are listed top to bottom. Each entry ends in a blank, the last one too, and expected
        // strings need it.
        std::string all;
        // Button types are numbers, not flags: 0x50000009 masked gives 9, the automatic radio
        // button, while an automatic check box's 3 shares a bit with it. Hence a mask and a test
        // for equality.
        for (HWND h = GetWindow(Page(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            if ((GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                all += wt::Text(h) + (SendMessageA(h, BM_GETCHECK, 0, 0) ? ":checked " : ":clear ");
        return all;
    }
};

}  // namespace

TEST(Pagedeck, PageTemplatesAsBuilt)
{
    // 0x50800000 is WS_CHILD, WS_VISIBLE and WS_BORDER: without caption or popup style, the dialog
    // can sit inside the tab control.
    const std::string page = "DIALOG 2,16 158x106 style 0x50800000 exstyle 0x0 menu \"\" class \"\" "
                             "caption \"\" font none\n";
    // The list holds neither an up-down control nor a status bar, though State() reads both on
    // this page: the program adds them at run time. The 3 in 0x50010003 makes the check boxes
    // automatic, so they toggle themselves when clicked.
    EXPECT_EQ(wt::DialogTemplate("pagedeck.exe", "MYDB1"),
              page + "BUTTON 106 \"Reset\" 92,34 37x14 0x50010000 ex 0x0\n"
                     "BUTTON 1 \"OK\" 92,53 37x14 0x50010000 ex 0x0\n"
                     "EDIT 103 \"\" 10,10 30x12 0x50810000 ex 0x0\n"
                     "BUTTON 104 \"Option 1\" 10,40 48x12 0x50010003 ex 0x0\n"
                     "BUTTON 105 \"Option 2\" 10,60 48x12 0x50010003 ex 0x0\n");
    // The heading's 0x50020000 includes WS_GROUP, so the radio buttons after it form one group, in
    // which checking one clears the others.
    EXPECT_EQ(wt::DialogTemplate("pagedeck.exe", "MYDB2"),
              page + "BUTTON 1 \"OK\" 92,53 37x14 0x50010000 ex 0x0\n"
                     "STATIC 3 \"Choose Pitch\" 10,10 60x12 0x50020000 ex 0x0\n"
                     "BUTTON 107 \"High Pitch\" 10,40 48x12 0x50000009 ex 0x0\n"
                     "BUTTON 108 \"Medium Pitch\" 10,60 52x12 0x50000009 ex 0x0\n"
                     "BUTTON 108 \"Low Pitch\" 10,80 48x12 0x50000009 ex 0x0\n");
    EXPECT_EQ(wt::DialogTemplate("pagedeck.exe", "MYDB3"),
              page + "BUTTON 1 \"OK\" 92,53 37x14 0x50010000 ex 0x0\n"
                     "STATIC 2 \"Choose  Page Size\" 10,10 70x12 0x50020000 ex 0x0\n"
                     "BUTTON 109 \"Small\" 10,40 48x12 0x50000009 ex 0x0\n"
                     "BUTTON 110 \"Medium\" 10,60 48x12 0x50000009 ex 0x0\n"
                     "BUTTON 111 \"Large\" 10,80 48x12 0x50000009 ex 0x0\n");
}

TEST(Pagedeck, StartsOnTheOptionsPage)
{
    Deck deck;
    HWND tab = deck.Tab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(GetDlgCtrlID(tab), 0);
    // The tab control gives itself WS_CLIPSIBLINGS, on Windows as here.
    EXPECT_EQ((DWORD)GetWindowLongA(tab, GWL_STYLE),
              (DWORD)(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS))
        << "tabs in one row, no TCS_ style";
    RECT place = wt::PlaceInParent(tab);
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.top, 20);
    EXPECT_EQ(place.right - place.left, 325);
    EXPECT_EQ(place.bottom - place.top, 250);
    ASSERT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(wt::TabItemText(tab, i), kTabs[i]) << i;
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);

    ASSERT_TRUE(deck.Page());
    EXPECT_EQ(deck.State(), kStartState);
    EXPECT_EQ(SendMessageA(deck.UpDown(), UDM_GETBUDDY, 0, 0), (LRESULT)deck.Item(IDC_UPDOWN_EDIT));
    EXPECT_EQ(LOWORD(SendMessageA(deck.UpDown(), UDM_GETPOS, 0, 0)), 10);
    EXPECT_EQ(SendMessageA(deck.UpDown(), UDM_GETRANGE, 0, 0), MAKELONG(20, 0)) << "max, min";

    // Three parts of W/3 whole pixels each, the last edge 3*(W/3): not -1, not W.
    RECT rc;
    GetClientRect(deck.Page(), &rc);
    int w = rc.right;
    ASSERT_NE(w % 3, 0) << "with a page width that is a multiple of 3, (W/3)*i is W*i/3 and "
                           "the last edge W: the edges below could not tell the formulas apart";
    // One slot more than the three parts expected. For a width of 239, say, the edges are 79, 158
    // and 237; multiplying before dividing would give 79, 159 and 239.
    int edges[4] = {};
    ASSERT_EQ(wt::SendWithRecord(deck.Status(), SB_GETPARTS, 4, &edges), 3);
    EXPECT_EQ(edges[0], w / 3);
    EXPECT_EQ(edges[1], w / 3 * 2);
    EXPECT_EQ(edges[2], w / 3 * 3);
    EXPECT_FALSE(GetWindowLongA(deck.Status(), GWL_STYLE) & SBARS_SIZEGRIP);
    // Each text set by its part's index alone: drawn sunken, no SBT_ bits
    // (the type comes back in the length's high word).
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(HIWORD(SendMessageA(deck.Status(), SB_GETTEXTLENGTHA, i, 0)), 0) << "part " << i;
}

TEST(Pagedeck, UpDownStepsAndReports)
{
    Deck deck;
    wt::ClickArrow(deck.UpDown(), true);
    EXPECT_EQ(wt::WaitState(deck, "11 | clear clear | Up-down: 11 | Option 1: OFF | Option 2: OFF"),
              "11 | clear clear | Up-down: 11 | Option 1: OFF | Option 2: OFF");
    // From 11 to 10 and then to 9: the text also shrinks from two digits to one and must be
    // replaced whole.
    for (int expected : {10, 9}) {
        wt::ClickArrow(deck.UpDown(), false);
        std::string s = std::to_string(expected);
        std::string state = s + " | clear clear | Up-down: " + s + " | Option 1: OFF | Option 2: OFF";
        EXPECT_EQ(wt::WaitState(deck, state), state);
    }
}

TEST(Pagedeck, BoundsHoldWithoutWrap)
{
    Deck deck;
    HWND edit = deck.Item(IDC_UPDOWN_EDIT);
    for (int v = 11; v <= 20; v++) {
        wt::ClickArrow(deck.UpDown(), true);
        ASSERT_TRUE(wt::WaitText(edit, std::to_string(v))) << wt::Text(edit);
    }
    // One more up at 20 must leave 20: the down that follows gives 19 (with
    // a wrap it would give 20 again, from 0).
    wt::ClickArrow(deck.UpDown(), true);
    // The extra click at 20 leaves no new value to wait for, so this one follows directly and
    // makes its effect visible.
    wt::ClickArrow(deck.UpDown(), false);
    EXPECT_TRUE(wt::WaitText(edit, "19")) << wt::Text(edit);
    EXPECT_EQ(wt::WaitState(deck, "19 | clear clear | Up-down: 19 | Option 1: OFF | Option 2: OFF"),
              "19 | clear clear | Up-down: 19 | Option 1: OFF | Option 2: OFF");

    for (int v = 18; v >= 0; v--) {
        wt::ClickArrow(deck.UpDown(), false);
        ASSERT_TRUE(wt::WaitText(edit, std::to_string(v))) << wt::Text(edit);
    }
    // The same probe at the lower bound: 0 stays 0 and the up gives 1. With a wrap the down would
    // give 20 and the up 0.
    wt::ClickArrow(deck.UpDown(), false);
    wt::ClickArrow(deck.UpDown(), true);
    EXPECT_TRUE(wt::WaitText(edit, "1")) << wt::Text(edit);
    EXPECT_EQ(wt::WaitState(deck, "1 | clear clear | Up-down: 1 | Option 1: OFF | Option 2: OFF"),
              "1 | clear clear | Up-down: 1 | Option 1: OFF | Option 2: OFF");
}

TEST(Pagedeck, EachCheckBoxDrivesItsOwnPart)
{
    Deck deck;
    // The steps build on one another, so their order matters. Box 1 goes on while box 2 is clear
    // and off while it is checked; box 2 goes on once with box 1 checked and once with it clear. A
    // handler that mixed up the two parts would show in the other box's text.
    struct Step {
        int id;
        const char* state;
    } steps[] = {
        {IDC_OPTION1, "10 | checked clear | Up-down: 10 | Option 1: ON | Option 2: OFF"},
        {IDC_OPTION2, "10 | checked checked | Up-down: 10 | Option 1: ON | Option 2: ON"},
        {IDC_OPTION1, "10 | clear checked | Up-down: 10 | Option 1: OFF | Option 2: ON"},
        {IDC_OPTION2, "10 | clear clear | Up-down: 10 | Option 1: OFF | Option 2: OFF"},
        {IDC_OPTION2, "10 | clear checked | Up-down: 10 | Option 1: OFF | Option 2: ON"},
    };
    for (const Step& step : steps) {
        deck.ClickItem(step.id);
        EXPECT_EQ(wt::WaitState(deck, step.state), step.state);
    }
}

TEST(Pagedeck, ResetRestoresTheStartState)
{
    Deck deck;
    wt::ClickArrow(deck.UpDown(), true);
    wt::ClickArrow(deck.UpDown(), true);
    deck.ClickItem(IDC_OPTION1);
    deck.ClickItem(IDC_OPTION2);
    // Asserted before the reset, so that all three settings are known to differ from the start
    // state.
    const char changed[] = "12 | checked checked | Up-down: 12 | Option 1: ON | Option 2: ON";
    ASSERT_EQ(wt::WaitState(deck, changed), changed);

    deck.ClickItem(IDC_RESET);
    EXPECT_EQ(wt::WaitState(deck, kStartState), kStartState);
    EXPECT_EQ(LOWORD(SendMessageA(deck.UpDown(), UDM_GETPOS, 0, 0)), 10);
    // The up-down goes on from 10, not from 12.
    wt::ClickArrow(deck.UpDown(), true);
    EXPECT_EQ(wt::WaitState(deck, "11 | clear clear | Up-down: 11 | Option 1: OFF | Option 2: OFF"),
              "11 | clear clear | Up-down: 11 | Option 1: OFF | Option 2: OFF");
}

TEST(Pagedeck, TypingChangesNothingUntilTheNextStep)
{
    Deck deck;
    HWND edit = deck.Item(IDC_UPDOWN_EDIT);
    ASSERT_TRUE(wt::Focus(edit, wt::Middle(edit)));
    // The click may leave the caret anywhere in "10". End puts it behind the last digit, so two
    // Backspaces empty the box.
    wt::KeyPress(VK_END);
    wt::KeyPress(VK_BACK);
    wt::KeyPress(VK_BACK);
    wt::TypeText("5");
    // The edit box reports each key as it takes it: once it shows 5, typing
    // has done all it does.
    ASSERT_TRUE(wt::WaitText(edit, "5")) << wt::Text(edit);
    EXPECT_EQ(deck.State(), "5 | clear clear | Up-down: 10 | Option 1: OFF | Option 2: OFF");

    wt::ClickArrow(deck.UpDown(), true);  // the step starts from what the box holds
    // 5 + 1 gives 6; a step from the position last reported, 10, would show 11.
    EXPECT_EQ(wt::WaitState(deck, "6 | clear clear | Up-down: 6 | Option 1: OFF | Option 2: OFF"),
              "6 | clear clear | Up-down: 6 | Option 1: OFF | Option 2: OFF");
}

TEST(Pagedeck, PagesComeBackInTheirStartState)
{
    Deck deck;
    // Leaves the start state first; otherwise a page that was merely hidden and shown again would
    // pass the last check.
    wt::ClickArrow(deck.UpDown(), true);
    deck.ClickItem(IDC_OPTION2);
    ASSERT_EQ(wt::WaitState(deck, "11 | clear checked | Up-down: 11 | Option 1: OFF | Option 2: ON"),
              "11 | clear checked | Up-down: 11 | Option 1: OFF | Option 2: ON");

    ASSERT_TRUE(deck.ChooseTab(1));
    EXPECT_EQ(wt::ItemText(deck.Page(), IDC_PITCH_HEADING), "Choose Pitch");
    EXPECT_EQ(deck.Radios(), "High Pitch:clear Medium Pitch:clear Low Pitch:clear ");
    // Found by its caption: "Medium Pitch" has the same id, 108, and comes first, so GetDlgItem
    // would return that button.
    wt::ClickAt(wt::Middle(FindWindowExA(deck.Page(), NULL, "Button", "Low Pitch")));
    ASSERT_TRUE(wt::WaitFor([&] { return deck.Radios() == "High Pitch:clear Medium Pitch:clear Low Pitch:checked "; }))
        << deck.Radios();

    ASSERT_TRUE(deck.ChooseTab(2));
    EXPECT_EQ(wt::ItemText(deck.Page(), IDC_SIZE_HEADING), "Choose  Page Size");
    EXPECT_EQ(deck.Radios(), "Small:clear Medium:clear Large:clear ");
    wt::ClickAt(wt::Middle(deck.Item(IDC_LARGE)));
    ASSERT_TRUE(wt::WaitFor([&] { return deck.Radios() == "Small:clear Medium:clear Large:checked "; }))
        << deck.Radios();

    ASSERT_TRUE(deck.ChooseTab(1));
    EXPECT_EQ(deck.Radios(), "High Pitch:clear Medium Pitch:clear Low Pitch:clear ");
    ASSERT_TRUE(deck.ChooseTab(2));
    EXPECT_EQ(deck.Radios(), "Small:clear Medium:clear Large:clear ");

    ASSERT_TRUE(deck.ChooseTab(0));
    EXPECT_EQ(deck.State(), kStartState);
    // Exactly one page at a time, made anew each time.
    int pages = 0;
    // Page() stops at the first dialog it finds, so a page left behind would go unnoticed there.
    // This walk counts the dialogs among all the tab control's direct children.
    for (HWND h = GetWindow(deck.Tab(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        pages += wt::ClassName(h) == "#32770";
    EXPECT_EQ(pages, 1);
}

TEST(Pagedeck, TestAndAboutDoNothing)
{
    Deck deck;
    // Away from the start state, a page made anew by either command would show 10 again; the
    // handle compared below must stay the same too.
    wt::ClickArrow(deck.UpDown(), true);
    const char changed[] = "11 | clear clear | Up-down: 11 | Option 1: OFF | Option 2: OFF";
    ASSERT_EQ(wt::WaitState(deck, changed), changed);
    HWND page = deck.Page();
    deck.app.Command(IDM_TEST);
    deck.app.Command(IDM_ABOUT_GENERIC);
    EXPECT_TRUE(deck.app.Running());
    EXPECT_EQ(deck.app.Windows(), std::vector<HWND>{deck.app.Wnd()}) << "no dialog, no box";
    EXPECT_EQ(deck.Page(), page);
    EXPECT_EQ(deck.State(), changed);
}

class PagedeckOk : public testing::TestWithParam<int> {};

// OK posts WM_QUIT at once: the loop ends with every window still there, so
// no WM_DESTROY comes between the click and the WM_QUIT that ends the loop.
TEST_P(PagedeckOk, EndsTheProgramWithZeroAndNoWindowDestroyed)
{
    // Declared before the Deck, so it is there when the program starts and is destroyed after it.
    wt::Tracer tracer;
    Deck deck(tracer);
    // Page 0 is already shown, and ChooseTab would wait in vain for a new one.
    if (GetParam() != 0) {
        ASSERT_TRUE(deck.ChooseTab(GetParam()));
    }
    tracer.Flush();
    // Changing tabs destroys the old page, and its WM_DESTROY must not count. Flushing first puts
    // such entries before this mark, and an index stays valid while the list grows.
    size_t from = tracer.Entries().size();
    deck.ClickItem(IDOK);
    EXPECT_EQ(deck.app.WaitExit(), 0u);
    tracer.Flush();
    const std::vector<wt::TraceEntry>& es = tracer.Entries();
    std::string before;
    size_t i = from;
    // Stops at the first WM_QUIT: a WM_DESTROY logged later belongs to the teardown and is
    // allowed. If none comes, i reaches the end and the check below fails.
    for (; i < es.size() && es[i].message != "WM_QUIT"; i++)
        if (es[i].message == "WM_DESTROY")
            before += wt::FormatEntry(es[i]) + "\n";
    EXPECT_LT(i, es.size()) << "the loop took no WM_QUIT";
    EXPECT_EQ(before, "") << "destroyed before the exit";
}

INSTANTIATE_TEST_SUITE_P(Pages, PagedeckOk, testing::Values(0, 1, 2), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so the blank in "Page Size" has to
    // go.
    std::string name = kTabs[info.param];
    return name == "Page Size" ? std::string("PageSize") : name;
});
