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
