// The word lists the word puzzles are made from: disc/words/<code>/<theme>.txt, one folder per
// game language (bank codes "uken", "fr", ...).
//
// A list is UTF-8: a line `title TEXT` (the theme's title in the language, at most 127 bytes in
// ISO-8859-1), then one word a line; blank lines and lines starting with "#" are skipped. Words
// are upper case, 3 to 15 letters, only letters the language's on-screen keyboard types (A-Z;
// German adds Ä Ö Ü ß, Spanish Ñ), each once in its list.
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

struct WordListProblem {
    std::string file;
    int line = 0;  // 1-based; 0 for the file as a whole
    std::string message;
};

struct WordLists {
    int gameLanguage = -1;
    std::vector<WordTheme> themes;  // in the order of their names
    std::vector<WordListProblem> problems;
};

constexpr std::size_t kMinWordLetters = 3;
constexpr std::size_t kMaxWordLetters = 15;
constexpr std::size_t kMaxTitleBytes = 127;

// Reads one list; problems are appended, naming `file`.
WordTheme readWordTheme(std::string_view utf8, const std::string& file, int gameLanguage,
                        std::vector<WordListProblem>& problems);

// Reads every list of one language from wordsDir/<code>/. A missing folder, or one without
// lists, is a problem too.
WordLists readWordLists(const std::string& wordsDir, int gameLanguage);

// "file:line: message".
std::string describeProblem(const WordListProblem& problem);

// Whether a byte is a letter of the game language's words (A-Z and the keyboard's extra letters).
bool isWordLetter(unsigned char c, int gameLanguage);

} // namespace qtools
