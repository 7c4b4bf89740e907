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

// One write to the client, waiting while it is pending: ERROR_SUCCESS once
// the pipe has taken it (the completed write is not examined), else the
// write's error.
static DWORD WriteAndWait(ClientRecord& rec, const char* szText, DWORD cb)
{
    DWORD cbWritten;
    if (WriteFile(rec.hPipe, szText, cb, &cbWritten, &rec.overlap))
        return ERROR_SUCCESS;
    DWORD dwErr = GetLastError();
    if (dwErr != ERROR_IO_PENDING)
        return dwErr;
    WaitForSingleObject(rec.hEvent, INFINITE);
    return ERROR_SUCCESS;
}

// Writes the text to record i if it is live. The record's lock is held for
// the write and its wait: its overlap and event carry one write at a time,
// and its owner closes nothing meanwhile. A box is shown only after the lock
// is left, so that other broadcasts go on past this record while it is up.
static void TellOne(UINT i, const char* szText, DWORD cb)
{
    EnterCriticalSection(&g_csWrite[i]);
    DWORD dwErr = IsLive(i) ? WriteAndWait(g_clients[i], szText, cb) : ERROR_SUCCESS;
    if (dwErr == ERROR_NO_DATA)  // the client has closed its end
        MarkGone(i);
    LeaveCriticalSection(&g_csWrite[i]);
    if (dwErr != ERROR_SUCCESS && dwErr != ERROR_NO_DATA) {
        WriteFailure(szText, dwErr);
        MarkGone(i);
    }
}

void TellAll(const char* szText)
{
    DWORD cb = (DWORD)lstrlenA(szText);
    // The count is read on every round: a client published while this
    // broadcast waits on a slow reader still receives the text.
    for (UINT i = 0; i < PublishedCount(); i++)
        TellOne(i, szText, cb);
    InvalidateRect(g_hMainWnd, NULL, TRUE);
}
