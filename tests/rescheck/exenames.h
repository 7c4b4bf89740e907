// Program file names as the rescheck tests compare and name them.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "wintest.h"

inline std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// A test case's name from a program's file: "skeleton.exe" gives "skeleton".
inline std::string ExeCaseName(const testing::TestParamInfo<std::string>& info)
{
    return wt::Stem(info.param);
}
