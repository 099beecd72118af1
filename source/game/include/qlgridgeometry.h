// Where cells and Sudoku blocks lie in the puzzle grids, for the rules and the grid widgets
// alike.
//
// A cell is addressed by one index from the top-left cell, row by row: row x width + column
// (x the column, y the row).
//
// A Sudoku grid is N by N with N 9 or 6, split into N blocks of N cells: 3 by 3 cells in a 9 by
// 9 grid; 2 cells wide and 3 high in a 6 by 6 grid, so three blocks across and two down. Blocks
// are numbered like cells, row by row from the top-left, and the cells of a block likewise.
#pragma once

namespace Tarko_lib {

constexpr int QLCellIndex(int x, int y, int width) { return y * width + x; }
constexpr int QLCellX(int cell, int width) { return cell % width; }
constexpr int QLCellY(int cell, int width) { return cell / width; }

struct QLSudokuGeometry {
    int size;         // N
    int blockWidth;   // cells across a block
    int blockHeight;  // cells down a block

    // The grid of side n; a side the game does not play has blocks of 0 by 0 (IsValid false).
    static constexpr QLSudokuGeometry ForSize(int n) {
        if (n == 9) return {9, 3, 3};
        if (n == 6) return {6, 2, 3};
        return {n, 0, 0};
    }

    constexpr bool IsValid() const { return blockWidth > 0 && blockHeight > 0; }
    constexpr int NumCells() const { return size * size; }
    constexpr int BlocksPerRow() const { return size / blockWidth; }
    // The block a cell lies in.
    constexpr int BlockOfCell(int cell) const {
        return QLCellY(cell, size) / blockHeight * BlocksPerRow() + QLCellX(cell, size) / blockWidth;
    }
    // Column and row of a block's top-left cell.
    constexpr int BlockX(int block) const { return blockWidth * (block % BlocksPerRow()); }
    constexpr int BlockY(int block) const { return blockHeight * (block / BlocksPerRow()); }
    // Cell k (0 to N - 1) of a block, row by row within the block.
    constexpr int BlockCell(int block, int k) const {
        return QLCellIndex(BlockX(block) + k % blockWidth, BlockY(block) + k / blockWidth, size);
    }
};

// The 6 by 6 grid's blocks are wide and short: block 1 begins at column 2 of row 0, block 3 at
// column 0 of row 3.
static_assert(QLSudokuGeometry::ForSize(6).BlockCell(1, 0) == 2 && QLSudokuGeometry::ForSize(6).BlockCell(3, 0) == 18);
static_assert(QLSudokuGeometry::ForSize(6).BlockOfCell(35) == 5 && QLSudokuGeometry::ForSize(9).BlockOfCell(80) == 8);

} // namespace Tarko_lib
