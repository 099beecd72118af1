// A Wordsearch screen on a driven game (screen_driver.h): the fixture disc's texts, the puzzle
// screens' sprites and fonts at the disc list's sizes (24-pixel cells), the shared hint screen
// registered as "hint_main", and the screen registered as "game" on the layer "game" with a
// puzzle set and playing. Pixel helpers turn cells into script coordinates.
//
//     WordsearchScreen ws(wsfixture::eightDirections());
//     ws.closeIntro();
//     ws.driver.play(ws.select(0, 2));   // drag from the first letter of word 0 to its last
//
// Register the test with quorlin_screen_test; it also needs tests/game on the include path
// (puzzlerules_fixtures.h).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "puzzlerules_fixtures.h"
#include "qlgametypes.h"
#include "qlhintui.h"
#include "qlwordsearch.h"
#include "qlwordsearchui.h"
#include "qlwordsearchwidget.h"
#include "screen_driver.h"
#include "ui_fixture.h"

namespace wsfixture {

// A word laid in the grid from column x, row y, one cell at a time by (dx, dy).
struct Placed {
    int x, y, dx, dy;
    std::string word;
};

// A cols by rows grid of filler letters with the words laid over it, in order (later letters win
// where words cross); each word's trail runs from its first letter to its last.
inline qtools::WordsearchRecord placeWords(int cols, int rows, const std::string& title, const std::vector<Placed>& words) {
    qtools::WordsearchRecord r;
    r.cols = (std::uint8_t)cols;
    r.rows = (std::uint8_t)rows;
    r.title = title;
    static const char kFiller[] = "QZXKJVWPYM";
    for (int i = 0; i < cols * rows; ++i) r.grid += kFiller[(i * 7) % 10];
    for (const Placed& p : words) {
        const std::uint8_t start = (std::uint8_t)r.trail.size();
        for (size_t k = 0; k < p.word.size(); ++k) {
            const int cell = (p.y + (int)k * p.dy) * cols + p.x + (int)k * p.dx;
            r.grid[(size_t)cell] = p.word[k];
            r.trail.push_back((std::uint8_t)cell);
        }
        r.words.push_back({start, (std::uint8_t)(r.trail.size() - 1), p.word});
    }
    return r;
}

// Nine by nine, eight words of three letters, one running in each of the eight directions.
inline qtools::WordsearchRecord eightDirections() {
    return placeWords(9, 9, "Eight ways",
                      {
                          {0, 0, 1, 0, "ANT"},   // east
                          {8, 0, -1, 0, "BEE"},  // west
                          {0, 2, 0, 1, "COD"},   // south
                          {8, 4, 0, -1, "DOE"},  // north
                          {2, 2, 1, 1, "EEL"},   // south-east
                          {6, 4, -1, -1, "FOX"}, // north-west
                          {3, 6, -1, 1, "GNU"},  // south-west
                          {5, 8, 1, -1, "HEN"},  // north-east
                      });
}

// Twelve by seven: three short words (an odd number, for the two-column list) and one too wide
// for a column of the list.
inline qtools::WordsearchRecord oddShortWords() {
    return placeWords(12, 7, "Animals of the river bank",
                      {
                          {0, 0, 1, 0, "OTTER"},
                          {0, 2, 1, 1, "VOLE"},
                          {6, 1, 0, 1, "NEWT"},
                          {0, 6, 1, 0, "HIPPOPOTAMUS"},
                      });
}

} // namespace wsfixture

class WordsearchScreen {
public:
    // The puzzle sprites and fonts the screen asks for, besides the basics.
    static std::vector<std::string> sprites() {
        return {"ws_cell", "ws_cap_start", "ws_cap_middle", "ws_cap_end", "WS_BG_Grid_BG",
                "WS_BG_Clue_BG", "Generic_BG_Buttons", "wii_grid_font"};
    }

    // mode: a QLGameMode (Simply Puzzle by default, which has hints); difficulty: the record's;
    // disc: writes onto the fixture disc over the fixture's own files (the sample disc's art).
    explicit WordsearchScreen(const qtools::WordsearchRecord& record, int mode = Tarko_lib::QL_GAMEMODE_SIMPLYPUZZLE,
                              int difficulty = 0, const std::function<void(const FixtureDisc&)>& disc = nullptr)
        : record(record), data(rulesfixtures::RecordShelf().wordsearch(record, difficulty)) {
        driver.disc.addTexts();
        uifixture::addUi(driver.disc, sprites());
        if (disc) disc(driver.disc);
        driver.start();
        driver.add("hint_main", &hint);
        driver.push("game", "game", &screen);
        screen.SetPuzzle(&data, mode);
        screen.Play();
    }
    ~WordsearchScreen() {
        // The widgets let go of their sprites while the renderer and the disc are still there.
        screen.Deinit();
        hint.Deinit();
    }
    WordsearchScreen(const WordsearchScreen&) = delete;
    WordsearchScreen& operator=(const WordsearchScreen&) = delete;

    Tarko_lib::QLWordsearchWidget* widget() { return screen.GetWidget(); }
    Tarko_lib::QLWordsearch* game() { return widget()->GetWordsearch(); }

    // Pixel at the centre of a cell, by column and row or by index.
    int x(int col) const { return (int)widgetConst()->GetGridOriginX() + col * cellW() + cellW() / 2; }
    int y(int row) const { return (int)widgetConst()->GetGridOriginY() + row * cellH() + cellH() / 2; }
    int cellX(int cell) const { return x(cell % record.cols); }
    int cellY(int cell) const { return y(cell / record.cols); }
    static int cellW() { return Tarko_lib::QLWordsearchWidget::GetCellWidth(); }
    static int cellH() { return Tarko_lib::QLWordsearchWidget::GetCellHeight(); }

    // The intro panel's buttons and the two puzzle buttons, at their centres.
    static constexpr int kContinueX = 320, kContinueY = 267, kHelpY = 417;
    static constexpr int kMenuX = 128, kHintX = 234, kButtonsY = 466;

    bool play(const std::string& script, int extra = 1) { return driver.play(script, extra); }

    // Lets the panel see A up, then clicks CONTINUE.
    void closeIntro() { play("wait 1\nclick 320 267\n"); }

    // A script that selects from one cell to another: press on the first, move to the second in
    // steps of a cell, release.
    std::string select(int fromCell, int toCell) const {
        const int steps = std::max(std::abs(toCell % record.cols - fromCell % record.cols),
                                   std::abs(toCell / record.cols - fromCell / record.cols));
        return "drag " + std::to_string(cellX(fromCell)) + " " + std::to_string(cellY(fromCell)) + " " +
               std::to_string(cellX(toCell)) + " " + std::to_string(cellY(toCell)) + " " + std::to_string(steps + 1) + "\n";
    }
    // The script that finds word i from its first letter, or from its last when backwards.
    std::string findWord(int i, bool backwards = false) const {
        const qtools::WordsearchWord& w = record.words[(size_t)i];
        const int first = record.trail[w.start], last = record.trail[w.end];
        return backwards ? select(last, first) : select(first, last);
    }

    // Declared first: registered with the driver, they outlive it.
    Tarko_lib::QLHintUI hint;
    Tarko_lib::QLWordsearchUI screen;
    ScreenDriver driver;
    qtools::WordsearchRecord record;
    Tarko_lib::WordsearchData data;

private:
    const Tarko_lib::QLWordsearchWidget* widgetConst() const {
        return const_cast<Tarko_lib::QLWordsearchUI&>(screen).GetWidget();
    }
};
