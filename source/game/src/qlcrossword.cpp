// The Crossword rules: selection, placing and judging answers, hints, the Fast and Fun deal, the
// clock and countdown, and the state block.
#include "qlcrossword.h"

#include <stdio.h>
#include <string.h>

#include "qlkeyboard.h"
#include "qlprofile.h"
#include "qlpuzzlestate.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// A cell byte of the state block for a cell whose letter is no key: empty or a block.
constexpr u8 kNoKey = 0xFF;
// The top bit of a cell byte marks a locked letter and the lower seven hold the key index, so 0x85
// is key 5, locked. kNoKey has this bit set too and must be tested for before masking.
constexpr u8 kLockedBit = 0x80;
constexpr u8 kUnmarked = 255;  // a cell's word or letter index for none

} // namespace

QLCrossword::QLCrossword() {}

QLCrossword::~QLCrossword() {
    delete m_keyboard;
    delete[] m_gridMap;
}

// ---- Set-up ------------------------------------------------------------------------------------

void QLCrossword::SetPuzzle(const CrosswordData* crossword, int gamemode) {
    lAssert(crossword != nullptr);
    // The bank's record goes with its next load; the game keeps its own.
    m_data = *crossword;
    m_gameMode = gamemode;
    m_timer = 0.0f;
    m_errors = 0;
    // A game object may be given another puzzle, so the former grid is released first.
    delete[] m_gridMap;
    m_gridMap = nullptr;
    lLogFmt("1 Id: %d, cols: %d, rows: %d, words: %d\n", crossword->puzzleID, (int)crossword->numCols,
            (int)crossword->numRows, crossword->words.Size());
    lLogFmt("2 Id: %d, cols: %d, rows: %d, words: %d\n", m_data.puzzleID, (int)m_data.numCols, (int)m_data.numRows,
            m_data.words.Size());
    m_gridScaleX = m_gridScaleY = kGridScale;

    const int cells = NumCells();
    // At least one cell is allocated, so m_gridMap is not null even for an empty grid.
    m_gridMap = new Cell[cells > 0 ? cells : 1];
    for (int i = 0; i < cells; ++i) m_gridMap[i] = Cell{' ', false, false};
    m_hintGrid.SetSize(cells);
    // No cell starts locked. Locks last until the next SetPuzzle, since Reset passes over them.
    for (int i = 0; i < cells; ++i) m_hintGrid(i) = false;

    // The keyboard depends on the puzzle's language. Its key indices are also what the state block
    // stores for letters.
    delete m_keyboard;
    m_keyboard = new QLKeyboard(m_data.language, false);
    m_keyboard->SetPosition(kKeyboardX, kKeyboardY);
    m_keyboard->SetKeySpacing(kKeySpacing, kKeySpacing);

    // Words that begin on one cell share its number; the record lists such words side by side.
    m_numberedCells.Empty(0);
    m_numberedCells.Add(GetNumWords());
    int number = 0, previousStart = -1;
    for (int i = 0; i < GetNumWords(); ++i) {
        // Start cells 0, 0, 3 and 5 give the numbers 1, 1, 2 and 3. The initial -1 matches no
        // cell, so the first word gets 1.
        if (m_data.words(i).startCell != previousStart) ++number;
        previousStart = m_data.words(i).startCell;
        m_numberedCells(i) = number;
    }

    // Selection comes after the grid is built, because highlighting writes into it.
    SelectFirstAcross();
    if (m_gameMode == QL_GAMEMODE_FASTANDFUN) DealFastAndFun();
}

// The grid solved but for three words drawn at random; what stays is locked. A letter where a
// cleared word crosses a kept one stays.
void QLCrossword::DealFastAndFun() {
    const int numWords = GetNumWords();
    // No words, nothing to deal (and no draw to divide by).
    if (numWords == 0) return;
    m_cluesUsed.Empty(0);
    // Every word is first filled in and listed as answered; the draws below then open some of them
    // again.
    for (int i = 0; i < numWords; ++i) {
        for (int k = 0; k < WordLength(i); ++k) m_gridMap[WordCell(i, k)].userLetter = m_data.words(i).word[k];
        m_cluesUsed.Push(i);
    }

    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    int cleared[kFastAndFunClears];
    int numCleared = 0;
    for (int pick = 0; pick < kFastAndFunClears; ++pick) {
        // A draw that hits a word already cleared is repeated, up to a fixed number of times. When
        // the tries run out the pick is dropped, so a puzzle of two words ends with two open words
        // instead of looping for a third.
        for (int draw = 0; draw < kFastAndFunDraws; ++draw) {
            const int r = random.rand() % numWords;
            bool taken = false;
            for (int c = 0; c < numCleared; ++c) taken = taken || cleared[c] == r;
            if (taken) continue;
            cleared[numCleared++] = r;
            RemoveClueUsed(r);
            const bool down = m_data.words(r).bDirection;
            for (int k = 0; k < WordLength(r); ++k) {
                const int cell = WordCell(r, k);
                const CrosswordDataCell& c = m_data.cells(cell);
                // The cell is emptied only if no word crosses it in the other direction. The test
                // asks whether there is such a word, not whether it was kept, so a letter shared
                // by two cleared words stays as well.
                if ((down ? c.wordIndexA : c.wordIndexD) == kUnmarked) m_gridMap[cell].userLetter = ' ';
            }
            break;
        }
    }

    // What is left to answer goes to the log, for a scripted player.
    char line[32 + kFastAndFunClears * 12] = "Fast and Fun deal: open";
    // The buffer allows twelve characters for each number, a space and up to eleven for an int,
    // beyond the opening text.
    for (int c = 0; c < numCleared; ++c) snprintf(line + strlen(line), sizeof line - strlen(line), " %d", cleared[c]);
    lLogFmt("%s\n", line);

    for (int i = 0; i < numWords; ++i) {
        for (int k = 0; k < WordLength(i); ++k) {
            const int cell = WordCell(i, k);
            // Whatever is still filled in becomes locked, so Reset returns to this deal and not to
            // an empty grid.
            if (m_gridMap[cell].userLetter != ' ') m_hintGrid(cell) = true;
        }
    }
}

void QLCrossword::SetSpellout(const SpelloutData* spellout) {
    if (!spellout) {
        m_bSpellout = false;
        return;
    }
    // The contents are copied, so nothing here refers to the caller's record afterwards.
    memcpy(m_spellout.word, spellout->word, sizeof m_spellout.word);
    m_spellout.cells = spellout->cells;
    m_spellout.difficulty = spellout->difficulty;
    m_bSpellout = true;
}

void QLCrossword::Reset(bool resetTimer) {
    // The expiry flag goes back only together with the clock it was judged by.
    if (resetTimer) {
        m_bTargetTimeExpired = false;
        m_timer = 0.0f;
    }
    m_fSecondTimer = 0.0f;
    m_bTickTock = true;
    m_errors = 0;
    for (int i = 0; i < NumCells(); ++i) {
        // Locked cells keep their letters, whether they came from a hint, the deal or a locked
        // right answer.
        if (m_hintGrid(i)) continue;
        m_gridMap[i] = Cell{' ', false, false};
    }
    // Words that the locked letters complete stay answered.
    m_cluesUsed.Empty(0);
    for (int i = 0; i < GetNumWords(); ++i) {
        bool whole = true;
        // A filled word is enough here: after the loop above only locked letters are left in the
        // grid.
        for (int k = 0; k < WordLength(i) && whole; ++k) whole = m_gridMap[WordCell(i, k)].userLetter != ' ';
        if (whole) m_cluesUsed.Push(i);
    }
    SelectFirstAcross();
}

void QLCrossword::Tick(float delta) {
    // The clock runs in state 1 alone, so completing the puzzle, which sets state 4, stops it.
    if (m_crosswordState == 1) m_timer += delta;
    QLTickTargetCountdown(m_gameMode, QL_PUZZLE_CROSSWORD, m_timer, delta, m_fSecondTimer, m_bTickTock,
                          m_bTargetTimeExpired);
    if (QLProfile::CheatKeyPressed()) {
        lLogFmt("Debug: Completing crossword game\n");
        m_crosswordState = 4;
        // Last: a mode may end the puzzle, and this object with it, inside the signal.
        GameOverSignal();
    }
}

// ---- Selection ---------------------------------------------------------------------------------

void QLCrossword::SelectFirstAcross() {
    // With no across word in the puzzle the selection stays as it was.
    for (int i = 0; i < GetNumWords(); ++i) {
        if (!m_data.words(i).bDirection) {
            SelectClue(i);
            return;
        }
    }
}

void QLCrossword::SelectClue(int i) {
    if (IsWord(i)) {
        const CrosswordDataWord& word = m_data.words(i);
        lLogFmt("Select clue: %d - cell %d dir %d\n", i, word.startCell, word.bDirection ? 1 : 0);
        m_selectedClue = i;
        m_firstCell = word.startCell;
        m_bDirection = word.bDirection;
    } else {
        lLogFmt("Invalid selectclue!\n");
        // An invalid index leaves no word selected, and the highlight call below then only clears
        // the old marks.
        m_selectedClue = -1;
        m_firstCell = 0;
        m_bDirection = false;
    }
    m_bDirectionView = m_bDirection;
    HighlightPossiblePos();
}

// Sets the selection without checking the index or refreshing the highlight. The caller must pass
// a valid word and call HighlightPossiblePos afterwards, as SelectCell does.
void QLCrossword::Select(int i) {
    m_selectedClue = i;
    m_firstCell = m_data.words(i).startCell;
    m_bDirection = m_data.words(i).bDirection;
}

void QLCrossword::SelectCell(int cell, eDirection) {
    if (IsCell(cell)) {
        const CrosswordDataCell& c = m_data.cells(cell);
        const bool across = c.wordIndexA != kUnmarked, down = c.wordIndexD != kUnmarked;
        // A second press on a crossing cell turns from its across word to its down word.
        if (across && (!down || m_selectedClue != c.wordIndexA)) Select(c.wordIndexA);
        else if (down) Select(c.wordIndexD);
    }
    m_bDirectionView = m_bDirection;
    HighlightPossiblePos();
}

void QLCrossword::HighlightPossiblePos() {
    // Old marks are cleared before the check for a selected word, so losing the selection also
    // removes its highlight.
    for (int i = 0; i < NumCells(); ++i) m_gridMap[i].bHighlight = m_gridMap[i].bReveal = false;
    if (!IsWord(m_selectedClue)) {
        lLogFmt("HighlightPossiblePos: Called with no selected clue\n");
        return;
    }
    // Cells are numbered row by row: the next letter of a down word is a whole row of numCols
    // further on, that of an across word one cell.
    const int step = m_bDirection ? m_data.numCols : 1;
    const int length = WordLength(m_selectedClue);
    for (int k = 0; k < length; ++k) {
        const int cell = m_firstCell + k * step;
        if (IsCell(cell)) m_gridMap[cell].bHighlight = true;
    }
}

// ---- Answers -----------------------------------------------------------------------------------

int QLCrossword::PlaceWord(const char* word, int index, eDirection dir) {
    // Answers 0 only if there was nothing to place. A wrong word is written to the grid and
    // answers 1 as well; the caller learns the verdict from the signals.
    if (index == -1 || !word || dir == DIR_NONE) return 0;
    const int step = dir == DIR_HORIZONTAL ? 1 : m_data.numCols;
    bool right = true, complete = true;
    const int length = (int)strlen(word);
    for (int i = 0; i < length; ++i) {
        const int cell = index + i * step;
        // An answer running off the grid is wrong from there on.
        if (!IsCell(cell)) {
            right = false;
            break;
        }
        lLogFmt("PlaceWord :: Checking correctness - %c = %c ?", m_data.cellsDone(cell), word[i]);
        m_gridMap[cell].userLetter = word[i];
        if (word[i] != m_data.cellsDone(cell)) right = false;
        if (word[i] == ' ') complete = false;
    }
    // Being listed as used means filled in without blanks, not answered correctly. The selected
    // clue is the one marked, so the caller should place the word that is selected.
    if (complete && IsWord(m_selectedClue)) AddClueUsed(m_selectedClue);

    if (!right) {
        if (m_gameMode == QL_GAMEMODE_HEADTOHEAD) QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_INCORRECT);
        // The count is raised before the signal, so a handler already sees the new value.
        ++m_errors;
        InvalidEntrySignal();
        return 1;
    }
    // A right word takes one error back, never below 0: wrong, wrong, right leaves a count of 1.
    if (m_errors > 0) --m_errors;
    if (m_gameMode != QL_GAMEMODE_HEADTOHEAD) {
        ValidEntrySignal();
        return 1;
    }
    // Head to Head: a right word is locked; only a word that locks something new is news.
    bool locked = false;
    if (IsWord(m_selectedClue)) {
        const int wordStep = m_bDirection ? m_data.numCols : 1;
        for (int k = 0; k < WordLength(m_selectedClue); ++k) {
            const int cell = m_firstCell + k * wordStep;
            // Cells already locked do not count as news. Entering the same right word again
            // therefore brings neither sound nor signal.
            if (!IsCell(cell) || m_hintGrid(cell)) continue;
            m_hintGrid(cell) = true;
            locked = true;
        }
    }
    if (locked) {
        QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_CORRECT);
        ValidEntrySignal();
    }
    return 1;
}

void QLCrossword::Hint() {
    if (!IsWord(m_selectedClue) || !m_keyboard) return;
    char answer[QLKeyboard::kMaxCells + 1];
    // The copy is cut to the buffer, and the next line supplies the terminator that strncpy omits
    // when the source fills it.
    strncpy(answer, m_keyboard->GetString(), sizeof answer - 1);
    answer[sizeof answer - 1] = '\0';
    // The hint is for the cell after the cursor, so a cursor of -1 means the first letter. With
    // "CA  " typed for CATS and the cursor at 1, p is 2: the T is put in and the cursor moves to
    // 2.
    const int p = m_keyboard->GetCursorPos() + 1;
    if (p < 0 || p >= (int)strlen(answer)) return;
    const char* solution = m_data.words(m_selectedClue).word;
    if (p >= (int)strlen(solution)) return;

    // A letter that is already right costs no hint; the cursor merely moves on, and the next call
    // looks at the following cell.
    if (answer[p] == solution[p]) {
        m_keyboard->SetCursorPos(p);
        return;
    }
    if (!m_keyboard->GetLockedCells(p)) {
        answer[p] = solution[p];
        const int cell = m_firstCell + p * (m_bDirection ? m_data.numCols : 1);
        if (IsCell(cell)) {
            // The letter is locked in the grid at once, not only on the keyboard, so it outlives a
            // Reset and goes into the saved state.
            m_hintGrid(cell) = true;
            m_gridMap[cell].userLetter = solution[p];
        }
        m_keyboard->SetLockedCells(p);
    }
    m_keyboard->SetCursorPos(p);
    ++m_hintsUsed;
    m_keyboard->SetString(answer);
    lLogFmt("HINT STRING %s\n", m_keyboard->GetString());
}

// ---- Completion and checks ---------------------------------------------------------------------

bool QLCrossword::CheckWin() {
    for (int i = 0; i < NumCells(); ++i) {
        // Block cells have 0 as their solution and are passed over. An empty cell holds a space,
        // which differs from its letter, so an unfinished grid cannot win.
        if (m_data.cellsDone(i) != 0 && m_gridMap[i].userLetter != m_data.cellsDone(i)) return false;
    }
    lLogFmt("State set to complete\n");
    m_crosswordState = 4;
    return true;
}

// Asks only whether each letter cell is filled; a grid can be full and still wrong.
bool QLCrossword::IsGridFull() const {
    for (int i = 0; i < NumCells(); ++i) {
        if (m_data.cellsDone(i) != 0 && m_gridMap[i].userLetter == ' ') return false;
    }
    return true;
}

void QLCrossword::RemoveErrors() {
    for (int i = 0; i < NumCells(); ++i) {
        if (m_data.cellsDone(i) == 0 || m_gridMap[i].userLetter == m_data.cellsDone(i)) continue;
        m_gridMap[i].userLetter = ' ';
        // One wrong letter makes both words through the cell open again. Where the cell has no
        // word in a direction, the index is kUnmarked.
        RemoveClueUsed(m_data.cells(i).wordIndexA);
        RemoveClueUsed(m_data.cells(i).wordIndexD);
    }
}

int QLCrossword::GetNumCorrect() const {
    int correct = 0;
    for (int i = 0; i < GetNumWords(); ++i) {
        bool right = true;
        for (int k = 0; k < WordLength(i) && right; ++k) {
            const int cell = WordCell(i, k);
            // Compares with the solution, so unlike the used list this counts only right words.
            right = m_gridMap[cell].userLetter == m_data.cellsDone(cell);
        }
        if (right) ++correct;
    }
    return correct;
}

int QLCrossword::GetNumWordsOfDirection(bool down) const {
    int n = 0;
    for (int i = 0; i < GetNumWords(); ++i) n += m_data.words(i).bDirection == down ? 1 : 0;
    return n;
}

bool QLCrossword::IsSpelloutCell(int cell) const {
    if (!m_bSpellout) return false;
    for (int i = 0; i < m_spellout.cells.Size(); ++i) {
        // The spellout record counts its cells from 1, so grid cell 0 appears there as 1.
        if (m_spellout.cells(i) == cell + 1) return true;
    }
    return false;
}

bool QLCrossword::IsCellLocked(int cell) const { return IsCell(cell) && m_hintGrid(cell); }

bool QLCrossword::IsClueUsed(int word) const {
    for (int i = 0; i < m_cluesUsed.Size(); ++i) {
        if (m_cluesUsed(i) == word) return true;
    }
    return false;
}

void QLCrossword::AddClueUsed(int word) {
    // Each word is entered at most once, so taking it out again needs a single removal.
    if (!IsClueUsed(word)) m_cluesUsed.Push(word);
}

void QLCrossword::RemoveClueUsed(int word) { m_cluesUsed.RemoveElement(word); }

// ---- Queries -----------------------------------------------------------------------------------

int QLCrossword::WordLength(int i) const { return (int)strlen(m_data.words(i).word); }

int QLCrossword::WordCell(int i, int k) const {
    const CrosswordDataWord& word = m_data.words(i);
    // A down word starting in cell 3 of a grid ten columns wide has its letter k = 2 in cell 3 + 2
    // * 10 = 23.
    return word.startCell + k * (word.bDirection ? m_data.numCols : 1);
}

const char* QLCrossword::GetWord(int i) const {
    if (GetNumWords() == 0) return "No word";
    lAssert(IsWord(i));
    return m_data.words(i).word;
}

const char* QLCrossword::GetClue(int i) const {
    lAssert(IsWord(i));
    return m_data.words(i).clue;
}

int QLCrossword::GetStartCell(int i) const {
    lAssert(IsWord(i));
    return m_data.words(i).startCell;
}

bool QLCrossword::GetWordDirection(int i) const {
    lAssert(IsWord(i));
    return m_data.words(i).bDirection;
}

int QLCrossword::GetNumberedCell(int i) const {
    lAssert(IsWord(i));
    return m_numberedCells(i);
}

char QLCrossword::GetUserLetter(int cell) const {
    lAssert(IsCell(cell));
    return m_gridMap[cell].userLetter;
}

bool QLCrossword::IsHighlight(int cell) const {
    lAssert(IsCell(cell));
    return m_gridMap[cell].bHighlight;
}

bool QLCrossword::IsReveal(int cell) const {
    lAssert(IsCell(cell));
    return m_gridMap[cell].bReveal;
}

char QLCrossword::GetCellsDone(int cell) const {
    lAssert(IsCell(cell));
    return m_data.cellsDone(cell);
}

// ---- The state block ---------------------------------------------------------------------------

int QLCrossword::SavePuzzleState(void* buf, int bufsize) {
    const int size = StateSize();
    lLogFmt("Save crossword state %d-%d\n", size, bufsize);
    // A null buffer of size 0 asks for the space needed. The caller can allocate that much and
    // call again; any other unusable buffer answers 0.
    if (!buf && bufsize == 0) return size;
    if (!buf || bufsize < size || !m_keyboard) return 0;

    QLStateWriter out((u8*)buf, size);
    for (int i = 0; i < NumCells(); ++i) {
        const int key = m_keyboard->GetKeyIndex(m_gridMap[i].userLetter);
        // Key 5 is stored as 5, or as 0x85 when locked. An empty cell stays 0xFF with or without
        // the lock bit. Key indices have to stay below 127, because 127 with the lock bit would
        // read as no key.
        u8 b = key < 0 ? kNoKey : (u8)key;
        if (m_hintGrid(i)) b |= kLockedBit;
        out.U8(b);
    }
    // The order of the fields from here on is the format itself: LoadPuzzleState reads them in the
    // same sequence and has to be changed along with it.
    for (int i = 0; i < GetNumWords(); ++i) out.U8(IsClueUsed(i) ? 1 : 0);
    out.U8(QLErrorsByte(m_errors));
    out.F32(m_timer);
    out.U8((u8)m_hintsUsed);
    lLogFmt("StreamPos: %d\n", out.Written());
    lLogFmt("Required: %d\n", size);
    return out.Written();
}

int QLCrossword::LoadPuzzleState(const void* buf, int bufsize) {
    const int size = StateSize();
    if (!buf || bufsize < size || !m_keyboard) return 0;

    // Everything is read into locals first, so a refused block leaves the running game as it was.
    QLStateReader in((const u8*)buf, size);
    lArray<u8> cells, used;
    cells.SetSize(NumCells());
    for (int i = 0; i < NumCells(); ++i) cells(i) = in.U8();
    used.SetSize(GetNumWords());
    for (int i = 0; i < GetNumWords(); ++i) used(i) = in.U8();
    const int errors = in.U8();
    const float timer = in.F32();
    const int hintsUsed = in.U8();

    // The whole block is checked before anything is taken from it.
    for (int i = 0; i < NumCells(); ++i) {
        // Tested before masking, since kNoKey without its top bit would look like key 127.
        if (cells(i) == kNoKey) continue;
        const int key = cells(i) & ~kLockedBit;
        if (key >= m_keyboard->GetNumKeys() || m_keyboard->GetLetter(key) == QLKeyboard::kBackspace ||
            m_keyboard->GetLetter(key) == ' ') {
            lLogFmt("Load crossword state refused: cell %d names key %d, not a letter of the %d keys\n", i, key,
                    m_keyboard->GetNumKeys());
            return 0;
        }
        if (m_data.cellsDone(i) == 0) {
            lLogFmt("Load crossword state refused: a letter on block cell %d\n", i);
            return 0;
        }
        // Only a right letter is ever locked: a locked wrong one could never be put right.
        if ((cells(i) & kLockedBit) && m_keyboard->GetLetter(key) != m_data.cellsDone(i)) {
            lLogFmt("Load crossword state refused: a locked wrong letter in cell %d\n", i);
            return 0;
        }
    }
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too.
    if (!(timer >= 0.0f && timer <= QL_MAX_CLOCK_SECONDS)) {
        lLogFmt("Load crossword state refused: a clock of %f seconds\n", (double)timer);
        return 0;
    }

    for (int i = 0; i < NumCells(); ++i) {
        if (cells(i) == kNoKey) {
            // An empty byte clears the letter only; a lock already on the cell is left as it is.
            m_gridMap[i].userLetter = ' ';
            continue;
        }
        // Locks are only ever added.
        if (cells(i) & kLockedBit) m_hintGrid(i) = true;
        m_gridMap[i].userLetter = m_keyboard->GetLetter(cells(i) & ~kLockedBit);
    }
    m_cluesUsed.Empty(0);
    for (int i = 0; i < GetNumWords(); ++i) {
        // Only the value 1 marks a word as answered; other values count as open. The list is
        // rebuilt in word order, not in the order of answering.
        if (used(i) == 1) m_cluesUsed.Push(i);
    }
    m_errors = errors;
    m_timer = timer;
    m_hintsUsed = hintsUsed;
    return 1;
}

} // namespace Tarko_lib
