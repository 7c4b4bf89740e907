// The application frame shared by the window programs: WinMain registers the
// class, creates the main window and runs the message loop; each program
// supplies one FrameParams row (g_frame), its window procedure and resources.
#pragma once

#include <windows.h>

enum FrameVariant {
    FRAME_A,  // registers by the Windows version; class record has the instance
    FRAME_B   // always RegisterWndClass; class record has a NULL instance
};

struct FrameParams {
    FrameVariant variant;
    const char* szClassName;   // also names the menu and the class icon
    const char* szTitle;       // code page 1255 bytes
    WNDPROC lpfnWndProc;
    void (*InitInstance)(HWND hWnd);  // steps before ShowWindow; may be NULL
};

extern const FrameParams g_frame;  // defined by each program
extern HINSTANCE g_hInst;

int RegisterWndClass(const WNDCLASSA* lpwc);

// The number of elements of an array, as a constant: std::size without the
// C++ library, which not every Windows toolchain has for these programs.
template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N])
{
    return N;
}
INT_PTR CALLBACK AboutDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Variant A's choice. Bit 31 of GetVersion is set outside the NT family; of
// those, only the Windows 95 family (major version 4 or more) has
// RegisterClassExA and small icons, while Win32s has neither.
constexpr bool UseExtendedRegistration(DWORD dwVersion)
{
    return (dwVersion & 0x80000000u) != 0 && LOBYTE(LOWORD(dwVersion)) >= 4;
}
