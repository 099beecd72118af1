// Sudoku puzzles for the puzzle banks: unique solutions, graded by the techniques a solver
// needs, never by guessing.
//
// Grids are 9 by 9 with 3 by 3 blocks, or 6 by 6 with blocks 2 cells wide and 3 high (three
// across, two down), numbered row-major; cells row by row, digits 1 to N, 0 for an empty cell.
#pragma once
#include <cstdint>
#include <vector>

#include "qtools/puzzle_bank.h"

namespace qtools {

// What a puzzle takes to solve, by its hardest step.
enum class SudokuGrade : int {
    BlockSingles = 0,    // a digit with one place left in a block
    Singles = 1,         // a digit with one place left in a row or column, a cell with one digit left
    Intersections = 2,   // locked candidates, naked and hidden pairs, triples and quads
    Advanced = 3,        // fish (X-wing to jellyfish), XY- and XYZ-wings, colouring, XY-chains
    Beyond = 4,          // none of the above finishes it
};

// Solutions of a grid of size n (6 or 9), counted up to limit.
int countSudokuSolutions(int n, const std::vector<std::int8_t>& grid, int limit = 2);

// The grade of a puzzle, trying techniques no harder than `ceiling`: a puzzle that needs more
// answers Beyond. With `solved`, the grid as far as the techniques filled it.
SudokuGrade gradeSudoku(int n, const std::vector<std::int8_t>& givens, SudokuGrade ceiling = SudokuGrade::Advanced,
                        std::vector<std::int8_t>* solved = nullptr);

// A puzzle of size n whose grade lies in [lowest, highest]: a random full grid from which
// givens are taken away, in pairs opposite through the centre, while the puzzle keeps one
// solution and its grade stays within `highest`. Grids that end below `lowest` are dropped and
// another is tried. The same arguments give the same puzzle.
SudokuRecord generateSudoku(int n, SudokuGrade lowest, SudokuGrade highest, std::uint64_t seed);

} // namespace qtools
