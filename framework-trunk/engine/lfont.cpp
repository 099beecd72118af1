// Bitmap fonts.
#include "framework/lfont.h"

#include "framework/lspritemanager.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

// Read only when SetColour runs, so a change has no effect on a font until its next SetColour
// call.
bool lFont::s_bAutoShadow = false;

namespace {

constexpr int kGlyphs = 256;

// The shadow that suits each of the text colours the game uses.
struct AutoShadow {
    unsigned int text, shadow;
};
// Matched on the full 32-bit value: a colour that differs from an entry in a single byte gets no
// automatic shadow.
constexpr AutoShadow kAutoShadows[] = {
    {0xFFFFFFFF, 0xFF606060}, {0xFFC86464, 0xFF606060}, {0xFF00FF00, 0xFF000000}, {0xFFFFFF00, 0xFF000000},
    {0xFFFF7F00, 0xFF000000}, {0xFF000000, 0xFFFFFFFF}, {0xFF7F7F7F, 0xFFFFFFFF}, {0xFF808080, 0xFFFFFFFF},
};

// The character of glyph g: the bytes 0x21 to 0xFF run down the columns of a 16 x 16 grid
// whose cells are numbered along the rows; the cells past 0xFF are spaces.
int GlyphCharacter(int g) {
    // Glyph 0 gives 0x21, glyph 1 beside it gives 0x31, and glyph 16, one row down, gives 0x22.
    // Column 13 reaches 0xFF at row 14, so glyph 253 (column 13, row 15) would be 0x100 and
    // becomes a space.
    const int c = 0x21 + 16 * (g % 16) + g / 16;
    return c <= 0xFF ? c : ' ';
}

} // namespace

// A null bank or an unknown sprite name leaves m_sprite null. The string and character measures
// and PrintLines test for that, but the GlyphBox family does not and needs a sprite.
lFont::lFont(lSharedPtr<lSpriteBank> bank, const char* spriteName) : m_spriteBank(bank) {
    if (m_spriteBank.Get()) m_sprite = m_spriteBank->FindSprite(spriteName);
    if (!m_sprite) lLogFmt("lFont: no font sprite '%s'; the font prints nothing\n", spriteName ? spriteName : "");
    m_charList = new char[m_numChars];
    for (int& glyph : m_asciiMap) glyph = -1;
    // The comparison is made unsigned before the cast, so a huge frame count cannot turn negative.
    // A sprite with 96 frames maps glyphs 0 to 95 only; without a sprite the count is 0 and the
    // GlyphBox loop below never runs.
    const int glyphs = m_sprite ? (int)(m_sprite->numFrames < (u32)kGlyphs ? m_sprite->numFrames : kGlyphs) : 0;
    for (int g = 0; g < m_numChars; ++g) {
        const int c = GlyphCharacter(g);
        m_charList[g] = (char)c;
        // The lowest glyph of each character; glyphs the sprite has no frame for do not count.
        if (g < glyphs && m_asciiMap[c] < 0) m_asciiMap[c] = g;
    }
    // The largest box sets the metrics of the whole font: SpaceAdvance is derived from m_maxWidth
    // and LineAdvance from m_maxHeight.
    for (int g = 0; g < glyphs; ++g) {
        int w, h;
        GlyphBox(g, w, h);
        if (w > m_maxWidth) m_maxWidth = w;
        if (h > m_maxHeight) m_maxHeight = h;
    }
}

lFont::~lFont() { delete[] m_charList; }

// Drops any shadow set earlier, so a shadow chosen by hand must be set with SetShadow after this
// call.
void lFont::SetColour(unsigned int colour, bool bNoShadow) {
    m_colour = colour;
    m_bShadow = false;
    if (!s_bAutoShadow || bNoShadow) return;
    for (const AutoShadow& a : kAutoShadows) {
        if (a.text == colour) {
            m_bShadow = true;
            m_shadowColour = (int)a.shadow;
            return;
        }
    }
}

void lFont::SetShadow(bool on, unsigned int colour) {
    m_bShadow = on;
    m_shadowColour = (int)colour;
}

// Negative values count as 0: a reduction can tighten the spacing but never widen it.
void lFont::SetPixelSpacingReduction(int x, int y) {
    m_reduceSpacingPixelsX = x < 0 ? 0 : x;
    m_reduceSpacingPixelsY = y < 0 ? 0 : y;
}

int lFont::Glyph(unsigned char c) const { return m_asciiMap[c]; }

// The extent of the glyph's cells within its frame: 0 by 0 without cells.
void lFont::GlyphBox(int glyph, int& width, int& height) const {
    const lSpriteBankFrame& frame = *m_spriteBank->GetFrame((int)m_sprite->frameIndex + glyph);
    // Cells at offsets 2 and 10 with widths 8 and 4 give left 2 and right 14, so a width of 12:
    // empty margins of the frame are not counted.
    int left = 0x7FFFFFFF, top = 0x7FFFFFFF, right = 0, bottom = 0;
    for (u32 i = 0; i < frame.numCells; ++i) {
        const lSpriteBankCell& cell = *m_spriteBank->GetCell((int)(frame.cellIndex + i));
        if (cell.offsetX < left) left = cell.offsetX;
        if (cell.offsetY < top) top = cell.offsetY;
        if (cell.offsetX + cell.w > right) right = cell.offsetX + cell.w;
        if (cell.offsetY + cell.h > bottom) bottom = cell.offsetY + cell.h;
    }
    width = frame.numCells ? right - left : 0;
    height = frame.numCells ? bottom - top : 0;
}

int lFont::GlyphWidth(int glyph) const {
    int w, h;
    GlyphBox(glyph, w, h);
    return w;
}

int lFont::GlyphHeight(int glyph) const {
    int w, h;
    GlyphBox(glyph, w, h);
    return h;
}

// A widest glyph of 20 at scale 1 gives a space of 6. Neither the fixed character width nor the
// spacing reduction changes it.
int lFont::SpaceAdvance() const { return (int)((float)m_maxWidth / 3.0f * m_scaleX); }

// The reduction comes off after scaling, so it is in display pixels: height 24 at scale 1.5 with
// reduction 4 gives 32.
int lFont::LineAdvance() const { return (int)((float)m_maxHeight * m_scaleY) - m_reduceSpacingPixelsY; }

// Width 10 at scale 1.5 with reduction 2 advances 15 + 1 - 2 = 14. A fixed width ignores the
// reduction and the glyph's own box.
int lFont::GlyphAdvance(int glyph) const {
    if (m_fixedCharWidth > 0) return (int)((float)m_fixedCharWidth * m_scaleX) + 1;
    return (int)((float)GlyphWidth(glyph) * m_scaleX) + 1 - m_reduceSpacingPixelsX;
}

// Leaves out the spacing reduction, so it can exceed GlyphAdvance: width 10 at scale 1.5 is 16
// here whatever the reduction.
int lFont::ChrWidth(char c) const {
    if (!m_sprite) return 0;
    if (c == ' ') return SpaceAdvance();
    const int g = Glyph((unsigned char)c);
    if (g < 0) return 0;
    const int w = m_fixedCharWidth > 0 ? m_fixedCharWidth : GlyphWidth(g);
    return (int)((float)w * m_scaleX) + 1;
}

// Unlike in ChrWidth, a space has no special case here and is measured through its glyph, if it
// has one.
int lFont::ChrHeight(char c) const {
    if (!m_sprite) return 0;
    const int g = Glyph((unsigned char)c);
    if (g < 0) return 0;
    return (int)((float)GlyphHeight(g) * m_scaleY) + 1;
}

// Null text leaves both results untouched, while a font without a sprite sets them to 0. An empty
// string is 0 wide but one line high.
void lFont::GetStringBound(int& width, int& height, const char* text) const {
    if (!text) return;
    width = height = 0;
    if (!m_sprite) return;
    int widest = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p == '\n') {
            height += LineAdvance();
            if (width > widest) widest = width;
            width = 0;
        } else if (*p == ' ') {
            width += SpaceAdvance();
        } else if (Glyph(*p) >= 0) {
            width += GlyphAdvance(Glyph(*p));
        }
    }
    if (widest > width) width = widest;
    height += LineAdvance();
}

void lFont::GetStringBound(float& width, float& height, const char* text) const {
    if (!text) return;
    int w = 0, h = 0;
    GetStringBound(w, h, text);
    width = (float)w / (float)lSpriteManager::GetDisplayWidth();
    height = (float)h / (float)lSpriteManager::GetDisplayHeight();
}

// Stops at the first newline, because PrintLines centres each line by itself and calls this again
// at each line start. The text must not be null.
int lFont::CentringWidth(const char* text) const {
    int width = 0;
    for (; *text && *text != '\n'; ++text) width += *text == ' ' ? SpaceAdvance() : ChrWidth(*text);
    return width;
}

void lFont::PrintLines(int x, int y, const char* text, int flipFlags, float rotation, bool centre) {
    if (!text || !m_sprite) return;
    const int displayWidth = centre ? lSpriteManager::GetDisplayWidth() : 0;
    SpriteState state;
    state.clipX = state.clipY = 0.0f;
    state.clipW = state.clipH = 1.0f;
    state.rotation = rotation;
    state.flipFlags = (unsigned int)flipFlags;
    state.transparent = 1;
    const lSpriteBank* bank = m_spriteBank.Get();
    int penX = centre ? (displayWidth - CentringWidth(text)) / 2 : x;
    int penY = y;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = (unsigned char)*p;
        if (c == '\n') {
            penY += LineAdvance();
            penX = centre ? (displayWidth - CentringWidth(p + 1)) / 2 : x;
            continue;
        }
        if (c == ' ') {
            penX += SpaceAdvance();
            continue;
        }
        const int g = Glyph(c);
        // A character without a glyph does not move the pen, which agrees with GetStringBound.
        if (g < 0) continue;
        const lSpriteBankFrame& frame = *bank->GetFrame((int)m_sprite->frameIndex + g);
        // Relative to the sprite's first frame, whereas the bank lookup above needs that first
        // frame added.
        state.frameIndex = (unsigned int)g;
        state.w = (float)frame.width * m_scaleX;
        state.h = (float)frame.height * m_scaleY;
        // Drawn before the glyph so that the text covers it. The offset is one display pixel right
        // and down, whatever the scale.
        if (m_bShadow) {
            state.x = (float)(penX + 1);
            state.y = (float)(penY + 1);
            state.colour = (unsigned int)m_shadowColour;
            lSpriteManager::Render(bank, m_sprite, &state);
        }
        state.x = (float)penX;
        state.y = (float)penY;
        state.colour = m_colour;
        lSpriteManager::Render(bank, m_sprite, &state);
        penX += GlyphAdvance(g);
    }
}

void lFont::Print(int x, int y, const char* text, int flipFlags, float rotation) {
    PrintLines(x, y, text, flipFlags, rotation, false);
}

// Positions are fractions of the display: x 0.5 on a width of 640 becomes pixel 320.
void lFont::Print(float x, float y, const char* text) {
    Print((int)(x * (float)lSpriteManager::GetDisplayWidth()), (int)(y * (float)lSpriteManager::GetDisplayHeight()), text,
          0, 0.0f);
}

void lFont::PrintCenterX(int y, const char* text) { PrintLines(0, y, text, 0, 0.0f, true); }

void lFont::PrintCenterX(float y, const char* text) {
    PrintCenterX((int)(y * (float)lSpriteManager::GetDisplayHeight()), text);
}

} // namespace Tarko_lib
