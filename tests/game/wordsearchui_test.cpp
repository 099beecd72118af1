// The Wordsearch screen the game modes drive: what it forwards to the game, and the hint screen
// it opens, which carries out at most one hint per opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qlprofile.h"
#include "wordsearch_screen.h"

using namespace Tarko_lib;

namespace {

std::vector<int> hintsLeft(WordsearchScreen& ws) {
    const int* h = ws.game()->GetHintsLeft();
    return {h[0], h[1], h[2]};
}

// The player's answer on the hint screen: a kind (its menu row) or back.
void choose(WordsearchScreen& ws, int kind) {
    if (kind < 0) ws.hint.OnBack();
    else ws.hint.OnSelect(QLHintUI::kFirstKindNode + kind);
}

} // namespace

TEST(WordsearchUI, EachOpeningOfTheHintScreenSpendsAtMostOneHint) {
    // Simply Puzzle at difficulty row 0: 7, 5 and 3 hints.
    WordsearchScreen ws(wsfixture::eightDirections());
    ws.closeIntro();
    ASSERT_EQ((std::vector<int>{7, 5, 3}), hintsLeft(ws));
    QLProfile::GetRandomGen().seed(11);

    // The hint button opens "hint_main" on the screen's layer.
    ws.play("click " + std::to_string(WordsearchScreen::kHintX) + " " + std::to_string(WordsearchScreen::kButtonsY) + "\n");
    ASSERT_EQ(&ws.hint, ws.driver.layer("game")->GetTopUI());
    choose(ws, 1);
    EXPECT_EQ((std::vector<int>{7, 4, 3}), hintsLeft(ws));
    EXPECT_GE(ws.game()->GetHintPositions(0), 0);
    // The connection went with the choice: a stray emission spends nothing.
    ws.hint.PerformHintSignal(0);
    EXPECT_EQ((std::vector<int>{7, 4, 3}), hintsLeft(ws));

    // Opened twice before a choice (so pushed twice): still one connection, one hint.
    ws.screen.OnHint();
    ws.screen.OnHint();
    choose(ws, 2);
    ws.driver.layer("game")->RemoveUI(&ws.hint);
    EXPECT_EQ((std::vector<int>{7, 4, 2}), hintsLeft(ws));

    // Backing out spends nothing and cuts the connection too.
    ws.screen.OnHint();
    choose(ws, -1);
    ws.hint.PerformHintSignal(0);
    EXPECT_EQ((std::vector<int>{7, 4, 2}), hintsLeft(ws));
    EXPECT_EQ(&ws.screen, ws.driver.layer("game")->GetTopUI());
}

TEST(WordsearchUI, IsGridFullOnlyWhenEveryWordIsFound) {
    WordsearchScreen ws(rulesfixtures::sharedStart());
    ws.closeIntro();
    ws.play(ws.findWord(0));
    EXPECT_FALSE(ws.screen.IsGridFull());
    EXPECT_EQ(1, ws.screen.GetState()) << "words left: the state stays";
    ws.play(ws.findWord(1));
    EXPECT_TRUE(ws.screen.IsGridFull());
    EXPECT_EQ(4, ws.screen.GetState());
}

// The state block through the screen, a restart keeping the clock and the hints, and the puzzle
// id; the block brings the found word back after the restart.
TEST(WordsearchUI, ForwardsStateResetAndIdToTheGame) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ws.closeIntro();
    ws.play(ws.findWord(3));
    ws.play(ws.select(0, 1));  // no word: an error
    ws.screen.OnHint();
    choose(ws, 0);
    ws.driver.run(20);
    EXPECT_EQ(1, ws.screen.GetPuzzleId());

    const int size = ws.screen.SavePuzzleState(nullptr, 0);
    ASSERT_EQ(8 + 10, size);
    std::vector<u8> block((size_t)size);
    EXPECT_EQ(0, ws.screen.SavePuzzleState(block.data(), size - 1));
    ASSERT_EQ(size, ws.screen.SavePuzzleState(block.data(), size));

    const float time = ws.screen.GetTime();
    ws.screen.Reset();
    EXPECT_EQ(0, ws.game()->GetNumWordsFound());
    EXPECT_EQ(0, ws.game()->GetNumErrors());
    EXPECT_EQ(time, ws.screen.GetTime());
    EXPECT_EQ((std::vector<int>{6, 5, 3}), hintsLeft(ws));

    EXPECT_EQ(0, ws.screen.LoadPuzzleState(block.data(), size - 1));
    EXPECT_EQ(0, ws.game()->GetNumWordsFound());
    ASSERT_EQ(1, ws.screen.LoadPuzzleState(block.data(), size));
    EXPECT_TRUE(ws.game()->IsWordFound(3));
    EXPECT_EQ(1, ws.game()->GetNumWordsFound());
    EXPECT_EQ(time, ws.screen.GetTime());
}

// Deinit lets go of the widget (and the game) once; the destructor of a screen never
// de-initialised does it itself.
TEST(WordsearchUI, DeinitReleasesTheWidgetOnce) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ASSERT_NE(nullptr, ws.screen.GetScreen());
    ws.driver.layer("game")->RemoveUI(&ws.screen);
    ws.screen.Deinit();
    EXPECT_EQ(nullptr, ws.screen.GetScreen());
    ws.screen.Deinit();
    EXPECT_EQ(nullptr, ws.screen.GetWidget());

    QLWordsearchUI other;
    other.Init();
    EXPECT_NE(nullptr, other.GetScreen());
}
