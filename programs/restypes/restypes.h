// The routines of restypes besides its window procedure: the resource-type
// enumeration callback and the version-information About box.
#pragma once

#include <windows.h>

extern HWND g_hList;

BOOL CALLBACK AddTypeToList(HMODULE hModule, LPSTR lpType, LONG_PTR lParam);
INT_PTR CALLBACK VersionAboutDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
