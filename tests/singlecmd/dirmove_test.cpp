// dirmove: "&Test!" moves "C:\Dir1" to "C:\Dir2" when it can, and does
// nothing when it cannot; it never shows anything.
#include "frameids.h"
#include "singlecmd.h"

using wt::App;

namespace {

const std::string kDir1 = wt::CPath("Dir1");
const std::string kDir2 = wt::CPath("Dir2");

struct MoveCase {
    const char* name;
    void (*prepare)();
    const char* dir1;  // both after "&Test!" (and after a second one)
    const char* dir2;
};

const char kMoved[] = "dir{inside.txt=file \"moved with its directory\"}";

void Dir1WithFile()
{
    ASSERT_TRUE(wt::MakeDir(kDir1));
    ASSERT_TRUE(wt::WriteTextFile(kDir1 + "\\inside.txt", "moved with its directory"));
}

const MoveCase kCases[] = {
    {"DirectoryWithAFile", Dir1WithFile, "absent", kMoved},
    {"EmptyDirectory", [] { ASSERT_TRUE(wt::MakeDir(kDir1)); }, "absent", "dir{}"},
    {"PlainFile", [] { ASSERT_TRUE(wt::WriteTextFile(kDir1, "a file named Dir1")); },
     "absent", "file \"a file named Dir1\""},
    {"SourceMissing", [] {}, "absent", "absent"},
    {"SourceMissingTargetThere",
     [] {
         ASSERT_TRUE(wt::MakeDir(kDir2));
         ASSERT_TRUE(wt::WriteTextFile(kDir2 + "\\old.txt", "old"));
     },
     "absent", "dir{old.txt=file \"old\"}"},
    {"TargetIsADirectory",
     [] {
         Dir1WithFile();
         ASSERT_TRUE(wt::MakeDir(kDir2));
         ASSERT_TRUE(wt::WriteTextFile(kDir2 + "\\old.txt", "old"));
     },
     kMoved, "dir{old.txt=file \"old\"}"},
    {"TargetIsAnEmptyDirectory",
     [] {
         Dir1WithFile();
         ASSERT_TRUE(wt::MakeDir(kDir2));
     },
     kMoved, "dir{}"},
    {"TargetIsAFile",
     [] {
         Dir1WithFile();
         ASSERT_TRUE(wt::WriteTextFile(kDir2, "old"));
     },
     kMoved, "file \"old\""},
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Dirmove : public sc::CDriveTest, public testing::WithParamInterface<MoveCase> {
protected:
    Dirmove() : CDriveTest({kDir1, kDir2}) {}
};

}  // namespace

TEST_P(Dirmove, MovesWhenItCanAndShowsNothing)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare());
    App app("dirmove.exe");
    // Command returns once the program has handled "&Test!": the move is
    // done, and a box it opened would have disabled the main window.
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        app.Command(IDM_TEST);
        EXPECT_EQ(wt::Describe(kDir1), GetParam().dir1);
        EXPECT_EQ(wt::Describe(kDir2), GetParam().dir2);
        EXPECT_TRUE(app.Running());
        EXPECT_EQ(app.Windows(), std::vector<HWND>{app.Wnd()}) << "nothing shown";
        EXPECT_TRUE(IsWindowEnabled(app.Wnd())) << "no modal box";
    }
}

INSTANTIATE_TEST_SUITE_P(Move, Dirmove, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
