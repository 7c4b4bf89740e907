// The dialog procedure of "TestDialog", for the tests that run it in-process.
#pragma once

#include <windows.h>

INT_PTR CALLBACK TrackDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
