// The Sudoku grid widget on the Sudoku screen, driven by scripted pointer input at 1/60 s a frame:
// the intro panel, presses on the grid, the number pad and the tools, the clash flash, the
// completion scan, Head to Head, the buttons and B, and its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_recorder.h"
#include "qlsound.h"
#include "sudoku_fixture.h"
#include "tarko/input/linput.h"

using namespace Tarko_lib;
using namespace sudokufixture;

namespace {

// Counts what the widget itself signals.
class WidgetSignals : public lHasSlots<> {
public:
    explicit WidgetSignals(QLSudokuWidget* w) {
        w->HintSignal.Connect(this, &WidgetSignals::Hint);
        w->MenuSignal.Connect(this, &WidgetSignals::Menu);
        w->HelpSignal.Connect(this, &WidgetSignals::Help);
    }
    void Hint(int mode) { hints.push_back(mode); }
    void Menu() { ++menus; }
    void Help() { ++helps; }
    std::vector<int> hints;
    int menus = 0, helps = 0;
};

int marks(QLSudoku* game, int cell, int n) {
    int bits = 0;
    for (int m = 1; m <= n; ++m)
        if (game->GetPencilNumber(cell, m)) bits |= 1 << m;
    return bits;
}

} // namespace

TEST(SudokuWidget, IntroIgnoresAHeldPressAndTheClockWaitsForContinue) {
    // Where the intro's buttons stand: centred across the screen, 256 x 34, at y 250 and 400.
    const std::string cont = "320 267", help = "320 417";
    SudokuScreen s;
    // A press begun before the panel (held from the menu) and let go over CONTINUE does nothing.
    s.start(record(9, {0}), QL_GAMEMODE_SIMPLYPUZZLE, {}, "point " + cont + "\npress A\n");
    WidgetSignals signals(s.widget());
    s.play("wait 20\nrelease A\nwait 30\n");
    EXPECT_TRUE(s.screen.IsContinueScreenOpen());
    EXPECT_EQ(0.0f, s.screen.GetTime()) << "the clock waits for the panel";

    // HELP asks for help and the panel stays; the first click over it lights it only when it
    // was not lit by the pointer already.
    s.play("click " + help + "\n");
    EXPECT_EQ(1, signals.helps);
    EXPECT_TRUE(s.screen.IsContinueScreenOpen());

    EffectRecorder effects;
    s.play("click " + cont + "\n");
    s.driver.run(60);
    EXPECT_FALSE(s.screen.IsContinueScreenOpen());
    EXPECT_EQ((std::vector<int>{QL_SFX_FE_CHANGE_SELECTION, QL_SFX_FE_CONFIRM_SELECTION}), effects.ids());
    EXPECT_NEAR(1.0f, s.screen.GetTime(), 0.05f);
    // The release of CONTINUE's press is not a press on the grid.
    EXPECT_EQ(QLSudokuWidget::MODE_PEN, s.widget()->GetMode());
}

TEST(SudokuWidget, CellPressPlaysToolSelectionAndBlockSounds) {
    SudokuScreen s;
    s.start(record(9, {40}));
    s.pastIntro();
    EffectRecorder effects;
    const int pen = QL_SFX_GAME_SUDOKU_PEN, ok = QL_SFX_GAME_SELECT_CELL_OK, locked = QL_SFX_GAME_SELECT_CELL_ERROR;
    const int show = QL_SFX_GAME_SUDOKU_SHOW_NUMBER;
    struct Case {
        int cell;
        std::vector<int> sounds;
        bool matching;
        int block;
    } cases[] = {
        {40, {pen, ok, ok, ok}, false, 4},        // an open cell
        {40, {pen, ok, ok, ok}, false, 4},        // again, but empty: no matching numbers
        {80, {pen, locked, ok, ok}, false, 8},    // a given
        {80, {pen, show, ok, ok}, true, 8},       // again, holding a number: matching on
        {80, {pen, show, ok, ok}, false, 8},      // and off
        {3, {pen, locked, ok, ok}, false, 1},
    };
    for (const Case& c : cases) {
        effects.clear();
        s.play(clickCell(9, c.cell));
        EXPECT_EQ(c.sounds, effects.ids()) << "cell " << c.cell;
        EXPECT_EQ(c.cell, s.widget()->GetActiveCell());
        EXPECT_EQ(c.block, s.widget()->GetActiveBlock());
        EXPECT_EQ(c.matching, s.widget()->m_bHighlightMatchingNumbers) << "cell " << c.cell;
    }
    // The grid leaves A for the others to read.
    s.play("point " + cell(9, 40) + "\npress A\n", 0);
    EXPECT_NE(0.0f, lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0));
}

// Pen and pencil through the pad, on both grid sizes; the keys at the pixels where the pad
// stands (9 x 9: columns 455, 490, 525; 6 x 6: 475, 510; rows 257, 292, 327; keys 33 square).
TEST(SudokuWidget, PadEntersPenAndPencilOnBothSizes) {
    struct Step {
        std::string press;  // "pencil", "pen" or a key number
        int pen;            // the cell's pen number after it
        int marks;          // and its marks (bit n: mark n)
    };
    const std::vector<Step> steps = {
        {"5", 5, 0},  {"5", 0, 0},  {"2", 2, 0}, {"pencil", 2, 0}, {"3", 0, 1 << 3},
        {"4", 0, (1 << 3) | (1 << 4)}, {"3", 0, 1 << 4}, {"pen", 0, 1 << 4}, {"1", 1, 0},
    };
    for (int n : {9, 6}) {
        SCOPED_TRACE(n);
        SudokuScreen s;
        s.start(record(n, {0, n * n - 1}));
        s.pastIntro();
        s.play(clickCell(n, 0));
        const int x0 = n == 9 ? 455 : 475;
        const int columns = n == 9 ? 3 : 2;
        for (const Step& step : steps) {
            std::string at;
            if (step.press == "pencil") at = centre(s.widget()->m_pencilSprite);
            else if (step.press == "pen") at = centre(s.widget()->m_penSprite);
            else {
                const int k = std::stoi(step.press) - 1;
                at = std::to_string(x0 + 35 * (k % columns) + 16) + " " + std::to_string(257 + 35 * (k / columns) + 16);
            }
            s.play("click " + at + "\n");
            EXPECT_EQ(step.pen, s.game()->GetPenNumber(0)) << step.press;
            EXPECT_EQ(step.marks, marks(s.game(), 0, n)) << step.press;
        }
        // The last key of the pad: 9 at its third row and column, 6 at the second column.
        s.play(clickCell(n, 0) + clickCell(n, 0));
        const int last = n == 9 ? 525 : 510;
        s.play("click " + std::to_string(last + 16) + " " + std::to_string(327 + 16) + "\n");
        EXPECT_EQ(n, s.game()->GetPenNumber(0));
    }
}

TEST(SudokuWidget, ClashFlashesThreeTimesOverOnePointEightSeconds) {
    SudokuScreen s;
    s.start(record(9, {0, 10}));
    s.pastIntro();
    s.play(clickCell(9, 0));
    // 2 stands in row 0 already: a clash.
    s.play(clickKey(s.widget(), 2), 0);
    EXPECT_EQ(6, s.widget()->m_incorrectFlashes);
    s.driver.run(19);  // 0.3 s after the entry
    EXPECT_EQ(5, s.widget()->m_incorrectFlashes);
    s.driver.run(90);
    EXPECT_EQ(0, s.widget()->m_incorrectFlashes);
    // The right number clashes with nothing; a cell that then does not hold the number (the
    // same key again erases it) starts no flash either.
    s.play(clickKey(s.widget(), 1));
    EXPECT_EQ(0, s.widget()->m_incorrectFlashes);
    s.play(clickKey(s.widget(), 1));
    EXPECT_EQ(0, s.game()->GetPenNumber(0));
    EXPECT_EQ(0, s.widget()->m_incorrectFlashes);
    // The flash belongs to the clashing number: changed while it flashes (here to the right
    // one), the cell's new number is not drawn in the clash colour.
    s.play(clickKey(s.widget(), 2), 0);
    ASSERT_EQ(6, s.widget()->m_incorrectFlashes);
    s.play(clickKey(s.widget(), 1), 0);
    ASSERT_EQ(1, s.game()->GetPenNumber(0));
    s.driver.run(1);
    EXPECT_EQ(0, s.widget()->m_incorrectFlashes);
    ReportCapture log;
    s.driver.run(30);
    EXPECT_EQ(std::string::npos, log.text().find("MATCH ")) << "nothing drawn as a clash";
}

TEST(SudokuWidget, FullGridWithAWrongCellIsScannedThenBlankedAndPlayGoesOn) {
    SudokuScreen s;
    s.start(record(9, {0, 80}));
    rulesfixtures::EntrySignals signals(s.screen);
    s.pastIntro();
    s.play(clickCell(9, 0) + clickKey(s.widget(), solution(9, 0)) + clickCell(9, 80));
    EffectRecorder effects;
    s.play(clickKey(s.widget(), solution(9, 80) % 9 + 1), 0);  // wrong
    s.driver.run(1);
    EXPECT_EQ(QLSudokuWidget::MODE_SCANNING, s.widget()->GetMode());
    s.driver.run(61);  // the scan's second, and a frame
    EXPECT_EQ(QLSudokuWidget::MODE_SCANNED, s.widget()->GetMode());
    EXPECT_EQ(2, s.widget()->m_scanGrid(80)) << "the wrong cell stays marked";
    EXPECT_EQ(0, s.widget()->m_scanGrid(0)) << "right marks go at the end of the scan";
    s.driver.run(121);  // the pause
    EXPECT_EQ(QLSudokuWidget::MODE_NONE, s.widget()->GetMode());
    EXPECT_EQ(0, s.game()->GetPenNumber(80));
    EXPECT_EQ(solution(9, 0), s.game()->GetPenNumber(0));
    EXPECT_EQ(0, s.game()->GetNumErrors());
    EXPECT_EQ(1, s.game()->GetState());
    const std::vector<int> ids = effects.ids();
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(QL_SFX_GAME_ENTRY_INCORRECT, ids.back());
    EXPECT_EQ("VI", signals.got) << "no game over";

    // The pad is inert until a cell is pressed again, which brings the pen back.
    s.play(clickKey(s.widget(), solution(9, 80)));
    EXPECT_EQ(0, s.game()->GetPenNumber(80));
    s.play(clickCell(9, 80) + clickKey(s.widget(), solution(9, 80)), 0);
    EXPECT_EQ(solution(9, 80), s.game()->GetPenNumber(80));

    // Right this time: the scan, then sound 16 and the game over about 3 s after the entry.
    const long entered = s.driver.frames();
    effects.clear();
    while (signals.got.find('G') == std::string::npos && s.driver.frames() < entered + 400) s.driver.run(1);
    EXPECT_NEAR(180, s.driver.frames() - entered, 3);
    EXPECT_EQ(QL_SFX_GAME_ENTRY_CORRECT, effects.ids().back());
    EXPECT_EQ(4, s.screen.GetState());
    s.driver.run(300);
    EXPECT_EQ(1, (int)std::count(signals.got.begin(), signals.got.end(), 'G')) << "once";
}

// A frame long enough to skip columns still leaves every wrong cell marked, so the grid is
// blanked and play can go on rather than staying full and wrong.
TEST(SudokuWidget, SlowFramesDuringTheScanStillFindEveryWrongCell) {
    SudokuScreen s;
    s.start(record(9, {8}));
    s.pastIntro();
    s.play(clickCell(9, 8) + clickKey(s.widget(), solution(9, 8) % 9 + 1) + "wait 1\n");
    ASSERT_EQ(QLSudokuWidget::MODE_SCANNING, s.widget()->GetMode());
    for (float step : {0.4f, 0.7f, 2.5f}) s.widget()->Tick(step);
    EXPECT_EQ(QLSudokuWidget::MODE_NONE, s.widget()->GetMode());
    EXPECT_EQ(0, s.game()->GetPenNumber(8));
}

TEST(SudokuWidget, HeadToHeadEndsARightGridAtOnceAndClearsMarksAtATurn) {
    SudokuScreen s;
    QLHeadToHeadData* h2h = nullptr;
    s.start(record(9, {0, 1}), QL_GAMEMODE_HEADTOHEAD);
    h2h = QLProfileManager::GetActiveProfile()->GetHeadToHeadData();
    // Player 1 on turn with under a second left (0 whole seconds): still play.
    h2h->m_player1Time = 0;
    h2h->m_player2Time = 120;
    rulesfixtures::EntrySignals signals(s.screen);
    s.driver.run(1);  // a player out of time stops the widget: its panel waits for A to rest
    s.pastIntro();

    // Pencil marks of this player go when the turn passes.
    s.play(clickCell(9, 1) + "click " + centre(s.widget()->m_pencilSprite) + "\n" + clickKey(s.widget(), 4));
    ASSERT_TRUE(s.game()->GetPencilNumber(1, 4));
    h2h->m_player1Active = !h2h->m_player1Active;
    s.driver.run(1);
    EXPECT_FALSE(s.game()->GetPencilNumber(1, 4));

    EffectRecorder effects;
    s.play("click " + centre(s.widget()->m_penSprite) + "\n" + clickKey(s.widget(), solution(9, 1)) +
                  clickCell(9, 0) + clickKey(s.widget(), solution(9, 0)));
    EXPECT_NE(std::string::npos, signals.got.find('G')) << "no scan first";
    for (int id : effects.ids()) EXPECT_NE(QL_SFX_GAME_SCANNING_GRID, id);
    EXPECT_EQ(QLSudokuWidget::MODE_PEN, s.widget()->GetMode());

    // A clock that has run out stops the widget.
    h2h->m_timeUp = true;
    const size_t overs = signals.got.size();
    s.driver.run(5);
    EXPECT_EQ(overs, signals.got.size());
}

TEST(SudokuWidget, HintButtonIsInertWithoutHintsAndMenuAsksForThePause) {
    for (int mode : {QL_GAMEMODE_SIMPLYPUZZLE, QL_GAMEMODE_FASTANDFUN}) {
        SCOPED_TRACE(mode);
        SudokuScreen s;
        s.start(record(9, {0, 10, 20, 30, 40, 50, 60, 70, 80}), mode);  // Fast and Fun deals 3 of them
        WidgetSignals signals(s.widget());
        s.pastIntro();
        s.play("click " + centre(s.widget()->m_hintSprite) + "\nclick " + centre(s.widget()->m_menuSprite) + "\n");
        const bool hints = mode == QL_GAMEMODE_SIMPLYPUZZLE;
        EXPECT_EQ(hints ? std::vector<int>{QLSudokuWidget::MODE_PEN} : std::vector<int>{}, signals.hints);
        EXPECT_EQ(1, signals.menus);
        EXPECT_TRUE(s.widget()->m_bCheckProfileChanges);
    }
}

TEST(SudokuWidget, BTogglesTheRowAndColumnHighlightAndKeepsItInTheProfile) {
    SudokuScreen s;
    s.start(record(9, {0}));
    s.pastIntro();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    const bool before = profile->GetSudokuRowColHighlight();
    EffectRecorder effects;
    s.play("press B\n", 0);
    EXPECT_EQ(0.0f, lInput->GetInputState(LI_WII_PAD1_BUTTON_B, 0)) << "consumed";
    s.driver.run(10);  // still held: one toggle
    EXPECT_EQ(!before, profile->GetSudokuRowColHighlight());
    EXPECT_EQ(!before, s.widget()->m_bHighlightRowCol);
    EXPECT_EQ(std::vector<int>{QL_SFX_GAME_SUDOKU_SHOW_ROW_COL}, effects.ids());
    s.play("release B\nwait 1\npress B\n");
    EXPECT_EQ(before, profile->GetSudokuRowColHighlight());
}

// Both sizes solved from the intro to the game over by the input script alone.
TEST(SudokuWidget, SixBySixSolvedThroughThePadByScript) {
    const std::vector<int> blanks = {0, 5, 7, 14, 21, 28, 30, 35};
    SudokuScreen s;
    s.start(record(6, blanks));
    rulesfixtures::EntrySignals signals(s.screen);
    std::string script = "click " + centre(s.widget()->m_introContinueButtonSprite) + "\nwait 1\n";
    for (int c : blanks) script += clickCell(6, c) + clickKey(s.widget(), solution(6, c));
    s.play(script);
    s.driver.run(200);
    EXPECT_EQ(std::string(blanks.size(), 'V') + "G", signals.got);
    EXPECT_EQ(4, s.screen.GetState());
    EXPECT_EQ(0, s.screen.GetNumErrors());
}

// Matching numbers tint only cells holding the selected cell's number: once that number is
// erased, the empty cells stay white.
TEST(SudokuWidget, MatchingNumbersEndWithTheSelectedNumber) {
    SudokuScreen s;
    s.start(record(9, {0, 40}));
    s.pastIntro();
    s.play(clickCell(9, 0) + clickKey(s.widget(), 1) + clickCell(9, 0));
    ASSERT_TRUE(s.widget()->m_bHighlightMatchingNumbers);
    const int x = QLSudokuWidget::s_gridXList[4] + 4, y = QLSudokuWidget::s_gridYList[4] + 4;  // cell 40, empty
    const u32 white = ScreenDriver::pixel(x, y);
    s.play(clickKey(s.widget(), 1));  // erases it
    ASSERT_EQ(0, s.game()->GetPenNumber(0));
    EXPECT_EQ(white, ScreenDriver::pixel(x, y));
}

TEST(SudokuWidget, DrawsNineByNineMidGame) {
    std::vector<int> blanks;
    for (int c = 0; c < 81; ++c)
        if ((c * 7) % 3 != 0) blanks.push_back(c);
    SudokuScreen s;
    s.start(record(9, blanks, 1));
    s.pastIntro();
    // Marks in cell 1, a right number in 2, a wrong one in 4 (orange on this level), row and
    // column highlight, then a clash in cell 10 caught on an odd step of its flash.
    std::string script = clickCell(9, 1) + "click " + centre(s.widget()->m_pencilSprite) + "\n";
    for (int m : {1, 5, 9}) script += clickKey(s.widget(), m);
    script += "click " + centre(s.widget()->m_penSprite) + "\n" + clickCell(9, 2) + clickKey(s.widget(), solution(9, 2));
    script += clickCell(9, 4) + clickKey(s.widget(), solution(9, 4) % 9 + 1);
    if (!s.widget()->m_bHighlightRowCol) script += "press B\nwait 1\nrelease B\nwait 1\n";
    script += clickCell(9, 10) + clickKey(s.widget(), solution(9, 0));
    s.play(script, 0);
    s.driver.run(25);
    ASSERT_EQ(5, s.widget()->m_incorrectFlashes);
    EXPECT_TRUE(s.driver.matchesGolden("game/sudoku_9x9_midgame"));
}

TEST(SudokuWidget, DrawsSixBySixAndTheIntro) {
    SudokuScreen s;
    s.start(record(6, {0, 7, 14, 21}));
    s.driver.run(1);
    EXPECT_TRUE(s.driver.matchesGolden("game/sudoku_intro"));
    s.pastIntro();
    s.play(clickCell(6, 7) + "click " + centre(s.widget()->m_pencilSprite) + "\n" + clickKey(s.widget(), 2) +
                  clickKey(s.widget(), 6) + clickCell(6, 14) + "click " + centre(s.widget()->m_penSprite) + "\n" +
                  clickKey(s.widget(), solution(6, 14)));
    EXPECT_TRUE(s.driver.matchesGolden("game/sudoku_6x6"));
}
