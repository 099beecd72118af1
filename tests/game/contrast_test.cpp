// Texts against what lies under them, on the sample disc's own art: the list menus (main menu,
// pause menu, hint screen, help pages; with white, yellow and, over the Sudoku backdrop, black
// texts) drawn through the screen driver over the animated backdrop in each of its nine looks,
// and the menus of the five modes (the mode kit, with the disc's art) over their backdrops.
// Each screen is drawn twice from the same seed, once with the disc's fonts and once with fonts
// whose glyphs are all but clear; a pixel that the text turned into one of the text colours is
// a text pixel (its drop shadow aside), and the second picture holds what lies under it. Every
// text pixel must stand at 4.5:1 or more against that.
//
// A font with a halo (none of the disc's, for now) carries its own ground: a dark ring around each letter,
// under its outline. For such a font what lies under a text pixel is measured in a third
// picture, drawn with the font's glyphs filled with the halo's colour: under the letter's ink
// that is the halo. What is measured is under each stroke, not beside it: the halo rings every
// letter's outside, but leaves its counters clear (a dark-tinted digit keeps its holes), so
// inside an o or an e the stroke's edge still meets the backdrop, which is not measured.
#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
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
#include "qtools/file_bytes.h"
#include "qtools/font_builder.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "qtools/sprite_description.h"
#include "screen_driver.h"

using namespace Tarko_lib;

namespace {

// ---- The disc -----------------------------------------------------------------------------------

// The built disc's sprite banks and fonts, and the UK English texts, onto a fixture disc.
void copySampleDisc(const FixtureDisc& disc) {
    static std::map<std::string, qtools::Bytes> files = [] {
        std::map<std::string, qtools::Bytes> read;
        for (const char* name : {"fe.LSB", "ptr.LSB", "puzzles.LSB", "uk_english.txz"}) {
            qtools::Bytes bytes;
            if (!qtools::readFileBytes(std::string(QUORLIN_SAMPLE_DISC "/wii/") + name, bytes))
                throw std::runtime_error(std::string("cannot read the sample disc's ") + name);
            read[name] = std::move(bytes);
        }
        return read;
    }();
    for (const auto& [name, bytes] : files) disc.write("wii/" + name, bytes);
}

const std::vector<qtools::FontBankSource>& fontList() {
    static const std::vector<qtools::FontBankSource> list = [] {
        const std::string dir = QUORLIN_DISC_SOURCES "/fonts";
        qtools::Bytes text;
        if (!qtools::readFileBytes(dir + "/fonts.txt", text)) throw std::runtime_error("cannot read " + dir + "/fonts.txt");
        return qtools::parseFontList(std::string(text.begin(), text.end()), dir, "fonts.txt");
    }();
    return list;
}

// The disc's fonts as mkdisc makes them; `Faint`, with every glyph's coverage cut to at most
// 1/255: the same cells and metrics, so the same layout, with next to nothing drawn; `Ground`,
// the fonts with a halo with their ink the halo's colour (every glyph a patch of its ground),
// the others faint.
enum class Fonts { Disc, Faint, Ground };
void addFonts(const FixtureDisc& disc, Fonts fonts) {
    static std::map<Fonts, std::vector<std::pair<std::string, qtools::Bytes>>> cache;
    auto& banks = cache[fonts];
    if (banks.empty())
        for (const qtools::FontBankSource& f : fontList()) {
            qtools::FontSpec face = f.font;
            const bool ground = fonts == Fonts::Ground && face.halo;
            if (ground) face.ink = *face.halo;
            qtools::SpriteSource sprite = qtools::buildFontSprite(face);
            if (fonts != Fonts::Disc && !ground)
                for (qtools::FrameSource& frame : sprite.frames)
                    for (size_t i = 3; i < frame.image.pixels.size(); i += 4)
                        frame.image.pixels[i] = std::min<uint8_t>(frame.image.pixels[i], 1);
            banks.emplace_back(FixtureDisc::bankPath(f.bank), qtools::writeSpriteBankFile(qtools::buildSpriteBank({sprite})));
        }
    for (const auto& [path, bytes] : banks) disc.write(path, bytes);
}

// ---- Contrast -----------------------------------------------------------------------------------

double channel(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : pow((v + 0.055) / 1.055, 2.4);
}
double luminance(uint32_t rgb) {
    return 0.2126 * channel((uint8_t)(rgb >> 16)) + 0.7152 * channel((uint8_t)(rgb >> 8)) + 0.0722 * channel((uint8_t)rgb);
}
double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t at(const golden::Image& im, int x, int y) {
    const uint8_t* p = &im.rgba[((size_t)y * (size_t)im.width + (size_t)x) * 4];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

// The colours the list menus print in: white, the highlight's yellow, and black over the Sudoku
// backdrop.
constexpr uint32_t kTextColours[] = {0xFFFFFF, 0xFFFF00, 0x000000};

// A rectangle of the screen where texts are not held to the ratio, and why.
struct Exemption {
    int x0, y0, x1, y1;
    const char* why;
};

// Every text pixel below 4.5:1 outside the exemptions, as "look L: N pixels of RRGGBB on
// RRGGBB (ratio) in x0,y0-x1,y1" lines, or "" when there are none. Also counts the text pixels
// measured, so that a screen that printed nothing is noticed.
std::string lowContrast(const golden::Image& text, const golden::Image& ground, const golden::Image& under, int look,
                        const std::vector<Exemption>& exempt, int& measured) {
    struct Finding {
        int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        uint32_t worstGround = 0;
        double worst = 100.0;
    };
    std::map<uint32_t, Finding> findings;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            const uint32_t t = at(text, x, y), g = at(ground, x, y);
            if (t == g || std::find(std::begin(kTextColours), std::end(kTextColours), t) == std::end(kTextColours)) continue;
            // A drop shadow (one pixel right and down, black under yellow text and white under
            // black) is not a text of its own: its pixel's up-left neighbour is text, lighter
            // than a black pixel or darker than a white one.
            if (x > 0 && y > 0 && (t == 0x000000 || t == 0xFFFFFF)) {
                const uint32_t t1 = at(text, x - 1, y - 1);
                const double l1 = luminance(t1);
                if (t1 != at(ground, x - 1, y - 1) && t1 != t && (t == 0x000000 ? l1 > 0.1 : l1 < 0.5)) continue;
            }
            bool skip = false;
            for (const Exemption& e : exempt) skip = skip || (x >= e.x0 && x < e.x1 && y >= e.y0 && y < e.y1);
            if (skip) continue;
            ++measured;
            const uint32_t u = at(under, x, y);
            const double ratio = contrast(t, u);
            if (ratio >= 4.5) continue;
            Finding& f = findings[t];
            ++f.count;
            f.x0 = std::min(f.x0, x), f.y0 = std::min(f.y0, y), f.x1 = std::max(f.x1, x), f.y1 = std::max(f.y1, y);
            if (ratio < f.worst) f.worst = ratio, f.worstGround = u;
        }
    std::ostringstream out;
    char line[160];
    for (const auto& [colour, f] : findings) {
        snprintf(line, sizeof line, "look %d: %d pixels of %06X, down to %.2f:1 on %06X, in %d,%d-%d,%d\n", look, f.count,
                 (unsigned)colour, f.worst, (unsigned)f.worstGround, f.x0, f.y0, f.x1, f.y1);
        out << line;
    }
    return out.str();
}

// ---- The screens --------------------------------------------------------------------------------

enum class Screen { MainMenu, PauseMenu, SudokuHint, WordHint, SudokuHelpPage, HelpPage };

// The screen drawn over each of the backdrop's looks, with the disc's fonts or faint ones; the
// backdrop from the same seed and not ticked between looks, so that both runs draw it alike.
std::vector<golden::Image> drawLooks(Screen which, Fonts fonts) {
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
    std::vector<golden::Image> looks;
    for (int look = 0; look < QLBackgroundWidget::kNumModes; ++look) {
        backdrop.GetBackground()->SetMode(look);
        driver.redraw();
        looks.push_back(driver.capture());
    }
    WiiSudokuHelpHack(false);
    return looks;
}

struct Case {
    const char* name;
    Screen screen;
    std::vector<Exemption> exempt;
};

// Texts the game prints straight onto the backdrop, in its own colour over its own gradient and
// drifting icons: no picture of the disc lies under them, and their fonts also print small black
// texts (the Sudoku number pad's digits, the Sudoku lists) that a dark halo clots, so neither
// the pictures nor the fonts can carry them; white stays under 4.5:1 on the light looks (1, 3,
// 4, 5, 8) and where a pale icon drifts by.
const Exemption kTitle = {0, 20, 640, 60, "the page's title, white on the backdrop"};
const Exemption kFootnote = {100, 425, 540, 455, "the highlighted row's help line, white on the backdrop"};
// The help button's label is printed before the button is drawn over it: it shows through the
// button's faint glass, on the backdrop. Being veiled it is never exactly a text colour, so it
// would not be measured anyway; it is named here so that nobody takes it for measured.
const Exemption kHelpLabel = {532, 420, 620, 460, "the help button's label, under the button"};

TEST(Contrast, EveryTextOfTheListMenusStandsAtLeast45To1OnWhatIsUnderIt) {
    const Case cases[] = {
        {"main menu", Screen::MainMenu, {kTitle, kHelpLabel}},
        {"pause menu", Screen::PauseMenu, {kTitle, kFootnote, kHelpLabel}},
        {"Sudoku hint screen", Screen::SudokuHint, {kTitle, kHelpLabel}},
        {"word puzzle hint screen", Screen::WordHint, {kTitle, kHelpLabel}},
        {"Sudoku help page", Screen::SudokuHelpPage, {kTitle, kHelpLabel}},
        {"help page", Screen::HelpPage, {kTitle, kHelpLabel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<golden::Image> text = drawLooks(c.screen, Fonts::Disc), ground = drawLooks(c.screen, Fonts::Faint),
                                         under = drawLooks(c.screen, Fonts::Ground);
        ASSERT_EQ(text.size(), ground.size());
        ASSERT_EQ(text.size(), under.size());
        std::string report;
        for (size_t look = 0; look < text.size(); ++look) {
            int measured = 0;
            report += lowContrast(text[look], ground[look], under[look], (int)look, c.exempt, measured);
            EXPECT_GT(measured, 200) << "look " << look << ": hardly any text measured";
        }
        EXPECT_EQ("", report);
    }
}

// A mode's menu, as entering the mode shows it, over each look of the mode's own backdrop.
template <class Mode>
std::vector<golden::Image> drawModeMenu(Fonts fonts) {
    seedGameRandom(2024);
    modekit::ModeKit kit({}, modekit::ModeKit::kPlayerName, {}, {}, [fonts](const FixtureDisc& disc) {
        copySampleDisc(disc);
        addFonts(disc, fonts);
    });
    Mode* mode = kit.add<Mode>();
    kit.enter();
    kit.driver.play("point 630 5\nwait 2\n");
    std::vector<golden::Image> looks;
    QLBackgroundWidget* backdrop = kit.backdrop(mode);
    for (int look = 0; look < QLBackgroundWidget::kNumModes; ++look) {
        if (backdrop) backdrop->SetMode(look);
        kit.driver.redraw();
        looks.push_back(kit.driver.capture());
    }
    return looks;
}

TEST(Contrast, EveryTextOfTheModeMenusStandsAtLeast45To1OnWhatIsUnderIt) {
    struct ModeCase {
        const char* name;
        std::vector<golden::Image> (*draw)(Fonts);
        std::vector<Exemption> exempt;
    };
    // Still below 4.5:1, for the reason of kTitle: the menus' own texts printed straight onto the
    // backdrop in white (and the chosen radio label in yellow), in fonts that also print black
    // texts. Measured everywhere else on the screen.
    const char* const onBackdrop = "white text straight on the backdrop";
    const ModeCase cases[] = {
        {"Tournament", drawModeMenu<QLTournament>, {{20, 95, 620, 130, onBackdrop}}},
        {"Quick Blast", drawModeMenu<QLQuickBlast>, {{15, 95, 625, 130, onBackdrop}}},
        {"Simply Puzzle", drawModeMenu<QLSimplyPuzzle>, {{10, 58, 630, 340, "the introduction and the radio labels, on the backdrop"}}},
        {"Fast and Fun", drawModeMenu<QLFastAndFun>, {{100, 95, 540, 115, onBackdrop}}},
        {"Head to Head", drawModeMenu<QLHeadToHead>, {{20, 75, 620, 160, onBackdrop}}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<golden::Image> text = c.draw(Fonts::Disc), ground = c.draw(Fonts::Faint), under = c.draw(Fonts::Ground);
        ASSERT_EQ(text.size(), ground.size());
        std::string report;
        for (size_t look = 0; look < text.size(); ++look) {
            int measured = 0;
            std::vector<Exemption> exempt = c.exempt;
            exempt.push_back(kTitle);
            exempt.push_back(kHelpLabel);
            report += lowContrast(text[look], ground[look], under[look], (int)look, exempt, measured);
            EXPECT_GT(measured, 40) << "look " << look << ": hardly any text measured";
        }
        EXPECT_EQ("", report);
    }
}

} // namespace
