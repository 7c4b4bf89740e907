// The message trace of pagedeck: a click on a tab notifies the main window
// with TCN_SELCHANGE, whose handling makes the new page: its WM_INITDIALOG
// is sent inside the notification.
#include <gtest/gtest.h>

#include "wintest.h"

#include <commctrl.h>

using wt::App;
using wt::TraceEntry;
using wt::Tracer;

TEST(Trace, PagedeckTabClickNotifiesAndMakesThePage)
{
    Tracer tracer;
    App app("pagedeck.exe", tracer);
    HWND hTab = FindWindowExA(app.Wnd(), NULL, WC_TABCONTROLA, NULL);
    ASSERT_TRUE(hTab);
    HWND hOld = FindWindowExA(hTab, NULL, "#32770", NULL);
    tracer.Flush();
    size_t from = tracer.Entries().size();

    RECT rc{};
    wt::SendWithRecord(hTab, TCM_GETITEMRECT, 1, &rc);
    wt::ClickAt(wt::ScreenPoint(hTab, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    ASSERT_TRUE(wt::WaitFor([&] {
        HWND page = FindWindowExA(hTab, NULL, "#32770", NULL);
        return SendMessageA(hTab, TCM_GETCURSEL, 0, 0) == 1 && page && page != hOld;
    }));
    app.Settle();
    tracer.Flush();

    const auto& es = tracer.Entries();
    std::string all;
    for (const TraceEntry& e : es)
        all += wt::FormatEntry(e) + "\n";
    int change = -1, init = -1;
    for (size_t i = from; i < es.size(); i++) {
        if (change < 0 && es[i].notification == "TCN_SELCHANGE")
            change = (int)i;
        if (change >= 0 && init < 0 && es[i].message == "WM_INITDIALOG")
            init = (int)i;
    }
    ASSERT_GE(change, 0) << all;
    EXPECT_EQ(es[change].kind, (uint32_t)TRACE_SENT);
    EXPECT_EQ(es[change].window, "Generic") << "the tab control notifies its parent";
    EXPECT_EQ(es[change].params, "TCN_SELCHANGE from SysTabControl32#0") << "the tab control's id is 0";
    ASSERT_GE(init, 0) << all;
    EXPECT_EQ(es[init].cls, "#32770");
    EXPECT_GT(es[init].depth, es[change].depth) << "the page is made inside the notification\n" << all;
    for (int k = change + 1; k < init; k++)
        EXPECT_GT(es[k].depth, es[change].depth) << all;
    // The click comes first: the button press in the tab control.
    int press = -1;
    for (int i = (int)from; i < change; i++)
        if (es[i].message == "WM_LBUTTONDOWN" && es[i].cls == WC_TABCONTROLA)
            press = i;
    EXPECT_GE(press, 0) << all;
}
