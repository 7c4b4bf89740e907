// snapshot PROGRAM.exe OUT.png: starts a built program, waits until its main
// window has painted, saves the window as a PNG and ends the program.
// ./run uses it when there is no display to show the program on.
#include <cstdio>

#include "wintest.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: snapshot PROGRAM.exe OUT.png\n");
        return 2;
    }
    try {
        wt::App app(argv[1]);
        if (!wt::SaveScreenshot(app.Wnd(), argv[2])) {
            fprintf(stderr, "snapshot: cannot write %s\n", argv[2]);
            return 1;
        }
        PostMessageA(app.Wnd(), WM_CLOSE, 0, 0);
        app.WaitExit();
    } catch (const std::exception& e) {
        fprintf(stderr, "snapshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
