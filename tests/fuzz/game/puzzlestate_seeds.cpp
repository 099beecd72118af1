// Seeds of puzzlestate_fuzz: state blocks the puzzles write, fresh and part played (pen numbers
// right and wrong, marks, hints, a clock), for each of the fuzzed puzzles; played blocks with a
// clock of 1e30 s or 255 errors, and a Wordsearch block with every word found.
#include <vector>

#include "puzzlestate_records.h"
#include "qlgametypes.h"
#include "qlsudoku.h"
#include "qlwordsearch.h"
#include "sdk/host.h"
#include "seed_writer.h"

using namespace Tarko_lib;

namespace {

void dropReport(const char*) {}

std::vector<unsigned char> sudoku(const SudokuData& data, bool played) {
    QLSudoku game;
    game.Init(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    if (played) {
        const int n = game.GetGridSize();
        for (int mark = 1; mark <= n; ++mark) game.EnterPencilNumber(0, mark);
        game.EnterPencilNumber(1, n);
        game.EnterPenNumber(1, game.GetCorrectNumber(1) % n + 1);
        game.Hint(1, n * n - 1, -1);
        game.Hint(2, -1, 0);
        game.EnterPencilNumber(n * n / 2 + 1, 1);
        game.Tick(95.75f);
    }
    return rulesfixtures::savedState(game);
}

std::vector<unsigned char> wordsearch(const WordsearchData& data, bool played) {
    QLWordsearch game;
    game.SetPuzzle(&data, QL_GAMEMODE_TOURNAMENT);
    game.Play();
    if (played) {
        game.GridClick(true, 0, 0, QLWordsearch::MOUSE_PRESS);
        game.GridClick(true, 4, 0, QLWordsearch::MOUSE_HELD);
        game.GridClick(true, 4, 0, QLWordsearch::MOUSE_RELEASE);
        game.Hint(2);
        game.Tick(42.0f);
    }
    return rulesfixtures::savedState(game);
}

// The block with its tail's error count and clock replaced; the tail (errors, clock, hints)
// begins tailFromEnd bytes before the block's end.
std::vector<unsigned char> withProgress(std::vector<unsigned char> block, size_t tailFromEnd, unsigned char errors,
                                        unsigned clockBits) {
    const size_t at = block.size() - tailFromEnd;
    block[at] = errors;
    for (int i = 0; i < 4; ++i) block[at + 1 + (size_t)i] = (unsigned char)(clockBits >> (24 - 8 * i));
    return block;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sdkhost::setReportSink(dropReport);
    StatePuzzles puzzles;
    bool ok = true;
    for (bool played : {false, true}) {
        const char* how = played ? "played" : "fresh";
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("sudoku9_") + how, sudoku(puzzles.nine, played));
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("sudoku6_") + how, sudoku(puzzles.six, played));
        ok &= quorlinfuzz::writeSeed(argv[1], std::string("wordsearch_") + how, wordsearch(puzzles.words, played));
    }
    constexpr unsigned kClock95 = 0x42BF8000, kClock1e30 = 0x7149F2CA;  // 95.75 s, 1e30 s
    ok &= quorlinfuzz::writeSeed(argv[1], "sudoku9_errors", withProgress(sudoku(puzzles.nine, true), 8, 255, kClock95));
    ok &= quorlinfuzz::writeSeed(argv[1], "sudoku6_endless", withProgress(sudoku(puzzles.six, true), 8, 1, kClock1e30));
    ok &= quorlinfuzz::writeSeed(argv[1], "wordsearch_endless",
                                 withProgress(wordsearch(puzzles.words, true), 10, 1, kClock1e30));
    std::vector<unsigned char> complete = wordsearch(puzzles.words, true);
    for (int w = 0; w < puzzles.words.words.Size(); ++w) complete[(size_t)w] = 1;
    ok &= quorlinfuzz::writeSeed(argv[1], "wordsearch_complete", complete);
    return ok ? 0 : 1;
}
