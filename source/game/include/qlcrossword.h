// The rules of one Crossword puzzle in play.
//
// QLCrossword keeps its own copy of the puzzle record, the player's letters, the selected clue,
// the clues answered, a lock per cell (hinted letters and Fast and Fun's given letters), the
// errors, the hints taken, the clock, the optional spell-out word and the on-screen keyboard of
// the puzzle's language on which answers are typed (language -1: plain A-Z). The Crossword widget
// feeds it the player's selections, typed answers and hints and draws from its getters; the
// Crossword screen forwards the modes' calls; the modes' scoring reads its errors, hints and
// right words.
//
// Cells are numbered row by row from 0; a word across steps 1 cell a letter, a word down numCols.
// The record must have passed the bank's checks (the grid as many cells as rows x columns, every
// word inside the grid, every cell's word and letter indices inside the words, answers of at most
// 31 bytes), as every record the bank hands out has.
//
// State block, C = rows x columns cells and W words (C + W + 6 bytes, big-endian):
//   0          C bytes  per cell, row by row: the index of its letter among the keyboard's keys,
//                       0xFF for an empty cell or a block; bit 0x80 on top when the cell is locked
//                       (an empty locked cell is still 0xFF)
//   C          W bytes  word i answered: 1, else 0
//   C + W      1 byte   errors (at most 255)
//   C + W + 1  4 bytes  the clock, seconds (IEEE single precision)
//   C + W + 5  1 byte   hints taken (low 8 bits)
// A block read back is checked whole first and refused (answer 0, the game unchanged, a log line)
// when a cell byte other than 0xFF names no key of the keyboard, names the backspace key, puts a
// letter on a block or locks a wrong letter, or when the clock is not a number of seconds from 0
// to QL_MAX_CLOCK_SECONDS.
#pragma once
#include "framework/lsigslot.h"
#include "qlgametypes.h"
#include "qlpuzzlebank.h"
#include "tarko/containers/larray.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class QLKeyboard;

class QLCrossword {
public:
    // One cell of the player's grid.
    struct Cell {
        char userLetter;  // ' ' empty
        bool bHighlight;  // the cell belongs to the selected word
        bool bReveal;     // cleared with the highlight; nothing sets it
    };

    // The keyboard's place and key gaps on the answer screen.
    static constexpr float kKeyboardX = 254.0f;
    static constexpr float kKeyboardY = 340.0f;
    static constexpr int kKeySpacing = 2;
    // The grid's cell size in pixels once a puzzle is set.
    static constexpr float kGridScale = 19.0f;
    // Fast and Fun clears this many words of the solved grid.
    static constexpr int kFastAndFunClears = 3;
    static constexpr int kFastAndFunDraws = 10;

    QLCrossword();
    ~QLCrossword();
    QLCrossword(const QLCrossword&) = delete;
    QLCrossword& operator=(const QLCrossword&) = delete;

    // Takes a copy of the record for a QLGameMode: the clock and the errors at 0, an empty grid,
    // a new keyboard of the record's language, the clues numbered, the first across word selected;
    // Fast and Fun deals the grid solved but for three words, the rest locked. The state, the
    // hints taken, the expired target, the spell-out and (outside Fast and Fun) the clues
    // answered stay as they were.
    void SetPuzzle(const CrosswordData* crossword, int gamemode);
    // Null: no spell-out; else a copy of it.
    void SetSpellout(const SpelloutData* spellout);
    // State 1: the clock runs.
    void Play() { m_crosswordState = 1; }
    // Starts the same puzzle over: no errors, every unlocked cell empty, the clues answered
    // counted again from the locked letters, the first across word selected, the countdown at its
    // first beat; with resetTimer also the clock and the expired target. Hints taken stay.
    void Reset(bool resetTimer);
    // The clock (while playing), the Tournament countdown and the debug key.
    void Tick(float delta);

    // Selects word i (-1 or any other index outside the words: none, with a log line).
    void SelectClue(int i);
    // Selects the across word through the cell, or its down word when the across word is
    // selected already or the cell has none; a cell of neither keeps the selection.
    void SelectCell(int cell, eDirection dir);
    // Writes an answer from cell index (along dir: DIR_HORIZONTAL across, else down) and judges
    // it against the solution: 1 when handled, 0 (nothing changed) for index -1, a null word or
    // DIR_NONE. A complete answer (no blank) marks the selected clue answered; a wrong one adds an
    // error, a right one takes one back. In Head to Head a right answer locks the selected word.
    int PlaceWord(const char* word, int index, eDirection dir);
    // Reveals and locks the letter after the keyboard's cursor in the answer being typed.
    void Hint();
    // True, and state 4, when every white cell holds its solution letter.
    bool CheckWin();
    bool IsGridFull() const;
    // Blanks every wrong letter and takes its words off the clues answered.
    void RemoveErrors();
    // Words whose every letter is right.
    int GetNumCorrect() const;
    int GetNumWordsOfDirection(bool down) const;
    // Whether a spell-out is set and cell + 1 is among its cells.
    bool IsSpelloutCell(int cell) const;
    bool IsCellLocked(int cell) const;
    bool IsClueUsed(int word) const;
    int GetCluesUsed() const { return m_cluesUsed.Size(); }

    // A null buffer of size 0 answers the size; a shorter buffer 0; otherwise the bytes written.
    int SavePuzzleState(void* buf, int bufsize);
    // 1 when the block was taken; 0, with the game unchanged, when the buffer is short or the
    // block refused. The puzzle must have been set first.
    int LoadPuzzleState(const void* buf, int bufsize);

    int GetState() const { return m_crosswordState; }
    int GetNumErrors() const { return m_errors; }
    int GetHintsUsed() const { return m_hintsUsed; }
    float GetTime() const { return m_timer; }
    int GetPuzzleId() const { return m_data.puzzleID; }
    int GetGameMode() const { return m_gameMode; }
    QLKeyboard* GetKeyboard() { return m_keyboard; }
    int GetNumRows() const { return m_data.numRows; }
    int GetNumCols() const { return m_data.numCols; }
    int GetNumWords() const { return m_data.words.Size(); }
    float GetGridScaleX() const { return m_gridScaleX; }
    float GetGridScaleY() const { return m_gridScaleY; }
    int GetSelectedClue() const { return m_selectedClue; }
    int GetFirstCell() const { return m_firstCell; }
    bool GetDirection() const { return m_bDirection; }
    bool GetDirectionView() const { return m_bDirectionView; }
    void SetDirectionView(bool down) { m_bDirectionView = down; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index) { m_selectedIndex = index; }
    // Word i's answer, or "No word" when the puzzle has no words.
    const char* GetWord(int i) const;
    const char* GetClue(int i) const;
    int GetStartCell(int i) const;
    bool GetWordDirection(int i) const;
    // Word i's clue number.
    int GetNumberedCell(int i) const;
    char GetUserLetter(int cell) const;
    bool IsHighlight(int cell) const;
    bool IsReveal(int cell) const;
    // The cell's solution letter, 0 for a block (both the same).
    char GetCellsDone(int cell) const;
    char GetCorrectLetter(int cell) const { return GetCellsDone(cell); }

    lSignal0<> GameOverSignal;      // the debug key; the widget's verdict on a right grid
    lSignal0<> InvalidEntrySignal;  // a wrong answer was placed
    lSignal0<> ValidEntrySignal;    // a right answer was placed (in Head to Head: one that locked a cell)

private:
    int NumCells() const { return m_data.numRows * m_data.numCols; }
    bool IsCell(int cell) const { return m_gridMap && cell >= 0 && cell < NumCells(); }
    bool IsWord(int i) const { return i >= 0 && i < GetNumWords(); }
    int StateSize() const { return NumCells() + GetNumWords() + 6; }
    // The cell of letter k of word i, along the word's own direction.
    int WordCell(int i, int k) const;
    int WordLength(int i) const;
    // Selects word i as a cell press does: no log.
    void Select(int i);
    void SelectFirstAcross();
    void HighlightPossiblePos();
    void AddClueUsed(int word);
    void RemoveClueUsed(int word);
    void DealFastAndFun();

    int m_selectedClue = -1;
    int m_selectedIndex = -1;
    int m_firstCell = -1;
    bool m_bDirection = false;
    bool m_bDirectionView = true;
    lArray<int> m_cluesUsed;      // word indices answered, no duplicates
    lArray<int> m_numberedCells;  // each word's clue number
    int m_gameMode = 0;           // QLGameMode
    float m_fSecondTimer = 0.0f;  // to the next countdown beat
    bool m_bTickTock = true;      // the next beat is the tick
    bool m_bTargetTimeExpired = false;
    CrosswordData m_data = {};
    SpelloutData m_spellout = {};
    bool m_bSpellout = false;
    int m_hintsUsed = 0;
    int m_errors = 0;
    float m_timer = 0.0f;
    float m_gridScaleX = 1.0f, m_gridScaleY = 1.0f;
    Cell* m_gridMap = nullptr;  // one per cell
    lArray<bool> m_hintGrid;    // one lock per cell
    int m_crosswordState = 0;   // 0 not started, 1 playing, 4 complete
    QLKeyboard* m_keyboard = nullptr;
};

} // namespace Tarko_lib
