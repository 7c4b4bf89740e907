// restables: the dialog templates, icon groups and bitmaps of every built
// program against their rows in tables.cpp, read from the program's .exe as
// the system finds them (FindResourceExA on the file loaded as data). Each
// template and group is written out as lines, the row likewise, so that a
// mistyped coordinate, style, id or image size shows as one differing line.
// Templates are read and written out by the test driver (DescribeDlgTemplate).
// Each program is a case of its own: Tables/Program.<check>/<program>.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "exenames.h"
#include "restables.h"
#include "shipped.h"
#include "wintest.h"

namespace {

using Lines = std::vector<std::string>;

// "#n": how rows write an ordinal (a resource id, a class or text ordinal).
std::string Ordinal(unsigned n)
{
    char buf[16];
    snprintf(buf, sizeof buf, "#%u", n);
    return buf;
}

// "name" or "#n", as rows write resource names.
std::string ResName(LPCSTR name)
{
    return IS_INTRESOURCE(name) ? Ordinal((unsigned)(UINT_PTR)name) : std::string(name);
}

// --- the resources of a built program ---------------------------------------------

// "NAME language": names match without regard to case, and the resource
// compiler stores them upper-cased.
std::string Listed(const std::string& name, WORD lang)
{
    std::string upper = name;
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    return upper + " " + std::to_string(lang);
}

// A built program opened as a data file: its resources, not its code.
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)>;

Module OpenProgram(const std::string& exe)
{
    std::string path = wt::BinDir() + "\\" + exe;
    return Module(LoadLibraryExA(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE), &FreeLibrary);
}

// A resource's bytes; empty when it is not there.
std::vector<BYTE> Bytes(HMODULE h, LPCSTR type, const std::string& name, WORD lang)
{
    LPCSTR id = name.starts_with("#") ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str();
    HRSRC hr = FindResourceExA(h, type, id, lang);
    HGLOBAL hg = hr ? LoadResource(h, hr) : NULL;
    const BYTE* p = hg ? (const BYTE*)LockResource(hg) : nullptr;
    if (!p)
        return {};
    return std::vector<BYTE>(p, p + SizeofResource(h, hr));
}

struct ListWalk {
    std::set<std::string> found;
    std::string name;
};

BOOL CALLBACK ListLanguage(HMODULE, LPCSTR, LPCSTR, WORD lang, LONG_PTR param)
{
    ListWalk* w = (ListWalk*)param;
    w->found.insert(Listed(w->name, lang));
    return TRUE;
}

BOOL CALLBACK ListName(HMODULE h, LPCSTR type, LPSTR name, LONG_PTR param)
{
    ((ListWalk*)param)->name = ResName(name);
    EnumResourceLanguagesA(h, type, name, ListLanguage, param);
    return TRUE;
}

// Listed(name, language) of every resource of one type.
std::set<std::string> List(HMODULE h, LPCSTR type)
{
    ListWalk walk;
    EnumResourceNamesA(h, type, ListName, (LONG_PTR)&walk);
    return walk.found;
}

// --- dialog templates ---------------------------------------------------------

// The driver's reader and lines for both sides: a row is made into the
// template it stands for.
Lines DescribeRow(const DialogRow& d)
{
    wt::DlgTemplate t;
    t.x = d.x;
    t.y = d.y;
    t.cx = d.cx;
    t.cy = d.cy;
    t.style = d.style;
    t.exStyle = d.exStyle;
    t.menu = d.menu;
    t.cls = d.windowClass;
    t.caption = d.caption;
    t.pointSize = d.pointSize;
    t.face = d.face;
    for (const ControlRow& c : d.controls)
        t.items.push_back({c.cls, c.id, c.text, c.x, c.y, c.cx, c.cy, c.style, c.exStyle});
    return wt::DescribeDlgTemplate(t);
}

Lines DescribeTemplate(const std::vector<BYTE>& bytes)
{
    wt::DlgTemplate t;
    std::string error;
    if (!wt::ReadDlgTemplate(bytes.data(), bytes.size(), &t, &error))
        return {error};
    return wt::DescribeDlgTemplate(t);
}

// --- icon groups and bitmaps ----------------------------------------------------

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE bWidth, bHeight, bColorCount, bReserved;
    WORD wPlanes, wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

std::string ImageLine(int cx, int cy, int bits)
{
    return std::to_string(cx) + "x" + std::to_string(cy) + " " + std::to_string(bits) + " bpp";
}

// One line per image: its size and depth from the image's own header, with
// what the group's directory says of it where that differs.
Lines DescribeIconGroup(HMODULE h, const std::vector<BYTE>& group, WORD lang)
{
    if (group.size() < 6)
        return {"the group is shorter than its header"};
    WORD count = (WORD)(group[4] | group[5] << 8);
    if (group.size() < 6 + count * sizeof(GroupIconEntry))
        return {"the group is shorter than its directory"};
    Lines lines;
    for (WORD i = 0; i < count; i++) {
        GroupIconEntry e;
        memcpy(&e, group.data() + 6 + i * sizeof e, sizeof e);
        std::vector<BYTE> image = Bytes(h, RT_ICON, Ordinal(e.nId), lang);
        BITMAPINFOHEADER bih;
        if (image.size() < sizeof bih) {
            lines.push_back("image " + Ordinal(e.nId) + " is missing or not a DIB");
            continue;
        }
        memcpy(&bih, image.data(), sizeof bih);
        int cx = bih.biWidth, cy = bih.biHeight / 2, bits = bih.biBitCount;  // XOR and AND masks
        std::string line = ImageLine(cx, cy, bits);
        int colours = bits < 8 ? 1 << bits : 0;
        if ((e.bWidth ? e.bWidth : 256) != cx || (e.bHeight ? e.bHeight : 256) != cy ||
            e.wBitCount != bits || e.bColorCount != colours || e.wPlanes != 1 ||
            e.dwBytesInRes != image.size())
            line += ", but the directory says " + ImageLine(e.bWidth, e.bHeight, e.wBitCount) + ", " +
                    std::to_string(e.bColorCount) + " colours, " + std::to_string(e.wPlanes) +
                    " planes, " + std::to_string(e.dwBytesInRes) + " bytes";
        lines.push_back(line);
    }
    return lines;
}

Lines DescribeRow(const IconGroupRow& g)
{
    Lines lines;
    for (const IconImageRow& i : g.images)
        lines.push_back(ImageLine(i.cx, i.cy, i.bitsPerPixel));
    return lines;
}

std::string BitmapLine(int cx, int cy, int bits, DWORD compression)
{
    return ImageLine(cx, cy, bits) + " compression " + std::to_string(compression);
}

Lines DescribeBitmap(const std::vector<BYTE>& bytes)
{
    BITMAPINFOHEADER bih;
    if (bytes.size() < sizeof bih)
        return {"not a DIB"};
    memcpy(&bih, bytes.data(), sizeof bih);
    return {BitmapLine(bih.biWidth, bih.biHeight, bih.biBitCount, bih.biCompression)};
}

Lines DescribeRow(const BitmapRow& b)
{
    return {BitmapLine(b.cx, b.cy, b.bitsPerPixel, b.compression)};
}

// --- the cases ------------------------------------------------------------------

const ProgramRow* RowOf(const std::string& exe)
{
    for (const ProgramRow& row : kProgramRows)
        if (Lower(row.exe) == Lower(exe))
            return &row;
    return nullptr;
}

class Program : public testing::TestWithParam<std::string> {};

TEST_P(Program, MatchesItsTables)
{
    const std::string& exe = GetParam();
    Module m = OpenProgram(exe);
    ASSERT_TRUE(m) << "cannot load " << exe << " as data: error " << GetLastError();
    const ProgramRow none = {exe.c_str(), 0, {}, {}};
    const ProgramRow* row = RowOf(exe);
    if (!row)
        row = &none;
    const WORD lang = row->lang;

    // Each kind's rows against the program's resources, then the other
    // way: nothing of the kind without a row, so that a template, icon
    // group or bitmap added to a program is added to tables.cpp too.
    auto check = [&](LPCSTR type, const char* kind, const auto& rows, auto describe) {
        std::set<std::string> tabled;
        for (const auto* r : rows) {
            SCOPED_TRACE(std::string(kind) + " " + r->name);
            std::vector<BYTE> bytes = Bytes(m.get(), type, r->name, lang);
            EXPECT_FALSE(bytes.empty()) << exe << " has no " << kind << " " << r->name
                                        << " in language " << lang;
            if (!bytes.empty()) {
                EXPECT_EQ(describe(bytes), DescribeRow(*r));
            }
            tabled.insert(Listed(r->name, lang));
        }
        for (const std::string& carried : List(m.get(), type))
            EXPECT_TRUE(tabled.count(carried))
                << exe << " carries the " << kind << " " << carried
                << " (name language), which has no row in tests/rescheck/tables.cpp";
    };
    check(RT_DIALOG, "dialog", row->dialogs, DescribeTemplate);
    check(RT_GROUP_ICON, "icon group", row->iconGroups,
          [&](const std::vector<BYTE>& group) { return DescribeIconGroup(m.get(), group, lang); });
    check(RT_BITMAP, "bitmap", row->bitmaps, DescribeBitmap);
}

INSTANTIATE_TEST_SUITE_P(Tables, Program, testing::ValuesIn(kPrograms), ExeCaseName);

TEST(Tables, RowsNameBuiltPrograms)
{
    for (const ProgramRow& row : kProgramRows) {
        bool built = false;
        for (const std::string& exe : kPrograms)
            built = built || Lower(exe) == Lower(row.exe);
        EXPECT_TRUE(built) << row.exe << " has a row in tables.cpp but is no program under programs/";
    }
}

}  // namespace
