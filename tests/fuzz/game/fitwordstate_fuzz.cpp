// The Fitword's state-block reader on any bytes, in the Tournament and in Simply Puzzle, each
// after the puzzle was dealt as the modes deal it. A refused block must leave the game as it was.
// A taken one must leave a game that could have been played there, by checks made here: no letter
// on a block, every locked cell showing its solution letter, every number a cell carries a word of
// the puzzle, each placed word once, every locked word placed and right, a clock of seconds, no
// more hints than the puzzle began with. Saved and read again it must come back unchanged, and
// dropping every word on its own slot must still finish the puzzle.
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "fitwordstate_records.h"
#include "fuzz_support.h"
#include "qlfitword.h"
#include "qlgametypes.h"
#include "sdk/host.h"

using namespace Tarko_lib;
using quorlinfuzz::expect;

namespace {

void dropReport(const char*) {}

FitwordStatePuzzles* s_puzzles = nullptr;
const int kModes[] = {QL_GAMEMODE_TOURNAMENT, QL_GAMEMODE_SIMPLYPUZZLE};

std::vector<u8> saved(QLFitword& game) {
    std::vector<u8> bytes = rulesfixtures::savedState(game);
    expect((int)bytes.size() == game.SavePuzzleState(nullptr, 0), "a save into a buffer of its size failed");
    return bytes;
}

void deal(QLFitword& game, const FitwordData& data, int mode) {
    game.SetPuzzle(&data, mode);
    game.Play();
}

void check(QLFitword& game, int mode) {
    const int cols = game.GetNumCols(), cells = game.GetNumRows() * cols;
    for (int c = 0; c < cells; ++c) {
        const QLFitword::Cell& cell = game.GetCell(c);
        if (cell.letter == ' ') expect(cell.userLetter == ' ', "a letter on a block");
        if (game.IsCellLocked(c)) expect(cell.userLetter == cell.letter, "a locked cell that is not right");
        for (int index : {cell.wordIndexA, cell.wordIndexD})
            expect(index >= -1 && index < game.GetNumWords(), "a cell carrying no word of the puzzle");
    }
    const lArray<int>& used = game.GetWordsUsed();
    for (int k = 0; k < used.Size(); ++k) {
        expect(used(k) >= 0 && used(k) < game.GetNumWords(), "a used word the puzzle lacks");
        for (int j = 0; j < k; ++j) expect(used(j) != used(k), "a word used twice");
    }
    // A locked word can be neither picked up nor taken off: it must stand placed and right.
    for (int i = 0; i < game.GetNumWords(); ++i)
        if (game.IsWordLocked(i)) expect(game.IsWordUsed(i) && game.CheckWord(i), "a locked word off its slot");
    expect(isfinite(game.GetTime()) && game.GetTime() >= 0.0f, "a clock that is no number of seconds");
    for (int kind = 0; kind < 3; ++kind)
        expect(game.GetHintsLeft()[kind] >= 0 && game.GetHintsLeft()[kind] <= game.GetMaxHints(mode, kind),
               "hints beyond the allowance");
}

void fuzz(const FitwordData& data, int mode, const uint8_t* input, size_t size) {
    QLFitword game;
    deal(game, data, mode);
    const std::vector<u8> before = saved(game);
    std::unique_ptr<u8[]> block(new u8[size ? size : 1]);
    if (size) memcpy(block.get(), input, size);
    const int answer = game.LoadPuzzleState(block.get(), (int)size);
    expect(answer == 0 || answer == 1, "an answer other than 0 or 1");
    if (answer == 0) {
        expect(saved(game) == before, "a refused block changed the game");
        return;
    }
    check(game, mode);

    // Load, save, load: the second block is the first.
    const std::vector<u8> bytes = saved(game);
    QLFitword again;
    deal(again, data, mode);
    expect(again.LoadPuzzleState(bytes.data(), (int)bytes.size()) == 1, "a block the game wrote was refused");
    expect(saved(again) == bytes, "a block did not come back as it was written");

    for (int i = 0; i < game.GetNumWords(); ++i) {
        const eDirection dir = data.words(i).bDirection ? DIR_VERTICAL : DIR_HORIZONTAL;
        game.SelectWord(i);
        if (!game.PlaceWord(data.words(i).startCell - 1, dir, false)) game.PlaceWord(data.words(i).startCell - 1, dir, false);
        game.ClearClashes();
    }
    expect(game.CheckWin() && game.GetState() == 4, "every word on its own slot did not finish the puzzle");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static FitwordStatePuzzles puzzles;
    s_puzzles = &puzzles;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    for (int mode : kModes) {
        fuzz(s_puzzles->roads, mode, data, size);
        fuzz(s_puzzles->house, mode, data, size);
    }
    return 0;
}
