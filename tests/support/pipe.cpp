// Test support: a client of a message-mode named pipe, opened overlapped so
// that a receive can wait with a time limit.
#include "wintest.h"

namespace wt {

PipeClient::PipeClient(const char* name)
{
    m_hRead = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hWrite = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                      FILE_FLAG_OVERLAPPED, NULL);
    m_openError = m_h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (m_h != INVALID_HANDLE_VALUE) {
        DWORD mode = PIPE_READMODE_MESSAGE;
        SetNamedPipeHandleState(m_h, &mode, NULL, NULL);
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

// Starts an overlapped transfer (one thread may send while another
// receives) and waits for it up to timeout ms; on
// timeout the transfer is cancelled. The byte count, or -1 (m_error says why).
long PipeClient::Transfer(bool write, void* buf, DWORD cb, DWORD timeout)
{
    OVERLAPPED ov{};
    ov.hEvent = write ? m_hWrite : m_hRead;  // a send and a receive may overlap
    DWORD done = 0;
    BOOL ok = write ? WriteFile(m_h, buf, cb, &done, &ov) : ReadFile(m_h, buf, cb, &done, &ov);
    if (!ok && GetLastError() != ERROR_IO_PENDING) {
        m_error = GetLastError();
        return -1;
    }
    if (WaitForSingleObject(ov.hEvent, timeout) != WAIT_OBJECT_0) {
        CancelIoEx(m_h, &ov);
        GetOverlappedResult(m_h, &ov, &done, TRUE);
        m_error = WAIT_TIMEOUT;
        return -1;
    }
    if (!GetOverlappedResult(m_h, &ov, &done, FALSE)) {
        m_error = GetLastError();
        return -1;
    }
    m_error = 0;
    return (long)done;
}

bool PipeClient::Send(const std::string& bytes, DWORD timeout)
{
    return Transfer(true, (void*)bytes.data(), (DWORD)bytes.size(), timeout) == (long)bytes.size();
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

}  // namespace wt
