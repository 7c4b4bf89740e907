// branchview: a tree view of five items that the menu expands and collapses,
// and a line below it naming the item the tree last reported as selected.
#include <windows.h>
#include <commctrl.h>

#include "frame.h"
#include "frameids.h"
#include "resource.h"

// The items in the order of insertion, each with the index of its parent
// (-1 for the root) and the name the report gives it.
struct TreeEntry {
    const char* szText;
    int parent;
    const char* szSelection;
};
constexpr TreeEntry g_tree[] = {
    {"One", -1, "One."},
    {"Two", 0, "Two."},
    {"Three", 1, "Three."},
    {"Four", 2, "Four."},
    {"Five", 2, "Five."},  // the sibling of "Four", not its child
};

HWND g_hTree;
HTREEITEM g_hItem[CountOf(g_tree)];
HTREEITEM g_hCurrent;              // target of "&Expand One" and "&Collapse"
char g_szSelection[sizeof "Three."];  // the longest selection name

static void BuildTree()
{
    TVINSERTSTRUCTA tvis = {};
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT;
    for (int i = 0; i < (int)CountOf(g_tree); i++) {
        tvis.hParent = g_tree[i].parent < 0 ? TVI_ROOT : g_hItem[g_tree[i].parent];
        tvis.item.pszText = (LPSTR)g_tree[i].szText;
        g_hItem[i] = (HTREEITEM)SendMessageA(g_hTree, TVM_INSERTITEMA, 0, (LPARAM)&tvis);
    }
    g_hCurrent = g_hItem[0];
}

static void ExpandAll()
{
    for (HTREEITEM hItem : g_hItem)
        SendMessageA(g_hTree, TVM_EXPAND, TVE_EXPAND, (LPARAM)hItem);
}

// The tree moved its selection, whatever the cause: remember the item and
// repaint the report line.
static void ReportSelection(HWND hWnd, const NMTREEVIEWA* pnmtv)
{
    InvalidateRect(hWnd, NULL, TRUE);  // the erase wipes the longer old line
    for (int i = 0; i < (int)CountOf(g_tree); i++)
        if (pnmtv->itemNew.hItem == g_hItem[i])
            lstrcpyA(g_szSelection, g_tree[i].szSelection);
    g_hCurrent = pnmtv->itemNew.hItem;
}

static void DrawSelection(HDC hdc, const char* szSelection)
{
    char szLine[80];
    if (szSelection[0])
        wsprintfA(szLine, "Selection is %s", szSelection);
    else
        lstrcpyA(szLine, "No selection has been made.");
    TextOutA(hdc, 0, 200, szLine, lstrlenA(szLine));
}

static void PaintWindow(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    DrawSelection(hdc, g_szSelection);
    EndPaint(hWnd, &ps);
}

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_NOTIFY:
        if (((LPNMHDR)lParam)->code == TVN_SELCHANGEDA)
            ReportSelection(hWnd, (const NMTREEVIEWA*)lParam);
        return 0;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_EXIT:
            DestroyWindow(hWnd);
            break;
        case IDM_EXPAND_ONE:
            SendMessageA(g_hTree, TVM_EXPAND, TVE_EXPAND, (LPARAM)g_hCurrent);
            break;
        case IDM_EXPAND_ALL:
            ExpandAll();
            break;
        case IDM_COLLAPSE:
            SendMessageA(g_hTree, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)g_hCurrent);
            break;
        }
        return 0;  // "&Test!" and "&About MyApp..." do nothing

    case WM_PAINT:
        PaintWindow(hWnd);
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static void InitInstance(HWND hWnd)
{
    InitCommonControls();
    g_hTree = CreateWindowExA(0, WC_TREEVIEWA, "",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                  TVS_LINESATROOT,
                              0, 0, 100, 100, hWnd, (HMENU)0, g_hInst, NULL);
    BuildTree();
}

const FrameParams g_frame = {
    FRAME_B, "Generic", "Generic Application", MainWindowProc, InitInstance,
};
