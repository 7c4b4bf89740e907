// sentrymem: the memory report as a user sees it (three lines on standard
// error, nothing on standard output), and in-process the address text and
// every line of the report, those of the failures that a normal run does not
// reach included.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "addrtext.h"
#include "report.h"
#include "wintest.h"

namespace {

// Splits text into lines that each end in CR LF; false if any line does
// not (a bare LF, a bare CR, or text after the last CR LF).
bool CrLfLines(const std::string& text, std::vector<std::string>& lines)
{
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string::npos || lf == start || text[lf - 1] != '\r')
            return false;
        std::string line = text.substr(start, lf - 1 - start);
        if (line.find('\r') != std::string::npos)
            return false;
        lines.push_back(line);
        start = lf + 1;
    }
    return true;
}

// An address in a report line: 8 or 16 upper-case hexadecimal digits.
#define ADDRESS "([0-9A-F]{8}|[0-9A-F]{16})"

// The address of one line: what the pattern's first group took.
std::string Address(const std::string& line, const std::regex& pattern)
{
    std::smatch m;
    return std::regex_match(line, m, pattern) ? m[1].str() : std::string();
}

}  // namespace

TEST(Sentrymem, ReportsCommitAndBothLocksOnStandardError)
{
    wt::ConsoleProcess run("sentrymem.exe", "", true);  // standard error apart
    DWORD code = run.Exit();
    ASSERT_NE(code, (DWORD)STILL_ACTIVE) << "sentrymem did not end";
    EXPECT_EQ(code, 0u);

    EXPECT_EQ(run.Output(), "") << "standard output stays empty when the reservation succeeds";

    std::vector<std::string> lines;
    const std::string& err = run.Errors();
    ASSERT_TRUE(CrLfLines(err, lines)) << "every line ends in CR LF, no bare LF:\n" << err;
    ASSERT_EQ(lines.size(), 3u) << err;

    // The commit succeeds, here as on Windows. Its address is 8 upper-case
    // hexadecimal digits when it fits in 32 bits, as it always does for the
    // 32-bit program; 16 only when it does not. A 64-bit process may well get
    // a region above 4 GB: 64-bit Windows places allocations there for a
    // program linked for high-entropy address randomization (as mingw-w64's
    // linker does by default), and Wine 10 did too (0x00007FFFFE8F0000),
    // where Wine 8 gave 0x010A0000.
    static const std::regex commit("Committed 512 bytes at address " ADDRESS);
    std::string address = Address(lines[0], commit);
    ASSERT_NE(address, "") << "commit line: " << lines[0];
    unsigned long long value = std::stoull(address, nullptr, 16);
    EXPECT_NE(value, 0u);
    EXPECT_EQ(address.size(), value > 0xFFFFFFFFull ? 16u : 8u) << "leading zeros beyond 8 digits";
    EXPECT_LE(address.size(), 2 * sizeof(void*)) << "the program's own architecture";
    EXPECT_EQ(value % 0x1000, 0u) << "a region starts on a page";

    // Whether a guard page locks depends on the system (Wine fails where
    // Windows may not, with other codes): each lock line may take either of
    // its forms, and a failure's code is checked for its format only, lower-
    // case hexadecimal after the first lock, unsigned decimal after the
    // second, without leading zeros, sign or prefix.
    static const std::regex firstLocked("Lock Achieved at " ADDRESS);
    static const std::regex firstFailed("Cannot lock at " ADDRESS ", error = (0|[1-9a-f][0-9a-f]{0,7})");
    static const std::regex secondLocked("2nd Lock Achieved at " ADDRESS);
    static const std::regex secondFailed("Cannot get 2nd lock at " ADDRESS ", error = (0|[1-9][0-9]{0,9})");
    struct {
        const std::string& line;
        const std::regex& locked;
        const std::regex& failed;
    } locks[] = {{lines[1], firstLocked, firstFailed}, {lines[2], secondLocked, secondFailed}};
    for (auto& lock : locks) {
        std::string at = Address(lock.line, lock.locked);
        if (at.empty())
            at = Address(lock.line, lock.failed);
        EXPECT_EQ(at, address) << "lock line: " << lock.line;
    }
    std::smatch m;
    if (std::regex_match(lines[2], m, secondFailed)) {
        EXPECT_LE(std::stoull(m[2].str()), 0xFFFFFFFFull) << "a DWORD: " << lines[2];
    }
}

TEST(Sentrymem, FormatsAddressesAsUpperCaseHexadecimal)
{
    struct {
        uintptr_t value;
        const char* text;
    } cases[] = {
        {0, "00000000"},
        {0xA, "0000000A"},
        {0x10A0000, "010A0000"},
        {0xFFFFFFFF, "FFFFFFFF"},
#if UINTPTR_MAX > 0xFFFFFFFFu
        {0x100000000, "0000000100000000"},
        {0x7FFDEADBEEF0000, "07FFDEADBEEF0000"},
        {UINTPTR_MAX, "FFFFFFFFFFFFFFFF"},
#endif
    };
    for (auto& c : cases) {
        char text[kAddressTextSize];
        const char* result = FormatAddress(reinterpret_cast<const void*>(c.value), text);
        EXPECT_EQ(result, text) << "returns its buffer";
        EXPECT_STREQ(text, c.text) << std::hex << c.value;
    }
}

// Every line the report can print, with its stream, along each path through
// the four steps. Error codes of 10 or more tell hexadecimal from decimal,
// and codes of 0x80000000 or more signed from unsigned; error 5 alone, all
// a run under Wine shows, reads the same in all three.
TEST(Sentrymem, FormsEveryLineOnItsStream)
{
    const void* const kAt = reinterpret_cast<const void*>(uintptr_t{0x10A0000});
    FILE* const kOut = stdout;
    FILE* const kErr = stderr;
    FILE* const kNone = nullptr;
    auto name = [&](FILE* f) { return f == kOut ? "stdout" : f == kErr ? "stderr" : f ? "?" : "none"; };
    struct {
        const char* path;
        ReportStep step;
        BOOL fSucceeded;
        const void* address;
        DWORD error;
        FILE* stream;
        const char* line;
    } cases[] = {
        {"normal run", STEP_RESERVE, TRUE, nullptr, 0, kNone, ""},
        {"normal run", STEP_COMMIT, TRUE, kAt, 0, kErr, "Committed 512 bytes at address 010A0000\n"},
        {"normal run", STEP_FIRST_LOCK, FALSE, kAt, 5, kErr, "Cannot lock at 010A0000, error = 5\n"},
        {"normal run", STEP_SECOND_LOCK, FALSE, kAt, 5, kErr,
         "Cannot get 2nd lock at 010A0000, error = 5\n"},
        {"locks hold", STEP_FIRST_LOCK, TRUE, kAt, 0, kErr, "Lock Achieved at 010A0000\n"},
        {"locks hold", STEP_SECOND_LOCK, TRUE, kAt, 0, kErr, "2nd Lock Achieved at 010A0000\n"},

        // The reservation fails: its line first, on standard output, then
        // the other three on standard error.
        {"reserve fails", STEP_RESERVE, FALSE, nullptr, 0x1E7, kOut,
         "VirtualAlloc failed on RESERVE with 487\n"},
        {"reserve fails", STEP_COMMIT, TRUE, kAt, 0, kErr, "Committed 512 bytes at address 010A0000\n"},
        {"reserve fails", STEP_FIRST_LOCK, FALSE, kAt, 0x1E7, kErr,
         "Cannot lock at 010A0000, error = 1e7\n"},
        {"reserve fails", STEP_SECOND_LOCK, FALSE, kAt, 0x1E7, kErr,
         "Cannot get 2nd lock at 010A0000, error = 487\n"},

        // The commit fails: both locks are tried on NULL and fail.
        {"commit fails", STEP_RESERVE, FALSE, nullptr, 0x80000000, kOut,
         "VirtualAlloc failed on RESERVE with -2147483648\n"},
        {"commit fails", STEP_COMMIT, FALSE, nullptr, 0x80000000, kErr,
         "VirtualAlloc failed on COMMIT with -2147483648\n"},
        {"commit fails", STEP_FIRST_LOCK, FALSE, nullptr, 0x80000000, kErr,
         "Cannot lock at 00000000, error = 80000000\n"},
        {"commit fails", STEP_SECOND_LOCK, FALSE, nullptr, 0x80000000, kErr,
         "Cannot get 2nd lock at 00000000, error = 2147483648\n"},
        {"commit fails", STEP_COMMIT, FALSE, nullptr, 0x1E7, kErr,
         "VirtualAlloc failed on COMMIT with 487\n"},
        {"commit fails", STEP_FIRST_LOCK, FALSE, nullptr, 0xFFFFFFFF, kErr,
         "Cannot lock at 00000000, error = ffffffff\n"},
        {"commit fails", STEP_SECOND_LOCK, FALSE, nullptr, 0xFFFFFFFF, kErr,
         "Cannot get 2nd lock at 00000000, error = 4294967295\n"},
    };
    for (auto& c : cases) {
        char line[kReportLineSize];
        FILE* stream = FormReportLine(c.step, c.fSucceeded, c.address, c.error, line);
        EXPECT_STREQ(name(stream), name(c.stream)) << c.path << ", step " << c.step;
        EXPECT_STREQ(line, c.line) << c.path << ", step " << c.step << ", error 0x" << std::hex
                                   << c.error;
    }
}
