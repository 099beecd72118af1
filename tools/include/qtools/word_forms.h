// Every form of a blocked word, as the spell-checking dictionaries of the game's languages know
// it: tools/bin/blockforms expands the blocklists' entries with a dictionary's stems and affix
// rules and writes the forms into the blocklists themselves, below their hand-written part, so
// that the disc is made from the repository alone.
//
// A blocklist file (word_lists.h) is read here in three parts:
//   - the hand-written entries, in sections that name the dictionary of their words with a line
//     `#@forms CODE` (CODE en, fr, it, de, es or nl), or `#@forms none [CODE]` for words whose
//     forms no dictionary gives (typed beside each entry, `ENTRY FORM FORM...`), or
//     `#@forms fixed [CODE]` for words that take no other form (an abbreviation, a name, an
//     exclamation); the CODE of these two, when given, is the language whose readers read them.
//     An entry before the first such line has no dictionary, as under `none`. A section line
//     that ends in kSlursMark (`#@forms en slurs`) holds the gravest slurs, whose every spelling
//     one letter away (spellingsOneLetterAway) is blocked with their forms.
//   - after a line starting with `#@generated`, the forms blockforms wrote, with the entries of
//     the public lists (below) and their forms;
//   - in a language's own list, after a line starting with kForeignMarker, its foreign readings
//     (blocklist.h), which blockforms writes too.
// Everything from the first marker on is blockforms', made again whenever it runs. The marker
// and directive lines are comments to the blocklist's reader, which takes every word of the first
// two parts.
//
// Every entry has its forms: its dictionary has a stem of it, or they are typed beside it, or it
// is one of the forms of another entry, or it takes none (`fixed`).
//
// The public lists of rude words (WORDS_DIR/public/, see the README there) are a source beside
// the hand-written lists: each names its language with a `#@forms CODE` line and gives its
// entries as it has them; an entry of one word of the game's letters, 3 letters or more, is taken
// as a blocklist writes it. It is blocked in every bank, but for a word of three letters, which
// is blocked nowhere, unless public/decisions.txt says where its readers read it as rude
// (`ENTRY | BANKS | why`); its forms come from its language's dictionary, or are typed in
// public/forms.txt (a blocklist's hand-written part of `#@forms none` and `#@forms fixed`
// sections).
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
// The last word of a `#@forms` line whose entries are the gravest slurs.
constexpr const char* kSlursMark = "slurs";
// The forms that stay ordinary words on purpose, beside the language folders (not in them: a
// folder's other .txt files are its themes).
constexpr const char* kOrdinaryFile = "ordinary.txt";
// The public lists' folder beside the language folders, and its two files that are no list.
constexpr const char* kPublicFolder = "public";
constexpr const char* kDecisionsFile = "decisions.txt";
constexpr const char* kPublicFormsFile = "forms.txt";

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
// Whether a bank's players read the words of a language (one of kFormLanguages): their own, and
// those of the players who play it from across a border (a Spanish speaker plays the American
// bank, a Quebecer the Canadian one, a Belgian the French or the Dutch one).
bool bankReads(int gameLanguage, std::string_view language);

// A word of a dictionary (UTF-8, either case, accented) as a blocklist writes it, ISO-8859-1:
// capitals, Ä Ö Ü ß and Ñ kept, every other accent dropped, Œ and Æ as two letters, the Dutch IJ
// as two; "" when it holds anything else (an apostrophe, a hyphen, a digit, a blank), or fewer than
// kMinBlockedLetters or more than kMaxBlockedLetters letters (a blocklist takes no such word).
std::string blocklistSpelling(std::string_view utf8);

// The word of a line of a hunspell .dic file or of unmunch's output: what comes before its flags
// ("/"), its fields (a space or a tab) or a stray "|". A .dic file's first line (its count) gives
// digits, which blocklistSpelling refuses.
std::string_view dictionaryWord(std::string_view line);

struct BlocklistSource {
    struct Entry {
        std::string word;      // ISO-8859-1
        std::string language;  // the section's dictionary language, "" for none or fixed
        int line = 0;
        std::vector<std::string> forms;  // typed beside it
        bool fixed = false;              // of a `fixed` section: it takes no other form
        std::string reads;               // the language whose readers read it, "" for every reader
        bool slur = false;               // of a kSlursMark section: its near spellings are blocked too
    };
    std::vector<Entry> entries;           // the hand-written part's
    std::vector<std::string> generated;   // the generated part's words, ISO-8859-1
    std::vector<std::string> foreign;     // the foreign readings, ISO-8859-1
    std::string handText;                 // the file up to its generated part, UTF-8
};

// Reads a blocklist file's parts; problems (an unknown section language, and the blocklist
// reader's own) are appended, naming `file`.
BlocklistSource readBlocklistSource(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);

// The spellings a slur is misspelled into to slip past a list (a word as foldLetters gives it, in
// capitals A-Z): a letter dropped, a letter doubled, a vowel (A, E, I, O, U or Y) changed for
// another (A, E, I, O, U), each of kMinNearSpellingLetters letters or more, sorted, without the
// word itself. Three letters one away from a slur read as another syllable (YAD, FEG, WAP), and
// a consonant turned vowel as nothing (NIGGEA), not as the slur.
constexpr std::size_t kMinNearSpellingLetters = 4;
std::vector<std::string> spellingsOneLetterAway(std::string_view folded);

// The forms that stay ordinary words on purpose: one `FORM | why` a line (the form as a blocklist
// writes it, why it stays: the word it is in a game language, or the answer it is); blank lines
// and lines starting with "#" are skipped. Answers the forms, ISO-8859-1.
std::vector<std::string> readOrdinaryForms(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);

// A public list (public/NAME.txt): its language, how many entries it gives, and the words it
// gives of one word of the game's letters (blocklistSpelling), each once, with their lines.
struct PublicList {
    std::string name;      // the file's name without ".txt"
    std::string language;  // its `#@forms` line's, one of kFormLanguages
    std::size_t given = 0;
    std::vector<std::pair<std::string, int>> words;
};
// Reads a public list: blank lines and lines starting with "#" are skipped but for its
// `#@forms CODE` line, which must come before its entries; a list without one is a problem.
PublicList readPublicList(std::string_view utf8, const std::string& name, const std::string& file, std::vector<WordListProblem>& problems);

// The banks whose readers read a public word as rude, a bit a bank (kGameLanguages' order).
constexpr unsigned kEveryBank = 0xFF;
struct PublicDecision {
    std::string word;  // as a blocklist writes it, ISO-8859-1
    unsigned banks = 0;
    int line = 0;
};
// Reads the decisions: one `ENTRY | BANKS | why` a line, BANKS `all`, `all` and banks to leave
// out (`all -es -it`), `none`, or the banks' codes (`uken usen caen`); each entry once.
std::vector<PublicDecision> readPublicDecisions(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems);

// What the forms are made from: the shared blocklist and the eight languages' own (in
// kGameLanguages' order), the ordinary forms, each bank's answers (themes, clues, spell-outs)
// and its theme words (which a Wordsearch reads both ways), and the public lists with their
// decisions and typed forms (named for the problems by the files given).
struct FormSources {
    BlocklistSource shared;
    BlocklistSource own[8];
    std::vector<std::string> ordinary;
    std::vector<std::string> answers[8];
    std::vector<std::string> themeWords[8];
    std::vector<PublicList> publicLists;
    std::vector<PublicDecision> decisions;
    BlocklistSource publicForms;
    std::string decisionsFile = kDecisionsFile, publicFormsFile = kPublicFormsFile;
};

// Where the words go: the shared list's generated part, each language's, each language's
// foreign readings, and the ordinary forms that no listed word has (kept by mistake); each sorted,
// without repeats, ISO-8859-1. And what stops the lists being written: an entry without forms, a
// public word that a bank's dictionary knows in another language and that no decision places, or
// one that would be blocked where it is an answer. And how many words of each public list are
// blocked in every bank, in some, in none.
struct GeneratedForms {
    std::vector<std::string> shared;
    std::vector<std::string> own[8];
    std::vector<std::string> foreign[8];
    std::vector<std::string> unusedOrdinary;
    std::vector<WordListProblem> problems;
    struct Count {
        std::string list;
        std::size_t given = 0, words = 0, everywhere = 0, somewhere = 0, nowhere = 0;
    };
    std::vector<Count> counts;
};

// Every form of the entries of a dictionary language (ISO-8859-1 in, blocklist spellings out),
// and which of the entries (folded) the dictionary has a stem of.
struct Expansion {
    std::vector<std::string> forms;
    std::set<std::string> stems;
};
using FormExpander = std::function<Expansion(const std::string& language, const std::vector<std::string>& entries)>;
// Which of the words (folded) a game language's dictionary knows.
using WordKnower = std::function<std::set<std::string>(int gameLanguage, const std::set<std::string>& folded)>;

// The forms of every entry with a dictionary, and the public words. A word goes nowhere when it is
// a hand-written word already (of its own list or the shared one) or an ordinary form. A form is
// blocked in the banks of what it is a form of (every bank for the shared list, its own for a
// language's list, a public word's banks), but in a bank that reads it as an ordinary word (one of
// the bank's answers, or a word its dictionary knows when the form comes from no entry of the
// bank's language: Italian CAGO is Spanish too); a public word in its decision's banks. A slur's
// spellings one letter away, of its entry, typed forms and inflections (the dictionary's forms
// that keep all but its last letter and add two at most), are blocked where the slur is, but none that a dictionary of any bank knows, that is an answer of any bank or an
// ordinary form, and none that is a word of the lists already (placed as such). A word
// blocked in every bank goes into the shared list, the others into the lists of their banks. A
// bank's foreign readings are the words it blocks that one of its theme words shows read backwards
// and that come from no language its readers read.
GeneratedForms generateForms(const FormSources& sources, const FormExpander& expand, const WordKnower& knows);

// A blocklist file's text with its generated part made of `forms` and `foreign`: the
// hand-written part as it is, then, if there are forms, the marker line and one form a line,
// then, if there are foreign readings, their marker line and one a line.
std::string withGeneratedForms(const BlocklistSource& source, const std::vector<std::string>& forms,
                               const std::vector<std::string>& foreign = {});

// The forms each bank would no longer block were the lists' generated parts `generated` (the
// dictionaries give them no more, or a bank reads them as ordinary now): each form the lists
// hold in a generated part, as they write it, with the banks it leaves (kGameLanguages' order).
// A form that becomes a hand-written entry, or a form typed beside one, leaves no bank.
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
