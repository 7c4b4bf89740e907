// probe.dll: loaded into a program under test to read what other processes
// cannot (class records, menus, GDI objects), to tell when posted messages
// are done, and to watch or fail calls that the program imports.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "importpatch.h"
#include "probe.h"

bool StartTrace(HINSTANCE hSelf);  // probetrace.cpp

// Shared memory with the test, mapped in DllMain before the serving thread starts. The replaced
// functions and the message hook write to it from the program's own threads, hence the interlocked
// counters.
static ProbeBlock* g_block;
// The test sets g_hCommand once the block holds a command; ServeTests sets g_hDone once the answer
// is in it.
static HANDLE g_hCommand, g_hDone;
static HMODULE g_hSelf;
static UINT g_uMarker;

// --- MessageBeep, watched through the program's import table -----------------

static BOOL(WINAPI* g_pfnMessageBeep)(UINT);

// The increment gives each call a number of its own, so two threads beeping at once fill different
// slots. Calls beyond the array are still counted, but their type is not kept.
static BOOL WINAPI WatchedMessageBeep(UINT uType)
{
    LONG n = InterlockedIncrement(&g_block->cBeeps);
    if (n <= (LONG)(sizeof g_block->beepTypes / sizeof g_block->beepTypes[0]))
        g_block->beepTypes[n - 1] = uType;
    return g_pfnMessageBeep(uType);
}

// Patched only once: a second PatchImport would return WatchedMessageBeep itself as the original,
// and the watcher would then call itself without end. A repeated command just starts the count
// again.
static void WatchBeeps(ProbeBlock* b)
{
    if (!g_pfnMessageBeep)
        g_pfnMessageBeep = (BOOL(WINAPI*)(UINT))PatchImport("user32.dll", "MessageBeep",
                                                            (void*)WatchedMessageBeep);
    InterlockedExchange(&b->cBeeps, 0);
    b->fBeepsWatched = g_pfnMessageBeep != NULL;
}

// --- CreateFileA and CreateNamedPipeA, watched the same way: the flags a
// program opens and creates pipes with ---------------------------------------------

// Counts a call in *pCount and keeps its flags among the first ones.
template <size_t N> static void Record(volatile LONG* pCount, DWORD (&kept)[N], DWORD flags)
{
    // N comes from the array itself. With room for 4, a fifth call raises the count to 5 and
    // stores nothing, so a reader must take the smaller of count and array size.
    LONG n = InterlockedIncrement(pCount);
    if (n <= (LONG)N)
        kept[n - 1] = flags;
}

static HANDLE(WINAPI* g_pfnCreateFileA)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                        HANDLE);

static HANDLE WINAPI WatchedCreateFileA(LPCSTR name, DWORD access, DWORD share,
                                        LPSECURITY_ATTRIBUTES sa, DWORD disposition, DWORD flags,
                                        HANDLE hTemplate)
{
    // Recorded before the call is passed on, so opens that fail are counted too.
    Record(&g_block->cOpens, g_block->openFlags, flags);
    return g_pfnCreateFileA(name, access, share, sa, disposition, flags, hTemplate);
}

static decltype(&CreateNamedPipeA) g_pfnCreateNamedPipeA;

static HANDLE WINAPI WatchedCreateNamedPipeA(LPCSTR name, DWORD openMode, DWORD pipeMode,
                                             DWORD maxInstances, DWORD cbOut, DWORD cbIn,
                                             DWORD timeout, LPSECURITY_ATTRIBUTES sa)
{
    // What pipeModes keeps is the open mode (access and flags such as overlapped), not the
    // pipeMode argument.
    Record(&g_block->cPipes, g_block->pipeModes, openMode);
    return g_pfnCreateNamedPipeA(name, openMode, pipeMode, maxInstances, cbOut, cbIn, timeout, sa);
}

// The two imports are patched independently, as a program may have only one of them; fOpensWatched
// says that at least one is watched. As with the beeps, a pointer already set is never patched
// again.
static void WatchOpens(ProbeBlock* b)
{
    if (!g_pfnCreateFileA)
        g_pfnCreateFileA = (decltype(g_pfnCreateFileA))PatchImport("kernel32.dll", "CreateFileA",
                                                                   (void*)WatchedCreateFileA);
    if (!g_pfnCreateNamedPipeA)
        g_pfnCreateNamedPipeA = (decltype(g_pfnCreateNamedPipeA))PatchImport(
            "kernel32.dll", "CreateNamedPipeA", (void*)WatchedCreateNamedPipeA);
    InterlockedExchange(&b->cOpens, 0);
    InterlockedExchange(&b->cPipes, 0);
    b->fOpensWatched = g_pfnCreateFileA != NULL || g_pfnCreateNamedPipeA != NULL;
}

// --- a failing call: the failures a test cannot cause from outside ---------------

static void* g_pfnFailing;  // the real function of the import that fails

// Counts the call; true for the one that is to fail, its error then set.
static bool FailsNow()
{
    // Calls count from 1 and only the one equal to failCall fails: with failCall 3, calls 1 and 2
    // go through, 3 fails, and 4 onwards go through again.
    if (InterlockedIncrement(&g_block->cFailCalls) != g_block->failCall)
        return false;
    SetLastError(g_block->failError);
    return true;
}

// g_pfnFailing has no type of its own, so each replacement casts it to its own signature. That
// holds because only one import is ever patched: the pointer always belongs to the replacement in
// use.
static HANDLE WINAPI FailingCreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T cbStack,
                                         LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                                         LPDWORD pId)
{
    return FailsNow() ? NULL
                      : ((decltype(&CreateThread))g_pfnFailing)(sa, cbStack, start, param, flags, pId);
}

static HANDLE WINAPI FailingCreateEventA(LPSECURITY_ATTRIBUTES sa, BOOL manual, BOOL initial,
                                         LPCSTR name)
{
    return FailsNow() ? NULL : ((decltype(&CreateEventA))g_pfnFailing)(sa, manual, initial, name);
}

static HANDLE WINAPI FailingCreateNamedPipeA(LPCSTR name, DWORD openMode, DWORD pipeMode,
                                             DWORD maxInstances, DWORD cbOut, DWORD cbIn,
                                             DWORD timeout, LPSECURITY_ATTRIBUTES sa)
{
    // CreateNamedPipeA reports failure by INVALID_HANDLE_VALUE, where CreateThread and
    // CreateEventA give NULL; the program must see the value it would get from the system.
    return FailsNow() ? INVALID_HANDLE_VALUE
                      : ((decltype(&CreateNamedPipeA))g_pfnFailing)(name, openMode, pipeMode,
                                                                     maxInstances, cbOut, cbIn,
                                                                     timeout, sa);
}

static BOOL WINAPI FailingSetNamedPipeHandleState(HANDLE h, LPDWORD mode, LPDWORD count,
                                                  LPDWORD timeout)
{
    return FailsNow() ? FALSE
                      : ((decltype(&SetNamedPipeHandleState))g_pfnFailing)(h, mode, count, timeout);
}

// One import at a time, once, for the life of the process.
static void MakeFail(ProbeBlock* b)
{
    static const struct {
        const char* name;
        void* replacement;
    } kFailing[] = {{"CreateThread", (void*)FailingCreateThread},
                    {"CreateEventA", (void*)FailingCreateEventA},
                    {"CreateNamedPipeA", (void*)FailingCreateNamedPipeA},
                    {"SetNamedPipeHandleState", (void*)FailingSetNamedPipeHandleState}};
    // The counter restarts even when an import was patched by an earlier command, so that one
    // counts from 1 again against the block's current failCall. fFailPatched tells only whether
    // this command made the patch: it stays FALSE for a name not in the table or for a second
    // request.
    InterlockedExchange(&b->cFailCalls, 0);
    b->fFailPatched = FALSE;
    for (const auto& f : kFailing)
        if (!g_pfnFailing && strcmp(b->szFailName, f.name) == 0) {
            // If WatchOpens has already patched CreateNamedPipeA, the address returned is its
            // watcher: calls let through are still recorded there, the failing one is not.
            g_pfnFailing = PatchImport("kernel32.dll", f.name, f.replacement);
            b->fFailPatched = g_pfnFailing != NULL;
        }
}

// --- GDI objects ----------------------------------------------------------------

// How many objects the process can still make: brushes made until the system
// refuses one (the process's quota, or under Wine its handle table, is
// full), then deleted. Wine keeps no count for GetGuiResources, but a leak
// shrinks this room all the same. Only while the program draws nothing.
static void CountGdi(ProbeBlock* b)
{
    // Read before the brushes below are made, which would otherwise be counted with the program's
    // own objects.
    b->gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<HBRUSH> made;
    // Room for more than the 65,536 GDI handles a Windows session can have, so the vector need not
    // grow while the handles run out.
    made.reserve(70000);
    // The limit ends the loop on a system that never refuses a brush.
    while (made.size() < 1000000) {
        HBRUSH h = CreateSolidBrush(RGB(0, 0, made.size() & 0xFF));
        if (!h)
            break;
        made.push_back(h);
    }
    b->gdiRoom = (LONG)made.size();
    // Must be finished before ServeTests signals done: until then the program itself may be unable
    // to make a GDI object.
    for (HBRUSH h : made)
        DeleteObject(h);
}

// --- marker messages, class records, menus ---------------------------------------

static LRESULT CALLBACK GetMsgHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Runs in the window's thread as it takes a message from its queue. When the marker comes out,
    // the messages posted to that thread before it have been taken out already. Its lParam is the
    // number the test can wait for in lastMarker.
    MSG* msg = (MSG*)lParam;
    // A peek that leaves the message in the queue also comes here, with PM_NOREMOVE; counting it
    // would report the marker too early. A negative code must be passed on untouched.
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

    // Has to come before the fIconIsClassName test, which loads an icon by this name.
    GetClassNameA(h, b->szClassName, sizeof b->szClassName);
    b->style = (UINT)GetClassLongPtrA(h, GCL_STYLE);
    b->fIcon = hIcon != NULL;
    // LoadIconA returns the same shared handle each time for the same resource, so comparing
    // handles tells whether the class uses that icon.
    b->fIconIsClassName = hIcon != NULL && hIcon == LoadIconA(hExe, b->szClassName);
    b->fIconSm = hIconSm != NULL;
    // Without the check of hSmall, a program with neither a small icon nor a SMALL resource would
    // pass as a match, NULL against NULL.
    b->fIconSmIsSMALL = hSmall != NULL && hIconSm == hSmall;
    b->fCursorIsArrow = (HCURSOR)GetClassLongPtrA(h, GCLP_HCURSOR) == LoadCursorA(NULL, IDC_ARROW);
    // Passed on as a number, since a class may hold either a brush handle or a system colour index
    // plus 1 here.
    b->hbrBackground = (LONG_PTR)GetClassLongPtrA(h, GCLP_HBRBACKGROUND);
    // For a menu given by name this is a pointer into the program's own memory, so the text is
    // copied to the block for the test to read.
    const char* menu = (const char*)GetClassLongPtrA(h, GCLP_MENUNAME);
    b->szMenuName[0] = 0;
    // A menu given by number holds the number in place of the pointer, and must not be read as a
    // string: 101 is written as "#101".
    if (menu && IS_INTRESOURCE(menu))
        snprintf(b->szMenuName, sizeof b->szMenuName, "#%u", (unsigned)(UINT_PTR)menu);
    else if (menu)
        snprintf(b->szMenuName, sizeof b->szMenuName, "%s", menu);
    b->dwVersion = GetVersion();
}

// Appends to out, which the caller must have made an empty string first. A popup's line comes
// before its items, one level deeper: File with one item Exit of id 101 gives "0 - File" and then
// "1 101 Exit". A window without a menu adds nothing, as the count is then -1.
static void DescribeMenu(HMENU hMenu, int depth, char* out, size_t cb)
{
    int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; i++) {
        char text[128] = "";
        GetMenuStringA(hMenu, i, text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(hMenu, i);
        // Measured anew for each item, because the recursion below lengthens out. snprintf keeps
        // the closing zero within cb, so cb - len is never less than 1 and a full buffer just cuts
        // the text off.
        size_t len = strlen(out);
        if (sub) {
            snprintf(out + len, cb - len, "%d - %s\n", depth, text);
            DescribeMenu(sub, depth + 1, out, cb);
        } else {
            snprintf(out + len, cb - len, "%d %u %s\n", depth, GetMenuItemID(hMenu, i), text);
        }
    }
}

// Serves one command at a time for the life of the process. The results are written to the block
// before done is signalled, so the test may read them only after that. An unknown command is
// answered too, and does not leave the test waiting.
static DWORD WINAPI ServeTests(LPVOID)
{
    for (;;) {
        WaitForSingleObject(g_hCommand, INFINITE);
        ProbeBlock* b = g_block;
        switch (b->command) {
        case PROBE_HOOK:
            // The marker's number must be known before the hook is set, as GetMsgHook compares
            // against it from the first message on.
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
        case PROBE_OPENS:
            WatchOpens(b);
            break;
        case PROBE_FAIL:
            MakeFail(b);
            break;
        case PROBE_GDI:
            CountGdi(b);
            break;
        }
        SetEvent(g_hDone);
    }
}

// The test has to create the mapping and both events, named after this process's id, before it
// loads the DLL. If one of them cannot be opened, FALSE makes the load itself fail, so the test
// learns of it at once.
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
