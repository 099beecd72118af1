// The Sudoku's and the Wordsearch's state-block readers on any bytes, in the Tournament and in
// Simply Puzzle, each after the puzzle was dealt as the modes deal it. A refused block must leave
// the game as it was. A taken one must leave a game that could have been played there, by checks
// made here: pen numbers of the grid, the givens in place and locked, locked cells right, marks of
// the grid only, a clock of seconds (no more than the game's bound), no more Sudoku errors than
// cells, no more hints than the puzzle began with, hint cells on the
// grid. It must survive being saved and read again unchanged, and the puzzle must still be
// completable: hints over every block solve a Sudoku, selecting every word finishes a Wordsearch.
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "puzzlestate_records.h"
#include "qlgametypes.h"
#include "qlsudoku.h"
#include "qlwordsearch.h"
#include "sdk/host.h"

using namespace Tarko_lib;
using quorlinfuzz::expect;

namespace {

void dropReport(const char*) {}

StatePuzzles* s_puzzles = nullptr;
const int kModes[] = {QL_GAMEMODE_TOURNAMENT, QL_GAMEMODE_SIMPLYPUZZLE};

template <class Game>
std::vector<u8> saved(Game& game) {
    std::vector<u8> bytes = rulesfixtures::savedState(game);
    expect((int)bytes.size() == game.SavePuzzleState(nullptr, 0), "a save into a buffer of its size failed");
    return bytes;
}

// Loads the input, from a buffer of exactly its size, into a game; checks that a refusal left it
// as it was. Answers whether the block was taken.
template <class Game>
bool load(Game& game, const uint8_t* data, size_t size) {
    const std::vector<u8> before = saved(game);
    std::unique_ptr<u8[]> block(new u8[size ? size : 1]);
    if (size) memcpy(block.get(), data, size);
    const int answer = game.LoadPuzzleState(block.get(), (int)size);
    expect(answer == 0 || answer == 1, "an answer other than 0 or 1");
    if (answer == 0) expect(saved(game) == before, "a refused block changed the game");
    return answer == 1;
}

template <class Game>
void checkProgress(Game& game, int mode) {
    expect(game.GetTime() >= 0.0f && game.GetTime() <= QL_MAX_CLOCK_SECONDS, "a clock that is no number of seconds");
    for (int kind = 0; kind < 3; ++kind)
        expect(game.GetHintsLeft()[kind] >= 0 && game.GetHintsLeft()[kind] <= game.GetMaxHints(mode, kind), "hints beyond the allowance");
}

// The block a game wrote, read into a new deal, comes back byte for byte.
template <class Game>
void checkSavedAgain(const std::vector<u8>& bytes, void (*deal)(Game&, int), int mode) {
    Game again;
    deal(again, mode);
    expect(again.LoadPuzzleState(bytes.data(), (int)bytes.size()) == 1, "a block the game wrote was refused");
    expect(saved(again) == bytes, "a block did not come back as it was written");
}

void dealSudoku9(QLSudoku& game, int mode) {
    game.Init(&s_puzzles->nine, mode);
    game.Play();
}
void dealSudoku6(QLSudoku& game, int mode) {
    game.Init(&s_puzzles->six, mode);
    game.Play();
}
void dealWordsearch(QLWordsearch& game, int mode) {
    game.SetPuzzle(&s_puzzles->words, mode);
    game.Play();
}

void fuzzSudoku(void (*deal)(QLSudoku&, int), int mode, const uint8_t* data, size_t size) {
    QLSudoku game;
    deal(game, mode);
    if (!load(game, data, size)) return;

    const int n = game.GetGridSize();
    for (int c = 0; c < n * n; ++c) {
        const int pen = game.GetPenNumber(c);
        expect(pen >= 0 && pen <= n, "a pen number outside the grid's digits");
        if (game.IsPrePlaced(c)) expect(game.IsCellLocked(c) && pen == game.GetCorrectNumber(c), "a given lost");
        if (game.IsCellLocked(c)) expect(pen == game.GetCorrectNumber(c), "a locked cell that is not right");
        if (pen == 0)
            for (int mark = 0; mark <= 15; ++mark)
                if (game.GetPencilNumber(c, mark)) expect(mark >= 1 && mark <= n, "a mark outside the grid's digits");
    }
    checkProgress(game, mode);
    expect(game.GetNumErrors() <= n * n, "more errors than cells");
    checkSavedAgain(saved(game), deal, mode);

    for (int block = 0; block < n; ++block) game.Hint(2, -1, block);
    expect(game.Check(true) == 0, "hints over every block did not finish the puzzle");
}

void fuzzWordsearch(int mode, const uint8_t* data, size_t size) {
    QLWordsearch game;
    dealWordsearch(game, mode);
    if (!load(game, data, size)) return;

    const int cells = game.GetNumRows() * game.GetNumCols();
    for (int i = 0; i < 2; ++i)
        expect(game.GetHintPositions(i) >= -1 && game.GetHintPositions(i) < cells, "a hint cell off the grid");
    expect(game.GetNumWordsFound() <= game.GetNumWords(), "more words found than there are");
    checkProgress(game, mode);
    checkSavedAgain(saved(game), dealWordsearch, mode);

    for (int kind = 0; kind < 3; ++kind) game.Hint(kind);
    const int cols = game.GetNumCols();
    for (int w = 0; w < game.GetNumWords(); ++w) {
        const int from = game.GetWordTrail(game.GetWordStartIndex(w)), to = game.GetWordTrail(game.GetWordEndIndex(w));
        game.GridClick(true, from % cols, from / cols, QLWordsearch::MOUSE_PRESS);
        game.GridClick(true, to % cols, to / cols, QLWordsearch::MOUSE_HELD);
        game.GridClick(true, to % cols, to / cols, QLWordsearch::MOUSE_RELEASE);
    }
    expect(game.CheckWin() && game.GetState() == 4, "selecting every word did not finish the puzzle");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static StatePuzzles puzzles;
    s_puzzles = &puzzles;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    for (int mode : kModes) {
        fuzzSudoku(dealSudoku9, mode, data, size);
        fuzzSudoku(dealSudoku6, mode, data, size);
        fuzzWordsearch(mode, data, size);
    }
    return 0;
}
