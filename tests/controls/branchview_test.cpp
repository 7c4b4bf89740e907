// branchview: the tree's items as it shows them after each menu command,
// selections by mouse and keyboard, and the report line it draws.
#include <gtest/gtest.h>

#include "branchview/resource.h"
#include "controls.h"
#include "frameids.h"

#include <cstring>

using wt::App;

namespace {

struct Branches {
    App app{"branchview.exe"};

    HWND Tree() const { return wt::Child(app.Wnd(), WC_TREEVIEWA); }
    // The item with that text, searched depth first.
    HTREEITEM Find(const std::string& text, HTREEITEM from = TVI_ROOT) const
    {
        HTREEITEM h = from == TVI_ROOT ? TreeView_GetRoot(Tree()) : TreeView_GetChild(Tree(), from);
        for (; h; h = TreeView_GetNextSibling(Tree(), h)) {
            if (wt::TreeItemText(Tree(), h) == text)
                return h;
            if (HTREEITEM found = Find(text, h))
                return found;
        }
        return NULL;
    }
    // The items the tree shows, top to bottom, "text text ...".
    std::string Shown() const
    {
        std::string all;
        for (HTREEITEM h = TreeView_GetFirstVisible(Tree()); h; h = TreeView_GetNextVisible(Tree(), h)) {
            if (!all.empty())
                all += ' ';
            all += wt::TreeItemText(Tree(), h);
        }
        return all;
    }
    RECT ItemRect(HTREEITEM h) const
    {
        RECT rc{};
        memcpy(&rc, &h, sizeof h);  // TVM_GETITEMRECT takes the item in the record
        wt::SendWithRecord(Tree(), TVM_GETITEMRECT, TRUE, &rc);
        return rc;
    }
    // Clicks an item's text near its left end: with all items shown, the
    // tree's scroll bars cover the right part of the deeper ones.
    void ClickItem(const std::string& text) const
    {
        RECT rc = ItemRect(Find(text));
        wt::ClickAt(wt::ScreenPoint(Tree(), rc.left + 4, (rc.top + rc.bottom) / 2));
    }
    bool Selected(const std::string& text) const
    {
        return wt::WaitFor([&] {
            HTREEITEM h = TreeView_GetSelection(Tree());
            return h && wt::TreeItemText(Tree(), h) == text;
        });
    }
};

// A band of client pixels: from (0, y), `cx` by `cy`.
std::vector<DWORD> Band(HDC hdc, int y, int cx, int cy)
{
    HDC hdcMem = CreateCompatibleDC(hdc);
    HBITMAP hbm = CreateCompatibleBitmap(hdc, cx, cy);
    HGDIOBJ old = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, cx, cy, hdc, 0, y, SRCCOPY);
    SelectObject(hdcMem, old);
    std::vector<DWORD> px = wt::Pixels(hdcMem, hbm, cx, cy);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    return px;
}

// The report line's band, wide enough for the longest line and a margin:
// what the window shows there, and what `line` drawn at (0, 200) with the
// window's background and a fresh DC's defaults (system font, black on
// opaque white) looks like. Equal when the line stands there alone.
struct ReportBand {
    int cx, cy;
    explicit ReportBand(HWND hwnd)
    {
        HDC hdc = GetDC(hwnd);
        SIZE size;
        const char longest[] = "No selection has been made.";
        GetTextExtentPoint32A(hdc, longest, sizeof longest - 1, &size);
        ReleaseDC(hwnd, hdc);
        cx = size.cx + 20;
        cy = size.cy;
    }
    std::vector<DWORD> Shown(HWND hwnd) const
    {
        HDC hdc = GetDC(hwnd);
        std::vector<DWORD> px = Band(hdc, 200, cx, cy);
        ReleaseDC(hwnd, hdc);
        return px;
    }
    std::vector<DWORD> Expected(const std::string& line) const
    {
        HDC hdcScreen = GetDC(NULL);
        HDC hdc = CreateCompatibleDC(hdcScreen);
        HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, cx, cy);
        HGDIOBJ old = SelectObject(hdc, hbm);
        RECT all = {0, 0, cx, cy};
        FillRect(hdc, &all, GetSysColorBrush(COLOR_WINDOW));
        TextOutA(hdc, 0, 0, line.c_str(), (int)line.size());
        std::vector<DWORD> px = Band(hdc, 0, cx, cy);
        SelectObject(hdc, old);
        DeleteObject(hbm);
        DeleteDC(hdc);
        ReleaseDC(NULL, hdcScreen);
        return px;
    }
    bool Shows(HWND hwnd, const std::string& line) const
    {
        std::vector<DWORD> expected = Expected(line);
        return wt::WaitFor([&] { return Shown(hwnd) == expected; });
    }
};

}  // namespace

TEST(Branchview, StartsWithOneCollapsedAndNoSelection)
{
    Branches b;
    ASSERT_TRUE(b.Tree());
    RECT place = wt::PlaceInParent(b.Tree());
    EXPECT_TRUE(place.left == 0 && place.top == 0 && place.right == 100 && place.bottom == 100);
    EXPECT_EQ((DWORD)GetWindowLongA(b.Tree(), GWL_STYLE),
              (DWORD)(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT));
    EXPECT_EQ(b.Shown(), "One");
    HTREEITEM one = TreeView_GetRoot(b.Tree());
    EXPECT_FALSE(TreeView_GetItemState(b.Tree(), one, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(TreeView_GetChild(b.Tree(), one)) << "an expand button";
    EXPECT_FALSE(TreeView_GetSelection(b.Tree()));
    ReportBand band(b.app.Wnd());
    EXPECT_TRUE(band.Shows(b.app.Wnd(), "No selection has been made."));
    EXPECT_NE(band.Shown(b.app.Wnd()), band.Expected("No selection has been made")) << "sees a dot";
}

TEST(Branchview, ExpandOneBeforeAnySelectionExpandsOne)
{
    Branches b;
    b.app.Command(IDM_EXPAND_ONE);
    EXPECT_EQ(b.Shown(), "One Two");
}

TEST(Branchview, ExpandAllShowsTheChainAndTwoSiblings)
{
    Branches b;
    b.app.Command(IDM_EXPAND_ALL);
    ASSERT_EQ(b.Shown(), "One Two Three Four Five");
    b.app.Command(IDM_EXPAND_ALL);
    ASSERT_EQ(b.Shown(), "One Two Three Four Five") << "a second time changes nothing";
    HTREEITEM three = b.Find("Three"), four = b.Find("Four"), five = b.Find("Five");
    EXPECT_EQ(TreeView_GetParent(b.Tree(), b.Find("Two")), b.Find("One"));
    EXPECT_EQ(TreeView_GetParent(b.Tree(), three), b.Find("Two"));
    EXPECT_EQ(TreeView_GetParent(b.Tree(), four), three);
    EXPECT_EQ(TreeView_GetParent(b.Tree(), five), three);
    EXPECT_EQ(TreeView_GetNextSibling(b.Tree(), four), five);
    EXPECT_FALSE(TreeView_GetChild(b.Tree(), four));
    // As shown: "Four" and "Five" one below the other, indented alike.
    RECT r3 = b.ItemRect(three), r4 = b.ItemRect(four), r5 = b.ItemRect(five);
    EXPECT_GT(r4.left, r3.left);
    EXPECT_EQ(r5.left, r4.left);
    EXPECT_EQ(r5.top - r4.top, TreeView_GetItemHeight(b.Tree()));
}

TEST(Branchview, CommandsActOnTheSelectedItem)
{
    Branches b;
    b.app.Command(IDM_EXPAND_ALL);
    b.ClickItem("Three");
    ASSERT_TRUE(b.Selected("Three"));
    // Each command twice in a row: the second finds the item in its state.
    for (int i = 0; i < 2; i++) {
        b.app.Command(IDM_COLLAPSE);
        EXPECT_EQ(b.Shown(), "One Two Three") << "Collapse " << i + 1;
    }
    for (int i = 0; i < 2; i++) {
        b.app.Command(IDM_EXPAND_ONE);
        EXPECT_EQ(b.Shown(), "One Two Three Four Five") << "Expand One " << i + 1;
    }
}

TEST(Branchview, CommandsOnALeafChangeNothing)
{
    Branches b;
    b.app.Command(IDM_EXPAND_ALL);
    b.ClickItem("Four");
    ASSERT_TRUE(b.Selected("Four"));
    for (WORD id : {IDM_COLLAPSE, IDM_EXPAND_ONE}) {
        b.app.Command(id);
        EXPECT_EQ(b.Shown(), "One Two Three Four Five") << id;
        EXPECT_TRUE(b.Selected("Four")) << id;
    }
    EXPECT_TRUE(ReportBand(b.app.Wnd()).Shows(b.app.Wnd(), "Selection is Four."));
}

TEST(Branchview, ReportLineFollowsEachSelection)
{
    Branches b;
    ReportBand band(b.app.Wnd());
    b.app.Command(IDM_EXPAND_ALL);
    // By mouse: a longer line, then a shorter one over it.
    for (const char* item : {"Three", "Two", "Five"}) {
        b.ClickItem(item);
        EXPECT_TRUE(band.Shows(b.app.Wnd(), std::string("Selection is ") + item + "."));
    }
    // By keyboard, while the tree has the focus.
    wt::KeyPress(VK_UP);
    EXPECT_TRUE(b.Selected("Four"));
    EXPECT_TRUE(band.Shows(b.app.Wnd(), "Selection is Four."));
    wt::KeyPress(VK_HOME);
    EXPECT_TRUE(b.Selected("One"));
    EXPECT_TRUE(band.Shows(b.app.Wnd(), "Selection is One."));
    // The commands follow the keyboard's selection too.
    b.app.Command(IDM_COLLAPSE);
    EXPECT_EQ(b.Shown(), "One");
}

TEST(Branchview, TestAndAboutDoNothing)
{
    Branches b;
    b.app.Command(IDM_EXPAND_ONE);
    b.app.Command(IDM_TEST);
    b.app.Command(IDM_ABOUT_GENERIC);
    EXPECT_TRUE(b.app.Running());
    EXPECT_EQ(b.app.Windows(), std::vector<HWND>{b.app.Wnd()});
    EXPECT_EQ(b.Shown(), "One Two");
    EXPECT_TRUE(ReportBand(b.app.Wnd()).Shows(b.app.Wnd(), "No selection has been made."));
}
