// Texts against what lies under them, on the sample disc's own art: the list menus (main menu,
// pause menu, hint screen, help pages; with white, yellow and, over the Sudoku backdrop, black
// texts) drawn through the screen driver over the animated backdrop's looks they are shown over
// in play, and the menus of the five modes (the mode kit, with the disc's art) over theirs.
// Each screen is drawn from the same seed with the disc's fonts bare, faint and as grounds
// (text_contrast.h tells how the three pictures are measured).
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_random.h"
#include "menu_screens.h"
#include "mode_kit.h"
#include "qlfastandfun.h"
#include "qlheadtohead.h"
#include "qlquickblast.h"
#include "qlsimplypuzzle.h"
#include "qltournament.h"
#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlhelpui.h"
#include "qlhintui.h"
#include "qlmainmenuui.h"
#include "qlmenuwidget.h"
#include "qlpausemenuui.h"
#include "qlprofile.h"
#include "qlgametypes.h"
#include "sample_disc.h"
#include "screen_driver.h"
#include "text_contrast.h"

using namespace Tarko_lib;

namespace {

// ---- The disc -----------------------------------------------------------------------------------

// The built disc's sprite banks and the UK English texts, onto a fixture disc.
void copySampleDisc(const FixtureDisc& disc) {
    sampledisc::addBanks(disc, {"fe", "ptr", "puzzles"});
    sampledisc::addFiles(disc, {"wii/uk_english.txz"});
}

using textcontrast::Exemption;
using textcontrast::Fonts;

void addFonts(const FixtureDisc& disc, Fonts fonts) {
    for (const auto& [path, bytes] : textcontrast::fontBanks(fonts)) disc.write(path, bytes);
}

std::string lowContrast(const golden::Image& text, const golden::Image& ground, const golden::Image& under, int look,
                        const std::vector<Exemption>& exempt, int& measured) {
    return textcontrast::lowContrast(text, ground, under, "look " + std::to_string(look), exempt, measured);
}

// ---- The screens --------------------------------------------------------------------------------

enum class Screen { MainMenu, PauseMenu, SudokuHint, WordHint, SudokuHelpPage, HelpPage };

// The screen drawn over the backdrop's first `looks` looks, with the fonts given; the backdrop
// from the same seed and not ticked between looks, so that every run draws it alike.
std::vector<golden::Image> drawLooks(Screen which, Fonts fonts, int looks) {
    // The screens outlive the driver.
    QLBackgroundUI backdrop;
    StandInScreen help, profiles, game;
    QLMainMenuUI mainMenu;
    QLHintUI hint;
    std::unique_ptr<QLPauseMenuUI> pause;
    std::unique_ptr<QLHelpUI> helpPages;
    ScreenDriver driver;
    copySampleDisc(driver.disc);
    addFonts(driver.disc, fonts);
    driver.start();
    QLProfileManager::SetActiveProfile(0);
    seedGameRandom(2024);
    driver.push("bg", "menu_bg", &backdrop);
    const bool sudoku = which == Screen::SudokuHint || which == Screen::SudokuHelpPage;
    WiiSudokuHelpHack(sudoku);
    switch (which) {
    case Screen::MainMenu:
        driver.add("help_menu", &help);
        driver.add("profile_menu", &profiles);
        driver.push("main", "main_menu", &mainMenu);
        break;
    case Screen::PauseMenu:
        pause = std::make_unique<QLPauseMenuUI>(nullptr);
        driver.add("help_menu", &help);
        driver.push("game", "game", &game);
        driver.add("pause_menu", pause.get());
        pause->SetGameMode(QL_GAMEMODE_SIMPLYPUZZLE, false);
        driver.layer("game")->PushUI(pause.get());
        break;
    case Screen::SudokuHint:
    case Screen::WordHint: {
        driver.add("hint_main", &hint);
        hint.SetPuzzleType(sudoku ? QL_PUZZLE_SUDOKU : QL_PUZZLE_WORDSEARCH);
        hint.SetPuzzleDifficulty(1);
        const int left[3] = {3, 2, 1};
        hint.SetHintsLeft(left);
        driver.layer("game")->PushUI(&hint);
        break;
    }
    case Screen::SudokuHelpPage:
    case Screen::HelpPage:
        helpPages = std::make_unique<QLHelpUI>(driver.world());
        driver.push("main", "help_menu", helpPages.get());
        break;
    }
    // The pointer rests in a corner, off every text.
    driver.play("point 630 5\nwait 2\n");
    if (which == Screen::SudokuHelpPage || which == Screen::HelpPage) {
        // Puzzles, Sudoku, its second topic: a page of help text on the panel, with its arrows.
        driver.play(menuClick("160 160") + menuClick("160 310") + "wait 1\npoint 160 235\nwait 2\n");
    }
    std::vector<golden::Image> drawn;
    for (int look = 0; look < looks; ++look) {
        backdrop.GetBackground()->SetMode(look);
        driver.redraw();
        drawn.push_back(driver.capture());
    }
    WiiSudokuHelpHack(false);
    return drawn;
}

struct Case {
    const char* name;
    Screen screen;
    // Shown over the puzzles' looks too (the hint screen, over the puzzle it helps with), or only
    // over the menus' look 0 (the menus; the pause menu and the help pages set it).
    bool overPuzzles;
};

// The help button's label is printed before the button is drawn over it: it shows through the
// button's faint glass, on the backdrop. Being veiled it is never exactly a text colour, so it
// would not be measured anyway; it is named here so that nobody takes it for measured.
const Exemption kHelpLabel = {532, 420, 620, 460, "the help button's label, under the button"};

TEST(Contrast, EveryTextOfTheListMenusStandsAtLeast45To1OnWhatIsUnderIt) {
    const Case cases[] = {
        {"main menu", Screen::MainMenu, false},
        {"pause menu", Screen::PauseMenu, false},
        {"Sudoku hint screen", Screen::SudokuHint, true},
        {"word puzzle hint screen", Screen::WordHint, true},
        {"Sudoku help page", Screen::SudokuHelpPage, true},
        {"help page", Screen::HelpPage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int looks = c.overPuzzles ? QLBackgroundWidget::kNumModes : 1;
        const std::vector<golden::Image> text = drawLooks(c.screen, Fonts::Bare, looks),
                                         ground = drawLooks(c.screen, Fonts::Faint, looks),
                                         under = drawLooks(c.screen, Fonts::Ground, looks);
        std::string report;
        for (int look = 0; look < looks; ++look) {
            int measured = 0;
            report += lowContrast(text[look], ground[look], under[look], look, {kHelpLabel}, measured);
            EXPECT_GT(measured, 200) << "look " << look << ": hardly any text measured";
        }
        EXPECT_EQ("", report);
    }
}

// A mode's menu, as entering the mode shows it: over the menus' look of the mode's backdrop.
template <class Mode>
golden::Image drawModeMenu(Fonts fonts) {
    seedGameRandom(2024);
    modekit::ModeKit kit({}, modekit::ModeKit::kPlayerName, {}, {}, [fonts](const FixtureDisc& disc) {
        copySampleDisc(disc);
        addFonts(disc, fonts);
    });
    kit.add<Mode>();
    kit.enter();
    kit.driver.play("point 630 5\nwait 2\n");
    return kit.driver.capture();
}

TEST(Contrast, EveryTextOfTheModeMenusStandsAtLeast45To1OnWhatIsUnderIt) {
    const std::pair<const char*, golden::Image (*)(Fonts)> cases[] = {
        {"Tournament", drawModeMenu<QLTournament>},   {"Quick Blast", drawModeMenu<QLQuickBlast>},
        {"Simply Puzzle", drawModeMenu<QLSimplyPuzzle>}, {"Fast and Fun", drawModeMenu<QLFastAndFun>},
        {"Head to Head", drawModeMenu<QLHeadToHead>},
    };
    for (const auto& [name, draw] : cases) {
        SCOPED_TRACE(name);
        int measured = 0;
        EXPECT_EQ("", lowContrast(draw(Fonts::Bare), draw(Fonts::Faint), draw(Fonts::Ground), 0, {kHelpLabel}, measured));
        EXPECT_GT(measured, 40) << "hardly any text measured";
    }
}

} // namespace
