// sliderbox: the "TestDialog" dialog, its trackbar and up-down control worked
// with the mouse and the keyboard, the ways it closes, and the result each
// gives (in-process: the program ignores the result, so nothing shows it).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls.h"
#include "frame.h"
#include "frameids.h"
#include "sliderbox.h"
#include "sliderbox/resource.h"

using wt::App;

namespace {

const char kCaption[] = "Demonstrate a Track Control";

HWND Edit(HWND dlg) { return GetDlgItem(dlg, IDC_TRACK_EDIT); }
HWND Track(HWND dlg) { return wt::Child(dlg, TRACKBAR_CLASSA); }

void ClickIn(HWND hwnd)
{
    wt::ClickAt(wt::Middle(hwnd));
}

// The ways a user closes the dialog, and the result each gives.
struct Closer {
    const char* name;
    void (*close)(HWND dlg);
    INT_PTR result;
};
const Closer kClosers[] = {
    {"Cancel", [](HWND dlg) { ClickIn(GetDlgItem(dlg, IDCANCEL)); }, 2},
    {"Esc", [](HWND dlg) {
         wt::Focus(Edit(dlg), wt::Middle(Edit(dlg)));
         wt::KeyPress(VK_ESCAPE);
     }, 2},
    {"CloseBox", [](HWND dlg) {
         TITLEBARINFO tbi{};
         tbi.cbSize = sizeof tbi;
         GetTitleBarInfo(dlg, &tbi);  // the caption, its buttons included
         RECT& bar = tbi.rcTitleBar;
         wt::ClickAt(POINT{bar.right - GetSystemMetrics(SM_CXSIZE) / 2 - 1, (bar.top + bar.bottom) / 2});
     }, 2},
    // Enter gives IDOK while no push button has the focus.
    {"Enter", [](HWND dlg) {
         wt::Focus(Edit(dlg), wt::Middle(Edit(dlg)));
         wt::KeyPress(VK_RETURN);
     }, 1},
};
void PrintTo(const Closer& c, std::ostream* os) { *os << c.name; }

// The running program with its dialog open.
struct Slider {
    App app{"sliderbox.exe"};
    HWND dlg = NULL;

    bool Open()
    {
        app.Command(IDM_TEST);
        dlg = app.WaitForDialog();
        return dlg != NULL;
    }
    // "edit box value, trackbar position", e.g. "5 5".
    std::string State() const
    {
        return wt::ItemText(dlg, IDC_TRACK_EDIT) + " " +
               std::to_string(SendMessageA(Track(dlg), TBM_GETPOS, 0, 0));
    }
    RECT Thumb() const
    {
        RECT rc{};
        wt::SendWithRecord(Track(dlg), TBM_GETTHUMBRECT, 0, &rc);
        return rc;
    }
    // Clicks the thumb where it stands (which moves nothing): the trackbar
    // takes the focus.
    bool FocusTrack() const { return wt::Focus(Track(dlg), wt::Middle(Track(dlg), Thumb())); }
    void Arrow(bool upper) const { wt::ClickArrow(GetDlgItem(dlg, IDC_TRACK_SPIN), upper); }
};

std::string Values(int edit, int pos)
{
    return std::to_string(edit) + " " + std::to_string(pos);
}

}  // namespace

TEST(Sliderbox, DialogTemplateAsBuilt)
{
    EXPECT_EQ(wt::DialogTemplate("sliderbox.exe", "TestDialog"),
              "DIALOG 20,20 179x90 style 0x90C800C0 exstyle 0x0 menu \"\" class \"\" "
              "caption \"Demonstrate a Track Control\" font 8 \"MS Sans Serif\"\n"
              "BUTTON 2 \"Cancel\" 52,74 64x14 0x50010000 ex 0x0\n"
              "EDIT 345 \"\" 10,10 30x12 0x50810000 ex 0x0\n");
}

TEST(Sliderbox, OpensAtFiveOfZeroToTen)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(wt::Text(s.dlg), kCaption);
    EXPECT_EQ(GetWindow(s.dlg, GW_OWNER), s.app.Wnd());
    EXPECT_FALSE(IsWindowEnabled(s.app.Wnd())) << "modal";
    EXPECT_EQ(s.State(), "5 5");

    HWND track = Track(s.dlg);
    ASSERT_TRUE(track);
    EXPECT_EQ(wt::Text(track), "Trackbar");
    EXPECT_EQ((DWORD)GetWindowLongA(track, GWL_STYLE), 0x50810001u);
    RECT place = wt::PlaceInParent(track);
    EXPECT_TRUE(place.left == 0 && place.top == 70 && place.right == 200 && place.bottom == 100);
    EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMAX, 0, 0), 10);
    EXPECT_EQ(SendMessageA(track, TBM_GETNUMTICS, 0, 0), 11) << "a tick at each position";

    HWND spin = GetDlgItem(s.dlg, IDC_TRACK_SPIN);
    ASSERT_TRUE(spin);
    EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), (LRESULT)Edit(s.dlg));
    EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), MAKELONG(10, 0)) << "max, min";
    EXPECT_EQ(LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0)), 5);
    EXPECT_FALSE(GetWindowLongA(spin, GWL_STYLE) & (UDS_WRAP | UDS_ARROWKEYS));
    // Attached to the edit box's right edge.
    RECT edit, arrows;
    GetWindowRect(Edit(s.dlg), &edit);
    GetWindowRect(spin, &arrows);
    EXPECT_LE(abs(arrows.left - edit.right), 2);
}

TEST(Sliderbox, DraggingTheThumbUpdatesTheEditBoxWhileDragging)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    RECT thumb = s.Thumb(), channel{};
    wt::SendWithRecord(Track(s.dlg), TBM_GETCHANNELRECT, 0, &channel);
    double unit = (channel.right - channel.left - (thumb.right - thumb.left)) / 10.0;
    POINT at = wt::Middle(Track(s.dlg), thumb);

    wt::MouseDown(at);
    for (int v : {6, 7, 8, 9, 3}) {
        wt::MouseMove(POINT{at.x + (LONG)((v - 5) * unit + (v > 5 ? 0.5 : -0.5)), at.y});
        EXPECT_EQ(wt::WaitState(s, Values(v, v)), Values(v, v)) << "button still down";
    }
    wt::MouseUp(POINT{at.x + (LONG)(-2 * unit - 0.5), at.y});
    EXPECT_EQ(wt::WaitState(s, "3 3"), "3 3");
    // Released, the thumb no longer follows the pointer: over the place of 8
    // it stays, and the key that follows the move in the input queue steps
    // on from 3.
    wt::MouseMove(POINT{at.x + (LONG)(3 * unit + 0.5), at.y});
    wt::KeyPress(VK_RIGHT);
    EXPECT_EQ(wt::WaitState(s, "4 4"), "4 4") << "the drag goes on after the release";
}

// Each code of WM_HSCROLL, sent as the trackbar sends it, with a text of the
// test's own in the edit box: the codes of a move write the position there,
// TB_ENDTRACK (after every move, with the position already shown) and a
// sender other than the trackbar leave the text.
TEST(Sliderbox, OnlyTheTrackbarsMovesWriteTheEditBox)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    HWND edit = Edit(s.dlg), track = Track(s.dlg);
    struct Case {
        const char* what;
        WORD code;
        HWND from;
        const char* text;
    } cases[] = {
        {"TB_LINEUP", TB_LINEUP, track, "5"},
        {"TB_LINEDOWN", TB_LINEDOWN, track, "5"},
        {"TB_PAGEUP", TB_PAGEUP, track, "5"},
        {"TB_PAGEDOWN", TB_PAGEDOWN, track, "5"},
        {"TB_THUMBPOSITION", TB_THUMBPOSITION, track, "5"},
        {"TB_THUMBTRACK", TB_THUMBTRACK, track, "5"},
        {"TB_TOP", TB_TOP, track, "5"},
        {"TB_BOTTOM", TB_BOTTOM, track, "5"},
        {"TB_ENDTRACK", TB_ENDTRACK, track, "8"},
        {"TB_LINEDOWN from no control", TB_LINEDOWN, NULL, "8"},
    };
    for (const Case& c : cases) {
        SetWindowTextA(edit, "8");
        ASSERT_EQ(wt::Contents(edit), "8");
        WORD pos = c.code == TB_THUMBPOSITION || c.code == TB_THUMBTRACK ? 5 : 0;
        SendMessageA(s.dlg, WM_HSCROLL, MAKEWPARAM(c.code, pos), (LPARAM)c.from);
        EXPECT_EQ(wt::Contents(edit), c.text) << c.what;
    }
    EXPECT_EQ(SendMessageA(track, TBM_GETPOS, 0, 0), 5) << "the codes sent moved nothing";
}

TEST(Sliderbox, KeysOnTheTrackbarUpdateTheEditBox)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.FocusTrack());
    ASSERT_EQ(wt::WaitState(s, "5 5"), "5 5");
    int page = (int)SendMessageA(Track(s.dlg), TBM_GETPAGESIZE, 0, 0);
    ASSERT_GT(page, 1);
    struct Step {
        WORD vk;
        int value;
    } steps[] = {
        {VK_RIGHT, 6}, {VK_DOWN, 7}, {VK_LEFT, 6}, {VK_UP, 5},       // TB_LINEDOWN, TB_LINEUP
        {VK_NEXT, 5 + page}, {VK_PRIOR, 5},                            // TB_PAGEDOWN, TB_PAGEUP
        {VK_END, 10}, {VK_HOME, 0}, {VK_RIGHT, 1},                     // TB_BOTTOM, TB_TOP
    };
    for (const Step& step : steps) {
        wt::KeyPress(step.vk);
        EXPECT_EQ(wt::WaitState(s, Values(step.value, step.value)), Values(step.value, step.value))
            << "key " << step.vk;
    }
}

TEST(Sliderbox, UpDownStepsMoveTheThumb)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    s.Arrow(true);
    EXPECT_EQ(wt::WaitState(s, "6 6"), "6 6");
    s.Arrow(false);
    s.Arrow(false);
    EXPECT_EQ(wt::WaitState(s, "4 4"), "4 4");
}

// The step moves the thumb on the screen at once, not at the trackbar's next
// paint: what the trackbar shows after the step is what a repaint of it
// draws, and no longer what it showed before. (A position set without
// redraw shows on Windows at the next paint; Wine's trackbar leaves the
// thumb where it was even then, so there the first check tells.)
TEST(Sliderbox, UpDownStepRedrawsTheThumbAtOnce)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    HWND track = Track(s.dlg);
    auto shown = [&] { return wt::Steady([&] { return wt::ClientImage(track); }); };
    wt::Image before = shown();
    s.Arrow(true);
    ASSERT_EQ(wt::WaitState(s, "6 6"), "6 6");
    wt::Image stepped = shown();
    EXPECT_FALSE(stepped == before) << "the trackbar shows what it showed at 5";
    RedrawWindow(track, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(wt::Differences(stepped, shown()), "") << "shown after the step, against repainted";
}

TEST(Sliderbox, UpDownGoesOnFromTheTrackbarAndStopsAtTen)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.FocusTrack());
    wt::KeyPress(VK_END);
    wt::KeyPress(VK_LEFT);
    ASSERT_EQ(wt::WaitState(s, "9 9"), "9 9");
    s.Arrow(true);  // from 9, what the edit box holds, not from 5
    EXPECT_EQ(wt::WaitState(s, "10 10"), "10 10");
    // A further press leaves 10: the down that follows gives 9 (a wrap
    // would have gone to 0 and back to 10).
    s.Arrow(true);
    s.Arrow(false);
    EXPECT_EQ(wt::WaitState(s, "9 9"), "9 9");
}

TEST(Sliderbox, TypingMovesNothing)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    HWND edit = Edit(s.dlg);
    ASSERT_TRUE(wt::Focus(edit, wt::Middle(edit)));
    wt::KeyPress(VK_END);
    wt::KeyPress(VK_BACK);
    wt::TypeText("8");
    ASSERT_TRUE(wt::WaitText(edit, "8"));
    EXPECT_EQ(s.State(), "8 5") << "the edit box takes each key as it comes";
    EXPECT_EQ(LOWORD(SendMessageA(GetDlgItem(s.dlg, IDC_TRACK_SPIN), UDM_GETPOS, 0, 0)), 8)
        << "the up-down reads its buddy when asked";
    s.Arrow(true);
    EXPECT_EQ(wt::WaitState(s, "9 9"), "9 9");
}

TEST(Sliderbox, ReopensAtFive)
{
    Slider s;
    ASSERT_TRUE(s.Open());
    s.Arrow(true);
    s.Arrow(true);
    ASSERT_EQ(wt::WaitState(s, "7 7"), "7 7");
    HWND first = s.dlg;
    ClickIn(GetDlgItem(first, IDCANCEL));
    ASSERT_TRUE(wt::WaitFor([&] { return !IsWindow(first); }));
    s.app.Settle();
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.State(), "5 5");
    EXPECT_EQ(LOWORD(SendMessageA(GetDlgItem(s.dlg, IDC_TRACK_SPIN), UDM_GETPOS, 0, 0)), 5);
    s.Arrow(true);
    EXPECT_EQ(wt::WaitState(s, "6 6"), "6 6");
}

TEST(Sliderbox, AboutDoesNothing)
{
    Slider s;
    s.app.Command(IDM_ABOUT);
    EXPECT_TRUE(s.app.Running());
    EXPECT_EQ(s.app.Windows(), std::vector<HWND>{s.app.Wnd()});
    EXPECT_TRUE(IsWindowEnabled(s.app.Wnd()));
}

class SliderboxClose : public testing::TestWithParam<Closer> {};

// What the user sees: the dialog goes, the main window is as it was.
TEST_P(SliderboxClose, ClosesAndLeavesTheMainWindowAsItWas)
{
    Slider s;
    RECT before, after;
    GetWindowRect(s.app.Wnd(), &before);
    ASSERT_TRUE(s.Open());
    GetParam().close(s.dlg);
    ASSERT_TRUE(wt::WaitFor([&] { return !IsWindow(s.dlg); }));
    s.app.Settle();
    GetWindowRect(s.app.Wnd(), &after);
    EXPECT_TRUE(s.app.Running());
    EXPECT_TRUE(IsWindowEnabled(s.app.Wnd()));
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(s.app.Windows(), std::vector<HWND>{s.app.Wnd()});
}

// The result, from TrackDlgProc run here on a thread of its own.
TEST_P(SliderboxClose, EndsWithItsResult)
{
    g_hInst = GetModuleHandleA(NULL);
    InitCommonControls();
    std::atomic<INT_PTR> result{-100};
    std::atomic<DWORD> threadId{0};
    std::thread dialog([&] {
        threadId = GetCurrentThreadId();
        result = DialogBoxParamA(g_hInst, "TestDialog", NULL, TrackDlgProc, 0);
    });
    HWND dlg = NULL;
    bool shown = wt::WaitFor([&] {
        dlg = FindWindowA("#32770", kCaption);
        DWORD pid = 0;
        GetWindowThreadProcessId(dlg, &pid);
        return dlg && pid == GetCurrentProcessId() && IsWindowVisible(dlg);
    });
    if (shown) {
        EXPECT_EQ(wt::ItemText(dlg, IDC_TRACK_EDIT), "5");
        GetParam().close(dlg);
    }
    bool ended = wt::WaitFor([&] { return result != -100; }, shown ? wt::kTimeout : 0);
    INT_PTR early = result;
    // A dialog not found or still open: WM_QUIT ends its modal loop, whatever
    // the dialog procedure does, so that the thread ends.
    if (!ended)
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    dialog.join();
    ASSERT_TRUE(shown) << "no dialog \"" << kCaption << "\" shown; DialogBoxParamA "
                       << (early == -100 ? "had not returned" : "returned " + std::to_string(early));
    ASSERT_TRUE(ended) << "the dialog stays open";
    EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Ways, SliderboxClose, testing::ValuesIn(kClosers),
                         [](const auto& info) { return std::string(info.param.name); });
