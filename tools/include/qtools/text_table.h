// Localised text tables: the game's ".txz" files, written from UTF-8 sources.
//
// A table file is a header line holding the language name, then the body: one entry per line,
// `ID "text"` ended by CR LF, where the entry's line number (from 0) is its text id. The game
// reads the identifier only to skip it, and turns the two characters backslash, "n" inside a
// text into a line break; there is no other escape. The body is stored plain, or compressed:
// the header then starts with "ZZ" and is followed by the body's size (4 bytes, little-endian)
// and a zlib stream of the body. Texts are ISO-8859-1, one byte a character.
//
// A source file is UTF-8 with the same `ID "text"` lines (LF or CR LF), plus blank lines and
// comment lines starting with "#", which make no entry. The text runs from the quote after the
// one space to the quote that ends the line; quotes between stay part of it. Everything the
// writer cannot put into the game's format is refused with the source line named.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

// The game refuses a compressed table whose body is larger than this; the writer refuses any.
constexpr std::size_t kMaxTextBody = 16u * 1024u * 1024u;

struct TextEntry {
    std::string id;    // printable ASCII, no blank, no double quote
    std::string text;  // ISO-8859-1; no control characters
    int line = 0;      // source line (1-based), 0 when made in code
};

struct TextProblem {
    int line = 0;  // source line (1-based); 0 for the file as a whole
    std::string message;
};

struct TextSource {
    std::vector<TextEntry> entries;
    std::vector<TextProblem> problems;  // empty when every line was good
};

// UTF-8 to ISO-8859-1, for one line of a source. False, with a problem naming the first
// character that has no place in the game's texts (malformed, a control character, or outside
// ISO-8859-1).
bool utf8ToLatin1(std::string_view utf8, std::string& out, std::string& problem);

// ISO-8859-1 text in UTF-8.
std::string latin1ToUtf8(std::string_view latin1);

// Reads a UTF-8 source. A byte-order mark at the start is skipped.
TextSource readTextSource(std::string_view utf8);

// One problem for each entry whose identifier is not its position in the table (0, 1, 2, ...),
// for sources whose identifiers are the text ids the game asks for.
std::vector<TextProblem> checkNumberedIds(const std::vector<TextEntry>& entries);

// "name:line: message", or "name: message" for line 0.
std::string describeProblem(std::string_view name, const TextProblem& problem);

// The nine language names in the order of the game's language ids (0 "NONE", 1 "UK_ENGLISH",
// ... 8 "DUTCH"), and the id the game gives a header name: compared without regard to ASCII
// case, 0 when it matches none.
extern const char* const kTextLanguageNames[9];
int textLanguageId(std::string_view name);

enum class TextBody { Plain, Compressed };

// The table file. The header holds `language` as given (any name the game may be shown, so
// that fixtures can test unknown names too). Throws std::invalid_argument for what the format
// cannot hold: a name with control characters or (plain) starting with "ZZ", a bad identifier,
// a text with a control character, or a body larger than kMaxTextBody.
Bytes writeTextTable(std::string_view language, const std::vector<TextEntry>& entries, TextBody body);

// The body alone: every entry as `ID "text"` CR LF.
std::string textTableBody(const std::vector<TextEntry>& entries);

} // namespace qtools
