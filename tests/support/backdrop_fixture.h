// The sprite bank "fe" as the animated backdrop reads it, for tests: the four turning grids
// (360 square, a faint lattice), the 132 digit and letter icons at six sizes and the 25 shapes
// at five, each icon a box of its size holding a small centred mark (digits yellow, letters cyan,
// shapes magenta, lighter for larger sizes). The marks are trimmed, so the bank stays small
// enough for the game's memory arena; the boxes keep the sizes the backdrop moves and culls by.
//
// The title's sprites and font come from ui_fixture.h (titleSprites()).
#pragma once
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "fixture_disc.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"

namespace backdropfixture {

inline const char* const kDigits = "0123456789";
inline const char* const kLetters = "abcdefhknqst";
inline const char* const kShapes[5] = {"bulb", "clock", "hex", "penta", "star"};
inline const int kSizes[6] = {32, 48, 64, 96, 128, 256};

namespace detail {

inline void put(qtools::Image& im, unsigned x, unsigned y, uint32_t argb) {
    uint8_t* p = im.at(x, y);
    p[0] = (uint8_t)(argb >> 16);
    p[1] = (uint8_t)(argb >> 8);
    p[2] = (uint8_t)argb;
    p[3] = (uint8_t)(argb >> 24);
}

// A size x size box, clear but for a centred square a third of its side (the builder trims the
// clear part away).
inline qtools::SpriteSource icon(const std::string& name, unsigned size, uint32_t argb) {
    const unsigned side = size / 3, from = (size - side) / 2;
    qtools::SpriteSource source;
    source.name = name;
    source.frames.emplace_back();
    qtools::Image& im = source.frames.back().image;
    im = qtools::Image(size, size);
    for (unsigned y = from; y < from + side; ++y)
        for (unsigned x = from; x < from + side; ++x) {
            const bool rim = x == from || y == from || x + 1 == from + side || y + 1 == from + side;
            put(im, x, y, rim ? 0xFF202020u : argb);
        }
    return source;
}

inline qtools::SpriteSource grid(const std::string& name) {
    const unsigned size = 360;
    qtools::Image im(size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            if (x % 40 < 2 || y % 40 < 2 || x + 2 >= size || y + 2 >= size) put(im, x, y, 0x60FFFFFFu);
    qtools::SpriteSource source;
    source.name = name;
    source.trim = false;
    source.frames.emplace_back();
    source.frames.back().image = std::move(im);
    return source;
}

} // namespace detail

// Writes "wii/fe.LSB" with the backdrop's sprites only.
inline void addBackdropBank(const FixtureDisc& disc) {
    static const qtools::Bytes bank = [] {
        std::vector<qtools::SpriteSource> sprites;
        for (const char* kind : {"sudoku", "fitword", "crossword", "wordsearch"})
            sprites.push_back(detail::grid(std::string("wii_bg_grid_") + kind));
        for (int s = 0; s < 6; ++s) {
            const uint32_t lift = (uint32_t)(s * 0x0A) * 0x010101u;
            for (const char* c = kDigits; *c; ++c)
                sprites.push_back(detail::icon("wii_" + std::string(1, *c) + "_" + std::to_string(kSizes[s]), kSizes[s],
                                               0xFFC0A000u + lift));
            for (const char* c = kLetters; *c; ++c)
                sprites.push_back(detail::icon("wii_" + std::string(1, *c) + "_" + std::to_string(kSizes[s]), kSizes[s],
                                               0xFF00A0C0u + lift));
            if (s < 5)
                for (const char* shape : kShapes)
                    sprites.push_back(detail::icon("wii_" + std::string(shape) + "_" + std::to_string(kSizes[s]),
                                                   kSizes[s], 0xFFB000B0u + lift));
        }
        return qtools::writeSpriteBankFile(qtools::buildSpriteBank(sprites));
    }();
    disc.write(FixtureDisc::bankPath("fe"), bank);
}

// The title's picture, prompt and font, for uifixture::addListed.
inline std::vector<std::string> titleSprites() { return {"wii_eng", "press_a_eng", "quorlin16b"}; }

} // namespace backdropfixture
