// The word sources the word puzzles are made from: disc/words/<code>/, one folder per game
// language (bank codes "uken", "fr", ...), and disc/words/blocklist.txt for all of them. Every
// file is UTF-8; blank lines and lines starting with "#" are skipped. Letters of the language's
// on-screen keyboard are A-Z, German adding Ä Ö Ü ß and Spanish Ñ.
//
//   <theme>.txt     a theme: a line `title TEXT` (the theme's title in the language, at most 127
//                   bytes in ISO-8859-1), then one word a line: upper case, 3 to 15 keyboard
//                   letters, each once in its list. The Wordsearch and Fitword puzzles use them.
//   clues.txt       the Crossword's answers, one `ANSWER | clue` a line: ANSWER upper case, 2 to
//                   13 keyboard letters, each answer once; the clue 1 to 120 characters of
//                   ISO-8859-1 without "|", which neither holds the answer nor starts a word with
//                   its stem (compared with case and accents folded, see clueGivesAway).
//   spellouts.txt   the hidden words of the Anagram, one a line: 4 to 10 keyboard letters, each
//                   once.
//   blocklist.txt   words no family wants to find in a letter grid, one entry a line, with the
//                   forms typed beside it that no dictionary gives (word_forms.h), all separated
//                   by blanks: upper case, 3 to 255 letters of A-Z and Ä Ö Ü ß Ñ, each word once
//                   in its file. The one beside the folders is shared by every language (English
//                   slurs and obscenities, read anywhere); the one in a language's folder adds
//                   that language's own. A grid is kept clear of both (see blocklist.h). A
//                   language's list may end in its foreign readings, after a line starting with
//                   kForeignMarker: words of the lists, one a line, that its readers do not read,
//                   which count in a grid's filler but not read back inside an answer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qtools {

struct WordTheme {
    std::string name;   // the file's name without ".txt"
    std::string title;  // ISO-8859-1
    std::vector<std::string> words;  // ISO-8859-1, in the list's order
};

// A Crossword answer and its clue, ISO-8859-1.
struct ClueEntry {
    std::string answer;
    std::string clue;
};

struct WordListProblem {
    std::string file;
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string message;
};

struct WordLists {
    int gameLanguage = -1;
    std::vector<WordTheme> themes;  // in the order of their names
    std::vector<ClueEntry> clues;   // in the list's order
    std::vector<std::string> spellouts;
    std::vector<std::string> blocklist;  // the shared list, then the language's own
    std::vector<std::string> foreignReadings;  // the language's list's foreign readings
    std::vector<WordListProblem> problems;
};

constexpr std::size_t kMinWordLetters = 3;
constexpr std::size_t kMaxWordLetters = 15;
constexpr std::size_t kMaxTitleBytes = 127;
constexpr std::size_t kMinAnswerLetters = 2;
constexpr std::size_t kMaxAnswerLetters = 13;
constexpr std::size_t kMaxClueBytes = 120;
constexpr std::size_t kMinSpelloutLetters = 4;
constexpr std::size_t kMaxSpelloutLetters = 10;
constexpr std::size_t kMinBlockedLetters = 3;
// The longest blocked word a list takes: blockforms writes no longer form than the lists' reader
// takes back.
constexpr std::size_t kMaxBlockedLetters = 255;

// The files of a language folder that are not themes (the blocklist's name is also the shared
// list's, beside the folders).
constexpr const char* kClueFile = "clues.txt";
constexpr const char* kSpelloutFile = "spellouts.txt";
constexpr const char* kBlocklistFile = "blocklist.txt";
// The line that starts a language's blocklist's foreign readings.
constexpr const char* kForeignMarker = "#@foreign";

// Reads one theme; problems are appended, naming `file`.
WordTheme readWordTheme(std::string_view utf8, const std::string& file, int gameLanguage,
                        std::vector<WordListProblem>& problems);
std::vector<ClueEntry> readClueList(std::string_view utf8, const std::string& file, int gameLanguage,
                                    std::vector<WordListProblem>& problems);
std::vector<std::string> readSpellouts(std::string_view utf8, const std::string& file, int gameLanguage,
                                       std::vector<WordListProblem>& problems);
// A blocklist's line as read: its number, and its words (the entry, then the forms typed beside
// it), ISO-8859-1. A line with a word outside the rules is a problem and gives no words.
struct BlocklistLine {
    int line = 0;
    std::vector<std::string> words;
};
// A blocklist's lines up to its foreign readings.
std::vector<BlocklistLine> readBlocklistLines(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);
// Every word of a blocklist's lines, in their order.
std::vector<std::string> readBlocklist(std::string_view utf8, const std::string& file,
                                       std::vector<WordListProblem>& problems);
// A blocklist's foreign readings, the words after its kForeignMarker line, one a line.
std::vector<std::string> readForeignReadings(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);

// The blocked words of one language: wordsDir/blocklist.txt, then wordsDir/<code>/blocklist.txt,
// and, when asked, the foreign readings of the latter. A missing list is a problem; problems are
// appended.
std::vector<std::string> readBlocklists(const std::string& wordsDir, int gameLanguage, std::vector<WordListProblem>& problems,
                                        std::vector<std::string>* foreignReadings = nullptr);

// Reads every source of one language: the themes, the clue list and the spell-outs of
// wordsDir/<code>/, and its blocklists (readBlocklists) with the foreign readings of its own. A
// missing folder, file, or a folder without themes is a problem too.
WordLists readWordLists(const std::string& wordsDir, int gameLanguage);

// "file:line: message".
std::string describeProblem(const WordListProblem& problem);

// Whether a byte is a letter of the game language's words (A-Z and the keyboard's extra letters).
bool isWordLetter(unsigned char c, int gameLanguage);

// An ISO-8859-1 letter as a capital without its accent or umlaut (é and É to E, Ñ to N); a byte
// that is no letter with an accent (ß, Æ, a digit) stays as it is, but for a-z, made capitals.
char baseLetter(unsigned char c);

// ISO-8859-1 text in capitals without accents, ß as SS (Æ as AE), for comparing words across
// spellings; other characters stay as they are.
std::string foldLetters(std::string_view latin1);

// Whether a clue gives its answer away: a word of the clue starts with the answer's stem (the
// answer itself up to 4 letters; longer answers without their last two letters, keeping 4 at
// least), compared folded. "Sings" gives SINGER away, "start" does not give ART away.
bool clueGivesAway(std::string_view clue, std::string_view answer);

} // namespace qtools
