// Puzzle banks: the game's "puz_<code>.lql" files, one per game language, written from records.
//
// A bank is a 16-byte header (id, header size, number of puzzles, index size), an index of 16
// bytes a puzzle (id, language, record offset, type, difficulty) and the records, packed, every
// number little-endian. The writer puts the records in the order given, right after the index.
//
// The writer writes what it is given: it refuses only what the format cannot hold (a text, count
// or cell that does not fit its byte), so that tests can make banks the game must refuse. Whether
// a bank is fit for the game is puzzlecheck's question.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

// The bank's type codes.
enum class PuzzleKind : std::uint8_t { Crossword = 1, Wordsearch = 2, Fitword = 3, Sudoku = 4 };

// Layout of the file, for tests that reach into it.
constexpr std::size_t kBankHeaderSize = 16;
constexpr std::size_t kBankPairSize = 16;
constexpr std::size_t kBankPairOffsetField = 8;  // the record offset within a pair
constexpr std::size_t kBankPairTypeField = 12;   // the type byte within a pair
// Ids the game takes: below this.
constexpr std::uint32_t kMaxPuzzleIds = 2016;
// The pair language that serves every game language.
constexpr std::int8_t kAnyLanguage = -1;

struct SudokuRecord {
    std::uint8_t size = 9;            // N
    std::vector<std::int8_t> givens;    // N x N, row by row, 0 empty
    std::vector<std::int8_t> solution;  // N x N
};

struct WordsearchWord {
    std::uint8_t start = 0;  // positions in the trail of the first and the last letter
    std::uint8_t end = 0;
    std::string word;  // ISO-8859-1
};

struct WordsearchRecord {
    std::uint8_t rows = 0, cols = 0;
    std::string title;
    std::string grid;  // rows x cols letters, row by row
    std::vector<WordsearchWord> words;
    std::vector<std::uint8_t> trail;  // grid cells
};

// The hidden word of a Crossword or Fitword: its letters' cells, 1-based.
struct SpelloutRecord {
    std::string word;
    std::vector<std::uint8_t> cells;
};

struct CrosswordWord {
    std::uint8_t startCell = 0;  // 0-based
    bool down = false;
    std::string clue;  // up to 65535 bytes in the file
    std::string word;
};

struct CrosswordCell {
    std::uint8_t wordIndexA = 255, wordLetterA = 255, wordIndexD = 255, wordLetterD = 255;
};

struct CrosswordRecord {
    std::uint8_t rows = 0, cols = 0;
    std::vector<CrosswordWord> words;
    std::vector<CrosswordCell> cells;  // one per cell in a sound record
    std::optional<SpelloutRecord> spellout;
};

struct FitwordWord {
    std::uint8_t startCell = 1;  // 1-based
    bool down = false;
    std::uint8_t length = 0;
    std::string word, clue, rendered;
};

struct FitwordRecord {
    std::uint8_t rows = 0, cols = 0;
    std::string title;
    std::vector<FitwordWord> words;
    std::optional<SpelloutRecord> spellout;
};

using PuzzleRecord = std::variant<SudokuRecord, WordsearchRecord, CrosswordRecord, FitwordRecord>;

struct BankPuzzle {
    std::uint32_t id = 0;
    std::int8_t language = kAnyLanguage;  // game language 0-7 or kAnyLanguage
    std::uint8_t difficulty = 0;          // 0-3
    PuzzleRecord record;
};

PuzzleKind kindOf(const PuzzleRecord& record);
const char* kindName(PuzzleKind kind);

// One record's bytes, as they follow the index.
Bytes writePuzzleRecord(const PuzzleRecord& record);

// The whole file. Throws std::invalid_argument for what the format cannot hold.
Bytes writePuzzleBank(const std::vector<BankPuzzle>& puzzles);

// The eight game languages in their order: the bank code ("uken", "fr", "it", "de", "es",
// "nl", "usen", "caen") and the language id of the text tables (kTextLanguageNames).
struct GameLanguage {
    const char* code;
    int textLanguageId;
};
extern const GameLanguage kGameLanguages[8];
// The game language of a bank code, or -1.
int gameLanguageOfCode(const std::string& code);

} // namespace qtools
