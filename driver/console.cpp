// A console program of the build run with its standard streams in pipes of
// this process, as a user types into and reads its console.
#include "wintest.h"

#include <algorithm>

namespace wt {

ConsoleProcess::ConsoleProcess(const std::string& exeName, const std::string& args,
                               bool separateErrors)
{
    Start(exeName, args, separateErrors, nullptr);
}

ConsoleProcess::ConsoleProcess(const std::string& exeName, const std::string& args,
                               const CallPlan& plan)
{
    Start(exeName, args, false, &plan);
}

void ConsoleProcess::Start(const std::string& exeName, const std::string& args,
                           bool separateErrors, const CallPlan* plan)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, NULL, TRUE};
    HANDLE inRead, outWrite, errWrite = NULL;
    CreatePipe(&inRead, &m_in, &sa, 0);
    CreatePipe(&m_out, &outWrite, &sa, 0);
    SetHandleInformation(m_in, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
    if (separateErrors) {
        CreatePipe(&m_err, &errWrite, &sa, 0);
        SetHandleInformation(m_err, HANDLE_FLAG_INHERIT, 0);
    }
    // Built up by appending: gcc 12 warns (wrongly) on "\"" + std::string.
    std::string cmd = BinDir();
    cmd.insert(0, 1, '"');
    cmd.append("\\").append(exeName).append("\" ").append(args);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    // Else one stream, in order, as a console shows them.
    si.hStdError = separateErrors ? errWrite : outWrite;
    // With a plan it starts suspended, until the probe has carried it out.
    CreateProcessA(NULL, cmd.data(), NULL, NULL, TRUE, plan ? CREATE_SUSPENDED : 0, NULL, NULL,
                   &si, &m_pi);
    for (HANDLE h : {inRead, outWrite, errWrite})
        if (h)
            CloseHandle(h);
    if (plan && m_pi.hProcess)
        StartProbed(m_probe, m_pi, exeName, *plan);
}

ConsoleProcess::~ConsoleProcess()
{
    if (m_pi.hProcess && WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_pi.hProcess, 1);
    CloseInput();
    for (HANDLE h : {m_out, m_err, m_pi.hProcess, m_pi.hThread})
        if (h)
            CloseHandle(h);
}

void ConsoleProcess::Type(const std::string& line)
{
    DWORD n;
    WriteFile(m_in, line.data(), (DWORD)line.size(), &n, NULL);
    WriteFile(m_in, "\n", 1, &n, NULL);
}

void ConsoleProcess::CloseInput()
{
    if (m_in)
        CloseHandle(m_in);
    m_in = NULL;
}

bool ConsoleProcess::Shows(const std::string& line, int count)
{
    const std::string key = line + "\r\n";
    return WaitFor([&] {
        Drain();
        int seen = 0;
        size_t pos = 0;
        while ((pos = m_text.find(key, pos)) != std::string::npos)
            if (pos == 0 || m_text[pos - 1] == '\n')
                seen++, pos += key.size();
            else
                pos++;
        return seen >= count;
    });
}

DWORD ConsoleProcess::Exit()
{
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(m_pi.hProcess, kTimeout) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_pi.hProcess, &code);
    Drain();
    return code;
}

// What the pipe holds now, appended to text; it never waits.
static void ReadWaiting(HANDLE hPipe, std::string& text)
{
    DWORD avail = 0;
    while (hPipe && PeekNamedPipe(hPipe, NULL, 0, NULL, &avail, NULL) && avail > 0) {
        char buf[4096];
        DWORD n = 0;
        ReadFile(hPipe, buf, std::min<DWORD>(avail, sizeof buf), &n, NULL);
        text.append(buf, n);
    }
}

void ConsoleProcess::Drain()
{
    ReadWaiting(m_out, m_text);
    ReadWaiting(m_err, m_errors);
}

}  // namespace wt
