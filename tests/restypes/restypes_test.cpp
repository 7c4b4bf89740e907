// restypes: the list of its own resource types, the list box, and the About
// box filled from its own version resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "frame.h"
#include "frameids.h"
#include "longtexts.h"
#include "resource.h"
#include "restypes.h"
#include "wintest.h"

using wt::App;
using Lines = std::vector<std::string>;

namespace {

const Lines kOneTest = {"Icon", "Menu", "Dialog", "Group Icon", "Version Information"};

HWND ListBox(const App& app)
{
    return FindWindowExA(app.Wnd(), NULL, "ListBox", NULL);
}

// The list box's lines, read from another process. LB_GETTEXT sent as ANSI
// comes back as UTF-16 under Wine; sent as Unicode it works on both.
Lines ListLines(HWND hList)
{
    Lines lines;
    LRESULT count = SendMessageA(hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        LRESULT len = SendMessageW(hList, LB_GETTEXTLEN, i, 0);
        std::wstring wide((size_t)std::max<LRESULT>(len, 0) + 1, L'\0');
        len = SendMessageW(hList, LB_GETTEXT, i, (LPARAM)wide.data());
        char line[512] = "";
        if (len > 0)
            WideCharToMultiByte(CP_ACP, 0, wide.c_str(), (int)len, line, sizeof line - 1, NULL, NULL);
        lines.push_back(line);
    }
    return lines;
}

Lines Repeat(const Lines& lines, int times)
{
    Lines all;
    for (int i = 0; i < times; i++)
        all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

// A rectangle as (left, top, width, height) in its parent's client area.
struct Placement {
    LONG x, y, cx, cy;
    bool operator==(const Placement&) const = default;
};

void PrintTo(const Placement& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ") " << p.cx << "x" << p.cy;
}

Placement PlacementInParent(HWND hwnd)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    MapWindowPoints(NULL, GetParent(hwnd), (POINT*)&rc, 2);
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

// A resource type or name: the name, or "#n" for an integer identifier.
std::string ResourceKey(LPCSTR s)
{
    if (!IS_INTRESOURCE(s))
        return s;
    char buf[16];
    snprintf(buf, sizeof buf, "#%u", (unsigned)(UINT_PTR)s);
    return buf;
}

BOOL CALLBACK AddType(HMODULE, LPSTR lpType, LONG_PTR lParam)
{
    ((Lines*)lParam)->push_back(ResourceKey(lpType));
    return TRUE;
}

// The resource types of a built program as the system enumerates them.
Lines EnumeratedTypes(const char* exe)
{
    HMODULE hMod = LoadLibraryExA((wt::BinDir() + "\\" + exe).c_str(), NULL,
                                  LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_TRUE(hMod) << exe;
    Lines types;
    EnumResourceTypesA(hMod, AddType, (LONG_PTR)&types);
    FreeLibrary(hMod);
    return types;
}

}  // namespace

// --- the window and its list box -------------------------------------------------

TEST(ResTypes, StartsWithItsTitleMenuAndAnEmptyList)
{
    App app("restypes.exe");
    EXPECT_EQ(wt::Text(app.Wnd()), "My Application");
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.className, "MyApp");
    EXPECT_EQ(ci.menuName, "MyApp");
    EXPECT_TRUE(ci.iconIsClassName);
    EXPECT_EQ(app.Menu(),
              "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 301 &About My Application...\n");

    HWND hList = ListBox(app);
    ASSERT_TRUE(hList);
    EXPECT_EQ(GetDlgCtrlID(hList), 101);
    EXPECT_EQ(GetDlgItem(app.Wnd(), 101), hList);
    // Made in WM_CREATE with g_hInst, which the frame sets before it
    // creates the main window: the program's own instance, as the main
    // window's.
    HINSTANCE hInst = (HINSTANCE)GetWindowLongPtrA(app.Wnd(), GWLP_HINSTANCE);
    ASSERT_TRUE(hInst);
    EXPECT_EQ((HINSTANCE)GetWindowLongPtrA(hList, GWLP_HINSTANCE), hInst);
    EXPECT_EQ(GetWindow(GetWindow(app.Wnd(), GW_CHILD), GW_HWNDNEXT), nullptr) << "one child";
    EXPECT_EQ(wt::Text(hList), "");
    EXPECT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), 0);
    // The list box takes WS_VSCROLL away while its lines fit (the scroll
    // bar comes and goes with it), and keeps every other style bit.
    LONG style = GetWindowLongA(hList, GWL_STYLE);
    EXPECT_EQ(style & ~WS_VSCROLL, (LONG)(WS_CHILD | WS_VISIBLE | LBS_STANDARD) & ~WS_VSCROLL)
        << std::hex << style;
    EXPECT_EQ(GetWindowLongA(hList, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
}

TEST(ResTypes, TestListsTheTypesInOrderAndAgainOnTheSecondRun)
{
    App app("restypes.exe");
    HWND hList = ListBox(app);
    ASSERT_TRUE(hList);

    app.Command(IDM_TEST);
    EXPECT_EQ(ListLines(hList), kOneTest);
    EXPECT_FALSE(GetWindowLongA(hList, GWL_STYLE) & WS_VSCROLL) << "five lines fit";

    app.Command(IDM_TEST);
    EXPECT_EQ(ListLines(hList), Repeat(kOneTest, 2));
}

TEST(ResTypes, TenLinesBringTheScrollBarIntoUse)
{
    App app("restypes.exe");
    HWND hList = ListBox(app);
    ASSERT_TRUE(hList);
    app.Command(IDM_TEST);
    app.Command(IDM_TEST);
    ASSERT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), 10);

    RECT rcClient;
    GetClientRect(hList, &rcClient);
    int cyItem = (int)SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(cyItem, 0);
    int shown = rcClient.bottom / cyItem;
    ASSERT_LT(shown, 10) << "ten lines must not fit";

    // GetScrollInfo and GetScrollBarInfo on another process's window fail
    // under Wine (GetScrollRange gives 0..0), so the bar is judged by what
    // both platforms show. Shown: the style has WS_VSCROLL again and the bar
    // takes its width from the client area.
    EXPECT_TRUE(GetWindowLongA(hList, GWL_STYLE) & WS_VSCROLL);
    RECT rcWindow;
    GetWindowRect(hList, &rcWindow);
    int cxBorders = (rcWindow.right - rcWindow.left) - 2 * GetSystemMetrics(SM_CXBORDER);
    EXPECT_EQ(rcClient.right, cxBorders - GetSystemMetrics(SM_CXVSCROLL));

    // In use: scrolling by the bar moves the list to its last page.
    EXPECT_EQ(SendMessageA(hList, LB_GETTOPINDEX, 0, 0), 0);
    SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(SendMessageA(hList, LB_GETTOPINDEX, 0, 0), 1);
    SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(SendMessageA(hList, LB_GETTOPINDEX, 0, 0), 10 - shown);
    SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    app.Settle();
    EXPECT_EQ(SendMessageA(hList, LB_GETTOPINDEX, 0, 0), 10 - shown);
}

TEST(ResTypes, ListBoxKeepsItsPlaceWhateverTheWindowSize)
{
    App app("restypes.exe");
    HWND hList = ListBox(app);
    ASSERT_TRUE(hList);

    // Without LBS_NOINTEGRALHEIGHT the list box cuts the 100 pixels asked
    // for down to whole lines inside its border (98 with the default font,
    // on Windows as here): expect that height, not 100.
    RECT rcWindow, rcClient;
    GetWindowRect(hList, &rcWindow);
    GetClientRect(hList, &rcClient);
    int cyBorders = (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    int cyItem = (int)SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(cyItem, 0);
    LONG cyExpected = 100 - (100 - cyBorders) % cyItem;
    const Placement expected{10, 10, 250, cyExpected};
    EXPECT_EQ(PlacementInParent(hList), expected);

    struct { const char* what; void (*resize)(HWND); } sizes[] = {
        {"smaller than the list", [](HWND h) {
             SetWindowPos(h, NULL, 0, 0, 160, 90, SWP_NOMOVE | SWP_NOZORDER); }},
        {"large", [](HWND h) {
             SetWindowPos(h, NULL, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER); }},
        {"maximised", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"restored", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0); }},
    };
    RECT rcMain, rcBefore;
    GetWindowRect(app.Wnd(), &rcBefore);
    for (auto& s : sizes) {
        s.resize(app.Wnd());
        app.Settle();
        GetWindowRect(app.Wnd(), &rcMain);
        EXPECT_FALSE(EqualRect(&rcMain, &rcBefore)) << s.what << ": the window did not change";
        rcBefore = rcMain;
        EXPECT_EQ(PlacementInParent(hList), expected) << s.what;
    }
}

TEST(ResTypes, NamedAndUnnamedTypesAreListedInEnumerationOrder)
{
    // restypes_extra is restypes with a named type MYDATA and the integer
    // type 240, which has no name. The resource directory holds names first,
    // then identifiers ascending; the list must keep that order, not sort.
    ASSERT_EQ(EnumeratedTypes("restypes_extra.exe"),
              (Lines{"MYDATA", "#3", "#4", "#5", "#14", "#16", "#240"}));

    App app("restypes_extra.exe");
    HWND hList = ListBox(app);
    ASSERT_TRUE(hList);
    app.Command(IDM_TEST);
    const Lines expected = {"MYDATA", "Icon", "Menu", "Dialog", "Group Icon",
                            "Version Information", "240"};
    EXPECT_EQ(ListLines(hList), expected);
    app.Command(IDM_TEST);
    EXPECT_EQ(ListLines(hList), Repeat(expected, 2));
}

TEST(ResTypes, ExitAndCloseEndWithCodeZero)
{
    struct { const char* what; void (*close)(App&); } closers[] = {
        {"E&xit", [](App& app) { app.Command(IDM_EXIT); }},
        {"Close", [](App& app) { PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (auto& c : closers) {
        App app("restypes.exe");
        app.Command(IDM_TEST);
        c.close(app);
        EXPECT_EQ(app.WaitExit(), 0u) << c.what;
    }
}

// --- AddTypeToList in-process: every identifier the table knows or not ---------

TEST(AddTypeToList, NamesStandardTypesAndNumbersTheRest)
{
    HWND hList = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_STANDARD, 0, 0, 200, 200,
                                 NULL, NULL, NULL, NULL);
    ASSERT_TRUE(hList);
    struct { LPSTR type; const char* line; } cases[] = {
        {MAKEINTRESOURCEA(1), "Cursor"},         {MAKEINTRESOURCEA(2), "Bitmap"},
        {MAKEINTRESOURCEA(3), "Icon"},           {MAKEINTRESOURCEA(4), "Menu"},
        {MAKEINTRESOURCEA(5), "Dialog"},         {MAKEINTRESOURCEA(6), "String Table"},
        {MAKEINTRESOURCEA(7), "FontDir"},        {MAKEINTRESOURCEA(8), "Font"},
        {MAKEINTRESOURCEA(9), "Accelerator"},    {MAKEINTRESOURCEA(10), "RC Data"},
        {MAKEINTRESOURCEA(11), "Message Table"}, {MAKEINTRESOURCEA(12), "Group Cursor"},
        {MAKEINTRESOURCEA(13), "13"},            {MAKEINTRESOURCEA(14), "Group Icon"},
        {MAKEINTRESOURCEA(15), "15"},            {MAKEINTRESOURCEA(16), "Version Information"},
        {MAKEINTRESOURCEA(17), "17"},            {MAKEINTRESOURCEA(24), "24"},
        {MAKEINTRESOURCEA(240), "240"},          {MAKEINTRESOURCEA(65535), "65535"},
        {(LPSTR) "ZZ LAST BY NAME", "ZZ LAST BY NAME"}, {(LPSTR) "AA FIRST", "AA FIRST"},
    };
    Lines expected;
    for (auto& c : cases) {
        EXPECT_TRUE(AddTypeToList(NULL, c.type, (LONG_PTR)hList)) << c.line;
        expected.push_back(c.line);
    }
    EXPECT_EQ(ListLines(hList), expected) << "appended in call order, not sorted";
    DestroyWindow(hList);
}

// --- the About box as the user opens it ----------------------------------------------

namespace {

Lines VersionTexts(HWND box)
{
    Lines texts;
    for (int id = IDC_VERSION_FIRST; id <= IDC_VERSION_LAST; id++)
        texts.push_back(wt::ItemText(box, id));
    return texts;
}

const char kCopyright[] = "Copyright (C) 2026 Your Company";

}  // namespace

class VersionAbout : public testing::TestWithParam<wt::DialogCloser> {};

TEST_P(VersionAbout, ShowsTheVersionEntriesEachTimeAndCloses)
{
    App app("restypes.exe");
    const Lines expected = {"Your Company", "My Application", "1.0", kCopyright, "Legal Notice"};
    for (int opening = 1; opening <= 2; opening++) {
        app.Command(IDM_ABOUT);
        HWND box = app.WaitForDialog();
        ASSERT_TRUE(box) << opening;
        EXPECT_EQ(GetWindow(box, GW_OWNER), app.Wnd());
        EXPECT_FALSE(IsWindowEnabled(app.Wnd())) << "modal over the main window";
        EXPECT_EQ(wt::Text(box), "About My Application");
        EXPECT_EQ(VersionTexts(box), expected) << opening;
        EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});

        GetParam().close(box);
        EXPECT_TRUE(wt::WaitFor([&] { return !IsWindow(box); })) << GetParam().name << opening;
        app.Settle();
        EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
        EXPECT_TRUE(app.Running());
    }
}

INSTANTIATE_TEST_SUITE_P(Closers, VersionAbout, testing::ValuesIn(wt::kDialogClosers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResTypes, ResourcesAreHebrewAndNoMore)
{
    // The icon group with its two images, the menu, the About box and the
    // version resource, all Hebrew (1037): no SMALL icon, no string table.
    ASSERT_EQ(MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT), 1037);
    EXPECT_EQ(wt::Resources("restypes.exe"),
              "14 MYAPP 1037\n16 1 1037\n3 * 1037\n3 * 1037\n4 MYAPP 1037\n5 ABOUTBOX 1037\n");
}

// --- VersionAboutDlgProc in-process: its result and its buffers -----------------------

namespace {

struct DialogRun {
    INT_PTR result = -1;
    Lines texts;  // of the controls 400..404 once the box is open
};

DialogRun s_run;
void (*s_input)(HWND);

// The dialog procedure of RunVersionAbout: the input on a timer inside the
// dialog's own loop, then VersionAboutDlgProc.
INT_PTR CALLBACK DriveVersionAbout(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        SetTimer(hDlg, 1, 50, NULL);
    if (msg == WM_TIMER && wParam == 1) {
        KillTimer(hDlg, 1);
        s_run.texts = VersionTexts(hDlg);
        s_input(hDlg);
        SetTimer(hDlg, 2, wt::kTimeout, NULL);
        return TRUE;
    }
    if (msg == WM_TIMER && wParam == 2) {
        KillTimer(hDlg, 2);
        EndDialog(hDlg, 42);
        return TRUE;
    }
    return VersionAboutDlgProc(hDlg, msg, wParam, lParam);
}

// Runs VersionAboutDlgProc on a template from hTemplates, reading the
// version from the file of hVersion (g_hInst). A box still open long after
// the input is ended with 42.
DialogRun RunVersionAbout(HMODULE hTemplates, const char* name, HMODULE hVersion,
                          void (*input)(HWND box))
{
    g_hInst = hVersion;
    s_run = DialogRun{};
    s_input = input;
    s_run.result = DialogBoxParamA(hTemplates, name, NULL, DriveVersionAbout, 0);
    return s_run;
}

}  // namespace

TEST(VersionAboutDlgProc, ClosesWithOneByOkEnterEscAndCloseBox)
{
    HMODULE hExe = LoadLibraryExA((wt::BinDir() + "\\restypes.exe").c_str(), NULL,
                                  LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(hExe);
    for (auto& c : wt::kDialogClosers)
        EXPECT_EQ(RunVersionAbout(hExe, "AboutBox", GetModuleHandleA(NULL), c.close).result, 1)
            << c.name;
    FreeLibrary(hExe);
}

TEST(VersionAboutDlgProc, LongKeysAndValuesStayWithinTheBuffers)
{
    // This program's own template and version resource: control 401 shows a
    // 300-character value, control 402 has a 240-character key that leaves
    // no room after the 25-character query prefix in 256 characters.
    static_assert(sizeof LONG_KEY - 1 == 240 && sizeof LONG_KEY_CUT - 1 == 230);
    static_assert(std::string_view(LONG_KEY).starts_with(LONG_KEY_CUT));
    static_assert(sizeof LONG_VALUE - 1 == 300);
    for (int opening = 1; opening <= 2; opening++) {
        DialogRun run = RunVersionAbout(GetModuleHandleA(NULL), "LongAboutBox",
                                        GetModuleHandleA(NULL),
                                        [](HWND box) { wt::Click(box, IDOK); });
        EXPECT_EQ(run.result, 1) << opening;
        const Lines expected = {
            "Your Company",
            std::string(LONG_VALUE, 255),  // cut to the 256-character buffer
            LONG_KEY,                      // not looked up cut short
            "1.0",                         // the controls after it still filled
            "LegalTrademarks",             // no such entry: the key stands
        };
        EXPECT_EQ(run.texts, expected) << opening;
    }
}

TEST(VersionAboutDlgProc, KeysStandWhereEntriesAreEmptyElsewhereOrMissing)
{
    // restypes' own template, with g_hInst naming a module made for each
    // case. What the queries find is checked first: each module must hold
    // what the case says, or the case shows nothing.
    const Lines keys = {"CompanyName", "FileDescription", "ProductVersion", "LegalCopyright",
                        "LegalTrademarks"};
    struct Query {
        const char* path;
        int length;
    };
    struct {
        const char* module;
        std::vector<Query> queries;
        Lines expected;
    } cases[] = {
        // An empty value is found, with length 1 (the terminator) and the
        // text "": the key stands, the entries after it are still filled.
        {"version_empty.dll",
         {{"\\StringFileInfo\\040904B0\\ProductVersion", 1},
          {"\\StringFileInfo\\040904B0\\LegalTrademarks", 13}},
         {"Your Company", "My Application", "ProductVersion", kCopyright, "Legal Notice"}},
        // The entries stand under another language and another code page.
        {"version_elsewhere.dll",
         {{"\\StringFileInfo\\040704B0\\CompanyName", 13},
          {"\\StringFileInfo\\040904E4\\CompanyName", 13},
          {"\\StringFileInfo\\040904B0\\CompanyName", -1}},
         keys},
        // No version resource: nothing is read.
        {"version_none.dll", {{"\\", -1}}, keys},
    };
    HMODULE hExe = LoadLibraryExA((wt::BinDir() + "\\restypes.exe").c_str(), NULL,
                                  LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(hExe);
    for (auto& c : cases) {
        std::string path = wt::BinDir() + "\\" + c.module;
        wt::VersionInfo info(path);
        for (auto& q : c.queries)  // the length VerQueryValueA gives, -1 where it finds nothing
            ASSERT_EQ(info.Length(q.path), q.length) << c.module << " " << q.path;
        HMODULE hVersion = LoadLibraryA(path.c_str());
        ASSERT_TRUE(hVersion) << path << ": error " << GetLastError();
        DialogRun run = RunVersionAbout(hExe, "AboutBox", hVersion,
                                        [](HWND box) { wt::Click(box, IDOK); });
        EXPECT_EQ(run.result, 1) << c.module;
        EXPECT_EQ(run.texts, c.expected) << c.module;
        FreeLibrary(hVersion);
    }
    FreeLibrary(hExe);
}
