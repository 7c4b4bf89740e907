// Shared by the tests of the single-command programs (hellobeep, mkfolder,
// dirmove): what a message box shows, and the entries they work on at the
// top of the private prefix's drive C:.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wintest.h"

namespace sc {

// One line for a message box of app: caption, text, icon, push buttons,
// owner and whether the main window is disabled under it, e.g.
//   "Done" / "create the directory." / information / buttons 1 / owned, modal
std::string DescribeBox(const wt::App& app, HWND box);
// The next box of app once `previous` (NULL for none) is gone; NULL if none
// comes within the time limit.
HWND NextBox(const wt::App& app, HWND previous);
// Clicks a button of the box and waits until the box is gone.
bool CloseBox(HWND box, int id);
// The caption MessageBoxA gives a box whose caption is NULL, as shown by
// a box of this process (same system, same user language); "(no box)" when
// none shows.
std::string DefaultCaption();

// Entries at the top of C: that a test makes or the program under test
// touches: absent before each test and removed after it, pass or fail.
class CDriveTest : public testing::Test {
protected:
    explicit CDriveTest(std::vector<std::string> paths) : m_paths(std::move(paths)) {}
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<std::string> m_paths;
};

}  // namespace sc
