// Files and directories on the private prefix's drives, described and made
// the way the tests and the gallery tour of the single-command programs
// need them.
#include "wintest.h"

#include <algorithm>
#include <cstring>

namespace wt {

// Sorted, because FindFirstFileA returns names in whatever order the file system keeps them, and
// Describe's text must come out the same on each run. A directory that cannot be listed gives an
// empty vector, just as an empty one does.
static std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Both callers recurse into what they get: "." would have them descend into the same
        // directory again, ".." would take them up into its parent.
        if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0)
            names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// Recursive: a directory holding a.txt with the text hi and an empty directory b reads
// dir{a.txt=file "hi", b=dir{}}. The content goes in as it is, quotes and line ends unescaped.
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
    // Sharing both read and write lets this open a file that a program still holds open for
    // writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return "file (unreadable)";
    std::string content;
    char buf[4096];
    DWORD got;
    // At the end of the file ReadFile succeeds with 0 bytes, so got has to end the loop. Appending
    // by count keeps zero bytes in the content.
    while (ReadFile(h, buf, sizeof buf, &got, NULL) && got)
        content.append(buf, got);
    CloseHandle(h);
    return "file \"" + content + "\"";
}

bool MakeDir(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), NULL) != 0;
}

// CREATE_NEW makes this fail on a file that already exists, which is left as it was. A write that
// puts fewer bytes than asked also counts as a failure.
bool WriteTextFile(const std::string& path, const std::string& content)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    BOOL ok = ::WriteFile(h, content.data(), (DWORD)content.size(), &put, NULL);
    CloseHandle(h);
    return ok && put == content.size();
}

// Works from the leaves up, since RemoveDirectoryA takes only an empty directory. An absent path
// is left at once, so this can be called before anything was made.
void RemoveTree(const std::string& path)
{
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES)
        return;
    // DeleteFileA refuses a read-only file, so that attribute goes first; the others stay.
    SetFileAttributesA(path.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
    if (attr & FILE_ATTRIBUTE_DIRECTORY) {
        for (const std::string& name : Entries(path))
            RemoveTree(path + "\\" + name);
        RemoveDirectoryA(path.c_str());
    } else {
        DeleteFileA(path.c_str());
    }
}

}  // namespace wt
