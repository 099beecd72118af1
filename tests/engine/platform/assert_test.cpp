/*
 * Drives the assertion report in child processes, since a failed assertion ends the program. Three
 * tests match the child's printed text against a regular expression. The last installs its own
 * panic handler, which turns the number of listed stack frames into the exit code, so the parent
 * can check a count as well as a text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "sdk/host.h"
#include "tarko/platform/lplatform.h"

namespace {

TEST(AssertDeathTest, PrintsTheReportAndHalts) {
    EXPECT_DEATH(lPlatform_FailAssert("CheckReserveGrow", "larray.h", 347,
                                      "!( \"lArray::CheckReserveGrow: Cannot grow a fixed memory array\" )"),
                 "Assert\n"
                 "Assertion : !\\( \"lArray::CheckReserveGrow: Cannot grow a fixed memory array\" \\)\n"
                 "File      : larray.h\n"
                 "Line      : 347\n"
                 "Function  : CheckReserveGrow\n"
                 "(.|\n)*Address:    Back Chain LR Save\n"
                 "(.|\n)*in \"lwiidebug\" on line 60");
}

TEST(AssertDeathTest, NullTextsPrintAsNull) {
    EXPECT_DEATH(lPlatform_FailAssert(nullptr, nullptr, 1, nullptr),
                 "Assertion : NULL\nFile      : NULL\nLine      : 1\nFunction  : NULL\n");
}

TEST(AssertDeathTest, FailedConditionReportsItsExpression) {
    int value = 3;
    EXPECT_DEATH(lAssert(value == 4), "Assertion : value == 4\n");
}

// Counts the back-chain lines of the panic message and leaves with that count.
void exitWithFrameCount(const char*, int, const char* message) {
    std::string text(message);
    int frames = 0;
    // Counting starts at the heading of the back chain, so earlier text adds nothing; i + 1 steps
    // past the match just counted.
    for (size_t i = text.find("LR Save\n"); (i = text.find(": 0x", i + 1)) != std::string::npos;) ++frames;
    _exit(frames);
}

__attribute__((noinline)) int recurseThenAssert(int depth) {
    // The volatile store and the addition after the call keep each level's frame on the stack; a
    // tail call would leave fewer to list.
    volatile int keep = 0;
    if (depth < 0) return 0;
    if (depth > 0) {
        keep = recurseThenAssert(depth - 1);
    } else {
        lPlatform_FailAssert("recurseThenAssert", __FILE__, __LINE__, "deep");
    }
    return keep + 1;
}

TEST(AssertDeathTest, BackChainListsAtMost16Frames) {
    // Depths 40 down to 0 make 41 nested calls, well over the limit, so an exit code of 16 shows
    // the list being cut.
    EXPECT_EXIT(
        {
            sdkhost::setPanicHandler(exitWithFrameCount);
            recurseThenAssert(40);
        },
        testing::ExitedWithCode(16), "");
}

} // namespace
