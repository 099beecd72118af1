// The Wordsearch grid widget on its screen, driven by a scripted remote at 1/60 s a frame: the
// intro panel, the pointer on the grid (press, the 2-pixel drag rule, release on and off the
// grid), the menu and hint buttons, the end-of-game sweep and the Head to Head hold; and its
// drawing as golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "qlprofile.h"
#include "wordsearch_screen.h"

using namespace Tarko_lib;

namespace {

// The screen's signals as letters: G game over, V valid entry, I invalid entry, P pause, H help.
class ScreenSignals : public lHasSlots<> {
public:
    explicit ScreenSignals(QLWordsearchUI& screen) {
        screen.GameOverSignal.Connect(this, &ScreenSignals::Over);
        screen.ValidEntrySignal.Connect(this, &ScreenSignals::Valid);
        screen.InvalidEntrySignal.Connect(this, &ScreenSignals::Invalid);
        screen.GamePauseSignal.Connect(this, &ScreenSignals::Pause);
        screen.HelpSignal.Connect(this, &ScreenSignals::Help);
    }
    void Over() { got += 'G'; }
    void Valid() { got += 'V'; }
    void Invalid() { got += 'I'; }
    void Pause() { got += 'P'; }
    void Help() { got += 'H'; }
    std::string got;
};

int count(const std::vector<int>& ids, int id) { return (int)std::count(ids.begin(), ids.end(), id); }

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The column the sweep lights, -1 for none; -2 when the lit cells are not one whole column.
int litColumn(WordsearchScreen& ws) {
    const int cols = ws.record.cols, rows = ws.record.rows;
    int column = -1;
    for (int c = 0; c < cols; ++c) {
        int lit = 0;
        for (int r = 0; r < rows; ++r) lit += ws.widget()->IsCellLit(r * cols + c) ? 1 : 0;
        if (lit == 0) continue;
        if (lit != rows || column != -1) return -2;
        column = c;
    }
    return column;
}

} // namespace

TEST(WordsearchWidget, IntroIgnoresAPressHeldFromBeforeAndTheClockWaitsForContinue) {
    WordsearchScreen ws(wsfixture::eightDirections());
    EffectRecorder effects;
    // A is down over CONTINUE as the panel opens: letting it go is no click.
    ws.driver.play("point 320 267\npress A\nwait 5\nrelease A\nwait 10\n");
    EXPECT_TRUE(ws.screen.IsContinueScreenOpen());
    EXPECT_EQ(0.0f, ws.screen.GetTime());
    EXPECT_EQ(0, count(effects.ids(), 2));

    ws.play("click 320 267\n");
    EXPECT_FALSE(ws.screen.IsContinueScreenOpen());
    EXPECT_EQ(1, count(effects.ids(), 2));
    EXPECT_NE(std::string::npos, effects.text().find("CONTINUE\n"));
    // The clock starts with the frame after the click.
    const float closed = ws.screen.GetTime();
    ws.driver.run(30);
    EXPECT_NEAR(closed + 30.0f / 60.0f, ws.screen.GetTime(), 0.001f);
    EXPECT_LT(closed, 4.0f / 60.0f);
}

TEST(WordsearchWidget, HelpOnTheIntroPanelKeepsItOpen) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ScreenSignals signals(ws.screen);
    EffectRecorder effects;
    ws.play("wait 1\npoint 320 417\nwait 2\nclick 320 417\n");
    // Sound 1 as the pointer comes onto HELP, sound 2 for the click.
    EXPECT_EQ((std::vector<int>{1, 2}), effects.ids());
    EXPECT_EQ("H", signals.got);
    EXPECT_TRUE(ws.screen.IsContinueScreenOpen());
    EXPECT_EQ(0.0f, ws.screen.GetTime());
}

// A drag moves the selection only once the pointer lies 2 pixels inside the next cell, on every
// side of it.
TEST(WordsearchWidget, DragMovesTheSelectionOnlyTwoPixelsInsideACell) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ws.closeIntro();
    const int cw = WordsearchScreen::cellW(), ch = WordsearchScreen::cellH();
    const int left = (int)ws.widget()->GetGridOriginX(), top = (int)ws.widget()->GetGridOriginY();
    const int start = 4 * 9 + 4;  // column 4, row 4
    struct Case {
        const char* what;
        int x, y;
        int selection;
    } cases[] = {
        {"1 px into the cell to the right", left + 5 * cw + 1, ws.y(4), start},
        {"2 px into the cell to the right", left + 5 * cw + 2, ws.y(4), start + 1},
        {"1 px into the cell below", ws.x(4), top + 5 * ch + 1, start},
        {"2 px into the cell below", ws.x(4), top + 5 * ch + 2, start + 9},
        {"1 px inside the right edge of the cell to the left", left + 4 * cw - 1, ws.y(4), start},
        {"2 px inside the right edge of the cell to the left", left + 4 * cw - 2, ws.y(4), start - 1},
        {"1 px inside the bottom edge of the cell above", ws.x(4), top + 4 * ch - 1, start},
        {"2 px inside the bottom edge of the cell above", ws.x(4), top + 4 * ch - 2, start - 9},
    };
    for (const Case& c : cases) {
        ws.play("point " + at(ws.x(4), ws.y(4)) + "\npress A\nwait 1\npoint " + at(c.x, c.y) + "\nwait 1\n");
        EXPECT_EQ(start, ws.game()->GetStartSelection()) << c.what;
        EXPECT_EQ(c.selection, ws.game()->GetCurrentSelection()) << c.what;
        ws.play("wait 1\nrelease A\nwait 1\n");
        EXPECT_EQ(-1, ws.game()->GetStartSelection()) << c.what;
    }
}

TEST(WordsearchWidget, ReleaseOffTheGridFinishesAtTheLastSnappedCell) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ScreenSignals signals(ws.screen);
    ws.closeIntro();
    // ANT runs from (0, 0) to (2, 0); the pointer leaves the grid to the left before A comes up.
    ws.play("point " + at(ws.x(0), ws.y(0)) + "\npress A\nwait 1\npoint " + at(ws.x(2), ws.y(0)) +
                   "\nwait 1\npoint 20 " + std::to_string(ws.y(3)) + "\nwait 1\nrelease A\nwait 1\n");
    EXPECT_EQ("V", signals.got);
    EXPECT_TRUE(ws.game()->IsWordFound(0));
    EXPECT_EQ(0, ws.game()->GetNumErrors());
}

TEST(WordsearchWidget, MenuAndHintButtonsShareOneClickFlag) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ScreenSignals signals(ws.screen);
    ws.closeIntro();
    EffectRecorder effects;
    const std::string menu = at(WordsearchScreen::kMenuX, WordsearchScreen::kButtonsY);
    const std::string hint = at(WordsearchScreen::kHintX, WordsearchScreen::kButtonsY);

    // Pressed on the menu button, released on the hint button: the hint screen opens.
    ws.play("point " + menu + "\npress A\nwait 1\npoint " + hint + "\nwait 1\nrelease A\nwait 1\n");
    EXPECT_EQ(&ws.hint, ws.driver.layer("game")->GetTopUI());
    EXPECT_EQ("", signals.got);
    EXPECT_EQ((std::vector<int>{0}), effects.ids());
    ws.hint.PerformHintSignal(-1);
    ws.driver.layer("game")->RemoveUI(&ws.hint);

    // Pressed off the buttons and released on one: nothing.
    ws.play("point 300 470\npress A\nwait 1\npoint " + menu + "\nwait 1\nrelease A\nwait 1\n");
    EXPECT_EQ("", signals.got);
    // A click on the menu button asks for the pause.
    ws.play("click " + menu + "\n");
    EXPECT_EQ("P", signals.got);
    EXPECT_EQ(&ws.screen, ws.driver.layer("game")->GetTopUI());
}

TEST(WordsearchWidget, WithoutHintsTheHintButtonIsNeitherDrawnNorClickable) {
    // Fast and Fun has no hints.
    WordsearchScreen ws(wsfixture::eightDirections(), QL_GAMEMODE_FASTANDFUN);
    ScreenSignals signals(ws.screen);
    ws.closeIntro();
    ws.play("click " + at(WordsearchScreen::kHintX, WordsearchScreen::kButtonsY) + "\npoint 300 300\nwait 1\n");
    EXPECT_EQ(&ws.screen, ws.driver.layer("game")->GetTopUI());
    EXPECT_EQ(0x000000u, ScreenDriver::pixel(WordsearchScreen::kHintX, WordsearchScreen::kButtonsY));
    EXPECT_NE(0x000000u, ScreenDriver::pixel(WordsearchScreen::kMenuX, WordsearchScreen::kButtonsY));
    ws.play("click " + at(WordsearchScreen::kMenuX, WordsearchScreen::kButtonsY) + "\n");
    EXPECT_EQ("P", signals.got);
}

// The last word found: a sweep of one column a frame with sound 23 on every frame of its 1.0 s,
// then 2.0 s later the game over and then a valid entry; the clock and the pointer stand still
// from the completing find on.
TEST(WordsearchWidget, LastWordSweepsThenEndsTheGame) {
    WordsearchScreen ws(rulesfixtures::sharedStart());
    ScreenSignals signals(ws.screen);
    ws.closeIntro();
    ws.play(ws.findWord(0));
    EXPECT_EQ("V", signals.got);
    EffectRecorder effects;
    ws.play(ws.findWord(1), 0);
    ASSERT_TRUE(ws.widget()->IsScanning());
    EXPECT_EQ(4, ws.screen.GetState());
    EXPECT_EQ("V", signals.got) << "finding the last word emits nothing at once";
    const float time = ws.screen.GetTime();
    const int before = count(effects.ids(), 23);

    std::vector<int> columns;
    int sweepFrames = 0, overAt = -1;
    for (int frame = 0; frame < 240 && overAt < 0; ++frame) {
        ws.driver.frame();
        columns.push_back(litColumn(ws));
        if (count(effects.ids(), 23) > before + sweepFrames) ++sweepFrames;
        if (signals.got.size() > 1) overAt = frame;
    }
    EXPECT_EQ("VGV", signals.got);
    // The sweep has run for a frame or two already when the script ends.
    EXPECT_NEAR(60, sweepFrames + before, 2);
    EXPECT_NEAR(180, overAt + before, 3);
    // Left to right, one whole column at a time, never more than one step a frame; then nothing.
    int last = -1;
    for (int c : columns) {
        ASSERT_NE(-2, c);
        if (c >= 0) {
            EXPECT_TRUE(c == last || c == last + 1) << c << " after " << last;
            last = c;
        }
    }
    EXPECT_EQ(ws.record.cols - 1, last);
    EXPECT_EQ(-1, columns.back());
    EXPECT_EQ(time, ws.screen.GetTime());

    effects.clear();
    ws.play("click " + at(ws.x(0), ws.y(0)) + "\n", 30);
    EXPECT_EQ(-1, ws.game()->GetStartSelection());
    EXPECT_EQ(0, count(effects.ids(), 25));
    EXPECT_EQ("VGV", signals.got);
}

// A puzzle resumed from a block that marks every word found is over at its first tick, once:
// no sweep follows to end it again.
TEST(WordsearchWidget, AResumedPuzzleAlreadyCompleteEndsOnce) {
    WordsearchScreen ws(rulesfixtures::sharedStart());
    ScreenSignals signals(ws.screen);
    std::vector<u8> block(210, 0);
    const int size = ws.screen.SavePuzzleState(block.data(), (int)block.size());
    ASSERT_GT(size, 2);
    block[0] = block[1] = 1;
    ASSERT_EQ(1, ws.screen.LoadPuzzleState(block.data(), size));
    ws.closeIntro();
    ws.driver.run(300);
    EXPECT_EQ("G", signals.got);
}

// In Head to Head without the sprint, once a clock has run out, the widget does nothing but draw;
// under a second left (0 whole seconds) is still play.
TEST(WordsearchWidget, HeadToHeadHoldsOnceAClockHasRunOut) {
    WordsearchScreen ws(wsfixture::eightDirections(), QL_GAMEMODE_HEADTOHEAD);
    QLProfileManager::SetActiveProfile(0);
    QLHeadToHeadData* h2h = QLProfileManager::GetActiveProfile()->GetHeadToHeadData();
    h2h->m_sprintMode = false;
    h2h->m_player1Time = 40;
    h2h->m_player2Time = 0;
    h2h->m_timeUp = true;
    ws.closeIntro();
    EXPECT_TRUE(ws.screen.IsContinueScreenOpen());
    h2h->m_timeUp = false;
    ws.closeIntro();
    ASSERT_FALSE(ws.screen.IsContinueScreenOpen());

    h2h->m_timeUp = true;
    const float time = ws.screen.GetTime();
    ws.play("point " + at(ws.x(0), ws.y(0)) + "\npress A\nwait 3\n");
    EXPECT_EQ(-1, ws.game()->GetStartSelection());
    EXPECT_EQ(time, ws.screen.GetTime());
    // In the sprint the clocks do not hold it (the match marks a clock run out only in a
    // Marathon).
    h2h->m_sprintMode = true;
    h2h->m_timeUp = false;
    ws.play("wait 1\nrelease A\nwait 1\nclick " + at(ws.x(0), ws.y(0)) + "\n", 0);
    EXPECT_GT(ws.screen.GetTime(), time);

    // The status shows both players, the one to play in yellow, in place of the clock.
    snprintf(h2h->m_player1Name, sizeof h2h->m_player1Name, "ANNA");
    snprintf(h2h->m_player2Name, sizeof h2h->m_player2Name, "BEN");
    h2h->m_sprintMode = false;
    h2h->m_player1Time = 75;
    h2h->m_player2Time = 9;
    h2h->m_player1Active = false;
    ws.driver.redraw();
    EXPECT_TRUE(ws.driver.matchesGolden("game/wordsearch_headtohead"));
}

// Every word of a puzzle found by the script alone, from the intro panel to the game over, each
// from either end; the capsules of the eight directions look the same either way.
TEST(WordsearchWidget, ScriptFindsEveryWordFromIntroToGameOver) {
    for (bool backwards : {false, true}) {
        WordsearchScreen ws(wsfixture::eightDirections());
        ScreenSignals signals(ws.screen);
        std::string script = "wait 1\nclick 320 267\n";
        for (int i = 0; i < (int)ws.record.words.size(); ++i) script += ws.findWord(i, backwards);
        script += "point 620 470\n";
        ws.play(script, 200);
        EXPECT_EQ("VVVVVVVGV", signals.got) << (backwards ? "backwards" : "forwards");
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(ws.game()->IsWordFound(i)) << i;
        EXPECT_EQ(4, ws.screen.GetState());
        EXPECT_EQ(0, ws.game()->GetNumErrors());
        EXPECT_TRUE(ws.driver.matchesGolden("game/wordsearch_directions")) << (backwards ? "backwards" : "forwards");
    }
}

TEST(WordsearchWidget, IntroPanelGolden) {
    WordsearchScreen ws(wsfixture::eightDirections());
    ws.play("point 330 270\nwait 1\n");
    EXPECT_TRUE(ws.driver.matchesGolden("game/wordsearch_intro"));
}

// Three short words and a long one: the short ones two to a line with the third alone, the long
// one on the next line; a found word, two hint cells and a selection being dragged.
TEST(WordsearchWidget, MidGameGolden) {
    WordsearchScreen ws(wsfixture::oddShortWords());
    ws.closeIntro();
    ws.play(ws.findWord(0));
    QLProfile::GetRandomGen().seed(7);
    ws.game()->Hint(2);
    ASSERT_GE(ws.game()->GetHintPositions(1), 0);
    // VOLE runs diagonally from (0, 2); the selection is held halfway.
    ws.play("point " + at(ws.x(0), ws.y(2)) + "\npress A\nwait 1\npoint " + at(ws.x(2), ws.y(4)) + "\nwait 1\n");
    EXPECT_EQ(4 * 12 + 2, ws.game()->GetCurrentSelection());
    EXPECT_TRUE(ws.driver.matchesGolden("game/wordsearch_midgame"));
}
