// The text that describes a sprite bank: its sprites, their frames and hot spots, and fonts.
//
// One statement a line; "#" starts a comment; words are separated by blanks and a word with
// blanks goes in double quotes. Picture files are found relative to the description's folder.
//
//     page SIDE
//         The largest page side, a power of two from 16 to 1024 (default 512).
//     sprite NAME [size W H] [notrim] [mask]
//         Starts a sprite. size: its box (default: its largest frame) and the size its SVG
//         frames are rendered at. notrim: each frame is one cell of its whole box. mask: every
//         frame gets a collision mask.
//     frame FILE [size W H] [at X Y] [total W H] [mask] [with NAME=VALUE...]
//         The next frame of the sprite above. FILE is a PNG or an SVG picture; an SVG is
//         rendered at size, else at the sprite's size, else at the size it states itself; a PNG
//         must have the size given, if any. at: where the frame sits in the sprite's box.
//         total: the box used when the frame is mirrored. mask: this frame gets a mask.
//         with (last on the line): the values of an SVG template, below.
//     hotspot NAME X Y
//         A named point of the sprite above, in pixels of its box.
//     font NAME face FILE size PX [height PX] [bold] [italic] [ink RRGGBB] [halo RRGGBB] [bare CHARS]
//          [nodescent CHARS] [capheight CHARS]
//         A font sprite (font_builder.h): FILE a TrueType font (a bare name is also looked for
//         among the DejaVu fonts), PX its size in pixels per em (height: down, when the face is
//         to be shorter than it is wide), the ink the glyphs' colour (white when not given), the
//         halo a ground of that colour around every stroke (none when not given) but under the
//         characters after bare; the characters after nodescent keep their ink above the
//         baseline, those after capheight within a capital's height, accents included. CHARS
//         are UTF-8, each a character of ISO-8859-1.
//     for NAME... in VALUE... / end
//         Repeats the lines between them, "{{NAME}}" in them standing for each value in turn
//         (qtools/template_text.h has the details).
//
// An SVG picture whose text holds "{{NAME}}" is a template: before it is rendered, "{{width}}"
// and "{{height}}" become the size it is rendered at, and every other name the value the frame
// line gives it with `with`; "{{width-4}}" and the like work the sum out. One template so draws
// a whole family of sprites: every key of a keyboard, a button at every width.
//
// For example:
//
//     page 256
//     sprite wii_pointer size 32 32 mask
//     frame pointer.svg
//     frame pointer_pressed.svg
//     hotspot tip 3 2
//     for W in 80 96 128
//         sprite wii_button_{{W}} size {{W}} 40
//         frame button.svg with LABEL=none
//     end
//     font quorlin20 face DejaVuSans.ttf size 20
#pragma once
#include <string>
#include <vector>

#include "qtools/font_builder.h"
#include "qtools/sprite_builder.h"

namespace qtools {

struct BankDescription {
    BankBuildOptions options;
    std::vector<SpriteSource> sprites;
};

// Reads the description and every picture and font it names. Throws std::runtime_error with
// "file:line: message" for a mistake in the text or a picture that cannot be read.
BankDescription loadBankDescription(const std::string& path);
BankDescription parseBankDescription(const std::string& text, const std::string& baseDir,
                                     const std::string& sourceName);

// A list of banks that each hold one font, one a line (the disc's fonts/fonts.txt):
//
//     bank BANK font NAME face FILE size PX [height PX] [bold] [italic] [ink RRGGBB] [halo RRGGBB]
//          [bare CHARS] [nodescent CHARS] [capheight CHARS]
//
// with the font statement of a description; loops as in a description. The fonts are not
// built: buildFontSprite makes each. Throws std::runtime_error with "file:line: message".
struct FontBankSource {
    std::string bank;  // the bank's file name, wii/<bank>.LSB
    FontSpec font;
    std::string where;  // "file:line"
};
std::vector<FontBankSource> parseFontList(const std::string& text, const std::string& baseDir,
                                          const std::string& sourceName);

} // namespace qtools
