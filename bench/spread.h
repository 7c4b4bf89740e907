// The figures of a benchmark's rounds: their median and the median's 95 %
// confidence interval from order statistics, which needs no assumption about
// the figures' distribution: with n rounds, the median of what is measured
// lies between the j-th lowest and the j-th highest round with a chance of
// 1 - 2 P(B < j), B binomial(n, 1/2); j is the largest rank for which that
// is at least 95 %. The interval narrows as rounds are added (its ranks move
// in by about sqrt(n)); below 6 rounds there is none.
// A figure has settled when its interval lies within +-10 % of its median.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

constexpr double kSettled = 0.10;  // the interval's farther end from the median

struct Spread {
    double median, lo, hi;  // lo, hi: the interval; the lowest and highest round without one
    int rounds;
    bool interval;          // false: too few rounds for a 95 % interval
    bool Settled() const { return interval && lo >= median * (1 - kSettled) && hi <= median * (1 + kSettled); }
};

// The rank j (1-based) of the interval's lower end among n sorted rounds, 0
// when no rank gives 95 %.
inline int ConfidenceRank(int n)
{
    // P(B <= i) summed term by term: P(B = i) = C(n, i) / 2^n.
    double term = std::pow(0.5, n), below = 0;  // below: P(B < j)
    int j = 0;
    for (int i = 0; i < n / 2; i++) {
        below += term;            // P(B <= i) = P(B < i + 1)
        if (below > 0.025)
            break;
        j = i + 1;
        term *= (double)(n - i) / (i + 1);
    }
    return j;
}

// The ratio of each round in which both figures were measured (a figure of
// 0 is a lost run, which spoils its round only).
inline std::vector<double> Ratios(const std::vector<double>& measured, const std::vector<double>& baseline)
{
    std::vector<double> ratios;
    for (size_t k = 0; k < measured.size() && k < baseline.size(); k++)
        if (measured[k] > 0 && baseline[k] > 0)
            ratios.push_back(measured[k] / baseline[k]);
    return ratios;
}

// v must not be empty.
inline Spread Summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    int n = (int)v.size(), h = n / 2, j = ConfidenceRank(n);
    double median = n % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    if (!j)
        return {median, v.front(), v.back(), n, false};
    return {median, v[j - 1], v[n - j], n, true};
}

// "lo..hi +-P%": the interval and how far its farther end lies from the
// median, in per cent of it; "lo..hi (range)" when there are too few rounds.
inline const char* SpreadText(const Spread& s, char* buf, size_t cb)
{
    double pct = 100 * std::max(s.hi / s.median - 1, 1 - s.lo / s.median);
    if (s.interval)
        snprintf(buf, cb, "%.2f..%.2f +-%.0f%%", s.lo, s.hi, pct);
    else
        snprintf(buf, cb, "%.2f..%.2f (range)", s.lo, s.hi);
    return buf;
}

// "settled (12)" or "no (12)": whether the figure settled, in how many rounds.
inline const char* SettledText(const Spread& s, char* buf, size_t cb)
{
    snprintf(buf, cb, "%s (%d)", s.Settled() ? "settled" : "no", s.rounds);
    return buf;
}

// The rounds' figures, "x1 x2 ...": the last field of a row for bench/all,
// which bench/compare reads to set two runs side by side.
inline std::string RoundsText(const std::vector<double>& v)
{
    std::string text;
    char sz[32];
    for (double x : v) {
        snprintf(sz, sizeof sz, "%s%.4f", text.empty() ? "" : " ", x);
        text += sz;
    }
    return text;
}
