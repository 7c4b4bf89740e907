// repaint_bench: what a repaint of a canvas window costs after 1 shape
// command and after 1000. The canvas keeps the drawing; a repaint is one
// BitBlt of it, so the history should not matter: the ratio should be
// about 1. Prints both times and their ratio; with --rows, as one
// tab-separated row (figure, after 1000, after 1, ratio, aim) for bench/all.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "shapes.h"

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

int main(int argc, char** argv)
{
    constexpr int kRepaints = 300;
    void (*const commands[])(HWND) = {DrawLines, DrawRectangles, DrawEllipses};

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

    commands[0](hWnd);
    TimeRepaints(hWnd, 100);  // warm up
    double after1 = TimeRepaints(hWnd, kRepaints);
    for (int i = 1; i < 1000; i++)
        commands[i % 3](hWnd);
    double after1000 = TimeRepaints(hWnd, kRepaints);

    if (argc > 1 && !strcmp(argv[1], "--rows")) {
        printf("repaint after 1000 shape commands / after 1\t%.1f us\t%.1f us\t%.2f\tabout 1\n",
               after1000, after1, after1000 / after1);
    } else {
        printf("repaint after    1 shape command:  %8.1f us\n", after1);
        printf("repaint after 1000 shape commands: %8.1f us\n", after1000);
        printf("ratio (1000 / 1): %.2f\n", after1000 / after1);
    }

    DestroyPens();
    DestroyCanvas();
    DestroyWindow(hWnd);
    return 0;
}
