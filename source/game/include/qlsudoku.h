// The rules of one Sudoku puzzle in play.
//
// QLSudoku keeps the player's pen numbers, pencil marks and locked cells over its own copy of
// the puzzle record, judges every pen entry against the solution, counts the errors, spends
// hints, keeps the clock, runs the Tournament's target-time countdown, deals the near-solved
// grid of Fast and Fun, and writes and reads the puzzle's state block. It draws nothing and reads
// no input: the grid widget feeds it entries and ticks it, and the game modes read its state,
// clock, errors, hints and correct count for their scores.
//
// Grids are N by N, N 9 or 6, with the blocks of QLSudokuGeometry; cells are addressed row by
// row from the top-left. Cell indices, numbers and hint kinds passed in must lie in range
// (asserted).
//
// State block (big-endian), with C = N x N cells, P = ceil(C / 2) and W = ceil(C / 3):
//   0        P bytes  pen numbers, two cells a byte: cell 2k in the high nibble, 2k+1 in the low
//   P        W u32    marks and locks of three cells c = 3k, c+1, c+2:
//                     marks(c) << 22 + marks(c+1) << 13 + marks(c+2) << 3
//                       + 4 locked(c) + 2 locked(c+1) + locked(c+2),
//                     marks() the cell's mark set (bit n mark n, bit 0 clear)
//   P+4W     8 bytes  errors, clock and hints left (QLPuzzleProgress)
// 157 bytes for 9 by 9, 74 for 6 by 6.
//
// A block read back is refused whole (answer 0, the game unchanged) when a pen number exceeds
// N, a given of the record lost its number or its lock, a locked cell does not hold its
// solution, the clock is not a number of seconds or more hints are left than the puzzle began
// with; marks that are no marks of this grid (0, above N) are dropped.
#pragma once
#include "framework/lsigslot.h"
#include "qlgridgeometry.h"
#include "qlpuzzlebank.h"
#include "qlpuzzlestate.h"
#include "tarko/containers/larray.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class QLSudoku {
public:
    // Starting allowance [table][row][hint kind]: table 0 the Tournament, table 1 Quick Blast
    // and Simply Puzzle; the row the record's difficulty, row 3 for every 6 by 6 grid. The other
    // modes get no hints.
    static const QLHintTables s_maxHintsTable;

    QLSudoku() = default;
    QLSudoku(const QLSudoku&) = delete;
    QLSudoku& operator=(const QLSudoku&) = delete;

    // Copies the record (a size of 6 or 9, asserted) and deals it for a QLGameMode.
    void Init(const SudokuData* sudoku, int gameMode);
    // Deals the record again: givens only (Fast and Fun: the near-solved grid), no marks, clock,
    // errors and countdown at 0, the mode's hints, state 0.
    void ResetPuzzle();
    // Starts the same deal over: every unlocked cell emptied, every mark cleared, no errors, the
    // countdown at its first beat; with resetTime also the clock and the expired target. State
    // and hints left stay.
    void Reset(bool resetTime);
    // State 1: the clock runs.
    void Play();
    // The clock, the countdown and the debug key; nothing unless playing.
    void Tick(float delta);

    // A pen number 1 to N: erases the cell when it holds that number already; completes the
    // puzzle when the grid then equals the solution. Locked cells take nothing.
    void EnterPenNumber(int cellIndex, int number);
    // Toggles pencil mark 1 to N of an unlocked cell, emptying its pen number.
    void EnterPencilNumber(int cellIndex, int number);
    // Spends one hint of kind 0 (one wrong or empty cell of the block), 1 (the cell) or 2 (every
    // wrong or empty cell of the block); each cell it fills gets its solution and is locked.
    void Hint(int kind, int cell, int block);
    // Cells whose pen number differs from the solution; with countEmpty false only filled ones.
    int Check(bool countEmpty);
    // Empties every cell holding a wrong number.
    void RemoveErrors();
    void ClearPencilNumbers();

    // A null buffer of size 0 answers the size; a shorter buffer 0; otherwise the bytes written.
    int SavePuzzleState(u8* buf, int bufsize);
    // 1 when the block was taken; 0, with the game unchanged, when the buffer is short or the
    // block refused. The record must have been dealt first.
    int LoadPuzzleState(const u8* buf, int bufsize);

    int GetGameMode() const { return m_gameMode; }
    int GetState() const { return m_state; }
    float GetTime() const { return m_fTime; }
    int GetNumErrors() const { return m_errors; }
    // Cells the player filled rightly himself: right, unlocked and without stored marks.
    int GetNumCorrect() const;
    int* GetHintsLeft() { return m_hintsLeft; }
    // The allowance of a hint kind that this puzzle starts with in mode.
    int GetMaxHints(int mode, int kind) const;
    int GetPuzzleId() const { return m_sudoku.puzzleID; }
    int GetGridSize() const { return m_gridSizeX; }
    int GetBlockSizeX() const { return m_blockSizeX; }
    int GetBlockSizeY() const { return m_blockSizeY; }
    QLSudokuGeometry GetGeometry() const { return {m_gridSizeX, m_blockSizeX, m_blockSizeY}; }
    int GetPenNumber(int cell) const;
    // A mark shows only while the cell holds no pen number; it stays stored underneath.
    bool GetPencilNumber(int cell, int number) const;
    int GetCorrectNumber(int cell) const;
    bool IsCellLocked(int cell) const;
    // The record gives the cell's number.
    bool IsPrePlaced(int cell) const;
    bool IsGridFull() const;

    lSignal0<> GameOverSignal;      // the puzzle is over (the grid widget's scan, the debug key)
    lSignal0<> ValidEntrySignal;    // a pen entry put the right number into a cell
    lSignal0<> InvalidEntrySignal;  // a pen entry put a wrong number into a cell

private:
    int NumCells() const { return m_gridSizeX * m_gridSizeY; }
    void CheckCell(int cell) const;
    void CheckNumber(int number) const;
    int StateSize() const;
    // Marks 1 to N.
    u16 MarkMask() const { return (u16)(((1u << (m_gridSizeX + 1)) - 1u) & ~1u); }
    void DealFastAndFun();
    void HintCell(int cell);

    int m_gridSizeX = 0;
    int m_gridSizeY = 0;
    int m_blockSizeX = 0;
    int m_blockSizeY = 0;
    int m_state = 0;  // 0 not started, 1 playing, 4 complete
    float m_fTime = 0.0f;
    int m_errors = 0;  // cells holding a wrong pen number, as of the last change
    lArray<s8> m_grid;          // pen numbers, 0 empty
    lArray<s8> m_completeGrid;  // the solution
    lArray<u8> m_hintGrid;      // 1: locked (givens, hinted cells, ...)
    lArray<u16> m_pencilGrid;   // bit n: mark n
    SudokuData m_sudoku = {};   // the game's own copy of the record
    bool m_bPuzzleLoaded = false;
    int m_hintsLeft[QL_NUM_HINT_KINDS] = {};
    int m_gameMode = 0;  // QLGameMode
    float m_fSecondTimer = 0.0f;  // to the next countdown beat
    bool m_bTickTock = true;      // the next beat is the tick
    bool m_bTargetTimeExpired = false;
};

} // namespace Tarko_lib
