#include "singlecmd.h"

#include <algorithm>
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

// --- drive C: -------------------------------------------------------------------

static std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0)
            names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Describe(const std::string& path)
{
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES)
        return "absent";
    if (attr & FILE_ATTRIBUTE_DIRECTORY) {
        std::string s = "dir{";
        bool first = true;
        for (const std::string& name : Entries(path)) {
            s += (first ? "" : ", ") + name + "=" + Describe(path + "\\" + name);
            first = false;
        }
        return s + "}";
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return "file (unreadable)";
    std::string content;
    char buf[4096];
    DWORD got;
    while (ReadFile(h, buf, sizeof buf, &got, NULL) && got)
        content.append(buf, got);
    CloseHandle(h);
    return "file \"" + content + "\"";
}

bool MakeDir(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), NULL) != 0;
}

bool WriteFile(const std::string& path, const std::string& content)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    BOOL ok = ::WriteFile(h, content.data(), (DWORD)content.size(), &put, NULL);
    CloseHandle(h);
    return ok && put == content.size();
}

void RemoveTree(const std::string& path)
{
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesA(path.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
    if (attr & FILE_ATTRIBUTE_DIRECTORY) {
        for (const std::string& name : Entries(path))
            RemoveTree(path + "\\" + name);
        RemoveDirectoryA(path.c_str());
    } else {
        DeleteFileA(path.c_str());
    }
}

void CDriveTest::SetUp()
{
    for (const std::string& path : m_paths) {
        RemoveTree(path);  // left by an earlier run that was killed
        ASSERT_EQ(Describe(path), "absent") << path;
    }
}

void CDriveTest::TearDown()
{
    for (const std::string& path : m_paths) {
        RemoveTree(path);
        EXPECT_EQ(Describe(path), "absent") << path << " could not be removed";
    }
}

}  // namespace sc
