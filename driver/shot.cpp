// Pictures of a program as the screen shows it, frame and all: its main
// window with title bar and menu, and the dialogs, message boxes and
// tooltips it has open, in one picture.
#include "wintest.h"

#include <algorithm>

namespace wt {

Image ProgramImage(const App& app, DWORD background)
{
    std::vector<RECT> shown;
    RECT all = {};
    for (HWND h : app.Windows()) {
        RECT rc;
        GetWindowRect(h, &rc);
        shown.push_back(rc);
        UnionRect(&all, &all, &rc);
    }
    Image img = ScreenImage(all);  // clipped to the screen; left, top: its corner there
    // What lies between the windows is the desktop, not the program.
    for (int y = 0; y < img.cy; y++)
        for (int x = 0; x < img.cx; x++) {
            POINT pt = {img.left + x, img.top + y};
            if (std::none_of(shown.begin(), shown.end(), [&](const RECT& rc) { return PtInRect(&rc, pt); }))
                img.px[(size_t)y * img.cx + x] = background;
        }
    return img;
}

Image SteadyProgramImage(const App& app, DWORD background, DWORD steady)
{
    return Steady([&] { return ProgramImage(app, background); }, steady);
}

}  // namespace wt
