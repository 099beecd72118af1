// A Fitword screen on a driven game (screen_driver.h): the fixture disc's texts, the puzzle
// screens' sprites and fonts at the disc list's sizes (21-pixel cells), the shared hint screen
// registered as "hint_main", and the screen registered as "game" on the layer "game" with a
// puzzle set and playing. Pixel helpers turn cells and words into script coordinates, from the
// widget's own layout.
//
//     FitwordScreen fw(fwfixture::fourByFive());
//     fw.closeIntro();
//     fw.play(fw.dropWord(fwfixture::BAT, 1));   // pick BAT from the list, drop it on cell 1
//
// Register the test with quorlin_screen_test; it also needs tests/game on the include path
// (fitword_fixtures.h).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "fitword_fixtures.h"
#include "qlfitword.h"
#include "qlfitwordui.h"
#include "qlfitwordwidget.h"
#include "qlgametypes.h"
#include "qlhintui.h"
#include "screen_driver.h"
#include "ui_fixture.h"

class FitwordScreen {
public:
    // The puzzle sprites and fonts the screen asks for, besides the basics.
    static std::vector<std::string> sprites() {
        return {"fw_grid_cell", "FW_BG_Grid_BG", "FW_BG_Clue_BG", "Generic_BG_Buttons", "wii_grid_font"};
    }

    // A puzzle as the game's bank gives it: the record and, when it has one, its spell-out.
    struct Dealt {
        Tarko_lib::FitwordData data = {};
        Tarko_lib::SpelloutData spellout = {};
        bool hasSpellout = false;
    };
    static Dealt deal(const qtools::FitwordRecord& record, int difficulty = 0) {
        Dealt dealt;
        rulesfixtures::RecordShelf shelf;
        dealt.data = shelf.fitword(record, difficulty, &dealt.spellout);
        dealt.hasSpellout = record.spellout.has_value();
        return dealt;
    }

    // mode: a QLGameMode (Simply Puzzle by default, which has hints); difficulty: the bank's.
    explicit FitwordScreen(const qtools::FitwordRecord& record, int mode = Tarko_lib::QL_GAMEMODE_SIMPLYPUZZLE,
                           int difficulty = 0)
        : FitwordScreen(deal(record, difficulty), mode) {}

    // disc: writes onto the fixture disc over the fixture's own files (the sample disc's art).
    FitwordScreen(const Dealt& dealt, int mode, const std::function<void(const FixtureDisc&)>& disc = nullptr)
        : data(dealt.data), spellout(dealt.spellout) {
        Tarko_lib::QLFitwordWidget::ResetButtonTracker();
        driver.disc.addTexts();
        uifixture::addUi(driver.disc, sprites());
        if (disc) disc(driver.disc);
        driver.start();
        driver.add("hint_main", &hint);
        driver.push("game", "game", &screen);
        screen.SetPuzzle(&data, mode);
        if (dealt.hasSpellout) screen.SetSpellout(&spellout);
        screen.Play();
    }
    ~FitwordScreen() {
        // The widgets let go of their sprites while the renderer and the disc are still there.
        screen.Deinit();
        hint.Deinit();
    }
    FitwordScreen(const FitwordScreen&) = delete;
    FitwordScreen& operator=(const FitwordScreen&) = delete;

    Tarko_lib::QLFitwordWidget* widget() const { return screen.GetWidget(); }
    Tarko_lib::QLFitword* game() const { return widget()->GetFitword(); }

    // Pixel at the centre of a cell, by index.
    int cellX(int cell) const { return (int)widget()->GetGridLeft() + cell % game()->GetNumCols() * 21 + 10; }
    int cellY(int cell) const { return (int)widget()->GetGridTop() + cell / game()->GetNumCols() * 21 + 10; }
    // Pixel in the middle of word i's entry in the list.
    int wordX(int i) const {
        const auto& entry = widget()->GetWordList()(i);
        return entry.x + entry.w / 2;
    }
    int wordY(int i) const { return widget()->GetWordList()(i).y + 6; }

    // The intro's buttons and the two puzzle buttons, at their centres.
    static constexpr int kContinueX = 320, kContinueY = 267, kHelpY = 417;
    static constexpr int kMenuX = 128, kHintX = 234, kButtonsY = 466;

    bool play(const std::string& script, int extra = 1) { return driver.play(script, extra); }

    // Lets the intro see A up, clicks CONTINUE, and lets the widget reach its choosing state.
    void closeIntro() { play("wait 1\nclick 320 267\nwait 3\n"); }

    static std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // Hovers word i in the list and presses on it: picks it up when it is not placed.
    std::string pickWord(int i) const {
        const std::string p = at(wordX(i), wordY(i));
        return "point " + p + "\nwait 2\nclick " + p + "\n";
    }
    // Presses on a cell, the pointer resting there first.
    std::string pressCell(int cell) const {
        const std::string p = at(cellX(cell), cellY(cell));
        return "point " + p + "\nwait 1\nclick " + p + "\nwait 3\n";
    }
    // Picks word i and drops it on a cell.
    std::string dropWord(int i, int cell) const { return pickWord(i) + pressCell(cell); }
    // The same drop straight through the rules, without the pointer.
    void place(int i, int cell, Tarko_lib::eDirection dir = Tarko_lib::DIR_NONE) const {
        game()->SelectWord(i);
        if (!game()->PlaceWord(cell, dir, false)) game()->PlaceWord(cell, dir, false);
        game()->SelectWord(-1);
    }
    // Word i dropped on its own slot.
    void placeRight(int i) const {
        place(i, game()->GetWordStart(i), game()->IsWordDown(i) ? Tarko_lib::DIR_VERTICAL : Tarko_lib::DIR_HORIZONTAL);
    }

    // Declared first: registered with the driver, they outlive it.
    Tarko_lib::QLHintUI hint;
    Tarko_lib::QLFitwordUI screen;
    ScreenDriver driver;
    Tarko_lib::FitwordData data;
    Tarko_lib::SpelloutData spellout;
};
