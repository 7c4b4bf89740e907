// packcheck: the Windows package (package/package.cmake) as unpacked by the
// package.make test. rescheck's cases run over its folder win32demos\ (the
// programs' format, subsystem, imports and resources against the tested
// build); these check the rest: the zip holds that one folder, the folder
// holds every program and README.txt and nothing else, and README.txt is
// the source text with Windows line ends, naming every program.
#include <gtest/gtest.h>

#include <set>

#include "exenames.h"
#include "package.h"
#include "pefile.h"
#include "shipped.h"
#include "wintest.h"

namespace {

const char kText[] = "README.txt";

// Every file and folder under dir, as paths relative to it ("a\b.exe"),
// compared without regard to case.
void ListTree(const std::string& dir, const std::string& prefix, std::set<std::string>& found)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        found.insert(Lower(prefix + name));
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListTree(dir + "\\" + name, prefix + name + "\\", found);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

bool ReadText(const std::string& path, std::string& text)
{
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

TEST(Package, HoldsTheProgramsAndTheTextOnly)
{
    ASSERT_FALSE(kPrograms.empty()) << "CMake found no program under programs/";
    std::set<std::string> expected = {"win32demos", Lower(std::string("win32demos\\") + kText)};
    for (const std::string& exe : kPrograms)
        expected.insert(Lower("win32demos\\" + exe));

    std::set<std::string> found;
    ListTree(kUnpackedDir, "", found);
    for (const std::string& path : expected)
        EXPECT_TRUE(found.count(path)) << path << " is not in the package";
    for (const std::string& path : found)
        EXPECT_TRUE(expected.count(path)) << path << " is in the package but is no program";
}

TEST(Package, TextIsTheSourceWithWindowsLineEnds)
{
    std::string source, packaged;
    ASSERT_TRUE(ReadText(kReadmeSource, source)) << kReadmeSource;
    ASSERT_TRUE(ReadText(kShippedDir + std::string("\\") + kText, packaged))
        << kText << " is not in the package";
    ASSERT_EQ(source.find('\r'), std::string::npos) << kReadmeSource << " has CR LF line ends";
    std::string expected;
    for (char c : source) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    EXPECT_EQ(packaged, expected);
}

// Each program has its paragraph: a line that starts with its file name.
TEST(Package, TextNamesEveryProgram)
{
    std::string text;
    ASSERT_TRUE(ReadText(kReadmeSource, text)) << kReadmeSource;
    for (const std::string& exe : kPrograms)
        EXPECT_TRUE(text.starts_with(exe + " ") || text.find("\n" + exe + " ") != std::string::npos)
            << kReadmeSource << " has no line that starts with \"" << exe << " \"";
}
