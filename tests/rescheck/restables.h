// The resource tables that the built programs must match, as rows: the
// dialog templates with every control, the icon groups with every image, and
// the bitmaps. restables.cpp reads each program's resources from its built
// .exe and compares them with its row in tables.cpp; a program that carries
// a template, icon group or bitmap without a row there fails.
#pragma once

#include <windows.h>

#include <vector>

// One control of a plain (not extended) dialog template.
struct ControlRow {
    const char* cls;   // "Button", "Static", "Edit", ... or a registered class
    int id;            // -1 for 0xFFFF
    const char* text;  // code page 1255; "#n" for an ordinal
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle = 0;
};

struct DialogRow {
    const char* name;  // the resource name, e.g. "AboutBox"
    short x, y, cx, cy;
    DWORD style;
    const char* caption;
    WORD pointSize;    // with DS_SETFONT in style; else 0
    const char* face;  // with DS_SETFONT in style; else ""
    std::vector<ControlRow> controls;
    DWORD exStyle = 0;
    const char* menu = "";         // "" for none
    const char* windowClass = "";  // "" for the dialog class
};

struct IconImageRow {
    int cx, cy, bitsPerPixel;
};

struct IconGroupRow {
    const char* name;  // e.g. "MyApp"
    std::vector<IconImageRow> images;
};

// A bitmap resource: its BITMAPINFOHEADER.
struct BitmapRow {
    const char* name;  // a name, or "#n" for identifier n
    int cx, cy, bitsPerPixel;
    DWORD compression;  // BI_RGB, ...
};

// Everything of these kinds that one program carries, in one language.
struct ProgramRow {
    const char* exe;
    WORD lang;  // e.g. MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT)
    std::vector<const DialogRow*> dialogs;
    std::vector<const IconGroupRow*> iconGroups;
    std::vector<const BitmapRow*> bitmaps = {};
};

extern const std::vector<ProgramRow> kProgramRows;
