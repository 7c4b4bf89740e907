// Memory in another process, for the control messages whose lParam points
// to a record: Wine does not carry those across processes.
#include "wintest.h"

#include <commctrl.h>

#include <cstddef>

namespace wt {

RemoteMemory::RemoteMemory(DWORD pid, size_t cb) : m_cb(cb)
{
    m_hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_hProcess)
        m_remote = VirtualAllocEx(m_hProcess, NULL, cb, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory()
{
    if (m_remote)
        VirtualFreeEx(m_hProcess, m_remote, 0, MEM_RELEASE);
    if (m_hProcess)
        CloseHandle(m_hProcess);
}

bool RemoteMemory::Write(const void* data, size_t cb, size_t offset)
{
    return m_remote && offset + cb <= m_cb &&
           WriteProcessMemory(m_hProcess, (BYTE*)m_remote + offset, data, cb, NULL);
}

bool RemoteMemory::Read(void* data, size_t cb, size_t offset) const
{
    return m_remote && offset + cb <= m_cb &&
           ReadProcessMemory(m_hProcess, (const BYTE*)m_remote + offset, data, cb, NULL);
}

namespace {
DWORD ProcessOf(HWND hwnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}
}  // namespace

LRESULT SendWithRecord(HWND hwnd, UINT msg, WPARAM wParam, void* record, size_t cb)
{
    RemoteMemory mem(ProcessOf(hwnd), cb);
    if (!mem.Write(record, cb))
        return 0;
    LRESULT r = SendMessageA(hwnd, msg, wParam, (LPARAM)mem.Ptr());
    mem.Read(record, cb);
    return r;
}

std::string StatusText(HWND hStatus, int part)
{
    char buf[256] = "";
    SendWithRecord(hStatus, SB_GETTEXTA, part, buf, sizeof buf - 1);
    return buf;
}

namespace {
// Asks a control for an item record whose pszText points to a buffer: the
// record and the buffer go over in one block, pszText pointing into it.
template <class Item>
std::string ItemText(HWND hwnd, UINT msg, WPARAM wParam, Item item)
{
    struct Block {
        Item item;
        char text[128];
    } block{item, {}};
    RemoteMemory mem(ProcessOf(hwnd), sizeof block);
    block.item.pszText = (LPSTR)((BYTE*)mem.Ptr() + offsetof(Block, text));
    block.item.cchTextMax = sizeof block.text;
    if (!mem.Write(&block, sizeof block) || !SendMessageA(hwnd, msg, wParam, (LPARAM)mem.Ptr()) ||
        !mem.Read(&block, sizeof block))
        return "";
    block.text[sizeof block.text - 1] = 0;
    return block.text;
}
}  // namespace

std::string TreeItemText(HWND hTree, HTREEITEM hItem)
{
    TVITEMA item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    return ItemText(hTree, TVM_GETITEMA, 0, item);
}

std::string TabItemText(HWND hTab, int index)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    return ItemText(hTab, TCM_GETITEMA, index, item);
}

RECT ToolbarButtonRect(HWND hToolbar, int idCommand)
{
    RECT rc = {};
    SendWithRecord(hToolbar, TB_GETRECT, idCommand, &rc);
    return rc;
}

std::vector<HWND> ShownToolTips(HWND hwndOwner)
{
    DWORD pid = ProcessOf(hwndOwner);
    std::vector<HWND> found;
    for (HWND h = GetTopWindow(NULL); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (ProcessOf(h) == pid && IsWindowVisible(h) && ClassName(h) == TOOLTIPS_CLASSA)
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
    RemoteMemory mem(ProcessOf(hTip), sizeof block);
    block.ti.cbSize = sizeof block.ti;
    if (!mem.Write(&block, sizeof block) ||
        !SendMessageA(hTip, TTM_GETCURRENTTOOLA, 0, (LPARAM)mem.Ptr()) ||
        !mem.Read(&block.ti, sizeof block.ti))
        return "";
    block.ti.lpszText = (LPSTR)((BYTE*)mem.Ptr() + offsetof(Block, szText));
    mem.Write(&block.ti, sizeof block.ti);
    SendMessageA(hTip, TTM_GETTEXTA, sizeof block.szText, (LPARAM)mem.Ptr());
    mem.Read(block.szText, sizeof block.szText, offsetof(Block, szText));
    block.szText[sizeof block.szText - 1] = 0;
    return block.szText;
}

}  // namespace wt
