/*
 * Reads a PE image from its raw bytes and upper-cases the class names inside a dialog template.
 * The PE parser goes from the DOS header to the file header, the optional header and the section
 * table, and only then to the import and delay-load directories, because the section table is what
 * turns their RVAs into file offsets. Its reads go through a bounds-checked reader that records
 * the message, so a failure is passed straight up as false. The template code instead moves a
 * cursor with a failure flag that is judged once, at the end.
 */
#include "pefile.h"

#include <cstddef>
#include <cstring>

bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // The limit keeps the size within a DWORD for ReadFile. A file of exactly 256 MiB is already
    // refused.
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart < 256 * 1024 * 1024;
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        // An empty file succeeds without a read. A short read is a failure, and bytes then keeps
        // its new size.
        ok = bytes.empty() ||
             (ReadFile(h, bytes.data(), (DWORD)bytes.size(), &got, NULL) && got == bytes.size());
    }
    CloseHandle(h);
    return ok;
}

namespace {

// Holds a reference to the caller's bytes, which must outlive it. The error pointer may be null.
class Reader {
public:
    Reader(const std::vector<BYTE>& bytes, std::string* error) : m_bytes(bytes), m_error(error) {}

    template <class T> bool At(size_t offset, T& out, const char* what)
    {
        // Comparing what is left avoids a sum that could wrap: in a 100-byte file a DWORD at
        // offset 98 has 2 bytes left, fewer than 4, and is refused.
        if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(T))
            return Fail(std::string(what) + " lies outside the file");
        // Copied rather than cast, since an offset taken from the file need not be aligned for T.
        memcpy(&out, m_bytes.data() + offset, sizeof(T));
        return true;
    }

    bool String(size_t offset, std::string& out, const char* what)
    {
        // An offset equal to the size is refused too, so memchr has at least one byte to search.
        if (offset >= m_bytes.size())
            return Fail(std::string(what) + " lies outside the file");
        const char* begin = (const char*)m_bytes.data() + offset;
        const void* end = memchr(begin, 0, m_bytes.size() - offset);
        if (!end)
            return Fail(std::string(what) + " has no terminating zero");
        out.assign(begin, (const char*)end);
        return true;
    }

    // Returns false in every case, so that callers can report and leave in one statement.
    bool Fail(const std::string& what)
    {
        if (m_error)
            *m_error = what;
        return false;
    }

private:
    const std::vector<BYTE>& m_bytes;
    std::string* m_error;
};

struct Sections {
    DWORD sizeOfHeaders = 0;
    std::vector<IMAGE_SECTION_HEADER> list;

    // File offset of an RVA, or false when no section holds it in the file.
    bool Offset(DWORD rva, size_t& offset) const
    {
        // The headers are mapped at the start of the image, so there an RVA equals its file
        // offset.
        if (rva < sizeOfHeaders) {
            offset = rva;
            return true;
        }
        for (const IMAGE_SECTION_HEADER& s : list) {
            // A zero VirtualSize falls back to the raw size. The separate raw size test below
            // rejects the zero-filled tail of a section, which has no bytes in the file.
            DWORD extent = s.Misc.VirtualSize ? s.Misc.VirtualSize : s.SizeOfRawData;
            if (rva >= s.VirtualAddress && rva - s.VirtualAddress < extent &&
                rva - s.VirtualAddress < s.SizeOfRawData) {
                // With VirtualAddress 0x2000 and PointerToRawData 0x600, RVA 0x2010 gives 0x610.
                // The result is not compared with the file size here; the reader does that.
                offset = (size_t)s.PointerToRawData + (rva - s.VirtualAddress);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

// Fills pe as it goes and appends to its lists, so pass a fresh PeFile and expect partial contents
// after false.
bool ParsePe(const std::vector<BYTE>& bytes, PeFile& pe, std::string* error)
{
    Reader r(bytes, error);
    IMAGE_DOS_HEADER dos;
    if (!r.At(0, dos, "the DOS header"))
        return false;
    if (dos.e_magic != IMAGE_DOS_SIGNATURE)
        return r.Fail("no MZ signature");
    // e_lfanew is signed. Going through DWORD stops a negative value from being sign-extended: -1
    // becomes 0xFFFFFFFF, which the bounds check refuses.
    size_t nt = (size_t)(DWORD)dos.e_lfanew;
    DWORD signature;
    if (!r.At(nt, signature, "the PE signature"))
        return false;
    if (signature != IMAGE_NT_SIGNATURE)
        return r.Fail("no PE signature");
    IMAGE_FILE_HEADER fh;
    if (!r.At(nt + 4, fh, "the file header"))
        return false;
    pe.machine = fh.Machine;
    size_t opt = nt + 4 + sizeof(IMAGE_FILE_HEADER);
    if (!r.At(opt, pe.magic, "the optional header"))
        return false;

    // The two optional header layouts differ in size and in where the data
    // directories start; Subsystem sits at the same offset in both.
    Sections sections;
    DWORD dirCount = 0;
    size_t dirs = 0;
    if (pe.magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        IMAGE_OPTIONAL_HEADER32 oh;
        // The directory array is left out of the minimum because a header may carry fewer entries
        // than the structure declares.
        if (fh.SizeOfOptionalHeader < sizeof oh - sizeof oh.DataDirectory)
            return r.Fail("PE32 optional header too short");
        if (!r.At(opt, oh, "the PE32 optional header"))
            return false;
        pe.subsystem = oh.Subsystem;
        sections.sizeOfHeaders = oh.SizeOfHeaders;
        dirCount = oh.NumberOfRvaAndSizes;
        dirs = opt + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
    } else if (pe.magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        IMAGE_OPTIONAL_HEADER64 oh;
        if (fh.SizeOfOptionalHeader < sizeof oh - sizeof oh.DataDirectory)
            return r.Fail("PE32+ optional header too short");
        if (!r.At(opt, oh, "the PE32+ optional header"))
            return false;
        pe.subsystem = oh.Subsystem;
        sections.sizeOfHeaders = oh.SizeOfHeaders;
        dirCount = oh.NumberOfRvaAndSizes;
        dirs = opt + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
    } else {
        char buf[64];
        snprintf(buf, sizeof buf, "unknown optional header magic 0x%X", pe.magic);
        return r.Fail(buf);
    }

    // The section table follows the optional header at its recorded size, not at the size of the
    // structure.
    size_t sectionTable = opt + fh.SizeOfOptionalHeader;
    for (WORD i = 0; i < fh.NumberOfSections; i++) {
        IMAGE_SECTION_HEADER s;
        if (!r.At(sectionTable + i * sizeof s, s, "the section table"))
            return false;
        sections.list.push_back(s);
    }

    // An index beyond the recorded count yields a zeroed entry and true: an absent directory is no
    // error, an unreadable one is.
    auto directory = [&](DWORD index, IMAGE_DATA_DIRECTORY& d) {
        d = {};
        if (index >= dirCount)
            return true;
        return r.At(dirs + index * sizeof d, d, "the data directories");
    };

    IMAGE_DATA_DIRECTORY dir;
    if (!directory(IMAGE_DIRECTORY_ENTRY_RESOURCE, dir))
        return false;
    pe.resourceSize = dir.VirtualAddress ? dir.Size : 0;

    // Import directory: descriptors up to an all-zero one.
    if (!directory(IMAGE_DIRECTORY_ENTRY_IMPORT, dir))
        return false;
    if (dir.VirtualAddress) {
        size_t at;
        if (!sections.Offset(dir.VirtualAddress, at))
            return r.Fail("the import directory is in no section");
        // The list has no count. Without a terminator the loop ends when a read passes the end of
        // the file.
        for (size_t i = 0;; i++) {
            IMAGE_IMPORT_DESCRIPTOR d;
            if (!r.At(at + i * sizeof d, d, "an import descriptor"))
                return false;
            // The time stamp and forwarder chain are not considered when looking for the
            // terminator.
            if (!d.Name && !d.FirstThunk && !d.OriginalFirstThunk)
                break;
            size_t name;
            if (!sections.Offset(d.Name, name))
                return r.Fail("an imported DLL's name is in no section");
            std::string dll;
            if (!r.String(name, dll, "an imported DLL's name"))
                return false;
            pe.imports.push_back(dll);
        }
    }

    // Delay-load directory (RVA-based descriptors, as every current linker writes).
    if (!directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT, dir))
        return false;
    if (dir.VirtualAddress) {
        size_t at;
        if (!sections.Offset(dir.VirtualAddress, at))
            return r.Fail("the delay-load directory is in no section");
        for (size_t i = 0;; i++) {
            IMAGE_DELAYLOAD_DESCRIPTOR d;
            if (!r.At(at + i * sizeof d, d, "a delay-load descriptor"))
                return false;
            if (!d.DllNameRVA)
                break;
            // Bit 0 marks RVA-based fields. Without it they are virtual addresses, which the
            // section lookup cannot map.
            if (!(d.Attributes.AllAttributes & 1))
                return r.Fail("a delay-load descriptor holds addresses, not RVAs");
            size_t name;
            if (!sections.Offset(d.DllNameRVA, name))
                return r.Fail("a delay-loaded DLL's name is in no section");
            std::string dll;
            if (!r.String(name, dll, "a delay-loaded DLL's name"))
                return false;
            pe.delayImports.push_back(dll);
        }
    }
    return true;
}

namespace {

// A reader of a dialog template's fields in order.
struct TemplateReader {
    // A reference, so that upper-casing changes the caller's template in place.
    std::vector<BYTE>& bytes;
    size_t at = 0;
    // Once false it stays false, but a later read may still return data, so values count only if
    // this holds at the end.
    bool ok = true;

    WORD Word()
    {
        if (at + 2 > bytes.size()) {
            ok = false;
            return 0;
        }
        WORD w = (WORD)(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return w;
    }
    DWORD Dword()
    {
        // Read in its own statement, because the operands of | have no fixed order of evaluation.
        WORD low = Word();
        return low | (DWORD)Word() << 16;
    }
    void Skip(size_t n)
    {
        if (at + n > bytes.size())
            ok = false;
        else
            at += n;
    }
    // Alignment counts from the start of the template: position 6 skips 2 bytes, position 8 none.
    void Align() { Skip((4 - at % 4) % 4); }
    // A string of UTF-16 units up to its NUL; upper-cased in place if upper.
    void String(bool upper)
    {
        for (WORD c; ok && (c = Word()) != 0;)
            if (upper && c >= 'a' && c <= 'z')
                bytes[at - 2] = (BYTE)(c - 'a' + 'A');
    }
    // A string, or 0xFFFF and an ordinal.
    void NameOrOrdinal(bool upper)
    {
        size_t start = at;
        if (Word() == 0xFFFF) {
            Word();
            return;
        }
        // Not an ordinal, so step back: the word just read is the string's first unit, or its
        // terminator if it is empty.
        at = start;
        String(upper);
    }
};

}  // namespace

// On failure the template may already be partly upper-cased.
bool UpperDialogClasses(std::vector<BYTE>& dialog, std::string* error)
{
    TemplateReader r{dialog};
    // An extended template starts with the words 1 and 0xFFFF, a plain one with its style. The
    // cursor is then rewound to read either from the start.
    bool extended = r.Word() == 1 && r.Word() == 0xFFFF;
    r.at = 0;
    DWORD style;
    WORD count;
    if (extended) {
        r.Skip(8);  // version, signature, help id
        r.Dword();  // extended style
        style = r.Dword();
    } else {
        // The plain layout has the style before the extended style, the reverse of the extended
        // layout.
        style = r.Dword();
        r.Dword();
    }
    count = r.Word();
    r.Skip(8);                // x, y, cx, cy
    r.NameOrOrdinal(false);   // menu
    r.NameOrOrdinal(true);    // class
    r.String(false);          // caption
    // The font fields are present only with a font style; misjudging this would shift every
    // control after them.
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        r.Skip(extended ? 6 : 2);  // point size (weight, italic, character set)
        r.String(false);
    }
    for (WORD i = 0; i < count && r.ok; i++) {
        // Aligning before each control, not after it, means the last one needs no padding behind
        // it.
        r.Align();
        r.Skip(extended ? 12 : 8);  // (help id,) styles
        r.Skip(8);                  // x, y, cx, cy
        r.Skip(extended ? 4 : 2);   // id
        r.NameOrOrdinal(true);      // class
        r.NameOrOrdinal(false);     // text
        r.Skip(r.Word());           // creation data
    }
    if (!r.ok && error)
        *error = "the dialog template ends before its last control";
    return r.ok;
}
