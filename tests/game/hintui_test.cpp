// The hint screen "hint_main" opened as a puzzle screen opens it, on the screen driver: which
// kinds it offers, one answer per opening, back, help texts by puzzle type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qlgametypes.h"
#include "qlhelpui.h"
#include "qlhintui.h"
#include "qlmenuwidget.h"
#include "report_capture.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

class Answers : public lHasSlots<> {
public:
    void On(int kind) { got.push_back(kind); }
    std::vector<int> got;
};

// The hint screen registered, and a puzzle's way of opening it.
class HintScreen {
public:
    HintScreen() {
        driver.disc.addTexts();
        driver.disc.addEffects();
        uifixture::addUi(driver.disc);
        driver.start();
        driver.add("hint_main", &hint);
        layer = driver.layer("game");
    }
    void open(int type, std::vector<int> counts) {
        hint.SetPuzzleType(type);
        hint.SetPuzzleDifficulty(1);
        hint.SetHintsLeft(counts.data());
        hint.PerformHintSignal.Connect(&answers, &Answers::On);
        layer->PushUI(&hint);
        driver.run(1);
    }
    bool showing() const { return layer->GetTopUI() == &hint; }
    // A script's first frame is missed once the driver has drawn: wait it out.
    void play(const std::string& script) { driver.play("wait 1\n" + script); }
    // The centre of the visible row at an index: rows 270 x 40, 50 apart, in the left half, the
    // three kinds' room centred down the screen (a disabled row shows none).
    static std::string row(int index) { return "160 " + std::to_string((480 - 50 * 3) / 2 + 50 * index + 20); }
    lMenuNode* node(int index) { return hint.GetWidget()->GetMenu()->GetNodeById(index); }

    QLHintUI hint;
    ScreenDriver driver;
    lUILayer* layer = nullptr;
    Answers answers;
};

} // namespace

TEST(HintUI, OffersOnlyKindsWithHintsLeftAndAnswersOncePerOpening) {
    HintScreen s;
    s.open(QL_PUZZLE_SUDOKU, {0, 2, 1});
    QLMenuWidget* widget = s.hint.GetWidget();
    EXPECT_TRUE(widget->IsItemDisabled(49));
    EXPECT_FALSE(widget->IsItemDisabled(50));
    EXPECT_EQ(1, s.node(48)->m_currentChild) << "the highlight starts on kind 1";
    EXPECT_STREQ("T530 2", widget->m_hintRemainText.CStr());

    // Two rows: kinds 1 and 2. Kind 2 is chosen: one answer, and the screen is gone.
    s.play("click " + HintScreen::row(1) + "\n");
    EXPECT_EQ(std::vector<int>{2}, s.answers.got);
    EXPECT_FALSE(s.showing());
    s.hint.OnSelect(51);
    s.hint.OnSelect(50);
    EXPECT_EQ(std::vector<int>{2}, s.answers.got) << "one answer per opening";

    // Opened again with all three (the pointer off the rows): the highlight moves back to kind
    // 0, which is offered.
    s.play("point 600 40\n");
    s.open(QL_PUZZLE_SUDOKU, {1, 1, 1});
    EXPECT_FALSE(widget->IsItemDisabled(49));
    EXPECT_EQ(0, s.node(48)->m_currentChild);
    s.play("click " + HintScreen::row(0) + "\n");
    EXPECT_EQ((std::vector<int>{2, 0}), s.answers.got);
}

TEST(HintUI, WithoutHintsOnlyBackAnswersAndItClearsTheSudokuHelp) {
    HintScreen s;
    s.open(QL_PUZZLE_SUDOKU, {0, 0, 0});
    for (int item : {49, 50, 51}) EXPECT_TRUE(s.hint.GetWidget()->IsItemDisabled(item));
    EXPECT_EQ(0, s.node(48)->m_currentChild);
    // A disabled kind chosen anyway keeps the screen open on its root.
    s.hint.OnSelect(50);
    EXPECT_TRUE(s.answers.got.empty());
    EXPECT_EQ(48, s.hint.GetWidget()->GetMenu()->GetCurrentNode()->m_menuIdx);
    EXPECT_TRUE(s.showing());

    ReportCapture log;
    s.play("click 64 440\n");  // the back button, 88 x 40 at (20, 420)
    EXPECT_EQ(std::vector<int>{-1}, s.answers.got);
    EXPECT_FALSE(s.showing());
    EXPECT_NE(std::string::npos, log.text().find("Help hack: 0\n"));
}

// The help screen shows its dark Sudoku texts only while the hint screen is open over a Sudoku:
// leaving it, by a choice as by back, puts the light texts back for the help opened later.
TEST(HintUI, LeavingEitherWayEndsTheSudokuHelp) {
    const std::string ways[] = {"click " + HintScreen::row(1) + "\n", "click 64 440\n"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        std::unique_ptr<QLHelpUI> help;  // outlives the driver, which unregisters it
        HintScreen s;
        help = std::make_unique<QLHelpUI>(s.driver.world());
        s.driver.add("help_menu", help.get());
        s.open(QL_PUZZLE_SUDOKU, {1, 1, 1});
        s.play(way);
        ASSERT_FALSE(s.showing());
        s.driver.push("main", "help_menu", help.get());
        EXPECT_EQ(0xFFFFFFFFu, help->m_menuWidget->m_textNormalColour);
    }
}

TEST(HintUI, PuzzleTypePicksTheKindsHelpTexts) {
    struct Case {
        int type;
        std::vector<int> help;  // nodes 49, 50, 51
        bool sudoku;
    } cases[] = {
        {QL_PUZZLE_WORDSEARCH, {203, 204, 205}, false},
        {QL_PUZZLE_FITWORD, {184, 185, 186}, false},
        {QL_PUZZLE_CROSSWORD, {184, 185, 186}, false},  // another type keeps the last
        {QL_PUZZLE_SUDOKU, {238, 239, 240}, true},
        {QL_PUZZLE_SPELLOUT, {238, 239, 240}, false},
    };
    HintScreen s;
    for (const Case& c : cases) {
        ReportCapture log;
        s.open(c.type, {1, 1, 1});
        for (int k = 0; k < 3; ++k) EXPECT_EQ(c.help[(size_t)k], s.node(49 + k)->m_helpId) << c.type;
        EXPECT_EQ(c.sudoku ? 0xFF000000u : 0xFFFFFFFFu, s.hint.GetWidget()->m_textNormalColour) << c.type;
        EXPECT_NE(std::string::npos, log.text().find(c.sudoku ? "Help hack: 1\n" : "Help hack: 0\n")) << c.type;
        s.layer->RemoveUI(&s.hint);
    }
}

TEST(HintUI, DeinitTwiceReleasesOnce) {
    HintScreen s;
    s.hint.Deinit();
    EXPECT_EQ(nullptr, s.hint.GetWidget());
    s.hint.Deinit();
    EXPECT_EQ(nullptr, s.hint.GetScreen());
}
