/*
 * Drives and describes the message boxes of a program under test, and keeps its drive entries
 * clean around a test. A test gets a box from NextBox, turns it into one line with DescribeBox,
 * ends it with CloseBox, and may pass the old handle back to NextBox to get the following one.
 * DefaultCaption instead opens a box in the test process, on a thread of its own, and reads its
 * caption.
 */
#include "singlecmd.h"

namespace sc {

static std::string IconName(UINT icon)
{
    switch (icon) {
    // Still 0 when the wait in DescribeBox ran out.
    case 0: return "no icon";
    case MB_ICONHAND: return "stop";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "exclamation";
    case MB_ICONASTERISK: return "information";
    }
    return std::string("icon ") + std::to_string(icon);
}

std::string DescribeBox(const wt::App& app, HWND box)
{
    if (!box)
        return "no box";
    // The icon is compared by its pixels: wait until it is drawn (a box
    // that shows none, or a wrong one, costs the time limit, then fails).
    UINT icon = 0;
    wt::WaitFor([&] { return (icon = wt::BoxIcon(box)) != 0; });
    std::string line = "\"";
    line += wt::Text(box) + "\" / \"" + wt::BoxText(box) + "\" / " + IconName(icon) + " / buttons";
    for (int id : wt::Buttons(box)) {
        line += ' ';
        line += std::to_string(id);
    }
    line += GetWindow(box, GW_OWNER) == app.Wnd() ? " / owned" : " / not owned by the main window";
    line += IsWindowEnabled(app.Wnd()) ? ", main window enabled" : ", modal";
    return line;
}

HWND NextBox(const wt::App& app, HWND previous)
{
    HWND found = NULL;
    wt::WaitFor([&] {
        // The old box may linger for a moment after its button is clicked; without this check it
        // could be returned again as the new one.
        if (previous && IsWindow(previous))
            return false;
        found = app.Dialog();
        // Also stops when the program has ended, so the caller gets NULL without sitting out the
        // time limit.
        return found != NULL || !app.Running();
    });
    return found;
}

bool CloseBox(HWND box, int id)
{
    wt::Click(box, id);
    return wt::WaitFor([&] { return !IsWindow(box); });
}

// MessageBoxA returns only once its box is closed, so it needs a thread other than the one that
// looks for the box.
static DWORD WINAPI ShowProbeBox(LPVOID)
{
    MessageBoxA(NULL, "probe", NULL, MB_OK);
    return 0;
}

std::string DefaultCaption()
{
    DWORD tid;
    HANDLE shower = CreateThread(NULL, 0, ShowProbeBox, NULL, 0, &tid);
    if (!shower)
        return "(no thread)";
    HWND box = NULL;
    wt::WaitFor([&] {
        for (HWND h : wt::Dialogs(GetCurrentProcessId()))
            if (wt::BoxText(h) == "probe")
                box = h;
        // A thread that has already ended will show no box, so the wait stops early.
        return box != NULL || WaitForSingleObject(shower, 0) == WAIT_OBJECT_0;
    });
    std::string caption = box ? wt::Text(box) : "(no box)";
    if (box)
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    else  // a box not found still ends: its modal loop ends on WM_QUIT
        PostThreadMessageA(tid, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(shower, wt::kTimeout), WAIT_OBJECT_0)
        << "the thread of the box \"probe\" did not end";
    CloseHandle(shower);
    return caption;
}

void CDriveTest::SetUp()
{
    for (const std::string& path : m_paths) {
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown.
        wt::RemoveTree(path);  // left by an earlier run that was killed
        ASSERT_EQ(wt::Describe(path), "absent") << path;
    }
}

void CDriveTest::TearDown()
{
    for (const std::string& path : m_paths) {
        wt::RemoveTree(path);
        // Not fatal, so the remaining paths are still removed.
        EXPECT_EQ(wt::Describe(path), "absent") << path << " could not be removed";
    }
}

}  // namespace sc
