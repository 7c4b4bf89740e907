// TellAll: relays one text to every live client, in table order, then has
// the rows repainted. Writes to one client go one at a time (g_csWrite).
#include "server.h"

#include "resource.h"

// The box for an unexpected write error: "<text> = <code>".
static void WriteFailure(const char* szText, DWORD dwErr)
{
    char szCaption[255], szBox[PIPE_BUFSIZE + 3 + 11 + 1];
    LoadStringA(g_hInst, IDS_TELLALLCAP, szCaption, sizeof szCaption);
    wsprintfA(szBox, "%s = %d", szText, (int)dwErr);
    MessageBoxA(g_hMainWnd, szBox, szCaption, MB_OK);
}

// Writes the text to record i if it is live, and waits until the pipe has
// taken it. The record's lock is held throughout: its overlap and event
// carry one write at a time, and its owner closes nothing meanwhile.
static void TellOne(UINT i, const char* szText, DWORD cb)
{
    ClientRecord& rec = g_clients[i];
    EnterCriticalSection(&g_csWrite[i]);
    if (IsLive(i)) {
        DWORD cbWritten;
        if (!WriteFile(rec.hPipe, szText, cb, &cbWritten, &rec.overlap)) {
            DWORD dwErr = GetLastError();
            if (dwErr == ERROR_IO_PENDING) {
                WaitForSingleObject(rec.hEvent, INFINITE);
            } else if (dwErr == ERROR_NO_DATA) {
                MarkGone(i);
            } else {
                WriteFailure(szText, dwErr);
                MarkGone(i);
            }
        }
    }
    LeaveCriticalSection(&g_csWrite[i]);
}

void TellAll(const char* szText)
{
    DWORD cb = (DWORD)lstrlenA(szText);
    UINT count = PublishedCount();
    for (UINT i = 0; i < count; i++)
        TellOne(i, szText, cb);
    InvalidateRect(g_hMainWnd, NULL, TRUE);
}
