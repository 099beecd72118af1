// The Sudoku rules: entries, hints, the clock and countdown, the Fast and Fun deal and the state
// block.
#include "qlsudoku.h"

#include "qlgametypes.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// Fast and Fun leaves this many cells to fill, drawing at most kFastAndFunDraws times for each.
constexpr int kFastAndFunBlanks = 3;
constexpr int kFastAndFunDraws = 10;
// Every 6 by 6 grid takes this row of the allowance.
constexpr int kSmallGridHintRow = 3;

// Bit positions of the three cells' marks in a mark word.
constexpr int kMarkShift[3] = {22, 13, 3};
// Ten bits for each cell, with number n at bit n and bit 0 unused. The first cell's numbers 1 to 9
// land on bits 23 to 31 of the word, the second's on 14 to 22 and the third's on 4 to 12, with the
// lock bits below. The first field therefore takes in bit 22, which is the second cell's 9, so the
// reader masks the result once more.
constexpr u32 kMarkField = 0x3FF;

// Rounds up for a that is not negative and b above 0: 81 cells at two to a byte need 41 bytes.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

// A row holds the allowances for hint kinds 0, 1 and 2. Rows go by difficulty, except that 6 by 6
// grids use the last one.
const QLHintTables QLSudoku::s_maxHintsTable = {
    {{7, 5, 3}, {7, 5, 3}, {5, 3, 1}, {3, 2, 1}},
    {{7, 5, 3}, {7, 5, 3}, {5, 3, 1}, {3, 2, 1}},
};

void QLSudoku::Init(const SudokuData* sudoku, int gameMode) {
    lAssert(sudoku != nullptr);
    lAssert(QLSudokuGeometry::ForSize(sudoku->size).IsValid());
    lAssert(sudoku->gridMap.Size() == sudoku->size * sudoku->size);
    lAssert(sudoku->solutionMap.Size() == sudoku->size * sudoku->size);
    // The difficulty picks a row of the hint table, so it has to lie inside it.
    lAssert(sudoku->difficulty < QL_NUM_HINT_ROWS);
    // The bank's record goes with its next load; the game keeps its own.
    m_sudoku = *sudoku;
    m_gameMode = gameMode;
    m_bTargetTimeExpired = false;
    // Comes after the mode is stored, because both the hint allowance and the Fast and Fun deal
    // depend on it.
    ResetPuzzle();
}

// Starts the puzzle over from the kept record, so it can run again without a new Init. Unlike
// Reset, it also gives back the hints and unlocks the cells that hints had filled.
void QLSudoku::ResetPuzzle() {
    m_grid = m_sudoku.gridMap;
    m_completeGrid = m_sudoku.solutionMap;
    m_gridSizeX = m_gridSizeY = m_sudoku.size;
    const QLSudokuGeometry geometry = QLSudokuGeometry::ForSize(m_sudoku.size);
    m_blockSizeX = geometry.blockWidth;
    m_blockSizeY = geometry.blockHeight;

    m_bTargetTimeExpired = false;
    m_fSecondTimer = 0.0f;
    m_bTickTock = true;
    m_fTime = 0.0f;
    m_errors = 0;
    m_state = 0;

    const int cells = NumCells();
    m_pencilGrid.SetSize(cells);
    m_hintGrid.SetSize(cells);
    for (int i = 0; i < cells; ++i) {
        m_pencilGrid(i) = 0;
        // Locks the givens. DealFastAndFun reads these locks to keep its blanks off them, so they
        // must be set before it runs.
        m_hintGrid(i) = m_grid(i) > 0 ? 1 : 0;
    }
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) m_hintsLeft[kind] = GetMaxHints(m_gameMode, kind);

    if (m_gameMode == QL_GAMEMODE_FASTANDFUN) DealFastAndFun();
    m_bPuzzleLoaded = true;
}

// The solved grid with at most three cells blanked, none of them a given; everything else locked.
void QLSudoku::DealFastAndFun() {
    const int cells = NumCells();
    // Only the numbers are replaced here; m_hintGrid still marks the givens, and the draws below
    // need that.
    m_grid = m_completeGrid;
    int picks[kFastAndFunBlanks] = {-1, -1, -1};
    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    for (int p = 0; p < kFastAndFunBlanks; ++p) {
        // A draw that hits a given or an earlier pick is wasted. After the last draw the pick
        // stays -1 and the deal has one blank fewer, so the loop ends even on a grid full of
        // givens.
        for (int draw = 0; draw < kFastAndFunDraws; ++draw) {
            const int cell = random.rand() % cells;
            bool taken = m_hintGrid(cell) != 0;
            for (int q = 0; q < p; ++q) taken |= picks[q] == cell;
            if (taken) continue;
            picks[p] = cell;
            m_grid(cell) = 0;
            break;
        }
    }
    // Now every filled cell is locked: a 9 by 9 grid with three blanks has 78 locked cells.
    for (int i = 0; i < cells; ++i) m_hintGrid(i) = m_grid(i) > 0 ? 1 : 0;
    // What is left to fill goes to the log, for a scripted player.
    lLogFmt("Fast and Fun deal: open %d %d %d\n", picks[0], picks[1], picks[2]);
}

void QLSudoku::Reset(bool resetTime) {
    for (int i = 0; i < NumCells(); ++i) {
        // Locked cells keep their number, so givens and cells filled by hints survive. The hints
        // already spent are not given back.
        if (!m_hintGrid(i)) m_grid(i) = 0;
        m_pencilGrid(i) = 0;
    }
    m_errors = 0;
    m_fSecondTimer = 0.0f;
    m_bTickTock = true;
    if (resetTime) {
        m_fTime = 0.0f;
        m_bTargetTimeExpired = false;
    }
}

void QLSudoku::Play() { m_state = 1; }

void QLSudoku::Tick(float delta) {
    // The clock runs only in state 1, which Play sets. ResetPuzzle sets 0 and a completed grid
    // sets 4, and both stop it.
    if (m_state != 1) return;
    m_fTime += delta;
    QLTickTargetCountdown(m_gameMode, QL_PUZZLE_SUDOKU, m_fTime, delta, m_fSecondTimer, m_bTickTock,
                          m_bTargetTimeExpired);
    // Ends the game by state and signal alone; the numbers in the grid stay as they are.
    if (QLProfile::CheatKeyPressed()) {
        lLogFmt("Debug: Completing sudoku game\n");
        m_state = 4;
        GameOverSignal();
    }
}

void QLSudoku::CheckCell(int cell) const { lAssert(cell >= 0 && cell < NumCells()); }

void QLSudoku::CheckNumber(int number) const { lAssert(number >= 1 && number <= m_gridSizeX); }

void QLSudoku::EnterPenNumber(int cellIndex, int number) {
    CheckCell(cellIndex);
    CheckNumber(number);
    if (m_hintGrid(cellIndex)) return;

    // Entering the number a cell already holds takes it out again. Code that fills in a solution
    // must therefore skip cells that are already right.
    if (m_grid(cellIndex) == number) {
        m_grid(cellIndex) = 0;
        m_errors = Check(false);
        QLSound::PlaySoundEffect(QL_SFX_GAME_SUDOKU_NUMPAD_UP);
        return;
    }

    const bool headToHead = m_gameMode == QL_GAMEMODE_HEADTOHEAD;
    m_grid(cellIndex) = (s8)number;
    // Head to head leaves out the key sound, since a correct or incorrect sound follows below.
    if (!headToHead) QLSound::PlaySoundEffect(QL_SFX_GAME_SUDOKU_NUMPAD_DOWN);

    // Empty cells count as wrong here, so 0 means the grid is both full and right.
    if (Check(true) == 0) {
        // The grid widget announces the end after its completion scan.
        m_state = 4;
        m_errors = 0;
        if (headToHead) QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_CORRECT);
        ValidEntrySignal();
        return;
    }
    // This count leaves out empty cells, so m_errors holds just the wrong entries.
    m_errors = Check(false);
    if (m_grid(cellIndex) == m_completeGrid(cellIndex)) {
        if (headToHead) {
            // In head to head a right entry is final: the lock makes later pen and pencil entries
            // return early.
            m_hintGrid(cellIndex) = 1;
            QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_CORRECT);
        }
        ValidEntrySignal();
    } else {
        if (headToHead) QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_INCORRECT);
        InvalidEntrySignal();
    }
}

void QLSudoku::EnterPencilNumber(int cellIndex, int number) {
    CheckCell(cellIndex);
    CheckNumber(number);
    if (m_hintGrid(cellIndex)) return;
    // A pencil mark replaces the pen number, because marks show only in a cell without one. The
    // error count is taken again, as the removed number may have been wrong.
    m_grid(cellIndex) = 0;
    m_errors = Check(false);
    // Flips the number's bit: a 3 turns marks of 0 into 8, and a second 3 turns them back to 0.
    m_pencilGrid(cellIndex) ^= (u16)(1u << number);
    const bool set = (m_pencilGrid(cellIndex) & (1u << number)) != 0;
    QLSound::PlaySoundEffect(set ? QL_SFX_GAME_SUDOKU_NUMPAD_DOWN : QL_SFX_GAME_SUDOKU_NUMPAD_UP);
}

// The hint's number goes in as a pen entry (its sound, recount and signals, and so possibly the
// completion), and the cell is locked.
void QLSudoku::HintCell(int cell) {
    EnterPenNumber(cell, m_completeGrid(cell));
    // Locked only after the entry, because EnterPenNumber ignores a locked cell.
    m_hintGrid(cell) = 1;
}

// Kind 1 corrects the given cell, kind 0 one random wrong cell of the block, and any other kind
// all its wrong cells. The count is lowered without being looked at, so a hint must be left when
// this is called.
void QLSudoku::Hint(int kind, int cell, int block) {
    lAssert(kind >= 0 && kind < QL_NUM_HINT_KINDS);
    // Spent whatever follows, even when it changes nothing.
    --m_hintsLeft[kind];

    if (kind == 1) {
        CheckCell(cell);
        if (m_grid(cell) != m_completeGrid(cell)) HintCell(cell);
        return;
    }

    const QLSudokuGeometry geometry = GetGeometry();
    lAssert(block >= 0 && block < geometry.size);
    const int x0 = geometry.BlockX(block), y0 = geometry.BlockY(block);
    int wrong[9];
    int numWrong = 0;
    for (int k = 0; k < geometry.size; ++k) {
        const int c = geometry.BlockCell(block, k);
        // An empty cell holds 0, which never matches the solution, so it counts as wrong and can
        // be filled.
        if (m_grid(c) != m_completeGrid(c)) wrong[numWrong++] = c;
    }

    if (kind == 0) {
        lLogFmt("Block %d,  X: %d, Y: %d\n", block, x0, y0);
        lLogFmt("Block size,  X: %d, Y: %d\n", m_blockSizeX, m_blockSizeY);
        // A block with nothing to fix keeps the hint's cost but changes nothing: filling one of
        // its right cells again would erase it.
        if (numWrong > 0) HintCell(wrong[QLProfile::GetRandomGen().rand() % numWrong]);
    } else {
        lLogFmt("BLOCK %d X %d Y %d\n", block, x0, y0);
        // The list was complete before the first fill, so changing cells here does not disturb it.
        // The last fill may finish the puzzle.
        for (int i = 0; i < numWrong; ++i) HintCell(wrong[i]);
    }
}

// With 81 cells, 50 of them filled and 2 of those wrong, this returns 2 without the empty cells
// and 33 with them.
int QLSudoku::Check(bool countEmpty) {
    int count = 0;
    for (int i = 0; i < NumCells(); ++i) {
        if ((countEmpty || m_grid(i) > 0) && m_grid(i) != m_completeGrid(i)) ++count;
    }
    lLogFmt("SUDOKU CHECK = %d ERRORS\n", count);
    return count;
}

void QLSudoku::RemoveErrors() {
    for (int i = 0; i < NumCells(); ++i) {
        if (m_grid(i) > 0 && m_grid(i) != m_completeGrid(i)) m_grid(i) = 0;
    }
    // No recount is needed, as each wrong entry has just been cleared.
    m_errors = 0;
}

void QLSudoku::ClearPencilNumbers() {
    for (int i = 0; i < NumCells(); ++i) m_pencilGrid(i) = 0;
}

// ---- Queries -----------------------------------------------------------------------------------

int QLSudoku::GetNumCorrect() const {
    int count = 0;
    for (int i = 0; i < NumCells(); ++i) {
        // Counts what the player solved: locked cells are left out, and so are cells that still
        // carry pencil marks under their number.
        if (m_grid(i) > 0 && m_grid(i) == m_completeGrid(i) && m_pencilGrid(i) == 0 && !m_hintGrid(i)) ++count;
    }
    return count;
}

int QLSudoku::GetMaxHints(int mode, int kind) const {
    // A 6 by 6 grid of difficulty 0 gets the row 3, 2, 1 and not 7, 5, 3.
    return QLHintAllowance(s_maxHintsTable, mode, m_sudoku.size == 6 ? kSmallGridHintRow : m_sudoku.difficulty, kind);
}

int QLSudoku::GetPenNumber(int cell) const {
    CheckCell(cell);
    return m_grid(cell);
}

bool QLSudoku::GetPencilNumber(int cell, int number) const {
    CheckCell(cell);
    // Marks stay stored under a pen number but are reported as absent until the number is removed.
    return m_grid(cell) == 0 && (m_pencilGrid(cell) & (1u << number)) != 0;
}

int QLSudoku::GetCorrectNumber(int cell) const {
    CheckCell(cell);
    return m_completeGrid(cell);
}

bool QLSudoku::IsCellLocked(int cell) const {
    CheckCell(cell);
    return m_hintGrid(cell) != 0;
}

bool QLSudoku::IsPrePlaced(int cell) const {
    CheckCell(cell);
    // Asks the original puzzle, so a cell locked by a hint or by the Fast and Fun deal does not
    // count as pre-placed.
    return m_sudoku.gridMap(cell) > 0;
}

bool QLSudoku::IsGridFull() const {
    for (int i = 0; i < NumCells(); ++i) {
        if (m_grid(i) <= 0) return false;
    }
    return true;
}

// ---- The state block ---------------------------------------------------------------------------

int QLSudoku::StateSize() const { return CeilDiv(NumCells(), 2) + 4 * CeilDiv(NumCells(), 3) + QL_PROGRESS_SIZE; }

// A null buffer with size 0 asks for the size needed. Any other null buffer, or one that is too
// small, returns 0 with nothing written.
int QLSudoku::SavePuzzleState(u8* buf, int bufsize) {
    // For 9 by 9 this is 41 bytes of numbers, 108 of marks and locks, and the progress record; for
    // 6 by 6 the first two are 18 and 48.
    const int size = StateSize();
    if (!buf && bufsize == 0) return size;
    lLogFmt("SAVE GRIDS %d-%d\n", bufsize, size);
    if (!buf || bufsize < size) return 0;

    const int cells = NumCells();
    // Cells past the end read as 0, which fills the spare half of the last byte when the count is
    // odd, as with 81.
    auto pen = [&](int c) { return c < cells ? (u8)m_grid(c) : (u8)0; };
    auto marks = [&](int c) { return c < cells ? (u32)m_pencilGrid(c) : 0u; };
    auto locked = [&](int c) { return c < cells ? (u32)m_hintGrid(c) : 0u; };

    QLStateWriter out(buf, size);
    // Two numbers share a byte, the first in the high half: 5 and 9 are stored as 0x59.
    for (int c = 0; c < cells; c += 2) out.U8((u8)(pen(c) << 4 | (pen(c + 1) & 0x0F)));
    for (int c = 0; c < cells; c += 3) {
        u32 word = 0;
        // Adding works like joining bits here, since marks use bits 1 to 9 and so no two cells
        // meet on the same bit. The locks go to bits 2, 1 and 0.
        for (int j = 0; j < 3; ++j) word += (marks(c + j) << kMarkShift[j]) + (locked(c + j) << (2 - j));
        out.U32(word);
    }
    QLPuzzleProgress progress = {m_errors, m_fTime, {m_hintsLeft[0], m_hintsLeft[1], m_hintsLeft[2]}};
    QLWriteProgress(out, progress);
    lLogFmt("StreamPos: %d\n", out.Written());
    lLogFmt("Required: %d\n", size);
    return out.Written();
}

int QLSudoku::LoadPuzzleState(const u8* buf, int bufsize) {
    const int size = StateSize();
    lLogFmt("LOADSTATE %d-%d\n", bufsize, size);
    // A longer buffer is accepted, and only the first size bytes are read.
    if (!buf || bufsize < size) return 0;

    // Everything is read and checked before anything of the game changes.
    const int cells = NumCells();
    lArray<s8> grid;
    lArray<u8> locks;
    lArray<u16> pencils;
    grid.SetSize(cells);
    locks.SetSize(cells);
    pencils.SetSize(cells);

    QLStateReader in(buf, size);
    for (int c = 0; c < cells; c += 2) {
        const u8 byte = in.U8();
        grid(c) = (s8)(byte >> 4);
        if (c + 1 < cells) grid(c + 1) = (s8)(byte & 0x0F);
    }
    const u16 markMask = MarkMask();
    for (int c = 0; c < cells; c += 3) {
        const u32 word = in.U32();
        for (int j = 0; j < 3 && c + j < cells; ++j) {
            pencils(c + j) = (u16)((word >> kMarkShift[j]) & kMarkField & markMask);
            locks(c + j) = (u8)((word >> (2 - j)) & 1u);
        }
    }
    const QLPuzzleProgress progress = QLReadProgress(in);

    for (int c = 0; c < cells; ++c) {
        const int given = m_sudoku.gridMap(c);
        // Half a byte can hold up to 15, so a number beyond the grid size has to be refused here.
        if (grid(c) > m_gridSizeX) {
            lLogFmt("LOADSTATE refused: cell %d holds %d\n", c, grid(c));
            return 0;
        }
        if (given > 0 && (grid(c) != given || !locks(c))) {
            lLogFmt("LOADSTATE refused: the given of cell %d is gone\n", c);
            return 0;
        }
        // Play locks a cell only with its right number in it, so a locked cell that is empty or
        // wrong cannot come from a real game.
        if (given == 0 && locks(c) && grid(c) != m_completeGrid(c)) {
            lLogFmt("LOADSTATE refused: locked cell %d holds %d\n", c, grid(c));
            return 0;
        }
    }
    int maxHints[QL_NUM_HINT_KINDS];
    // The limits come from the puzzle and mode now loaded, so Init must have run for the same game
    // first.
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) maxHints[kind] = GetMaxHints(m_gameMode, kind);
    // The error count is the number of wrong cells.
    if (!QLProgressIsSound(progress, maxHints, "LOADSTATE", cells)) return 0;

    // From here on nothing can fail, so a refused block leaves the running game untouched.
    m_grid = grid;
    m_hintGrid = locks;
    m_pencilGrid = pencils;
    m_errors = progress.errors;
    m_fTime = progress.time;
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) m_hintsLeft[kind] = progress.hintsLeft[kind];
    return 1;
}

} // namespace Tarko_lib
