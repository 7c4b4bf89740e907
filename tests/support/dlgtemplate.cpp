// A program's dialog template, read from its file and described as text.
#include "wintest.h"

#include <cstdio>
#include <cstdlib>

namespace wt {

namespace {
// Reads the template's words in order.
struct Reader {
    const WORD* p;
    WORD Word() { return *p++; }
    // The low word comes first: 0x0000 then 0x80C8 gives 0x80C80000. Reading it in a statement of
    // its own fixes the order of the two reads.
    DWORD Dword()
    {
        DWORD lo = Word();
        return lo | (DWORD)Word() << 16;
    }
    std::string String()
    {
        std::wstring w;
        while (*p)
            w += (wchar_t)*p++;
        // Steps over the terminating zero. An absent name is just that zero word, so it reads as
        // "" and the reader still moves on.
        p++;
        char buf[512] = "";
        WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, NULL, NULL);
        return buf;
    }
    // A name or an ordinal (0xFFFF then the number); "" when absent.
    std::string NameOrOrdinal()
    {
        if (*p == 0xFFFF) {
            p++;
            char ordinal[16];
            snprintf(ordinal, sizeof ordinal, "#%u", Word());
            return ordinal;
        }
        return String();
    }
    // Items start on a DWORD boundary counted from the start of the template, not from address 0.
    // At offset 46 one word is skipped to reach 48; at 48 nothing moves.
    void AlignDword(const void* base)
    {
        while (((const BYTE*)p - (const BYTE*)base) % 4)
            p++;
    }
};

std::string ItemClass(const std::string& cls)
{
    // By ordinal or by name: the resource compilers differ, the dialog
    // manager takes both.
    static const char* const predefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR",
                                             "COMBOBOX"};
    // "#128" gives 0x80, hence "BUTTON"; "Button" gives 0 and is put in upper case below, so both
    // spellings compare equal. An ordinal outside the table keeps its "#" form.
    int atom = cls[0] == '#' ? atoi(cls.c_str() + 1) : 0;
    if (atom >= 0x80 && atom < 0x86)
        return predefined[atom - 0x80];
    std::string upper = cls;
    CharUpperA(upper.data());
    return upper;
}
}  // namespace

std::string DialogTemplate(const std::string& exeName, const char* name)
{
    std::string path = BinDir() + "\\" + exeName;
    // Mapped as data only, so none of the program's code runs.
    HMODULE exe = LoadLibraryExA(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!exe)
        return "cannot load " + path;
    std::string out;
    HRSRC res = FindResourceA(exe, name, (LPCSTR)RT_DIALOG);
    // The pointer leads into the loaded module, so reading must be finished before FreeLibrary;
    // what is returned is a copy in strings.
    const WORD* base = res ? (const WORD*)LockResource(LoadResource(exe, res)) : nullptr;
    if (!base) {
        FreeLibrary(exe);
        return "no dialog " + std::string(name);
    }
    Reader r{base};
    char line[640];
    // These two words mark an extended template, whose layout differs from the one read below, so
    // only its kind is reported.
    if (base[0] == 1 && base[1] == 0xFFFF) {
        out = "DIALOGEX\n";
    } else {
        DWORD style = r.Dword(), exStyle = r.Dword();
        int items = r.Word();
        // The fields have no tags, so they must be read in file order. Separate declarators are
        // evaluated left to right, which function arguments would not guarantee.
        short x = (short)r.Word(), y = (short)r.Word(), cx = (short)r.Word(), cy = (short)r.Word();
        std::string menu = r.NameOrOrdinal(), cls = r.NameOrOrdinal(), caption = r.String();
        std::string font = "none";
        // The font fields exist only with this style bit; reading them without it, or skipping
        // them with it, would put each item at the wrong place.
        if (style & DS_SETFONT) {
            int points = r.Word();
            snprintf(line, sizeof line, "%d \"%s\"", points, r.String().c_str());
            font = line;
        }
        snprintf(line, sizeof line,
                 "DIALOG %d,%d %dx%d style 0x%08lX exstyle 0x%lX menu \"%s\" class \"%s\" "
                 "caption \"%s\" font %s\n",
                 x, y, cx, cy, (unsigned long)style, (unsigned long)exStyle, menu.c_str(),
                 cls.c_str(), caption.c_str(), font.c_str());
        out = line;
        for (int i = 0; i < items; i++) {
            r.AlignDword(base);
            DWORD itemStyle = r.Dword(), itemEx = r.Dword();
            short ix = (short)r.Word(), iy = (short)r.Word(), icx = (short)r.Word(),
                  icy = (short)r.Word();
            // Signed, so that an id of 0xFFFF is shown as -1.
            int id = (short)r.Word();
            std::string itemClass = ItemClass(r.NameOrOrdinal()), text = r.NameOrOrdinal();
            WORD extra = r.Word();  // creation data, skipped
            // The count is in bytes, so the pointer is advanced as a byte pointer, not in words.
            r.p = (const WORD*)((const BYTE*)r.p + extra);
            snprintf(line, sizeof line, "%s %d \"%s\" %d,%d %dx%d 0x%08lX ex 0x%lX\n",
                     itemClass.c_str(), id, text.c_str(), ix, iy, icx, icy,
                     (unsigned long)itemStyle, (unsigned long)itemEx);
            out += line;
        }
    }
    FreeLibrary(exe);
    return out;
}

}  // namespace wt
