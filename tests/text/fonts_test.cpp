// The fonts of typecase in this Wine prefix: "Courier New" and "Century
// Gothic" must be faces of their own, as on Windows, not one fallback face
// for both (scripts/wine-lib.sh maps free faces to their names).
#include <gtest/gtest.h>

#include <cstring>

#include "textref.h"

namespace {

int CALLBACK CountFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    ++*(int*)lParam;
    return 1;
}

bool FamilyInstalled(const char* face)
{
    LOGFONTA lf{};
    lf.lfCharSet = ANSI_CHARSET;
    strcpy(lf.lfFaceName, face);
    int count = 0;
    HDC hdc = GetDC(NULL);
    EnumFontFamiliesExA(hdc, &lf, CountFamily, (LPARAM)&count, 0);
    ReleaseDC(NULL, hdc);
    return count > 0;
}

// Width of a text in the font.
LONG Width(const tx::FontSpec& f, const char* text)
{
    HDC hdc = CreateCompatibleDC(NULL);
    HFONT hFont = tx::MakeFont(f);
    HGDIOBJ old = hFont ? SelectObject(hdc, hFont) : NULL;
    SIZE size;
    GetTextExtentPoint32A(hdc, text, (int)strlen(text), &size);
    if (hFont) {
        SelectObject(hdc, old);
        DeleteObject(hFont);
    }
    DeleteDC(hdc);
    return size.cx;
}

bool Monospaced(const tx::FontSpec& f)
{
    return Width(f, "iiiiiiii") == Width(f, "WWWWWWWW");
}

}  // namespace

TEST(Fonts, CourierNewAndCenturyGothicAreFacesOfTheirOwn)
{
    EXPECT_TRUE(FamilyInstalled("Courier New"));
    EXPECT_TRUE(FamilyInstalled("Century Gothic"));
}

TEST(Fonts, OnlyCourierNewIsMonospaced)
{
    EXPECT_TRUE(Monospaced(tx::kCourier));
    EXPECT_FALSE(Monospaced(tx::kGothic));
    EXPECT_FALSE(Monospaced(tx::kOwnFont));
}

TEST(Fonts, TheThreeFontsMeasureApart)
{
    tx::Measure own = tx::MeasureFont(tx::kOwnFont), courier = tx::MeasureFont(tx::kCourier),
                gothic = tx::MeasureFont(tx::kGothic);
    // Positive heights are cell heights: the reported height is the one asked for.
    EXPECT_EQ(courier.tmHeight, 14);
    EXPECT_EQ(gothic.tmHeight, 20);
    EXPECT_GT(gothic.lineHeight, courier.lineHeight) << "Century Gothic lines spaced wider";
    EXPECT_NE(own.width, courier.width);
    EXPECT_NE(courier.width, gothic.width);
    EXPECT_NE(own.width, gothic.width);
}
