// Seeds of puzzlebank_fuzz: banks from the writer with every record kind, spell-outs with and
// without, a bank with one entry, a Sudoku whose given differs from its solution, Crossword and
// Fitword records that cannot be played soundly, and a small bank from the generators.
#include "../../game/puzzlebank_fixtures.h"
#include "qtools/puzzle_bank.h"
#include "qtools/puzzle_generator.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    using namespace puzzlefixtures;
    bool ok = quorlinfuzz::writeSeed(argv[1], "every_kind", qtools::writePuzzleBank(everyKind()));
    ok &= quorlinfuzz::writeSeed(argv[1], "one_wordsearch", qtools::writePuzzleBank({{5, 0, 3, wordsearch()}}));
    ok &= quorlinfuzz::writeSeed(argv[1], "crossword_and_fitword",
                                 qtools::writePuzzleBank({{1, 0, 1, crossword(true)}, {1, -1, 1, fitword(true)}}));
    qtools::SudokuRecord wrongGiven = sudoku(9, {0, 80});
    wrongGiven.givens[40] = (std::int8_t)(wrongGiven.solution[40] % 9 + 1);
    ok &= quorlinfuzz::writeSeed(argv[1], "sudoku_wrong_given", qtools::writePuzzleBank({{7, 0, 1, wrongGiven}}));
    // Records the reader refuses because they could not be played soundly: a Crossword word off
    // the cells its table names, crossing answers or words that differ, an answer no key types,
    // two Fitword words on one slot, and a Fitword word inside a longer run.
    qtools::CrosswordRecord offTable = crossword(false), crossingAnswers = crossword(false), untypable = crossword(false);
    offTable.words[1].startCell = 1;
    crossingAnswers.words[1].word = "DAR";
    untypable.words[0].word = "C\xC4T";
    qtools::FitwordRecord crossingWords = fitword(false), sharedSlot = fitword(false), insideRun = fitword(false);
    crossingWords.words[1].word = "DAR";
    sharedSlot.words.push_back(sharedSlot.words[1]);
    insideRun.words.push_back({4, false, 2, "AN", "", "AN"});
    insideRun.words.push_back({3, true, 2, "TO", "", "TO"});
    ok &= quorlinfuzz::writeSeed(argv[1], "unplayable_word_grids",
                                 qtools::writePuzzleBank({{1, -1, 1, offTable}, {2, -1, 1, crossingAnswers}, {3, 0, 1, untypable},
                                                          {4, -1, 1, crossingWords}, {5, -1, 1, sharedSlot},
                                                          {6, -1, 1, insideRun}}));
    qtools::PuzzleGenOptions small;
    small.count = small.easyCount = 1;
    std::vector<qtools::BankPuzzle> generated = qtools::generateSudokuPuzzles(small);
    for (qtools::BankPuzzle& p : qtools::generateWordsearchPuzzles(qtools::readWordLists(QUORLIN_DISC_SOURCES "/words", 3), small))
        generated.push_back(std::move(p));
    ok &= quorlinfuzz::writeSeed(argv[1], "generated", qtools::writePuzzleBank(generated));
    return ok ? 0 : 1;
}
