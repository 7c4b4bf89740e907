// A benchmark's rounds, each in a process of its own (--state FILE): the
// process reads the rounds so far from FILE (a line of numbers a round),
// runs the next round, adds it to FILE and, while the benchmark wants
// another, ends with kAnotherRound; the script that runs it (bench/lib.sh)
// then starts it again in a new Wine session. So the rounds' spread holds
// what differs from one session and process to the next (the wineserver's
// and the X server's state, where the memory lies), not one session's
// alone. The process that finds no further round wanted prints the table of
// them all. Without --state every round runs in the one process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

constexpr int kAnotherRound = 10;  // the exit code: run me again for the next round

// The rounds in FILE so far, each a record of numbers; none when there is no
// file yet.
inline std::vector<std::vector<double>> ReadRounds(const char* path)
{
    std::vector<std::vector<double>> rounds;
    FILE* f = fopen(path, "r");
    if (!f)
        return rounds;
    std::string line;
    for (int c = fgetc(f); c != EOF; c = fgetc(f)) {
        if (c != '\n') {
            line += (char)c;
            continue;
        }
        std::vector<double> record;
        char* end;
        for (const char* p = line.c_str();; p = end) {
            double x = strtod(p, &end);
            if (end == p)
                break;
            record.push_back(x);
        }
        if (!record.empty())
            rounds.push_back(record);
        line.clear();
    }
    fclose(f);
    return rounds;
}

// Adds one round's record to FILE; false when it cannot be written.
inline bool AddRound(const char* path, const std::vector<double>& record)
{
    FILE* f = fopen(path, "a");
    if (!f)
        return false;
    for (double x : record)
        fprintf(f, "%.17g ", x);
    fputc('\n', f);
    return fclose(f) == 0;
}
