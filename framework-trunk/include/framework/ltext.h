// Localised text: the loaded text table, asked for by line number, and the built-in system
// messages in every language, which the system dialogs show with or without a table.
//
// A text table is a header line with the language's name, then one entry per line:
//     identifier SPACE "text" CR LF
// Entry i is line i (from 0); the identifier is not read. Inside a text, backslash and "n" are
// a line break; there is no other escape. A header starting with "ZZ" (the name follows) marks
// a compressed body: its size as 4 bytes little-endian, then a zlib stream. Texts are
// ISO-8859-1, one byte a character, as are the system messages.
#pragma once
#include <array>

#include "tarko/containers/larray.h"
#include "tarko/io/liostream.h"

namespace Tarko_lib {

// Language ids: the rows of the system-message table, and the names a table's header gives.
enum {
    L_LANGUAGE_NONE = 0,
    L_LANGUAGE_UK_ENGLISH = 1,
    L_LANGUAGE_US_ENGLISH = 2,
    L_LANGUAGE_CANADIAN_ENGLISH = 3,
    L_LANGUAGE_FRENCH = 4,
    L_LANGUAGE_ITALIAN = 5,
    L_LANGUAGE_GERMAN = 6,
    L_LANGUAGE_SPANISH = 7,
    L_LANGUAGE_DUTCH = 8,
    L_NUM_LANGUAGES = 9,
};

// System message ids run from 0 to L_NUM_SYSTEM_MESSAGES - 1.
constexpr int L_NUM_SYSTEM_MESSAGES = 145;

// Entry (language, id) is element language * L_NUM_SYSTEM_MESSAGES + id. Row 0 says that no
// language is set; the rows of the other languages hold their texts.
extern const std::array<const char*, L_NUM_LANGUAGES * L_NUM_SYSTEM_MESSAGES> SYSTEM_MESSAGES;

class lText {
public:
    // The largest body a table may have (decoded); a larger one is refused.
    static constexpr u32 kMaxBodySize = 16u * 1024u * 1024u;
    // The most entries (lines) a table may have; a table with more is refused.
    static constexpr int kMaxEntries = 65536;

    typedef const char* (*SystemMessageCallback)(int language, int id);

    // Unloads the table, forgets the supported languages. Called once at start-up.
    static void Reset();

    // Unloads the table, then reads one from stream and sets the language its header names (0
    // for a name it does not know). Answers false, with no table loaded and the language as it
    // was, when the body is larger than kMaxBodySize, has more than kMaxEntries lines, or is
    // compressed and cannot be inflated to its stated size. A line that is not
    // `identifier "text"` gets the empty text; both are logged.
    static bool Load(lIOStreamSeekable* stream);

    // The text of line id: "SCRIPT NOT LOADED" while no table is loaded, "INVALID SCRIPT ID"
    // for an id outside it. Valid until the next Load or Reset.
    static const char* Text(int id);
    // The id whose text Text returned this very pointer, or -1 (for debug dumps: the pointer is
    // compared, never read, so a text of an older table is simply not found).
    static int IdOf(const char* text);

    // The system message id in language (the callback's answer when one is installed). The
    // further arguments are accepted and ignored; placeholders in the texts stay as they are.
    // id must be 0-144 and language 0-8 (asserted).
    static const char* SystemText(int id, int language, ...);
    static void SetLocalSystemMessageCallback(SystemMessageCallback callback);

    // Takes 1 to 8; any other value leaves the language as it was.
    static void SetLanguage(int language);
    static int GetLanguage();

    // The languages the game offers; read by the game's dialog renderer, restricting nothing.
    static void SetSupportedLanguages(lArray<int> list);
    static lArray<int> GetSupportedLanguages();
};

// Splits a count of seconds: the seconds within the minute, the hours, and the minutes within
// the hour, or all the whole minutes when hoursOut is null. A null output is skipped. Division
// truncates toward zero, so a negative count gives negative parts.
void SplitTime(int seconds, int* secondsOut, int* minutesOut, int* hoursOut);

} // namespace Tarko_lib
