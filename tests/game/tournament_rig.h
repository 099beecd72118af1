// The Tournament on the mode kit (mode_kit.h): the mode current over a fresh tournament record,
// with helpers that lay out the twenty slots and drive the menu's buttons.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "mode_kit.h"
#include "qltournament.h"
#include "qltournamentmenu.h"

namespace tournamentrig {

using namespace Tarko_lib;

// Beginner puzzles (bank difficulty 1): two Sudoku (a 6x6 and a 9x9), two Wordsearch, a
// Crossword and a Fitword with spell-outs; a Sudoku and a Wordsearch at intermediate (2), a
// Sudoku at pro (3).
inline std::vector<qtools::BankPuzzle> bank() {
    return {{1, -1, 1, puzzlefixtures::sudoku(6, {5})},
            {2, -1, 1, puzzlefixtures::sudoku(9, {40})},
            {3, -1, 1, puzzlefixtures::wordsearch()},
            {4, -1, 1, puzzlefixtures::wordsearch()},
            {5, -1, 1, puzzlefixtures::crossword(true)},
            {6, -1, 1, puzzlefixtures::fitword(true)},
            {7, -1, 2, puzzlefixtures::sudoku(9, {40})},
            {8, -1, 3, puzzlefixtures::sudoku(9, {40})},
            {9, -1, 2, puzzlefixtures::wordsearch()}};
}

// What the menu draws beyond the kit's own, and `more`.
inline std::vector<std::string> sprites(std::vector<std::string> more = {}) {
    more.push_back("pt_exclam");
    more.push_back("wii_pt_info_box");
    return more;
}

struct Rig {
    // disc: writes onto the fixture disc over the kit's own files (the sample disc's art).
    explicit Rig(const char* name = modekit::ModeKit::kPlayerName, const std::vector<qtools::BankPuzzle>& puzzles = bank(),
                 const std::vector<std::string>& moreSprites = {},
                 const std::function<void(const FixtureDisc&)>& disc = nullptr)
        : kit(puzzles, name, sprites(moreSprites), {}, disc) {
        mode = kit.add<QLTournament>();
        menu = mode->GetMenu();
        QLProfileManager::GetProfile(0)->ClearTournamentData();
        kit.enter();
    }

    QLTournamentData& t() const { return kit.record().tournamentData; }
    QLTournamentPuzzleData& slot(int i) const { return t().m_puzzleDataList[i]; }
    // Every slot a Sudoku of the bank (ids 1, 2, then the others' -1) with a target of 100 s and
    // the status of its digit in `statuses` (slot 0 first; slots past its end locked).
    void lay(const std::string& statuses) const {
        for (int i = 0; i < QLTournamentMenu::kNumSlots; ++i) {
            QLTournamentPuzzleData& s = slot(i);
            s.m_puzzleType = QL_PUZZLE_SUDOKU;
            s.m_puzzleId = i < 2 ? i + 1 : -1;
            s.m_puzzleStatus = (s8)(i < (int)statuses.size() ? statuses[(size_t)i] - '0' : 0);
            s.m_fTargetTime = 100.0f;
            s.m_fCompleteTime = 0.0f;
            s.m_score = 0;
        }
        t().m_bNewGame = false;
    }
    // The scores of every slot: `total` in slot 0, none in the others.
    void total(int score) const {
        for (int i = 0; i < QLTournamentMenu::kNumSlots; ++i) slot(i).m_score = i == 0 ? score : 0;
    }
    // Presses a button of the menu's active screen through the toolkit.
    void press(TUIButton* button) { kit.play(modekit::press(*menu, button)); }
    void hover(TUIButton* button) { kit.play(modekit::hover(*menu, button)); }
    modekit::FakePuzzleScreen* screen() const { return kit.services.screen(); }
    // The puzzle on screen ends with its state (4 solved) and time through its game-over signal.
    void end(int state, float time = 10.0f) {
        screen()->state = state;
        screen()->time = time;
        screen()->FireGameOver();
    }
    int saves() const { return countOf(kit.log.text(), "Saving data\n"); }
    // The music levels set since the log was last cleared, in order.
    std::vector<int> musicLevels() const {
        static const char kSet[] = "SetMusicVolume: ";
        std::vector<int> levels;
        const std::string& log = kit.log.text();
        for (size_t at = log.find(kSet); at != std::string::npos; at = log.find(kSet, at + 1))
            levels.push_back(atoi(log.c_str() + at + sizeof kSet - 1));
        return levels;
    }

    modekit::ModeKit kit;
    QLTournament* mode = nullptr;
    QLTournamentMenu* menu = nullptr;
};

} // namespace tournamentrig
