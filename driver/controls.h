// Common controls in another program's windows (tab, tree, trackbar,
// up-down, edit): finding them, waiting for what they show, clicking them.
#pragma once

#include <string>
#include <vector>

#include "wintest.h"

namespace wt {

// The first child of parent of that class, NULL if none.
HWND Child(HWND parent, const char* cls);
// What a window holds (WM_GETTEXT: across processes, GetWindowTextA gives
// only the text the window was given, not what was typed into it).
std::string Contents(HWND hwnd);
// Waits until the window holds text; true if it came.
bool WaitText(HWND hwnd, const std::string& text);
// Waits until what a program shows (what shown.State() gives, a line of its
// controls' values) is `expected`; what it shows at the end.
template <class T> std::string WaitState(const T& shown, const std::string& expected)
{
    wt::WaitFor([&] { return shown.State() == expected; });
    return shown.State();
}
// The middle of a window on the screen, and of a client rectangle of it.
POINT Middle(HWND hwnd);
POINT Middle(HWND hwnd, const RECT& client);
// Clicks the upper or lower arrow of an up-down control.
void ClickArrow(HWND hUpDown, bool upper);
// Clicks at a screen point and waits until hwnd has the focus.
bool Focus(HWND hwnd, POINT at);
// The window's place in its parent's client area.
RECT PlaceInParent(HWND hwnd);

}  // namespace wt
