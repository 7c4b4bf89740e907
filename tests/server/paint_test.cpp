// server: repaints of a part of the window. The part is erased white first,
// so a row that the repaint leaves out shows as white there.
#include <gtest/gtest.h>

#include "chat.h"

namespace {

using chat::Chat;
using chat::ShowsRow;

struct Part {
    const char* what;
    RECT rc;  // client coordinates; rows are 32 px high
};

// Every row that the part crosses is drawn within it, however little of the
// row it holds; the rows outside it keep what they showed.
TEST(Server, RepaintOfAPartDrawsEveryRowItCrosses)
{
    const Part parts[] = {
        {"the last line of row 0 and the first of row 1", {0, 31, 460, 33}},
        {"the first line of row 1", {0, 32, 460, 33}},
        {"the last line of row 1", {0, 63, 460, 64}},
        {"a line through the names of rows 1 and 2 only", {60, 50, 460, 76}},
    };
    Chat chat;
    chat.Join("alpha");
    chat.Join("beta");
    chat.Join("gamma");
    HWND hwnd = chat.app.Wnd();
    for (const Part& part : parts) {
        SCOPED_TRACE(part.what);
        RedrawWindow(hwnd, &part.rc, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_TRUE(ShowsRow(hwnd, 0, "MidLive", "alpha"));
        EXPECT_TRUE(ShowsRow(hwnd, 1, "MidLive", "beta"));
        EXPECT_TRUE(ShowsRow(hwnd, 2, "EndLive", "gamma"));
    }
}

}  // namespace
