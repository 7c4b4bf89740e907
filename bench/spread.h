// The figures of a benchmark's rounds: their median and their spread, the
// lowest and the highest round.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

struct Spread {
    double median, lo, hi;
};

// v must not be empty.
inline Spread Summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t h = v.size() / 2;
    double median = v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    return {median, v.front(), v.back()};
}

// "lo..hi +-P%": the lowest and the highest round, and how far the farther
// of them lies from the median, in per cent of it.
inline const char* SpreadText(const Spread& s, char* buf, size_t cb)
{
    double pct = 100 * std::max(s.hi / s.median - 1, 1 - s.lo / s.median);
    snprintf(buf, cb, "%.2f..%.2f +-%.0f%%", s.lo, s.hi, pct);
    return buf;
}
