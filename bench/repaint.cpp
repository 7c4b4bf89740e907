// repaint_bench: what a repaint of a canvas window costs after 1 shape
// command and after 1000. The canvas keeps the drawing; a repaint is one
// BitBlt of it, so the history should not matter: the ratio should be
// about 1.
//
// In each round the canvas is cleared and drawn anew for each of the two
// states, and each is timed over many repaints; every other round times
// the 1000 commands first, so that neither state always comes second. The
// ratio is taken within each round; the median with its 95 % interval and
// whether it settled are printed (spread.h), with --rows as one
// tab-separated row (figure, after 1000, after 1, ratio, interval, settled,
// aim, the rounds' ratios) for bench/all. Beyond the first rounds, two more at a time until the
// ratio settles, up to --max-rounds. With --state FILE, one round a process
// (rounds.h).
//   repaint_bench [--rounds N] [--max-rounds M] [--state FILE] [--rows]
//   (default 8 rounds)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rounds.h"
#include "shapes.h"
#include "spread.h"

static LRESULT CALLBACK BenchWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        PaintCanvas(hdc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Microseconds per repaint of the whole client area, over many.
static double TimeRepaints(HWND hWnd, int count)
{
    LARGE_INTEGER freq, start, end;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < count; i++) {
        InvalidateRect(hWnd, NULL, TRUE);
        UpdateWindow(hWnd);  // WM_PAINT, sent at once
    }
    GdiFlush();
    QueryPerformanceCounter(&end);
    return (double)(end.QuadPart - start.QuadPart) * 1e6 / (double)freq.QuadPart / count;
}

// The canvas cleared, then `commands` shape commands drawn into it; then the
// repaints timed.
static double TimeAfter(HWND hWnd, int commands)
{
    constexpr int kRepaints = 300;
    void (*const draw[])(HWND) = {DrawLines, DrawRectangles, DrawEllipses};
    ClearCanvas(hWnd);
    for (int i = 0; i < commands; i++)
        draw[i % 3](hWnd);
    return TimeRepaints(hWnd, kRepaints);
}

int main(int argc, char** argv)
{
    int rounds = 8, maxRounds = 0;
    bool rows = false;
    const char* state = NULL;
    for (int a = 1; a < argc; a++) {
        if (!strcmp(argv[a], "--rows"))
            rows = true;
        else if (!strcmp(argv[a], "--rounds") && a + 1 < argc)
            rounds = std::max(1, atoi(argv[++a]));
        else if (!strcmp(argv[a], "--max-rounds") && a + 1 < argc)
            maxRounds = atoi(argv[++a]);
        else if (!strcmp(argv[a], "--state") && a + 1 < argc)
            state = argv[++a];
    }
    maxRounds = std::max(maxRounds, rounds);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWindowProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "RepaintBench";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, "RepaintBench", "repaint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 800, 600, NULL, NULL, wc.hInstance, NULL);
    if (!hWnd) {
        fprintf(stderr, "repaint_bench: no window (is there a display?)\n");
        return 1;
    }
    CreateCanvas(hWnd);
    CreatePens(RGB(255, 0, 0));

    std::vector<double> after1, after1000, ratios;
    if (state)
        for (const std::vector<double>& round : ReadRounds(state)) {
            if (round.size() != 2) {
                fprintf(stderr, "repaint_bench: %s holds other rounds than these\n", state);
                return 1;
            }
            after1.push_back(round[0]);
            after1000.push_back(round[1]);
            ratios.push_back(round[1] / round[0]);
        }
    bool ran = false;  // a round in this process
    for (int r = (int)ratios.size(); r < rounds || (r < maxRounds && (r % 2 || !Summary(ratios).Settled())); r++) {
        if (state && ran)
            return kAnotherRound;
        if (!ran)
            TimeAfter(hWnd, 1);  // warm up
        ran = true;
        double t1, t1000;
        if (r % 2) {
            t1000 = TimeAfter(hWnd, 1000);
            t1 = TimeAfter(hWnd, 1);
        } else {
            t1 = TimeAfter(hWnd, 1);
            t1000 = TimeAfter(hWnd, 1000);
        }
        after1.push_back(t1);
        after1000.push_back(t1000);
        ratios.push_back(t1000 / t1);
        if (state && !AddRound(state, {t1, t1000})) {
            fprintf(stderr, "repaint_bench: cannot write %s\n", state);
            return 1;
        }
    }
    Spread r = Summary(ratios);
    char szSpread[48], szSettled[24];
    SpreadText(r, szSpread, sizeof szSpread);
    SettledText(r, szSettled, sizeof szSettled);
    if (rows) {
        printf("repaint after 1000 shape commands / after 1\t%.1f us\t%.1f us\t%.2f\t%s\t%s\tabout 1\t%s\n",
               Summary(after1000).median, Summary(after1).median, r.median, szSpread, szSettled,
               RoundsText(ratios).c_str());
    } else {
        printf("repaint after    1 shape command:  %8.1f us (median of %d rounds)\n",
               Summary(after1).median, r.rounds);
        printf("repaint after 1000 shape commands: %8.1f us\n", Summary(after1000).median);
        printf("ratio (1000 / 1), round by round: %.2f, 95%% interval %s, %s\n", r.median, szSpread,
               szSettled);
    }

    DestroyPens();
    DestroyCanvas();
    DestroyWindow(hWnd);
    return 0;
}
