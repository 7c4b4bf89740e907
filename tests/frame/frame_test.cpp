// The application frame: class registration by Windows version, the class
// record, the main window, exit codes, the shared About box, and the
// version block (version.rci) as each program fills it, with the server's own.
#include <gtest/gtest.h>

#include <cstring>

#include "frame.h"
#include "frameids.h"
#include "wintest.h"

using wt::App;

// --- the version decision, pinned in-process -------------------------------

TEST(FrameVersion, ExtendedRegistrationOnlyForTheWindows95Family)
{
    struct { DWORD version; bool extended; const char* what; } cases[] = {
        {0x1DB10106, false, "Windows 7"},
        {0x00000004, false, "Windows NT 4.0"},
        {0x0A280105, false, "Windows XP"},
        {0xC0000004, true, "Windows 95"},
        {0xC0000A04, true, "Windows 98"},
        {0xC0005A04, true, "Windows Me"},
        {0x80000A03, false, "Win32s on Windows 3.1"},
        {0x80000003, false, "Win32s, major 3"},
        {0x80000002, false, "Win32s, major 2"},
    };
    for (auto& c : cases)
        EXPECT_EQ(UseExtendedRegistration(c.version), c.extended) << c.what;
}

// --- registration in a launched program ---------------------------------------
// framecheck is a variant A program that carries a "SMALL" icon: its class has
// that icon as its small icon only when RegisterWndClass registered it.

struct VersionCase {
    const char* wine;  // Wine's per-application version
    bool notNT;        // bit 31 of GetVersion
    bool win95Family;  // ... with major version 4 or more
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.wine; }

class FrameRegistration : public testing::TestWithParam<VersionCase> {};

TEST_P(FrameRegistration, VariantAChoosesTheCallByVersion)
{
    wt::ReportedVersion version("framecheck.exe", GetParam().wine);
    App app("framecheck.exe");
    wt::ClassInfo ci = app.Class();

    ASSERT_EQ((ci.version & 0x80000000u) != 0, GetParam().notNT)
        << "Wine did not report the version asked for: " << std::hex << ci.version;
    EXPECT_EQ(ci.iconSmIsSMALL, GetParam().win95Family);
    EXPECT_TRUE(ci.iconIsClassName);
    EXPECT_EQ(wt::Text(app.Wnd()), "Frame Check");
}

INSTANTIATE_TEST_SUITE_P(Versions, FrameRegistration,
                         testing::Values(VersionCase{"win7", false, false},
                                         VersionCase{"winxp", false, false},
                                         VersionCase{"win98", true, true},
                                         VersionCase{"win95", true, true},
                                         VersionCase{"win31", true, false}),
                         [](const auto& info) { return std::string(info.param.wine); });

TEST(FrameRegistration, VariantBLooksUpTheSmallIconWithoutInstance)
{
    // skeleton carries "SMALL" and has no icon named after its class: with
    // the class record's NULL instance neither is found, whatever the version.
    for (const char* version : {"win7", "win98"}) {
        wt::ReportedVersion reported("skeleton.exe", version);
        App app("skeleton.exe");
        wt::ClassInfo ci = app.Class();
        EXPECT_FALSE(ci.icon) << version;
        EXPECT_FALSE(ci.iconSm) << version;
    }
}

// --- class record, window, exit ------------------------------------------------

struct ProgramCase {
    const char* exe;
    const char* className;
    const char* menu;  // as the probe describes the menu bar
};

const ProgramCase kPrograms[] = {
    {"framecheck.exe", "MyApp",
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 301 &About My Application...\n"},
    {"skeleton.exe", "Generic",
     "0 - &File\n1 100 E&xit\n0 200 &Test!\n0 - &Help\n1 300 &About MyApp...\n"},
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.exe; }

class FrameProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(FrameProgram, ClassRecordAndMenuFollowTheClassName)
{
    App app(GetParam().exe);
    wt::ClassInfo ci = app.Class();
    EXPECT_EQ(ci.className, GetParam().className);
    EXPECT_EQ(ci.menuName, GetParam().className);
    EXPECT_EQ(ci.style, (UINT)(CS_HREDRAW | CS_VREDRAW));
    EXPECT_TRUE(ci.cursorIsArrow);
    EXPECT_EQ(ci.hbrBackground, COLOR_WINDOW + 1);
    EXPECT_EQ(app.Menu(), GetParam().menu);

    LONG style = GetWindowLongA(app.Wnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(GetWindowLongA(app.Wnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // The client area shows the class background.
    RECT rc;
    GetClientRect(app.Wnd(), &rc);
    EXPECT_EQ(wt::Pixel(app.Wnd(), rc.right / 2, rc.bottom / 2), GetSysColor(COLOR_WINDOW));
}

TEST_P(FrameProgram, OpensAtTheDefaultSize)
{
    // y and height are given as 0: with x and width CW_USEDEFAULT the
    // system chooses both, as it does for this test's own window.
    HWND mine = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                CW_USEDEFAULT, 0, NULL, NULL, NULL, NULL);
    RECT expected, actual;
    GetWindowRect(mine, &expected);
    DestroyWindow(mine);

    App app(GetParam().exe);
    GetWindowRect(app.Wnd(), &actual);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
    EXPECT_GT(actual.bottom - actual.top, GetSystemMetrics(SM_CYCAPTION) * 4);
    EXPECT_FALSE(IsZoomed(app.Wnd()));
}

TEST_P(FrameProgram, ExitAndCloseEndWithCodeZero)
{
    {
        App app(GetParam().exe);
        app.Command(IDM_EXIT);
        EXPECT_EQ(app.WaitExit(), 0u) << "E&xit";
    }
    {
        App app(GetParam().exe);
        PostMessageA(app.Wnd(), WM_SYSCOMMAND, SC_CLOSE, 0);  // the system menu's Close
        EXPECT_EQ(app.WaitExit(), 0u) << "Close";
    }
}

TEST_P(FrameProgram, SecondInstanceStartsWithItsShowCommand)
{
    // The second started as a shortcut set to "Maximized" starts it: the
    // window is shown with the show command given to WinMain.
    App first(GetParam().exe);
    App second(GetParam().exe, SW_SHOWMAXIMIZED);
    EXPECT_NE(first.Wnd(), second.Wnd());
    EXPECT_FALSE(IsZoomed(first.Wnd()));
    EXPECT_TRUE(IsZoomed(second.Wnd()));
    second.Command(IDM_EXIT);
    EXPECT_EQ(second.WaitExit(), 0u);
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindowVisible(first.Wnd()));
}

INSTANTIATE_TEST_SUITE_P(Programs, FrameProgram, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.className); });

// --- the shared About box ---------------------------------------------------------

class AboutBox : public testing::TestWithParam<wt::DialogCloser> {};

TEST_P(AboutBox, ShowsTheTemplateAndCloses)
{
    App app("framecheck.exe");
    app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.Wnd());
    EXPECT_FALSE(IsWindowEnabled(app.Wnd())) << "modal over the main window";
    EXPECT_EQ(wt::Text(box), "My Application");
    EXPECT_EQ(wt::Text(GetDlgItem(box, IDOK)), "OK");
    EXPECT_EQ(wt::Buttons(box), std::vector<int>{IDOK});

    GetParam().close(box);
    EXPECT_TRUE(wt::WaitFor([&] { return !IsWindow(box); })) << GetParam().name;
    app.Settle();
    EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
    EXPECT_TRUE(app.Running());
}

INSTANTIATE_TEST_SUITE_P(Closers, AboutBox, testing::ValuesIn(wt::kDialogClosers),
                         [](const auto& info) { return std::string(info.param.name); });

// In-process, where DialogBoxParamA's result can be seen: the template from
// framecheck.exe, run by the frame's AboutDlgProc.

namespace {
struct Driver {
    void (*input)(HWND);
    bool expectClosed;
    bool stillOpen = false;
};
Driver* s_driver;

// The driver runs on a timer inside the dialog's own loop.
INT_PTR CALLBACK DriveAboutBox(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        SetTimer(hDlg, 1, 50, NULL);
        AboutDlgProc(hDlg, msg, wParam, lParam);
        return TRUE;
    }
    if (msg == WM_TIMER && wParam == 1) {
        KillTimer(hDlg, 1);
        s_driver->input(hDlg);
        SetTimer(hDlg, 2, 300, NULL);
        return TRUE;
    }
    if (msg == WM_TIMER && wParam == 2) {
        // Still open after the input: close it with a code of our own.
        KillTimer(hDlg, 2);
        s_driver->stillOpen = true;
        EndDialog(hDlg, 42);
        return TRUE;
    }
    return AboutDlgProc(hDlg, msg, wParam, lParam);
}

INT_PTR RunAboutBox(void (*input)(HWND box), bool expectClosed)
{
    HMODULE exe = LoadLibraryExA((wt::BinDir() + "\\framecheck.exe").c_str(), NULL,
                                 LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_TRUE(exe);
    Driver driver{input, expectClosed};
    s_driver = &driver;
    INT_PTR result = DialogBoxParamA(exe, "AboutBox", NULL, DriveAboutBox, 0);
    FreeLibrary(exe);
    EXPECT_EQ(driver.stillOpen, !expectClosed);
    return result;
}
}  // namespace

TEST(AboutDlgProc, ClosesWithOneByOkEnterEscAndCloseBox)
{
    for (auto& c : wt::kDialogClosers)
        EXPECT_EQ(RunAboutBox(c.close, true), 1) << c.name;
}

TEST(AboutDlgProc, NothingElseClosesIt)
{
    void (*others[])(HWND) = {
        [](HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(3, 0), 0); },
        [](HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0); },
        [](HWND box) { wt::Key(box, 'X'); },
        [](HWND box) { wt::Key(box, VK_TAB); },
        [](HWND box) { PostMessageA(box, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)); },
    };
    for (auto input : others)
        EXPECT_EQ(RunAboutBox(input, false), 42);
}

// --- the version blocks: the frame's (version.rci) as each program fills it,
// and the server's own ----------------------------------------------------------

namespace {

// A program's version block: the file and product version (alike, minor
// parts 0), the flags, and each string table in the order of the
// translations with every standard entry ("(none)" where none is found; the
// copyright line's start only).
struct VersionRow {
    const char* exe;
    DWORD versionMS;
    DWORD flags;
    std::vector<std::pair<DWORD, std::string>> tables;  // translation, entries
};

const char* const kVersionKeys[] = {"CompanyName",      "FileDescription", "FileVersion",
                                    "InternalName",     "LegalCopyright",  "LegalTrademarks",
                                    "OriginalFilename", "ProductName",     "ProductVersion"};

// The entries of version.rci: the texts a program's script sets, the rest
// the same for all.
std::string FrameEntries(const char* company, const char* description, const char* internalName,
                         const char* trademarks, const char* product)
{
    return std::string("CompanyName=") + company + "\nFileDescription=" + description +
           "\nFileVersion=1.0\nInternalName=" + internalName +
           "\nLegalCopyright=Copyright\nLegalTrademarks=" + trademarks +
           "\nOriginalFilename=\nProductName=" + product + "\nProductVersion=1.0\n";
}

// The server's: every entry present, all empty but the names.
std::string ServerEntries(const char* internalName)
{
    return std::string("CompanyName=\nFileDescription=\nFileVersion=\nInternalName=") +
           internalName +
           "\nLegalCopyright=\nLegalTrademarks=\nOriginalFilename=\nProductName=Server"
           "\nProductVersion=\n";
}

constexpr DWORD kFrameFlags = 0x0B;  // VS_FF_DEBUG | VS_FF_PRERELEASE | VS_FF_PRIVATEBUILD
constexpr DWORD kUsUnicode = 0x040904B0, kUs1252 = 0x040904E4, kJapanese1252 = 0x041104E4;

const VersionRow kVersionRows[] = {
    {"skeleton.exe", 0x00030003, kFrameFlags,
     {{kUsUnicode, FrameEntries("GenericCompany", "GenericApplication", "1.0", "Generic Trademarl.",
                                "Generic Application.")}}},
    {"pagedeck.exe", 0x00030003, kFrameFlags,
     {{kUsUnicode, FrameEntries("GenericCompany", "GenericApplication", "1.0", "Generic Trademark.",
                                "Generic Application.")}}},
    {"branchview.exe", 0x00030003, kFrameFlags,
     {{kUsUnicode, FrameEntries("GenericCompany", "GenericApplication", "1.0", "Generic Trademark.",
                                "Generic Application.")}}},
    {"restypes.exe", 0x00030003, kFrameFlags,
     {{kUsUnicode,
       FrameEntries("Your Company", "My Application", "MyApp", "Legal Notice", "My Application")}}},
    {"server.exe", 0x00040000, 0,
     {{kUs1252, ServerEntries("Server")}, {kJapanese1252, ServerEntries("")}}},
};

void PrintTo(const VersionRow& r, std::ostream* os) { *os << r.exe; }

class VersionResource : public testing::TestWithParam<VersionRow> {};

}  // namespace

TEST_P(VersionResource, FixedPartStringsAndTranslation)
{
    const VersionRow& row = GetParam();
    wt::VersionInfo info(wt::BinDir() + "\\" + row.exe);
    ASSERT_TRUE(info.Found()) << row.exe << " has no version resource";

    const VS_FIXEDFILEINFO* ffi = info.Fixed();
    ASSERT_TRUE(ffi);
    EXPECT_EQ(ffi->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(ffi->dwFileVersionMS, row.versionMS);
    EXPECT_EQ(ffi->dwFileVersionLS, 0u);
    EXPECT_EQ(ffi->dwProductVersionMS, row.versionMS);
    EXPECT_EQ(ffi->dwProductVersionLS, 0u);
    EXPECT_EQ(ffi->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(ffi->dwFileFlags, row.flags);
    EXPECT_EQ(ffi->dwFileOS, (DWORD)VOS__WINDOWS32);
    EXPECT_EQ(ffi->dwFileType, (DWORD)VFT_APP);
    EXPECT_EQ(ffi->dwFileSubtype, 0u);
    EXPECT_EQ(ffi->dwFileDateMS | ffi->dwFileDateLS, 0u);

    std::vector<DWORD> translations;
    for (const auto& [translation, expected] : row.tables) {
        translations.push_back(translation);
        std::string table = wt::VersionTable(translation), entries;
        for (const char* key : kVersionKeys) {
            std::string text;
            if (!info.String(table, key, &text))
                text = "(none)";
            else if (strcmp(key, "LegalCopyright") == 0)
                text = text.substr(0, 9);
            entries += std::string(key) + "=" + text + "\n";
        }
        EXPECT_EQ(entries, expected) << table;
    }
    // Four bytes a translation: language, code page.
    EXPECT_EQ(info.Length("\\VarFileInfo\\Translation"), 4 * (int)translations.size());
    EXPECT_EQ(info.Translations(), translations);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionResource, testing::ValuesIn(kVersionRows),
                         [](const auto& info) { return wt::Stem(info.param.exe); });
