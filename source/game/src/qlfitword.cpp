// The Fitword rules: the grid and its solution, placement and clashes, hints, the clock and
// countdown, the Fast and Fun deal and the state block.
#include "qlfitword.h"

#include <string.h>

#include "qlgametypes.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// The cell pitch of the drawn grid, pixels.
constexpr float kGridScale = 21.0f;
// Fast and Fun takes up to this many words off the dealt grid.
constexpr int kFastAndFunRemovals = 5;
// A box byte of a word that is not placed.
constexpr u8 kNoBox = 255;

} // namespace

const QLHintTables QLFitword::s_maxHintsTable = {
    {{7, 5, 3}, {7, 5, 3}, {5, 3, 1}, {3, 2, 1}},
    {{7, 5, 3}, {7, 5, 3}, {5, 3, 1}, {3, 2, 1}},
};

QLFitword::QLFitword() {}

QLFitword::~QLFitword() {
    lLogFmt("~QLFitword()\n");
    delete[] m_gridMap;
}

// ---- Loading -----------------------------------------------------------------------------------

void QLFitword::SetPuzzle(const FitwordData* fitword, int gamemode) {
    lAssert(fitword != nullptr);
    lAssert(fitword->difficulty < QL_NUM_HINT_ROWS);
    // The bank's record goes with its next load; the game keeps its own.
    m_data = *fitword;
    m_timer = 0.0f;
    m_gameMode = gamemode;
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind)
        m_hintsLeft[kind] = QLHintAllowance(s_maxHintsTable, gamemode, m_data.difficulty, kind);

    delete[] m_gridMap;
    m_gridMap = nullptr;
    lLogFmt("1 Id: %d, cols: %d, rows: %d, words: %d\n", fitword->puzzleID, (int)fitword->numCols,
            (int)fitword->numRows, fitword->words.Size());
    lLogFmt("2 Id: %d, cols: %d, rows: %d, words: %d\n", m_data.puzzleID, (int)m_data.numCols, (int)m_data.numRows,
            GetNumWords());
    m_gridScaleX = m_gridScaleY = kGridScale;

    const int cells = NumCells();
    m_gridMap = new Cell[cells > 0 ? cells : 1];
    for (int c = 0; c < cells; ++c) m_gridMap[c] = Cell{' ', ' ', -1, -1, false, false, false, false};
    m_wordsLocked.SetSize(GetNumWords());
    for (int i = 0; i < GetNumWords(); ++i) m_wordsLocked(i) = false;
    m_hintGrid.SetSize(cells);
    for (int c = 0; c < cells; ++c) m_hintGrid(c) = false;

    for (int i = 0; i < GetNumWords(); ++i) {
        const char* word = GetWord(i);
        const int first = GetWordStart(i), length = WordLength(i);
        // The bank refuses records whose words leave the grid.
        lAssert(first >= 0 && Step(first, IsWordDown(i), length - 1) < cells);
        for (int k = 0; k < length; ++k) {
            Cell& cell = At(Step(first, IsWordDown(i), k));
            if (cell.letter != ' ' && cell.letter != word[k])
                lLogFmt("Error: Fitword, word %s, %c character doesn't fit with %d index\n", word, word[k],
                        Step(first, IsWordDown(i), k));
            cell.letter = word[k];
        }
    }

    if (m_gameMode == QL_GAMEMODE_FASTANDFUN) DealFastAndFun();
}

// Every word placed, then up to five taken off at random (never one whose every letter is shared
// with crossing words); what is left is locked.
void QLFitword::DealFastAndFun() {
    const int words = GetNumWords();
    for (int i = 0; i < words; ++i) WriteWord(i, GetWordStart(i), IsWordDown(i));
    for (int i = 0; i < words; ++i) m_wordsUsed.Push(i);

    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    int chosen[kFastAndFunRemovals] = {-1, -1, -1, -1, -1};
    for (int n = 0; n < kFastAndFunRemovals; ++n) {
        for (int attempt = 0; attempt < words; ++attempt) {
            const int r = random.rand() % words;
            lLogFmt("Chosen %d - %s\n", n, GetWord(r));
            bool taken = false;
            for (int k = 0; k < kFastAndFunRemovals; ++k) taken = taken || chosen[k] == r;
            if (!taken) {
                if (RemoveWordFromGrid(r)) {
                    RemoveUsedWord(r);
                    chosen[n] = r;
                    break;
                }
                // Every letter is shared and stayed, but the word's number left its cells: it
                // goes back on them, or the word would be dealt placed and locked on no cell,
                // and its letters would go with the crossing words taken off after it.
                WriteWord(r, GetWordStart(r), IsWordDown(r));
                lLogFmt("Word could not be chosen due to being fully intersected. Puzzle Id = %d\n", m_data.puzzleID);
            }
            lLogFmt("Not used %d - %s\n", n, GetWord(r));
        }
    }
    // What is left to place goes to the log, for a scripted player.
    lLogFmt("Fast and Fun deal: open %d %d %d %d %d\n", chosen[0], chosen[1], chosen[2], chosen[3], chosen[4]);
    for (int k = 0; k < m_wordsUsed.Size(); ++k) LockWord(m_wordsUsed(k));
    for (int i = 0; i < words; ++i)
        for (int k = 0; k < WordLength(i); ++k) {
            const int c = Step(GetWordStart(i), IsWordDown(i), k);
            if (m_gridMap[c].userLetter != ' ') LockCell(c);
        }
}

void QLFitword::SetSpellout(const SpelloutData* spellout) {
    m_bSpellout = spellout != nullptr;
    if (spellout) m_spellout = *spellout;
}

// ---- Play --------------------------------------------------------------------------------------

void QLFitword::Tick(float delta) {
    if (m_fitwordState == 1) m_timer += delta;
    QLTickTargetCountdown(m_gameMode, QL_PUZZLE_FITWORD, m_timer, delta, m_fSecondTimer, m_bTickTock,
                          m_bTargetTimeExpired);
    if (QLProfile::CheatKeyPressed()) {
        lLogFmt("Debug: Completing fitword game\n");
        m_fitwordState = 4;
        GameOverSignal();
    }
}

void QLFitword::Reset(bool resetTime) {
    if (resetTime) {
        m_bTargetTimeExpired = false;
        m_timer = 0.0f;
    }
    m_fSecondTimer = 0.0f;
    m_bTickTock = true;
    m_errors = 0;
    m_bClashes = false;
    for (int c = 0; c < NumCells(); ++c) {
        if (m_hintGrid(c)) continue;
        Cell& cell = m_gridMap[c];
        cell.userLetter = ' ';
        cell.bHighlight = cell.bReveal = cell.bHint = false;
        cell.wordIndexA = cell.wordIndexD = -1;
    }
    m_wordsUsed.Empty(0);
    for (int i = 0; i < GetNumWords(); ++i)
        if (m_wordsLocked(i)) m_wordsUsed.Push(i);
    m_selectedWord = -1;
}

bool QLFitword::CheckWin() {
    for (int c = 0; c < NumCells(); ++c)
        if (m_gridMap[c].userLetter != m_gridMap[c].letter) return false;
    m_fitwordState = 4;
    return true;
}

bool QLFitword::IsGridFull() const {
    for (int c = 0; c < NumCells(); ++c)
        if (IsWhite(c) && m_gridMap[c].userLetter == ' ') return false;
    return true;
}

void QLFitword::RemoveErrors() {
    for (int c = 0; c < NumCells(); ++c) {
        Cell& cell = m_gridMap[c];
        if (!IsWhite(c) || cell.userLetter == cell.letter) continue;
        cell.userLetter = ' ';
        cell.wordIndexA = cell.wordIndexD = -1;
    }
    // Every word that is not whole and right on its own slot goes back to the list, unlocked, so
    // that it can be carried and placed again: one left counted as placed (a right letter of it
    // shared with a word that stays keeps its number on the grid) could be neither picked up nor
    // taken off, and its slot would never fill. Its letters shared with words that stay stay.
    lArray<bool> back;
    back.SetSize(GetNumWords());
    for (int i = 0; i < GetNumWords(); ++i) back(i) = !CheckWord(i);
    for (int i = 0; i < GetNumWords(); ++i) {
        if (!back(i)) continue;
        UnlockWord(i);
        RemoveWordFromGrid(i);
        RemoveUsedWord(i);
    }
}

bool QLFitword::CheckWord(int index) const {
    const int first = GetWordStart(index), length = WordLength(index);
    lLogFmt("cell %d -> %d\n", first, length);
    for (int k = 0; k < length; ++k) {
        const Cell& cell = m_gridMap[Step(first, IsWordDown(index), k)];
        if (cell.userLetter != cell.letter || cell.bClash) return false;
    }
    return true;
}

int QLFitword::GetNumCorrect() const {
    int correct = 0;
    for (int i = 0; i < GetNumWords(); ++i) correct += CheckWord(i) ? 1 : 0;
    return correct;
}

void QLFitword::DoubleCheck() {
    for (int i = 0; i < GetNumWords(); ++i) {
        if (IsWordUsed(i) || !CheckWord(i)) continue;
        for (int k = 0; k < WordLength(i); ++k) IndexIn(At(Step(GetWordStart(i), IsWordDown(i), k)), IsWordDown(i)) = i;
        m_wordsUsed.Push(i);
    }
}

void QLFitword::HighlightPossiblePos() {
    if (m_gameMode == QL_GAMEMODE_FASTANDFUN) {
        const QLProfile* profile = QLProfileManager::GetActiveProfile();
        if (profile && profile->m_fastAndFunDifficulty > 0) return;
    } else if (m_data.difficulty > 1) {
        return;
    }
    ClearMarks();
    if (m_selectedWord < 0) return;
    const int length = WordLength(m_selectedWord);
    for (int i = 0; i < GetNumWords(); ++i) {
        if (WordLength(i) != length) continue;
        for (int k = 0; k < length; ++k) At(Step(GetWordStart(i), IsWordDown(i), k)).bReveal = true;
    }
}

void QLFitword::Hint(int index) {
    lAssert(index >= 0 && index < QL_NUM_HINT_KINDS);
    ClearMarks();
    --m_hintsLeft[index];
    lArray<int> candidates;
    for (int i = 0; i < GetNumWords(); ++i)
        if (!IsWordUsed(i)) candidates.Push(i);
    if (candidates.Size() == 0) {
        DoubleCheck();
        return;
    }
    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    const int w = candidates(random.rand() % candidates.Size());
    const int first = GetWordStart(w), length = WordLength(w);
    const bool down = IsWordDown(w);

    if (index == 2) {
        LockInPlace(w);
        DoubleCheck();
        return;
    }

    for (int pass = 0; pass <= index; ++pass) {
        lArray<int> empties;
        for (int k = 0; k < length; ++k)
            if (At(Step(first, down, k)).userLetter == ' ') empties.Push(Step(first, down, k));
        if (empties.Size() == 0) continue;
        const int c = empties(random.rand() % empties.Size());
        Cell& cell = At(c);
        cell.userLetter = cell.letter;
        m_hintGrid(c) = true;
        m_selectedWord = w;
        m_bDirection = down;
        IndexIn(cell, down) = w;
    }
    // The word is placed only when the hint leaves it whole and right: a crossing word's wrong
    // letter in its slot is not the word's, and goes when that word is taken off.
    if (CheckWord(w)) LockInPlace(w);
    DoubleCheck();
}

// A word that cannot be picked up or taken off must keep its letters whatever happens around it:
// each carries its number, so that a crossing word taken off leaves it, and each is locked, so
// that no other word is dropped over it and Reset keeps it.
void QLFitword::LockInPlace(int w) {
    const int first = GetWordStart(w), length = WordLength(w);
    const bool down = IsWordDown(w);
    m_selectedWord = w;
    m_bDirection = down;
    m_firstCell = first;
    CheckIntersection();
    for (int k = 0; k < length; ++k) {
        const int c = Step(first, down, k);
        Cell& cell = At(c);
        cell.userLetter = cell.letter;
        IndexIn(cell, down) = w;
        cell.bClash = false;
        m_hintGrid(c) = true;
    }
    AddUsedWord(w);
    LockWord(w);
    m_selectedWord = -1;
    m_firstCell = -1;
}

int QLFitword::GetMaxHints(int mode, int kind) const {
    return QLHintAllowance(s_maxHintsTable, mode, m_data.difficulty, kind);
}

// ---- Placement ---------------------------------------------------------------------------------

bool QLFitword::PlaceWord(int index, eDirection dir, bool) {
    lAssert(m_selectedWord >= 0 && m_selectedWord < GetNumWords());
    lAssert(index >= 0 && index < NumCells());
    ClearMarks();
    const int selected = m_selectedWord;
    const char* word = GetWord(selected);
    const int length = WordLength(selected);
    const int cols = m_data.numCols, rows = m_data.numRows;
    const int row = index / cols, col = index % cols;

    // The runs of white cells through the cell; a block's are -1 long.
    int left = 0, rightward = 0, up = 0, below = 0;
    for (int c = col; c >= 0 && IsWhite(row * cols + c); --c) ++left;
    for (int c = col; c < cols && IsWhite(row * cols + c); ++c) ++rightward;
    for (int r = row; r >= 0 && IsWhite(r * cols + col); --r) ++up;
    for (int r = row; r < rows && IsWhite(r * cols + col); ++r) ++below;
    const int hSize = left + rightward - 1, hStart = index - left + 1;
    const int vSize = up + below - 1, vStart = index - (up - 1) * cols;
    if (hSize == length) lLogFmt("Horizontal block size %d == word length %d\n", hSize, length);
    if (vSize == length) lLogFmt("Vertical block size %d == word length %d\n\n", vSize, length);

    auto wrongVertical = [&] { lLogFmt("***ERROR - Vertical Block size too big/small, %d, req.%d\n", vSize, length); };
    auto wrongHorizontal = [&] { lLogFmt("***ERROR - Horizontal Block size too big/small, %d, req.%d\n", hSize, length); };
    int start = 0;
    bool down = false;
    if (dir == DIR_VERTICAL) {
        if (vSize <= 1) return false;
        if (vSize != length) {
            wrongVertical();
            return false;
        }
        start = vStart;
        down = true;
    } else if (dir == DIR_HORIZONTAL) {
        if (hSize <= 1) return false;
        if (hSize != length) {
            wrongHorizontal();
            return false;
        }
        start = hStart;
    } else if (vSize > 1 && hSize > 1) {
        lLogFmt("- Vertical and Horizontal sizes > 1, %d, %d\n", vSize, hSize);
        if (hSize == length) {
            start = hStart;
        } else if (vSize == length) {
            start = vStart;
            down = true;
        } else {
            QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_ERROR);
            return false;
        }
    } else if (vSize > 1) {
        if (vSize != length) {
            wrongVertical();
            QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_ERROR);
            return false;
        }
        lLogFmt("- Vertical Block size = %d, req.%d\n", vSize, length);
        start = vStart;
        down = true;
    } else if (hSize > 1) {
        if (hSize != length) {
            wrongHorizontal();
            QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_ERROR);
            return false;
        }
        start = hStart;
    } else {
        return false;
    }

    // The first call for a run lights it and remembers it; a locked letter that differs refuses.
    if (start != m_firstCell || down != m_bDirection) {
        if (dir == DIR_NONE) QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_OK);
        for (int k = 0; k < length; ++k) {
            const int c = Step(start, down, k);
            if (IsCellLocked(c) && m_gridMap[c].userLetter != word[k]) return false;
        }
        for (int k = 0; k < length; ++k) At(Step(start, down, k)).bHighlight = true;
        m_firstCell = start;
        m_bDirection = down;
        return false;
    }

    // The second call carries it out. Head to Head writes only right words.
    if (m_gameMode == QL_GAMEMODE_HEADTOHEAD) {
        for (int k = 0; k < length; ++k) {
            if (m_gridMap[Step(start, down, k)].letter == word[k]) continue;
            QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_INCORRECT);
            ++m_errors;
            InvalidEntrySignal();
            return true;
        }
    }
    const bool clash = CheckIntersection();
    for (int k = 0; k < length; ++k) {
        Cell& cell = At(Step(start, down, k));
        cell.userLetter = word[k];
        IndexIn(cell, down) = selected;
        cell.bClash = false;
    }
    lLogFmt("Accepted\n");
    const bool right = CheckWord(selected);
    if (right) {
        if (m_errors > 0) --m_errors;
        if (m_gameMode == QL_GAMEMODE_HEADTOHEAD) LockWord(selected);
        QLSound::PlaySoundEffect(clash && m_gameMode != QL_GAMEMODE_HEADTOHEAD ? QL_SFX_GAME_FITWORD_SHATTER
                                                                               : QL_SFX_GAME_ENTRY_CORRECT);
    } else {
        if (m_gameMode != QL_GAMEMODE_HEADTOHEAD)
            QLSound::PlaySoundEffect(clash ? QL_SFX_GAME_FITWORD_SHATTER : QL_SFX_GAME_ENTRY_INCORRECT);
        ++m_errors;
    }
    AddUsedWord(selected);
    DoubleCheck();
    m_firstCell = -1;
    // Raised last: a listener sees the placement whole.
    if (right) ValidEntrySignal();
    else InvalidEntrySignal();
    return true;
}

bool QLFitword::CheckIntersection() {
    lLogFmt("Selected word = %d\n", m_selectedWord);
    if (m_selectedWord < 0) return false;
    const int selected = m_selectedWord, first = m_firstCell;
    const bool down = m_bDirection;
    const char* word = GetWord(selected);

    // The word that holds the run now leaves it. A word that loses its place, here or below, goes
    // back to the list free to be picked up again: a dealt word of Fast and Fun, where no letter
    // counts as locked and so can be written over, loses its lock too, and its cells theirs.
    const int holder = IndexIn(At(first), down);
    if (holder >= 0 && holder != selected) {
        lLogFmt("- Removing %d from word list\n", holder);
        m_wordsUsed.RemoveElement(holder);
        UnlockWord(holder);
        RemoveWordFromGrid(holder);
    }
    // The selected word leaves where it was.
    const bool moved = RemoveWordFromGrid(selected);

    // Each crossing word whose letter is overwritten loses its place (its number leaves locked
    // cells too, as in RemoveWordFromGrid); its unlocked letters that then belong to no word are
    // clash cells.
    bool clash = false;
    for (int k = 0; k < WordLength(selected); ++k) {
        Cell& cell = At(Step(first, down, k));
        if (cell.userLetter == word[k]) continue;
        cell.bHighlight = true;
        const int crossing = IndexIn(cell, !down);
        if (crossing < 0) continue;
        m_wordsUsed.RemoveElement(crossing);
        UnlockWord(crossing);
        for (int c = 0; c < NumCells(); ++c) {
            Cell& other = m_gridMap[c];
            if (IndexIn(other, !down) != crossing) continue;
            IndexIn(other, !down) = -1;
            if (IsCellLocked(c)) continue;
            if (other.wordIndexA == -1 && other.wordIndexD == -1 && other.userLetter != ' ') {
                other.bClash = true;
                clash = true;
            }
        }
    }
    if (moved) QLSound::PlaySoundEffect(QL_SFX_GAME_FITWORD_SHATTER);
    if (!clash) return false;
    m_bClashes = true;
    QLSound::PlaySoundEffect(QL_SFX_GAME_FITWORD_SHATTER);
    return true;
}

// A locked cell keeps its letter but not the word's number: a number left behind would make the
// word seem to hold that cell still, and a later drop there would take the word off wherever it
// has gone since.
bool QLFitword::RemoveWordFromGrid(int index) {
    lAssert(index >= 0 && index < GetNumWords());
    bool blanked = false;
    for (int c = 0; c < NumCells(); ++c) {
        Cell& cell = m_gridMap[c];
        for (int pass = 0; pass < 2; ++pass) {
            const bool down = pass == 1;
            if (IndexIn(cell, down) != index) continue;
            IndexIn(cell, down) = -1;
            if (!IsCellLocked(c) && IndexIn(cell, !down) == -1 && cell.userLetter != ' ') {
                cell.userLetter = ' ';
                blanked = true;
            }
        }
    }
    DoubleCheck();
    return blanked;
}

void QLFitword::RemoveUsedWord(int index) {
    m_wordsUsed.RemoveElement(index);
    DoubleCheck();
}

void QLFitword::ClearClashes() {
    m_bClashes = false;
    for (int c = 0; c < NumCells(); ++c) {
        Cell& cell = m_gridMap[c];
        if (!cell.bClash) continue;
        cell.userLetter = ' ';
        cell.bClash = false;
    }
}

// ---- The state block ---------------------------------------------------------------------------

int QLFitword::StateSize() const {
    return 4 * GetNumWords() + QL_PROGRESS_SIZE + QLBitFieldSize(GetNumWords()) + QLBitFieldSize(NumCells());
}

// The run of the word's length whose cells all carry its number in one direction.
bool QLFitword::FindIndexRun(int index, bool down, int& first) const {
    const int length = WordLength(index);
    const int cols = m_data.numCols, rows = m_data.numRows;
    const int lines = down ? cols : rows, along = down ? rows : cols;
    for (int line = 0; line < lines; ++line) {
        int stretch = 0;
        for (int at = 0; at <= along; ++at) {
            const int c = down ? at * cols + line : line * cols + at;
            if (at < along && (down ? m_gridMap[c].wordIndexD : m_gridMap[c].wordIndexA) == index) {
                ++stretch;
                continue;
            }
            if (stretch == length) {
                const int begin = at - stretch;
                first = down ? begin * cols + line : line * cols + begin;
                return true;
            }
            stretch = 0;
        }
    }
    return false;
}

// A word's cells keep its number where a removal could not reach (a locked cell), so the cells
// that carry it can lie in two places: the box is the run of its length, or its own slot when that
// holds it right.
bool QLFitword::SavedBox(int index, int box[4]) const {
    const int length = WordLength(index);
    if (!IsWordUsed(index) || length == 0) return false;
    int first = 0;
    bool down = false;
    if (FindIndexRun(index, false, first)) {
        down = false;
    } else if (FindIndexRun(index, true, first)) {
        down = true;
    } else if (CheckWord(index)) {
        first = GetWordStart(index);
        down = IsWordDown(index);
    } else {
        return false;
    }
    const int last = Step(first, down, length - 1);
    box[0] = first / m_data.numCols;
    box[1] = first % m_data.numCols;
    box[2] = last / m_data.numCols;
    box[3] = last % m_data.numCols;
    return true;
}

int QLFitword::SavePuzzleState(u8* buf, int bufsize) {
    const int size = StateSize();
    lLogFmt("Save fitword state %d-%d\n", size, bufsize);
    if (!buf && bufsize == 0) return size;
    if (!buf || bufsize < size) return 0;

    QLStateWriter out(buf, size);
    for (int i = 0; i < GetNumWords(); ++i) {
        int box[4] = {kNoBox, kNoBox, kNoBox, kNoBox};
        if (SavedBox(i, box)) lLogFmt("WORD %d,%d -> %d,%d\n", box[0], box[1], box[2], box[3]);
        for (int b : box) out.U8((u8)b);
    }
    const QLPuzzleProgress progress = {m_errors, m_timer, {m_hintsLeft[0], m_hintsLeft[1], m_hintsLeft[2]}};
    QLWriteProgress(out, progress);
    lLogFmt("Sizeof float = %d\n", (int)sizeof(float));
    QLWriteBitField(out, m_wordsLocked);
    QLWriteBitField(out, m_hintGrid);
    lLogFmt("StreamPos: %d\n", out.Written());
    lLogFmt("Required: %d\n", size);
    return out.Written();
}

bool QLFitword::BoxIsRun(int index, const u8 box[4], int& first, bool& down) const {
    const int length = WordLength(index);
    if (box[0] == box[2] && box[3] >= box[1] && box[3] - box[1] + 1 == length) {
        down = false;
    } else if (box[1] == box[3] && box[2] >= box[0] && box[2] - box[0] + 1 == length) {
        down = true;
    } else {
        return false;
    }
    first = box[0] * m_data.numCols + box[1];
    for (int k = 0; k < length; ++k)
        if (!IsWhite(Step(first, down, k))) return false;
    if (first == GetWordStart(index) && down == IsWordDown(index)) return true;
    // Elsewhere only a whole run: nothing white just before it or just after it.
    const int lastRow = down ? box[2] : box[0], lastCol = down ? box[1] : box[3];
    const bool whiteBefore = down ? box[0] > 0 && IsWhite(first - m_data.numCols) : box[1] > 0 && IsWhite(first - 1);
    const bool whiteAfter = down ? lastRow + 1 < m_data.numRows && IsWhite(Step(first, true, length))
                                 : lastCol + 1 < m_data.numCols && IsWhite(first + length);
    return !whiteBefore && !whiteAfter;
}

int QLFitword::LoadPuzzleState(const u8* buf, int bufsize) {
    const int size = StateSize();
    if (!buf || bufsize < size) return 0;

    // Everything is read and checked before anything changes.
    QLStateReader in(buf, size);
    const int words = GetNumWords();
    lArray<u8> boxes;
    boxes.SetSize(4 * words);
    for (int b = 0; b < 4 * words; ++b) boxes(b) = in.U8();
    const QLPuzzleProgress progress = QLReadProgress(in);
    lArray<bool> wordsLocked, cellsLocked;
    if (!QLReadBitField(in, words, wordsLocked) || !QLReadBitField(in, NumCells(), cellsLocked)) {
        lLogFmt("Load fitword state refused: a lock past the puzzle's %d words or %d cells\n", words, NumCells());
        return 0;
    }
    for (int i = 0; i < words; ++i) {
        const u8* box = &boxes(4 * i);
        if (box[0] == kNoBox || box[1] == kNoBox || box[2] == kNoBox || box[3] == kNoBox) continue;
        if (box[0] >= m_data.numRows || box[2] >= m_data.numRows || box[1] >= m_data.numCols || box[3] >= m_data.numCols) {
            lLogFmt("Load fitword state refused: word %d at %d,%d -> %d,%d outside the %dx%d grid\n", i, box[0], box[1],
                    box[2], box[3], (int)m_data.numRows, (int)m_data.numCols);
            return 0;
        }
    }
    int maxHints[QL_NUM_HINT_KINDS];
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) maxHints[kind] = GetMaxHints(m_gameMode, kind);
    if (!QLProgressIsSound(progress, maxHints, "Load fitword state")) return 0;

    m_wordsUsed.Empty(0);
    for (int c = 0; c < NumCells(); ++c) {
        Cell& cell = m_gridMap[c];
        cell.userLetter = ' ';
        cell.bHighlight = cell.bReveal = cell.bHint = cell.bClash = false;
        cell.wordIndexA = cell.wordIndexD = -1;
    }
    for (int i = 0; i < words; ++i) {
        const u8* box = &boxes(4 * i);
        if (box[0] == kNoBox || box[1] == kNoBox || box[2] == kNoBox || box[3] == kNoBox) continue;
        int first = 0;
        bool down = false;
        if (!BoxIsRun(i, box, first, down)) {
            lLogFmt("Load fitword state: word %d at %d,%d -> %d,%d is no run of its length; left off\n", i, box[0],
                    box[1], box[2], box[3]);
            continue;
        }
        // Play never lays two words along the same cells.
        bool taken = false;
        for (int k = 0; k < WordLength(i); ++k) taken = taken || IndexIn(At(Step(first, down, k)), down) != -1;
        if (taken) {
            lLogFmt("Load fitword state: word %d at %d,%d -> %d,%d lies on another word; left off\n", i, box[0], box[1],
                    box[2], box[3]);
            continue;
        }
        AddUsedWord(i);
        WriteWord(i, first, down);
    }
    m_errors = progress.errors;
    m_timer = progress.time;
    for (int kind = 0; kind < QL_NUM_HINT_KINDS; ++kind) m_hintsLeft[kind] = progress.hintsLeft[kind];
    m_hintGrid = cellsLocked;
    // A locked word can be neither picked up nor taken off: it keeps its lock only where the block
    // puts it on its own slot, and there its letters are locked with it, as play locks them.
    for (int i = 0; i < words; ++i) {
        if (!wordsLocked(i)) continue;
        bool onSlot = IsWordUsed(i);
        for (int k = 0; k < WordLength(i) && onSlot; ++k)
            onSlot = IndexIn(At(Step(GetWordStart(i), IsWordDown(i), k)), IsWordDown(i)) == i;
        if (!onSlot) {
            lLogFmt("Load fitword state: word %d is locked off its slot; unlocked\n", i);
            wordsLocked(i) = false;
            continue;
        }
        for (int k = 0; k < WordLength(i); ++k) m_hintGrid(Step(GetWordStart(i), IsWordDown(i), k)) = true;
    }
    m_wordsLocked = wordsLocked;
    for (int c = 0; c < NumCells(); ++c)
        if (m_hintGrid(c)) m_gridMap[c].userLetter = m_gridMap[c].letter;
    return 1;
}

// ---- Queries and helpers -----------------------------------------------------------------------

const char* QLFitword::GetWord(int index) const {
    if (GetNumWords() == 0) return "No word";
    lAssert(index >= 0 && index < GetNumWords());
    return m_data.words(index).word;
}

int QLFitword::GetWordStart(int index) const {
    lAssert(index >= 0 && index < GetNumWords());
    return m_data.words(index).startCell - 1;
}

bool QLFitword::IsWordDown(int index) const {
    lAssert(index >= 0 && index < GetNumWords());
    return m_data.words(index).bDirection;
}

int QLFitword::WordLength(int index) const { return (int)strlen(GetWord(index)); }

bool QLFitword::IsWordUsed(int index) const {
    for (int k = 0; k < m_wordsUsed.Size(); ++k)
        if (m_wordsUsed(k) == index) return true;
    return false;
}

void QLFitword::AddUsedWord(int index) {
    if (!IsWordUsed(index)) m_wordsUsed.Push(index);
}

const QLFitword::Cell& QLFitword::GetCell(int cell) const {
    lAssert(cell >= 0 && cell < NumCells());
    return m_gridMap[cell];
}

QLFitword::Cell& QLFitword::At(int cell) {
    lAssert(cell >= 0 && cell < NumCells());
    return m_gridMap[cell];
}

bool QLFitword::IsCellLocked(int cell) const {
    lAssert(cell >= 0 && cell < NumCells());
    return m_gameMode != QL_GAMEMODE_FASTANDFUN && m_hintGrid(cell);
}

void QLFitword::LockCell(int cell) {
    lAssert(cell >= 0 && cell < NumCells());
    m_hintGrid(cell) = true;
}

void QLFitword::LockWord(int index) {
    lAssert(index >= 0 && index < GetNumWords());
    m_wordsLocked(index) = true;
}

// A word unlocked takes its cells' locks with it, but for a cell that a word still locked crosses:
// a lock left behind would keep the word's letters through a reset, and put them back at a load,
// under a word no longer counted as placed. A word that was not locked owns no cell's lock: a
// locked cell on its slot is a letter a hint gave, which stays whatever word comes to hold it.
void QLFitword::UnlockWord(int index) {
    lAssert(index >= 0 && index < GetNumWords());
    if (!m_wordsLocked(index)) return;
    m_wordsLocked(index) = false;
    for (int k = 0; k < WordLength(index); ++k) {
        const int c = Step(GetWordStart(index), IsWordDown(index), k);
        bool held = false;
        for (int j = 0; j < GetNumWords() && !held; ++j) {
            if (j == index || !m_wordsLocked(j)) continue;
            for (int m = 0; m < WordLength(j) && !held; ++m) held = Step(GetWordStart(j), IsWordDown(j), m) == c;
        }
        if (!held) m_hintGrid(c) = false;
    }
}

bool QLFitword::IsWordLocked(int index) const {
    lAssert(index >= 0 && index < GetNumWords());
    return m_wordsLocked(index);
}

bool QLFitword::IsSpelloutCell(int cell) const {
    if (!m_bSpellout) return false;
    for (int k = 0; k < m_spellout.cells.Size(); ++k)
        if (m_spellout.cells(k) == cell + 1) return true;
    return false;
}

void QLFitword::ClearMarks() {
    for (int c = 0; c < NumCells(); ++c) m_gridMap[c].bHighlight = m_gridMap[c].bReveal = false;
}

void QLFitword::WriteWord(int index, int first, bool down) {
    const char* word = GetWord(index);
    for (int k = 0; k < WordLength(index); ++k) {
        Cell& cell = At(Step(first, down, k));
        cell.userLetter = word[k];
        IndexIn(cell, down) = index;
    }
}

} // namespace Tarko_lib
