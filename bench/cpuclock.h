// The CPU time that a benchmark's processes used between two marks, from the
// clock beside the benchmark (bench/cpuclock.sh), which reads it from /proc:
// at each mark the benchmark writes "@cpu mark" and reads the figures back
// on its standard input. Without --cpu there is no clock and no mark.
#pragma once

#include <cstdio>

// Milliseconds, user and system: the server (the process that the benchmark
// started, with any other process of the Wine prefix), the clients (the
// benchmark's own process), the wineserver and the X server.
struct Cpu {
    double server, clients, wineserver, xserver;
    double Total() const { return server + clients + wineserver + xserver; }
};

inline bool g_cpu;  // --cpu: a clock answers the marks

// The CPU time since the mark before; false (and no more marks) without a clock.
inline bool CpuMark(Cpu* cpu)
{
    if (!g_cpu)
        return false;
    fputs("@cpu mark\n", stdout);
    fflush(stdout);
    char line[256];
    if (!fgets(line, sizeof line, stdin) ||
        sscanf(line, "%lf %lf %lf %lf", &cpu->server, &cpu->clients, &cpu->wineserver, &cpu->xserver) != 4) {
        fprintf(stderr, "no answer from the CPU clock (bench/cpuclock.sh): CPU times left out\n");
        g_cpu = false;
        return false;
    }
    return true;
}
