// The Crossword's state-block reader on any bytes, for a puzzle on the plain keyboard and one on
// the German keyboard, in the Tournament and in Simply Puzzle, each after the puzzle was dealt as
// the modes deal it. A refused block must leave the game as it was. A taken one must leave a game
// that could have been played there, by checks made here: letters only of the keyboard's letter
// keys and only in white cells, locked letters right, answered clues among the words, a clock of
// seconds within the puzzles' limit. It must survive being saved and read again unchanged, and the puzzle must still be
// completable: every word answered right wins it.
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "crosswordstate_records.h"
#include "fuzz_support.h"
#include "qlcrossword.h"
#include "qlgametypes.h"
#include "qlkeyboard.h"
#include "qlpuzzlestate.h"
#include "sdk/host.h"

using namespace Tarko_lib;
using quorlinfuzz::expect;

namespace {

void dropReport(const char*) {}

CrosswordStatePuzzles* s_puzzles = nullptr;
const int kModes[] = {QL_GAMEMODE_TOURNAMENT, QL_GAMEMODE_SIMPLYPUZZLE};

std::vector<u8> saved(QLCrossword& game) {
    std::vector<u8> bytes = rulesfixtures::savedState(game);
    expect((int)bytes.size() == game.SavePuzzleState(nullptr, 0), "a save into a buffer of its size failed");
    return bytes;
}

void deal(QLCrossword& game, const CrosswordData& data, int mode) {
    game.SetPuzzle(&data, mode);
    game.Play();
}

void fuzzCrossword(const CrosswordData& data, int mode, const uint8_t* input, size_t size) {
    QLCrossword game;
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

    QLKeyboard* kb = game.GetKeyboard();
    for (int c = 0; c < game.GetNumRows() * game.GetNumCols(); ++c) {
        const char letter = game.GetUserLetter(c);
        if (letter == ' ') continue;
        const int key = kb->GetKeyIndex(letter);
        expect(key >= 0 && letter != QLKeyboard::kBackspace, "a letter no key types");
        expect(game.GetCellsDone(c) != 0, "a letter on a block");
        if (game.IsCellLocked(c)) expect(letter == game.GetCellsDone(c), "a locked letter that is not right");
    }
    expect(game.GetCluesUsed() <= game.GetNumWords(), "more clues answered than there are");
    expect(game.GetTime() >= 0.0f && game.GetTime() <= QL_MAX_CLOCK_SECONDS, "a clock past the puzzles' limit");

    const std::vector<u8> bytes = saved(game);
    QLCrossword again;
    deal(again, data, mode);
    expect(again.LoadPuzzleState(bytes.data(), (int)bytes.size()) == 1, "a block the game wrote was refused");
    expect(saved(again) == bytes, "a block did not come back as it was written");

    for (int w = 0; w < game.GetNumWords(); ++w) {
        game.SelectClue(w);
        game.PlaceWord(game.GetWord(w), game.GetFirstCell(), game.GetDirection() ? DIR_VERTICAL : DIR_HORIZONTAL);
    }
    expect(game.CheckWin() && game.GetState() == 4, "answering every word did not finish the puzzle");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static CrosswordStatePuzzles puzzles;
    s_puzzles = &puzzles;
    // What the game keeps for the whole run (the resource manager's bank list, which the
    // keyboard's sprites go through) is made here, before the leak check counts blocks.
    fuzzCrossword(puzzles.plain, QL_GAMEMODE_SIMPLYPUZZLE, nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    for (int mode : kModes) {
        fuzzCrossword(s_puzzles->plain, mode, data, size);
        fuzzCrossword(s_puzzles->german, mode, data, size);
    }
    return 0;
}
