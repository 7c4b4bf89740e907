// Version resources of built files, read as a program reads its own:
// GetFileVersionInfoA for the block, VerQueryValueA for its parts.
#include <cctype>
#include <cstring>

#include "wintest.h"

namespace wt {

VersionInfo::VersionInfo(const std::string& path)
{
    // A failure at either step leaves m_block empty, and Query then finds nothing.
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (!size)
        return;
    m_block.resize(size);
    if (!GetFileVersionInfoA(path.c_str(), handle, size, m_block.data()))
        m_block.clear();
}

bool VersionInfo::Query(const std::string& subBlock, void** value, UINT* len) const
{
    *value = nullptr;
    *len = 0;
    // A null value counts as not found even if the call succeeds, so callers may use the pointer
    // once this returns true.
    return !m_block.empty() && VerQueryValueA(m_block.data(), subBlock.c_str(), value, len) &&
           *value;
}

int VersionInfo::Length(const std::string& subBlock) const
{
    void* value;
    UINT len;
    return Query(subBlock, &value, &len) ? (int)len : -1;
}

const VS_FIXEDFILEINFO* VersionInfo::Fixed() const
{
    void* value;
    UINT len;
    if (!Query("\\", &value, &len) || len < sizeof(VS_FIXEDFILEINFO))
        return nullptr;
    // The pointer leads into m_block and is good only while this object lives.
    return (const VS_FIXEDFILEINFO*)value;
}

std::vector<DWORD> VersionInfo::Translations() const
{
    void* value;
    UINT len;
    if (!Query("\\VarFileInfo\\Translation", &value, &len))
        return {};
    const WORD* pairs = (const WORD*)value;
    std::vector<DWORD> list;
    // len is in bytes, two WORDs to a pair: len 8 gives 4 WORDs, so i takes 0 and 2. An odd WORD
    // at the end is left out. 0x0409 and 0x04B0 make 0x040904B0.
    for (UINT i = 0; i + 1 < len / 2; i += 2)
        list.push_back((DWORD)pairs[i] << 16 | pairs[i + 1]);
    return list;
}

bool VersionInfo::String(const std::string& table, const std::string& key, std::string* text) const
{
    void* value;
    UINT len;
    if (!Query("\\StringFileInfo\\" + table + "\\" + key, &value, &len))
        return false;
    // len counts the terminating zero; an empty value may come with len 0.
    const char* p = (const char*)value;
    *text = len ? std::string(p, strnlen(p, len)) : std::string();
    return true;
}

std::string VersionTable(DWORD translation)
{
    char buf[16];
    wsprintfA(buf, "%08lX", (unsigned long)translation);
    return buf;
}

std::string Stem(const std::string& exe)
{
    std::string name = exe;
    // Letter case does not matter: "Tool.EXE" gives "Tool". A bare ".exe" is not cut and ends up
    // as "_exe".
    if (name.size() > 4 && lstrcmpiA(name.c_str() + name.size() - 4, ".exe") == 0)
        name.resize(name.size() - 4);
    for (char& c : name)
        if (!isalnum((unsigned char)c))
            c = '_';
    return name;
}

}  // namespace wt
