// The server's client table and the routines its threads share.
#pragma once

#include <windows.h>

constexpr UINT MAX_CLIENTS = 100;     // records in the table, pipe instances at once
constexpr DWORD PIPE_BUFSIZE = 1000;  // pipe buffers and each thread's read buffer
constexpr int NAME_CHARS = 27;        // characters of a name that are kept

struct ClientRecord {
    HANDLE hPipe;        // server end of the client's instance
    HANDLE hEvent;       // manual-reset event on which writes complete
    OVERLAPPED overlap;  // used by every write to this client
    BOOL fLive;          // nonzero until the client is found gone
    char szName[NAME_CHARS + 1];
};

extern HINSTANCE g_hInst;
extern HWND g_hMainWnd;
extern ClientRecord g_clients[MAX_CLIENTS];
// Records in use. Raised only by PublishClient, after the record is complete.
extern volatile LONG g_clientCount;

// Guards fLive and szName of every record: the painter reads them while
// pipe threads write them. Held only around those fields, never while waiting.
extern CRITICAL_SECTION g_csNameAndLive;
// One per record: held by whoever writes to that client, for the write and
// its wait, so that writes to one client go one at a time.
extern CRITICAL_SECTION g_csWrite[MAX_CLIENTS];

// Prepares the locks; before the first pipe thread starts.
void InitClientTable();
// g_clientCount read so that the records it counts are seen complete.
UINT PublishedCount();
// Raises g_clientCount by one with a full barrier, publishing the record.
void PublishClient();
BOOL IsLive(UINT i);
void MarkGone(UINT i);

DWORD WINAPI ServerProc(LPVOID lpParam);
// Starts a ServerProc thread for hwnd; a failure shows the set-up box.
void StartPipeThread(HWND hwnd);
// A failed set-up call of a pipe thread: a box "Error: <call>() <code>".
void SetupFailure(HWND hwnd, const char* szCall);
// Room for the pipe's DACL: four ACEs, each with a SID of at most
// SECURITY_MAX_SID_SIZE bytes.
constexpr DWORD ACL_BYTES = sizeof(ACL) + 4 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE);
// Fills pSD with the pipe's DACL, built in pAcl (ACL_BYTES): false after
// the box of the call that failed (pipesecurity.cpp).
bool BuildPipeSecurity(HWND hwnd, PSECURITY_DESCRIPTOR pSD, PACL pAcl);
void TellAll(const char* szText);
