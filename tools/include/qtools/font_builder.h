// Bitmap fonts: a TrueType face rendered at one size into a font sprite.
//
// A font sprite has 256 frames, one glyph each. Glyph g stands for the byte
// 0x21 + 16 x (g mod 16) + g / 16 when that is at most 0xFF, and for space otherwise: the bytes
// 0x21 to 0xFF fill a 16 by 16 grid column by column while the glyphs are numbered row by row
// (0x21 is glyph 0, '1' glyph 1, 'A' glyph 2, '"' glyph 16). Bytes are ISO-8859-1, and 0x80 to
// 0x9F, control codes there, carry the letters and marks that Windows-1252 puts in that range
// (the ligatures of French among them); 0x81, 0x8D, 0x8F, 0x90 and 0x9D stay empty, and so
// does 0x89 (the per-mille sign, wide enough to widen every space).
//
// Every glyph is one cell, in the font's ink (white unless said) with the face's coverage as alpha
// (over its halo, when it has one), spanning the whole line
// height (the baseline sits at the same row in every glyph) and as wide as the face's advance
// less one pixel, since the printer adds one pixel after each glyph; ink that reaches past the
// advance widens the cell. Space and bytes the face lacks are frames without cells.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "qtools/sprite_builder.h"

namespace qtools {

struct FontSpec {
    std::string name;    // the font sprite's name
    std::string face;    // a TrueType file; a bare file name is also looked for among the DejaVu fonts
    unsigned size = 0;   // pixels per em (across, and down unless `height` says otherwise)
    bool bold = false;   // emboldened unless the face is bold itself
    bool italic = false; // slanted unless the face is italic itself
    // The glyphs' colour (0xRRGGBB). The game tints a font by multiplying: white ink prints the
    // tint itself, a darker ink prints darker than the tint (and than its drop shadow).
    std::uint32_t ink = 0xFFFFFF;
    // A ground of this colour (0xRRGGBB) one pixel around every stroke and under it, for texts
    // printed straight onto a picture the game does not choose: the letters carry their own
    // dark ground. The game's tint multiplies it too, so a dark halo stays dark whatever the
    // text's colour. It stays within the glyph's cell: advances and line metrics do not change.
    std::optional<std::uint32_t> halo = std::nullopt;
    // Characters (bytes of the font's encoding) left without the halo: those the game prints
    // only in a dark tint, which darkens a halo to the ink's colour and so only thickens them.
    std::string bare = {};
    // Pixels per em down, when the face is to be shorter than `size` makes it: a face a row or
    // two shorter than another keeps that one's widths. 0: `size`.
    unsigned height = 0;
    // Characters (bytes of the font's encoding) whose ink keeps above the baseline, for lines
    // set too close for descenders: one that reaches below it is drawn shorter, at the largest
    // whole height (pixels per em down, as wide as the rest) at which its ink, from the row where
    // the face's own glyph starts, ends on or above the baseline, and its cell keeps the face's
    // advance. A J or a Q so takes the rows a capital takes.
    std::string nodescent = {};
    // Characters (bytes of the font's encoding, none of them in `nodescent`) whose ink keeps
    // within a capital's height, from the baseline to the top row of an H, for lines set too
    // close for the accents over capitals: one that reaches above it is drawn again, its letter
    // (the contours not wholly above an H) shorter, at the largest whole height (as wide as the
    // rest) that leaves a row for the accent over a clear one, and its accent (the rest) one clear
    // row over the letter, as tall as the rows left let it be; its cell keeps the face's advance.
    // One without a separate accent is drawn shorter whole. An Ä or an É so takes the rows an H
    // takes.
    std::string capheight = {};
};

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";

// Throws std::runtime_error when the face cannot be read, std::invalid_argument for a bad size.
SpriteSource buildFontSprite(const FontSpec& desc);

// The file a face name stands for: the name itself when it exists, else the file of that
// name in kSystemFontDir. Throws std::runtime_error when neither exists.
std::string findFontFace(const std::string& face);

// The Unicode character the font draws for a byte, or 0 for none.
std::uint32_t fontByteCharacter(unsigned byte);

// The byte that glyph (frame) number `glyph` of a font sprite prints: the bytes 0x21 to 0xFF
// run down the columns of a 16 x 16 grid whose cells are numbered along the rows; numbers past
// 0xFF are cells without a character.
unsigned fontGlyphByte(unsigned glyph);

} // namespace qtools
