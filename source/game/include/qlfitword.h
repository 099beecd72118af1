// The rules of one Fitword puzzle in play.
//
// A Fitword is a grid whose white cells are filled with a given list of words, each dropped onto
// a run of white cells of its own length. QLFitword keeps its own copy of the puzzle record, the
// grid with the solution and the player's letters (each letter remembers the across and the down
// word it belongs to), the words counted as placed, the locked cells and words, hints, the error
// count, the clock and the Tournament's target-time countdown. The Fitword widget owns it, ticks
// it and drives it from the pointer; the modes reach it through the screen.
//
// Placement takes two calls of PlaceWord for the same run: the first picks the run and lights it,
// the second writes the word, taking off the word that held the run, lifting the selected word
// from where it was, and stripping every crossing word whose letter it overwrites; the crossing
// word's letters that then belong to no word become clash cells, shown by the widget and then
// cleared. A word is right when its own solution slot shows its letters (wherever the player put
// it); a word completed by crossing words counts as placed (DoubleCheck).
//
// Cells are numbered row by row from 0; a record's startCell counts from 1. A locked cell (a hinted
// or dealt letter) is never blanked or marked as a clash, except in Fast and Fun, where nothing
// counts as locked; a word that leaves it takes its number with it.
//
// State block, W words and N cells (4W + 8 + ceil(W / 8) + ceil(N / 8) bytes, big-endian):
//   0           4 x W   per word: first row, first column, last row, last column of the run it
//                       lies on; 255 x 4 when it is not placed
//   4W          8       errors, clock and hints left (QLPuzzleProgress)
//   4W + 8      ceil(W / 8)  the locked words, bit i word i, least significant bit first
//   ...         ceil(N / 8)  the locked cells, bit c cell c
// A placed word is saved as the run of its length that carries its number; failing that, as its
// own slot when that holds it right; otherwise as not placed. A block read back is refused whole
// (answer 0, the game unchanged) when a box, a locked word or a locked cell lies outside the
// puzzle, the clock is not a number of seconds or more hints are left than the puzzle began with;
// a word whose box is neither its own slot nor a whole run of white cells of its length, or lies
// along a word read before it, stays off the grid. A locked word keeps its lock only on its own
// slot, and its letters are then locked too (a locked word left anywhere else could never be
// moved).
#pragma once
#include "framework/lsigslot.h"
#include "qlgametypes.h"
#include "qlpuzzlebank.h"
#include "qlpuzzlestate.h"
#include "tarko/containers/larray.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class QLFitword {
public:
    // One grid square.
    struct Cell {
        char letter;      // solution; a blank marks a block
        char userLetter;  // shown; a blank when empty
        int wordIndexD;   // the down word whose letter the cell shows, -1 none
        int wordIndexA;   // the across word, -1 none
        bool bHighlight;  // lit by the last placement
        bool bReveal;     // a possible position of the selected word
        bool bHint;       // cleared with the other flags; nothing sets it
        bool bClash;      // a letter left without a word by a clash, shown and then cleared
    };

    // Starting allowance [table][bank difficulty][hint kind]: table 0 the Tournament, table 1
    // Quick Blast and Simply Puzzle. The other modes get no hints.
    static const QLHintTables s_maxHintsTable;

    QLFitword();
    ~QLFitword();
    QLFitword(const QLFitword&) = delete;
    QLFitword& operator=(const QLFitword&) = delete;

    // Loads a copy of the record for a QLGameMode: the grid with its solution (a later word's
    // letter wins where two disagree), the mode's hints and, in Fast and Fun, the deal: every word
    // placed, then up to five taken off at random and the rest locked. The used words, errors,
    // state and expired target stay: a logic object is loaded once, or Reset follows.
    void SetPuzzle(const FitwordData* fitword, int gamemode);
    // The hidden word's record, or null for none.
    void SetSpellout(const SpelloutData* spellout);
    void Play() { m_fitwordState = 1; }
    int GetState() const { return m_fitwordState; }
    void SetState(int state) { m_fitwordState = state; }
    // The clock (while playing), the countdown and the debug key.
    void Tick(float delta);
    // Clears the player's work: every unlocked cell, the errors, the clashes and the selection;
    // the locked words count as placed. With resetTime also the clock and the expired target.
    // Hints left and the state stay.
    void Reset(bool resetTime);
    // True, and state 4, when every cell shows its solution letter.
    bool CheckWin();
    // Whether every white cell shows a letter, right or not.
    bool IsGridFull() const;
    // Blanks every white cell whose letter is wrong; then every word that is not whole and right
    // on its own slot goes back to the list, unlocked (its letters shared with a word that stays
    // stay).
    void RemoveErrors();
    // Whether word index's own solution slot shows its letters with no clash.
    bool CheckWord(int index) const;
    int GetNumCorrect() const;
    // Counts every word that CheckWord holds and that is not yet placed as placed, its cells
    // carrying its number.
    void DoubleCheck();
    // Lights the slots of every word as long as the selected one, on the easier levels.
    void HighlightPossiblePos();
    // Spends a hint of kind 0 (one letter of a random unplaced word), 1 (two letters) or 2 (the
    // whole word). A word the hint leaves whole and right is placed and locked with every one of
    // its letters. With no unplaced word the hint is spent and nothing else happens.
    void Hint(int index);
    int* GetHintsLeft() { return m_hintsLeft; }
    // The allowance of a hint kind that this puzzle starts with in mode.
    int GetMaxHints(int mode, int kind) const;

    // ---- Placement --------------------------------------------------------------------------
    // Tries to put the selected word onto the run through cell index (see above). True when a
    // placement was carried out, or refused as wrong in Head to Head; false otherwise, also after
    // a first call that lit the run.
    bool PlaceWord(int index, eDirection dir, bool unused);
    // Clears the way for the pending placement and marks clashes; true when clash cells were
    // marked. Each word it displaces goes back to the list, unlocked.
    bool CheckIntersection();
    // Takes the word's letters off the grid (locked letters stay, without its number); true when a
    // letter was blanked.
    bool RemoveWordFromGrid(int index);
    // Takes the word out of the used list.
    void RemoveUsedWord(int index);
    // Blanks the clash cells.
    void ClearClashes();

    // ---- The state block --------------------------------------------------------------------
    // A null buffer of size 0 answers the size; a shorter buffer 0; otherwise the bytes written.
    int SavePuzzleState(u8* buf, int bufsize);
    // 1 when the block was taken; 0, with the game unchanged, when the buffer is short or the
    // block refused. The same puzzle must have been set first.
    int LoadPuzzleState(const u8* buf, int bufsize);
    // The size of the block for this puzzle.
    int StateSize() const;

    // ---- Queries ----------------------------------------------------------------------------
    int GetNumErrors() const { return m_errors; }
    float GetTime() const { return m_timer; }
    int GetPuzzleId() const { return m_data.puzzleID; }
    int GetGameMode() const { return m_gameMode; }
    int GetDifficulty() const { return m_data.difficulty; }
    const char* GetTitle() const { return m_data.title; }
    int GetNumWords() const { return m_data.words.Size(); }
    // The word's text; "No word" when the puzzle has none.
    const char* GetWord(int index) const;
    // The word's first cell (0-based) and direction (true down), as the record gives them.
    int GetWordStart(int index) const;
    bool IsWordDown(int index) const;
    int GetNumRows() const { return m_data.numRows; }
    int GetNumCols() const { return m_data.numCols; }
    float GetGridScaleX() const { return m_gridScaleX; }
    float GetGridScaleY() const { return m_gridScaleY; }
    void SelectWord(int index) { m_selectedWord = index; }
    int GetSelectedWord() const { return m_selectedWord; }
    void SetSelectedIndex(int cell) { m_selectedIndex = cell; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetNumWordsUsed() const { return m_wordsUsed.Size(); }
    bool IsWordUsed(int index) const;
    // The words counted as placed, in the order they became so.
    const lArray<int>& GetWordsUsed() const { return m_wordsUsed; }
    char GetLetter(int cell) const { return GetCell(cell).letter; }
    char GetUserLetter(int cell) const { return GetCell(cell).userLetter; }
    bool IsHighlight(int cell) const { return GetCell(cell).bHighlight; }
    bool IsReveal(int cell) const { return GetCell(cell).bReveal; }
    bool IsClash(int cell) const { return GetCell(cell).bClash; }
    const Cell& GetCell(int cell) const;
    // False in Fast and Fun; else whether a hint or the deal locked the cell.
    bool IsCellLocked(int cell) const;
    void LockCell(int cell);
    void LockWord(int index);
    // Unlocks a locked word and its cells, but for those a word still locked crosses; a word not
    // locked leaves every cell's lock as it is (a hinted letter on its slot stays locked).
    void UnlockWord(int index);
    bool IsWordLocked(int index) const;
    bool IsClashes() const { return m_bClashes; }
    bool IsSpelloutCell(int cell) const;
    bool HasSpellout() const { return m_bSpellout; }

    lSignal0<> GameOverSignal;      // the debug key completed the puzzle (the widget raises it too)
    lSignal0<> ValidEntrySignal;    // a placed word is right
    lSignal0<> InvalidEntrySignal;  // a placed word is wrong, or refused in Head to Head

private:
    int NumCells() const { return m_data.numRows * m_data.numCols; }
    bool IsWhite(int cell) const { return m_gridMap[cell].letter != ' '; }
    // The cell of letter k of a word laid from first, down or across.
    int Step(int first, bool down, int k) const { return first + k * (down ? m_data.numCols : 1); }
    int WordLength(int index) const;
    Cell& At(int cell);
    // The number the cell carries in a direction, and setting it.
    static int& IndexIn(Cell& cell, bool down) { return down ? cell.wordIndexD : cell.wordIndexA; }
    void ClearMarks();
    void AddUsedWord(int index);
    // Lays word index's letters from first, each cell carrying its number in that direction.
    void WriteWord(int index, int first, bool down);
    // The box a used word is saved as, false for none.
    bool SavedBox(int index, int box[4]) const;
    bool FindIndexRun(int index, bool down, int& first) const;
    // Whether a box read back is the word's own slot or a whole run of white cells of its length;
    // its first cell and direction.
    bool BoxIsRun(int index, const u8 box[4], int& first, bool& down) const;
    void DealFastAndFun();
    // Puts word index on its own slot for good: placed, locked, its letters locked.
    void LockInPlace(int index);

    int m_selectedWord = -1;
    int m_selectedIndex = -1;
    int m_firstCell = -1;     // first cell of the pending placement, -1 none
    bool m_bDirection = false;  // the pending placement runs down
    lArray<int> m_wordsUsed;
    int m_hintsLeft[QL_NUM_HINT_KINDS] = {};
    FitwordData m_data = {};
    SpelloutData m_spellout = {};
    bool m_bSpellout = false;
    float m_gridScaleX = 1.0f;
    float m_gridScaleY = 1.0f;
    Cell* m_gridMap = nullptr;  // numRows x numCols, row by row
    lArray<bool> m_hintGrid;    // per cell: locked
    lArray<bool> m_wordsLocked;  // per word: locked
    bool m_bClashes = false;
    int m_gameMode = 0;  // QLGameMode
    float m_fSecondTimer = 0.0f;  // to the next countdown beat
    bool m_bTickTock = true;      // the next beat is the tick
    bool m_bTargetTimeExpired = false;
    int m_errors = 0;
    float m_timer = 0.0f;
    int m_fitwordState = 0;  // 0 not started, 1 playing, 4 complete
};

} // namespace Tarko_lib
