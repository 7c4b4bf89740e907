// The driver's client of a message-mode named pipe, opened overlapped so
// that a receive can wait with a time limit.
#include "wintest.h"

#include <winternl.h>

#include <algorithm>

namespace wt {

PipeClient::PipeClient(const char* name)
{
    m_hRead = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hWrite = CreateEventA(NULL, TRUE, FALSE, NULL);
    // What a client of another account may ask for (GENERIC_WRITE holds
    // FILE_CREATE_PIPE_INSTANCE, which such a client is not granted); the
    // server may identify the client but not act as it.
    m_h = CreateFileA(name, GENERIC_READ | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES, 0, NULL,
                      OPEN_EXISTING,
                      FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, NULL);
    m_openError = m_h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (m_h != INVALID_HANDLE_VALUE && !SetNamedPipeHandleState(m_h, &mode, NULL, NULL)) {
        // In byte mode messages would run together: not open for a test.
        m_openError = GetLastError();
        Close();
    }
}

PipeClient::~PipeClient()
{
    Close();
    CloseHandle(m_hRead);
    CloseHandle(m_hWrite);
}

void PipeClient::Close()
{
    if (m_h != INVALID_HANDLE_VALUE)
        CloseHandle(m_h);
    m_h = INVALID_HANDLE_VALUE;
}

// Starts an overlapped transfer on ov (one thread may send while another
// receives); false when it failed at once (m_error says why).
bool PipeClient::Begin(bool write, void* buf, DWORD cb, OVERLAPPED* ov)
{
    DWORD done = 0;
    BOOL ok = write ? WriteFile(m_h, buf, cb, &done, ov) : ReadFile(m_h, buf, cb, &done, ov);
    if (!ok && GetLastError() != ERROR_IO_PENDING) {
        m_error = GetLastError();
        return false;
    }
    return true;
}

// Waits up to timeout ms for the transfer begun on ov; on timeout it is
// cancelled. The byte count, or -1 (m_error says why).
long PipeClient::End(OVERLAPPED* ov, DWORD timeout)
{
    DWORD done = 0;
    if (WaitForSingleObject(ov->hEvent, timeout) != WAIT_OBJECT_0) {
        CancelIoEx(m_h, ov);
        GetOverlappedResult(m_h, ov, &done, TRUE);
        m_error = WAIT_TIMEOUT;
        return -1;
    }
    if (!GetOverlappedResult(m_h, ov, &done, FALSE)) {
        m_error = GetLastError();
        return -1;
    }
    m_error = 0;
    return (long)done;
}

long PipeClient::Transfer(bool write, void* buf, DWORD cb, DWORD timeout)
{
    OVERLAPPED ov{};
    ov.hEvent = write ? m_hWrite : m_hRead;  // a send and a receive may overlap
    return Begin(write, buf, cb, &ov) ? End(&ov, timeout) : -1;
}

bool PipeClient::Send(const std::string& bytes, DWORD timeout)
{
    return Transfer(true, (void*)bytes.data(), (DWORD)bytes.size(), timeout) == (long)bytes.size();
}

bool PipeClient::SendLater(const std::string& bytes)
{
    m_later = bytes;
    m_laterOv = OVERLAPPED{};
    m_laterOv.hEvent = m_hWrite;
    return Begin(true, m_later.data(), (DWORD)m_later.size(), &m_laterOv);
}

bool PipeClient::SendDone(DWORD timeout)
{
    return End(&m_laterOv, timeout) == (long)m_later.size();
}

bool PipeClient::Recv(std::string* msg, DWORD timeout)
{
    char buf[4096];
    long n = Transfer(false, buf, sizeof buf, timeout);
    if (n < 0)
        return false;
    msg->assign(buf, (size_t)n);
    return true;
}

std::string PipeClient::Next(DWORD timeout)
{
    std::string msg;
    if (!Recv(&msg, timeout))
        return "<error " + std::to_string(m_error) + ">";
    return msg;
}

DWORD PipeClient::Queued() const
{
    DWORD total = 0;
    PeekNamedPipe(m_h, NULL, 0, NULL, &total, NULL);
    return total;
}

namespace {

// The system's handle table (NtQuerySystemInformation,
// SystemExtendedHandleInformation): one entry per handle of every process.
constexpr int kSystemExtendedHandleInformation = 64;
constexpr NTSTATUS kStatusInfoLengthMismatch = (NTSTATUS)0xC0000004;
struct HandleEntry {
    PVOID object;
    ULONG_PTR pid;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
struct HandleTable {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};

std::vector<BYTE> SystemHandles()
{
    using Query = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = (Query)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation");
    std::vector<BYTE> table(1 << 16);
    for (;;) {
        ULONG needed = 0;
        NTSTATUS status = query(kSystemExtendedHandleInformation, table.data(), (ULONG)table.size(), &needed);
        if (status != kStatusInfoLengthMismatch)
            return status == 0 ? table : std::vector<BYTE>{};
        table.resize(std::max<size_t>(needed, 2 * table.size()));
    }
}

}  // namespace

DWORD HandleCount(HANDLE hProcess)
{
    std::vector<BYTE> bytes = SystemHandles();
    if (bytes.empty())
        return 0;
    const HandleTable* table = (const HandleTable*)bytes.data();
    DWORD pid = GetProcessId(hProcess), n = 0;
    for (ULONG_PTR i = 0; i < table->count; i++)
        n += table->entries[i].pid == pid;
    return n;
}

std::vector<ACCESS_MASK> PipeClientAccess(HANDLE hProcess, DWORD serverPid)
{
    std::vector<ACCESS_MASK> access;
    std::vector<BYTE> bytes = SystemHandles();
    if (bytes.empty())
        return access;
    const HandleTable* table = (const HandleTable*)bytes.data();
    DWORD pid = GetProcessId(hProcess);
    for (ULONG_PTR i = 0; i < table->count; i++) {
        const HandleEntry& e = table->entries[i];
        HANDLE h;
        if (e.pid != pid || !DuplicateHandle(hProcess, (HANDLE)e.handle, GetCurrentProcess(), &h, 0,
                                             FALSE, DUPLICATE_SAME_ACCESS))
            continue;
        ULONG server = 0;
        if (GetFileType(h) == FILE_TYPE_PIPE && GetNamedPipeServerProcessId(h, &server) &&
            server == serverPid)
            access.push_back(e.access);
        CloseHandle(h);
    }
    return access;
}

}  // namespace wt
