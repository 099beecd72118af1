// The Fitword widget on its screen, driven by a scripted remote at 1/60 s a frame: the intro,
// picking, carrying and dropping words, arming and removal, locked words, where a press lands on
// the grid, the clash display, the completion scan and its verdicts, Head to Head; its layout;
// and its drawing as golden images.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "fitword_screen.h"
#include "screen_signals.h"
#include "game_random.h"
#include "qlprofile.h"
#include "tarko/math/lmrand.h"

using namespace Tarko_lib;
using namespace fwfixture;
using Effects = std::vector<int>;
using W = QLFitwordWidget;

namespace {

int count(const Effects& ids, int id) { return (int)std::count(ids.begin(), ids.end(), id); }
std::string at(int x, int y) { return FitwordScreen::at(x, y); }
std::string word(const FitwordScreen& fw, int i) { return at(fw.wordX(i), fw.wordY(i)); }
std::string cell(const FitwordScreen& fw, int c) { return at(fw.cellX(c), fw.cellY(c)); }

// A state block of the 3x3 square: its three across words on the rows given (255 for none),
// nothing else.
std::vector<u8> squareBlock(int cowRow, int areRow, int tenRow) {
    std::vector<u8> b;
    for (int row : {cowRow, areRow, tenRow}) {
        const std::vector<u8> box = {(u8)row, 0, (u8)row, 2};
        b.insert(b.end(), box.begin(), box.end());
    }
    b.insert(b.end(), 3 * 4, 255);
    b.insert(b.end(), 8 + 1 + 2, 0);
    return b;
}

} // namespace

// ---- The intro ---------------------------------------------------------------------------------

TEST(FitwordWidget, IntroIgnoresAHeldPressHelpKeepsItOpenContinueCloses) {
    FitwordScreen fw(fourByFive());
    ScreenSignals signals(fw.screen);
    fw.screen.Reset();
    EXPECT_TRUE(fw.screen.IsContinueScreenOpen()) << "a restart keeps an open intro";
    EffectRecorder effects;
    fw.play("point 320 267\npress A\nwait 5\nrelease A\nwait 10\n");
    EXPECT_TRUE(fw.screen.IsContinueScreenOpen());
    EXPECT_EQ(0.0f, fw.screen.GetTime());

    fw.play("point 320 417\nwait 2\nclick 320 417\n");
    EXPECT_EQ("H", signals.got);
    EXPECT_TRUE(fw.screen.IsContinueScreenOpen());
    EXPECT_EQ((Effects{1, 2}), effects.ids());

    fw.play("click 320 267\nwait 2\n");
    EXPECT_FALSE(fw.screen.IsContinueScreenOpen());
    EXPECT_EQ((Effects{1, 2, 1, 2}), effects.ids());
    EXPECT_EQ(W::STATE_CHOOSING, fw.widget()->GetState());
    EXPECT_GT(fw.screen.GetTime(), 0.0f);
}

// ---- Picking and dropping ----------------------------------------------------------------------

TEST(FitwordWidget, HoverSelectsAPressPicksAPressOnTheGridDrops) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    ScreenSignals signals(fw.screen);
    EffectRecorder effects;
    fw.play("point " + word(fw, BAT) + "\nwait 2\n");
    EXPECT_EQ(BAT, fw.game()->GetSelectedWord());
    EXPECT_EQ(BAT, fw.widget()->GetMouseOverWord());
    // BAT's and BAR's slots are lit: the places a word of three may go.
    EXPECT_TRUE(fw.game()->IsReveal(1));
    EXPECT_TRUE(fw.game()->IsReveal(5));
    EXPECT_FALSE(fw.game()->IsReveal(11));
    EXPECT_EQ(Effects{}, effects.ids());

    fw.play("click " + word(fw, BAT) + "\n");
    EXPECT_EQ(W::STATE_CARRYING, fw.widget()->GetState());
    EXPECT_EQ((Effects{21}), effects.ids());

    fw.play(fw.pressCell(1));
    EXPECT_EQ((Effects{21, 25, 16}), effects.ids());
    EXPECT_EQ("V", signals.got);
    EXPECT_TRUE(fw.game()->IsWordUsed(BAT));
    EXPECT_EQ("BAT##/.#.##/...../##.##", gridOf(*fw.game()));
    EXPECT_EQ(W::STATE_CHOOSING, fw.widget()->GetState());
    EXPECT_EQ(-1, fw.game()->GetSelectedWord()) << "off the list, nothing is selected";

    // A press on the grid while choosing does nothing.
    fw.play(fw.pressCell(5));
    EXPECT_EQ((Effects{21, 25, 16}), effects.ids());
    EXPECT_EQ("BAT##/.#.##/...../##.##", gridOf(*fw.game()));
}

TEST(FitwordWidget, PressesOnTheListWhileChoosingAndCarrying) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    EffectRecorder effects;
    struct Step {
        const char* what;
        std::string script;
        Effects effects;  // of this step
        int state, selected;
    };
    const Step steps[] = {
        {"a press on a word the pointer reached in the same tick only selects it", "click " + word(fw, ROADS) + "\n",
         {25}, W::STATE_CHOOSING, ROADS},
        {"a second press picks it", "click " + word(fw, ROADS) + "\n", {21}, W::STATE_CARRYING, ROADS},
        {"the carried word pressed again stays carried", "click " + word(fw, ROADS) + "\n", {21}, W::STATE_CARRYING,
         ROADS},
        {"another word is carried instead", "click " + word(fw, TOAD) + "\n", {25}, W::STATE_CARRYING, TOAD},
        {"a drop the rules refuse twice keeps it carried", fw.pressCell(0), {24, 24}, W::STATE_CARRYING, TOAD},
        {"a press on nothing does nothing", "click 600 300\n", {}, W::STATE_CARRYING, TOAD},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        effects.clear();
        fw.play(s.script);
        EXPECT_EQ(s.effects, effects.ids());
        EXPECT_EQ(s.state, fw.widget()->GetState());
        EXPECT_EQ(s.selected, fw.game()->GetSelectedWord());
    }
}

// A first press on the selected placed word arms it; a second removes it. Arming another word in
// between moves the arming there.
TEST(FitwordWidget, ArmingAndRemovingAPlacedWord) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    fw.place(BAT, 1);
    fw.place(ROADS, 11);
    EffectRecorder effects;
    fw.play(fw.pickWord(BAT));
    EXPECT_EQ(BAT, fw.widget()->GetArmedWord());
    fw.play(fw.pickWord(ROADS));
    EXPECT_EQ(ROADS, fw.widget()->GetArmedWord());
    fw.play(fw.pickWord(BAT));
    EXPECT_EQ(BAT, fw.widget()->GetArmedWord());
    EXPECT_TRUE(fw.game()->IsWordUsed(BAT));
    EXPECT_EQ(Effects{}, effects.ids()) << "arming is silent";

    fw.play("click " + word(fw, BAT) + "\n");
    EXPECT_EQ((Effects{18}), effects.ids());
    EXPECT_EQ(-1, fw.widget()->GetArmedWord());
    EXPECT_FALSE(fw.game()->IsWordUsed(BAT));
    EXPECT_EQ("...##/.#.##/ROADS/##.##", gridOf(*fw.game()));
    EXPECT_EQ(W::STATE_CHOOSING, fw.widget()->GetState());
}

TEST(FitwordWidget, LockedWordsCannotBeSelectedPickedOrRemoved) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    seedGameRandomDrawing({{4, BAR}});
    fw.game()->Hint(2);
    ASSERT_TRUE(fw.game()->IsWordLocked(BAR));
    EffectRecorder effects;
    fw.play(fw.pickWord(BAR) + "click " + word(fw, BAR) + "\n");
    EXPECT_EQ(Effects{}, effects.ids());
    EXPECT_EQ(-1, fw.game()->GetSelectedWord());
    EXPECT_EQ(-1, fw.widget()->GetMouseOverWord());
    EXPECT_EQ(-1, fw.widget()->GetArmedWord());
    EXPECT_TRUE(fw.game()->IsWordUsed(BAR));

    // While carrying, the pointer over a locked word still counts as over it; a press does nothing.
    fw.play(fw.pickWord(BAT) + "point " + word(fw, BAR) + "\nwait 1\n");
    EXPECT_EQ(BAR, fw.widget()->GetMouseOverWord());
    fw.play("click " + word(fw, BAR) + "\n");
    EXPECT_EQ((Effects{21}), effects.ids());
    EXPECT_EQ(BAT, fw.game()->GetSelectedWord());
    EXPECT_EQ(W::STATE_CARRYING, fw.widget()->GetState());
}

// A press lands on the cell drawn under the pointer, to the grid's drawn edges.
TEST(FitwordWidget, PressesFindTheCellDrawnUnderThePointer) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    fw.play(fw.pickWord(TOAD));  // TOAD fits none of the cells pressed below: it stays carried
    const int left = (int)fw.widget()->GetGridLeft(), top = (int)fw.widget()->GetGridTop();
    ASSERT_EQ(fw.widget()->GetGridLeft(), (float)left);
    ASSERT_EQ(fw.widget()->GetGridTop(), (float)top);
    const int width = 5 * 21, height = 4 * 21;
    struct Case {
        const char* what;
        int x, y;
        int cell;  // -1: off the grid
    };
    const Case cases[] = {
        {"the top-left pixel", left, top, 0},
        {"the lower half of a cell", fw.cellX(5), top + 21 + 16, 5},
        {"the grid's lowest pixels", left + 1, top + height - 5, 15},
        {"the last pixel row", left, top + height - 1, 15},
        {"the last pixel column", left + width - 1, top + 1, 4},
        {"a pixel above the grid", left, top - 1, -1},
        {"a pixel left of it", left - 1, top, -1},
        {"a pixel below it", left, top + height, -1},
        {"a pixel right of it", left + width, top, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw.game()->SetSelectedIndex(-7);
        fw.play("point " + at(c.x, c.y) + "\nwait 1\nclick " + at(c.x, c.y) + "\nwait 1\n");
        EXPECT_EQ(c.cell < 0 ? -7 : c.cell, fw.game()->GetSelectedIndex());
        EXPECT_EQ(W::STATE_CARRYING, fw.widget()->GetState());
        EXPECT_EQ(TOAD, fw.game()->GetSelectedWord());
    }
}

// ---- Clashes -----------------------------------------------------------------------------------

// Clash letters show for 1.75 s, are cleared, and play goes on at 2.25 s; meanwhile the hint
// button is dead and the menu button works.
TEST(FitwordWidget, ClashDisplayTimingAndButtons) {
    FitwordScreen fw(fourByFive());
    ScreenSignals signals(fw.screen);
    fw.closeIntro();
    fw.place(ROADS, 11);
    fw.place(TOAD, 7);
    fw.play(fw.pickWord(BAR) + "point " + cell(fw, 0) + "\nwait 1\nclick " + cell(fw, 0) + "\n", 0);
    for (int f = 0; f < 3 && fw.widget()->GetState() != W::STATE_CLASH; ++f) fw.driver.frame();
    ASSERT_EQ(W::STATE_CLASH, fw.widget()->GetState());
    // The clash timer before the tick that clears the letters, and before the one that ends.
    float clearedAt = -1.0f, endedAt = -1.0f;
    for (int f = 0; f < 200 && endedAt < 0.0f; ++f) {
        const float before = fw.widget()->GetClashTimer();
        fw.driver.frame();
        if (clearedAt < 0.0f && !fw.game()->IsClashes()) clearedAt = before;
        if (fw.widget()->GetState() != W::STATE_CLASH) endedAt = before;
    }
    const float tick = 1.0f / 60.0f;
    EXPECT_GE(clearedAt, 1.75f - 1e-4f);
    EXPECT_LT(clearedAt, 1.75f + tick);
    EXPECT_GE(endedAt + tick, 2.25f - 1e-4f);
    EXPECT_LT(endedAt, 2.25f);
    EXPECT_EQ("BAR##/.#.##/ROADS/##.##", gridOf(*fw.game()));

    // TOAD down over BAR's R: BAR's B and A are the clash now.
    fw.play(fw.dropWord(TOAD, 7), 0);
    ASSERT_EQ(W::STATE_CLASH, fw.widget()->GetState());
    EffectRecorder effects;
    fw.play("click " + at(FitwordScreen::kHintX, FitwordScreen::kButtonsY) + "\n");
    EXPECT_EQ(&fw.screen, fw.driver.layer("game")->GetTopUI());
    EXPECT_EQ(Effects{}, effects.ids());
    fw.play("click " + at(FitwordScreen::kMenuX, FitwordScreen::kButtonsY) + "\n");
    EXPECT_EQ((Effects{0}), effects.ids());
    EXPECT_EQ("VVIVP", signals.got);
    EXPECT_EQ(W::STATE_CLASH, fw.widget()->GetState());
}

// ---- The completion scan -----------------------------------------------------------------------

// A right grid: the sweep (1.0 s, sound 23 on each tick), the hidden word's cells flashing (3.0 s),
// the wait (2.0 s), then sound 16 and the game over.
TEST(FitwordWidget, ARightFullGridIsScannedAndWins) {
    qtools::FitwordRecord record = fourByFive();
    record.spellout = qtools::SpelloutRecord{"AO", {2, 12}};  // cells 1 and 11
    FitwordScreen fw(record);
    ScreenSignals signals(fw.screen);
    fw.closeIntro();
    for (int w : {BAT, ROADS, BAR, TOAD}) fw.placeRight(w);
    ASSERT_TRUE(fw.game()->IsGridFull());
    signals.got.clear();
    EffectRecorder effects;
    fw.driver.frame();
    ASSERT_EQ(W::STATE_SCAN, fw.widget()->GetState());
    std::vector<int> spellout, plain;
    int frames = 1;
    for (; frames < 500 && signals.got.empty(); ++frames) {
        fw.driver.frame();
        spellout.push_back(fw.widget()->GetScanMark(1));
        plain.push_back(fw.widget()->GetScanMark(0));
    }
    EXPECT_EQ("G", signals.got);
    EXPECT_EQ(4, fw.screen.GetState());
    EXPECT_NEAR(1 + 60 + 180 + 120, frames, 3);
    EXPECT_NEAR(60, count(effects.ids(), 23), 1);
    EXPECT_EQ(16, effects.ids().back());
    EXPECT_EQ(1, count(effects.ids(), 16));
    // Cell 0 lit once by the sweep; cell 1 marked as the hidden word's, flashing, then steady.
    EXPECT_EQ(W::SCAN_LIT, *std::max_element(plain.begin(), plain.end()));
    EXPECT_EQ(W::SCAN_NONE, plain[100]);
    int flips = 0;
    for (size_t f = 70; f < 240; ++f) flips += spellout[f] != spellout[f - 1] ? 1 : 0;
    EXPECT_NEAR(167, flips, 5) << "a flip every tick but one a second";
    EXPECT_EQ(W::SCAN_SPELLOUT, spellout[300]);

    // The game is over: the widget takes no more input.
    effects.clear();
    fw.play(fw.pickWord(BAT), 30);
    EXPECT_EQ(Effects{}, effects.ids());
}

// In the Tournament a full grid that is wrong is not solved: its wrong words come off, sound 17,
// and play goes on.
TEST(FitwordWidget, AWrongFullGridLosesItsWrongWordsAndPlayGoesOn) {
    FitwordScreen fw(threeByThree(), QL_GAMEMODE_TOURNAMENT);
    ScreenSignals signals(fw.screen);
    fw.closeIntro();
    fw.place(1, 0);  // ARE on COW's row
    fw.place(0, 3);  // COW on ARE's
    fw.place(2, 6);
    ASSERT_TRUE(fw.game()->IsGridFull());
    signals.got.clear();
    EffectRecorder effects;
    fw.driver.run(400);
    EXPECT_EQ("", signals.got);
    EXPECT_EQ(1, fw.screen.GetState());
    EXPECT_EQ(17, effects.ids().back());
    EXPECT_EQ(".../.../TEN", gridOf(*fw.game()));
    EXPECT_EQ(1, fw.game()->GetNumWordsUsed());
    EXPECT_EQ(W::STATE_CHOOSING, fw.widget()->GetState());
}

// Fast and Fun: a scan that finds wrong letters blanks them, plays 17 and goes back to play.
TEST(FitwordWidget, FastAndFunScanBlanksTheWrongLetters) {
    seedGameRandom(7);
    FitwordScreen fw(tenByTen(), QL_GAMEMODE_FASTANDFUN);
    ScreenSignals signals(fw.screen);
    fw.closeIntro();
    std::vector<int> removed;
    for (int i = 0; i < fw.game()->GetNumWords(); ++i)
        if (!fw.game()->IsWordUsed(i)) removed.push_back(i);
    ASSERT_EQ(5u, removed.size());
    fw.place(removed[0], fw.game()->GetWordStart(removed[1]));
    fw.place(removed[1], fw.game()->GetWordStart(removed[0]));
    for (size_t k = 2; k < removed.size(); ++k) fw.placeRight(removed[k]);
    ASSERT_TRUE(fw.game()->IsGridFull());
    EffectRecorder effects;
    fw.driver.run(400);
    EXPECT_EQ(17, effects.ids().back());
    EXPECT_EQ(std::string::npos, signals.got.find('G'));
    EXPECT_FALSE(fw.game()->IsGridFull());
    for (int c = 0; c < 100; ++c) {
        if (fw.game()->GetUserLetter(c) != ' ') {
            EXPECT_EQ(fw.game()->GetLetter(c), fw.game()->GetUserLetter(c)) << c;
        }
    }
    EXPECT_EQ(W::STATE_CHOOSING, fw.widget()->GetState());
}

// Fast and Fun: two open words swapped fill the grid with nothing but wrong letters. The scan
// blanks them all, and both words go back to the list: picked up again and dropped where they
// belong, they finish the deal.
TEST(FitwordWidget, FastAndFunWordsWhoseLettersWereAllWrongGoBackToTheList) {
    seedGameRandomDrawing({{2, MOLE}, {2, SLOT}});  // the deal opens both words
    FitwordScreen fw(crossedPair(), QL_GAMEMODE_FASTANDFUN);
    ScreenSignals signals(fw.screen);
    fw.closeIntro();
    ASSERT_EQ(0, fw.game()->GetNumWordsUsed());
    fw.play(fw.dropWord(MOLE, 1));
    fw.play(fw.dropWord(SLOT, 8));
    ASSERT_EQ("#M##/#O##/SLOT/#E##", gridOf(*fw.game()));
    EffectRecorder effects;
    fw.driver.run(400);
    EXPECT_EQ(17, effects.ids().back());
    EXPECT_EQ("#.##/#.##/..../#.##", gridOf(*fw.game()));
    EXPECT_EQ(0, fw.game()->GetNumWordsUsed());

    fw.play(fw.dropWord(MOLE, 8));
    fw.play(fw.dropWord(SLOT, 1));
    EXPECT_EQ("#S##/#L##/MOLE/#T##", gridOf(*fw.game()));
    signals.got.clear();
    fw.driver.run(400);
    EXPECT_EQ("G", signals.got);
    EXPECT_EQ(4, fw.screen.GetState());
}

// Head to Head never scans: a right full grid ends the game at once, a wrong one plays on. Once a
// Marathon clock has run out the widget stands still; under a second left (0 whole seconds) is
// still play.
TEST(FitwordWidget, HeadToHeadNeverScans) {
    FitwordScreen fw(threeByThree(), QL_GAMEMODE_HEADTOHEAD);
    ScreenSignals signals(fw.screen);
    QLProfileManager::SetActiveProfile(0);
    QLHeadToHeadData* h2h = QLProfileManager::GetActiveProfile()->GetHeadToHeadData();
    h2h->m_sprintMode = false;
    h2h->m_player1Time = 60;
    h2h->m_player2Time = 0;
    h2h->m_timeUp = true;
    fw.closeIntro();
    EXPECT_TRUE(fw.screen.IsContinueScreenOpen());
    h2h->m_timeUp = false;
    fw.closeIntro();
    ASSERT_FALSE(fw.screen.IsContinueScreenOpen());

    std::vector<u8> wrong = squareBlock(1, 0, 2);
    ASSERT_EQ(1, fw.screen.LoadPuzzleState(wrong.data(), (int)wrong.size()));
    ASSERT_TRUE(fw.game()->IsGridFull());
    for (int f = 0; f < 30; ++f) {
        fw.driver.frame();
        ASSERT_NE(W::STATE_SCAN, fw.widget()->GetState());
    }
    EXPECT_EQ("", signals.got);

    std::vector<u8> right = squareBlock(0, 1, 2);
    ASSERT_EQ(1, fw.screen.LoadPuzzleState(right.data(), (int)right.size()));
    fw.driver.frame();
    EXPECT_EQ("G", signals.got);
    EXPECT_EQ(4, fw.screen.GetState());
    EXPECT_NE(W::STATE_SCAN, fw.widget()->GetState());
}

TEST(FitwordWidget, AFrameOfNoTimeStartsNoScan) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    for (int w : {BAT, ROADS, BAR, TOAD}) fw.placeRight(w);
    for (int i = 0; i < 3; ++i) fw.widget()->Tick(0.0f);
    EXPECT_NE(W::STATE_SCAN, fw.widget()->GetState());
    fw.driver.frame();
    EXPECT_EQ(W::STATE_SCAN, fw.widget()->GetState());
}

// ---- Layout ------------------------------------------------------------------------------------

// One word each of lengths 3 to 9: groups 3, 4 and 5 side by side; 6 and 7 in a second row 12 below
// the first; 8 alone 12 below; 9 only 6 below.
TEST(FitwordWidget, WordListLayout) {
    const std::vector<std::string> words = {"CAT", "LION", "TIGER", "BADGER", "GIRAFFE", "ELEPHANT", "CROCODILE"};
    std::vector<Word> placed;
    for (size_t r = 0; r < words.size(); ++r) placed.push_back({(int)r * 9 + 1, false, words[r]});
    FitwordScreen fw(record(7, 9, "Animals", placed));
    const auto& list = fw.widget()->GetWordList();
    const auto& headings = fw.widget()->GetWordHeaderList();
    ASSERT_EQ(7, list.Size());
    ASSERT_EQ(7, headings.Size());
    int w[7];
    for (int i = 0; i < 7; ++i) w[i] = list(i).w;
    const int xs[7] = {0, w[0] + 12, w[0] + 12 + w[1] + 12, 0, w[3] + 12, 0, 0};
    const int ys[7] = {0, 0, 0, 36, 36, 72, 102};  // each group's heading, below the base
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(words[(size_t)i]);
        EXPECT_EQ(390 + xs[i], headings(i).x);
        EXPECT_EQ(72 + ys[i], headings(i).y);
        EXPECT_EQ(std::to_string(words[(size_t)i].size()) + ".", headings(i).str.CStr());
        EXPECT_EQ(390 + xs[i], list(i).x);
        EXPECT_EQ(72 + ys[i] + 12, list(i).y);
        EXPECT_EQ(12, list(i).h);
        EXPECT_GT(list(i).w, 0);
    }
    // All lengths differ: the grid lines keep the words' order.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(0, fw.widget()->GetGridLineList()(i).x1);
        EXPECT_EQ(i, fw.widget()->GetGridLineList()(i).y1);
    }
}

// An empty title moves the list up to 52; a title of one character is not drawn but keeps it at 72.
// A length that comes back after another starts a group of its own.
TEST(FitwordWidget, TitleRulesAndRepeatedLengths) {
    struct Case {
        const char* title;
        int base;
    };
    for (const Case& c : {Case{"", 52}, Case{"X", 72}, Case{"Roads", 72}}) {
        SCOPED_TRACE(std::string("title '") + c.title + "'");
        qtools::FitwordRecord r = fourByFive();
        r.title = c.title;
        FitwordScreen fw(r);
        const auto& headings = fw.widget()->GetWordHeaderList();
        ASSERT_EQ(4, headings.Size());  // 3, 5, 3, 4
        EXPECT_EQ(c.base, headings(0).y);
        EXPECT_STREQ("3.", headings(2).str.CStr());
    }
}

// The grid lines are shuffled among equal lengths by 1,000 pairs of full draws of the game's
// generator: BAT's and BAR's entries may change places, the others stay.
TEST(FitwordWidget, GridLinesShuffleOnlyEqualLengthsAndDrawTwoThousandTimes) {
    FitwordScreen fw(fourByFive());
    seedGameRandom(9);
    fw.screen.SetPuzzle(&fw.data, QL_GAMEMODE_SIMPLYPUZZLE);
    lmRandomMersenneTwister reference(9);
    for (int i = 0; i < 2000; ++i) reference.randU32();
    EXPECT_EQ(reference.randU32(), QLProfile::GetRandomGen().randU32());

    const auto& lines = fw.widget()->GetGridLineList();
    ASSERT_EQ(4, lines.Size());
    EXPECT_EQ(5, lines(ROADS).len);
    EXPECT_EQ(0, lines(ROADS).x1);
    EXPECT_EQ(2, lines(ROADS).y1);
    EXPECT_EQ(5, lines(ROADS).x2);
    EXPECT_EQ(2, lines(TOAD).x1);
    EXPECT_EQ(4, lines(TOAD).y2);
    for (int i : {BAT, BAR}) {
        EXPECT_EQ(3, lines(i).len);
        EXPECT_TRUE(lines(i).init);
    }
}

// ---- Drawing -----------------------------------------------------------------------------------

TEST(FitwordWidget, DrawsTheIntro) {
    FitwordScreen fw(fourByFive());
    fw.play("point 320 417\nwait 2\n");
    EXPECT_TRUE(fw.driver.matchesGolden("game/fitword_intro"));
}

// Words placed, one carried over the grid (yellow in the list and under it), its places lit.
TEST(FitwordWidget, DrawsPlayWithAWordCarried) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    fw.place(BAT, 1);
    fw.place(TOAD, 7);
    fw.play(fw.pickWord(ROADS) + "point " + cell(fw, 13) + "\nwait 1\n");
    ASSERT_EQ(W::STATE_CARRYING, fw.widget()->GetState());
    EXPECT_TRUE(fw.driver.matchesGolden("game/fitword_play"));
}

// A clash half a second into its fade: the stranded letters between red and white.
TEST(FitwordWidget, DrawsAClash) {
    FitwordScreen fw(fourByFive());
    fw.closeIntro();
    fw.place(ROADS, 11);
    fw.place(TOAD, 7);
    fw.play(fw.pickWord(BAR) + "point " + cell(fw, 0) + "\nwait 1\nclick " + cell(fw, 0) + "\n", 0);
    while (fw.widget()->GetClashTimer() < 1.25f) fw.driver.frame();
    ASSERT_EQ(W::STATE_CLASH, fw.widget()->GetState());
    EXPECT_TRUE(fw.driver.matchesGolden("game/fitword_clash"));
}

// The sweep half way across a right grid, the hidden word's cells marked.
TEST(FitwordWidget, DrawsTheScan) {
    qtools::FitwordRecord record = fourByFive();
    record.spellout = qtools::SpelloutRecord{"AO", {2, 12}};
    FitwordScreen fw(record);
    fw.closeIntro();
    for (int w : {BAT, ROADS, BAR, TOAD}) fw.placeRight(w);
    fw.driver.run(30);
    ASSERT_EQ(W::STATE_SCAN, fw.widget()->GetState());
    EXPECT_TRUE(fw.driver.matchesGolden("game/fitword_scan"));
}
