// The Wordsearch rules: the snapped selection, matching, hints, the clock and countdown, the
// Fast and Fun deal and the state block.
#include "qlwordsearch.h"

#include <stdlib.h>
#include <string.h>

#include "qlgametypes.h"
#include "qlgridgeometry.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// Fast and Fun leaves this many words to find.
constexpr int kFastAndFunWordsLeft = 3;
// A hint cell's byte in the state block when there is none.
constexpr u8 kNoHintCell = 255;

// A drag whose slope dy / dx lies strictly between these snaps to the diagonal; otherwise to the
// row or the column. The band leans towards the column: one in four is still a row, three in one
// already a column.
constexpr float kDiagonalLow = 0.25f;
constexpr float kDiagonalHigh = 3.0f;

} // namespace

const QLHintTables QLWordsearch::s_maxHintsTable = {
    {{4, 3, 2}, {4, 3, 2}, {3, 2, 1}, {2, 1, 1}},
    {{7, 5, 3}, {7, 5, 3}, {5, 3, 1}, {3, 2, 1}},
};

QLWordsearch::QLWordsearch() { m_hintPositions[0] = m_hintPositions[1] = -1; }

void QLWordsearch::SetPuzzle(const WordsearchData* wordsearch, int gamemode) {
    lAssert(wordsearch != nullptr);
    lAssert(wordsearch->difficulty < QL_NUM_HINT_ROWS);
    m_gameMode = gamemode;
    ResetPuzzle(true);

    // The bank's record goes with its next load; the game keeps its own.
    m_data = *wordsearch;

    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) m_hintsLeft[kind] = GetMaxHints(m_gameMode, kind);
    m_hintPositions[0] = m_hintPositions[1] = -1;

    if (m_gameMode == QL_GAMEMODE_FASTANDFUN) {
        // All but three words are found already, drawn at random in turn.
        lArray<int> candidates;
        for (int i = 0; i < GetNumWords(); ++i) candidates.Push(i);
        lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
        for (int n = GetNumWords() - kFastAndFunWordsLeft; n > 0; --n) {
            const int at = random.rand() % candidates.Size();
            m_wordsFound.Push(candidates(at));
            candidates.Remove(at, 1);
        }
    }
}

void QLWordsearch::Play() { m_state = 1; }

void QLWordsearch::ClearSelection() { m_startSelection = m_currentSelection = m_endSelection = -1; }

void QLWordsearch::ResetPuzzle(bool resetTime) {
    if (resetTime) {
        m_bTargetTimeExpired = false;
        m_timer = 0.0f;
    }
    m_errors = 0;
    m_fSecondTimer = 0.0f;
    m_bTickTock = true;
    ClearSelection();
    m_lastSelection = -1;
    m_wordsFound.Empty(0);
}

void QLWordsearch::Tick(float delta) {
    if (m_state == 1) m_timer += delta;
    QLTickTargetCountdown(m_gameMode, QL_PUZZLE_WORDSEARCH, m_timer, delta, m_fSecondTimer, m_bTickTock,
                          m_bTargetTimeExpired);
    if (QLProfile::CheatKeyPressed()) {
        lLogFmt("Debug: Completing wordsearch game\n");
        m_state = 4;
        GameOverSignal();
    }
}

// ---- Selection ---------------------------------------------------------------------------------

void QLWordsearch::DragTo(int x, int y) {
    const int cols = m_data.numCols;
    const int startCol = QLCellX(m_startSelection, cols), startRow = QLCellY(m_startSelection, cols);
    const int dx = abs(startCol - x), dy = abs(startRow - y);
    if (dx == dy || dx == 0 || dy == 0) {
        m_currentSelection = QLCellIndex(x, y, cols);
        return;
    }
    const float r = (float)dy / (float)dx;
    if (r > kDiagonalLow && r < kDiagonalHigh) {
        const int length = dx > dy ? dx : dy;
        const int endCol = x > startCol ? startCol + length : startCol - length;
        const int endRow = y > startRow ? startRow + length : startRow - length;
        // A diagonal that would leave the grid keeps the end where it was.
        if (endCol >= 0 && endCol < cols && endRow >= 0 && endRow < m_data.numRows)
            m_currentSelection = QLCellIndex(endCol, endRow, cols);
    } else if (dy > dx) {
        m_currentSelection = QLCellIndex(startCol, y, cols);
    } else {
        m_currentSelection = QLCellIndex(x, startRow, cols);
    }
}

void QLWordsearch::GridClick(bool inGrid, int x, int y, int mouseState) {
    m_lastSelection = m_currentSelection;
    if (inGrid) {
        // A column or row off the grid is no cell, even where the index would land inside.
        if (x < 0 || x >= m_data.numCols || y < 0 || y >= m_data.numRows) return;
        const int cell = QLCellIndex(x, y, m_data.numCols);
        if (mouseState == MOUSE_PRESS) {
            m_startSelection = m_currentSelection = cell;
            QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_OK);
        } else if (mouseState == MOUSE_HELD && m_startSelection != -1) {
            if (cell == m_startSelection) {
                m_currentSelection = cell;
                return;
            }
            DragTo(x, y);
            if (m_currentSelection != m_lastSelection) QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_OK);
        } else if (mouseState == MOUSE_RELEASE && m_startSelection != -1) {
            m_hintPositions[0] = m_hintPositions[1] = -1;
            m_endSelection = m_currentSelection;
        }
    } else if (mouseState == MOUSE_RELEASE) {
        // A release off the grid finishes the selection at its last snapped end.
        m_endSelection = m_currentSelection;
        if (m_startSelection != -1) m_hintPositions[0] = m_hintPositions[1] = -1;
    }
    if (m_startSelection == -1 || m_endSelection == -1) return;
    MatchSelection();
}

// Every word is tried, either way round; each one newly found pays back an earlier error. A
// selection of one cell, or of a word found already, costs nothing.
void QLWordsearch::MatchSelection() {
    const int s = m_startSelection, e = m_endSelection;
    bool matched = false;
    for (int i = 0; i < GetNumWords(); ++i) {
        const int a = m_data.wordTrails(m_data.words(i).cellStartIndex);
        const int b = m_data.wordTrails(m_data.words(i).cellEndIndex);
        if (!((s == a && e == b) || (s == b && e == a))) continue;
        matched = true;
        if (IsWordFound(i)) continue;
        QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_CORRECT);
        m_wordsFound.Push(i);
        // The last word ends the game quietly: the grid widget announces it after its scan.
        if (m_wordsFound.Size() == GetNumWords()) m_state = 4;
        else ValidEntrySignal();
        if (m_errors > 0) --m_errors;
    }
    if (!matched && s != e) {
        QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_INCORRECT);
        InvalidEntrySignal();
        ++m_errors;
    }
    ClearSelection();
}

bool QLWordsearch::CheckWin() {
    if (m_wordsFound.Size() != GetNumWords()) return false;
    m_state = 4;
    return true;
}

// ---- Hints -------------------------------------------------------------------------------------

void QLWordsearch::Hint(int index) {
    lAssert(index >= 0 && index < QL_NUM_HINT_KINDS);
    lArray<int> unfound;
    for (int i = 0; i < GetNumWords(); ++i) {
        if (!IsWordFound(i)) unfound.Push(i);
    }
    if (unfound.Size() == 0) return;

    --m_hintsLeft[index];
    m_hintPositions[0] = m_hintPositions[1] = -1;
    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    const int chosen = unfound(random.rand() % unfound.Size());
    const WordsearchDataWord& word = m_data.words(chosen);
    lLogFmt("\nHint System %d\n", index);
    lLogFmt("Chosen word : %d, %s\n", chosen, word.word);
    if (index == 0) {
        // A letter of the word's own trail, whatever its text holds.
        const int span = word.cellEndIndex - word.cellStartIndex + 1;
        m_hintPositions[0] = m_data.wordTrails(word.cellStartIndex + random.rand() % span);
    } else {
        m_hintPositions[0] = m_data.wordTrails(word.cellStartIndex);
        if (index == 2) m_hintPositions[1] = m_data.wordTrails(word.cellEndIndex);
    }
}

int QLWordsearch::GetMaxHints(int mode, int kind) const {
    return QLHintAllowance(s_maxHintsTable, mode, m_data.difficulty, kind);
}

// ---- Queries -----------------------------------------------------------------------------------

int QLWordsearch::GetHintPositions(int i) const {
    lAssert(i == 0 || i == 1);
    return m_hintPositions[i];
}

void QLWordsearch::CheckWord(int i) const { lAssert(i >= 0 && i < GetNumWords()); }

const char* QLWordsearch::GetWord(int i) const {
    CheckWord(i);
    return m_data.words(i).word;
}

int QLWordsearch::GetWordStartIndex(int i) const {
    CheckWord(i);
    return m_data.words(i).cellStartIndex;
}

int QLWordsearch::GetWordEndIndex(int i) const {
    CheckWord(i);
    return m_data.words(i).cellEndIndex;
}

int QLWordsearch::GetWordTrail(int i) const {
    lAssert(i >= 0 && i < m_data.wordTrails.Size());
    return m_data.wordTrails(i);
}

char QLWordsearch::GetLetter(int cell) const {
    lAssert(cell >= 0 && cell < m_data.gridMap.Size());
    return m_data.gridMap(cell);
}

bool QLWordsearch::IsWordFound(int i) const {
    for (int k = 0; k < m_wordsFound.Size(); ++k) {
        if (m_wordsFound(k) == i) return true;
    }
    return false;
}

// ---- The state block ---------------------------------------------------------------------------

int QLWordsearch::SavePuzzleState(u8* buf, int bufsize) {
    const int size = StateSize();
    lLogFmt("Save wordsearch state %d-%d\n", size, bufsize);
    if (!buf && bufsize == 0) return size;
    if (!buf || bufsize < size) return 0;

    QLStateWriter out(buf, size);
    for (int i = 0; i < GetNumWords(); ++i) out.U8(IsWordFound(i) ? 1 : 0);
    QLPuzzleProgress progress = {m_errors, m_timer, {m_hintsLeft[0], m_hintsLeft[1], m_hintsLeft[2]}};
    lLogFmt("SAVE HINT %d,%d\n", m_hintPositions[0], m_hintPositions[1]);
    QLWriteProgress(out, progress);
    for (int i = 0; i < 2; ++i) out.U8(m_hintPositions[i] == -1 ? kNoHintCell : (u8)m_hintPositions[i]);
    lLogFmt("StreamPos: %d\n", out.Written());
    lLogFmt("Required: %d\n", size);
    return out.Written();
}

int QLWordsearch::LoadPuzzleState(const u8* buf, int bufsize) {
    const int size = StateSize();
    if (!buf || bufsize < size) return 0;

    QLStateReader in(buf, size);
    lArray<int> found;
    for (int i = 0; i < GetNumWords(); ++i) {
        if (in.U8() == 1) found.Push(i);
    }
    const QLPuzzleProgress progress = QLReadProgress(in);
    int hintCells[2];
    for (int i = 0; i < 2; ++i) {
        const u8 cell = in.U8();
        hintCells[i] = cell == kNoHintCell ? -1 : cell;
        if (hintCells[i] >= NumCells()) {
            lLogFmt("Load wordsearch state refused: hint cell %d outside the %dx%d grid\n", hintCells[i],
                    (int)m_data.numRows, (int)m_data.numCols);
            return 0;
        }
    }
    int maxHints[QL_NUM_HINT_KINDS];
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) maxHints[kind] = GetMaxHints(m_gameMode, kind);
    // Every wrong selection costs an error, however many cells the grid has: any count the byte
    // holds can come from play.
    if (!QLProgressIsSound(progress, maxHints, "Load wordsearch state")) return 0;

    m_wordsFound = found;
    m_errors = progress.errors;
    m_timer = progress.time;
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) m_hintsLeft[kind] = progress.hintsLeft[kind];
    m_hintPositions[0] = hintCells[0];
    m_hintPositions[1] = hintCells[1];
    lLogFmt("LOAD HINT %d,%d\n", m_hintPositions[0], m_hintPositions[1]);
    return 1;
}

} // namespace Tarko_lib
