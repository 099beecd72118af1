// Seeds of fitwordstate_fuzz: state blocks the Fitword writes, fresh and part played (words right
// and wrong, a whole-word and a one-letter hint, an error, a clock), for each fuzzed puzzle.
#include <string>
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
    return ok ? 0 : 1;
}
