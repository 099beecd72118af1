#include <gtest/gtest.h>
#include <unistd.h>

#include "sdk/host.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

namespace {

// The platform starts once a process (it may start before main) and has no end short of the
// process's. Each test finds it as start-up leaves it: the display blank until the first frame
// (the video interface as it starts, the first frame still to come), and the mode of the
// configuration; the configuration a test changed is put back after it.
class Platform : public ::testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        m_config = sdkhost::config();
        VIInit();
        MyDemoFirstFrame = true;
    }
    void TearDown() override {
        sdkhost::config() = m_config;
        MyDemoSetRenderMode(nullptr);
    }

private:
    sdkhost::Config m_config = {};
};
using PlatformDeathTest = Platform;

TEST_F(Platform, SecondInitChangesNothing) {
    ASSERT_TRUE(s_bDEMOInit);
    GXRenderModeObj mode = *Rmode;
    void* fb1 = MyDemoFrameBuffer1;
    void* fb2 = MyDemoFrameBuffer2;
    void* current = MyDemoCurrentBuffer;
    MEMHeapHandle heap1 = MyDemoHeap1;
    void* arenaLo = OSGetMEM1ArenaLo();
    long presented = sdkhost::presentedFrames();

    lPlatform_Init();

    EXPECT_EQ(memcmp(&mode, Rmode, sizeof mode), 0);
    EXPECT_EQ(fb1, MyDemoFrameBuffer1);
    EXPECT_EQ(fb2, MyDemoFrameBuffer2);
    EXPECT_EQ(current, MyDemoCurrentBuffer);
    EXPECT_EQ(heap1, MyDemoHeap1);
    EXPECT_EQ(arenaLo, OSGetMEM1ArenaLo());
    EXPECT_EQ(presented, sdkhost::presentedFrames());
}

TEST_F(Platform, MemoryIsLaidOutAsFifoThenTwoFrameBuffersThenHeaps) {
    EXPECT_EQ((uintptr_t)MyDemoFifoBuffer % 32, 0u);
    EXPECT_EQ((u8*)MyDemoFrameBuffer1, (u8*)MyDemoFifoBuffer + 0x40000);
    EXPECT_EQ(allocatedFrameBufferSize, 640u * Rmode->xfbHeight * 2);
    EXPECT_GE((u8*)MyDemoFrameBuffer2, (u8*)MyDemoFrameBuffer1 + allocatedFrameBufferSize);
    EXPECT_EQ((uintptr_t)MyDemoFrameBuffer2 % 32, 0u);
    // The heaps own the rest of both arenas.
    EXPECT_EQ(OSGetMEM1ArenaLo(), OSGetMEM1ArenaHi());
    EXPECT_EQ(OSGetMEM2ArenaLo(), OSGetMEM2ArenaHi());
    void* a = MEMAllocFromAllocator(&MyDemoAllocator2, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((uintptr_t)a % 32, 0u);
    MEMFreeToAllocator(&MyDemoAllocator2, a);
}

TEST_F(Platform, EveryTvFormatGivesThe640x480Surface) {
    struct Case {
        u32 format;
        u16 xfbHeight, viYOrigin, viHeight;
    };
    // NTSC keeps its table with only the overscan trim; the PAL family gets the 526-line display.
    const Case cases[] = {
        {VI_NTSC, 480, 8, 464},
        {VI_PAL, 526, 24, 526},
        {VI_MPAL, 526, 24, 526},
        {VI_EURGB60, 526, 24, 526},
    };
    for (const Case& c : cases) {
        sdkhost::config().tvFormat = c.format;
        MyDemoSetRenderMode(nullptr);
        EXPECT_EQ(Rmode, &Rmodeobj);
        EXPECT_EQ(s_curMode, Rmode);
        EXPECT_EQ(MyDemoGetWidth(), 640u) << c.format;
        EXPECT_EQ(MyDemoGetHeight(), 480u) << c.format;
        EXPECT_EQ(Rmode->xfbHeight, c.xfbHeight) << c.format;
        EXPECT_EQ(Rmode->viYOrigin, c.viYOrigin) << c.format;
        EXPECT_EQ(Rmode->viHeight, c.viHeight) << c.format;
        EXPECT_EQ(MyDemoGetFormat(), 0);
    }
}

TEST_F(Platform, FormatIsTwoExactlyForAntiAliasedModes) {
    GXRenderModeObj saved = *Rmode;
    GXRenderModeObj aa = saved;
    aa.aa = 1;
    MyDemoSetRenderMode(&aa);
    EXPECT_EQ(MyDemoGetFormat(), 2);
    MyDemoSetRenderMode(&saved);
    EXPECT_EQ(MyDemoGetFormat(), 0);
}

TEST_F(PlatformDeathTest, UnknownTvFormatHalts) {
    EXPECT_DEATH(
        {
            sdkhost::config().tvFormat = 3;
            MyDemoSetRenderMode(nullptr);
        },
        "MyDemoInit: invalid TV format\n in \"lwiisupport\" on line 182");
}

// Laying memory out again after start-up finds the first arena empty: the frame buffers end
// above its high end, which start-up must refuse rather than make a heap of the wrapped size.
TEST_F(PlatformDeathTest, AFirstArenaTooSmallForTheFrameBuffersHalts) {
    EXPECT_DEATH(MyDemoConfigureMem(), "MEM1 heap allocation error.\n in \"lwiisupport\" on line 272");
}

TEST_F(PlatformDeathTest, ReInitRefusesAModeWithLargerFrameBuffers) {
    GXRenderModeObj big = *Rmode;
    big.xfbHeight = 600;
    EXPECT_DEATH(MyDemoReInit(&big), "larger frame buffers");
}

TEST_F(Platform, FirstFrameUnblanksTheDisplayAndLaterOnesDoNot) {
    ASSERT_TRUE(MyDemoFirstFrame);
    long before = sdkhost::presentedFrames();
    MyDemoBeforeRender();
    MyDemoDoneRender();
    EXPECT_FALSE(MyDemoFirstFrame);
    EXPECT_EQ(sdkhost::presentedFrames(), before + 1);

    // Blank the display again: a later frame must leave it blank.
    VISetBlack(TRUE);
    MyDemoBeforeRender();
    MyDemoDoneRender();
    EXPECT_EQ(sdkhost::presentedFrames(), before + 1);
}

TEST_F(Platform, FramesAlternateBetweenTheTwoBuffersOnePerRetrace) {
    void* first = MyDemoCurrentBuffer;
    u32 retraces = VIGetRetraceCount();
    OSTime t0 = OSGetTime();
    MyDemoDoneRender();
    EXPECT_NE(MyDemoCurrentBuffer, first);
    MyDemoDoneRender();
    EXPECT_EQ(MyDemoCurrentBuffer, first);
    EXPECT_EQ(VIGetRetraceCount(), retraces + 2);
    // The virtual clock moves two retraces of 1/59.94 s.
    EXPECT_NEAR((double)(OSGetTime() - t0) / OS_TIMER_CLOCK, 2 / 59.94, 1e-6);
}

// A spent budget is the host asking the program to end, for good: the test plays it out in a
// child process, which ends with the number of frames it rendered, or 100 when the answer went
// back to going on.
TEST_F(PlatformDeathTest, ProcessAnswersZeroOnceTheFrameBudgetIsSpent) {
    EXPECT_EXIT(
        {
            sdkhost::config().frameBudget = sdkhost::presentedFrames() + 2;
            int frames = 0;
            while (lPlatform_Process() && frames < 10) {
                MyDemoDoneRender();
                MyDemoBeforeRender();
                ++frames;
            }
            _exit(lPlatform_Process() ? 100 : frames);
        },
        ::testing::ExitedWithCode(2), "");
}

} // namespace
