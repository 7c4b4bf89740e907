// rescheck: every shipped program (the i686 build, PE32) against the same
// program as tested (the x86_64 build beside this test, PE32+): the PE
// format of each, the subsystem, imports of system DLLs only, and the same
// resources byte for byte with the same version strings. The same cases
// compare each other toolchain's build of the programs with this one
// (CMakeLists.txt): there a dialog's class names may differ in case only.
//
// The shipped folder is SHIPPED_DIR from CMake; the programs are those it
// holds together with every program that CMake builds (shipped.h), so a
// program added later is checked without editing this file. Each program is
// a case of its own: Shipped/Exe.<check>/<program>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "exenames.h"
#include "pefile.h"
#include "shipped.h"
#include "testprograms.h"
#include "wintest.h"

namespace {

bool IsFile(const std::string& path)
{
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path)
{
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ShippedPath(const std::string& exe) { return std::string(kShippedDir) + "\\" + exe; }
std::string TestedPath(const std::string& exe) { return wt::BinDir() + "\\" + exe; }

bool IsTestProgram(const std::string& exe)
{
    for (const std::string& t : kTestPrograms)
        if (Lower(t) == Lower(exe))
            return true;
    return false;
}

bool IsProgram(const std::string& exe)
{
    for (const std::string& p : kPrograms)
        if (Lower(p) == Lower(exe))
            return true;
    return false;
}

bool IsConsoleProgram(const std::string& exe)
{
    for (const std::string& p : kConsolePrograms)
        if (Lower(p) == Lower(exe))
            return true;
    return false;
}

// The .exe files in the shipped folder, by listing it.
// The .exe files of the shipped folder, without the test programs that its
// build tree puts beside the programs.
std::vector<std::string> ListShipped()
{
    std::vector<std::string> found;
    if (!kShippedDir[0])
        return found;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(ShippedPath("*.exe").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return found;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsTestProgram(fd.cFileName))
            found.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return found;
}

// What the cases run over: every program CMake builds and every .exe that
// is shipped, each once.
std::vector<std::string> CaseList()
{
    std::vector<std::string> all = kPrograms;
    for (const std::string& exe : ListShipped())
        if (!IsProgram(exe))
            all.push_back(exe);
    std::sort(all.begin(), all.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return all;
}

// A fatal failure unless the shipped folder exists.
void RequireShippedFolder()
{
    ASSERT_TRUE(kShippedDir[0])
        << "SHIPPED_DIR is not set: configure this build with the x86_64 preset, which sets it to "
           "<source>/build/i686/bin, and "
        << kBuildShipped;
    ASSERT_TRUE(IsFolder(kShippedDir))
        << "the shipped folder " << kShippedDir << " does not exist: " << kBuildShipped;
}

// --- PE -------------------------------------------------------------------

PeFile Parse(const std::string& path)
{
    std::vector<BYTE> bytes;
    PeFile pe;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << "cannot read " << path;
    EXPECT_TRUE(ParsePe(bytes, pe, &error)) << path << ": " << error;
    return pe;
}

std::string Hex(unsigned value)
{
    char buf[16];
    snprintf(buf, sizeof buf, "0x%X", value);
    return buf;
}

// Windows' own DLLs, as a program for 32-bit Windows may import them. Not
// the api-ms-win-* sets of the Universal CRT: they are not on every Windows.
const std::set<std::string> kSystemDlls = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll",  "gdi32.dll",
    "imm32.dll",    "kernel32.dll", "mpr.dll",      "msvcrt.dll",   "netapi32.dll",
    "ntdll.dll",    "ole32.dll",    "oleaut32.dll", "rpcrt4.dll",   "secur32.dll",
    "setupapi.dll", "shell32.dll",  "shlwapi.dll",  "user32.dll",   "uxtheme.dll",
    "version.dll",  "winmm.dll",    "winspool.drv", "ws2_32.dll",   "wsock32.dll",
};

// --- resources ------------------------------------------------------------

// A resource type or name: "#<number>" for an integer identifier.
std::string ResId(LPCSTR id)
{
    if (IS_INTRESOURCE(id))
        return "#" + std::to_string((unsigned)(ULONG_PTR)id);
    return id;
}

LPCSTR AsId(const std::string& id)
{
    if (!id.empty() && id[0] == '#')
        return MAKEINTRESOURCEA(std::stoul(id.substr(1)));
    return id.c_str();
}

std::string TypeName(const std::string& type)
{
    static const std::map<std::string, const char*> names = {
        {"#1", "RT_CURSOR"},       {"#2", "RT_BITMAP"},      {"#3", "RT_ICON"},
        {"#4", "RT_MENU"},         {"#5", "RT_DIALOG"},      {"#6", "RT_STRING"},
        {"#7", "RT_FONTDIR"},      {"#8", "RT_FONT"},        {"#9", "RT_ACCELERATOR"},
        {"#10", "RT_RCDATA"},      {"#11", "RT_MESSAGETABLE"}, {"#12", "RT_GROUP_CURSOR"},
        {"#14", "RT_GROUP_ICON"},  {"#16", "RT_VERSION"},    {"#24", "RT_MANIFEST"},
    };
    auto it = names.find(type);
    return it == names.end() ? type : it->second;
}

struct ResKey {
    std::string type, name;
    WORD lang;
    auto operator<=>(const ResKey&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ResKey& k)
{
    return os << "(" << TypeName(k.type) << ", " << k.name << ", " << k.lang << ")";
}

// A program opened as a data file: its resources, not its code.
class DataFile {
public:
    explicit DataFile(const std::string& path)
        : m_h(LoadLibraryExA(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE)), m_error(GetLastError())
    {
    }
    ~DataFile()
    {
        if (m_h)
            FreeLibrary(m_h);
    }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    HMODULE Handle() const { return m_h; }
    DWORD Error() const { return m_error; }

    // Every (type, name, language) it carries; false if enumeration failed
    // for any reason other than there being no resources.
    bool Enumerate(std::set<ResKey>& keys) const
    {
        Walk walk{m_h, &keys, true, {}, {}};
        SetLastError(0);
        if (!EnumResourceTypesA(m_h, OnType, (LONG_PTR)&walk)) {
            DWORD e = GetLastError();
            if (e != ERROR_RESOURCE_DATA_NOT_FOUND && e != ERROR_RESOURCE_TYPE_NOT_FOUND)
                return false;
        }
        return walk.ok;
    }

    std::vector<BYTE> Bytes(const ResKey& k) const
    {
        HRSRC hr = FindResourceExA(m_h, AsId(k.type), AsId(k.name), k.lang);
        if (!hr)
            return {};
        DWORD size = SizeofResource(m_h, hr);
        HGLOBAL hg = LoadResource(m_h, hr);
        const BYTE* p = hg ? (const BYTE*)LockResource(hg) : nullptr;
        if (!p)
            return {};
        return std::vector<BYTE>(p, p + size);
    }

private:
    struct Walk {
        HMODULE h;
        std::set<ResKey>* keys;
        bool ok;
        std::string type, name;
    };
    static BOOL CALLBACK OnType(HMODULE h, LPSTR type, LONG_PTR param)
    {
        Walk* w = (Walk*)param;
        w->type = ResId(type);
        if (!EnumResourceNamesA(h, type, OnName, param))
            w->ok = false;
        return TRUE;
    }
    static BOOL CALLBACK OnName(HMODULE h, LPCSTR type, LPSTR name, LONG_PTR param)
    {
        Walk* w = (Walk*)param;
        w->name = ResId(name);
        if (!EnumResourceLanguagesA(h, type, name, OnLanguage, param))
            w->ok = false;
        return TRUE;
    }
    static BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD lang, LONG_PTR param)
    {
        Walk* w = (Walk*)param;
        w->keys->insert({w->type, w->name, lang});
        return TRUE;
    }

    HMODULE m_h;
    DWORD m_error;
};

// --- version information --------------------------------------------------

// Reads the keys of a version resource as it is stored (VS_VERSIONINFO of
// UTF-16 entries: wLength, wValueLength, wType, key, padding, value,
// padding, children). Only the keys are read: the values are compared
// through VerQueryValueA.
class VersionBlock {
public:
    explicit VersionBlock(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    // Keys of the strings in the string table named table ("040904B0"),
    // matched without regard to case; false if the block is malformed or
    // has no such table.
    bool StringKeys(const std::string& table, std::set<std::string>& keys, std::string& error) const
    {
        Entry root;
        if (!Read(0, m_bytes.size(), root, error))
            return false;
        if (root.key != "VS_VERSION_INFO") {
            error = "the root entry is \"" + root.key + "\", not VS_VERSION_INFO";
            return false;
        }
        // The root's value is VS_FIXEDFILEINFO, given in bytes.
        size_t at = Align(root.valueAt + root.valueLength);
        for (const Entry& sfi : Children(at, root.end, error)) {
            if (sfi.key != "StringFileInfo")
                continue;
            for (const Entry& st : Children(Align(sfi.valueAt), sfi.end, error)) {
                if (Lower(st.key) != Lower(table))
                    continue;
                for (const Entry& s : Children(Align(st.valueAt), st.end, error))
                    keys.insert(s.key);
                return error.empty();
            }
        }
        if (error.empty())
            error = "no string table " + table;
        return false;
    }

private:
    struct Entry {
        std::string key;
        size_t valueAt = 0, valueLength = 0, end = 0;
    };

    static size_t Align(size_t at) { return (at + 3) & ~(size_t)3; }

    WORD Word(size_t at) const { return (WORD)(m_bytes[at] | m_bytes[at + 1] << 8); }

    bool Read(size_t at, size_t limit, Entry& e, std::string& error) const
    {
        if (at + 6 > limit) {
            error = "an entry runs past its parent";
            return false;
        }
        WORD length = Word(at), valueLength = Word(at + 2);
        if (length < 6 || at + length > limit) {
            error = "an entry's length is out of bounds";
            return false;
        }
        e.end = at + length;
        size_t p = at + 6;
        e.key.clear();
        for (;; p += 2) {
            if (p + 2 > e.end) {
                error = "an entry's key has no terminating zero";
                return false;
            }
            WORD c = Word(p);
            if (!c)
                break;
            e.key += c < 0x80 ? (char)c : '?';
        }
        e.valueAt = Align(p + 2);
        e.valueLength = valueLength;
        return true;
    }

    std::vector<Entry> Children(size_t at, size_t end, std::string& error) const
    {
        std::vector<Entry> list;
        while (error.empty() && at + 6 <= end) {
            Entry e;
            if (!Read(at, end, e, error))
                break;
            list.push_back(e);
            at = Align(e.end);
        }
        return list;
    }

    std::vector<BYTE> m_bytes;
};

// --- the cases ------------------------------------------------------------

class Exe : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const std::string& exe = GetParam();
        ASSERT_NO_FATAL_FAILURE(RequireShippedFolder());
        if (!IsProgram(exe)) {  // listed from the folder when the tests were discovered
            ASSERT_TRUE(IsFile(Shipped()))
                << exe << " is gone from the shipped folder " << kShippedDir;
        }
        ASSERT_TRUE(IsFile(Shipped())) << exe << " is not in the shipped folder " << kShippedDir
                                       << ": " << kBuildShipped;
        ASSERT_TRUE(IsFile(Tested())) << exe << " is shipped but not built in the tested folder "
                                      << wt::BinDir()
                                      << ": every shipped program must be built by both presets";
    }

    std::string Shipped() const { return ShippedPath(GetParam()); }
    std::string Tested() const { return TestedPath(GetParam()); }
};

// path is a PE32 for i386 or a PE32+ for x64, as machine says.
void ExpectFormat(const std::string& path, WORD machine)
{
    PeFile pe = Parse(path);
    bool x64 = machine == IMAGE_FILE_MACHINE_AMD64;
    EXPECT_EQ(Hex(pe.magic), Hex(x64 ? IMAGE_NT_OPTIONAL_HDR64_MAGIC : IMAGE_NT_OPTIONAL_HDR32_MAGIC))
        << path << (x64 ? ": PE32+" : ": PE32");
    EXPECT_EQ(Hex(pe.machine), Hex(machine)) << path << (x64 ? ": x64" : ": i386");
}

TEST_P(Exe, PeFormat)
{
    ExpectFormat(Shipped(), kShippedMachine);
    ExpectFormat(Tested(), IMAGE_FILE_MACHINE_AMD64);
}

TEST_P(Exe, Subsystem)
{
    bool console = IsConsoleProgram(GetParam());
    WORD expected = console ? IMAGE_SUBSYSTEM_WINDOWS_CUI : IMAGE_SUBSYSTEM_WINDOWS_GUI;
    const char* what = console ? "console (3): added with add_console_program"
                               : "GUI (2): a window program";
    EXPECT_EQ(Parse(Shipped()).subsystem, expected) << Shipped() << " should be " << what;
    EXPECT_EQ(Parse(Tested()).subsystem, expected) << Tested() << " should be " << what;
}

TEST_P(Exe, SystemImportsOnly)
{
    for (const std::string& path : {Shipped(), Tested()}) {
        PeFile pe = Parse(path);
        EXPECT_FALSE(pe.imports.empty())
            << path << " imports nothing: the import directory was not read";
        std::vector<std::string> all = pe.imports;
        all.insert(all.end(), pe.delayImports.begin(), pe.delayImports.end());
        for (const std::string& dll : all) {
            std::string name = Lower(dll);
            bool runtime = name.starts_with("libstdc++") || name.starts_with("libgcc") ||
                           name.starts_with("libwinpthread");
            EXPECT_TRUE(kSystemDlls.count(name))
                << path << " imports " << dll
                << (runtime ? ", a MinGW runtime DLL that no Windows has: link it statically"
                            : ", which is not a Windows system DLL");
        }
    }
}

TEST_P(Exe, SameResources)
{
    DataFile shipped(Shipped()), tested(Tested());
    // Under Wine 8 a 64-bit process loads a PE32 as a data file, as Windows does.
    ASSERT_TRUE(shipped.Handle())
        << "LoadLibraryExA(AS_DATAFILE) " << Shipped() << ": error " << shipped.Error();
    ASSERT_TRUE(tested.Handle())
        << "LoadLibraryExA(AS_DATAFILE) " << Tested() << ": error " << tested.Error();

    std::set<ResKey> inShipped, inTested;
    ASSERT_TRUE(shipped.Enumerate(inShipped)) << Shipped() << ": resource enumeration failed";
    ASSERT_TRUE(tested.Enumerate(inTested)) << Tested() << ": resource enumeration failed";
    // Cross-check with the file: a resource directory means resources found.
    EXPECT_EQ(inShipped.empty(), Parse(Shipped()).resourceSize == 0) << Shipped();
    EXPECT_EQ(inTested.empty(), Parse(Tested()).resourceSize == 0) << Tested();

    for (const ResKey& k : inShipped)
        EXPECT_TRUE(inTested.count(k)) << k << " is shipped but not in " << Tested();
    for (const ResKey& k : inTested)
        EXPECT_TRUE(inShipped.count(k)) << k << " is in " << Tested() << " but not shipped";

    for (const ResKey& k : inShipped) {
        if (!inTested.count(k))
            continue;
        std::vector<BYTE> a = shipped.Bytes(k), b = tested.Bytes(k);
        EXPECT_FALSE(a.empty()) << k << ": cannot load it from " << Shipped();
        if (a == b)
            continue;
        if (k.type == "#5") {  // RT_DIALOG: the case of class names may differ
            std::string error;
            EXPECT_TRUE(UpperDialogClasses(a, &error)) << k << " in " << Shipped() << ": " << error;
            EXPECT_TRUE(UpperDialogClasses(b, &error)) << k << " in " << Tested() << ": " << error;
            if (a == b)
                continue;
        }
        size_t common = std::min(a.size(), b.size());
        size_t at = std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin();
        ADD_FAILURE() << k << " differs: " << a.size() << " bytes shipped, " << b.size()
                      << " bytes tested, first difference at byte " << at;
    }
}

TEST_P(Exe, SameVersionStrings)
{
    wt::VersionInfo shipped(Shipped()), tested(Tested());
    DataFile shippedFile(Shipped()), testedFile(Tested());
    ASSERT_TRUE(shippedFile.Handle() && testedFile.Handle());
    std::set<ResKey> keys;
    ASSERT_TRUE(shippedFile.Enumerate(keys));
    const ResKey* versionKey = nullptr;
    for (const ResKey& k : keys)
        if (k.type == "#16")
            versionKey = &k;

    // GetFileVersionInfoA finds a version exactly where the resources hold one.
    EXPECT_EQ(shipped.Found(), versionKey != nullptr) << Shipped();
    EXPECT_EQ(tested.Found(), versionKey != nullptr) << Tested();
    if (!shipped.Found() || !tested.Found())
        return;  // no version resource: nothing more to compare

    const VS_FIXEDFILEINFO* fixedShipped = shipped.Fixed();
    const VS_FIXEDFILEINFO* fixedTested = tested.Fixed();
    ASSERT_TRUE(fixedShipped && fixedTested);
    EXPECT_EQ(fixedShipped->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(memcmp(fixedShipped, fixedTested, sizeof(VS_FIXEDFILEINFO)), 0)
        << "VS_FIXEDFILEINFO differs";

    std::vector<DWORD> translations = shipped.Translations();
    ASSERT_FALSE(translations.empty()) << Shipped() << ": \\VarFileInfo\\Translation lists nothing";
    EXPECT_EQ(translations, tested.Translations()) << "the translations differ";

    VersionBlock rawShipped(shippedFile.Bytes(*versionKey)), rawTested(testedFile.Bytes(*versionKey));
    for (DWORD translation : translations) {
        std::string table = wt::VersionTable(translation);
        SCOPED_TRACE("\\StringFileInfo\\" + table);
        std::set<std::string> names, testedNames;
        std::string error;
        ASSERT_TRUE(rawShipped.StringKeys(table, names, error)) << Shipped() << ": " << error;
        ASSERT_TRUE(rawTested.StringKeys(table, testedNames, error)) << Tested() << ": " << error;
        EXPECT_FALSE(names.empty()) << "the string table is empty";
        EXPECT_EQ(names, testedNames) << "the string tables have different keys";
        names.insert(testedNames.begin(), testedNames.end());
        for (const std::string& key : names) {
            std::string shippedValue, testedValue;
            EXPECT_TRUE(shipped.String(table, key, &shippedValue))
                << key << " not found in " << Shipped();
            EXPECT_TRUE(tested.String(table, key, &testedValue))
                << key << " not found in " << Tested();
            EXPECT_EQ(shippedValue, testedValue) << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Exe, testing::ValuesIn(CaseList()), ExeCaseName);

// --- the programs started (another toolchain's build) ---------------------

class Started : public Exe {};

struct MainWindow {
    std::string title, className;
};

// Starts the program at path and reads its main window (the first visible
// top-level window without owner of its process), then ends it. Started
// without the driver's probe, which is built for this build's architecture
// only. False if it shows none in time.
bool ReadMainWindow(const std::string& path, MainWindow& main)
{
    std::string cmd = "\"" + path + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(path.c_str(), cmd.data(), NULL, NULL, FALSE, 0, NULL, "C:\\", &si, &pi))
        return false;
    HWND found = NULL;
    bool shown = wt::WaitFor([&] {
        for (HWND h : wt::ProcessWindows(pi.dwProcessId))
            if (!GetWindow(h, GW_OWNER)) {
                found = h;
                break;
            }
        return found != NULL;
    });
    if (shown) {
        main.title = wt::Text(found);
        main.className = wt::ClassName(found);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, wt::kTimeout);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return shown;
}

// Whether this machine runs PE32 programs at all: Wine's WoW64 mode needs a
// kernel that executes 32-bit code, and run32check ends with 0 where it does.
bool Runs32BitCode()
{
    static const bool runs = [] {
        std::string cmd = std::string("\"") + kRun32Check + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!kRun32Check[0] ||
            !CreateProcessA(kRun32Check, cmd.data(), NULL, NULL, FALSE, 0, NULL, "C:\\", &si, &pi))
            return false;
        DWORD code = 1;
        if (WaitForSingleObject(pi.hProcess, wt::kTimeout) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        else
            TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return code == 0;
    }();
    return runs;
}

// The program of the other build shows the main window that this build's
// shows: visible, with the same title and class.
TEST_P(Started, ShowsTheSameMainWindow)
{
    if (kShippedMachine == IMAGE_FILE_MACHINE_I386 && !Runs32BitCode())
        GTEST_SKIP() << "this machine's kernel runs no 32-bit code (" << kRun32Check
                     << " did not end with 0): the PE32 programs of this build are compared, not started";
    MainWindow mine, other;
    ASSERT_TRUE(ReadMainWindow(Tested(), mine)) << Tested() << " shows no main window";
    ASSERT_FALSE(mine.title.empty()) << Tested() << " shows no title";
    ASSERT_TRUE(ReadMainWindow(Shipped(), other)) << Shipped() << " shows no main window";
    EXPECT_EQ(other.title, mine.title) << Shipped();
    EXPECT_EQ(other.className, mine.className) << Shipped();
}

std::vector<std::string> WindowPrograms()
{
    std::vector<std::string> list;
    for (const std::string& exe : kPrograms)
        if (kStartPrograms && !IsConsoleProgram(exe))
            list.push_back(exe);
    return list;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Started, testing::ValuesIn(WindowPrograms()), ExeCaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Started);

// --- the folder as a whole ------------------------------------------------

TEST(ShippedFolder, HoldsEveryProgram)
{
    ASSERT_FALSE(kPrograms.empty()) << "CMake found no program under programs/";
    ASSERT_NO_FATAL_FAILURE(RequireShippedFolder());
    for (const std::string& exe : kPrograms)
        EXPECT_TRUE(IsFile(ShippedPath(exe)))
            << exe << " is not in the shipped folder " << kShippedDir << ": " << kBuildShipped;
}

TEST(ShippedFolder, HoldsOnlyPrograms)
{
    ASSERT_NO_FATAL_FAILURE(RequireShippedFolder());
    for (const std::string& exe : ListShipped())
        EXPECT_TRUE(IsProgram(exe))
            << exe << " is in the shipped folder " << kShippedDir
            << " but is no program under programs/ (left from an older build?)";
}

}  // namespace
