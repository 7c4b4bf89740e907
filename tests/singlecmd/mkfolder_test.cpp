// mkfolder: "&Test!" creates "c:\Child Folder", says how that went, removes
// it again and says so; what each box says and what the directory is while
// it shows, for each state the directory starts in.
#include "frameids.h"
#include "singlecmd.h"

using wt::App;

namespace {

const std::string kFolder = wt::CPath("Child Folder");

enum class Start { Absent, Empty, WithFile };

struct FolderCase {
    const char* name;
    Start start;
    const char* after;       // the directory once both boxes are closed
    Start nextStart;         // how that leaves it for the next run
};

const char kCreated[] = "\"Done\" / \"create the directory.\" / information / buttons 1 / owned, modal";
const char kNotCreated[] =
    "\"Error\" / \"Could not create the directory.\" / information / buttons 1 / owned, modal";
const char kDeleted[] = "\"Done\" / \"Delete the directory.\" / information / buttons 1 / owned, modal";
const char kFile[] = "dir{note.txt=file \"kept\"}";

const FolderCase kCases[] = {
    {"Absent", Start::Absent, "absent", Start::Absent},
    {"PresentAndEmpty", Start::Empty, "absent", Start::Absent},
    {"PresentWithAFile", Start::WithFile, kFile, Start::WithFile},
};

// Each box, then the folder while that box is up.
std::string Expected(Start start)
{
    switch (start) {
    case Start::Absent:  // made, shown, removed
        return std::string(kCreated) + "\n  folder: dir{}\n" + kDeleted + "\n  folder: absent\n";
    case Start::Empty:  // not made; the one there is removed
        return std::string(kNotCreated) + "\n  folder: dir{}\n" + kDeleted + "\n  folder: absent\n";
    case Start::WithFile:  // not made; the one there stays with its file
        return std::string(kNotCreated) + "\n  folder: " + kFile + "\n" + kDeleted +
               "\n  folder: " + kFile + "\n";
    }
    return "";
}

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class Mkfolder : public sc::CDriveTest, public testing::WithParamInterface<FolderCase> {
protected:
    Mkfolder() : CDriveTest({kFolder}) {}

    void Prepare(Start start)
    {
        if (start != Start::Absent) {
            ASSERT_TRUE(wt::MakeDir(kFolder));
        }
        if (start == Start::WithFile) {
            ASSERT_TRUE(wt::WriteTextFile(kFolder + "\\note.txt", "kept"));
        }
    }

    // Runs one "&Test!": each box and the directory while it shows, until
    // the program is back to its main window alone.
    std::string Run(App& app)
    {
        std::string seen;
        app.Command(IDM_TEST);
        HWND box = NULL;
        for (int i = 0; i < 2; i++) {
            box = sc::NextBox(app, box);
            if (!box)
                return seen + "no box\n";
            seen += sc::DescribeBox(app, box) + "\n  folder: " + wt::Describe(kFolder) + "\n";
            if (!sc::CloseBox(box, IDOK))
                return seen + "the box does not close\n";
        }
        app.Settle();
        EXPECT_TRUE(app.Running());
        EXPECT_EQ(app.Windows(), std::vector<HWND>{app.Wnd()}) << "two boxes, no more";
        EXPECT_TRUE(IsWindowEnabled(app.Wnd()));
        return seen;
    }
};

}  // namespace

TEST_P(Mkfolder, SaysWhatItDidAndLeavesTheFolderAsExpected)
{
    ASSERT_NO_FATAL_FAILURE(Prepare(GetParam().start));
    App app("mkfolder.exe");
    EXPECT_EQ(Run(app), Expected(GetParam().start));
    EXPECT_EQ(wt::Describe(kFolder), GetParam().after);
}

TEST_P(Mkfolder, RunTwiceInARow)
{
    // Each run leaves the folder as the next run then finds it: absent, or
    // still holding its file.
    ASSERT_NO_FATAL_FAILURE(Prepare(GetParam().start));
    App app("mkfolder.exe");
    EXPECT_EQ(Run(app), Expected(GetParam().start));
    EXPECT_EQ(Run(app), Expected(GetParam().nextStart)) << "second run";
    EXPECT_EQ(wt::Describe(kFolder), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Folder, Mkfolder, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
