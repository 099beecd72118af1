// The catalogue of text ids (disc/text/ids.txt) and the checks of a language's table against it.
//
// The catalogue lists every text id the game asks for, with where it is used, what it says and
// the limits its text must keep in every language; the file's own header describes the format.
// The checks here need no fonts: lengths, placeholders, keyboard letters, and agreement with a
// reference language. Widths (`fit`, `wrap`) are recorded for a check that measures with the
// disc's fonts.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qtools/text_table.h"

namespace qtools {

// The text of every line whose id the catalogue does not list (so that ids stay line numbers).
constexpr const char* kUnusedText = "-";

// The text must fit a width in a font, on one line: `target` is a sprite (the text and 6 pixels
// each side must fit the sprite's width) or, when empty, `pixels` is the room in pixels.
struct TextFit {
    std::string font;
    std::string target;
    int pixels = 0;
    bool counter = false;  // a list row that shows " (n/m)" after the text: measure with " (9/9)"
};

// The text, word-wrapped at `pixels` in `font`, takes at most `lines` lines.
struct TextWrap {
    std::string font;
    int pixels = 0;
    int lines = 0;
};

struct TextIdInfo {
    int id = -1;
    bool piece2 = false, piece3 = false;  // which screens ask for it: shell and first puzzles, or later
    int maxBytes = -1;                    // -1: no limit
    int params = 0;                       // markers of a parameterised string: %s, %d, $(NAME)
    std::string format;                   // printf conversions in order ("%d") for a text used as a format
    bool keyboard = false;                // only blanks and letters the language's keyboard types
    std::vector<TextFit> fits;
    std::optional<TextWrap> wrap;
    std::string meaning;
    int line = 0;
};

struct TextIdList {
    std::vector<TextIdInfo> ids;  // in ascending id order
    std::vector<TextProblem> problems;
    const TextIdInfo* find(int id) const;
    int maxId() const { return ids.empty() ? -1 : ids.back().id; }
};

TextIdList readTextIds(std::string_view text);

// The characters of the on-screen keyboard of a language (by text language id): the blank and
// A-Z everywhere; German adds the umlauts and sharp s, Spanish the N with tilde (ISO-8859-1).
bool isKeyboardLetter(unsigned char c, int languageId);

// The placeholders of a text in order: "%s", "%d" or "$" (for "$(NAME)"). Stray "%", "$$" and an
// unclosed "$(" are problems, since the game would show them wrongly or eat a parameter.
std::vector<std::string> textPlaceholders(std::string_view text, std::string* problem = nullptr);

// Checks one language's table (entries as read from its source) against the catalogue: every
// line from id 0 to the catalogue's last, unused lines holding kUnusedText, and each listed id's
// limits. `language` is the table's header name (it chooses the keyboard's letters). With a
// reference table (US English) every id must also carry the reference's placeholders.
std::vector<TextProblem> checkTextLanguage(const TextIdList& catalogue, const std::vector<TextEntry>& entries,
                                           std::string_view language, const std::vector<TextEntry>* reference = nullptr);

} // namespace qtools
