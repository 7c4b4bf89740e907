// The client table and the locks around it, shared by the window thread
// and the pipe threads.
#include "server.h"

HINSTANCE g_hInst;
HWND g_hMainWnd;
ClientRecord g_clients[MAX_CLIENTS];
volatile LONG g_clientCount;
CRITICAL_SECTION g_csNameAndLive;
CRITICAL_SECTION g_csWrite[MAX_CLIENTS];

UINT PublishedCount()
{
    return (UINT)InterlockedCompareExchange(&g_clientCount, 0, 0);
}

void PublishClient()
{
    InterlockedIncrement(&g_clientCount);
}

BOOL IsLive(UINT i)
{
    EnterCriticalSection(&g_csNameAndLive);
    BOOL fLive = g_clients[i].fLive;
    LeaveCriticalSection(&g_csNameAndLive);
    return fLive;
}

void MarkGone(UINT i)
{
    EnterCriticalSection(&g_csNameAndLive);
    g_clients[i].fLive = FALSE;
    LeaveCriticalSection(&g_csNameAndLive);
}

void InitClientTable()
{
    InitializeCriticalSection(&g_csNameAndLive);
    for (CRITICAL_SECTION& cs : g_csWrite)
        InitializeCriticalSection(&cs);
}
