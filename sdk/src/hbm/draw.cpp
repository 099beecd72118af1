// The menu's picture, drawn with GX: the frozen game, dimmed; a blue-to-teal band with amber
// edges across the middle; three rounded cream buttons with dark labels, amber under a
// pointer; the pointers; and, when leaving the game, a fade to black.
#include <math.h>
#include <string.h>

#include "hbm_private.h"
#include "sdk/gx.h"

namespace sdkhbm {
namespace {

// Colours as 0xRRGGBBAA.
constexpr u32 kInk = 0x1E2B36FF;
// Top and Bottom are the ends of a vertical gradient, and Edge is the outline drawn beneath it.
constexpr u32 kCreamTop = 0xFFF9EBFF, kCreamBottom = 0xEEDFBCFF, kCreamEdge = 0x8A7852FF;
constexpr u32 kAmberTop = 0xFFDC92FF, kAmberBottom = 0xF2A536FF, kAmberEdge = 0xA35E0CFF;
constexpr u32 kBandTop = 0x0E3552FF, kBandBottom = 0x0F5C66FF, kBandEdge = 0xF2A536FF;
constexpr u32 kNoticeText = 0xFFF3D6FF;
// Indexed by controller, so a player's pointer keeps its colour whichever others are shown.
constexpr u32 kPointerFill[WPAD_MAX_CONTROLLERS] = {0xFFF9EBFF, 0xBFE3FFFF, 0xC8F2C2FF, 0xFFD0E0FF};

// Centres 200 apart and a width of 176 leave 24 pixels between buttons, enough for lit ones, which
// grow by 3 on each side.
constexpr float kButtonWidth = 176, kButtonHeight = 64, kButtonRadius = 14, kButtonCentreY = 240;
constexpr float kButtonCentreX[kButtons] = {120, 320, 520};
// With a notice the band reaches 40 pixels lower, making room for a line centred at 320, below the
// buttons' bottom at 272.
constexpr float kBandTopY = 176, kBandBottomY = 304, kBandBottomWithNotice = 344, kNoticeCentreY = 320;
constexpr float kLabelLineGap = 20;  // between the centres of a label's two lines
constexpr int kLabelRoom = 160;      // pixels a label's line may take inside its button
constexpr int kDimAlpha = 120;       // the dimming of the frozen game, fully open

// Set up by setPictures and loaded again for each scene by startGx. They refer to the caller's
// pixels and hold no copy.
GXTexObj s_frozenTex, s_atlasTex;
// While false, the texture object is not set up and must not be loaded or drawn with.
bool s_haveFrozen = false, s_haveAtlas = false;

// Scales the alpha the colour already has instead of replacing it: 0x00000060 at 0.5 gives 96 *
// 0.5 = 48, or 0x30.
u32 withAlpha(u32 rgba, float alpha) {
    float a = (float)(rgba & 0xFF) * alpha;
    // Clamped before the cast, since a value outside a byte would run into the blue channel.
    return (rgba & 0xFFFFFF00u) | (u32)(a < 0 ? 0 : a > 255 ? 255 : lroundf(a));
}

// The four bytes, alpha included, are blended one by one: 0x40 and 0x58 at 0.5 give 64 + 12 = 76,
// or 0x4C. t must stay within 0 to 1, or a channel could spill into the next.
u32 mix(u32 from, u32 to, float t) {
    u32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float a = (float)((from >> shift) & 0xFF), b = (float)((to >> shift) & 0xFF);
        out |= (u32)lroundf(a + (b - a) * t) << shift;
    }
    return out;
}

// Position, colour, texture coordinate: the order and number must match the format startGx sets.
// Flat shapes send the coordinate too, because leaving it out would shift everything after it in
// the stream.
void vertex(float x, float y, u32 rgba, float s = 0, float t = 0) {
    GXPosition3f32(x, y, 0);
    GXColor1u32(rgba);
    GXTexCoord2f32(s, t);
}

// Where shapes go: the layout's scale about the screen's centre and a shift down.
void placeLayer(float scaleX, float scaleY, float shiftY) {
    Mtx m;
    MTXIdentity(m);
    m[0][0] = scaleX;
    // Keeps the centre where it is: x = kScreenWidth / 2 maps to itself at any scale.
    m[0][3] = kScreenWidth / 2.0f * (1 - scaleX);
    m[1][1] = scaleY;
    // The shift is scaled with the layout, so 10 at a scale of 0.9 moves shapes by 9 pixels. It
    // holds for what is drawn afterwards, until the next call.
    m[1][3] = kScreenHeight / 2.0f * (1 - scaleY) + shiftY * scaleY;
    GXLoadPosMtxImm(m, GX_PNMTX0);
}

// Sets the state the drawing here relies on afresh, so nothing depends on what was drawn before.
// The texture stage is left to the three mode functions, one of which must run before a shape is
// drawn.
void startGx() {
    GXSetViewport(0, 0, kScreenWidth, kScreenHeight, 0, 1);
    GXSetScissor(0, 0, kScreenWidth, kScreenHeight);
    GXSetCullMode(GX_CULL_NONE);
    Mtx44 p;
    // Top 0 and bottom kScreenHeight make y run downwards, in pixels from the top left corner.
    MTXOrtho(p, 0, kScreenHeight, 0, kScreenWidth, 0, -1);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    GXSetCurrentMtx(GX_PNMTX0);
    placeLayer(1, 1, 0);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    GXSetNumChans(1);
    // Lighting is off and the colour comes straight from the vertex.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
    // Without a depth test later shapes cover earlier ones, so the order of the calls is the order
    // of the layers.
    GXSetZMode(FALSE, GX_ALWAYS, FALSE);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetColorUpdate(TRUE);
    // The frozen picture belongs in map 0 and the font in map 1; pictureMode and textMode name
    // these maps.
    if (s_haveFrozen) GXLoadTexObj(&s_frozenTex, GX_TEXMAP0);
    if (s_haveAtlas) GXLoadTexObj(&s_atlasTex, GX_TEXMAP1);
}

// Shapes take the vertex colour.
void flatMode() {
    GXSetNumTexGens(0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
}

// The frozen picture times the vertex colour.
void pictureMode() {
    GXSetNumTexGens(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
}

// Letters: the vertex colour where the font's texel is set.
void textMode() {
    GXSetNumTexGens(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    // Alpha is the texel times the vertex alpha. An I8 texture gives its intensity as alpha, so 0
    // leaves the background alone and 255 shows the letter at full strength.
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void rect(float x0, float y0, float x1, float y1, u32 top, u32 bottom) {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    vertex(x0, y0, top);
    vertex(x1, y0, top);
    vertex(x1, y1, bottom);
    vertex(x0, y1, bottom);
    GXEnd();
}

// A rounded rectangle with a vertical gradient, as a strip of slices from top to bottom.
void roundRect(float x0, float y0, float x1, float y1, float r, u32 top, u32 bottom) {
    // Seven rows for the top corners and seven for the bottom ones, two vertices in a row: 28, the
    // number GXBegin is told.
    constexpr int kSteps = 6;
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4 * (kSteps + 1));
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= kSteps; ++i) {
            // The top half runs from 0 to 90 degrees and the bottom half back again. At 0 the row
            // is on the outer edge, inset by r; at 90 it has full width. The strip between the
            // halves fills the straight sides.
            float a = (float)M_PI / 2 * (float)(half == 0 ? i : kSteps - i) / kSteps;
            float inset = r - r * sinf(a);
            float y = half == 0 ? y0 + r - r * cosf(a) : y1 - r + r * cosf(a);
            // Coloured by height, so the gradient stays even although the rows are unevenly
            // spaced. y1 must be greater than y0.
            u32 c = mix(top, bottom, (y - y0) / (y1 - y0));
            vertex(x0 + inset, y, c);
            vertex(x1 - inset, y, c);
        }
    }
    GXEnd();
}

// One line of text with its first cell's top-left at (x, y).
void textLine(const u32* chars, int length, float x, float y, u32 rgba) {
    // GXBegin needs the exact number of vertices, so the letters are counted first, by the same
    // test the drawing loop uses.
    int drawn = 0;
    for (int i = 0; i < length; ++i) drawn += glyphCell(chars[i]) > 0;  // cell 0 is the space
    if (drawn == 0) return;
    GXBegin(GX_QUADS, GX_VTXFMT0, (u16)(4 * drawn));
    for (int i = 0; i < length; ++i) {
        int cell = glyphCell(chars[i]);
        if (cell <= 0) continue;
        // Cells run left to right, then down: cell kAtlasColumns + 2 is the third in the second
        // row. buildAtlas places them by the same sum.
        float s0 = (float)(cell % kAtlasColumns * kCellWidth) / kAtlasWidth;
        float t0 = (float)(cell / kAtlasColumns * kCellHeight) / kAtlasHeight;
        float s1 = s0 + (float)kCellWidth / kAtlasWidth, t1 = t0 + (float)kCellHeight / kAtlasHeight;
        // Moves on by i, not by letters drawn, so a space or an unknown character leaves its gap.
        float cx = x + (float)(i * kCellWidth);
        vertex(cx, y, rgba, s0, t0);
        vertex(cx + kCellWidth, y, rgba, s1, t0);
        vertex(cx + kCellWidth, y + kCellHeight, rgba, s1, t1);
        vertex(cx, y + kCellHeight, rgba, s0, t1);
    }
    GXEnd();
}

// A line centred on (cx, cy): the middle of its capitals there, on whole pixels.
void centredLine(const u32* chars, int length, float cx, float cy, u32 rgba) {
    // Adding a half and taking the floor rounds to a whole pixel, so that texels meet pixels when
    // the layer is unscaled. A width of 75 about 120 starts at 82.5, which becomes 83.
    float x = floorf(cx - (float)textWidth(length) / 2 + 0.5f);
    float y = floorf(cy - (kCapTop + kBaseline) / 2.0f + 0.5f);
    textLine(chars, length, x, y, rgba);
}

// breakAt is the index where the second line starts, and the space before it is not drawn. "Reset
// now" with breakAt 6 gives five characters, then three from index 6, centred 10 pixels above and
// below cy.
void label(const Label& l, float cx, float cy, u32 rgba) {
    if (l.lines == 1) {
        centredLine(l.text.chars, l.text.length, cx, cy, rgba);
        return;
    }
    centredLine(l.text.chars, l.breakAt - 1, cx, cy - kLabelLineGap / 2, rgba);
    centredLine(l.text.chars + l.breakAt, l.text.length - l.breakAt, cx, cy + kLabelLineGap / 2, rgba);
}

// The arrow of a pointer, its tip at (0, 0): a body and a tail, as triangles.
const float kArrow[][2] = {{0, 0}, {0, 22}, {5, 17}, {9, 26}, {13, 24}, {9, 16}, {16, 16}};
// Indices into kArrow. The number of rows must agree with the 3 * 5 vertices announced in arrow.
const int kArrowTriangles[][3] = {{0, 1, 2}, {0, 2, 5}, {0, 5, 6}, {2, 3, 4}, {2, 4, 5}};

void arrow(float x, float y, u32 rgba) {
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3 * 5);
    for (const auto& tri : kArrowTriangles)
        for (int k : tri) vertex(x + kArrow[k][0], y + kArrow[k][1], rgba);
    GXEnd();
}

// Shadow, outline and fill are laid over one another in that order. The caller must have set
// flatMode.
void pointer(float x, float y, u32 fill, float alpha) {
    arrow(x + 2, y + 3, withAlpha(0x00000060, alpha));
    // The outline: the arrow in ink around the fill.
    static const float kAround[][2] = {{-1.5f, 0}, {1.5f, 0}, {0, -1.5f}, {0, 1.5f},
                                       {-1, -1},   {1, -1},   {-1, 1},    {1, 1}};
    for (const auto& d : kAround) arrow(x + d[0], y + d[1], withAlpha(kInk, alpha));
    arrow(x, y, withAlpha(fill, alpha));
}

// Four layers from back to front: shadow, edge, face and label. Growth and the downward nudge are
// only for show; buttonLayout gives the resting size.
void button(int i, const Label& l, bool lit, bool pressed, float glow, float alpha) {
    float cx = kButtonCentreX[i], cy = kButtonCentreY;
    float w = kButtonWidth / 2, h = kButtonHeight / 2;
    if (lit || pressed) {
        w += 3;
        h += 2;
    }
    if (pressed) cy += 2;
    u32 top = lit || pressed ? kAmberTop : kCreamTop, bottom = lit || pressed ? kAmberBottom : kCreamBottom;
    u32 edge = lit || pressed ? kAmberEdge : kCreamEdge;
    if (pressed) {
        // A glow of 1 takes the face seven tenths of the way to the lighter colour, and 0 leaves
        // it amber.
        top = mix(top, 0xFFFFFFFF, glow * 0.7f);
        bottom = mix(bottom, 0xFFF2D0FF, glow * 0.7f);
    }
    // Needed for each button, because the label of the one before leaves textMode set.
    flatMode();
    roundRect(cx - w, cy - h + 4, cx + w, cy + h + 4, kButtonRadius, withAlpha(0x00000040, alpha),
              withAlpha(0x00000058, alpha));
    roundRect(cx - w, cy - h, cx + w, cy + h, kButtonRadius, withAlpha(edge, alpha), withAlpha(edge, alpha));
    // Two pixels in on each side, with the radius reduced by 2, so the edge shows as a ring of
    // even width around the corners too.
    roundRect(cx - w + 2, cy - h + 2, cx + w - 2, cy + h - 2, kButtonRadius - 2, withAlpha(top, alpha),
              withAlpha(bottom, alpha));
    if (s_haveAtlas) {
        textMode();
        label(l, cx, cy, withAlpha(kInk, alpha));
    }
}

} // namespace

// In layout coordinates, before placeLayer's scale and shift: the first button spans 32 to 208
// across and 208 to 272 down.
Layout buttonLayout() {
    Layout l;
    for (int i = 0; i < kButtons; ++i) {
        l.x0[i] = kButtonCentreX[i] - kButtonWidth / 2;
        l.x1[i] = kButtonCentreX[i] + kButtonWidth / 2;
        l.y0[i] = kButtonCentreY - kButtonHeight / 2;
        l.y1[i] = kButtonCentreY + kButtonHeight / 2;
    }
    return l;
}

// False means the text cannot be shown on a button: it is empty, has a character the font lacks or
// does not fit. lines and breakAt are then not set.
bool layOutLabel(const Text& text, Label* out) {
    out->text = text;
    if (text.length == 0) return false;
    for (int i = 0; i < text.length; ++i)
        if (glyphCell(text.chars[i]) < 0) return false;
    if (textWidth(text.length) <= kLabelRoom) {
        out->lines = 1;
        out->breakAt = 0;
        return true;
    }
    // Two lines, broken at the last space that lets the first fit.
    for (int space = text.length - 1; space > 0; --space) {
        // The space's index is also the length of the first line. Searching from the end finds the
        // longest first line that fits.
        if (text.chars[space] != ' ' || textWidth(space) > kLabelRoom) continue;
        // An earlier break would only lengthen the second line, so the search can give up at once.
        // A space at the very end would leave that line empty.
        if (textWidth(text.length - space - 1) > kLabelRoom || space + 1 >= text.length) return false;
        out->lines = 2;
        out->breakAt = space + 1;
        return true;
    }
    return false;
}

// Null takes a picture out of use. Pixels passed in must stay in place while scenes are drawn, as
// startGx loads the textures from them.
void setPictures(const u8* frozen, int frozenWidth, int frozenHeight, const u8* atlas) {
    s_haveFrozen = frozen != nullptr;
    if (frozen) {
        GXInitTexObj(&s_frozenTex, (void*)frozen, (u16)frozenWidth, (u16)frozenHeight, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP,
                     GX_FALSE);
        // Replaces the linear filter GXInitTexObj sets, so texels drawn at their own size stay
        // sharp.
        GXInitTexObjLOD(&s_frozenTex, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    }
    s_haveAtlas = atlas != nullptr;
    if (atlas) {
        GXInitTexObj(&s_atlasTex, (void*)atlas, kAtlasWidth, kAtlasHeight, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
        GXInitTexObjLOD(&s_atlasTex, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    }
}

// Layers are painted from back to front. At a fade of 0 the dimming, band, buttons and pointers
// have alpha 0 and only the game's picture is left; black works apart from fade.
void drawScene(const Scene& scene) {
    startGx();
    float alpha = scene.fade;

    // The frozen game, dimmed as the menu comes in.
    flatMode();
    // Covers the screen first, as the picture may be missing or smaller than the screen.
    rect(0, 0, kScreenWidth, kScreenHeight, 0x000000FF, 0x000000FF);
    if (s_haveFrozen) {
        pictureMode();
        // Drawn at its own size from the top left. White vertices leave its colours unchanged in
        // pictureMode.
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        vertex(0, 0, 0xFFFFFFFF, 0, 0);
        vertex((float)scene.frozenWidth, 0, 0xFFFFFFFF, 1, 0);
        vertex((float)scene.frozenWidth, (float)scene.frozenHeight, 0xFFFFFFFF, 1, 1);
        vertex(0, (float)scene.frozenHeight, 0xFFFFFFFF, 0, 1);
        GXEnd();
    }
    flatMode();
    // Fully open this gives an alpha of 120 of 255, a little under half black.
    rect(0, 0, kScreenWidth, kScreenHeight, withAlpha(0x000000FF, alpha * kDimAlpha / 255),
         withAlpha(0x000000FF, alpha * kDimAlpha / 255));

    // The band and its buttons slide a little into place as they fade in.
    placeLayer(scene.adjustX, scene.adjustY, 10 * (1 - alpha));
    float bandBottom = scene.notice ? kBandBottomWithNotice : kBandBottomY;
    // Eight pixels beyond both sides keep the band's ends off the screen when adjustX is slightly
    // below 1.
    rect(-8, kBandTopY, kScreenWidth + 8, bandBottom, withAlpha(kBandTop, alpha * 0.94f),
         withAlpha(kBandBottom, alpha * 0.94f));
    rect(-8, kBandTopY - 3, kScreenWidth + 8, kBandTopY, withAlpha(kBandEdge, alpha), withAlpha(kBandEdge, alpha));
    rect(-8, bandBottom, kScreenWidth + 8, bandBottom + 3, withAlpha(kBandEdge, alpha), withAlpha(kBandEdge, alpha));
    for (int i = 0; i < kButtons; ++i)
        button(i, scene.labels[i], (scene.highlightMask >> i) & 1, scene.pressed == i, scene.pressGlow, alpha);
    if (scene.notice && s_haveAtlas) {
        textMode();
        centredLine(scene.notice->chars, scene.notice->length, kScreenWidth / 2.0f, kNoticeCentreY,
                    withAlpha(kNoticeText, alpha));
    }

    // Pointers are placed in plain screen coordinates, so the layout's scale and slide must be
    // undone. Labels or the notice may have left textMode set, hence flatMode again.
    placeLayer(1, 1, 0);
    flatMode();
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i)
        if (scene.pointers[i].shown) pointer(scene.pointers[i].x, scene.pointers[i].y, kPointerFill[i], alpha);

    // Last, so that it covers the pointers as well.
    if (scene.black > 0)
        rect(0, 0, kScreenWidth, kScreenHeight, withAlpha(0x000000FF, scene.black), withAlpha(0x000000FF, scene.black));
}

} // namespace sdkhbm
