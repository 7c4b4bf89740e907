// Program file names as the rescheck tests compare and name them.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// A test case's name from a program's file: "skeleton.exe" gives "skeleton".
inline std::string ExeCaseName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    if (Lower(name).ends_with(".exe"))
        name.resize(name.size() - 4);
    for (char& c : name)
        if (!isalnum((unsigned char)c))
            c = '_';
    return name;
}
