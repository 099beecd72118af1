// Drawing before GXInit is refused without touching memory. This file holds one test in a
// program of its own, so that GX has certainly not been started.
#include <gtest/gtest.h>

#include "gx_internal.h"
#include "sdk/gx.h"

TEST(GxBeforeInit, DrawsAndCopiesAreRefused) {
    ASSERT_EQ(GXGetCPUFifo(), nullptr);
    static u8 buffer[16];
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    long before = sdkhost::internal::gxRefusedCount();
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXPosition3f32(0, 0, 0);
    GXPosition3f32(1, 0, 0);
    GXPosition3f32(0, 1, 0);
    GXEnd();
    EXPECT_GT(sdkhost::internal::gxRefusedCount(), before);
    GXCopyDisp(buffer, TRUE);
    GXCopyTex(buffer, GX_TRUE);
    int w = 0, h = 0;
    EXPECT_EQ(sdkhost::internal::displayBuffer(buffer, &w, &h), nullptr);
}
