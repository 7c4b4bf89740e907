// The resource tables of the programs. A program that adds a template, an
// icon group or a bitmap adds its row here (restables.h says what each
// field holds).
#include "restables.h"

namespace {

constexpr DWORD kAboutStyle = DS_MODALFRAME | DS_SETFONT | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kIcon = WS_CHILD | WS_VISIBLE | SS_ICON;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kDefButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;
static_assert(kAboutStyle == 0x00C800C0 && kIcon == 0x50000003 && kText == 0x50020000 &&
              kDefButton == 0x50030001 && (WS_CHILD | WS_VISIBLE | SS_BLACKRECT) == 0x50000004);

constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kHebrew = MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT);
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

}  // namespace

const std::vector<ProgramRow> kProgramRows = {
    {"skeleton.exe", kEnglish, {}, {&kMyApp, &kSmall}},
    {"hellobeep.exe", kEnglish, {&kFrameAbout}, {&kMyApp}},
    {"mkfolder.exe", kHebrew, {&kFrameAbout}, {&kMyApp}},
    {"dirmove.exe", kHebrew, {&kFrameAbout}, {&kMyApp}},
    {"restypes.exe", kHebrew, {&kVersionAbout}, {&kMyApp}},
    {"backtext.exe", kEnglish, {&kFrameAbout}, {&kMyApp}},
    {"typecase.exe", kEnglish, {&kFrameAbout}, {&kMyApp}},
    {"branchview.exe", kEnglish, {}, {&kMyApp, &kSmall}},
    // Their own templates (MYDB1 to MYDB3, TestDialog) still want rows.
    {"pagedeck.exe", kEnglish, {}, {&kMyApp, &kSmall}},
    {"sliderbox.exe", kEnglish, {}, {&kMyApp}},
};
