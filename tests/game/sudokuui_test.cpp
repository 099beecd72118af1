// The Sudoku screen as the modes use it: its signals, its state block, and the hint screen it
// opens for one hint per opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qlhintui.h"
#include "qlmenuwidget.h"
#include "sudoku_fixture.h"

using namespace Tarko_lib;
using namespace sudokufixture;

namespace {

// The hint screen registered beside a dealt Sudoku screen past its intro.
class HintedSudoku {
public:
    explicit HintedSudoku(const std::vector<int>& blanks) {
        s.start(record(9, blanks));
        s.driver.add("hint_main", &hint);
        s.pastIntro();
    }
    int* left() { return s.game()->GetHintsLeft(); }
    bool hintShowing() { return s.driver.layer("game")->GetTopUI() == &hint; }
    void openHint() { s.play("click " + centre(s.widget()->m_hintSprite) + "\npoint 600 40\n"); }
    // The hint screen's rows stand at y 165, 215 and 265 (40 high) in the left half; it answers
    // a tick after the release and is gone the tick after that.
    void chooseKind(int kind) { s.play("click 160 " + std::to_string(185 + 50 * kind) + "\n", 3); }
    void back() { s.play("click 64 440\n", 3); }

    QLHintUI hint;  // outlives the driver
    SudokuScreen s;
};

std::vector<int> blanksOf(QLSudoku* game) {
    std::vector<int> cells;
    for (int c = 0; c < 81; ++c)
        if (game->GetPenNumber(c) == 0) cells.push_back(c);
    return cells;
}

} // namespace

TEST(SudokuUI, EachOpeningOfTheHintScreenPerformsAtMostOneHint) {
    HintedSudoku h({0, 1, 2, 9, 10, 40, 41, 80});
    const std::vector<int> start = {h.left()[0], h.left()[1], h.left()[2]};

    // Backing out spends nothing and changes nothing.
    h.s.play(clickCell(9, 0));
    h.openHint();
    ASSERT_TRUE(h.hintShowing());
    h.back();
    EXPECT_FALSE(h.hintShowing());
    EXPECT_EQ(start, (std::vector<int>{h.left()[0], h.left()[1], h.left()[2]}));
    EXPECT_EQ(8u, blanksOf(h.s.game()).size());

    // Two openings, a kind-1 hint each: each acts once, on the cell selected at the time.
    h.openHint();
    h.chooseKind(1);
    EXPECT_FALSE(h.hintShowing());
    EXPECT_EQ(solution(9, 0), h.s.game()->GetPenNumber(0));
    EXPECT_TRUE(h.s.game()->IsCellLocked(0));
    h.s.play(clickCell(9, 80));
    h.openHint();
    h.chooseKind(1);
    EXPECT_EQ(solution(9, 80), h.s.game()->GetPenNumber(80));
    EXPECT_EQ(start[1] - 2, h.left()[1]);
    EXPECT_EQ((std::vector<int>{1, 2, 9, 10, 40, 41}), blanksOf(h.s.game()));
    // A late answer from the hint screen after the opening is spent does nothing.
    h.hint.PerformHintSignal(1);
    EXPECT_EQ(start[1] - 2, h.left()[1]);
}

TEST(SudokuUI, BlockHintsActOnTheSelectedCellsBlock) {
    HintedSudoku h({0, 1, 2, 9, 10, 40, 41, 80});
    h.s.play(clickCell(9, 40));
    h.openHint();
    h.chooseKind(2);  // every empty or wrong cell of the centre block
    EXPECT_EQ((std::vector<int>{0, 1, 2, 9, 10, 80}), blanksOf(h.s.game()));
    h.s.play(clickCell(9, 1));
    h.openHint();
    h.chooseKind(0);  // one of the top-left block's
    const std::vector<int> left = blanksOf(h.s.game());
    EXPECT_EQ(5u, left.size());
    EXPECT_EQ(80, left.back()) << "the other blocks untouched";
    for (size_t i = 0; i + 1 < left.size(); ++i) EXPECT_EQ(0, QLSudokuGeometry::ForSize(9).BlockOfCell(left[i]));
}

TEST(SudokuUI, ShowsTheHintScreenWithTheCountsOfTheGame) {
    HintedSudoku h({0, 1});
    h.left()[0] = 0;
    h.openHint();
    EXPECT_TRUE(h.hint.GetWidget()->IsItemDisabled(49));
    EXPECT_TRUE(h.s.driver.matchesGolden("game/sudoku_hint"));
}

TEST(SudokuUI, ReEmitsTheGameAndWidgetSignals) {
    SudokuScreen s;
    s.start(record(9, {0, 1}));
    struct Counts : lHasSlots<> {
        std::string got;
        void Pause() { got += 'P'; }
        void Help() { got += 'H'; }
    } counts;
    s.screen.GamePauseSignal.Connect(&counts, &Counts::Pause);
    s.screen.HelpSignal.Connect(&counts, &Counts::Help);
    rulesfixtures::EntrySignals entries(s.screen);
    s.play("click 320 417\nclick 320 417\n");  // HELP: lit by the first click, pressed by the second
    s.pastIntro();
    s.play(clickCell(9, 0) + clickKey(s.widget(), 9) + clickKey(s.widget(), 9) + clickKey(s.widget(), solution(9, 0)) +
           "click " + centre(s.widget()->m_menuSprite) + "\n");
    EXPECT_EQ("HP", counts.got);
    EXPECT_EQ("IV", entries.got);
    EXPECT_EQ(1, s.screen.GetNumErrors() + 1) << "the wrong 9 was erased";
    EXPECT_FALSE(s.screen.IsGridFull());

    // The state block round trip through the screen, and Reset keeping time and hints.
    std::vector<u8> block((size_t)s.screen.SavePuzzleState(nullptr, 0));
    ASSERT_EQ((int)block.size(), s.screen.SavePuzzleState(block.data(), (int)block.size()));
    s.screen.Reset();
    EXPECT_EQ(0, s.game()->GetPenNumber(0));
    EXPECT_EQ(1, s.screen.LoadPuzzleState(block.data(), (int)block.size()));
    EXPECT_EQ(solution(9, 0), s.game()->GetPenNumber(0));
    EXPECT_EQ(1, s.screen.GetPuzzleId());
}
