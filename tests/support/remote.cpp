// Messages whose pointers Windows does not carry across processes: the
// record goes into the target's memory (VirtualAllocEx), the message points
// there, and the answer is read back (ReadProcessMemory). The records have
// the test's own layout: it drives programs of its own architecture.
#include "wintest.h"

#include <commctrl.h>

namespace wt {

RemoteMemory::RemoteMemory(HWND hwndOwner, size_t cb) : m_cb(cb)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwndOwner, &pid);
    m_hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_hProcess)
        m_p = VirtualAllocEx(m_hProcess, NULL, cb, MEM_COMMIT, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory()
{
    if (m_p)
        VirtualFreeEx(m_hProcess, m_p, 0, MEM_RELEASE);
    if (m_hProcess)
        CloseHandle(m_hProcess);
}

bool RemoteMemory::Write(size_t offset, const void* data, size_t cb)
{
    return m_p && offset + cb <= m_cb &&
           WriteProcessMemory(m_hProcess, (BYTE*)m_p + offset, data, cb, NULL);
}

bool RemoteMemory::Read(size_t offset, void* data, size_t cb) const
{
    return m_p && offset + cb <= m_cb &&
           ReadProcessMemory(m_hProcess, (BYTE*)m_p + offset, data, cb, NULL);
}

RECT ToolbarButtonRect(HWND hToolbar, int idCommand)
{
    RECT rc = {};
    RemoteMemory mem(hToolbar, sizeof rc);
    if (SendMessageA(hToolbar, TB_GETRECT, idCommand, (LPARAM)mem.Ptr()))
        mem.Read(0, &rc, sizeof rc);
    return rc;
}

std::vector<HWND> ShownToolTips(HWND hwndOwner)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwndOwner, &pid);
    std::vector<HWND> found;
    for (HWND h = GetTopWindow(NULL); h; h = GetWindow(h, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid && IsWindowVisible(h) && ClassName(h) == TOOLTIPS_CLASSA)
            found.push_back(h);
    }
    return found;
}

std::string ToolTipText(HWND hTip)
{
    // The tool the tooltip shows now, then its text. A callback tool's text
    // is asked of its owner again (TTN_NEEDTEXTA), as for showing it.
    struct Block {
        TOOLINFOA ti;
        char szText[256];
    } block{};
    RemoteMemory mem(hTip, sizeof block);
    block.ti.cbSize = sizeof block.ti;
    if (!mem.Write(0, &block, sizeof block) ||
        !SendMessageA(hTip, TTM_GETCURRENTTOOLA, 0, (LPARAM)mem.Ptr()) ||
        !mem.Read(0, &block.ti, sizeof block.ti))
        return "";
    block.ti.lpszText = (LPSTR)((BYTE*)mem.Ptr() + offsetof(Block, szText));
    mem.Write(0, &block.ti, sizeof block.ti);
    SendMessageA(hTip, TTM_GETTEXTA, sizeof block.szText, (LPARAM)mem.Ptr());
    mem.Read(offsetof(Block, szText), block.szText, sizeof block.szText);
    block.szText[sizeof block.szText - 1] = 0;
    return block.szText;
}

}  // namespace wt
