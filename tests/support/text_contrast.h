// Texts against what lies under them. A screen is drawn three times alike: with `Bare` fonts,
// the disc's fonts without their halos, which show the texts' own pixels; with `Faint` fonts,
// whose glyphs are all but clear (the same cells and metrics, so the same layout, with next to
// nothing drawn), which show what lies under the texts; and with `Ground` fonts, where a font
// with a halo has its glyphs filled with the halo's colour, so that what lies under a haloed
// letter's ink is its halo. A pixel that the text turned into one of the text colours is a text
// pixel (its drop shadow aside), and must stand at 4.5:1 or more against its ground: the halo,
// or the picture under the text where that stands out more (a halo darkened by a dark tint only
// makes dark letters bolder). A drop shadow does not make a text legible, and never counts as
// its ground: a text the backdrop's looks leave dim needs a ground of the game's own under it (a
// panel) or a halo.
//
// The halo rings every letter's outside but leaves its counters clear (a dark-tinted digit
// keeps its holes), so inside an o or an e the stroke's edge still meets the backdrop: what is
// measured is under each stroke, not beside it.
//
// Marks a player reads as he reads a text, the Tournament grid's tick and passed mark, are
// sprites the game tints in text colours: the front end's bank is drawn with them as they are
// (`Bare`), all but clear (`Faint`) and filled with the colour of their dark rim (`Ground`, the
// rim being their halo).
//
// Needs QUORLIN_DISC_SOURCES (the disc's sources, for the font list) and the tools library.
#pragma once
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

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

// The sprites measured as texts, in the front end's bank "fe".
constexpr const char* kMarkBank = "fe";
constexpr const char* kMarks[] = {"wii_pt_tick", "wii_pt_exclam"};

inline bool isMark(const std::string& sprite) {
    for (const char* m : kMarks)
        if (sprite == m) return true;
    return false;
}

inline std::string markBankSource() { return std::string(QUORLIN_DISC_SOURCES "/banks/") + kMarkBank + "/bank.txt"; }

// The marks alone, from the bank's description: each `sprite` line of a mark and the lines after
// it up to the next statement that is not a frame or a hot spot.
inline std::vector<qtools::SpriteSource> markSprites() {
    qtools::Bytes bytes;
    if (!qtools::readFileBytes(markBankSource(), bytes)) throw std::runtime_error("cannot read " + markBankSource());
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string marks;
    bool inMark = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string statement, name;
        words >> statement >> name;
        if (statement == "sprite") inMark = isMark(name);
        else if (statement != "frame" && statement != "hotspot") inMark = false;
        if (inMark) marks += line + "\n";
    }
    const std::string dir = markBankSource().substr(0, markBankSource().rfind('/'));
    return qtools::parseBankDescription(marks, dir, markBankSource()).sprites;
}

// The front end's bank with its marks as `fonts` has them (its path on the disc and its bytes),
// built from the disc's sources; for Bare the built disc's own bank serves, and this is empty.
// The whole bank's pictures take more than the 24 MiB a program's first arena has by default.
inline const std::pair<std::string, qtools::Bytes>& markBank(Fonts fonts) {
    static std::map<Fonts, std::pair<std::string, qtools::Bytes>> cache;
    static const qtools::BankDescription source = qtools::loadBankDescription(markBankSource());
    auto& bank = cache[fonts];
    if (fonts == Fonts::Bare || !bank.first.empty()) return bank;
    qtools::BankDescription d = source;
    for (qtools::SpriteSource& sprite : d.sprites) {
        if (!isMark(sprite.name)) continue;
        for (qtools::FrameSource& frame : sprite.frames) {
            std::vector<uint8_t>& px = frame.image.pixels;
            // The rim: the darkest opaque colour.
            uint8_t rim[3] = {255, 255, 255};
            int darkest = 3 * 255 + 1;
            for (size_t i = 0; i + 3 < px.size(); i += 4)
                if (px[i + 3] == 255 && px[i] + px[i + 1] + px[i + 2] < darkest)
                    darkest = px[i] + px[i + 1] + px[i + 2], rim[0] = px[i], rim[1] = px[i + 1], rim[2] = px[i + 2];
            for (size_t i = 0; i + 3 < px.size(); i += 4) {
                if (fonts == Fonts::Faint) px[i + 3] = std::min<uint8_t>(px[i + 3], 1);
                else std::copy(rim, rim + 3, &px[i]);
            }
        }
    }
    bank = {discBankPath(kMarkBank), qtools::writeSpriteBankFile(qtools::buildSpriteBank(d.sprites, d.options))};
    return bank;
}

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

// A bank of the disc's sources with every picture all but clear (its path on the disc and its
// bytes): the pointer, which the end-to-end runs leave where their last click put it, over a
// text as often as not, is taken out of all three pictures so. Given `only` (sprites by the names
// the bank holds), only those are, and the rest stay as they are.
inline const std::pair<std::string, qtools::Bytes>& faintBank(const std::string& name, const std::vector<std::string>& only = {}) {
    static std::map<std::pair<std::string, std::vector<std::string>>, std::pair<std::string, qtools::Bytes>> cache;
    auto& bank = cache[{name, only}];
    if (!bank.first.empty()) return bank;
    qtools::BankDescription d = qtools::loadBankDescription(std::string(QUORLIN_DISC_SOURCES "/banks/") + name + "/bank.txt");
    for (qtools::SpriteSource& sprite : d.sprites) {
        if (!only.empty() && std::find(only.begin(), only.end(), sprite.name) == only.end()) continue;
        for (qtools::FrameSource& frame : sprite.frames)
            for (size_t i = 3; i < frame.image.pixels.size(); i += 4)
                frame.image.pixels[i] = std::min<uint8_t>(frame.image.pixels[i], 1);
    }
    bank = {discBankPath(name), qtools::writeSpriteBankFile(qtools::buildSpriteBank(d.sprites, d.options))};
    return bank;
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

// Every colour the game tints a text or a mark with: the menus' and toolkit's white, yellow,
// greys (dimmed labels and spinners, found words, used clues, a completed puzzle's tick) and
// radio buttons' greens and reds; the puzzles' black (and the Crossword's black that takes no
// shadow), the Sudoku's given grey and wrong orange, the Fitword list's heading blue, hot
// violet, locked pale blue and clash red, the Wordsearch's title blue, the Crossword's letters,
// numbers and answer colours, the Anagram's keys, and the dialogs' red.
constexpr uint32_t kGameTints[] = {
    0xFFFFFF, 0xFFFF00, 0x000000, 0x000001, 0x808080, 0x7F7F7F, 0xA4A4A4, 0x404040, 0x606060, 0x646464,
    0x7D7D7D, 0xB4B4B4, 0xC8C8C8, 0xFAFAFA, 0xFF8000, 0xFF7F00, 0x0096C8, 0x8080C8, 0xC8EEFF, 0xFF0000,
    0x3C4696, 0xFFFF82, 0xAAAAFF, 0xC8FAC8, 0x00C864, 0x00FF00, 0x008000, 0xFF4040, 0x804040, 0x800000,
    0xFF3200, 0xC86464,
};

// A colour tinted as the graphics processor's modulate does it, channel by channel.
inline uint32_t tinted(uint32_t ink, uint32_t tint) {
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) {
        const int c = (int)(tint >> k & 0xFF), w = c + (c >> 7);
        out |= (uint32_t)(((int)(ink >> k & 0xFF) * w + 128) >> 8) << k;
    }
    return out;
}

// What the game's tints print on the disc: each tint times each ink (white, the fonts' inks, the
// light inside of each mark).
inline const std::vector<uint32_t>& gameTextColours() {
    static const std::vector<uint32_t> colours = [] {
        std::vector<uint32_t> inks = {0xFFFFFF};
        for (const qtools::FontBankSource& f : fontList()) inks.push_back(f.font.ink);
        for (const qtools::SpriteSource& sprite : markSprites()) {
            for (const qtools::FrameSource& frame : sprite.frames) {
                const std::vector<uint8_t>& px = frame.image.pixels;
                uint32_t light = 0;
                int lightest = -1;
                for (size_t i = 0; i + 3 < px.size(); i += 4)
                    if (px[i + 3] == 255 && px[i] + px[i + 1] + px[i + 2] > lightest)
                        lightest = px[i] + px[i + 1] + px[i + 2], light = (uint32_t)px[i] << 16 | px[i + 1] << 8 | px[i + 2];
                inks.push_back(light);
            }
        }
        std::vector<uint32_t> all;
        for (uint32_t ink : inks)
            for (uint32_t tint : kGameTints)
                if (std::find(all.begin(), all.end(), tinted(ink, tint)) == all.end()) all.push_back(tinted(ink, tint));
        return all;
    }();
    return colours;
}

// A rectangle of the screen where texts are not held to the ratio as others are, and why: not
// measured at all; or, with a floor, held to that lower ratio instead (a text whose colours,
// fixed by the game, cannot all reach 4.5:1 on one ground); or veiled: printed under a picture
// drawn over it, so that its pixels are no text colour, and whatever its letters drew inside
// them is measured. The first that fits a pixel is its rule: only for texts of one colour
// (within 2 of it in each channel) when `colour` is given, and only on one ground (within 12)
// when `ground` is.
constexpr uint32_t kAnyColour = 0xFFFFFFFF;
struct Exemption {
    int x0 = 0, y0 = 0, x1 = 1 << 20, y1 = 1 << 20;
    const char* why = "";
    double floor = 0.0;
    uint32_t colour = kAnyColour;
    bool veiled = false;
    uint32_t ground = kAnyColour;
};

// Every text pixel below 4.5:1 (or its exemption's floor), as "<where>: N pixels of RRGGBB (or
// veiled text), down to R:1 on RRGGBB (F needed), in x0,y0-x1,y1" lines, or "" when there are
// none. `text`, `ground` and `halo` are the pictures drawn with the Bare, Faint and Ground fonts;
// `colours` the text colours measured. Also counts the text pixels measured, so that a screen
// that printed nothing is noticed.
inline std::string lowContrast(const golden::Image& text, const golden::Image& ground, const golden::Image& halo,
                               const std::string& where, const std::vector<Exemption>& exempt, int& measured,
                               const std::vector<uint32_t>& colours = std::vector<uint32_t>(std::begin(kTextColours),
                                                                                            std::end(kTextColours))) {
    struct Finding {
        int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        uint32_t worstGround = 0;
        double worst = 100.0;
    };
    std::map<std::pair<uint32_t, double>, Finding> findings;
    auto listed = [&](uint32_t c) { return std::find(colours.begin(), colours.end(), c) != colours.end(); };
    // A text colour, or one a letter's all but opaque pixel rounds to.
    auto nearly = [&](uint32_t c) {
        for (uint32_t l : colours) {
            int most = 0;
            for (int k = 0; k < 24; k += 8) most = std::max(most, std::abs((int)(c >> k & 0xFF) - (int)(l >> k & 0xFF)));
            if (most <= 6) return true;
        }
        return false;
    };
    // Drawn by a text: the pictures with and without its letters differ there.
    auto drawn = [&](int x, int y) { return at(text, x, y) != at(ground, x, y); };
    auto near = [](uint32_t a, uint32_t b, int most) {
        for (int k = 0; k < 24; k += 8)
            if (std::abs((int)(a >> k & 0xFF) - (int)(b >> k & 0xFF)) > most) return false;
        return true;
    };
    // Whether t = p + a (q - p) for one a strictly between 0 and 1, channel by channel.
    auto between = [](uint32_t t, uint32_t p, uint32_t q) {
        double lo = 1.0, hi = 0.0;
        for (int k = 0; k < 24; k += 8) {
            const int pc = (int)(p >> k & 0xFF), tc = (int)(t >> k & 0xFF), qc = (int)(q >> k & 0xFF);
            if (std::abs(qc - pc) <= 8) {
                if (std::abs(tc - pc) > 8) return false;
                continue;
            }
            const double a = (double)(tc - pc) / (double)(qc - pc);
            lo = std::min(lo, a), hi = std::max(hi, a);
        }
        return hi >= lo && hi - lo < 0.06 && lo > 0.01 && hi < 0.995;
    };
    // A letter's soft edge: a blend of a neighbour inside a letter (a text colour) and the
    // ground, or of two such neighbours (a letter's edge over its own shadow). (A white letter's
    // edge on black is grey, a text colour too.)
    auto softEdge = [&](int x, int y, uint32_t t, uint32_t g) {
        uint32_t inside[8];
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= text.width || ny >= text.height || !drawn(nx, ny)) continue;
                const uint32_t q = at(text, nx, ny);
                if (nearly(q)) inside[n++] = q;
            }
        for (int i = 0; i < n; ++i) {
            if (between(t, g, inside[i])) return true;
            for (int j = i + 1; j < n; ++j)
                if (between(t, inside[i], inside[j])) return true;
        }
        return false;
    };
    // A veiled text's side: lighter than its ground (+1) or darker (-1), as the pixel of its
    // rectangle that stands out most is.
    std::vector<int> side(exempt.size(), 0);
    for (size_t r = 0; r < exempt.size(); ++r) {
        const Exemption& e = exempt[r];
        double most = 1.0;
        for (int y = std::max(e.y0, 0); e.veiled && y < std::min(e.y1, text.height); ++y)
            for (int x = std::max(e.x0, 0); x < std::min(e.x1, text.width); ++x) {
                const uint32_t t = at(text, x, y), g = at(ground, x, y);
                if (contrast(t, g) > most) most = contrast(t, g), side[r] = luminance(t) > luminance(g) ? 1 : -1;
            }
    }
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            const uint32_t t = at(text, x, y), g = at(ground, x, y);
            if (t == g) continue;
            const Exemption* rule = nullptr;
            for (const Exemption& e : exempt)
                if (!rule && x >= e.x0 && x < e.x1 && y >= e.y0 && y < e.y1 &&
                    (e.colour == kAnyColour || near(e.colour, t, 2)) && (e.ground == kAnyColour || near(e.ground, g, 12)))
                    rule = &e;
            const bool veiled = rule && rule->veiled;
            if (veiled) {
                // Of a veiled text only the pixels inside its letters are measured: on its side
                // of the ground, with no neighbour it drew further on that side (which its soft
                // edges and its shadow have).
                const int way = side[(size_t)(rule - exempt.data())];
                const double lt = luminance(t), lg = luminance(g);
                bool inside = way != 0 && (lt - lg) * way > 0.0 && !near(t, g, 8);
                for (int dy = -1; dy <= 1 && inside; ++dy)
                    for (int dx = -1; dx <= 1 && inside; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= text.width || ny >= text.height || !drawn(nx, ny)) continue;
                        inside = (luminance(at(text, nx, ny)) - lt) * way <= 0.002;
                    }
                if (!inside) continue;
            } else if (!listed(t)) {
                continue;
            }
            // A drop shadow (one pixel right and down, black under yellow text, white under
            // black, grey under white) is not a text of its own: its pixel's up-left neighbour
            // is a text of another colour, or for a black or white shadow, one lighter than a
            // black pixel or darker than a white one (letters overlap their neighbours'
            // shadows).
            if (!veiled && x > 0 && y > 0) {
                const uint32_t t1 = at(text, x - 1, y - 1);
                const double l1 = luminance(t1);
                if (t1 != t && drawn(x - 1, y - 1) &&
                    (nearly(t1) || (t == 0x000000 && l1 > 0.1) || (t == 0xFFFFFF && l1 < 0.5)))
                    continue;
            }
            if (!veiled && softEdge(x, y, t, g)) continue;
            if (rule && rule->floor <= 0.0 && !veiled) continue;
            ++measured;
            // The ground that stands out more: the picture under the letter or its halo.
            const uint32_t u = contrast(t, at(halo, x, y)) > contrast(t, g) ? at(halo, x, y) : g;
            const double ratio = contrast(t, u), need = rule && rule->floor > 0.0 ? rule->floor : 4.5;
            if (ratio >= need) continue;
            Finding& f = findings[{veiled ? kAnyColour : t, need}];
            ++f.count;
            f.x0 = std::min(f.x0, x), f.y0 = std::min(f.y0, y), f.x1 = std::max(f.x1, x), f.y1 = std::max(f.y1, y);
            if (ratio < f.worst) f.worst = ratio, f.worstGround = u;
        }
    std::ostringstream out;
    char line[200];
    for (const auto& [key, f] : findings) {
        char colour[16];
        snprintf(colour, sizeof colour, key.first == kAnyColour ? "veiled text" : "%06X", (unsigned)key.first);
        snprintf(line, sizeof line, "%s: %d pixels of %s, down to %.2f:1 on %06X (%.1f needed), in %d,%d-%d,%d\n",
                 where.c_str(), f.count, colour, f.worst, (unsigned)f.worstGround, key.second, f.x0, f.y0, f.x1, f.y1);
        out << line;
    }
    return out.str();
}

} // namespace textcontrast
