// shapebar: zoompad with a toolbar. The pointer and the clicks are real
// input (SendInput), as a user's mouse gives them.
#include "drawing.h"

#include <commctrl.h>

#include <ostream>
#include <vector>

#include "resource.h"

using namespace dr;
using wt::App;
using wt::Image;
using wt::Repeat;

namespace {

// The toolbar is the main window's child with control id 100.
constexpr int kToolbarId = 100;

HWND Toolbar(const App& app)
{
    return GetDlgItem(app.Wnd(), kToolbarId);
}

// The client row below the toolbar.
int BelowToolbar(const App& app)
{
    RECT rc;
    GetWindowRect(Toolbar(app), &rc);
    MapWindowPoints(NULL, app.Wnd(), (POINT*)&rc, 2);
    return rc.bottom;
}

// The centre of the button, in screen coordinates.
POINT ButtonCentre(const App& app, int id)
{
    RECT rc = wt::ToolbarButtonRect(Toolbar(app), id);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(Toolbar(app), &pt);
    return pt;
}

// The pointer away from the toolbar, so that no tooltip covers the picture.
void PointerAway(const App& app)
{
    wt::MoveMouse(wt::ScreenPoint(app.Wnd(), kClientCx - 5, kClientCy - 5));
}

// A started shapebar, sized as the tests want it, the pointer off the toolbar.
void Ready(App& app)
{
    SetClientSize(app, kClientCx, kClientCy);
    PointerAway(app);
}

}  // namespace

TEST(Shapebar, Pen1IsGreyGreenAndThePictureLiesUnderTheToolbar)
{
    Image sketch;
    {
        App app("sketchpad.exe");
        SetClientSize(app, kClientCx, kClientCy);
        app.Command(IDM_LINES);
        app.Command(IDM_RECTANGLES);
        app.Command(IDM_ELLIPSES);
        sketch = Picture(app.Wnd());
    }
    App app("shapebar.exe");
    Ready(app);
    Repeat(app, IDM_SIZE, 16);  // 1:1, as in sketchpad
    app.Command(IDM_LINES);
    app.Command(IDM_RECTANGLES);
    app.Command(IDM_ELLIPSES);

    // Where sketchpad draws red, shapebar draws 0x00506437; elsewhere the
    // same, at the same place: the toolbar covers the picture's top strip.
    int top = BelowToolbar(app);
    ASSERT_GT(top, 10);
    Image shown = Picture(app.Wnd(), top);
    int pen1 = 0, other = 0;
    for (int y = top; y < kPictureCy; y++)
        for (int x = 0; x < kPictureCx; x++) {
            COLORREF want = sketch.At(x, y) == kRed ? kGreyGreen : sketch.At(x, y);
            if (shown.At(x, y) != want)
                other++;
            else if (want == kGreyGreen)
                pen1++;
        }
    EXPECT_EQ(other, 0) << "pixels unlike sketchpad's";
    EXPECT_GT(pen1, 300) << "g_hPen1 strokes";
    EXPECT_EQ(Count(shown, kRed), 0);

    // Hidden, the toolbar uncovers the top strip.
    app.Command(IDM_HIDE);
    Image whole = Picture(app.Wnd());
    EXPECT_EQ(whole.At(20, 10), kBlack) << "the first segment under the toolbar";
    for (int y = 0; y < top; y++)
        for (int x = 0; x < kPictureCx; x++) {
            COLORREF want = sketch.At(x, y) == kRed ? kGreyGreen : sketch.At(x, y);
            ASSERT_EQ(Hex(whole.At(x, y)), Hex(want)) << "at " << x << "," << y;
        }
}

namespace {

struct ButtonCase {
    const char* name;
    WORD id;
    std::vector<WORD> before;  // menu commands run first, each time
};

const ButtonCase kButtonCases[] = {
    {"Lines", IDM_LINES, {}},
    {"Rectangles", IDM_RECTANGLES, {IDM_LINES}},
    {"Ellipses", IDM_ELLIPSES, {IDM_LINES}},
    {"ChangeSize", IDM_SIZE, {IDM_LINES, IDM_ELLIPSES}},
    {"ChangeOrg", IDM_ORG, {IDM_LINES, IDM_ELLIPSES, IDM_SIZE}},
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ShapebarButton : public testing::TestWithParam<ButtonCase> {};

}  // namespace

TEST_P(ShapebarButton, DoesWhatItsMenuItemDoes)
{
    const ButtonCase& c = GetParam();
    App app("shapebar.exe");
    Ready(app);
    int top = BelowToolbar(app);
    auto prepare = [&] {
        app.Command(IDM_RESET);
        for (WORD id : c.before)
            app.Command(id);
    };

    prepare();
    Image start = Picture(app.Wnd(), top);
    app.Command(c.id);
    Image byMenu = Picture(app.Wnd(), top);
    ASSERT_FALSE(byMenu == start) << "the command changes the picture";

    prepare();
    ASSERT_TRUE(Picture(app.Wnd(), top) == start);
    ASSERT_TRUE(wt::ClickMouse(ButtonCentre(app, c.id)));
    PointerAway(app);
    // A click comes as input, after posted messages: wait for its effect.
    EXPECT_TRUE(wt::WaitFor([&] { return Picture(app.Wnd(), top) == byMenu; }));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShapebarButton, testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct TipCase {
    const char* name;
    int index;         // the button, left to right
    const char* text;  // nullptr: no tooltip
};

const TipCase kTipCases[] = {
    {"Lines", 0, "Lines"},
    {"Rectangles", 1, "Rectangles"},
    {"Ellipses", 2, "Ellipses"},
    {"FirstSeparator", 3, nullptr},
    {"ChangeSize", 4, "Change size"},
    {"ChangeOrg", 5, "Change Org"},
    {"SecondSeparator", 6, nullptr},
    {"About", 7, "About "},
};
void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class ShapebarTooltip : public testing::TestWithParam<TipCase> {};

// The screen centre of the button at index (TB_GETITEMRECT).
POINT ItemCentre(const App& app, int index)
{
    HWND hTb = Toolbar(app);
    RECT rc = {};
    wt::SendWithRecord(hTb, TB_GETITEMRECT, index, &rc);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(hTb, &pt);
    return pt;
}

}  // namespace

TEST_P(ShapebarTooltip, ShowsTheButtonsText)
{
    const TipCase& c = GetParam();
    App app("shapebar.exe");
    Ready(app);
    ASSERT_EQ(SendMessageA(Toolbar(app), TB_BUTTONCOUNT, 0, 0), 8);

    if (c.text) {
        ASSERT_TRUE(wt::MoveMouse(ItemCentre(app, c.index)));
        HWND tip = NULL;
        ASSERT_TRUE(wt::WaitFor([&] {
            auto tips = wt::ShownToolTips(app.Wnd());
            return !tips.empty() && (tip = tips[0]) != NULL;
        })) << "no tooltip";
        EXPECT_EQ(wt::ToolTipText(tip), c.text);
        return;
    }
    // A separator is no tool. Rest on a button first, so that the tooltip
    // is known to work here, then on the separator: it goes and stays away
    // as long as a button's tooltip takes to come.
    ASSERT_TRUE(wt::MoveMouse(ItemCentre(app, c.index - 1)));
    ASSERT_TRUE(wt::WaitFor([&] { return !wt::ShownToolTips(app.Wnd()).empty(); }));
    ASSERT_TRUE(wt::MoveMouse(ItemCentre(app, c.index)));
    EXPECT_TRUE(wt::WaitFor([&] { return wt::ShownToolTips(app.Wnd()).empty(); }));
    EXPECT_FALSE(wt::WaitFor([&] { return !wt::ShownToolTips(app.Wnd()).empty(); },
                             wt::Scaled(1500)))
        << wt::ToolTipText(wt::ShownToolTips(app.Wnd())[0]);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShapebarTooltip, testing::ValuesIn(kTipCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct Opener {
    const char* name;
    bool button;
};
const Opener kOpeners[] = {{"Button", true}, {"Menu", false}};
void PrintTo(const Opener& o, std::ostream* os) { *os << o.name; }

class ShapebarAbout
    : public testing::TestWithParam<std::tuple<Opener, wt::DialogCloser>> {};

bool AboutChecked(const App& app)
{
    return SendMessageA(Toolbar(app), TB_ISBUTTONCHECKED, IDM_ABOUT, 0) != 0;
}

}  // namespace

TEST_P(ShapebarAbout, ButtonCheckedWhileTheBoxIsOpen)
{
    const auto& [opener, closer] = GetParam();
    App app("shapebar.exe");
    Ready(app);
    EXPECT_FALSE(AboutChecked(app));
    if (opener.button)
        ASSERT_TRUE(wt::ClickMouse(ButtonCentre(app, IDM_ABOUT)));
    else
        app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(wt::Text(box), "My Application");
    EXPECT_TRUE(AboutChecked(app));

    closer.close(box);
    ASSERT_TRUE(wt::WaitFor([&] { return !IsWindow(box); }));
    app.Settle();
    EXPECT_FALSE(AboutChecked(app));
}

INSTANTIATE_TEST_SUITE_P(Ways, ShapebarAbout,
                         testing::Combine(testing::ValuesIn(kOpeners),
                                          testing::ValuesIn(wt::kDialogClosers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

namespace {

// A toolbar button as TB_GETBUTTON gives it.
struct ButtonRecord {
    int iBitmap, idCommand;
    BYTE fsState, fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
    bool operator==(const ButtonRecord&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ButtonRecord& b)
{
    return os << "image " << b.iBitmap << ", command " << b.idCommand << ", state 0x" << std::hex
              << (int)b.fsState << ", style 0x" << (int)b.fsStyle << std::dec << ", data "
              << b.dwData << ", string " << b.iString;
}

// The toolbar's items, left to right: three shape buttons, a separator,
// Size and Org, a separator, About.
constexpr BYTE kOn = TBSTATE_ENABLED, kButton = TBSTYLE_BUTTON, kSep = TBSTYLE_SEP;
const ButtonRecord kToolbarItems[] = {
    {0, 40001, kOn, kButton, 0, 0}, {1, 40002, kOn, kButton, 0, 0}, {2, 40004, kOn, kButton, 0, 0},
    {0, 0, kOn, kSep, 0, 0},        {3, 40006, kOn, kButton, 0, 0}, {4, 40007, kOn, kButton, 0, 0},
    {0, 0, kOn, kSep, 0, 0},        {5, 301, kOn, kButton, 0, 0},
};

}  // namespace

// The toolbar as made, then "&Hide" and "&Show", each only setting the
// wanted state.
TEST(Shapebar, ToolbarAsMadeThenHiddenAndShown)
{
    App app("shapebar.exe");
    Ready(app);
    HWND hTb = Toolbar(app);
    ASSERT_TRUE(hTb) << "no child with id " << kToolbarId;
    EXPECT_EQ(wt::ClassName(hTb), TOOLBARCLASSNAMEA);
    EXPECT_EQ(GetParent(hTb), app.Wnd());
    // WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS; the toolbar adds
    // its own common-control bits in the low word.
    LONG style = GetWindowLongA(hTb, GWL_STYLE);
    EXPECT_EQ(style & 0xFFFF0000, (LONG)0x50800000) << std::hex << style;
    EXPECT_EQ(style & 0xFF00, TBSTYLE_TOOLTIPS) << std::hex << style;

    const auto& expected = kToolbarItems;
    ASSERT_EQ(SendMessageA(hTb, TB_BUTTONCOUNT, 0, 0), (LRESULT)std::size(expected));
    for (int i = 0; i < (int)std::size(expected); i++) {
        TBBUTTON tbb{};
        ASSERT_TRUE(wt::SendWithRecord(hTb, TB_GETBUTTON, i, &tbb)) << "button " << i;
        ButtonRecord got = {tbb.iBitmap, tbb.idCommand, tbb.fsState, tbb.fsStyle, tbb.dwData, tbb.iString};
        // A separator has no string to give: Wine's toolbar says -1.
        if (got.fsStyle == TBSTYLE_SEP)
            got.iString = 0;
        EXPECT_EQ(got, expected[i]) << "button " << i;
    }

    RECT start;
    GetWindowRect(hTb, &start);
    ASSERT_TRUE(IsWindowVisible(hTb));

    const struct {
        WORD id;
        bool visible;
    } steps[] = {{IDM_SHOW, true}, {IDM_HIDE, false}, {IDM_HIDE, false},
                 {IDM_SHOW, true}, {IDM_SHOW, true}};
    for (const auto& step : steps) {
        app.Command(step.id);
        EXPECT_EQ(IsWindowVisible(hTb) != FALSE, step.visible) << "after " << step.id;
        RECT now;
        GetWindowRect(hTb, &now);
        EXPECT_TRUE(EqualRect(&now, &start)) << "after " << step.id;
    }
}

namespace {

// The item rectangles of a toolbar that this process makes, on a window of
// its own, with shapebar's style, items and button size (0, 0: the default)
// and images cx x cy. The layout does not depend on the pictures: the
// bitmap is a blank 96 x 15 one.
std::vector<RECT> ItemRectsMadeHere(int cx, int cy)
{
    TBBUTTON buttons[std::size(kToolbarItems)] = {};
    for (size_t i = 0; i < std::size(kToolbarItems); i++) {
        buttons[i].iBitmap = kToolbarItems[i].iBitmap;
        buttons[i].idCommand = kToolbarItems[i].idCommand;
        buttons[i].fsState = kToolbarItems[i].fsState;
        buttons[i].fsStyle = kToolbarItems[i].fsStyle;
    }
    InitCommonControls();
    wt::WatchWindow parent(kClientCx, kClientCy);
    HDC screen = GetDC(NULL);
    HBITMAP hbm = CreateCompatibleBitmap(screen, 96, 15);
    ReleaseDC(NULL, screen);
    HWND hTb = CreateToolbarEx(parent.Wnd(), WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS,
                               kToolbarId, 8, NULL, (UINT_PTR)hbm, buttons, (int)std::size(buttons),
                               0, 0, cx, cy, sizeof(TBBUTTON));
    std::vector<RECT> rects(std::size(buttons));
    for (size_t i = 0; i < rects.size(); i++)
        SendMessageA(hTb, TB_GETITEMRECT, i, (LPARAM)&rects[i]);
    DestroyWindow(hTb);
    DeleteObject(hbm);  // the toolbar keeps a copy in its image list
    return rects;
}

std::string RectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " - " +
           std::to_string(rc.right) + "," + std::to_string(rc.bottom);
}

}  // namespace

// The images are 16 x 16 (the bitmap is 15 high): each item of the toolbar
// lies where this system's toolbar puts it for that size, not for 16 x 15.
TEST(Shapebar, ItemsLaidOutFor16By16Images)
{
    std::vector<RECT> want = ItemRectsMadeHere(16, 16), shorter = ItemRectsMadeHere(16, 15);
    ASSERT_NE(want[0].bottom, shorter[0].bottom) << "the two image sizes give one layout here";

    App app("shapebar.exe");
    for (size_t i = 0; i < want.size(); i++) {
        RECT rc{};
        ASSERT_TRUE(wt::SendWithRecord(Toolbar(app), TB_GETITEMRECT, i, &rc)) << "item " << i;
        EXPECT_EQ(RectText(rc), RectText(want[i])) << "item " << i;
    }
}

TEST(Shapebar, ResetLeavesAHiddenToolbarHidden)
{
    App app("shapebar.exe");
    Ready(app);
    app.Command(IDM_LINES);
    Image start = Picture(app.Wnd());
    Repeat(app, IDM_SIZE, 2);
    app.Command(IDM_ORG);
    app.Command(IDM_HIDE);
    app.Command(IDM_RESET);
    EXPECT_FALSE(IsWindowVisible(Toolbar(app)));
    EXPECT_EQ(Count(ShownClient(app.Wnd()), kWhite), kClientCx * kClientCy);
    app.Command(IDM_LINES);
    app.Command(IDM_SHOW);
    EXPECT_TRUE(Picture(app.Wnd()) == start);
}
