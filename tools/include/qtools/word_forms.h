// Every form of a blocked word, as the spell-checking dictionaries of the game's languages know
// it: tools/bin/blockforms expands the blocklists' entries with a dictionary's stems and affix
// rules and writes the forms into the blocklists themselves, below their hand-written part, so
// that the disc is made from the repository alone.
//
// A blocklist file (word_lists.h) is read here in two parts:
//   - the hand-written entries, in sections that name the dictionary of their words with a line
//     `#@forms CODE` (CODE en, fr, it, de, es or nl; `none` for words whose forms no dictionary
//     gives, typed by hand). An entry before the first such line has no dictionary.
//   - after a line starting with `#@generated`, the forms blockforms wrote; everything from that
//     line on is its own, made again whenever it runs.
// Both lines are comments to the blocklist's reader, which takes every entry of both parts.
//
// Words are compared folded (foldLetters: capitals, accents dropped, ß as SS), as a grid shows
// them to a player.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "qtools/word_lists.h"

namespace qtools {

constexpr const char* kFormsDirective = "#@forms";
constexpr const char* kGeneratedMarker = "#@generated";
// The forms that stay ordinary words on purpose, beside the language folders (not in them: a
// folder's other .txt files are its themes).
constexpr const char* kOrdinaryFile = "ordinary.txt";

// The dictionary languages a section may name.
extern const char* const kFormLanguages[6];

// The hunspell dictionary of each game language's bank (kGameLanguages' order), the one that
// says which words its players read as ordinary, and the section language it belongs to. A
// section's entries are expanded with every dictionary of its language (en: the British,
// American and Canadian ones together).
struct BankDictionary {
    const char* language;  // one of kFormLanguages
    const char* name;      // NAME.dic and NAME.aff
};
extern const BankDictionary kBankDictionaries[8];
// The section language of a bank ("" for no bank), and the dictionaries of a section language,
// each once, in the banks' order.
const char* bankFormLanguage(int gameLanguage);
std::vector<std::string> dictionariesOf(std::string_view language);

// A word of a dictionary (UTF-8, either case, accented) as a blocklist writes it, ISO-8859-1:
// capitals, Ä Ö Ü ß and Ñ kept, every other accent dropped, Œ and Æ as two letters, the Dutch IJ
// as two; "" when it holds anything else (an apostrophe, a hyphen, a digit), or fewer than
// kMinBlockedLetters or more than kMaxBlockedLetters letters (a blocklist takes no such word).
std::string blocklistSpelling(std::string_view utf8);

// ISO-8859-1 text in UTF-8.
std::string latin1ToUtf8(std::string_view latin1);

// The word of a line of a hunspell .dic file or of unmunch's output: what comes before its flags
// ("/"), its fields (a space or a tab) or a stray "|". A .dic file's first line (its count) gives
// digits, which blocklistSpelling refuses.
std::string_view dictionaryWord(std::string_view line);

struct BlocklistSource {
    struct Entry {
        std::string word;      // ISO-8859-1
        std::string language;  // the section's dictionary language, "" for none
        int line = 0;
    };
    std::vector<Entry> entries;           // the hand-written part's
    std::vector<std::string> generated;   // the generated part's words, ISO-8859-1
    std::string handText;                 // the file up to its generated part, UTF-8
};

// Reads a blocklist file's two parts; problems (an unknown section language, and the
// blocklist reader's own) are appended, naming `file`.
BlocklistSource readBlocklistSource(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);

// The forms that stay ordinary words on purpose: one `FORM | why` a line (the form as a blocklist
// writes it, why it stays: the word it is in a game language, or the answer it is); blank lines
// and lines starting with "#" are skipped. Answers the forms, ISO-8859-1.
std::vector<std::string> readOrdinaryForms(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);

// What the forms are made from: the shared blocklist and the eight languages' own (in
// kGameLanguages' order), the ordinary forms, and each bank's answers (themes, clues, spell-outs).
struct FormSources {
    BlocklistSource shared;
    BlocklistSource own[8];
    std::vector<std::string> ordinary;
    std::vector<std::string> answers[8];
};

// Where the forms go: the shared list's generated part, each language's, and the ordinary forms
// that no listed word has (kept by mistake). Each sorted, without repeats, ISO-8859-1.
struct GeneratedForms {
    std::vector<std::string> shared;
    std::vector<std::string> own[8];
    std::vector<std::string> unusedOrdinary;
};

// Every form of the entries of a dictionary language (ISO-8859-1 in, blocklist spellings out).
using FormExpander = std::function<std::vector<std::string>(const std::string& language, const std::vector<std::string>& entries)>;
// Which of the words (folded) a game language's dictionary knows.
using WordKnower = std::function<std::set<std::string>(int gameLanguage, const std::set<std::string>& folded)>;

// The forms of every entry with a dictionary. A form goes nowhere when it is a hand-written
// entry already (of its own list or the shared one) or an ordinary form. A form of the shared
// list goes into it unless a bank reads it as an ordinary word (one of the bank's answers, or a
// word its dictionary knows when the form comes from no entry of the bank's language: Italian
// CAGO is Spanish too); then it goes into the lists of the other banks. A form of a language's
// own list goes into it unless that bank reads it so.
GeneratedForms generateForms(const FormSources& sources, const FormExpander& expand, const WordKnower& knows);

// A blocklist file's text with its generated part made of `forms`: the hand-written part as it
// is, then, if there are forms, the marker line and one form a line.
std::string withGeneratedForms(const BlocklistSource& source, const std::vector<std::string>& forms);

// The forms each bank would no longer block were the lists' generated parts `generated` (the
// dictionaries give them no more, or a bank reads them as ordinary now): each form the lists
// hold in a generated part, as they write it, with the banks it leaves (kGameLanguages' order).
// A form that becomes a hand-written entry leaves no bank.
std::map<std::string, std::vector<int>> leavingForms(const FormSources& sources, const GeneratedForms& generated);

// What the generated forms were made from: each dictionary of kBankDictionaries, its Debian
// package and version ("-" when no package holds it) and the SHA-256 of its two files, kept
// beside the lists in kDictionaryRecordFile, one `NAME | PACKAGE VERSION | DIC | AFF` a line
// (blank lines and lines starting with "#" skipped). The forms depend on the dictionaries'
// bytes alone: a check compares them only with the dictionaries recorded.
constexpr const char* kDictionaryRecordFile = "dictionaries.txt";
struct DictionaryRecord {
    std::string name, package, dicSha256, affSha256;
};
// Reads a record; problems (a line not of four fields, a name that is no dictionary of
// kBankDictionaries or is there twice, a digest that is not 64 small hex digits) are appended.
std::vector<DictionaryRecord> readDictionaryRecord(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);
std::string writeDictionaryRecord(const std::vector<DictionaryRecord>& records);
// How the installed dictionaries differ from those recorded, a phrase for each that differs (its
// name, its package as recorded and as installed, which of its files differ), in the order of
// `installed`; empty when each has the files recorded.
std::vector<std::string> dictionaryDifferences(const std::vector<DictionaryRecord>& recorded, const std::vector<DictionaryRecord>& installed);

} // namespace qtools
