// Contact sheets: mock-ups of the game's screens put together from the built disc's sprites,
// fonts and texts, drawn side by side into one picture (mkcontactsheet), to judge the disc's art
// as a player sees it at 640 x 480 before the screens themselves exist.
//
// A sheet is a text of statements ("#" starts a comment, quotes hold blanks; loops as in a bank
// description, template_text.h):
//
//     language NAME          the text table of @ texts, wii/NAME.txz (default us_english)
//     columns N              screens side by side (default 2)
//     screen [TITLE]         starts the next 640 x 480 screen
//     backdrop RRGGBB RRGGBB the animated background's two colours, blended from the top left
//                            to the bottom right
//     rect X Y W H AARRGGBB  a filled rectangle
//     sprite BANK NAME X Y [colour AARRGGBB] [size W H] [turn DEGREES] [opaque]
//                            a sprite at (X, Y): tinted, drawn at another size, turned about its
//                            top-left corner, or drawn without blending
//     text BANK FONT X Y AARRGGBB TEXT [centre] [wrap W]
//                            a text (UTF-8; "@N" is text N of the table) at (X, Y), or centred
//                            on X, word-wrapped at W pixels as the game wraps
//
// Positions are pixels of the screen; colours hexadecimal. Everything a screen draws is drawn in
// the order given, through the game's own sprite renderer and fonts (with the automatic shadow,
// as the game sets it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qtools {

struct SheetItem {
    enum class Kind { Backdrop, Rect, Sprite, Text } kind = Kind::Rect;
    std::string bank, name;  // sprite: bank and sprite; text: bank and font
    std::string text;        // ISO-8859-1, or "@N"
    int x = 0, y = 0, w = 0, h = 0;  // rect: its box; sprite: w, h its drawn size (0: its own)
    std::uint32_t colour = 0xFFFFFFFF, colour2 = 0;  // ARGB; a backdrop's two colours
    float turn = 0.0f;
    bool opaque = false;
    bool centre = false;
    int wrap = 0;  // pixels; 0: no wrapping
    std::string where;
};

struct SheetScreen {
    std::string title;
    std::vector<SheetItem> items;
};

struct ContactSheet {
    std::string language = "us_english";
    int columns = 2;
    std::vector<SheetScreen> screens;
};

// Throws std::runtime_error with "file:line: message" for a mistake.
ContactSheet parseContactSheet(const std::string& text, const std::string& sourceName);

} // namespace qtools
