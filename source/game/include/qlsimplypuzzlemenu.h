// The menu of Simply Puzzle: one screen, the create screen, on which the player picks a
// difficulty with a spinner and a puzzle type with four radio buttons, and starts the puzzle with
// Play; the same screen comes back after every puzzle. PlaySignal carries the choice: the type
// flag and the bank difficulty. The debug profile's list begins with "MINI", which draws from
// the bank's difficulty 0.
//
// It holds no profile (it asks for the active one), and every entry into the mode rebuilds it,
// which resets the choice to the first difficulty and Crossword.
#pragma once
#include "framework/lsigslot.h"
#include "qlmode.h"

namespace Tarko_lib {

class QLSimplyPuzzleMenu : public QLModeMenu {
public:
    static constexpr const char* kDebugDifficulty = "MINI";

    // Builds the screens (closed).
    QLSimplyPuzzleMenu();

    void ButtonPressed(TUIScreen* screen, TUIButton* button) override;
    void ButtonSelected(TUIScreen* screen, TUIButton* button) override;
    void RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) override;
    void RadioButtonSelected(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerSelected(TUIScreen* screen, TUISpinner* spinner) override;

    void Build() override;
    // Always builds again (the profile's name decides the difficulty list).
    void Rebuild() { RebuildAlways(); }
    // Open, on the create screen.
    void Open();
    // The create screen again after a puzzle; the state is not changed.
    void PostGameMenu();

    lSignal2<int, int> PlaySignal;  // (type flag, bank difficulty)

    TUIScreen* m_createScreen = nullptr;
    TUIButton* m_createPlayButton = nullptr;
    TUIScreen* m_createSubScreen = nullptr;  // the information panel beside it
    char m_difficultyString[64] = {};
    char m_puzzleString[64] = {};
    int m_game = QL_PUZZLE_CROSSWORD;  // the chosen QLPuzzleTypeFlag
    int m_difficulty = 1;              // the chosen bank difficulty: 1 to 3, 0 for "MINI"
};

} // namespace Tarko_lib
