// Texture resources: creation, levels, sharing, and binding to the texture stages.
#include <gtest/gtest.h>
#include <string.h>

#include "sdk/mem.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"

using namespace Tarko_lib;

namespace {

class Texture : public testing::Test {
protected:
    void SetUp() override { lPlatform_Init(); }
    RcPtr<lrTextureResourceWII>& stage(int i) { return lRenderWII_Private::m_renderState.textureRef[i]; }
};

TEST_F(Texture, OnlyTheGpuImageTypesAreAccepted) {
    for (int type = -1; type <= 45; ++type) {
        lrTextureResourceWII* t = lrTextureResourceWII::CreateTexture(8, 8, 1, (lIMAGE_TYPE)type);
        const bool accepted = type == L_IMAGE_PAL_8 || type == L_IMAGE_BGR_565 || type == L_IMAGE_BGRA_8888 ||
                              type == L_IMAGE_ARGB_8888 || type == L_IMAGE_ABGR_8888;
        EXPECT_EQ(t != nullptr, accepted) << "type " << type;
        delete t;
    }
}

// A texture that cannot describe its levels is never handed out: its owner would write its
// pixels into an empty block.
TEST_F(Texture, SizesThatAreNotPowersOfTwoAndLevelCountsOutOfRangeAreRefused) {
    struct Case {
        u32 w, h, levels;
    } refused[] = {{0, 8, 1}, {8, 0, 1}, {12, 8, 1}, {8, 24, 1}, {640, 480, 1}, {8, 8, 0}, {8, 8, 16}};
    for (const Case& c : refused)
        EXPECT_EQ(lrTextureResourceWII::CreateTexture(c.w, c.h, c.levels, L_IMAGE_ARGB_8888), nullptr)
            << c.w << "x" << c.h << " levels " << c.levels;
    lrTextureResourceWII t;
    EXPECT_FALSE(t.SetHeader(3, 4, 1, L_IMAGE_ARGB_8888, nullptr));
    EXPECT_FALSE(t.SetHeader(4, 4, 1, L_IMAGE_RGBA_8888, nullptr));
    EXPECT_EQ(t.format, 0u);
}

TEST_F(Texture, HeaderAndLevelsOfEachFormat) {
    RcPtr<lrTextureResourceWII> argb = lrTextureResourceWII::CreateTexture(256, 256, 1, L_IMAGE_ARGB_8888);
    ASSERT_TRUE(argb);
    EXPECT_EQ(argb->GetBlockSize(), 262144u);
    EXPECT_EQ(argb->format, 6u << 22 | 1u << 18 | 8u << 14 | 8u << 10);
    EXPECT_EQ(argb->m_flags, 7u);
    EXPECT_EQ(argb->GetTableData(), nullptr);
    lrTextureResourceLevel level;
    ASSERT_TRUE(argb->GetMipMapLevel(0, level));
    EXPECT_EQ(level.data, argb->data);
    EXPECT_EQ(level.dataSize, 262144u);
    EXPECT_EQ(level.type, L_IMAGE_BGRA_8888);
    EXPECT_EQ(level.pitch, 1024u);
    EXPECT_EQ(level.table, nullptr);
    EXPECT_FALSE(argb->GetMipMapLevel(1, level));

    RcPtr<lrTextureResourceWII> pal = lrTextureResourceWII::CreateTexture(256, 256, 1, L_IMAGE_PAL_8);
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->GetBlockSize(), 512u + 65536u);
    ASSERT_TRUE(pal->GetMipMapLevel(0, level));
    EXPECT_EQ(level.data, pal->data + 512);
    EXPECT_EQ(level.table, pal->data);
    EXPECT_EQ(level.tableSize, 512u);
    EXPECT_EQ(level.type, L_IMAGE_PAL_8);
    EXPECT_EQ(pal->GetTableData(), pal->data);
    EXPECT_EQ(pal->GetMipMapData(0), pal->data + 512);

    RcPtr<lrTextureResourceWII> mips = lrTextureResourceWII::CreateTexture(64, 32, 3, L_IMAGE_BGR_565);
    ASSERT_TRUE(mips);
    EXPECT_EQ(mips->GetBlockSize(), 4096u + 1024u + 256u);
    ASSERT_TRUE(mips->GetMipMapLevel(2, level));
    EXPECT_EQ(level.data, mips->data + 4096 + 1024);
    EXPECT_EQ(level.width, 16u);
    EXPECT_EQ(level.height, 8u);
    EXPECT_EQ(level.pitch, 32u);
    EXPECT_EQ(mips->GetMipMapData(2), level.data);
    EXPECT_FALSE(mips->GetMipMapLevel(3, level));
}

TEST_F(Texture, TheLastReferenceDestroysOnlyAnOwnedTexture) {
    lrTextureResourceWII* owned = lrTextureResourceWII::CreateTexture(4, 4, 1, L_IMAGE_ARGB_8888);
    {
        RcPtr<lrTextureResourceWII> a(owned);
        RcPtr<lrTextureResourceWII> b = a;
        EXPECT_EQ(owned->m_refCount, 2u);
        b = a;  // the same pointer: nothing changes
        EXPECT_EQ(owned->m_refCount, 2u);
        b = nullptr;
        EXPECT_EQ(owned->m_refCount, 1u);
    }
    // owned is gone here; a leak or a double free would show under the sanitizers.

    lrTextureResourceWII kept;
    {
        RcPtr<lrTextureResourceWII> a(&kept);
        EXPECT_EQ(kept.m_refCount, 1u);
    }
    EXPECT_EQ(kept.m_refCount, 0u);
}

TEST_F(Texture, BindingConvertsOnceAndHoldsAReference) {
    lRender::Init();
    RcPtr<lrTextureResourceWII> t = lrTextureResourceWII::CreateTexture(4, 4, 1, L_IMAGE_ARGB_8888);
    for (int i = 0; i < 64; ++i) t->data[i] = (u8)i;
    t->Dirty();
    lRender::SetTextureResource(0, t);
    EXPECT_EQ(stage(0), t);
    EXPECT_EQ(t->m_refCount, 2u);
    EXPECT_TRUE(t->validObj);
    EXPECT_FALSE(t->dirty);
    ASSERT_NE(t->texdata, nullptr);
    EXPECT_NE(t->texdata, t->data);
    // Pixel 1's A and R follow pixel 0's in the tile; its G and B are 32 bytes on.
    EXPECT_EQ(t->texdata[2], 4);
    EXPECT_EQ(t->texdata[3], 5);
    EXPECT_EQ(t->texdata[34], 6);

    // Bound again to the stage that holds it: not converted again, even when dirty.
    t->data[4] = 99;
    t->Dirty();
    lRender::SetTextureResource(0, t);
    EXPECT_EQ(t->texdata[2], 4);
    EXPECT_EQ(t->m_refCount, 2u);
    // After another binding it is.
    lRender::SetTextureResource(0, RcPtr<lrTextureResourceWII>());
    EXPECT_EQ(t->m_refCount, 1u);
    EXPECT_FALSE(stage(0));
    lRender::SetTextureResource(0, t);
    EXPECT_EQ(t->texdata[2], 99);

    // Stages beyond 7 are ignored; Deinit releases every stage.
    lRender::SetTextureResource(8, t);
    lRender::SetTextureResource(-1, t);
    lRender::SetTextureResource(7, t);
    EXPECT_EQ(t->m_refCount, 3u);
    lRender::Deinit();
    EXPECT_EQ(t->m_refCount, 1u);
}

TEST_F(Texture, PreswizzledPixelsAreUsedInPlace) {
    lRender::Init();
    RcPtr<lrTextureResourceWII> t = lrTextureResourceWII::CreateTexture(8, 8, 1, L_IMAGE_PAL_8);
    t->preswizzled = true;
    t->Dirty();
    lRender::SetTextureResource(1, t);
    EXPECT_EQ(t->texdata, t->GetMipMapData(0));
    EXPECT_EQ(t->texdata, t->data + 512);
    lRender::Deinit();
}

// Even a texture smaller than one tile has the room of a whole tile, so its pixels can be
// read in place in the tiled layout.
TEST_F(Texture, ASubTileTextureHasRoomForAWholeTile) {
    lRender::Init();
    RcPtr<lrTextureResourceWII> t = lrTextureResourceWII::CreateTexture(1, 1, 1, L_IMAGE_ARGB_8888);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetBlockSize(), 4u);
    EXPECT_GE(MEMGetSizeForMBlockExpHeap(t->data), 64u);
    t->preswizzled = true;
    t->Dirty();
    lRender::SetTextureResource(0, t);
    EXPECT_EQ(t->texdata, t->data);
    lRender::Deinit();
}

} // namespace
