// The puzzle bank reader on any bytes, read from a disc file as the game reads it. A bank it
// keeps has only ids below 2016; every puzzle of its index that loads must hold together by
// checks made here, independently of the reader's own: grids, trails, words and spell-out cells
// inside their records, texts within their fields, the Crossword's words on the cells its table
// names and typed by its keyboard, the word grids' crossing letters agreeing and one word each
// way through a cell. Spell-out blocks are always read. Nothing may read outside the file or the
// records, and nothing may stay allocated.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "qlkeyboard.h"
#include "qlpuzzlebank.h"
#include "sdk/host.h"
#include "../../support/temp_dir.h"

using namespace Tarko_lib;
using quorlinfuzz::expect;

namespace {

// Writes each input to a bank file, lets the bank load it and walks the index it kept, fetching
// every entry by id and language. Whatever loads goes to one checker, which branches on the
// puzzle's type and shares small helpers for texts, lines and spell-outs. The initializer has to
// run first, since it creates the directory and points the host's disc at it.
void dropReport(const char*) {}

// Constant draws also make an input take the same path on every run, so a failure can be repeated.
class AlwaysSpellout : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 0.0f; }
};

// Points at a static of the initializer, so the directory outlasts every input.
TempDir* s_disc = nullptr;

// The puzzles look their hint allowances up by difficulty.
void checkDifficulty(int difficulty) { expect(difficulty >= 0 && difficulty <= PUZZLE_DIFFICULTY_3, "a puzzle of an unknown difficulty"); }

// Looks for the terminator within the field's own size. Callers test a text with this before
// calling strlen on it, so that order must stay.
bool textOk(const char* text, size_t size) { return memchr(text, 0, size) != nullptr; }

// A puzzle may have no spell-out, so null passes. Cells count from 1 here, unlike wordsearch
// trails: a 4 by 5 grid takes 1 to 20.
void checkSpellout(const SpelloutData* s, int cells) {
    if (!s) return;
    expect(strlen(s->word) <= 31, "a spell-out word longer than the anagram holds");
    for (int i = 0; i < s->cells.Size(); ++i) expect(s->cells(i) >= 1 && s->cells(i) <= cells, "a spell-out cell outside the grid");
}

// Takes a cell counted from 0. On 4 rows of 5, cell 11 is row 2, column 1: four letters across fit
// (1 + 4 = 5), three down do not (2 + 3 = 5, past 4). The range test must come first, because a
// grid with no columns fails it before the division by cols.
bool lineOk(int first, size_t length, bool down, int rows, int cols) {
    if (first < 0 || first >= rows * cols) return false;
    return down ? first / cols + (int)length <= rows : first % cols + (int)length <= cols;
}

// The casts rely on the reported type matching the class. Within a case, sizes and ranges are
// checked before they are used as indices, so keep new checks in that order.
void checkPuzzle(Puzzle* p) {
    switch (p->GetPuzzleType()) {
    case PUZZLE_TYPE_SUDOKU: {
        const SudokuData& d = *static_cast<SudokuPuzzle*>(p)->m_sudoku;
        const int n = d.size;
        checkDifficulty(d.difficulty);
        expect(n == 6 || n == 9, "a Sudoku of another size");
        expect(d.gridMap.Size() == n * n && d.solutionMap.Size() == n * n, "Sudoku grids of the wrong size");
        for (int i = 0; i < n * n; ++i) {
            expect(d.gridMap(i) >= 0 && d.gridMap(i) <= n, "a given outside 0..N");
            expect(d.solutionMap(i) >= 1 && d.solutionMap(i) <= n, "a solution digit outside 1..N");
            // 0 is an empty cell. Where the solution is 7, the given may be 0 or 7 and nothing
            // else.
            expect(d.gridMap(i) == 0 || d.gridMap(i) == d.solutionMap(i), "a given that differs from its solution");
        }
        break;
    }
    case PUZZLE_TYPE_WORDSEARCH: {
        const WordsearchData& d = *static_cast<WordsearchPuzzle*>(p)->m_wordsearch;
        const int cells = d.numRows * d.numCols;
        checkDifficulty(d.difficulty);
        expect(textOk(d.title, sizeof d.title), "an unterminated title");
        expect(d.gridMap.Size() == cells, "a grid of the wrong size");
        expect(d.words.Size() >= 1 && d.words.Size() == d.numWords, "a wordsearch without its words");
        expect(d.wordTrails.Size() == d.numTrailCells, "a trail of the wrong length");
        for (int i = 0; i < d.wordTrails.Size(); ++i) expect(d.wordTrails(i) >= 0 && d.wordTrails(i) < cells, "a trail cell outside the grid");
        for (int i = 0; i < d.words.Size(); ++i) {
            const WordsearchDataWord& w = d.words(i);
            expect(textOk(w.word, sizeof w.word), "an unterminated word");
            // The end index is inclusive, so a word of five letters starting at 10 ends at 14. A
            // trail has at least one cell, which means an empty word fails the length check below.
            expect(w.cellStartIndex >= 0 && w.cellStartIndex <= w.cellEndIndex && w.cellEndIndex < d.wordTrails.Size(),
                   "a word's trail outside the trail list");
            expect((size_t)(w.cellEndIndex - w.cellStartIndex + 1) == strlen(w.word), "a trail not as long as its word");
        }
        break;
    }
    case PUZZLE_TYPE_CROSSWORD: {
        const CrosswordPuzzle& cp = *static_cast<CrosswordPuzzle*>(p);
        const CrosswordData& d = *cp.m_crossword;
        const int cells = d.numRows * d.numCols;
        checkDifficulty(d.difficulty);
        expect(d.cells.Size() == cells && d.cellsDone.Size() == cells, "crossword cells not one per grid cell");
        for (int i = 0; i < d.words.Size(); ++i) {
            const CrosswordDataWord& w = d.words(i);
            expect(textOk(w.clue, sizeof w.clue) && textOk(w.word, sizeof w.word), "an unterminated clue or word");
            expect(strlen(w.word) <= 31, "an answer longer than the keyboard holds");
            // Crossword start cells count from 0 and are passed as they are; Fitword's count from
            // 1.
            expect(lineOk(w.startCell, strlen(w.word), w.bDirection, d.numRows, d.numCols), "a word off the grid");
        }
        for (int i = 0; i < cells; ++i) {
            const CrosswordDataCell& c = d.cells(i);
            // The first pass reads the cell's across word, the second its down word.
            for (int k = 0; k < 2; ++k) {
                int word = k ? c.wordIndexD : c.wordIndexA, letter = k ? c.wordLetterD : c.wordLetterA;
                // 255 marks a cell with no word in this direction, so it must be skipped before
                // the index is used.
                if (word == 255) continue;
                expect(word < d.words.Size() && letter < (int)strlen(d.words(word).word), "a cell's letter outside the words");
                const CrosswordDataWord& w = d.words(word);
                expect(w.bDirection == (k == 1), "a cell naming a word of the other direction");
                // With 5 columns, letter 3 of a down word starting at cell 2 must be on cell 2 + 3
                // * 5 = 17.
                expect(w.startCell + letter * (w.bDirection ? d.numCols : 1) == i, "a cell naming a letter its word puts elsewhere");
                // Tested for both directions against the same solution letter, so crossing words
                // have to agree.
                expect(d.cellsDone(i) == w.word[letter], "a cell whose solution is not its words' letter");
            }
        }
        // The answers are typed and the deal is dealt along the words: every letter on a cell that
        // names it, and that the record's keyboard types.
        for (int i = 0; i < d.words.Size(); ++i) {
            const CrosswordDataWord& w = d.words(i);
            for (int k = 0; w.word[k]; ++k) {
                // The loop above went from cells to words; this one goes back from words to cells.
                // A cell has room for one word each way, so two words overlapping in the same
                // direction fail here. The index stays inside the grid because lineOk has passed
                // every word.
                const CrosswordDataCell& c = d.cells(w.startCell + k * (w.bDirection ? d.numCols : 1));
                expect((w.bDirection ? c.wordIndexD : c.wordIndexA) == i && (w.bDirection ? c.wordLetterD : c.wordLetterA) == k,
                       "a word over a cell that does not name it");
                expect(QLKeyboard::HasLetterKey(d.language, w.word[k]), "an answer the keyboard cannot type");
            }
        }
        checkSpellout(cp.m_spellout, cells);
        break;
    }
    case PUZZLE_TYPE_FITWORD: {
        const FitwordPuzzle& fp = *static_cast<FitwordPuzzle*>(p);
        const FitwordData& d = *fp.m_fitword;
        checkDifficulty(d.difficulty);
        expect(textOk(d.title, sizeof d.title), "an unterminated title");
        expect(d.words.Size() == d.numWords, "a word list of the wrong length");
        for (int i = 0; i < d.words.Size(); ++i) {
            const FitwordWordData& w = d.words(i);
            expect(textOk(w.word, sizeof w.word) && textOk(w.clue, sizeof w.clue) && textOk(w.renderedWord, sizeof w.renderedWord),
                   "an unterminated text");
            // Start cells count from 1, so a stored 0 becomes -1 and is refused.
            expect(lineOk(w.startCell - 1, strlen(w.word), w.bDirection, d.numRows, d.numCols), "a word off the grid");
        }
        // One letter a cell and one word each way through it.
        const int cells = d.numRows * d.numCols;
        // 0 means no word has written the cell yet; it cannot be mistaken for a letter, as the
        // loop over a word stops at its terminator.
        std::vector<char> letters((size_t)cells, 0);
        // Two counters a cell, across then down: cell 7 uses slots 14 and 15.
        std::vector<int> taken((size_t)cells * 2, 0);
        for (int i = 0; i < d.words.Size(); ++i) {
            const FitwordWordData& w = d.words(i);
            for (int k = 0; w.word[k]; ++k) {
                const size_t cell = (size_t)(w.startCell - 1 + k * (w.bDirection ? d.numCols : 1));
                // The counter is raised inside the check, so the first word along a cell passes
                // with 1 and a second one in that direction fails with 2.
                expect(++taken[cell * 2 + (w.bDirection ? 1 : 0)] == 1, "two words along one cell");
                expect(!letters[cell] || letters[cell] == w.word[k], "crossing words that differ");
                letters[cell] = w.word[k];
            }
        }
        checkSpellout(fp.m_spellout, cells);
        break;
    }
    default: expect(false, "a puzzle of an unknown type");
    }
}

} // namespace

// The directory is static because the path is used for the whole run, while the disc setting holds
// only a copy of its text.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static TempDir disc("quorlin-puzzlebank-fuzz");
    s_disc = &disc;
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", disc.path().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = *s_disc / "bank.lql";
    // Opening for writing truncates the file, so no bytes of a longer earlier input remain. File
    // errors abort, so a partly written bank is never taken for the input.
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);

    // Declared before the bank so that it is destroyed after it, when the bank has already
    // released what it held. The random source likewise has to outlive the bank built on it.
    quorlinfuzz::ArenaLeakCheck leaks;
    AlwaysSpellout random;
    PuzzleBank bank(random);
    // The name is relative: the host finds it in the directory set as its disc.
    bank.Load("bank.lql");
    if (!bank.IsFileOpen()) {
        expect(bank.m_pairs.Size() == 0, "a refused bank kept its index");
        return 0;
    }
    for (int i = 0; i < bank.m_pairs.Size(); ++i) {
        const Pair pair = bank.m_pairs(i);
        expect(pair.puzzleId < PUZZLE_MAX_IDS, "an id the played bitset cannot hold");
        Puzzle* p = bank.GetPuzzle((int)pair.puzzleId, pair.language);
        // An entry that does not load gives null, and then the current puzzle must be null too.
        // The puzzle stays with the bank and is not freed here, so it is checked before the next
        // one is fetched.
        expect(p == bank.m_currentPuzzle, "GetPuzzle answered another puzzle than the current one");
        if (p) checkPuzzle(p);
    }
    return 0;
}
