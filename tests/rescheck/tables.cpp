// The resource tables of the programs. A program that adds a template, an
// icon group or a bitmap adds its row here (restables.h says what each
// field holds).
#include "restables.h"

namespace {

// DS_SETFONT ties this style to the row that uses it: a template with that bit carries a font, so
// its row must give a point size and a face (8, "MS Sans Serif"). WS_VISIBLE is left out here, and
// kTrackDialog adds it for itself.
constexpr DWORD kAboutStyle = DS_MODALFRAME | DS_SETFONT | WS_CAPTION | WS_SYSMENU;
// With SS_ICON the control's text is not shown but names the icon resource to draw, which is why
// these rows have "MyApp" as text.
constexpr DWORD kIcon = WS_CHILD | WS_VISIBLE | SS_ICON;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kDefButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;
// The compile-time check pins the combined bits to the numbers a template stores, so a changed
// flag stops the build here. For kDefButton, 0x40000000 (child) + 0x10000000 (visible) + 0x20000
// (group) + 0x10000 (tab stop) + 1 (default button) = 0x50030001. SS_LEFT is 0 and adds nothing to
// kText.
static_assert(kAboutStyle == 0x00C800C0 && kIcon == 0x50000003 && kText == 0x50020000 &&
              kDefButton == 0x50030001 && (WS_CHILD | WS_VISIBLE | SS_BLACKRECT) == 0x50000004);

constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kHebrew = MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT);
// MAKELANGID puts the sublanguage above the low ten bits: 1 * 1024 + 9 = 1033 for English, 1 *
// 1024 + 13 = 1037 for Hebrew.
static_assert(kEnglish == 1033 && kHebrew == 1037);

// --- the frame ------------------------------------------------------------------

const DialogRow kFrameAbout = {
    "AboutBox", 22, 17, 171, 43, kAboutStyle, "My Application", 8, "MS Sans Serif",
    {
        {"Static", -1, "MyApp", 3, 2, 16, 16, kIcon},
        {"Static", -1, "Generic Application", 28, 4, 100, 8, kText},
        {"Button", IDOK, "OK", 116, 26, 50, 14, kDefButton},
    },
};

// Several program rows point at this one group, so a change to its images changes what is expected
// of each of them.
const IconGroupRow kMyApp = {"MyApp", {{32, 32, 4}, {16, 16, 4}}};
const IconGroupRow kSmall = {"SMALL", {{16, 16, 4}}};

// --- restypes -------------------------------------------------------------------

const DialogRow kVersionAbout = {
    "AboutBox", 22, 17, 171, 93, kAboutStyle, "About My Application", 8, "MS Sans Serif",
    {
        {"Button", IDOK, "OK", 126, 71, 32, 14, kDefButton},
        {"Static", -1, "MyApp", 3, 2, 18, 20, kIcon},
        {"Static", 400, "CompanyName", 28, 2, 100, 8, kText},
        {"Static", 401, "FileDescription", 28, 10, 76, 8, kText},
        {"Static", 402, "ProductVersion", 113, 10, 53, 8, kText},
        {"Static", 403, "LegalCopyright", 28, 19, 137, 8, kText},
        {"Static", 404, "LegalTrademarks", 28, 34, 136, 27, kText},
        {"Static", 501, "", 28, 31, 138, 1, WS_CHILD | WS_VISIBLE | SS_BLACKRECT},
    },
};

// --- shapebar ------------------------------------------------------------------

// Six 16x15 toolbar images side by side.
const BitmapRow kToolbar = {"#102", 96, 15, 4, BI_RGB};

// --- pagedeck --------------------------------------------------------------------

constexpr DWORD kPage = WS_CHILD | WS_VISIBLE | WS_BORDER;
// BS_PUSHBUTTON is 0, so unlike kDefButton this style marks no default button, even where the
// control is IDOK.
constexpr DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
constexpr DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// There is no WS_GROUP here: the heading before the radio buttons has it through kText, so the
// buttons that follow form one group, in which checking one clears the others.
constexpr DWORD kRadio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
static_assert(kPage == 0x50800000 && kPush == 0x50010000 && kEdit == 0x50810000);

// kPage has no DS_SETFONT, hence point size 0 and an empty face.
const DialogRow kOptionsPage = {
    "MYDB1", 2, 16, 158, 106, kPage, "", 0, "",
    {
        {"Button", 106, "Reset", 92, 34, 37, 14, kPush},
        {"Button", IDOK, "OK", 92, 53, 37, 14, kPush},
        {"Edit", 103, "", 10, 10, 30, 12, kEdit},
        {"Button", 104, "Option 1", 10, 40, 48, 12, kCheck},
        {"Button", 105, "Option 2", 10, 60, 48, 12, kCheck},
    },
};

// "Medium Pitch" and "Low Pitch" share the identifier 108.
const DialogRow kPitchPage = {
    "MYDB2", 2, 16, 158, 106, kPage, "", 0, "",
    {
        {"Button", IDOK, "OK", 92, 53, 37, 14, kPush},
        {"Static", 3, "Choose Pitch", 10, 10, 60, 12, kText},
        {"Button", 107, "High Pitch", 10, 40, 48, 12, kRadio},
        {"Button", 108, "Medium Pitch", 10, 60, 52, 12, kRadio},
        {"Button", 108, "Low Pitch", 10, 80, 48, 12, kRadio},
    },
};

// Two spaces in the heading.
const DialogRow kPageSizePage = {
    "MYDB3", 2, 16, 158, 106, kPage, "", 0, "",
    {
        {"Button", IDOK, "OK", 92, 53, 37, 14, kPush},
        {"Static", 2, "Choose  Page Size", 10, 10, 70, 12, kText},
        {"Button", 109, "Small", 10, 40, 48, 12, kRadio},
        {"Button", 110, "Medium", 10, 60, 48, 12, kRadio},
        {"Button", 111, "Large", 10, 80, 48, 12, kRadio},
    },
};

// --- sliderbox -------------------------------------------------------------------

const DialogRow kTrackDialog = {
    "TestDialog", 20, 20, 179, 90, WS_POPUP | WS_VISIBLE | kAboutStyle,
    "Demonstrate a Track Control", 8, "MS Sans Serif",
    {
        {"Button", IDCANCEL, "Cancel", 52, 74, 64, 14, kPush},
        {"Edit", 345, "", 10, 10, 30, 12, kEdit},
    },
};
// WS_POPUP (0x80000000) and WS_VISIBLE (0x10000000) on top of 0x00C800C0 give 0x90C800C0.
static_assert((WS_POPUP | WS_VISIBLE | kAboutStyle) == 0x90C800C0);

// --- server ----------------------------------------------------------------------

const BitmapRow kEndLive = {"EndLive", 32, 32, 4, BI_RGB};
const BitmapRow kEndDead = {"EndDead", 32, 32, 4, BI_RGB};
const BitmapRow kMidLive = {"MidLive", 32, 32, 4, BI_RGB};
const BitmapRow kMidDead = {"MidDead", 32, 32, 4, BI_RGB};
// One 32x32 image only, where kMyApp also has a 16x16 one.
const IconGroupRow kPipeServer = {"npserver", {{32, 32, 4}}};

}  // namespace

// The extern declaration in the header gives this const vector external linkage. Rows hold
// addresses of the tables above, so those must keep static storage. The language stands here and
// not in DialogRow, which lets kFrameAbout serve English and Hebrew programs alike. An empty list
// means the program carries none of that kind, and an omitted last list means no bitmaps.
const std::vector<ProgramRow> kProgramRows = {
    {"skeleton.exe", kEnglish, {}, {&kMyApp, &kSmall}},
    {"hellobeep.exe", kEnglish, {&kFrameAbout}, {&kMyApp}},
    {"mkfolder.exe", kHebrew, {&kFrameAbout}, {&kMyApp}},
    {"dirmove.exe", kHebrew, {&kFrameAbout}, {&kMyApp}},
    {"restypes.exe", kHebrew, {&kVersionAbout}, {&kMyApp}},
    {"backtext.exe", kEnglish, {&kFrameAbout}, {&kMyApp}},
    {"typecase.exe", kEnglish, {&kFrameAbout}, {&kMyApp}},
    {"sketchpad.exe", kHebrew, {&kFrameAbout}, {&kMyApp}},
    {"zoompad.exe", kHebrew, {&kFrameAbout}, {&kMyApp}},
    {"shapebar.exe", kHebrew, {&kFrameAbout}, {&kMyApp}, {&kToolbar}},
    {"branchview.exe", kEnglish, {}, {&kMyApp, &kSmall}},
    {"pagedeck.exe", kEnglish, {&kOptionsPage, &kPitchPage, &kPageSizePage}, {&kMyApp, &kSmall}},
    {"sliderbox.exe", kEnglish, {&kTrackDialog}, {&kMyApp}},
    {"server.exe", kEnglish, {}, {&kPipeServer}, {&kEndLive, &kEndDead, &kMidLive, &kMidDead}},
};
