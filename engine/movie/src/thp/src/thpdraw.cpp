// Drawing the movie's picture with the graphics processor: the Y, U and V planes as three I8
// textures, turned into colour by four combiner stages, on one quad in pixel coordinates.
#include "sdk/gx.h"
#include "thpinternal.h"
#include "thpplayer.h"

namespace {

// The planes' textures of the last draw, and whether the next draw shows them unchanged.
struct PlaneTextures {
    GXTexObj texture[3];
    // Addresses are kept only to compare with the next draw's planes; the memory belongs to the
    // caller.
    const u8* data[3];
    s16 width, height;
    bool valid;
};
// Zeroed, so valid is false and the first draw must build its texture objects whatever it was
// told.
PlaneTextures LastPlanes = {};
bool SamePlanes = false;

} // namespace

extern "C" {

// Holds for one draw only: THPGXYuv2RgbDraw clears the mark even when it could not use it, so a
// caller repeats this before each draw that shows the same picture.
void THPGXSamePlanes(void) { SamePlanes = true; }

// Sets all the state THPGXYuv2RgbDraw relies on: pixel projection, vertex format 7, and the stages
// that expect Y, U and V in texture maps 0, 1 and 2. It must run before the draw, and again after
// THPGXRestore or other drawing has changed that state.
void THPGXYuv2RgbSetup(const GXRenderModeObj* mode) {
    const f32 w = mode->fbWidth, h = mode->efbHeight;
    GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    Mtx44 projection;
    // Top is 0 and bottom is h, so y grows downwards and one unit is one pixel of the frame.
    MTXOrtho(projection, 0.0f, h, 0.0f, w, 0.0f, -1.0f);
    GXSetProjection(projection, GX_ORTHOGRAPHIC);
    GXSetViewport(0.0f, 0.0f, w, h, 0.0f, 1.0f);
    GXSetScissor(0, 0, (u32)w, (u32)h);
    Mtx identity;
    MTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);

    // The picture covers whatever is there and leaves the depth buffer as it was.
    GXSetZMode(GX_ENABLE, GX_ALWAYS, GX_DISABLE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXSetColorUpdate(GX_ENABLE);
    GXSetAlphaUpdate(GX_DISABLE);
    GXSetDispCopyGamma(1.0f);
    GXSetNumChans(0);
    // Both coordinates carry the same values, but the hardware scales a coordinate by the size of
    // its texture. Y needs one of its own; U and V are equal in size and share the second.
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXInvalidateTexAll();

    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    // No fraction bits: positions are whole pixels, and texture coordinates 0 and 1 are the two
    // edges of a plane.
    GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT7, GX_VA_TEX0, GX_TEX_ST, GX_U16, 0);

    // Stage 0: C0 + U x K0 (alpha A0 - U x K0a). The plane is the stage's second input and the
    // constant its weight, the set-up the graphics device converts fastest.
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C0);
    // Left unclamped because partial sums go below zero. With V = 0 red stands at -180 after stage
    // 1, and Y = 255 brings it to 75; clamping early would give 255.
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_A0);
    // Green is built in alpha, since it needs U and V subtracted while red and blue need them
    // added, and the constants cannot be negative. The green weights in K0 and K1 are therefore 0.
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV);
    GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);

    // Stage 1: (P + V x K1) x 2 (alpha P - V x K1a).
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_CPREV);
    // A constant can weigh by 1 at most, but blue needs about 1.77 x U and red 1.4 x V. Weights
    // and offsets are stored halved and doubled here; alpha is stored at full size and is not
    // doubled.
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_FALSE, GX_TEVPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV);
    GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV);
    GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K1);
    GXSetTevKAlphaSel(GX_TEVSTAGE1, GX_TEV_KASEL_K1_A);
    GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);

    // Stage 2: P + Y, clamped.
    GXSetTevOrder(GX_TEVSTAGE2, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevSwapMode(GX_TEVSTAGE2, GX_TEV_SWAP0, GX_TEV_SWAP0);

    // Stage 3: P.alpha x (1 - K2) + P x K2, clamped; alpha 0.
    GXSetTevOrder(GX_TEVSTAGE3, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    // K2 chooses per channel: 255 in red and blue keeps the colour result, 0 in green takes the
    // alpha result.
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_APREV, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE3, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevKColorSel(GX_TEVSTAGE3, GX_TEV_KCSEL_K2);
    GXSetTevSwapMode(GX_TEVSTAGE3, GX_TEV_SWAP0, GX_TEV_SWAP0);

    GXSetNumTevStages(4);
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    // Signed, for the negative offsets. With U = V = 128, red is (-90 + 128 x 179/255) x 2, about
    // 0; blue is (-114 + 128 x 226/255) x 2, about -1; green is 135 - 128 x 88/255 - 128 x
    // 182/255, about -1. What remains is Y, a grey.
    GXSetTevColorS10(GX_TEVREG0, GXColorS10{-90, 0, -114, 135});
    GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, 226, 88});
    GXSetTevKColor(GX_KCOLOR1, GXColor{179, 0, 0, 182});
    GXSetTevKColor(GX_KCOLOR2, GXColor{255, 0, 255, 128});
}

void THPGXYuv2RgbDraw(u8* yData, u8* uData, u8* vData, s16 x, s16 y, s16 textureWidth, s16 textureHeight,
                      s16 polygonWidth, s16 polygonHeight) {
    PlaneTextures& t = LastPlanes;
    u8* const data[3] = {yData, uData, vData};
    // The texture objects are reused only if the caller announced a repeat and addresses and size
    // still agree; otherwise they are built again.
    const bool same = SamePlanes && t.valid && t.data[0] == yData && t.data[1] == uData && t.data[2] == vData &&
                      t.width == textureWidth && t.height == textureHeight;
    SamePlanes = false;
    if (!same) {
        for (int i = 0; i < 3; ++i) {
            // Y at the texture size, U and V at half its width and height.
            const u16 w = (u16)(i ? textureWidth >> 1 : textureWidth), h = (u16)(i ? textureHeight >> 1 : textureHeight);
            GXInitTexObj(&t.texture[i], data[i], w, h, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
            GXInitTexObjLOD(&t.texture[i], GX_NEAR, GX_NEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
            t.data[i] = data[i];
        }
        t.width = textureWidth;
        t.height = textureHeight;
        t.valid = true;
    }
    // Map order must match the stages: 0 is Y, 1 is U, 2 is V. Loading happens on a repeat too, as
    // other drawing may have used these maps.
    for (int i = 0; i < 3; ++i) GXLoadTexObj(&t.texture[i], (GXTexMapID)(GX_TEXMAP0 + i));

    // Exactly four vertices must follow, each a position and then its texture coordinate,
    // clockwise from the top left.
    GXBegin(GX_QUADS, GX_VTXFMT7, 4);
    GXPosition3s16(x, y, 0);
    GXTexCoord2u16(0, 0);
    GXPosition3s16((s16)(x + polygonWidth), y, 0);
    GXTexCoord2u16(1, 0);
    GXPosition3s16((s16)(x + polygonWidth), (s16)(y + polygonHeight), 0);
    GXTexCoord2u16(1, 1);
    GXPosition3s16(x, (s16)(y + polygonHeight), 0);
    GXTexCoord2u16(0, 1);
    GXEnd();
}

// Sets fixed values, not those found before THPGXYuv2RgbSetup. Projection, viewport, scissor,
// vertex format and the disabled alpha update stay as the movie left them, so later drawing sets
// its own.
void THPGXRestore(void) {
    GXSetZMode(GX_ENABLE, GX_ALWAYS, GX_DISABLE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    GXSetNumTexGens(1);
    GXSetNumChans(0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    for (int stage = GX_TEVSTAGE0; stage <= GX_TEVSTAGE3; ++stage) {
        GXSetTevSwapMode((GXTevStageID)stage, GX_TEV_SWAP0, GX_TEV_SWAP0);
    }
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    // Tables 1 to 3 each spread one channel over red, green and blue; the movie's stages use table
    // 0 alone.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
}

} // extern "C"
