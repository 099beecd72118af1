// Seeds of fitwordstate_fuzz: state blocks the Fitword writes, fresh and part played (words right
// and wrong, a whole-word and a one-letter hint, an error, a clock), for each fuzzed puzzle; and on
// the 4x5 puzzle a word a hint completed with a crossing word since taken off, a word locked off
// its slot, and more errors than the block's byte holds.
#include <string>
#include <utility>
#include <vector>

#include "fitwordstate_records.h"
#include "qlfitword.h"
#include "qlgametypes.h"
#include "qlprofile.h"
#include "sdk/host.h"
#include "seed_writer.h"

using namespace Tarko_lib;

namespace {

void dropReport(const char*) {}

std::vector<unsigned char> fitword(const FitwordData& data, bool played) {
    QLFitword game;
    game.SetPuzzle(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    if (played) {
        QLProfile::GetRandomGen().seed(3);
        // The last word on the first word's slot when they are as long, then a one-letter and a
        // whole-word hint.
        const int last = game.GetNumWords() - 1;
        game.SelectWord(last);
        const int cell = data.words(0).startCell - 1;
        if (!game.PlaceWord(cell, DIR_NONE, false)) game.PlaceWord(cell, DIR_NONE, false);
        game.ClearClashes();
        game.Hint(0);
        game.Hint(2);
        game.Tick(61.25f);
    }
    return rulesfixtures::savedState(game);
}

// The 4x5 puzzle with its down word TOAD completed by a two-letter hint between BAT's T and
// ROADS's A, then BAT taken off.
std::vector<unsigned char> hintedBetweenCrossingWords(const FitwordData& data) {
    QLFitword game;
    game.SetPuzzle(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    for (const auto& [word, cell] : {std::pair{0, 1}, std::pair{2, 5}, std::pair{1, 11}}) {
        game.SelectWord(word);
        if (!game.PlaceWord(cell, DIR_NONE, false)) game.PlaceWord(cell, DIR_NONE, false);
    }
    game.Hint(1);
    if (game.RemoveWordFromGrid(0)) game.RemoveUsedWord(0);
    return rulesfixtures::savedState(game);
}

// The fresh 4x5 block with TOAD locked though not placed and three of its letters locked: what
// a hint over a crossing word's wrong letter once left after that word was taken off.
std::vector<unsigned char> lockedOffItsSlot(const FitwordData& data) {
    std::vector<unsigned char> block = fitword(data, false);
    block[24] = 1u << 3;
    block[25] = 1u << 7;
    block[26] = 1u << 4;
    block[27] = 1u << 1;
    return block;
}

// 300 wrong drops: the count is kept as 255.
std::vector<unsigned char> manyErrors(const FitwordData& data) {
    QLFitword game;
    game.SetPuzzle(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    for (int k = 0; k < 300; ++k) {
        game.SelectWord(0);
        if (!game.PlaceWord(5, DIR_NONE, false)) game.PlaceWord(5, DIR_NONE, false);
    }
    return rulesfixtures::savedState(game);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sdkhost::setReportSink(dropReport);
    FitwordStatePuzzles puzzles;
    bool ok = true;
    for (bool played : {false, true}) {
        const char* how = played ? "played" : "fresh";
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("roads_") + how, fitword(puzzles.roads, played));
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("house_") + how, fitword(puzzles.house, played));
    }
    ok &= quorlinfuzz::writeSeed(argv[1], "roads_hinted_between_crossing_words", hintedBetweenCrossingWords(puzzles.roads));
    ok &= quorlinfuzz::writeSeed(argv[1], "roads_locked_off_its_slot", lockedOffItsSlot(puzzles.roads));
    ok &= quorlinfuzz::writeSeed(argv[1], "roads_many_errors", manyErrors(puzzles.roads));
    return ok ? 0 : 1;
}
