// The frame clock and the tick count, on the host's virtual clock (moved only by retraces).
#include <gtest/gtest.h>

#include "sdk/host.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/platform/lplatform.h"

namespace {

TEST(Timer, SecondsCountFromTheFirstCallAndTicksFromTheTimeBase) {
    sdkhost::config().clock = sdkhost::Clock::Virtual;
    lPlatform_Init();
    ASSERT_GT(OSGetTime(), 0) << "start-up has waited for retraces";

    EXPECT_EQ(0.0f, lPlatform_GetSeconds()) << "the first call takes the base";
    u32 ticks = lPlatform_TickCount();
    EXPECT_EQ((u32)(OSGetTime() / (OS_BUS_CLOCK / 4000)), ticks) << "since the time base, not the first call";

    // 60 retraces at 59.94 Hz: a little over a second.
    for (int i = 0; i < 60; ++i) VIWaitForRetrace();
    EXPECT_NEAR(60.0 / 59.94, lPlatform_GetSeconds(), 1e-4);
    u32 elapsed = lPlatform_TickCount() - ticks;
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LE(elapsed, 1002u);
}

} // namespace
