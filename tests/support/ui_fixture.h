// The sprite banks and fonts of the game's screens on a fixture disc, at the sizes the disc's
// own list gives them (disc/sprites.txt and disc/fonts/fonts.txt): every sprite a flat picture
// of its box (with a darker rim, so that neighbours stay apart in a golden image; the pointer an
// arrowhead with its tip at the top-left), every font DejaVu at the listed face and size.
//
//     uifixture::addUi(driver.disc);                                   // what every menu needs
//     uifixture::addUi(driver.disc, {"su_grid_cell", "wii_grid_font"});  // and a screen's own
//
// Names are as the game asks for them (or as the bank holds them, "wii_" + name); a font by its
// font name or its bank name. A bank is one file, so everything a test needs goes into one call:
// a later call writes the banks it names again, with only what that call listed. Banks are built
// once per test program and kept, so fixture discs cost little after the first.
//
// Needs QUORLIN_DISC_SOURCES (quorlin_screen_test defines it) and quorlin_tools.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture_disc.h"
#include "qtools/file_bytes.h"
#include "qtools/font_builder.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "qtools/sprite_description.h"
#include "qtools/sprite_list.h"

namespace uifixture {

// The pointer, the toolkit's sprites, the list menus' sprites, the two toolkit fonts
// (wii_font_12 and wii_font_30) and the default font every widget falls back to.
inline const std::vector<std::string>& basics() {
    static const std::vector<std::string> names = {
        "ptr",  // exact; "wii_ptr" for the system dialogs below
        "wii_ptr",
        "wii_fe_back_arrow", "wii_fe_help", "wii_fe_pt_box_45", "wii_fe_button_80", "wii_fe_button_96",
        "wii_fe_button_128", "wii_fe_button_176", "wii_fe_button_180", "wii_fe_button_188", "wii_fe_button_256",
        "wii_pt_tick", "wii_fe_arrow_left", "wii_fe_arrow_right", "wii_fe_button_270", "wii_fe_arrow_up",
        "wii_fe_arrow_down", "wii_fe_volume_block", "wii_fe_box_256", "wii_fe_box_296",
        "wii_font_12", "wii_font_30", "quorlin14",
    };
    return names;
}

namespace detail {

inline std::string lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

inline const std::vector<qtools::ListedSprite>& listed() {
    static const std::vector<qtools::ListedSprite> list = qtools::loadSpriteList(std::string(QUORLIN_DISC_SOURCES) + "/sprites.txt");
    return list;
}

inline const std::vector<qtools::FontBankSource>& fonts() {
    static const std::vector<qtools::FontBankSource> list = [] {
        const std::string dir = std::string(QUORLIN_DISC_SOURCES) + "/fonts";
        qtools::Bytes text;
        if (!qtools::readFileBytes(dir + "/fonts.txt", text)) throw std::runtime_error("cannot read " + dir + "/fonts.txt");
        return qtools::parseFontList(std::string(text.begin(), text.end()), dir, "fonts.txt");
    }();
    return list;
}

// A colour of its own for a sprite, from its name: buttons in blue-grey, panels and corner
// buttons see-through, arrows and blocks light (the game tints them), the rest from a hash of
// the name.
inline uint32_t colourOf(const std::string& held) {
    const std::string n = lower(held);
    const auto has = [&n](const char* part) { return n.find(part) != std::string::npos; };
    // Panels and the corner buttons are see-through glass: the list menus print the help
    // button's label before they draw the button.
    if (has("box_2") || has("back") || has("help")) return 0xA0304868;
    // The anagram's frame is clear inside: its result message is printed under it.
    if (has("so_bg_letter")) return 0x30304868;
    if (has("arrow") || has("volume")) return 0xFFE8E8E8;
    if (has("button") || has("box")) return 0xFF34507A;
    uint32_t h = 2166136261u;
    for (char c : n) h = (h ^ (uint8_t)c) * 16777619u;
    return 0xFF000000 | (0x404040 + (h & 0x7F7F7F));
}

inline qtools::Image pictureOf(const qtools::ListedSprite& s) {
    const unsigned w = s.width, h = s.height;
    qtools::Image im(w, h);
    const bool pointer = lower(s.name) == "ptr";
    const uint32_t fill = colourOf(s.heldName());
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            uint32_t c = fill;
            if (pointer) {
                // An arrowhead: its tip on pixel (0, 0), white with a black edge, clear elsewhere.
                const unsigned edge = y * w * 3 / (h * 4);
                c = x > edge ? 0 : (x == 0 || x + 2 >= edge || y + 2 >= h) ? 0xFF000000 : 0xFFFFFFFF;
                if (y >= h * 3 / 4 + 1) c = 0;
            } else if (x < 2 || y < 2 || x + 2 >= w || y + 2 >= h) {
                c = (fill & 0xFF000000) | ((fill >> 1) & 0x7F7F7F);
            }
            uint8_t* p = im.at(x, y);
            p[0] = (uint8_t)(c >> 16);
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)c;
            p[3] = (uint8_t)(c >> 24);
        }
    }
    return im;
}

inline qtools::Bytes buildBank(const std::vector<const qtools::ListedSprite*>& sprites) {
    std::vector<qtools::SpriteSource> sources;
    for (const qtools::ListedSprite* s : sprites) {
        if (s->font) {
            const qtools::FontBankSource* found = nullptr;
            for (const qtools::FontBankSource& f : fonts())
                if (lower(f.font.name) == lower(s->name)) found = &f;
            if (!found) throw std::runtime_error("no face listed for the font " + s->name);
            sources.push_back(qtools::buildFontSprite(found->font));
            continue;
        }
        qtools::SpriteSource source;
        source.name = s->heldName();
        source.trim = false;
        qtools::FrameSource frame;
        frame.image = pictureOf(*s);
        source.frames.push_back(frame);
        sources.push_back(source);
    }
    return qtools::writeSpriteBankFile(qtools::buildSpriteBank(sources));
}

} // namespace detail

// Writes onto the disc the banks that hold the named sprites and fonts; each bank holds just the
// names given for it. An unlisted name fails the test (and is left out).
inline void addListed(const FixtureDisc& disc, const std::vector<std::string>& names) {
    std::map<std::string, std::vector<const qtools::ListedSprite*>> banks;
    std::set<std::string> wanted;
    for (const std::string& n : names) wanted.insert(detail::lower(n));
    std::set<std::string> found;
    for (const qtools::ListedSprite& s : detail::listed()) {
        const std::string asked = detail::lower(s.name), held = detail::lower(s.heldName());
        const std::string bankName = detail::lower(s.bank);
        // Either name finds a sprite; a font is found by its bank's name too.
        bool match = false;
        for (const std::string* key : {&asked, &held, &bankName}) {
            if (key == &bankName && !s.font) continue;
            if (wanted.count(*key)) {
                found.insert(*key);
                match = true;
            }
        }
        if (match) banks[s.bank].push_back(&s);
    }
    for (const std::string& n : wanted)
        if (!found.count(n)) ADD_FAILURE() << "'" << n << "' is not in disc/sprites.txt";

    static std::map<std::string, qtools::Bytes> cache;
    for (auto& [bank, sprites] : banks) {
        std::sort(sprites.begin(), sprites.end());
        sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
        std::string key = bank;
        for (const qtools::ListedSprite* s : sprites) key += "|" + s->heldName();
        auto at = cache.find(key);
        if (at == cache.end()) at = cache.emplace(key, detail::buildBank(sprites)).first;
        disc.write(FixtureDisc::bankPath(bank), at->second);
    }
}

// The basics (see basics()) and any more names, in one go.
inline void addUi(const FixtureDisc& disc, const std::vector<std::string>& more = {}) {
    std::vector<std::string> names = basics();
    names.insert(names.end(), more.begin(), more.end());
    addListed(disc, names);
}

} // namespace uifixture
