// The list of every sprite bank, sprite and font the game asks for (the disc's sprites.txt), with
// the size each sprite must have and the characters each font must print; the disc test holds
// the built banks to it.
//
// One entry a line, in the statements of the tools' descriptions ("#" starts a comment, which
// is where each entry says where it is shown and why it has its size; loops as in a bank
// description, template_text.h):
//
//     BANK NAME LOOKUP WxH
//         A sprite of W by H pixels (its box).
//     BANK NAME exact font texts
//     BANK NAME exact font chars CHARS
//         A font, which must have a glyph for every character of every text table (texts) or
//         for each of the characters CHARS (UTF-8; a blank needs no glyph).
//
// BANK is the bank's bare name (the file wii/<BANK>.LSB); NAME the name the game asks for.
// LOOKUP says how it asks: `exact` by that very name, `prefixed` through the resource manager,
// which first looks for "wii_" + NAME (unless NAME starts so already) and logs a miss when the
// bank lacks it; a prefixed sprite is therefore made under that longer name.
#pragma once
#include <string>
#include <vector>

namespace qtools {

struct ListedSprite {
    std::string bank;
    std::string name;       // as the game asks for it
    bool prefixed = false;  // asked for through the resource manager's "wii_" look-up
    bool font = false;
    unsigned width = 0, height = 0;  // a sprite's box
    bool printsTexts = false;        // a font that prints the text tables
    std::string chars;               // or only these characters (ISO-8859-1)
    std::string where;               // "file:line"

    // The name the bank must hold.
    std::string heldName() const;
};

// Throws std::runtime_error with "file:line: message" for a mistake, a bank name that is no
// plain lower-case file name, or an entry listed twice.
std::vector<ListedSprite> parseSpriteList(const std::string& text, const std::string& sourceName);
std::vector<ListedSprite> loadSpriteList(const std::string& path);

} // namespace qtools
