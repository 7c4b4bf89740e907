// gallery OUTDIR [PROGRAM...]: starts each program (all of them without
// names), drives it through a short tour of what it demonstrates, and saves
// what the screen then shows of it as OUTDIR\PROGRAM.png; then writes
// OUTDIR\index.html, a line for each program. ./run gallery runs it on a
// virtual display of its own.
//
// The pictures depend only on the programs: every step waits for what it
// asked for, the pointer rests where the tour puts it, no edit box holds
// the focus (no blinking caret), and each picture is taken once the screen
// has stayed the same for a while.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "branchview/resource.h"
#include "canvasids.h"
#include "controls.h"
#include "frameids.h"
#include "pagedeck/resource.h"
#include "shapebar/resource.h"
#include "sliderbox/resource.h"
#include "typecase/resource.h"
#include "wintest.h"

using wt::App;
using wt::Image;
using wt::Repeat;

namespace {

constexpr DWORD kBackground = 0xFFFFFF;  // the page behind the windows
std::string g_outDir;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

void Save(const Image& img, const char* name)
{
    std::string path = g_outDir + "\\" + name + ".png";
    Check(wt::SaveImage(img, path), "cannot write a picture");
}

// A control that the pointer has left may show it as hot until the
// system's mouse-leave check (every hover time, 400 ms by default) tells it:
// the picture is taken once the screen has stayed the same for longer.
constexpr DWORD kSteady = 1000;

// Every window of the program painted anew, frame and children, then taken
// once that paint has reached the screen. The state it shows is then all
// that counts: a focus rectangle is drawn by inverting, and under Wine the
// paints that come with a click may invert it once or twice.
Image Repainted(const App& app)
{
    for (HWND h : app.Windows())
        RedrawWindow(h, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return wt::SteadyProgramImage(app, kBackground, kSteady);
}

void SaveProgram(const App& app, const char* name)
{
    Save(Repainted(app), name);
}

// The pointer in the screen's bottom-right corner, away from every window
// that a tour pictures (skeleton's maximised one shows nothing there).
void PointerAway()
{
    Check(wt::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}),
          "the pointer does not move");
}

void Commands(App& app, std::initializer_list<WORD> ids)
{
    for (WORD id : ids)
        app.Command(id);
}

// Lines of text as a console shows them: light grey on black in a
// fixed-pitch face, the first line the command typed at the prompt.
Image ConsoleImage(const std::vector<std::string>& lines)
{
    HDC hdc = CreateCompatibleDC(NULL);
    HFONT hFont = CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              FIXED_PITCH, "Courier New");
    HGDIOBJ oldFont = SelectObject(hdc, hFont);
    TEXTMETRICA tm;
    GetTextMetricsA(hdc, &tm);
    const int margin = 8, cyLine = tm.tmHeight + tm.tmExternalLeading;
    int cx = 60 * tm.tmAveCharWidth;  // at least a short console's width
    for (const std::string& line : lines) {
        SIZE size;
        GetTextExtentPoint32A(hdc, line.c_str(), (int)line.size(), &size);
        cx = std::max(cx, (int)size.cx);
    }
    cx += 2 * margin;
    int cy = (int)lines.size() * cyLine + 2 * margin;

    BITMAPINFO bmi = wt::TopDownInfo(cx, cy);
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ oldBitmap = SelectObject(hdc, hbm);
    RECT all = {0, 0, cx, cy};
    FillRect(hdc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(204, 204, 204));
    for (size_t i = 0; i < lines.size(); i++)
        TextOutA(hdc, margin, margin + (int)i * cyLine, lines[i].c_str(), (int)lines[i].size());
    SelectObject(hdc, oldBitmap);
    SelectObject(hdc, oldFont);
    Image img = wt::BitmapImage(hdc, hbm, cx, cy);
    DeleteObject(hbm);
    DeleteObject(hFont);
    DeleteDC(hdc);
    return img;
}

// A console's output split into its lines (CR LF as a console writes them).
std::vector<std::string> Lines(const std::string& prompt, const std::string& text)
{
    std::vector<std::string> lines{prompt};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// One picture above the other, on the page's colour.
Image Stack(const Image& top, const Image& bottom)
{
    const int gap = 8;
    Image img;
    img.cx = std::max(top.cx, bottom.cx);
    img.cy = top.cy + gap + bottom.cy;
    img.px.assign((size_t)img.cx * img.cy, kBackground);
    for (int y = 0; y < top.cy; y++)
        std::copy_n(&top.px[(size_t)y * top.cx], top.cx, &img.px[(size_t)y * img.cx]);
    for (int y = 0; y < bottom.cy; y++)
        std::copy_n(&bottom.px[(size_t)y * bottom.cx], bottom.cx,
                    &img.px[(size_t)(top.cy + gap + y) * img.cx]);
    return img;
}

// --- the tours -------------------------------------------------------------------

void Skeleton()
{
    App app("skeleton.exe");
    app.Command(IDM_TEST);  // maximises the window
    Check(IsZoomed(app.Wnd()) != 0, "skeleton is not maximised");
    SaveProgram(app, "skeleton");
}

// "&Test!" and the picture with the box it opens, then the box closed with
// `answer` (and the one after it, mkfolder's second).
void WithBox(const char* exe, const char* name, int boxes, int answer)
{
    App app(exe);
    app.Command(IDM_TEST);
    HWND box = app.WaitForDialog();
    Check(box != NULL, "no box");
    SaveProgram(app, name);
    for (int i = 0; i < boxes; i++) {
        Check(box != NULL, "no next box");
        wt::Click(box, answer);
        Check(wt::WaitFor([&] { return !IsWindow(box); }), "the box stays");
        if (i + 1 < boxes)
            box = app.WaitForDialog();
    }
    app.Settle();
}

void Hellobeep() { WithBox("hellobeep.exe", "hellobeep", 1, IDNO); }

void Mkfolder()
{
    // The first box, "create the directory.", while "c:\Child Folder" is
    // there; the second one removes it again.
    const std::string folder = wt::CPath("Child Folder");
    wt::RemoveTree(folder);
    WithBox("mkfolder.exe", "mkfolder", 2, IDOK);
    Check(wt::Describe(folder) == "absent", "mkfolder left its folder");
}

void Dirmove()
{
    // dirmove shows nothing of its own: the picture is its window above
    // what drive C: holds before and after its "&Test!".
    const std::string dir1 = wt::CPath("Dir1"), dir2 = wt::CPath("Dir2");
    wt::RemoveTree(dir1);
    wt::RemoveTree(dir2);
    Check(wt::MakeDir(dir1) && wt::WriteTextFile(dir1 + "\\inside.txt", "moved with its directory"),
          "cannot make C:\\Dir1");
    std::vector<std::string> lines{"Before \"&Test!\":",
                                   "  C:\\Dir1  " + wt::Describe(dir1),
                                   "  C:\\Dir2  " + wt::Describe(dir2)};
    App app("dirmove.exe");
    app.Command(IDM_TEST);
    lines.insert(lines.end(), {"After \"&Test!\":",
                               "  C:\\Dir1  " + wt::Describe(dir1),
                               "  C:\\Dir2  " + wt::Describe(dir2)});
    Image window = Repainted(app);
    wt::RemoveTree(dir1);
    wt::RemoveTree(dir2);
    Save(Stack(window, ConsoleImage(lines)), "dirmove");
}

void Restypes()
{
    // The list filled, and the About box dragged by its title bar off it.
    App app("restypes.exe");
    app.Command(IDM_TEST);
    app.Command(IDM_ABOUT);
    HWND box = app.WaitForDialog();
    Check(box != NULL, "no About box");
    RECT rc;
    GetWindowRect(box, &rc);
    POINT from = {rc.left + 80, rc.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    POINT to = {from.x + 320, from.y + 120};
    Check(wt::MoveMouse(from), "the pointer does not move");
    wt::MouseDown(from);
    for (int step = 1; step <= 8; step++)
        Check(wt::MoveMouse(POINT{from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8}),
              "the pointer does not move");
    wt::MouseUp(to);
    Check(wt::WaitFor([&] {
        RECT now;
        GetWindowRect(box, &now);
        return now.left == rc.left + 320 && now.top == rc.top + 120;
    }), "the About box does not move");
    PointerAway();
    SaveProgram(app, "restypes");
    wt::Click(box, IDOK);
}

void Sentrymem()
{
    wt::ConsoleProcess run("sentrymem.exe", "");
    Check(run.Exit() != STILL_ACTIVE, "sentrymem does not end");
    Save(ConsoleImage(Lines("C:\\>sentrymem", run.Output())), "sentrymem");
}

void Sketchpad()
{
    App app("sketchpad.exe");
    Commands(app, {IDM_LINES, IDM_RECTANGLES, IDM_ELLIPSES});
    SaveProgram(app, "sketchpad");
}

void Zoompad()
{
    App app("zoompad.exe");
    Commands(app, {IDM_LINES, IDM_RECTANGLES, IDM_ELLIPSES});
    // From a fifth of the canvas's size to one and a half times it, moved
    // 50 pixels right and down.
    Repeat(app, IDM_SIZE, 26);
    app.Command(IDM_ORG);
    SaveProgram(app, "zoompad");
}

void Shapebar()
{
    App app("shapebar.exe");
    Commands(app, {IDM_LINES, IDM_RECTANGLES, IDM_ELLIPSES});
    Repeat(app, IDM_SIZE, 16);  // the canvas pixel for pixel
    // The pointer resting on the "Ellipses" button (the third) brings its tooltip.
    HWND hTb = GetDlgItem(app.Wnd(), IDC_TOOLBAR);
    RECT rc{};
    wt::SendWithRecord(hTb, TB_GETITEMRECT, 2, &rc);
    POINT pt = wt::Center(rc);
    ClientToScreen(hTb, &pt);
    Check(wt::MoveMouse(pt), "the pointer does not move");
    Check(wt::WaitFor([&] { return !wt::ShownToolTips(app.Wnd()).empty(); }), "no tooltip");
    SaveProgram(app, "shapebar");
}

void Backtext()
{
    App app("backtext.exe");
    Commands(app, {IDM_TEST, IDM_TEST, IDM_TEST});
    SaveProgram(app, "backtext");
}

void Typecase()
{
    // A block in each font of the cycle: its own, Courier New, Century Gothic.
    App app("typecase.exe");
    Commands(app, {IDM_TEST, IDM_CHANGEFONT, IDM_TEST, IDM_CHANGEFONT, IDM_TEST});
    SaveProgram(app, "typecase");
}

void Pagedeck()
{
    // The Options page: the up-down control three steps up, "Option 1" checked.
    App app("pagedeck.exe");
    HWND page = wt::Child(wt::Child(app.Wnd(), WC_TABCONTROLA), "#32770");
    Check(page != NULL, "no page");
    for (int i = 0; i < 3; i++)
        wt::ClickArrow(GetDlgItem(page, IDC_UPDOWN), true);
    Check(wt::WaitText(GetDlgItem(page, IDC_UPDOWN_EDIT), "13"), "the up-down control does not step");
    PointerAway();  // off the arrows, which show the pointer over them
    wt::ClickAt(wt::Middle(GetDlgItem(page, IDC_OPTION1)));
    Check(wt::WaitFor([&] { return SendDlgItemMessageA(page, IDC_OPTION1, BM_GETCHECK, 0, 0) == BST_CHECKED; }),
          "Option 1 is not checked");
    PointerAway();
    app.Settle();
    SaveProgram(app, "pagedeck");
}

void Branchview()
{
    // Every item shown, the third one down chosen with the keyboard.
    App app("branchview.exe");
    app.Command(IDM_EXPAND_ALL);
    HWND hTree = wt::Child(app.Wnd(), WC_TREEVIEWA);
    HTREEITEM root = TreeView_GetRoot(hTree);
    RECT rc{};
    memcpy(&rc, &root, sizeof root);  // TVM_GETITEMRECT takes the item in the record
    wt::SendWithRecord(hTree, TVM_GETITEMRECT, TRUE, &rc);
    Check(wt::Focus(hTree, wt::ScreenPoint(hTree, rc.left + 4, (rc.top + rc.bottom) / 2)),
          "the tree does not take the focus");
    PointerAway();
    wt::KeyPress(VK_DOWN);
    wt::KeyPress(VK_DOWN);
    Check(wt::WaitFor([&] {
        HTREEITEM h = TreeView_GetSelection(hTree);
        return h && wt::TreeItemText(hTree, h) == "Three";
    }), "\"Three\" is not selected");
    app.Settle();
    SaveProgram(app, "branchview");
}

void Sliderbox()
{
    // The dialog, its trackbar moved two steps right with the keys: the
    // edit box follows (and the focus stays on the trackbar: no caret).
    App app("sliderbox.exe");
    app.Command(IDM_TEST);
    HWND dlg = app.WaitForDialog();
    Check(dlg != NULL, "no dialog");
    HWND hTrack = wt::Child(dlg, TRACKBAR_CLASSA);
    RECT thumb{};
    wt::SendWithRecord(hTrack, TBM_GETTHUMBRECT, 0, &thumb);
    Check(wt::Focus(hTrack, wt::Middle(hTrack, thumb)), "the trackbar does not take the focus");
    PointerAway();
    wt::KeyPress(VK_RIGHT);
    wt::KeyPress(VK_RIGHT);
    Check(wt::WaitText(GetDlgItem(dlg, IDC_TRACK_EDIT), "7"), "the edit box does not follow");
    SaveProgram(app, "sliderbox");
}

void Chat()
{
    // server.exe with three pipeclient.exe users; the second one leaves.
    // pipeclient's picture is the first user's console.
    App server("server.exe");
    wt::ConsoleProcess alice("pipeclient.exe", "-n alice");
    Check(alice.Shows("(empty message)"), "alice is not announced");
    wt::ConsoleProcess bob("pipeclient.exe", "-n bob");
    Check(bob.Shows("(empty message)") && alice.Shows("(empty message)", 2), "bob is not announced");
    wt::ConsoleProcess carol("pipeclient.exe", "-n carol");
    Check(carol.Shows("(empty message)") && bob.Shows("(empty message)", 2) &&
          alice.Shows("(empty message)", 3), "carol is not announced");
    alice.Type("hello, everyone");
    Check(alice.Shows("hello, everyone") && bob.Shows("hello, everyone") &&
          carol.Shows("hello, everyone"), "alice's message is not relayed");
    bob.CloseInput();  // end of input: bob leaves
    Check(bob.Exit() == 0, "bob does not leave");
    Check(alice.Shows("(empty message)", 4) && carol.Shows("(empty message)", 2), "bob's leaving is not announced");
    carol.Type("bye, bob");
    Check(alice.Shows("bye, bob") && carol.Shows("bye, bob"), "carol's message is not relayed");
    // A row's state shows from the next repaint on.
    InvalidateRect(server.Wnd(), NULL, TRUE);
    server.Settle();
    SaveProgram(server, "server");
    Save(ConsoleImage(Lines("C:\\>pipeclient -n alice", alice.Output())), "pipeclient");
}

struct Program {
    const char* name;
    const char* shows;  // one sentence, HTML
    void (*tour)();
};

// In the order of the project's README; server's tour pictures pipeclient too.
const Program kPrograms[] = {
    {"skeleton", "The application frame alone: a window with the standard menu; &ldquo;&amp;Test!&rdquo; maximises it.", Skeleton},
    {"hellobeep", "A beep and a Yes/No message box saying &ldquo;Hello!&rdquo;.", Hellobeep},
    {"mkfolder", "Creates <code>c:\\Child Folder</code>, says so in a message box, then removes it.", Mkfolder},
    {"dirmove", "Moves <code>C:\\Dir1</code> to <code>C:\\Dir2</code> and shows nothing: below its window, drive C: before and after.", Dirmove},
    {"restypes", "Lists the types of its own resources, with an About box filled from its version resource.", Restypes},
    {"sentrymem", "Reserves memory, commits a guard page and locks it twice, reporting each step on its console.", Sentrymem},
    {"sketchpad", "Lines, rectangles and ellipses drawn with four pens into an off-screen canvas.", Sketchpad},
    {"zoompad", "The same canvas through a viewport that is enlarged and moved.", Zoompad},
    {"shapebar", "The canvas through the same viewport, with a toolbar whose buttons show tooltips.", Shapebar},
    {"backtext", "Measured lines of text written into an off-screen canvas.", Backtext},
    {"typecase", "The same lines in a cycle of fonts: its own, Courier New and Century Gothic.", Typecase},
    {"pagedeck", "A tab control whose pages are modeless dialogs; the first has an up-down control, check boxes and a status bar.", Pagedeck},
    {"branchview", "A tree view expanded by the menu, with a line naming the selected item.", Branchview},
    {"sliderbox", "A dialog whose trackbar and up-down control share one value through an edit box.", Sliderbox},
    {"server", "A named-pipe server relaying messages between clients, one row per client (the second has left).", Chat},
    {"pipeclient", "A console client of the server: the first user's console in the same chat.", Chat},
};

void WriteIndex()
{
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Gallery</title></head>\n"
        "<body>\n<h1>Gallery</h1>\n"
        "<p>Each picture is made by <code>./run gallery</code>, which drives the program "
        "through a short tour under Wine.</p>\n";
    for (const Program& p : kPrograms)
        html += std::string("<p><a href=\"../../programs/") + p.name + "/README.md\"><b>" + p.name +
                "</b></a>: " + p.shows + "<br><img src=\"" + p.name + ".png\" alt=\"" + p.name +
                "\"></p>\n";
    html += "</body>\n</html>\n";
    FILE* f = fopen((g_outDir + "\\index.html").c_str(), "wb");
    Check(f && fwrite(html.data(), 1, html.size(), f) == html.size() && fclose(f) == 0,
          "cannot write index.html");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: gallery OUTDIR [PROGRAM...]\n");
        return 2;
    }
    g_outDir = argv[1];
    std::set<std::string> chosen(argv + 2, argv + argc);
    std::set<void (*)()> done;
    int failed = 0;
    for (const Program& p : kPrograms) {
        if (!chosen.empty() && !chosen.count(p.name))
            continue;
        if (!done.insert(p.tour).second)
            continue;  // pictured by a tour already run
        printf("gallery: %s\n", p.name);
        fflush(stdout);
        try {
            PointerAway();
            p.tour();
        } catch (const std::exception& e) {
            fprintf(stderr, "gallery: %s: %s\n", p.name, e.what());
            failed++;
        }
    }
    try {
        WriteIndex();
    } catch (const std::exception& e) {
        fprintf(stderr, "gallery: %s\n", e.what());
        failed++;
    }
    return failed ? 1 : 0;
}
