// Seeds of crosswordstate_fuzz: state blocks the Crosswords write, fresh and part played (a right
// and a wrong answer, a hinted letter, a clock), for each of the fuzzed puzzles; and on the plain
// grid a clock past the puzzles' limit and more errors than the block's byte holds.
#include <string.h>

#include <string>
#include <vector>

#include "crosswordstate_records.h"
#include "qlcrossword.h"
#include "qlgametypes.h"
#include "qlkeyboard.h"
#include "sdk/host.h"
#include "seed_writer.h"

using namespace Tarko_lib;

namespace {

void dropReport(const char*) {}

std::vector<unsigned char> crossword(const CrosswordData& data, bool played) {
    QLCrossword game;
    game.SetPuzzle(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    if (played) {
        game.SelectClue(0);
        game.PlaceWord(game.GetWord(0), game.GetFirstCell(), DIR_HORIZONTAL);
        game.SelectClue(game.GetNumWords() - 1);
        QLKeyboard* kb = game.GetKeyboard();
        kb->SetMaxStringLength((int)strlen(game.GetWord(game.GetNumWords() - 1)));
        kb->SetCursorPos(0);
        game.Hint();
        std::string wrong(game.GetWord(game.GetNumWords() - 1));
        wrong.back() = 'Q';
        game.PlaceWord(wrong.c_str(), game.GetFirstCell(), game.GetDirection() ? DIR_VERTICAL : DIR_HORIZONTAL);
        game.Tick(95.75f);
    }
    return rulesfixtures::savedState(game);
}

// The 4x5 grid's fresh block with the clock one step past the limit the puzzles share (1e7 s),
// which the load refuses.
std::vector<unsigned char> clockPastTheLimit(const CrosswordData& data) {
    std::vector<unsigned char> block = crossword(data, false);
    const size_t clock = block.size() - 5;
    const unsigned char past[4] = {0x4B, 0x18, 0x96, 0x81};
    memcpy(&block[clock], past, sizeof past);
    return block;
}

// 300 wrong answers: the count is kept as 255.
std::vector<unsigned char> manyErrors(const CrosswordData& data) {
    QLCrossword game;
    game.SetPuzzle(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    game.SelectClue(0);
    std::string wrong(game.GetWord(0));
    wrong.back() = 'Q';
    for (int k = 0; k < 300; ++k) game.PlaceWord(wrong.c_str(), game.GetFirstCell(), DIR_HORIZONTAL);
    return rulesfixtures::savedState(game);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sdkhost::setReportSink(dropReport);
    CrosswordStatePuzzles puzzles;
    bool ok = true;
    for (bool played : {false, true}) {
        const char* how = played ? "played" : "fresh";
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("plain_") + how, crossword(puzzles.plain, played));
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("german_") + how, crossword(puzzles.german, played));
    }
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_clock_past_the_limit", clockPastTheLimit(puzzles.plain));
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_many_errors", manyErrors(puzzles.plain));
    return ok ? 0 : 1;
}
