// Texts against what lies under them. A screen is drawn three times alike: with `Bare` fonts,
// the disc's fonts without their halos, which show the texts' own pixels; with `Faint` fonts,
// whose glyphs are all but clear (the same cells and metrics, so the same layout, with next to
// nothing drawn), which show what lies under the texts; and with `Ground` fonts, where a font
// with a halo has its glyphs filled with the halo's colour, so that what lies under a haloed
// letter's ink is its halo. A pixel that the text turned into one of the text colours is a text
// pixel (its drop shadow aside), and must stand at 4.5:1 or more against its ground: the halo,
// or the picture under the text where that stands out more (a halo darkened by a dark tint only
// makes dark letters bolder).
//
// The halo rings every letter's outside but leaves its counters clear (a dark-tinted digit
// keeps its holes), so inside an o or an e the stroke's edge still meets the backdrop: what is
// measured is under each stroke, not beside it.
//
// Needs QUORLIN_DISC_SOURCES (the disc's sources, for the font list) and the tools library.
#pragma once
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "disc_paths.h"
#include "golden.h"
#include "qtools/file_bytes.h"
#include "qtools/font_builder.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "qtools/sprite_description.h"

namespace textcontrast {

inline const std::vector<qtools::FontBankSource>& fontList() {
    static const std::vector<qtools::FontBankSource> list = [] {
        const std::string dir = QUORLIN_DISC_SOURCES "/fonts";
        qtools::Bytes text;
        if (!qtools::readFileBytes(dir + "/fonts.txt", text)) throw std::runtime_error("cannot read " + dir + "/fonts.txt");
        return qtools::parseFontList(std::string(text.begin(), text.end()), dir, "fonts.txt");
    }();
    return list;
}

enum class Fonts { Bare, Faint, Ground };

// The disc's font banks without their halos, or faint, or as grounds: each bank's path on the
// disc ("wii/<bank>.LSB") and its bytes.
inline const std::vector<std::pair<std::string, qtools::Bytes>>& fontBanks(Fonts fonts) {
    static std::map<Fonts, std::vector<std::pair<std::string, qtools::Bytes>>> cache;
    auto& banks = cache[fonts];
    if (banks.empty())
        for (const qtools::FontBankSource& f : fontList()) {
            qtools::FontSpec face = f.font;
            const bool ground = fonts == Fonts::Ground && face.halo;
            if (ground) face.ink = *face.halo;
            if (fonts == Fonts::Bare) face.halo.reset();
            qtools::SpriteSource sprite = qtools::buildFontSprite(face);
            for (size_t g = 0; g < sprite.frames.size() && fonts != Fonts::Bare; ++g) {
                // A ground glyph is a patch of its halo, as opaque as the halo; a character
                // without a halo has no ground of its own, and is faint like the rest.
                const bool bare = face.bare.find((char)qtools::fontGlyphByte((unsigned)g)) != std::string::npos;
                const uint8_t most = ground && !bare ? 255 : 1;
                std::vector<uint8_t>& pixels = sprite.frames[g].image.pixels;
                for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = std::min(pixels[i], most);
            }
            banks.emplace_back(discBankPath(f.bank), qtools::writeSpriteBankFile(qtools::buildSpriteBank({sprite})));
        }
    return banks;
}

inline double channel(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : pow((v + 0.055) / 1.055, 2.4);
}
inline double luminance(uint32_t rgb) {
    return 0.2126 * channel((uint8_t)(rgb >> 16)) + 0.7152 * channel((uint8_t)(rgb >> 8)) + 0.0722 * channel((uint8_t)rgb);
}
inline double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline uint32_t at(const golden::Image& im, int x, int y) {
    const uint8_t* p = &im.rgba[((size_t)y * (size_t)im.width + (size_t)x) * 4];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

// The colours the game prints its texts in: white, the highlight's yellow, and black.
constexpr uint32_t kTextColours[] = {0xFFFFFF, 0xFFFF00, 0x000000};

// A rectangle of the screen where texts are not held to the ratio, and why.
struct Exemption {
    int x0, y0, x1, y1;
    const char* why;
};

// Every text pixel below 4.5:1 outside the exemptions, as "<where>: N pixels of RRGGBB, down
// to R:1 on RRGGBB, in x0,y0-x1,y1" lines, or "" when there are none. `text`, `ground` and
// `halo` are the pictures drawn with the Bare, Faint and Ground fonts; `colours` the text
// colours measured. Also counts the text pixels measured, so that a screen that printed nothing
// is noticed.
inline std::string lowContrast(const golden::Image& text, const golden::Image& ground, const golden::Image& halo,
                               const std::string& where, const std::vector<Exemption>& exempt, int& measured,
                               const std::vector<uint32_t>& colours = std::vector<uint32_t>(std::begin(kTextColours),
                                                                                            std::end(kTextColours))) {
    struct Finding {
        int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        uint32_t worstGround = 0;
        double worst = 100.0;
    };
    std::map<uint32_t, Finding> findings;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            const uint32_t t = at(text, x, y), g = at(ground, x, y);
            if (t == g || std::find(colours.begin(), colours.end(), t) == colours.end()) continue;
            // A drop shadow (one pixel right and down, black under yellow text and white under
            // black) is not a text of its own: its pixel's up-left neighbour is text, lighter
            // than a black pixel or darker than a white one.
            if (x > 0 && y > 0 && (t == 0x000000 || t == 0xFFFFFF)) {
                const uint32_t t1 = at(text, x - 1, y - 1);
                const double l1 = luminance(t1);
                if (t1 != at(ground, x - 1, y - 1) && t1 != t && (t == 0x000000 ? l1 > 0.1 : l1 < 0.5)) continue;
            }
            bool skip = false;
            for (const Exemption& e : exempt) skip = skip || (x >= e.x0 && x < e.x1 && y >= e.y0 && y < e.y1);
            if (skip) continue;
            ++measured;
            const uint32_t h = at(halo, x, y), u = contrast(t, h) > contrast(t, g) ? h : g;
            const double ratio = contrast(t, u);
            if (ratio >= 4.5) continue;
            Finding& f = findings[t];
            ++f.count;
            f.x0 = std::min(f.x0, x), f.y0 = std::min(f.y0, y), f.x1 = std::max(f.x1, x), f.y1 = std::max(f.y1, y);
            if (ratio < f.worst) f.worst = ratio, f.worstGround = u;
        }
    std::ostringstream out;
    char line[200];
    for (const auto& [colour, f] : findings) {
        snprintf(line, sizeof line, "%s: %d pixels of %06X, down to %.2f:1 on %06X, in %d,%d-%d,%d\n", where.c_str(), f.count,
                 (unsigned)colour, f.worst, (unsigned)f.worstGround, f.x0, f.y0, f.x1, f.y1);
        out << line;
    }
    return out.str();
}

} // namespace textcontrast
