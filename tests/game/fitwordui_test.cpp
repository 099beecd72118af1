// The Fitword screen the game modes drive: its signals, raised within the call that causes them;
// the hint screen it opens, which carries out at most one hint per opening; what it forwards to
// the rules; and a Fitword from a puzzle bank played from its intro to its game over by an input
// script alone.
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>
#include <vector>

#include "fitword_screen.h"
#include "screen_signals.h"
#include "qlprofile.h"
#include "qtools/file_bytes.h"
#include "temp_dir.h"

using namespace Tarko_lib;
using namespace fwfixture;

namespace {

std::vector<int> hintsLeft(const FitwordScreen& fw) {
    const int* h = fw.game()->GetHintsLeft();
    return {h[0], h[1], h[2]};
}

// The player's answer on the hint screen: a kind (its menu row) or back.
void choose(FitwordScreen& fw, int kind) {
    if (kind < 0) fw.hint.OnBack();
    else fw.hint.OnSelect(QLHintUI::kFirstKindNode + kind);
}

int lettersShown(const FitwordScreen& fw) {
    int n = 0;
    for (int c = 0; c < fw.game()->GetNumRows() * fw.game()->GetNumCols(); ++c) n += fw.game()->GetUserLetter(c) != ' ';
    return n;
}

} // namespace

TEST(FitwordUI, SignalsAreRaisedAgainWithinTheSameCall) {
    FitwordScreen fw(fourByFive());
    ScreenSignals signals(fw.screen);
    fw.place(BAT, 1);
    EXPECT_EQ("V", signals.got);
    fw.place(BAR, 0);  // across, over BAT
    EXPECT_EQ("VI", signals.got);
    fw.widget()->MenuSignal();
    fw.widget()->HelpSignal();
    fw.game()->GameOverSignal();
    EXPECT_EQ("VIPHG", signals.got);
    // The hint button's signal is the screen's own business: it opens the hint screen.
    fw.widget()->HintSignal();
    EXPECT_EQ("VIPHG", signals.got);
    EXPECT_EQ(&fw.hint, fw.driver.layer("game")->GetTopUI());
}

TEST(FitwordUI, EachOpeningOfTheHintScreenSpendsAtMostOneHint) {
    // Simply Puzzle at bank difficulty 0: 7, 5 and 3 hints.
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    ASSERT_EQ((std::vector<int>{7, 5, 3}), hintsLeft(fw));
    QLProfile::GetRandomGen().seed(11);

    // The hint button opens "hint_main" on the screen's layer, set for a Fitword.
    fw.play("click " + FitwordScreen::at(FitwordScreen::kHintX, FitwordScreen::kButtonsY) + "\n");
    ASSERT_EQ(&fw.hint, fw.driver.layer("game")->GetTopUI());
    choose(fw, 1);
    EXPECT_EQ((std::vector<int>{7, 4, 3}), hintsLeft(fw));
    EXPECT_EQ(2, lettersShown(fw));
    // The connection went with the choice: a stray emission spends nothing.
    fw.hint.PerformHintSignal(0);
    EXPECT_EQ((std::vector<int>{7, 4, 3}), hintsLeft(fw));

    // Opened twice before a choice (so pushed twice): still one connection, one hint.
    fw.screen.OnHint();
    fw.screen.OnHint();
    choose(fw, 2);
    fw.driver.layer("game")->RemoveUI(&fw.hint);
    EXPECT_EQ((std::vector<int>{7, 4, 2}), hintsLeft(fw));

    // Backing out spends nothing and cuts the connection too.
    const int shown = lettersShown(fw);
    fw.screen.OnHint();
    choose(fw, -1);
    fw.hint.PerformHintSignal(0);
    EXPECT_EQ((std::vector<int>{7, 4, 2}), hintsLeft(fw));
    EXPECT_EQ(shown, lettersShown(fw));
    EXPECT_EQ(&fw.screen, fw.driver.layer("game")->GetTopUI());
}

// The state block through the screen, a restart keeping the clock and the hints, the puzzle id,
// the error count and its clearing, the full grid.
TEST(FitwordUI, ForwardsStateResetAndErrorsToTheRules) {
    FitwordScreen fw(fourByFive(), QL_GAMEMODE_TOURNAMENT);
    fw.closeIntro();
    fw.place(ROADS, 11);
    fw.place(BAR, 0);  // across: wrong
    fw.driver.run(20);
    EXPECT_EQ(1, fw.screen.GetPuzzleId());
    EXPECT_EQ(1, fw.screen.GetNumErrors());
    EXPECT_FALSE(fw.screen.IsGridFull());

    const int size = fw.screen.SavePuzzleState(nullptr, 0);
    ASSERT_EQ(28, size);
    std::vector<u8> block((size_t)size);
    ASSERT_EQ(size, fw.screen.SavePuzzleState(block.data(), size));

    const float time = fw.screen.GetTime();
    fw.screen.Reset();
    EXPECT_EQ(0, fw.game()->GetNumWordsUsed());
    EXPECT_EQ(0, fw.screen.GetNumErrors());
    EXPECT_EQ(time, fw.screen.GetTime());
    EXPECT_EQ(QLFitwordWidget::STATE_READY, fw.widget()->GetState());

    ASSERT_EQ(1, fw.screen.LoadPuzzleState(block.data(), size));
    EXPECT_EQ(2, fw.game()->GetNumWordsUsed());
    EXPECT_EQ(1, fw.screen.GetNumErrors());
    fw.screen.RemoveErrors();
    EXPECT_EQ(' ', fw.game()->GetUserLetter(2)) << "BAR's R on BAT's T";
    // BAR, off its own slot, goes back to the list, its right letters with it; ROADS stays.
    EXPECT_EQ(' ', fw.game()->GetUserLetter(0));
    EXPECT_EQ(1, fw.game()->GetNumWordsUsed());
}

// Deinit lets go of the widget (and the rules) once, also without Init; the destructor of a
// screen never de-initialised does it itself.
TEST(FitwordUI, DeinitIsSafeTwiceAndWithoutInit) {
    FitwordScreen fw(fourByFive());
    fw.driver.layer("game")->RemoveUI(&fw.screen);
    fw.screen.Deinit();
    EXPECT_EQ(nullptr, fw.screen.GetScreen());
    fw.screen.Deinit();

    QLFitwordUI never;
    never.Deinit();
    never.Deinit();
    EXPECT_EQ(nullptr, never.GetScreen());
    QLFitwordUI other;
    other.Init();
    EXPECT_NE(nullptr, other.GetScreen());
}

// ---- A puzzle of a bank, played by script ------------------------------------------------------

namespace {

// Spell-out blocks are always read.
class NoDraws : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 0.0f; }
};

// The first Fitword of a bank file (a path on this machine) for the language, read with the
// game's own reader.
FitwordScreen::Dealt firstFitword(const std::string& bankFile, int language) {
    FitwordScreen::Dealt dealt;
    qtools::Bytes bytes;
    if (!qtools::readFileBytes(bankFile, bytes)) {
        ADD_FAILURE() << "cannot read " << bankFile;
        return dealt;
    }
    TempDisc disc;
    disc.write("wii/bank.lql", bytes);
    NoDraws random;
    PuzzleBank bank(random);
    bank.Load("wii/bank.lql");
    for (int i = 0; i < bank.m_pairs.Size(); ++i) {
        const Pair& pair = bank.m_pairs(i);
        if (pair.type != PUZZLE_TYPE_FITWORD || !PuzzleBank::LanguageMatches(pair, language)) continue;
        FitwordPuzzle* puzzle = static_cast<FitwordPuzzle*>(bank.GetPuzzle((int)pair.puzzleId, language));
        if (!puzzle) break;
        dealt.data = *puzzle->m_fitword;
        dealt.hasSpellout = puzzle->m_spellout != nullptr;
        if (puzzle->m_spellout) dealt.spellout = *puzzle->m_spellout;
        return dealt;
    }
    ADD_FAILURE() << bankFile << " holds no Fitword the game reads";
    return dealt;
}

// The script that solves the puzzle from the record: the across words first, then the down ones,
// each picked from the list at its entry and dropped on a cell of its slot where a drop finds
// that slot (a down word on a cell whose across run is not as long as it); a word whose every cell
// the words before it filled is counted as placed by the rules, and is left alone.
std::string solvingScript(const FitwordScreen& fw) {
    const QLFitword& game = *fw.game();
    const int cols = game.GetNumCols(), rows = game.GetNumRows();
    auto white = [&](int col, int row) {
        return col >= 0 && col < cols && row >= 0 && row < rows && game.GetLetter(row * cols + col) != ' ';
    };
    auto run = [&](int cell, bool down) {
        const int dx = down ? 0 : 1, dy = down ? 1 : 0, col = cell % cols, row = cell / cols;
        int n = 1;
        for (int k = 1; white(col - k * dx, row - k * dy); ++k) ++n;
        for (int k = 1; white(col + k * dx, row + k * dy); ++k) ++n;
        return n;
    };
    std::string script = "wait 1\nclick 320 267\nwait 3\n";
    std::set<int> filled;
    for (bool down : {false, true}) {
        for (int i = 0; i < game.GetNumWords(); ++i) {
            if (game.IsWordDown(i) != down) continue;
            const int length = (int)strlen(game.GetWord(i));
            std::vector<int> slot;
            for (int k = 0; k < length; ++k) slot.push_back(game.GetWordStart(i) + k * (down ? cols : 1));
            bool done = true;
            for (int c : slot) done = done && filled.count(c);
            if (done) continue;
            int target = -1;
            for (int c : slot) {
                const int across = run(c, false);
                if (!down ? across == length : run(c, true) == length && (across <= 1 || across != length)) {
                    target = c;
                    break;
                }
            }
            if (target < 0) {
                ADD_FAILURE() << "word " << i << " (" << game.GetWord(i) << ") cannot be dropped on its slot";
                continue;
            }
            script += fw.dropWord(i, target);
            filled.insert(slot.begin(), slot.end());
        }
    }
    return script;
}

// Plays the bank's first Fitword from its intro to its game over, with nothing but the remote.
void playFirstFitwordToGameOver(const std::string& bankFile, int language) {
    FitwordScreen fw(firstFitword(bankFile, language), QL_GAMEMODE_SIMPLYPUZZLE);
    ASSERT_GT(fw.game()->GetNumWords(), 0);
    ScreenSignals signals(fw.screen);
    fw.play(solvingScript(fw));
    EXPECT_TRUE(fw.game()->IsGridFull());
    EXPECT_EQ(std::string::npos, signals.got.find('I')) << "every drop is right";
    for (int frame = 0; frame < 600 && signals.got.find('G') == std::string::npos; ++frame) fw.driver.frame();
    EXPECT_EQ('G', signals.got.empty() ? ' ' : signals.got.back());
    EXPECT_EQ(4, fw.screen.GetState());
    EXPECT_EQ(0, fw.screen.GetNumErrors());
}

} // namespace

TEST(FitwordUI, PlaysTheFirstFitwordOfTheSampleDiscToItsGameOverByScriptAlone) {
    playFirstFitwordToGameOver(QUORLIN_SAMPLE_DISC "/wii/puz_uken.lql", QL_LANGUAGE_UK_ENGLISH);
}

// A bank whose first puzzle is a Sudoku, then two Fitwords.
TEST(FitwordUI, PlaysTheFirstFitwordOfABankToItsGameOverByScriptAlone) {
    TempDir dir;
    const std::string bank = dir / "puz_uken.lql";
    const qtools::Bytes bytes = qtools::writePuzzleBank({
        {1500, -1, 1, puzzlefixtures::sudoku(9, {0, 10, 80})},
        {1000, 0, 1, house()},
        {1001, 0, 1, fourByFive()},
    });
    ASSERT_TRUE(qtools::writeFileBytes(bank, bytes));
    playFirstFitwordToGameOver(bank, QL_LANGUAGE_UK_ENGLISH);
}
