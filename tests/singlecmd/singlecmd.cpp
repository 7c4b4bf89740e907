#include "singlecmd.h"

#include <thread>

namespace sc {

static std::string IconName(UINT icon)
{
    switch (icon) {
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
        if (previous && IsWindow(previous))
            return false;
        found = app.Dialog();
        return found != NULL || !app.Running();
    });
    return found;
}

bool CloseBox(HWND box, int id)
{
    wt::Click(box, id);
    return wt::WaitFor([&] { return !IsWindow(box); });
}

// EnumThreadWindows callback: the thread's visible message box, into
// *(HWND*)lParam.
static BOOL CALLBACK FindBox(HWND h, LPARAM lParam)
{
    if (IsWindowVisible(h) && wt::ClassName(h) == "#32770") {
        *(HWND*)lParam = h;
        return FALSE;
    }
    return TRUE;
}

std::string DefaultCaption()
{
    DWORD tid = 0;
    std::thread shower([&] {
        tid = GetCurrentThreadId();
        MessageBoxA(NULL, "probe", NULL, MB_OK);
    });
    std::string caption = "(no box)";
    HWND box = NULL;
    wt::WaitFor([&] {
        if (tid)
            EnumThreadWindows(tid, FindBox, (LPARAM)&box);
        return box != NULL;
    });
    if (box) {
        caption = wt::Text(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    shower.join();
    return caption;
}

void CDriveTest::SetUp()
{
    for (const std::string& path : m_paths) {
        wt::RemoveTree(path);  // left by an earlier run that was killed
        ASSERT_EQ(wt::Describe(path), "absent") << path;
    }
}

void CDriveTest::TearDown()
{
    for (const std::string& path : m_paths) {
        wt::RemoveTree(path);
        EXPECT_EQ(wt::Describe(path), "absent") << path << " could not be removed";
    }
}

}  // namespace sc
