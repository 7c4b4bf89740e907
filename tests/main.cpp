// main of every test program: GoogleTest, plus a screenshot of the screen
// at a test's first failed assertion, while the program under test still
// shows what went wrong.
#include <gtest/gtest.h>

#include <cstdio>

#include "wintest.h"

namespace {
class ScreenshotOnFailure : public testing::EmptyTestEventListener {
    std::string m_taken;

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        if (!result.failed() || !info)
            return;
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        if (name == m_taken)
            return;
        m_taken = name;
        std::string path = wt::FailureFile(name, ".png");
        if (wt::SaveScreenshot(NULL, path))
            printf("screenshot: %s\n", path.c_str());
    }
};
// A lambda cannot be the filter: on x86 the filter is WINAPI (__stdcall).
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* ep)
{
    fprintf(stderr, "crashed: exception 0x%08lx\n", (unsigned long)ep->ExceptionRecord->ExceptionCode);
    fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}
}  // namespace

int main(int argc, char** argv)
{
    // A crash (a stack guard's among them) ends the test program at once,
    // failing its tests, instead of waiting in the system's crash dialog.
    SetUnhandledExceptionFilter(EndOnCrash);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotOnFailure);
    return RUN_ALL_TESTS();
}
