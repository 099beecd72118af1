// The rules of one Wordsearch puzzle in play.
//
// QLWordsearch keeps its own copy of the puzzle record, the words found, the errors, the clock,
// the hints left and the cells the last hint lit. It snaps the pointer's drag to a row, a column
// or a diagonal through the cell where the drag began, matches each finished selection against
// every word (either way round), spends hints on a random unfound word, runs the Tournament's
// target-time countdown, deals Fast and Fun's nearly finished list and writes and reads the
// puzzle's state block. The grid widget feeds it the pointer and the frame time and draws from
// its getters; the game modes read its state, clock, errors, hints and words found.
//
// State block, n the number of words (n + 10 bytes):
//   0      n bytes  word i found: 1, else 0
//   n      8 bytes  errors, clock and hints left (QLPuzzleProgress)
//   n + 8  2 bytes  the two lit hint cells, 255 for none
// A block read back is refused whole (answer 0, the game unchanged) when a hint cell lies outside
// the grid, the clock is not a number of seconds or more hints are left than the puzzle began
// with. Only a flag byte of exactly 1 marks a word found.
#pragma once
#include "framework/lsigslot.h"
#include "qlpuzzlebank.h"
#include "qlpuzzlestate.h"
#include "tarko/containers/larray.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class QLWordsearch {
public:
    // The pointer's button as GridClick hears it.
    enum MouseState { MOUSE_PRESS = 1, MOUSE_HELD = 2, MOUSE_RELEASE = 3 };

    // Starting allowance [table][difficulty][hint kind]: table 0 the Tournament, table 1 Quick
    // Blast and Simply Puzzle. The other modes get no hints.
    static const QLHintTables s_maxHintsTable;

    QLWordsearch();
    QLWordsearch(const QLWordsearch&) = delete;
    QLWordsearch& operator=(const QLWordsearch&) = delete;

    // Starts a game of a QLGameMode on a copy of the record: nothing found, no errors, the clock
    // at 0, the mode's hints; Fast and Fun finds all but three words at random. The state stays.
    void SetPuzzle(const WordsearchData* wordsearch, int gamemode);
    // State 1: the clock runs.
    void Play();
    // Starts the same puzzle over: nothing found or selected, no errors, the countdown at its
    // first beat; with resetTime also the clock and the expired target. Hints, lit cells and
    // the state stay.
    void ResetPuzzle(bool resetTime);
    // The clock (while playing), the countdown and the debug key.
    void Tick(float delta);
    // The pointer over column x, row y (inGrid: it counts as on the grid) with the button's
    // MouseState. A press starts a selection, holding drags its snapped end, a release (on the
    // grid or off it) finishes it at that end and matches it.
    void GridClick(bool inGrid, int x, int y, int mouseState);
    // True, and state 4, when every word is found.
    bool CheckWin();
    // Spends a hint of kind 0 (a random letter of a random unfound word), 1 (its first letter)
    // or 2 (its first and its last letter), lighting those cells. Without an unfound word
    // nothing happens and nothing is spent.
    void Hint(int index);

    // A null buffer of size 0 answers the size; a shorter buffer 0; otherwise the bytes written.
    int SavePuzzleState(u8* buf, int bufsize);
    // 1 when the block was taken; 0, with the game unchanged, when the buffer is short or the
    // block refused. The puzzle must have been set first. The found words come back in word
    // order.
    int LoadPuzzleState(const u8* buf, int bufsize);

    int GetState() const { return m_state; }
    float GetTime() const { return m_timer; }
    int GetNumErrors() const { return m_errors; }
    int GetNumCorrect() const { return m_wordsFound.Size(); }
    int GetNumWordsFound() const { return m_wordsFound.Size(); }
    int* GetHintsLeft() { return m_hintsLeft; }
    // The allowance of a hint kind that this puzzle starts with in mode.
    int GetMaxHints(int mode, int kind) const;
    // Lit hint cell i (0 or 1), -1 for none.
    int GetHintPositions(int i) const;
    int GetPuzzleId() const { return m_data.puzzleID; }
    int GetGameMode() const { return m_gameMode; }
    int GetStartSelection() const { return m_startSelection; }
    int GetCurrentSelection() const { return m_currentSelection; }
    int GetNumCols() const { return m_data.numCols; }
    int GetNumRows() const { return m_data.numRows; }
    int GetNumWords() const { return m_data.words.Size(); }
    const char* GetWord(int i) const;
    // Positions in the trail of word i's first and last letter.
    int GetWordStartIndex(int i) const;
    int GetWordEndIndex(int i) const;
    // Entry i of the trail: a cell.
    int GetWordTrail(int i) const;
    char GetLetter(int cell) const;
    const char* GetTitle() const { return m_data.title; }
    bool IsWordFound(int i) const;

    lSignal0<> GameOverSignal;      // the puzzle is over: the grid widget's end scan, the debug key
    lSignal0<> InvalidEntrySignal;  // a finished selection found no word
    lSignal0<> ValidEntrySignal;    // a finished selection found a word, and words remain

private:
    int NumCells() const { return m_data.numRows * m_data.numCols; }
    int StateSize() const { return GetNumWords() + QL_PROGRESS_SIZE + 2; }
    void CheckWord(int i) const;
    // The snapped end of a drag from the start cell to column x, row y.
    void DragTo(int x, int y);
    void MatchSelection();
    void ClearSelection();

    int m_hintPositions[2];
    int m_state = 0;  // 0 not started, 1 playing, 4 complete
    WordsearchData m_data = {};  // the game's own copy of the record
    float m_timer = 0.0f;
    int m_errors = 0;
    float m_fSecondTimer = 0.0f;  // to the next countdown beat
    bool m_bTickTock = true;      // the next beat is the tick
    bool m_bTargetTimeExpired = false;
    int m_hintsLeft[QL_NUM_HINT_KINDS] = {};
    int m_startSelection = -1;
    int m_currentSelection = -1;
    int m_endSelection = -1;
    int m_lastSelection = -1;  // m_currentSelection when the current GridClick began
    lArray<int> m_wordsFound;  // word indices, in the order found
    int m_gameMode = 0;        // QLGameMode
};

} // namespace Tarko_lib
