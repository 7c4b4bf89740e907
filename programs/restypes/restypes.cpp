// restypes: "&Test!" lists the types of the resources this program carries,
// and the About box shows entries of the program's own version resource.
#include <windows.h>

#include "frame.h"
#include "frameids.h"
#include "resource.h"
#include "restypes.h"

HWND g_hList;

// --- the resource-type list -------------------------------------------------

struct TypeName {
    WORD wId;
    const char* szText;
};

// The standard types by their integer identifiers; 13, 15 and the types
// above 16 have no entry.
constexpr TypeName kTypeNames[] = {
    {1, "Cursor"},        {2, "Bitmap"},        {3, "Icon"},
    {4, "Menu"},          {5, "Dialog"},        {6, "String Table"},
    {7, "FontDir"},       {8, "Font"},          {9, "Accelerator"},
    {10, "RC Data"},      {11, "Message Table"}, {12, "Group Cursor"},
    {14, "Group Icon"},   {16, "Version Information"},
};

static const char* TypeNameText(WORD wId)
{
    for (const TypeName& t : kTypeNames)
        if (t.wId == wId)
            return t.szText;
    return NULL;
}

BOOL CALLBACK AddTypeToList(HMODULE /*hModule*/, LPSTR lpType, LONG_PTR lParam)
{
    char szNumber[8];  // up to "65535"
    LPCSTR szLine = lpType;

    if (IS_INTRESOURCE(lpType)) {
        WORD wId = LOWORD((UINT_PTR)lpType);
        szLine = TypeNameText(wId);
        if (!szLine) {
            // An identifier is not a string: show its number instead.
            wsprintfA(szNumber, "%u", (UINT)wId);
            szLine = szNumber;
        }
    }
    // Index -1 appends: the lines keep the enumeration's order, LBS_SORT
    // notwithstanding.
    SendMessageA((HWND)lParam, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)szLine);
    return TRUE;
}

static void CreateTypeList(HWND hWnd)
{
    g_hList = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_STANDARD,
                              10, 10, 250, 100, hWnd, (HMENU)(INT_PTR)IDC_TYPELIST,
                              g_hInst, NULL);
}

// --- the version-information About box ----------------------------------------

constexpr char kQueryPrefix[] = "\\StringFileInfo\\040904B0\\";
constexpr int kPrefixLen = (int)CountOf(kQueryPrefix) - 1;
constexpr int kBufferLen = 256;  // path, query and control text, with terminator
constexpr int kMaxKeyLen = kBufferLen - 1 - kPrefixLen;
static_assert(kPrefixLen == 25 && kMaxKeyLen == 230);

// Replaces the text of each control IDC_VERSION_FIRST..LAST, which is the
// key of a string entry, by that entry's value; a missing or empty entry
// leaves the key standing.
static void ShowVersionEntries(HWND hDlg)
{
    char szPath[kBufferLen];
    char szQuery[kBufferLen];
    char szText[kBufferLen];
    DWORD dwHandle = 0;

    // A path cut short by the buffer would name some other file.
    DWORD cchPath = GetModuleFileNameA(g_hInst, szPath, kBufferLen);
    if (cchPath == 0 || cchPath >= (DWORD)kBufferLen)
        return;

    DWORD cbInfo = GetFileVersionInfoSizeA(szPath, &dwHandle);
    if (cbInfo == 0)
        return;
    // Zero-filled: a failed read leaves nothing that looks like an entry.
    void* pInfo = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, cbInfo);
    if (!pInfo)
        return;
    GetFileVersionInfoA(szPath, dwHandle, cbInfo, pInfo);

    lstrcpyA(szQuery, kQueryPrefix);
    for (int id = IDC_VERSION_FIRST; id <= IDC_VERSION_LAST; id++) {
        GetDlgItemTextA(hDlg, id, szText, kBufferLen);
        // A key too long for the query is not looked up cut short, where
        // it could name a different entry.
        if (lstrlenA(szText) > kMaxKeyLen)
            continue;
        lstrcpyA(szQuery + kPrefixLen, szText);

        // An empty value is stored as its terminator alone: the query finds
        // it with length 1 and the text "". It leaves the key standing too.
        LPVOID lpValue = NULL;
        UINT cchValue = 0;
        if (VerQueryValueA(pInfo, szQuery, &lpValue, &cchValue) && cchValue != 0 && lpValue &&
            *(LPCSTR)lpValue != '\0') {
            // A value longer than the buffer is shown cut to it.
            lstrcpynA(szText, (LPCSTR)lpValue, kBufferLen);
            SetDlgItemTextA(hDlg, id, szText);
        }
    }
    HeapFree(GetProcessHeap(), 0, pInfo);
}

INT_PTR CALLBACK VersionAboutDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        ShowVersionEntries(hDlg);
        return TRUE;  // the focus goes to "OK"

    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, TRUE);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// --- the main window ---------------------------------------------------------------

static LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateTypeList(hWnd);
        return 0;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_EXIT:
            DestroyWindow(hWnd);
            break;
        case IDM_TEST:
            EnumResourceTypesA(g_hInst, AddTypeToList, (LONG_PTR)g_hList);
            break;
        case IDM_ABOUT:
            DialogBoxParamA(g_hInst, "AboutBox", hWnd, VersionAboutDlgProc, 0);
            break;
        }
        return 0;

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const FrameParams g_frame = {
    FRAME_A, "MyApp", "My Application", MainWindowProc, NULL,
};
