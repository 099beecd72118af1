// A Sudoku screen on the screen driver: the fixture disc with the puzzle sprites and fonts at the
// sizes the disc's list gives them, profile 0 active, a QLSudokuUI registered as "game" on the
// layer "game", and the pixel positions of its grid cells, pad keys, tools and buttons as the
// widget lays them out, for input scripts.
//
// Records come through the record shelf of tests/game/puzzlerules_fixtures.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "../game/puzzlebank_fixtures.h"
#include "../game/puzzlerules_fixtures.h"
#include "qlgametypes.h"
#include "qlprofile.h"
#include "qlsudoku.h"
#include "qlsudokuui.h"
#include "qlsudokuwidget.h"
#include "screen_driver.h"
#include "ui_fixture.h"

namespace sudokufixture {

// Everything the Sudoku widget draws with.
inline std::vector<std::string> sprites() {
    return {"su_grid_cell",      "su_grid_cell_highlight", "su_zoom_cell",   "su_zoom_cell_6x6",
            "SU_Grid_BG",        "SU_Zoom_BG",             "su_pen_number_off", "su_pen_number_on",
            "su_pen_icon",       "su_pencil_icon",         "su_pen_icon_on", "su_pen_icon_off",
            "Generic_BG_Buttons", "quorlin10",             "quorlin20",      "quorlin20_bare", "wii_font_64",
            "wii_grid_font"};
}

// A record as the bank deals it: the pattern grid of size n with the given cells blank.
inline Tarko_lib::SudokuData record(int n, const std::vector<int>& blanks, int difficulty = 0) {
    rulesfixtures::RecordShelf shelf;  // its own disc while it lives
    Tarko_lib::SudokuData data = shelf.sudoku(puzzlefixtures::sudoku(n, blanks), difficulty);
    data.difficulty = (u8)difficulty;
    return data;
}

inline int solution(int n, int cell) { return puzzlefixtures::solvedGrid(n)[(size_t)cell]; }

// Centres of what a player presses, in screen pixels, from the widget's layout.
inline std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
inline std::string cell(int n, int index) {
    using W = Tarko_lib::QLSudokuWidget;
    return at(W::s_gridXList[index % n] + W::s_gridCellWidth / 2, W::s_gridYList[index / n] + W::s_gridCellHeight / 2);
}
inline std::string key(const Tarko_lib::QLSudokuWidget* widget, int number) {
    using W = Tarko_lib::QLSudokuWidget;
    int x, y;
    widget->GetNumberKeyPos(number, x, y);
    return at(x + W::s_numberCellWidth / 2, y + W::s_numberCellHeight / 2);
}
inline std::string centre(const Tarko_lib::lSharedPtr<Tarko_lib::lSprite>& sprite) {
    return at((int)(sprite->GetX() + sprite->GetWidth() / 2), (int)(sprite->GetY() + sprite->GetHeight() / 2));
}
inline std::string clickCell(int n, int index) { return "click " + cell(n, index) + "\n"; }
inline std::string clickKey(const Tarko_lib::QLSudokuWidget* widget, int number) {
    return "click " + key(widget, number) + "\n";
}

// The screen on a started driver, dealt and playing, its intro panel still up.
class SudokuScreen {
public:
    // mode: a QLGameMode.
    // held: a script whose first frame the screen sees as it opens (a press held from before).
    // disc: writes onto the fixture disc over the fixture's own files (the sample disc's art).
    void start(const Tarko_lib::SudokuData& data, int mode = Tarko_lib::QL_GAMEMODE_SIMPLYPUZZLE,
               const std::vector<std::string>& more = {}, const std::string& held = "",
               const std::function<void(const FixtureDisc&)>& disc = nullptr) {
        driver.disc.addTexts();
        driver.disc.addEffects();
        std::vector<std::string> names = sprites();
        names.insert(names.end(), more.begin(), more.end());
        uifixture::addUi(driver.disc, names);
        if (disc) disc(driver.disc);
        driver.start();
        Tarko_lib::QLProfileManager::SetActiveProfile(0);
        driver.push("game", "game", &screen);
        screen.SetPuzzle(&data, mode);
        screen.Play();
        if (held.empty()) driver.run(1);
        else driver.play(held);
    }
    // Plays a script through the driver. The driver installs a script at the current retrace
    // and swaps the frame before it reads the remote, so a script's first frame goes by unseen:
    // a frame of waiting first keeps the script's own first line.
    bool play(const std::string& script, int extra = 1) { return driver.play("wait 1\n" + script, extra); }
    Tarko_lib::QLSudokuWidget* widget() const { return screen.GetWidget(); }
    Tarko_lib::QLSudoku* game() const { return screen.GetWidget()->GetSudoku(); }
    // Clicks CONTINUE on the intro panel (the press held before it ignored) and lets A go.
    void pastIntro() { play("click " + centre(widget()->m_introContinueButtonSprite) + "\nwait 1\n"); }

    Tarko_lib::QLSudokuUI screen;  // outlives the driver, which takes it off its layer
    ScreenDriver driver;
};

} // namespace sudokufixture
