// The puzzle bank: one file per game language holding an index of every puzzle and the puzzle
// records of the four kinds (Sudoku, Wordsearch, Crossword, Fitword).
//
// File layout, every number little-endian:
//   header, 16 bytes: id (4 characters, logged only), size (s32, logged), numPuzzles (s32),
//                     listSize (s32, numPuzzles x 16);
//   index at 16: numPuzzles `Pair` records of 16 bytes;
//   records at the offsets the pairs give, fields packed without alignment (u8 counts, u16
//   clue lengths, texts without terminator).
// The records are described with their reader in qlpuzzlebank.cpp.
//
// Nothing in the file is trusted. A bank whose header or index does not hold together is
// refused whole (empty index, file closed); a record that does not fit its own counts, the file
// or the limits the puzzles rely on fails its load and leaves no current puzzle.
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/math/lmrand.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// The bank's type codes.
enum PuzzleType {
    PUZZLE_TYPE_CROSSWORD = 1,
    PUZZLE_TYPE_WORDSEARCH = 2,
    PUZZLE_TYPE_FITWORD = 3,
    PUZZLE_TYPE_SUDOKU = 4,
};

// The bank's difficulties: 0 the easy set, then 1 to 3.
enum PuzzleDifficulty {
    PUZZLE_DIFFICULTY_0 = 0,
    PUZZLE_DIFFICULTY_1 = 1,
    PUZZLE_DIFFICULTY_2 = 2,
    PUZZLE_DIFFICULTY_3 = 3,
};

// Ids index the played-puzzle bitset of a profile, which holds this many.
constexpr u32 PUZZLE_MAX_IDS = 2016;
// The pair language that matches every game language.
constexpr int PUZZLE_ANY_LANGUAGE = -1;

struct PuzzleHeader {
    char id[4];
    s32 size;
    s32 numPuzzles;
    s32 listSize;
};

// One index record.
struct Pair {
    u32 puzzleId;
    s8 language;  // game language 0-7, or PUZZLE_ANY_LANGUAGE
    u8 pad0[3];
    u32 offset;  // of the record, from the start of the file
    u8 type;     // PuzzleType
    u8 difficulty;
    u8 pad1[2];
};

// ---- Records -----------------------------------------------------------------------------------

struct SudokuData {
    int puzzleID;
    int oldPuzzleID;
    u8 size;  // N: 6 (blocks 2 wide, 3 high) or 9
    u8 difficulty;
    u8 ldifficulty;
    lArray<signed char> gridMap;      // N x N givens, row by row; 0 empty
    lArray<signed char> solutionMap;  // N x N
};

struct WordsearchDataWord {
    int cellStartIndex;  // positions in wordTrails of the first and the last letter
    int cellEndIndex;
    char word[128];
};

struct WordsearchData {
    int puzzleID;
    int oldPuzzleID;
    u8 numRows;
    u8 numCols;
    u8 numWords;
    u8 numTrailCells;
    u8 difficulty;
    u8 language;  // the pair's language byte
    char title[128];
    lArray<int> wordTrails;  // grid cells (row x numCols + column), each word's letters in order
    lArray<WordsearchDataWord> words;
    lArray<char> gridMap;  // numRows x numCols letters, row by row
};

struct CrosswordDataWord {
    bool bDirection;  // false across
    char clue[512];
    char word[128];
    int startCell;  // 0-based
};

// The across and the down word through a cell and the letter's position in each; 255 none.
struct CrosswordDataCell {
    u8 wordIndexA;
    u8 wordLetterA;
    u8 wordIndexD;
    u8 wordLetterD;
};

struct CrosswordData {
    int puzzleID;
    int oldPuzzleID;
    int language;  // the pair's language, PUZZLE_ANY_LANGUAGE included
    u8 numRows;
    u8 numCols;
    lArray<CrosswordDataWord> words;
    lArray<CrosswordDataCell> cells;
    lArray<char> cellsDone;  // the solution letter of each cell, 0 for a block
    s16 spelloutIndex;
    u8 difficulty;
};

struct FitwordWordData {
    u8 startCell;  // 1-based
    bool bDirection;
    char word[128];
    char clue[128];
    u8 length;
    char renderedWord[128];
};

struct FitwordData {
    int puzzleID;
    int oldPuzzleID;
    u8 numRows;
    u8 numCols;
    u8 numWords;
    char title[128];
    lArray<FitwordWordData> words;
    s16 spelloutIndex;
    u8 difficulty;
    u8 language;
};

// The hidden word of a Crossword or Fitword puzzle, spelled by the letters of its cells.
struct SpelloutData {
    char word[128];
    lArray<int> cells;  // 1-based cell indices, in the order of the word's letters
    unsigned int difficulty;
};

// ---- Puzzles -----------------------------------------------------------------------------------

class Puzzle {
public:
    Puzzle() = default;
    Puzzle(const Puzzle&) = delete;
    Puzzle& operator=(const Puzzle&) = delete;
    virtual ~Puzzle() {}
    virtual void RenderToLog() {}
    virtual int GetPuzzleType() = 0;
};

class SudokuPuzzle : public Puzzle {
public:
    explicit SudokuPuzzle(SudokuData* sudoku) : m_sudoku(sudoku) {}
    ~SudokuPuzzle() override;
    int GetPuzzleType() override { return PUZZLE_TYPE_SUDOKU; }

    SudokuData* m_sudoku;
};

class WordsearchPuzzle : public Puzzle {
public:
    explicit WordsearchPuzzle(WordsearchData* wordsearch) : m_wordsearch(wordsearch) {}
    ~WordsearchPuzzle() override;
    int GetPuzzleType() override { return PUZZLE_TYPE_WORDSEARCH; }

    WordsearchData* m_wordsearch;
};

class CrosswordPuzzle : public Puzzle {
public:
    CrosswordPuzzle(CrosswordData* crossword, SpelloutData* spellout) : m_crossword(crossword), m_spellout(spellout) {}
    ~CrosswordPuzzle() override;
    int GetPuzzleType() override { return PUZZLE_TYPE_CROSSWORD; }

    CrosswordData* m_crossword;
    SpelloutData* m_spellout;  // null: no spell-out word
};

class FitwordPuzzle : public Puzzle {
public:
    FitwordPuzzle(FitwordData* fitword, SpelloutData* spellout) : m_fitword(fitword), m_spellout(spellout) {}
    ~FitwordPuzzle() override;
    int GetPuzzleType() override { return PUZZLE_TYPE_FITWORD; }

    FitwordData* m_fitword;
    SpelloutData* m_spellout;  // null: no spell-out word
};

// ---- The bank ----------------------------------------------------------------------------------

// Where the bank's random draws come from. The game hands every bank a source over its one
// generator; a checker that must read every spell-out block hands one that always draws 0.
class PuzzleRandom {
public:
    virtual ~PuzzleRandom() {}
    // The generator's next 32-bit output.
    virtual u32 RandU32() = 0;
    // The generator's next float in [0, 1].
    virtual float RandFloat() = 0;
};

// A source over an MT19937 generator that the caller keeps alive.
class PuzzleRandomMT : public PuzzleRandom {
public:
    explicit PuzzleRandomMT(lmRandomMersenneTwister& generator) : m_generator(generator) {}
    u32 RandU32() override { return m_generator.randU32(); }
    float RandFloat() override { return m_generator.randFloat(); }

private:
    lmRandomMersenneTwister& m_generator;
};

class PuzzleBank {
public:
    // A spell-out block is read when the draw is at most this (about 37 puzzles in 100).
    static constexpr float kSpelloutChance = 0.37f;

    // An empty bank (no index, no file, no current puzzle) drawing from random, which must
    // outlive it.
    explicit PuzzleBank(PuzzleRandom& random);
    // Destroys the current puzzle and closes the file.
    ~PuzzleBank();
    PuzzleBank(const PuzzleBank&) = delete;
    PuzzleBank& operator=(const PuzzleBank&) = delete;

    // The bank code of a game language: "uken", "fr", "it", "de", "es", "nl", "usen", "caen";
    // "invalid" for -1 and "Not a language" for anything else.
    static const char* GetLanguageCode(int language);
    // The bank's file name for a game language: "wii/puz_" + code + ".lql".
    static void GetFileName(int language, char* out, int size);

    // Reads the header and the index and keeps the file open; a file already open is closed
    // first. A file that does not open leaves the index as it was. A header or index that does
    // not hold together (numPuzzles not above 0, listSize not numPuzzles x 16, an index past the
    // end of the file, an id of PUZZLE_MAX_IDS or more) refuses the bank: the index is emptied,
    // the file closed and the reason logged.
    void Load(const char* filename);

    // Builds the puzzle with that id for that language (the first pair of the id whose language
    // is the language or PUZZLE_ANY_LANGUAGE) and makes it the current puzzle, destroying the
    // one before. False, with no current puzzle, when no file is open (the current puzzle then
    // stays), no pair matches, the type or the difficulty is unknown, or the record does not
    // read whole and sound.
    bool LoadPuzzle(int id, int language);

    // LoadPuzzle, then the current puzzle (null when the load failed). The bank keeps it; the
    // next load destroys it.
    Puzzle* GetPuzzle(int id, int language);

    // ---- Dealing (qlpuzzlechoice.cpp) ----
    // Deals a puzzle of that type and difficulty (0-3, asserted) for the language that the
    // active profile (which must exist) has not played: from a random index position, the
    // first matching pair whose id is not marked in the profile's played bits. When every
    // matching puzzle is marked, their bits are cleared, except for ids dealt recently, which
    // only leave the recent-use history, so that they come back last. The id is marked played
    // and added to the history; nothing is saved. -1 when no pair matches.
    int GetRandomPuzzleId(int type, int difficulty, int language);
    // The dealt puzzle, loaded and current; null when none matches or its record does not load
    // (its id stays marked played, so a broken record is not dealt again soon).
    Puzzle* GetRandomPuzzle(int type, int difficulty, int language);
    // Steps index to the next (or, with prev, the previous) of the matching puzzles in index
    // order and answers its id; past either end, -2 with index left at -1 or at the count.
    // Neither the played bits nor the history are read or changed.
    int GetNextPrevPuzzleId(int& index, int type, int difficulty, int language, bool prev);

    // Whether a pair serves a game language: its own, or any language.
    static bool LanguageMatches(const Pair& pair, int language) {
        return pair.language == language || pair.language == PUZZLE_ANY_LANGUAGE;
    }

    bool IsFileOpen() const { return m_file.IsValid(); }

    lArray<Pair> m_pairs;  // the index, in the processor's order
    Puzzle* m_currentPuzzle = nullptr;
    char m_filename[256] = {};

private:
    void Refuse(const char* reason);

    lFileIOStream m_file;
    PuzzleRandom& m_random;
};

} // namespace Tarko_lib
