// What the game modes know of the four puzzle kinds: the codes each kind goes by (one table),
// and one face over the four puzzle screens, chosen by the kind's type flag.
//
// Every puzzle screen keeps one contract: SetPuzzle(record, game mode), Play, Reset, GetState
// (0 not started, 1 playing, 4 complete), GetTime, GetPuzzleId, SavePuzzleState and
// LoadPuzzleState over the 210-byte area of a stored puzzle, IsContinueScreenOpen, IsGridFull,
// GetNumErrors and RemoveErrors (all but the Wordsearch), and the signals GameOverSignal,
// ValidEntrySignal, InvalidEntrySignal, GamePauseSignal and HelpSignal; the word puzzles also take
// the record's spell-out. QLPuzzleScreenOf adapts any
// screen class that keeps it; QLCreatePuzzleScreen makes the one of a type flag.
#pragma once
#include "framework/lsigslot.h"
#include "qlgametypes.h"
#include "qlpuzzlebank.h"
#include "tarko/platform/ltypes.h"
#include "ui/lui.h"

namespace Tarko_lib {

// The codes of one puzzle kind.
struct QLPuzzleKind {
    int flag;        // QLPuzzleTypeFlag
    int bankType;    // PuzzleType
    int background;  // the backdrop's look while it plays (QLBackgroundWidget::SetMode)
    int scoreIndex;  // its row in the modes' scoring tables: Sudoku, Crossword, Fitword, Wordsearch
    int textId;      // its name, as a choice and a value
    const char* name;  // in log lines: "sudoku", "fitword", ...
};

constexpr QLPuzzleKind kQLPuzzleKinds[] = {
    {QL_PUZZLE_FITWORD, PUZZLE_TYPE_FITWORD, 2, 2, 55, "fitword"},
    {QL_PUZZLE_CROSSWORD, PUZZLE_TYPE_CROSSWORD, 3, 1, 53, "crossword"},
    {QL_PUZZLE_WORDSEARCH, PUZZLE_TYPE_WORDSEARCH, 4, 3, 57, "wordsearch"},
    {QL_PUZZLE_SUDOKU, PUZZLE_TYPE_SUDOKU, 1, 0, 59, "sudoku"},
};

// The kind of a type flag (1, 2, 4 or 8); null for any other value, the spell-out's 16 included.
inline const QLPuzzleKind* QLPuzzleKindOf(int flag) {
    for (const QLPuzzleKind& kind : kQLPuzzleKinds)
        if (kind.flag == flag) return &kind;
    return nullptr;
}

// The type flag after another in the modes' rotation: Sudoku, Fitword, Crossword, Wordsearch,
// Sudoku again; Sudoku after any other value (0 before a first puzzle).
inline int QLNextPuzzleType(int flag) {
    switch (flag) {
    case QL_PUZZLE_SUDOKU: return QL_PUZZLE_FITWORD;
    case QL_PUZZLE_FITWORD: return QL_PUZZLE_CROSSWORD;
    case QL_PUZZLE_CROSSWORD: return QL_PUZZLE_WORDSEARCH;
    default: return QL_PUZZLE_SUDOKU;
    }
}

// The kind of a bank type (1 to 4); null for any other value.
inline const QLPuzzleKind* QLPuzzleKindOfBankType(int bankType) {
    for (const QLPuzzleKind& kind : kQLPuzzleKinds)
        if (kind.bankType == bankType) return &kind;
    return nullptr;
}

// What a puzzle's rules counted, as the modes score it.
struct QLPuzzleTally {
    int correct = 0;  // the rules' GetNumCorrect
    int errors = 0;   // GetNumErrors
    // By hint kind: the allowance in the game mode asked for less what is left. The Crossword
    // keeps one count over every kind: all of it stands under kind 0.
    int hintsUsed[3] = {};
};

// A puzzle screen as the modes drive it, whatever its kind. Deleting it deletes the screen (every
// puzzle screen de-initialises itself as it goes); the mode takes it off its layers and out of
// the registry first.
class QLPuzzleScreen {
public:
    virtual ~QLPuzzleScreen() {}

    // The screen itself: registered as "game" and pushed onto the layer "game".
    virtual lUI* GetUI() = 0;
    virtual int GetTypeFlag() const = 0;

    // The record's own data for the game mode. The record must be of the screen's kind.
    virtual void SetPuzzle(Puzzle* puzzle, int gameMode) = 0;
    // The word puzzles' spell-out (null for none); nothing for the other kinds.
    virtual void SetSpellout(SpelloutData* spellout) = 0;
    virtual void Play() = 0;
    virtual void Reset() = 0;
    virtual int GetState() = 0;
    virtual float GetTime() = 0;
    virtual int GetPuzzleId() = 0;
    // A null buffer of size 0 answers the size needed; a buffer too small 0, and nothing written.
    virtual int SavePuzzleState(u8* buffer, int size) = 0;
    // Non-zero when the state was taken.
    virtual int LoadPuzzleState(u8* buffer, int size) = 0;
    virtual bool IsContinueScreenOpen() = 0;
    virtual bool IsGridFull() = 0;
    // The counts of the rules behind the screen; zeros before it has any.
    virtual QLPuzzleTally GetTally(int gameMode) = 0;
    // Wrong entries since the last clear, and their removal (the count starts again); a kind
    // that keeps no such count (the Wordsearch) answers 0 and removes nothing.
    virtual int GetNumErrors() { return 0; }
    virtual void RemoveErrors() {}

    virtual lSignal0<>& GameOverSignal() = 0;
    virtual lSignal0<>& ValidEntrySignal() = 0;
    virtual lSignal0<>& InvalidEntrySignal() = 0;
    virtual lSignal0<>& GamePauseSignal() = 0;
    virtual lSignal0<>& HelpSignal() = 0;
};

// The record member each screen class takes.
inline SudokuData* QLPuzzleData(SudokuPuzzle* p) { return p->m_sudoku; }
inline WordsearchData* QLPuzzleData(WordsearchPuzzle* p) { return p->m_wordsearch; }
inline FitwordData* QLPuzzleData(FitwordPuzzle* p) { return p->m_fitword; }
inline CrosswordData* QLPuzzleData(CrosswordPuzzle* p) { return p->m_crossword; }

// The rules behind a screen: its widget's GetSudoku, GetWordsearch, GetFitword or GetCrossword
// (null before the widget is made). The widget's class must be complete where this is
// instantiated (qlpuzzlescreen.cpp includes every widget's header).
template <class Screen>
auto* QLPuzzleRules(Screen& screen) {
    auto* widget = screen.GetWidget();
    if constexpr (requires { widget->GetSudoku(); }) return widget ? widget->GetSudoku() : nullptr;
    else if constexpr (requires { widget->GetWordsearch(); }) return widget ? widget->GetWordsearch() : nullptr;
    else if constexpr (requires { widget->GetFitword(); }) return widget ? widget->GetFitword() : nullptr;
    else if constexpr (requires { widget->GetCrossword(); }) return widget ? widget->GetCrossword() : nullptr;
    else static_assert(sizeof(Screen) == 0, "a puzzle screen whose widget shows no rules (is its header included?)");
}

// The face over a screen class Screen that plays the records of class Record (SudokuPuzzle,
// WordsearchPuzzle, FitwordPuzzle, CrosswordPuzzle) of the kind `flag`.
template <class Screen, class Record, int flag>
class QLPuzzleScreenOf final : public QLPuzzleScreen {
public:
    lUI* GetUI() override { return &m_screen; }
    int GetTypeFlag() const override { return flag; }
    Screen& GetScreen() { return m_screen; }

    void SetPuzzle(Puzzle* puzzle, int gameMode) override {
        m_screen.SetPuzzle(QLPuzzleData(static_cast<Record*>(puzzle)), gameMode);
    }
    void SetSpellout(SpelloutData* spellout) override {
        if constexpr (requires(Screen& s, SpelloutData* d) { s.SetSpellout(d); }) m_screen.SetSpellout(spellout);
    }
    void Play() override { m_screen.Play(); }
    void Reset() override { m_screen.Reset(); }
    int GetState() override { return m_screen.GetState(); }
    float GetTime() override { return m_screen.GetTime(); }
    int GetPuzzleId() override { return m_screen.GetPuzzleId(); }
    int SavePuzzleState(u8* buffer, int size) override { return m_screen.SavePuzzleState(buffer, size); }
    int LoadPuzzleState(u8* buffer, int size) override { return m_screen.LoadPuzzleState(buffer, size); }
    bool IsContinueScreenOpen() override { return m_screen.IsContinueScreenOpen(); }
    bool IsGridFull() override { return m_screen.IsGridFull(); }
    QLPuzzleTally GetTally(int gameMode) override {
        QLPuzzleTally tally;
        auto* rules = QLPuzzleRules(m_screen);
        if (!rules) return tally;
        tally.correct = rules->GetNumCorrect();
        tally.errors = rules->GetNumErrors();
        if constexpr (requires { rules->GetHintsUsed(); }) {
            tally.hintsUsed[0] = rules->GetHintsUsed();
        } else {
            const int* left = rules->GetHintsLeft();
            for (int kind = 0; kind < 3; ++kind) tally.hintsUsed[kind] = rules->GetMaxHints(gameMode, kind) - left[kind];
        }
        return tally;
    }
    int GetNumErrors() override {
        if constexpr (requires(Screen& s) { s.GetNumErrors(); }) return m_screen.GetNumErrors();
        else return 0;
    }
    void RemoveErrors() override {
        if constexpr (requires(Screen& s) { s.RemoveErrors(); }) m_screen.RemoveErrors();
    }

    lSignal0<>& GameOverSignal() override { return m_screen.GameOverSignal; }
    lSignal0<>& ValidEntrySignal() override { return m_screen.ValidEntrySignal; }
    lSignal0<>& InvalidEntrySignal() override { return m_screen.InvalidEntrySignal; }
    lSignal0<>& GamePauseSignal() override { return m_screen.GamePauseSignal; }
    lSignal0<>& HelpSignal() override { return m_screen.HelpSignal; }

private:
    Screen m_screen;
};

// A new screen of the type flag, not yet registered; null for a kind whose screen the game does
// not have (logged).
QLPuzzleScreen* QLCreatePuzzleScreen(int typeFlag);

} // namespace Tarko_lib
