/*
 * Creates the screen for a puzzle kind and reads a running game's results in one common form, so
 * callers need no kind-specific code for either. A screen leads through its widget to its game,
 * and the game's counters are copied into a tally. Both steps accept a missing object, so a screen
 * without a widget still yields a tally.
 */
#include "qlpuzzlescreen.h"

#include "qlcrossword.h"
#include "qlcrosswordui.h"
#include "qlcrosswordwidget.h"
#include "qlfitword.h"
#include "qlfitwordui.h"
#include "qlfitwordwidget.h"
#include "qlsudoku.h"
#include "qlsudokuui.h"
#include "qlsudokuwidget.h"
#include "qlwordsearch.h"
#include "qlwordsearchui.h"
#include "qlwordsearchwidget.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

// The games whose hints are counted down from an allowance per kind.
template <class Game>
QLPuzzleTally TallyWithAllowance(Game* game, int gameMode) {
    QLPuzzleTally tally;
    if (!game) return tally;
    tally.correct = game->GetNumCorrect();
    tally.errors = game->GetNumErrors();
    // Must point to at least three counts, one per hint kind, as the loop reads indices 0 to 2.
    const int* left = game->GetHintsLeft();
    // Hints used are the mode's allowance less what remains: 5 allowed with 3 left gives 2.
    for (int kind = 0; kind < 3; ++kind) tally.hintsUsed[kind] = game->GetMaxHints(gameMode, kind) - left[kind];
    return tally;
}

} // namespace

QLSudoku* QLPuzzleGame(QLSudokuUI& screen) { return screen.GetWidget() ? screen.GetWidget()->GetSudoku() : nullptr; }
QLWordsearch* QLPuzzleGame(QLWordsearchUI& screen) {
    return screen.GetWidget() ? screen.GetWidget()->GetWordsearch() : nullptr;
}
QLFitword* QLPuzzleGame(QLFitwordUI& screen) { return screen.GetWidget() ? screen.GetWidget()->GetFitword() : nullptr; }
QLCrossword* QLPuzzleGame(QLCrosswordUI& screen) {
    return screen.GetWidget() ? screen.GetWidget()->GetCrossword() : nullptr;
}

QLPuzzleTally QLTallyOf(QLSudoku* game, int gameMode) { return TallyWithAllowance(game, gameMode); }
QLPuzzleTally QLTallyOf(QLWordsearch* game, int gameMode) { return TallyWithAllowance(game, gameMode); }
QLPuzzleTally QLTallyOf(QLFitword* game, int gameMode) { return TallyWithAllowance(game, gameMode); }

// The crossword counts hints used directly, so the mode is ignored and only slot 0 is written; the
// other slots keep their initial values.
QLPuzzleTally QLTallyOf(QLCrossword* game, int) {
    QLPuzzleTally tally;
    if (!game) return tally;
    tally.correct = game->GetNumCorrect();
    tally.errors = game->GetNumErrors();
    tally.hintsUsed[0] = game->GetHintsUsed();
    return tally;
}

// Returns a new screen that nothing here keeps, so the caller must release it; an unknown flag is
// logged and gives null.
QLPuzzleScreen* QLCreatePuzzleScreen(int typeFlag) {
    switch (typeFlag) {
    case QL_PUZZLE_SUDOKU:
        return new QLPuzzleScreenOf<QLSudokuUI, SudokuPuzzle, QL_PUZZLE_SUDOKU>;
    case QL_PUZZLE_CROSSWORD:
        return new QLPuzzleScreenOf<QLCrosswordUI, CrosswordPuzzle, QL_PUZZLE_CROSSWORD>;
    case QL_PUZZLE_FITWORD:
        return new QLPuzzleScreenOf<QLFitwordUI, FitwordPuzzle, QL_PUZZLE_FITWORD>;
    case QL_PUZZLE_WORDSEARCH:
        return new QLPuzzleScreenOf<QLWordsearchUI, WordsearchPuzzle, QL_PUZZLE_WORDSEARCH>;
    default:
        lLogFmt("No puzzle screen for puzzle type %d\n", typeFlag);
        return nullptr;
    }
}

} // namespace Tarko_lib
