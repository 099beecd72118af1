// Bitmap fonts: text printed with one sprite of a sprite bank, a frame per character.
//
// Glyph g (0 to 255) is frame g of the font sprite. With row r = g / 16 and column
// c = g mod 16 it stands for the byte 0x21 + 16 c + r when that is at most 0xFF, and for space
// otherwise: the bytes 0x21 to 0xFF fill a 16 by 16 grid column by column while the glyphs are
// numbered row by row (0x21 is glyph 0, '1' glyph 1, 'A' glyph 2, '"' glyph 16). Bytes 0x00
// to 0x1F have no glyph; neither has a glyph index the sprite has no frame for.
//
// Text is ISO-8859-1 bytes; '\n' starts a new line. A glyph advances by its width (or the
// fixed width) plus one pixel, a space by a third of the widest glyph, a line by the tallest
// glyph. A font whose sprite the bank lacks measures 0 and prints nothing.
#pragma once
#include "framework/lspritebank.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

class lFont {
public:
    lFont(lSharedPtr<lSpriteBank> bank, const char* spriteName);
    ~lFont();
    lFont(const lFont&) = delete;
    lFont& operator=(const lFont&) = delete;

    void SetScale(float scale) { m_scaleX = m_scaleY = scale; }
    void SetScaleXY(float x, float y) {
        m_scaleX = x;
        m_scaleY = y;
    }
    // With auto shadow on, SetColour gives the eight text colours the game uses a matching
    // drop shadow (and switches it off for any other colour).
    static void SetAutoShadow(bool on) { s_bAutoShadow = on; }
    static bool GetAutoShadow() { return s_bAutoShadow; }
    // Sets the text colour (ARGB) and decides the shadow again: bNoShadow, or auto shadow off,
    // switches it off.
    void SetColour(unsigned int colour, bool bNoShadow = false);
    // A one-pixel drop shadow, right and down, in colour (ARGB).
    void SetShadow(bool on, unsigned int colour);
    // Pixels taken off every glyph advance (x) and line advance (y); negative values count 0.
    void SetPixelSpacingReduction(int x, int y);
    // Every glyph advances by this width (plus one pixel); 0: proportional.
    void SetFixedCharWidth(int width) { m_fixedCharWidth = width; }

    // The room one character takes (no spacing reduction); 0 for a byte without a glyph.
    int ChrWidth(char c) const;
    int ChrHeight(char c) const;
    // The widest line and the lines' total height, pixels; nothing happens for a null text.
    void GetStringBound(int& width, int& height, const char* text) const;
    // The same as fractions of the display.
    void GetStringBound(float& width, float& height, const char* text) const;

    // Prints with the top-left of the first glyph at (x, y), pixels. Each glyph is mirrored
    // in place by flipFlags (bit 0 horizontally, bit 1 vertically) and turned by rotation
    // degrees about its own top-left.
    void Print(int x, int y, const char* text, int flipFlags = 0, float rotation = 0.0f);
    // At fractions of the display.
    void Print(float x, float y, const char* text);
    // Each line centred across the display, the first at y (pixels, or a fraction).
    void PrintCenterX(int y, const char* text);
    void PrintCenterX(float y, const char* text);

    bool HasSprite() const { return m_sprite != nullptr; }
    unsigned int GetColour() const { return m_colour; }

    lSharedPtr<lSpriteBank> m_spriteBank;
    const lSpriteBankSprite* m_sprite = nullptr;
    unsigned int m_colour = 0xFFFFFFFF;
    int m_maxWidth = 0;  // the widest and tallest glyph, unscaled pixels
    int m_maxHeight = 0;
    int m_numChars = 256;
    char* m_charList = nullptr;  // the character of each glyph
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    int m_asciiMap[256];  // each byte's glyph, or -1
    int m_reduceSpacingPixelsX = 0;
    int m_reduceSpacingPixelsY = 0;
    int m_fixedCharWidth = 0;
    bool m_bShadow = false;
    int m_shadowColour = 0;  // ARGB

    static bool s_bAutoShadow;

private:
    int Glyph(unsigned char c) const;
    void GlyphBox(int glyph, int& width, int& height) const;
    int GlyphWidth(int glyph) const;
    int GlyphHeight(int glyph) const;
    int SpaceAdvance() const;
    int LineAdvance() const;
    int GlyphAdvance(int glyph) const;
    // The width of the line starting at text, as centring measures it.
    int CentringWidth(const char* text) const;
    void PrintLines(int x, int y, const char* text, int flipFlags, float rotation, bool centre);
};

} // namespace Tarko_lib
