// The Crossword widget on its screen, driven by a scripted remote at 1/60 s a frame: the intro
// panel, the clue lists (lines, wrapped clues, tabs, arrows), the answer button and the grid,
// answer entry on the keyboard (typing, confirm, the back box), the menu, the scan of a full
// grid, Head to Head's end and hold; and its drawing as golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crossword_screen.h"
#include "effect_recorder.h"
#include "qlprofile.h"
#include "screen_signals.h"

using namespace Tarko_lib;

namespace {

int count(const std::vector<int>& ids, int id) { return (int)std::count(ids.begin(), ids.end(), id); }
// Counts occurrences from a search that restarts one character past each hit, so overlapping
// matches count too: "aa" is found twice in "aaa". The tests use it on the recorder's text, the
// overload above on its sound ids.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Leaves A held on return. Paired with release(), it splits a click in two, so a test can look at
// the state in between or let go somewhere other than where it pressed.
std::string press(int x, int y) { return "point " + std::to_string(x) + " " + std::to_string(y) + "\npress A\nwait 1\n"; }
// Moves there with A held, then lets A go.
std::string release(int x, int y) { return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nrelease A\nwait 2\n"; }

// 88 characters, enough to wrap over several lines of the clue panel. Tests compare its opening
// words, "A long way", with the rendered line, so a change here must be carried over to them.
const char kLongClue[] = "A long way made for cars and lorries between the towns of a country, often with a number";

// batRoads with a clue that wraps over several lines.
qtools::CrosswordRecord wrappedRoads() {
    qtools::CrosswordRecord r = cwfixture::batRoads();
    // Word 3 is ROADS. Only its clue changes, so the cells, the answers and the word indices stay
    // those of batRoads.
    r.words[3].clue = kLongClue;
    return r;
}

// tenByTen whose across (or down) clues wrap: far more than twenty lines.
qtools::CrosswordRecord manyLines(bool down = false) {
    qtools::CrosswordRecord r = cwfixture::tenByTen();
    // Words 0 to 9 are the across words and 10 to 19 the down words. Only one direction gets long
    // clues; the other list stays at ten single lines, which the tab test relies on for a list too
    // short to scroll. Each clue keeps its own text in front, so the lines still differ from row
    // to row.
    for (int i = 0; i < 10; ++i) r.words[(size_t)(down ? 10 + i : i)].clue = r.words[(size_t)(down ? 10 + i : i)].clue + ": " + kLongClue;
    return r;
}

// Reads n consecutive cell indices, which run row by row, so it suits a stretch of one row only.
// In batRoads, five cells wide, cells 0 to 2 are BAT and 10 to 14 are ROADS. An empty cell comes
// back as a space.
std::string cells(QLCrossword* game, int first, int n) {
    std::string s;
    for (int c = first; c < first + n; ++c) s += game->GetUserLetter(c);
    return s;
}

} // namespace

TEST(CrosswordWidget, IntroIgnoresAPressHeldFromBeforeAndHelpKeepsItOpen) {
    CrosswordScreen cw(cwfixture::batRoads());
    ScreenSignals signals(cw.screen);
    EffectRecorder effects;
    // A is down from the first frame the screen runs, so neither the hold nor its release may
    // count as a click on the panel. Sound 2, which the press on CONTINUE plays further down, must
    // therefore be absent.
    cw.play("point 320 267\npress A\nwait 5\nrelease A\nwait 10\n");
    EXPECT_TRUE(cw.screen.IsContinueScreenOpen()) << "the press began before the panel";
    EXPECT_EQ(0, count(effects.ids(), 2));

    cw.play("point 320 417\nwait 2\n" + CrosswordScreen::click(320, CrosswordScreen::kHelpY));
    EXPECT_EQ("H", signals.got);
    EXPECT_TRUE(cw.screen.IsContinueScreenOpen());
    EXPECT_EQ(0.0f, cw.screen.GetTime()) << "the clock waits for the intro";

    // Drops what the help click recorded, so the exact list below holds the sounds of the CONTINUE
    // click alone.
    effects.clear();
    cw.play(CrosswordScreen::click(CrosswordScreen::kContinueX, CrosswordScreen::kContinueY));
    EXPECT_FALSE(cw.screen.IsContinueScreenOpen());
    EXPECT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState());
    EXPECT_EQ((std::vector<int>{1, 2}), effects.ids()) << "lit, then pressed";
    EXPECT_NE(std::string::npos, effects.text().find("CONTINUE\n"));
    // 30 frames at 1/60 s are 0.5 s; the bound of 0.4 leaves room for rounding and shows that the
    // clock started once the panel closed.
    cw.driver.run(30);
    EXPECT_GT(cw.screen.GetTime(), 0.4f);
}

// A press on another clue's line selects it; a press on the selected clue's line opens the
// answer, and that press types nothing even when it lies on a key.
TEST(CrosswordWidget, AClueLineSelectsThenOpensTheAnswerWithoutTyping) {
    // The long clues are needed for their number of lines: the list must reach far enough down the
    // screen for one of its lines to lie where a key is in answer entry.
    CrosswordScreen cw(manyLines());
    cw.closeIntro();
    // Open and leave the answer once, so that the keyboard has seen A up.
    cw.play(CrosswordScreen::clickLine(0) + CrosswordScreen::click(CrosswordScreen::backX(), CrosswordScreen::boxY()));
    ASSERT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState());

    // A line that lies over the key P, on the lines of row 6's clue.
    const int px = cw.keyX('P'), py = cw.keyY('P');
    const int j = (py - 110) / 15;
    const int word = cw.widget()->GetClueLines(false)(j).wordIndex;
    // Clue 0 is the selected one at this point. If the line belonged to it, the first press would
    // open the answer instead of selecting, and the two steps below could not be told apart.
    ASSERT_NE(0, word);
    EffectRecorder effects;
    cw.play(CrosswordScreen::click(px, py));
    EXPECT_EQ(word, cw.game()->GetSelectedClue());
    // Sound 25 goes with selecting a clue and sound 21, below, with opening its answer. Comparing
    // the whole list also shows that nothing else sounded, such as a key.
    EXPECT_EQ((std::vector<int>{25}), effects.ids());
    EXPECT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState());

    effects.clear();
    cw.play(CrosswordScreen::click(px, py));
    EXPECT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
    EXPECT_EQ((std::vector<int>{21}), effects.ids());
    EXPECT_NE(std::string::npos, effects.text().find("Setting input mode\n"));
    EXPECT_STREQ("          ", cw.keyboard()->GetString()) << "the opening press typed nothing";
    cw.play(cw.type("P"));
    EXPECT_STREQ("P         ", cw.keyboard()->GetString()) << "the next press types";
}

TEST(CrosswordWidget, AWrappedClueIsIndentedAndEachOfItsLinesActsForIt) {
    CrosswordScreen cw(wrappedRoads());
    const lArray<QLCrosswordWidget::RenderedWords>& lines = cw.widget()->GetClueLines(false);
    ASSERT_GE(lines.Size(), 4) << "BAT on one line, ROADS on three or more";
    EXPECT_STREQ("1. Flying mammal", lines(0).line.CStr());
    // 13 is the length of "3. A long way": the number prefix takes three characters and the start
    // of the clue ten. The rest of the line is not compared, as it depends on where the text
    // wraps.
    EXPECT_EQ(0, strncmp(lines(1).line.CStr(), "3. A long way", 13)) << lines(1).line.CStr();
    for (int k = 2; k < lines.Size(); ++k) {
        EXPECT_EQ(3, lines(k).wordIndex);
        EXPECT_EQ(0, strncmp(lines(k).line.CStr(), "    ", 4)) << "continuation lines are indented: " << lines(k).line.CStr();
        // With the check above, this fixes the indent at exactly four spaces: the fifth character
        // already belongs to the text.
        EXPECT_NE(' ', lines(k).line.CStr()[4]);
    }
    // Every line of a wrapped clue fits the panel.
    cw.closeIntro();
    // Tries the last and the first line of the ROADS clue. Each round begins with BAT selected, so
    // the first press selects ROADS; the second lands on a different line of the same clue and
    // must still open the answer.
    for (int last : {lines.Size() - 1, 1}) {
        cw.play(CrosswordScreen::clickLine(last));
        EXPECT_EQ(3, cw.game()->GetSelectedClue()) << "line " << last;
        cw.play(CrosswordScreen::clickLine(2));
        EXPECT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState()) << "line " << last;
        cw.play(CrosswordScreen::click(CrosswordScreen::backX(), CrosswordScreen::boxY()));
        // Puts BAT back as the selected clue for the next round. ROADS is selected here, so this
        // press on BAT's line selects and does not open.
        cw.play(CrosswordScreen::clickLine(0));
        EXPECT_EQ(0, cw.game()->GetSelectedClue());
    }
}

TEST(CrosswordWidget, TabsSwitchTheListAndArrowsScrollItWithinItsLines) {
    CrosswordScreen cw(manyLines());
    cw.closeIntro();
    const int across = cw.widget()->GetClueLines(false).Size();
    ASSERT_GT(across, 20);
    EffectRecorder effects;
    cw.play(CrosswordScreen::click(CrosswordScreen::arrowX(), CrosswordScreen::upArrowY()));
    EXPECT_EQ(0, cw.widget()->GetClueListPos()) << "nothing above the first line";
    // Clicks more often than the list can move. The panel shows 20 lines, so a list of 35 would
    // scroll 15 times and the other 20 clicks must change nothing. Sound 7 is counted below to
    // show that those surplus clicks are silent as well.
    for (int i = 0; i < across; ++i) cw.play(CrosswordScreen::click(CrosswordScreen::arrowX(), CrosswordScreen::downArrowY()));
    EXPECT_EQ(across - 20, cw.widget()->GetClueListPos()) << "the last line at the bottom";
    EXPECT_EQ(across - 20, count(effects.ids(), 7));
    cw.play(CrosswordScreen::click(CrosswordScreen::arrowX(), CrosswordScreen::upArrowY()));
    EXPECT_EQ(across - 21, cw.widget()->GetClueListPos());
    // Up was clicked twice, but the first click came at the top of the list, where it neither
    // scrolls nor sounds.
    EXPECT_EQ(1, count(effects.ids(), 6));

    // The down tab: its list from the top (ten lines: no scrolling), sound 14; the across tab
    // back, sound 15. A press on the tab of the list shown does nothing.
    effects.clear();
    cw.play(CrosswordScreen::click(CrosswordScreen::downTabX(), CrosswordScreen::kTabY));
    EXPECT_TRUE(cw.game()->GetDirectionView());
    EXPECT_EQ(0, cw.widget()->GetClueListPos());
    cw.play(CrosswordScreen::click(CrosswordScreen::arrowX(), CrosswordScreen::downArrowY()));
    EXPECT_EQ(0, cw.widget()->GetClueListPos()) << "ten lines do not scroll";
    // The down list is already shown, so this click must be silent. The exact list {14, 15} below
    // covers it, and the arrow click on the short list as well.
    cw.play(CrosswordScreen::click(CrosswordScreen::downTabX(), CrosswordScreen::kTabY));
    cw.play(CrosswordScreen::click(CrosswordScreen::acrossTabX(), CrosswordScreen::kTabY));
    EXPECT_FALSE(cw.game()->GetDirectionView());
    EXPECT_EQ((std::vector<int>{14, 15}), effects.ids());
    EXPECT_EQ(0, cw.game()->GetSelectedClue()) << "the tabs only switch the list";
}

TEST(CrosswordWidget, TheAnswerButtonOpensOnReleaseInTheClueDirection) {
    // Here the down clues are the long ones, so the down list can be scrolled. The selected clue
    // is still row 1's across clue, which sets the list on view apart from the list the answer
    // belongs to.
    CrosswordScreen cw(manyLines(true));
    cw.closeIntro();
    cw.play(CrosswordScreen::click(CrosswordScreen::downTabX(), CrosswordScreen::kTabY));
    for (int i = 0; i < 2; ++i) cw.play(CrosswordScreen::click(CrosswordScreen::arrowX(), CrosswordScreen::downArrowY()));
    ASSERT_TRUE(cw.game()->GetDirectionView());
    ASSERT_EQ(2, cw.widget()->GetClueListPos());
    EffectRecorder effects;
    // Press and release are separate scripts so that the state can be checked while A is still
    // held.
    cw.play(press(CrosswordScreen::resolveX(), CrosswordScreen::resolveY()));
    EXPECT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState()) << "not on the press";
    cw.play(release(CrosswordScreen::resolveX(), CrosswordScreen::resolveY()));
    EXPECT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
    EXPECT_EQ((std::vector<int>{21, 2}), effects.ids());
    EXPECT_FALSE(cw.game()->GetDirectionView()) << "the list of the selected clue, row 1's";
    EXPECT_EQ(2, cw.widget()->GetClueListPos()) << "the button does not reset the scroll";
    // The keyboard takes its length from the selected clue's answer, a full row of ten letters,
    // and not from the down list that was on view.
    EXPECT_EQ(10, cw.keyboard()->GetMaxStringLength());
}

TEST(CrosswordWidget, AGridPressSelectsTheCellsWords) {
    CrosswordScreen cw(cwfixture::batRoads());
    cw.closeIntro();
    EffectRecorder effects;
    struct Step {
        int cell;
        int clue;
    };
    // Cell 0 is shared by BAT (0) and BAR (1), cell 12 by ROADS (3) and TOAD (2). BAT is selected
    // at first, so pressing cell 0 moves to BAR and a second press moves back. From BAT, cell 12
    // gives ROADS, then TOAD. Cell 3 is a block and leaves TOAD selected. The order matters, since
    // each result depends on the clue selected before it.
    for (const Step& s : std::vector<Step>{{0, 1}, {0, 0}, {12, 3}, {12, 2}, {3, 2}}) {
        cw.play(CrosswordScreen::click(cw.cellX(s.cell), cw.cellY(s.cell)));
        EXPECT_EQ(s.clue, cw.game()->GetSelectedClue()) << "cell " << s.cell;
        // The clue list on view follows the selected word, so it turns to the down list for BAR
        // and TOAD.
        EXPECT_EQ(cw.game()->GetWordDirection(s.clue), cw.game()->GetDirectionView()) << "cell " << s.cell;
    }
    EXPECT_EQ(5, count(effects.ids(), 25)) << "blocks too";
    // Twelve pixels left of the first cell's position is off the grid. TOAD must stay selected,
    // where a hit on cell 0 would have changed the clue.
    cw.play(CrosswordScreen::click(cw.cellX(0) - 12, cw.cellY(0)));
    EXPECT_EQ(2, cw.game()->GetSelectedClue()) << "a press beside the grid";
}

TEST(CrosswordWidget, TypingAndConfirmPlaceTheAnswerOnlyWhenPressAndReleaseAreOnTheBox) {
    CrosswordScreen cw(cwfixture::batRoads());
    ScreenSignals signals(cw.screen);
    cw.closeIntro();
    cw.play(CrosswordScreen::clickLine(0));  // BAT is selected: its answer opens
    ASSERT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
    cw.play(cw.type("BAX"));
    EXPECT_STREQ("BAX", cw.keyboard()->GetString());
    // The click puts the cursor before the third letter, and the T typed there replaces the X
    // instead of pushing it along: BAX becomes BAT.
    cw.play(CrosswordScreen::click(CrosswordScreen::answerX(2), CrosswordScreen::answerY()) + cw.type("T"));
    EXPECT_STREQ("BAT", cw.keyboard()->GetString()) << "a press on a cell puts the cursor before it";

    const int cx = CrosswordScreen::confirmX(), cy = CrosswordScreen::boxY();
    // Two incomplete clicks: pressed on the box and let go elsewhere, then the other way round.
    // Neither may place the word, leave answer entry or send a signal.
    cw.play(press(cx, cy) + release(200, 200));
    cw.play(press(200, 200) + release(cx, cy));
    EXPECT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
    EXPECT_EQ("   ", cells(cw.game(), 0, 3)) << "nothing placed";
    EXPECT_EQ("", signals.got);

    // Starts recording only now, so that the one sound 2 counted below belongs to the completed
    // click.
    EffectRecorder effects;
    cw.play(CrosswordScreen::clickConfirm());
    EXPECT_EQ("V", signals.got);
    EXPECT_EQ("BAT", cells(cw.game(), 0, 3));
    EXPECT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState());
    EXPECT_EQ(1, count(effects.ids(), 2));
}

TEST(CrosswordWidget, TheBackBoxLeavesWithoutPlacingAndKeepsWhatWasTyped) {
    CrosswordScreen cw(cwfixture::batRoads());
    cw.closeIntro();
    cw.play(CrosswordScreen::clickLine(0) + cw.type("BA"));
    EffectRecorder effects;
    cw.play(press(CrosswordScreen::backX(), CrosswordScreen::boxY()) + release(200, 200));
    EXPECT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState()) << "released elsewhere";
    cw.play(CrosswordScreen::click(CrosswordScreen::backX(), CrosswordScreen::boxY()));
    EXPECT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState());
    EXPECT_EQ((std::vector<int>{0}), effects.ids());
    EXPECT_EQ("   ", cells(cw.game(), 0, 3));
    // The string always fills the answer's length, with spaces for letters not typed: BA in a
    // three-letter answer reads "BA ". Leaving by the back box does not clear it, while the grid
    // stays empty.
    EXPECT_STREQ("BA ", cw.keyboard()->GetString());
}

TEST(CrosswordWidget, TheMenuButtonPausesOnAPressAndAReleaseOnIt) {
    CrosswordScreen cw(cwfixture::batRoads());
    ScreenSignals signals(cw.screen);
    cw.closeIntro();
    const int mx = CrosswordScreen::menuX(), my = CrosswordScreen::buttonsY();
    cw.play(press(mx, my));
    EXPECT_EQ("", signals.got);
    // Finishes the first press away from the button, then presses away from it and lets go on it.
    // Both halves must be on the button for the pause signal.
    cw.play(release(300, 300) + press(300, 300) + release(mx, my));
    EXPECT_EQ("", signals.got) << "press and release must both be on it";
    EffectRecorder effects;
    cw.play(press(mx, my) + release(mx, my));
    EXPECT_EQ("P", signals.got);
    EXPECT_EQ((std::vector<int>{0}), effects.ids());
}

TEST(CrosswordWidget, HintsInAnswerEntryOnlyInTheModesThatHaveThem) {
    // One mode with hints and one without. The count is read before the click and compared after
    // it, so the test does not depend on the number it starts from.
    for (int mode : {QL_GAMEMODE_TOURNAMENT, QL_GAMEMODE_FASTANDFUN}) {
        CrosswordScreen cw(cwfixture::batRoads(), mode);
        cw.closeIntro();
        cw.play(CrosswordScreen::clickLine(0));
        const int hints = cw.game()->GetHintsUsed();
        cw.play(CrosswordScreen::click(CrosswordScreen::hintX(), CrosswordScreen::buttonsY()));
        EXPECT_EQ(mode == QL_GAMEMODE_TOURNAMENT ? hints + 1 : hints, cw.game()->GetHintsUsed()) << "mode " << mode;
    }
}

// A full grid outside Head to Head is swept column by column (1.0 s, sound 23 each tick), then
// after 2.0 s and 2.0 s more a wrong letter goes and play goes on, or the game is over.
TEST(CrosswordWidget, TheScanOfAFullGridTakesWrongLettersOutOrEndsTheGame) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        CrosswordScreen cw(cwfixture::batRoads(), QL_GAMEMODE_QUICKBLAST);
        ScreenSignals signals(cw.screen);
        cw.closeIntro();
        QLCrossword* game = cw.game();
        for (auto [w, answer] : std::vector<std::pair<int, const char*>>{{0, "BAT"}, {1, "BAR"}, {2, "TOAD"}}) {
            // GetFirstCell and GetDirection describe the selected clue, so the selection has to
            // come before the placing. For TOAD they give cell 2 and down, which fills cells 2, 7,
            // 12 and 17.
            game->SelectClue(w);
            game->PlaceWord(answer, game->GetFirstCell(), game->GetDirection() ? DIR_VERTICAL : DIR_HORIZONTAL);
        }
        game->SelectClue(3);
        // ROAMS differs from ROADS in its fourth letter only, which lies in cell 10 + 3 = 13. No
        // other word crosses that cell, so the other three answers stay right.
        game->PlaceWord(right ? "ROADS" : "ROAMS", 10, DIR_HORIZONTAL);
        // Placing the words by hand has already sent entry signals; clearing them leaves the end
        // of the scan as the only source for the check below.
        signals.got.clear();
        EffectRecorder effects;
        // The first tick finds the grid full and starts the scan without a sweep sound. The three
        // ticks that follow then give exactly three.
        cw.driver.run(1);
        EXPECT_EQ(QLCrosswordWidget::STATE_SCAN, cw.widget()->GetState());
        const float time = cw.screen.GetTime();
        cw.driver.run(3);
        EXPECT_EQ(3, count(effects.ids(), 23));
        // Cell 5 is the start of the second row, so it lies in the first column, where the sweep
        // begins.
        EXPECT_EQ(QLCrosswordWidget::SCAN_LIT, cw.widget()->GetScanMark(5)) << "the first column, lit";
        cw.driver.run(60);
        EXPECT_EQ(QLCrosswordWidget::SCAN_NONE, cw.widget()->GetScanMark(5)) << "the sweep is over";
        EXPECT_EQ(right ? QLCrosswordWidget::SCAN_NONE : QLCrosswordWidget::SCAN_WRONG, cw.widget()->GetScanMark(13));
        EXPECT_NEAR(60, count(effects.ids(), 23), 1) << "every tick of the 1.0 s sweep";
        EXPECT_EQ(time, cw.screen.GetTime()) << "the clock stands during the scan";
        // A press during the scan does nothing.
        cw.play(CrosswordScreen::clickLine(1));
        EXPECT_EQ(3, game->GetSelectedClue());
        // The sweep and the two waits take 1.0 + 2.0 + 2.0 s, or 300 ticks. With the 64 ticks
        // already run, these 240 go past the end.
        cw.driver.run(4 * 60);
        EXPECT_EQ(right ? "G" : "", signals.got);
        EXPECT_EQ(right ? 1 : 0, count(effects.ids(), 16));
        EXPECT_EQ(right ? 0 : 1, count(effects.ids(), 17));
        // After a right grid the widget stays in the scan state and the screen reports 4, the game
        // over. After a wrong one it goes back to the clue list with the M taken out, so the
        // player can fill that cell again.
        EXPECT_EQ(right ? QLCrosswordWidget::STATE_SCAN : QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState());
        EXPECT_EQ(right ? "ROADS" : "ROA S", cells(game, 10, 5));
        EXPECT_EQ(right ? 4 : 1, cw.screen.GetState());
    }
}

TEST(CrosswordWidget, HeadToHeadEndsARightGridAtOnceAndHoldsOnceAClockHasRunOut) {
    CrosswordScreen cw(cwfixture::batRoads(), QL_GAMEMODE_HEADTOHEAD);
    ScreenSignals signals(cw.screen);
    // The head to head data is reached through the active profile, so one must be chosen before
    // the pointer is fetched.
    QLProfileManager::SetActiveProfile(0);
    QLHeadToHeadData* h2h = QLProfileManager::GetActiveProfile()->GetHeadToHeadData();
    h2h->m_sprintMode = false;
    h2h->m_player1Time = 40;
    h2h->m_player2Time = 0;
    // This flag is what holds the panel open. The second player's time stays at 0 throughout the
    // test; clearing the flag alone lets the intro close.
    h2h->m_timeUp = true;
    EffectRecorder log;
    cw.closeIntro();
    EXPECT_TRUE(cw.screen.IsContinueScreenOpen()) << "the hold";
    EXPECT_EQ(0, count(log.text(), "QLSound::PlayMusic")) << "not even the music is asked for";
    // Under a second left shows as 0 but is still play.
    h2h->m_timeUp = false;
    cw.closeIntro();
    ASSERT_FALSE(cw.screen.IsContinueScreenOpen());
    EXPECT_LT(0, count(log.text(), "QLSound::PlayMusic"));

    QLCrossword* game = cw.game();
    for (auto [w, answer] : std::vector<std::pair<int, const char*>>{{0, "BAT"}, {1, "BAR"}, {2, "TOAD"}, {3, "ROADS"}}) {
        game->SelectClue(w);
        game->PlaceWord(answer, game->GetFirstCell(), game->GetDirection() ? DIR_VERTICAL : DIR_HORIZONTAL);
    }
    EXPECT_EQ("VVVV", signals.got);
    // Leaves only the closing tick in the log, so the check for no sound effects is not upset by
    // earlier clicks.
    log.clear();
    cw.driver.run(1);
    EXPECT_EQ("VVVVG", signals.got) << "no scan";
    EXPECT_NE(QLCrosswordWidget::STATE_SCAN, cw.widget()->GetState());
    EXPECT_EQ(0, count(log.text(), "QLSound::PlaySoundEffect"));
    cw.driver.run(1);
    EXPECT_EQ("VVVVGG", signals.got) << "on every tick the mode still listens";
}

// ---- Drawing -----------------------------------------------------------------------------------

namespace {

// The answer headings with a stray conversion each: printed as they stand.
const std::map<int, std::string> kHeadings = {{310, "%d Across %s"}, {311, "%d Down 100%"}};

} // namespace

// The clue list with a wrapped clue selected (lit on each of its lines), a used clue grey and no
// arrows; the grid with numbers only in empty cells; the Quick Blast clock of 6000 s.
TEST(CrosswordWidget, PlayGolden) {
    CrosswordScreen cw(wrappedRoads(), QL_GAMEMODE_QUICKBLAST);
    cw.closeIntro();
    QLCrossword* game = cw.game();
    // BAT is placed straight into the grid, which makes its clue the used one in the picture. The
    // click that follows is on a continuation line of ROADS, and the pointer is then moved away
    // from the list.
    game->PlaceWord("BAT", 0, DIR_HORIZONTAL);
    cw.play(CrosswordScreen::clickLine(2) + "point 600 460\nwait 1\n");
    ASSERT_EQ(3, game->GetSelectedClue());
    QLProfileManager::SetActiveProfile(0);
    // Set after the last scripted frame and just before the redraw, so no further play changes the
    // value that is drawn.
    QLProfileManager::GetActiveProfile()->m_hackTimer = 6000.0f;
    cw.driver.redraw();
    EXPECT_TRUE(cw.driver.matchesGolden("game/crossword_play"));
}

TEST(CrosswordWidget, ScanGolden) {
    CrosswordScreen cw(cwfixture::batRoads());
    cw.closeIntro();
    QLCrossword* game = cw.game();
    // Indexed by word: entry w is the answer for clue w. ROAMS puts the wrong letter into cell 13.
    const char* answers[] = {"BAT", "BAR", "TOAD", "ROAMS"};
    for (int w = 0; w < 4; ++w) {
        game->SelectClue(w);
        game->PlaceWord(answers[w], game->GetFirstCell(), game->GetDirection() ? DIR_VERTICAL : DIR_HORIZONTAL);
    }
    game->SelectClue(2);
    cw.driver.run(45);  // the sweep past the wrong letter, on the last column
    // These two pin the moment of the picture: cell 13 already marked wrong and cell 14, in the
    // last column, still lit. If the sweep's timing changes, they fail first and tell that apart
    // from a change in the drawing.
    ASSERT_EQ(QLCrosswordWidget::SCAN_WRONG, cw.widget()->GetScanMark(13));
    ASSERT_EQ(QLCrosswordWidget::SCAN_LIT, cw.widget()->GetScanMark(14));
    EXPECT_TRUE(cw.driver.matchesGolden("game/crossword_scan"));
}

// Answer entry on the keyboard of each layout: typed letters, a hinted (locked) cell, the cursor
// cell, the headings printed plainly.
TEST(CrosswordWidget, AnswerEntryGoldens) {
    struct Case {
        const char* golden;
        qtools::CrosswordRecord record;
        int language;
        int word;
        std::string typed;
    };
    // Three rows of four: PAÑO fills the first row and OJO goes down from its last cell, sharing
    // the O. Accented letters are single Latin-1 bytes, 0xD1 for Ñ. A hex escape runs on over any
    // hex digit after it, so a letter from a to f straight after one would be swallowed.
    qtools::CrosswordRecord spanish = cwfixture::build(3, 4, {{0, false, "Se hace con lana o algod\xF3n", "PA\xD1O"}, {3, true, "\xD3rgano de la vista", "OJO"}});
    const Case cases[] = {
        {"game/crossword_answer_english", cwfixture::batRoads(), -1, 3, "RO"},
        {"game/crossword_answer_spanish", spanish, 4, 0, "PA\xD1"},
        {"game/crossword_answer_german", cwfixture::german(), 3, 1, "RU\xDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        CrosswordScreen cw(c.record, QL_GAMEMODE_TOURNAMENT, c.language, kHeadings);
        cw.closeIntro();
        cw.game()->SelectClue(c.word);
        // Opens the answer with the button, which works for whichever clue is selected, so the
        // case needs no position in a clue list.
        cw.play(CrosswordScreen::click(CrosswordScreen::resolveX(), CrosswordScreen::resolveY()) + cw.type(c.typed));
        ASSERT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
        // Only the English case types fewer than three letters, so only its picture has a hinted
        // cell. This needs a mode with hints, hence the tournament.
        if (c.typed.size() < 3) {
            cw.play(CrosswordScreen::click(CrosswordScreen::hintX(), CrosswordScreen::buttonsY()));
            ASSERT_EQ(1, cw.game()->GetHintsUsed());
        }
        // Brings the pointer to the same place in each case, whatever was clicked last, so that it
        // does not vary between the pictures.
        cw.play("point 600 200\nwait 1\n");
        EXPECT_TRUE(cw.driver.matchesGolden(c.golden));
    }
}

TEST(CrosswordWidget, IntroGolden) {
    CrosswordScreen cw(cwfixture::batRoads());
    // closeIntro is not called, so the panel is still open when the picture is taken.
    cw.play("point 330 420\nwait 1\n");
    EXPECT_TRUE(cw.driver.matchesGolden("game/crossword_intro"));
}
