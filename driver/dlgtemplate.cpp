// Dialog templates: read from a resource's bytes and described as text.
#include "wintest.h"

#include <cstdio>
#include <iterator>

namespace wt {

namespace {

std::string Format(const char* format, auto... args)
{
    int n = snprintf(nullptr, 0, format, args...);
    std::string s(n, '\0');
    snprintf(s.data(), n + 1, format, args...);
    return s;
}

// Reads the template's words in order, never past its end.
class Reader {
public:
    Reader(const BYTE* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Ok() const { return m_ok; }
    WORD Word()
    {
        if (m_at + 2 > m_size) {
            m_ok = false;
            return 0;
        }
        WORD w = (WORD)(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return w;
    }
    short Short() { return (short)Word(); }
    DWORD Dword()
    {
        DWORD lo = Word();
        return lo | (DWORD)Word() << 16;
    }
    // A zero-terminated UTF-16 string, in code page 1255: the programs'
    // scripts are written in it, so a text reads as its script's bytes
    // whatever the locale of the test.
    std::string String()
    {
        std::wstring wide;
        for (WORD c = Word(); m_ok && c; c = Word())
            wide += (wchar_t)c;
        if (wide.empty())
            return "";
        int n = WideCharToMultiByte(1255, 0, wide.c_str(), (int)wide.size(), NULL, 0, NULL, NULL);
        std::string text(n, '\0');
        WideCharToMultiByte(1255, 0, wide.c_str(), (int)wide.size(), text.data(), n, NULL, NULL);
        return text;
    }
    // A name, or an ordinal (0xFFFF then the number) as "#n"; "" for none.
    std::string NameOrOrdinal()
    {
        if (m_at + 2 <= m_size && m_bytes[m_at] == 0xFF && m_bytes[m_at + 1] == 0xFF) {
            Word();
            return Format("#%u", (unsigned)Word());
        }
        return String();
    }
    // Position and size, as a template and each of its controls hold them.
    template <class T> void Place(T& t)
    {
        t.x = Short();
        t.y = Short();
        t.cx = Short();
        t.cy = Short();
    }
    void AlignDword() { m_at = (m_at + 3) & ~(size_t)3; }
    void Skip(size_t cb) { m_at += cb; }

private:
    const BYTE* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

// A control's class in capitals, the predefined ones by name whether the
// template holds their ordinal or their name: resource compilers differ,
// and the dialog manager takes both, without regard to case.
std::string ClassText(const std::string& cls)
{
    static const char* const kPredefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR",
                                              "COMBOBOX"};
    for (int i = 0; i < (int)std::size(kPredefined); i++)
        if (cls == Format("#%d", 0x80 + i))
            return kPredefined[i];
    std::string upper = cls;
    CharUpperBuffA(upper.data(), (DWORD)upper.size());
    return upper;
}

}  // namespace

bool ReadDlgTemplate(const void* bytes, size_t size, DlgTemplate* out, std::string* error)
{
    const BYTE* b = (const BYTE*)bytes;
    if (size >= 4 && b[0] == 1 && b[1] == 0 && b[2] == 0xFF && b[3] == 0xFF) {
        *error = "an extended template (DLGTEMPLATEEX), not a plain one";
        return false;
    }
    Reader r(b, size);
    DlgTemplate t;
    t.style = r.Dword();
    t.exStyle = r.Dword();
    WORD count = r.Word();
    r.Place(t);
    t.menu = r.NameOrOrdinal();
    t.cls = r.NameOrOrdinal();
    t.caption = r.String();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.Word();
        t.face = r.String();
    }
    for (WORD i = 0; i < count && r.Ok(); i++) {
        r.AlignDword();
        DlgItem item;
        item.style = r.Dword();
        item.exStyle = r.Dword();
        r.Place(item);
        item.id = r.Short();
        item.cls = r.NameOrOrdinal();
        item.text = r.NameOrOrdinal();
        r.Skip(r.Word());  // creation data
        t.items.push_back(item);
    }
    if (!r.Ok()) {
        *error = "the template ends early";
        return false;
    }
    *out = t;
    return true;
}

std::vector<std::string> DescribeDlgTemplate(const DlgTemplate& t)
{
    std::string font = "none";
    if (t.style & DS_SETFONT)
        font = Format("%u \"%s\"", (unsigned)t.pointSize, t.face.c_str());
    std::vector<std::string> lines = {Format(
        "DIALOG %d,%d %dx%d style 0x%08lX exstyle 0x%lX menu \"%s\" class \"%s\" caption \"%s\" "
        "font %s",
        t.x, t.y, t.cx, t.cy, (unsigned long)t.style, (unsigned long)t.exStyle, t.menu.c_str(),
        t.cls.c_str(), t.caption.c_str(), font.c_str())};
    for (const DlgItem& i : t.items)
        lines.push_back(Format("%s %d \"%s\" %d,%d %dx%d 0x%08lX ex 0x%lX", ClassText(i.cls).c_str(),
                               i.id, i.text.c_str(), i.x, i.y, i.cx, i.cy, (unsigned long)i.style,
                               (unsigned long)i.exStyle));
    return lines;
}

std::string DialogTemplate(const std::string& exeName, const char* name)
{
    std::string path = BinDir() + "\\" + exeName;
    HMODULE exe = LoadLibraryExA(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!exe)
        return "cannot load " + path;
    HRSRC res = FindResourceA(exe, name, (LPCSTR)RT_DIALOG);
    const void* bytes = res ? LockResource(LoadResource(exe, res)) : nullptr;
    std::string out;
    DlgTemplate t;
    if (!bytes)
        out = "no dialog " + std::string(name);
    else if (std::string why; !ReadDlgTemplate(bytes, SizeofResource(exe, res), &t, &why))
        out = Format("dialog %s: %s", name, why.c_str());
    else
        for (const std::string& line : DescribeDlgTemplate(t))
            out += line + "\n";
    FreeLibrary(exe);
    return out;
}

}  // namespace wt
