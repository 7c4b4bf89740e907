// probe.dll: loaded into a program under test to read what other processes
// cannot (class records, menus) and to tell when posted messages are done.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "importpatch.h"
#include "probe.h"

bool StartTrace(HINSTANCE hSelf);  // probetrace.cpp

static ProbeBlock* g_block;
static HANDLE g_hCommand, g_hDone;
static HMODULE g_hSelf;
static UINT g_uMarker;

// --- MessageBeep, watched through the program's import table -----------------

static BOOL(WINAPI* g_pfnMessageBeep)(UINT);

static BOOL WINAPI WatchedMessageBeep(UINT uType)
{
    LONG n = InterlockedIncrement(&g_block->cBeeps);
    if (n <= (LONG)(sizeof g_block->beepTypes / sizeof g_block->beepTypes[0]))
        g_block->beepTypes[n - 1] = uType;
    return g_pfnMessageBeep(uType);
}

static void WatchBeeps(ProbeBlock* b)
{
    if (!g_pfnMessageBeep)
        g_pfnMessageBeep = (BOOL(WINAPI*)(UINT))PatchImport("user32.dll", "MessageBeep",
                                                            (void*)WatchedMessageBeep);
    InterlockedExchange(&b->cBeeps, 0);
    b->fBeepsWatched = g_pfnMessageBeep != NULL;
}

// --- marker messages, class records, menus ---------------------------------------

static LRESULT CALLBACK GetMsgHook(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = (MSG*)lParam;
    if (code >= 0 && wParam == PM_REMOVE && msg->message == g_uMarker)
        InterlockedExchange(&g_block->lastMarker, (LONG)msg->lParam);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

static void ReadClass(ProbeBlock* b)
{
    HWND h = b->hwnd;
    HINSTANCE hExe = GetModuleHandleA(NULL);
    HICON hIcon = (HICON)GetClassLongPtrA(h, GCLP_HICON);
    HICON hIconSm = (HICON)GetClassLongPtrA(h, GCLP_HICONSM);
    HICON hSmall = LoadIconA(hExe, "SMALL");

    GetClassNameA(h, b->szClassName, sizeof b->szClassName);
    b->style = (UINT)GetClassLongPtrA(h, GCL_STYLE);
    b->fIcon = hIcon != NULL;
    b->fIconIsClassName = hIcon != NULL && hIcon == LoadIconA(hExe, b->szClassName);
    b->fIconSm = hIconSm != NULL;
    b->fIconSmIsSMALL = hSmall != NULL && hIconSm == hSmall;
    b->fCursorIsArrow = (HCURSOR)GetClassLongPtrA(h, GCLP_HCURSOR) == LoadCursorA(NULL, IDC_ARROW);
    b->hbrBackground = (LONG_PTR)GetClassLongPtrA(h, GCLP_HBRBACKGROUND);
    const char* menu = (const char*)GetClassLongPtrA(h, GCLP_MENUNAME);
    b->szMenuName[0] = 0;
    if (menu && IS_INTRESOURCE(menu))
        snprintf(b->szMenuName, sizeof b->szMenuName, "#%u", (unsigned)(UINT_PTR)menu);
    else if (menu)
        snprintf(b->szMenuName, sizeof b->szMenuName, "%s", menu);
    b->dwVersion = GetVersion();
}

static void DescribeMenu(HMENU hMenu, int depth, char* out, size_t cb)
{
    int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; i++) {
        char text[128] = "";
        GetMenuStringA(hMenu, i, text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(hMenu, i);
        size_t len = strlen(out);
        if (sub) {
            snprintf(out + len, cb - len, "%d - %s\n", depth, text);
            DescribeMenu(sub, depth + 1, out, cb);
        } else {
            snprintf(out + len, cb - len, "%d %u %s\n", depth, GetMenuItemID(hMenu, i), text);
        }
    }
}

static DWORD WINAPI ServeTests(LPVOID)
{
    for (;;) {
        WaitForSingleObject(g_hCommand, INFINITE);
        ProbeBlock* b = g_block;
        switch (b->command) {
        case PROBE_HOOK:
            g_uMarker = RegisterWindowMessageA(PROBE_MARKER_NAME);
            SetWindowsHookExA(WH_GETMESSAGE, GetMsgHook, g_hSelf,
                              GetWindowThreadProcessId(b->hwnd, NULL));
            break;
        case PROBE_CLASS:
            ReadClass(b);
            break;
        case PROBE_MENU:
            b->szMenu[0] = 0;
            DescribeMenu(GetMenu(b->hwnd), 0, b->szMenu, sizeof b->szMenu);
            break;
        case PROBE_TRACE:
            StartTrace(g_hSelf);
            break;
        case PROBE_BEEPS:
            WatchBeeps(b);
            break;
        }
        SetEvent(g_hDone);
    }
}

BOOL WINAPI DllMain(HINSTANCE hinst, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        char name[64];
        DWORD pid = GetCurrentProcessId();
        g_hSelf = hinst;
        ProbeMappingName(pid, name, sizeof name, "block");
        HANDLE hMap = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
        if (!hMap)
            return FALSE;
        g_block = (ProbeBlock*)MapViewOfFile(hMap, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeBlock));
        ProbeMappingName(pid, name, sizeof name, "command");
        g_hCommand = OpenEventA(EVENT_ALL_ACCESS, FALSE, name);
        ProbeMappingName(pid, name, sizeof name, "done");
        g_hDone = OpenEventA(EVENT_ALL_ACCESS, FALSE, name);
        if (!g_block || !g_hCommand || !g_hDone)
            return FALSE;
        // Starts once the loader lets go; it serves the test from then on.
        CloseHandle(CreateThread(NULL, 0, ServeTests, NULL, 0, NULL));
    }
    return TRUE;
}
