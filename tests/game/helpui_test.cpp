// The help screen on the screen driver: the page records, every topic stepped page by page with
// the pointer, back by mode, the way out over a puzzle screen, and a help page as drawn.
//
// Rows (list mode, 270 x 40, 50 apart) centre at x 160: the help root's four at y 160-310, the
// puzzle list's four at 160-310, the mode list's five at 135-335, a page root's three at
// 185-285; the next-page arrow of the highlighted paged row centres at (480, 345), back at
// (64, 440).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qlgameworld.h"
#include "qllanguage.h"
#include "qlhelpui.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "report_capture.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

using Pages = std::vector<int>;

struct Topic {
    const char* name;
    int id, title;
    Pages lists[3];
};

const Topic kPuzzles[] = {
    {"Crossword", 54, 54, {{148, 187, 188}, {152, 153, 154}, {162}}},
    {"Fitword", 55, 56, {{166, 167, 187, 188}, {172, 173, 174, 175}, {184, 185, 186}}},
    {"Wordsearch", 56, 58, {{189, 190}, {194, 195, 196}, {203, 204, 205}}},
    {"Sudoku", 57, 60, {{206, 207, 208}, {218, 219, 220, 221, 223, 224, 225, 226}, {238, 239, 240}}},
};
const Topic kModes[] = {
    {"Tournament", 59, 44, {{241}, {242, 243, 244, 245}, {246, 247, 248, 249}}},
    {"Quick Blast", 60, 46, {{250}, {251, 252, 253, 254}, {255, 256, 257, 258, 259}}},
    {"Simply Puzzle", 61, 48, {{260}, {261}, {262}}},
    {"Fast and Fun", 62, 50, {{263}, {264, 265, 266, 267}, {268}}},
    {"Head to Head", 63, 52, {{269}, {270, 271, 272, 273, 274, 275, 276, 277, 278}, {279, 280}}},
};

const char* const kLongPage =
    "Point at a square and press A to select it, then pick a number from the pad on the right. "
    "Pencil marks keep the candidates you are not yet sure of.";

std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string Point(int x, int y) { return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\n"; }
const std::string kBack = Click(64, 440);
const std::string kNextPage = Click(480, 345);

// Writes the widget's signals down as the menu tests do ("S57", "H53", "C66:2", "B").
class SignalLog : public lHasSlots<> {
public:
    void Listen(QLMenuWidget* w) {
        w->SignalSelect.Connect(this, &SignalLog::OnSelect);
        w->SignalHighlight.Connect(this, &SignalLog::OnHighlight);
        w->SignalStateChange.Connect(this, &SignalLog::OnStateChange);
        w->SignalBack.Connect(this, &SignalLog::OnBack);
    }
    void OnSelect(int i) { Add("S" + std::to_string(i)); }
    void OnHighlight(int i) { Add("H" + std::to_string(i)); }
    void OnStateChange(int i, int s) { Add("C" + std::to_string(i) + ":" + std::to_string(s)); }
    void OnBack() { Add("B"); }
    void Add(const std::string& e) { text += (text.empty() ? "" : " ") + e; }
    std::string text;
};

// A screen of one empty widget, standing for the puzzle screen or the pause menu.
class StubScreen : public lUI {
public:
    ~StubScreen() override { delete m_root; }
    void Init() override { m_root = new lUIWidget; }
    void Deinit() override {}
    void Activate(lUILayer*) override {}
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_root; }
    void Tick(float) override {}
    lUIWidget* m_root = nullptr;
};

class StubMode : public QLSubGame {
public:
    void Init() override {}
    void Deinit() override {}
    void Activate() override {}
    void Deactivate() override {}
    void Tick(float) override {}
    lUIWidget* GetScreen() override { return nullptr; }
    void ResumePuzzle() override { ++m_resumed; }
    int m_resumed = 0;
};

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_driver.disc.addTexts();
        // UK English with one page long enough to wrap on the help panel.
        std::vector<qtools::TextEntry> entries;
        for (int id = 0; id < FixtureDisc::kTextCount; ++id)
            entries.push_back({std::to_string(id), id == 220 ? kLongPage : FixtureDisc::text(id), 0});
        const int uk = qtools::kGameLanguages[QL_LANGUAGE_UK_ENGLISH].textLanguageId;
        m_driver.disc.write(std::string("wii/") + FixtureDisc::kTextFiles[QL_LANGUAGE_UK_ENGLISH],
                            qtools::writeTextTable(qtools::kTextLanguageNames[uk], entries, qtools::TextBody::Compressed));
        uifixture::addUi(m_driver.disc);
        m_driver.start();
        m_help = std::make_unique<QLHelpUI>(m_driver.world());
        m_driver.add("help_menu", m_help.get());
    }
    void TearDown() override { WiiSudokuHelpHack(false); }
    void Open() {
        m_driver.push("main", "help_menu", m_help.get());
        ASSERT_TRUE(m_driver.play("point 630 5\n", 0));
    }
    lMenuNode* Node(int i) const { return m_help->m_nodes->GetNode(i); }
    lMenuNode* Current() const { return m_help->m_menuWidget->GetMenu()->GetCurrentNode(); }

    // Screens before the driver, which goes first and unregisters them.
    std::unique_ptr<StubScreen> m_game, m_pause;
    std::unique_ptr<QLHelpUI> m_help;
    ScreenDriver m_driver;
};

TEST_F(HelpTest, RecordsGiveEachPageRootItsTitleAndPageCounts) {
    EXPECT_EQ(3, Node(73)->m_numStates) << "hint pages";
    EXPECT_EQ(3, Node(72)->m_numStates) << "profile pages";
    EXPECT_FALSE(m_help->m_menuWidget->m_bShowHelp);
    EXPECT_TRUE(m_help->m_menuWidget->m_bAllowBackAtRoot);
    struct Family {
        const Topic* topics;
        int count, root, mode;
    };
    for (const Family& f : {Family{kPuzzles, 4, 64, 1}, Family{kModes, 5, 68, 2}}) {
        for (int t = 0; t < f.count; ++t) {
            const Topic& topic = f.topics[t];
            SCOPED_TRACE(topic.name);
            Node(f.root + 2)->m_currentState = 1;
            m_help->OnSelect(topic.id);
            EXPECT_EQ(f.mode, m_help->m_helpMode);
            EXPECT_EQ(topic.id, m_help->m_helpId);
            EXPECT_EQ(Node(f.root), Current());
            EXPECT_EQ(topic.title, Node(f.root)->m_scriptId);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ((int)topic.lists[k].size(), Node(f.root + 1 + k)->m_numStates);
                EXPECT_EQ(0, Node(f.root + 1 + k)->m_currentState);
            }
        }
    }
    // Other indices change nothing.
    m_help->OnSelect(53);
    EXPECT_EQ(Node(68), Current());
    EXPECT_EQ(2, m_help->m_helpMode);
}

// Every topic stepped with the pointer to its last page: each step names the page on show, and
// only on the node that changed (the lists have different lengths).
TEST_F(HelpTest, EveryTopicSteppedToItsLastPage) {
    Open();
    struct Family {
        const Topic* topics;
        int count, listY, firstRowY;
    };
    for (const Family& f : {Family{kPuzzles, 4, 160, 160}, Family{kModes, 5, 210, 135}}) {
        ASSERT_TRUE(m_driver.play(Click(160, f.listY)));
        for (int t = 0; t < f.count; ++t) {
            const Topic& topic = f.topics[t];
            SCOPED_TRACE(topic.name);
            ASSERT_TRUE(m_driver.play(Click(160, f.firstRowY + 50 * t)));
            const int root = Current()->m_menuIdx;
            for (int k = 0; k < 3; ++k) {
                lMenuNode* page = Node(root + 1 + k);
                ASSERT_TRUE(m_driver.play(Point(160, 185 + 50 * k)));
                EXPECT_EQ(topic.lists[k][0], page->m_helpId) << "the first page on highlight";
                for (size_t p = 1; p < topic.lists[k].size(); ++p) {
                    ASSERT_TRUE(m_driver.play(kNextPage));
                    EXPECT_EQ((int)p, page->m_currentState);
                    EXPECT_EQ(topic.lists[k][p], page->m_helpId);
                }
                ASSERT_TRUE(m_driver.play(kNextPage));
                EXPECT_EQ((int)topic.lists[k].size() - 1, page->m_currentState) << "no page past the last";
            }
            EXPECT_EQ(-1, Node(72)->m_helpId);
            EXPECT_EQ(-1, Node(73)->m_helpId);
            ASSERT_TRUE(m_driver.play(kBack));
        }
        ASSERT_TRUE(m_driver.play(kBack));
        EXPECT_EQ(Node(52), Current());
    }
    // Profiles and hints, on the root itself.
    for (auto [node, y, pages] : {std::tuple{72, 260, Pages{281, 282, 283}}, {73, 310, Pages{284, 285, 286}}}) {
        ASSERT_TRUE(m_driver.play(Click(160, y)));
        EXPECT_EQ(Node(52), Current()) << "a paged row is stepped, not entered";
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p], Node(node)->m_helpId);
            ASSERT_TRUE(m_driver.play(kNextPage));
        }
    }
    // The last page of Head to Head's how to play: 278, page 9 of 9.
    m_help->OnSelect(63);
    EXPECT_EQ(9, Node(70)->m_numStates);
    m_help->OnStateChange(70, 8);
    EXPECT_EQ(278, Node(70)->m_helpId);
    m_help->OnStateChange(69, 8);
    EXPECT_EQ(269, Node(69)->m_helpId) << "a state outside the node's list changes nothing";
}

// Back climbs by mode: pages to their list, lists to the root, the root out of the screen.
TEST_F(HelpTest, BackByMode) {
    Open();
    ASSERT_TRUE(m_driver.play(Click(160, 210) + Click(160, 235)));  // modes, Simply Puzzle
    EXPECT_EQ(Node(68), Current());
    EXPECT_EQ(48, Node(68)->m_scriptId);
    ASSERT_TRUE(m_driver.play(kBack));
    EXPECT_EQ(Node(58), Current());
    EXPECT_EQ(0, m_help->m_helpMode);
    EXPECT_EQ(-1, m_help->m_helpId);
    ASSERT_TRUE(m_driver.play(kBack));
    EXPECT_EQ(Node(52), Current());
    ASSERT_TRUE(m_driver.play(kBack));
    EXPECT_EQ(0, m_driver.layer("main")->GetNumUIs());

    // Opened again, it starts at the root, in the Sudoku colours while the hint screen asks.
    m_help->m_menuWidget->GetMenu()->SetNode(Node(64));
    m_help->m_helpMode = 1;
    {
        ReportCapture report;
        WiiSudokuHelpHack(true);
        EXPECT_EQ("Help hack: 1\n", report.text());
    }
    m_driver.layer("main")->PushUI(m_help.get());
    EXPECT_EQ(Node(52), Current());
    EXPECT_EQ(0, m_help->m_helpMode);
    EXPECT_EQ(0xFF000000u, m_help->m_menuWidget->m_textNormalColour);
    EXPECT_EQ(0xFF000000u, m_help->m_menuWidget->m_helpColour);
    WiiSudokuHelpHack(false);
    m_driver.layer("main")->RemoveUI(m_help.get());
    m_driver.layer("main")->PushUI(m_help.get());
    EXPECT_EQ(0xFFFFFFFFu, m_help->m_menuWidget->m_textNormalColour);
}

// Leaving help resumes the puzzle only when the puzzle screen lies just below it, once.
TEST_F(HelpTest, LeavingOverThePuzzleScreenResumesIt) {
    struct Case {
        const char* name;
        std::vector<const char*> below;
        bool mode;
        int resumed;
    };
    const Case cases[] = {
        {"over the puzzle", {"game"}, true, 1},
        {"over the pause menu", {"game", "pause_menu"}, true, 0},
        {"over the puzzle, no sub-game", {"GAME"}, false, 0},
        {"alone", {}, true, 0},
    };
    m_game = std::make_unique<StubScreen>();
    m_pause = std::make_unique<StubScreen>();
    m_driver.add("game", m_game.get());
    m_driver.add("pause_menu", m_pause.get());
    StubMode* mode = new StubMode;
    m_driver.addSubGame(mode, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver.world()->SetCurrentSubGame(c.mode ? 0 : -1);
        mode->m_resumed = 0;
        lUILayer* layer = m_driver.layer("main");
        for (const char* name : c.below) layer->PushUI(m_driver.ui()->FindUI(name));
        Open();
        ASSERT_TRUE(m_driver.play(kBack + "wait 3\n"));
        EXPECT_EQ(c.resumed, mode->m_resumed);
        EXPECT_EQ((int)c.below.size(), layer->GetNumUIs());
        while (layer->GetNumUIs() > 0) layer->RemoveUI(layer->GetTopUI());
    }
}

// The lists of puzzles and of modes stand beside the help panel as the root and every page do:
// each row, highlighted, shows the topic rows' help on it, where the right half was left empty.
TEST_F(HelpTest, ThePuzzleAndModeListsShowTheTopicHelpOnThePanel) {
    struct List {
        int y, first;
        std::vector<int> rows;  // the rows' y, top to bottom
    };
    const List lists[] = {{160, 54, {160, 210, 260, 310}}, {210, 59, {135, 185, 235, 285, 335}}};
    Open();
    for (const List& list : lists) {
        SCOPED_TRACE("the list at row y " + std::to_string(list.y));
        ASSERT_TRUE(m_driver.play(Click(160, list.y) + "wait 1\n"));
        for (size_t i = 0; i < list.rows.size(); ++i) {
            ASSERT_TRUE(m_driver.play(Point(160, list.rows[i])));
            EXPECT_EQ(list.first + (int)i, Current()->m_childList(Current()->m_currentChild)->m_menuIdx);
            const golden::Image frame = m_driver.capture();
            // The panel's corner, clear of the text centred on it (the screen is black there
            // without it).
            const uint8_t* corner = &frame.rgba[((size_t)160 * (size_t)frame.width + 340) * 4];
            EXPECT_NE(0, corner[0] + corner[1] + corner[2]) << "row " << i << ": the panel";
        }
        ASSERT_TRUE(m_driver.play(kBack));
    }
    EXPECT_EQ(Node(52), Current());
}

// A scripted walk to a page of Sudoku's help and back to the root, with the signals the widget
// raised on the way, and the page as drawn: its panel, its page arrows and its counter.
TEST_F(HelpTest, AWalkToASudokuPageAndBack) {
    SignalLog log;
    log.Listen(m_help->m_menuWidget);
    Open();
    // The page is shown from the tick after the select, so the pointer waits a frame for it.
    ASSERT_TRUE(m_driver.play(Click(160, 160) + Click(160, 310) + "wait 1\n" + Point(160, 235) + kNextPage + kNextPage));
    EXPECT_EQ(Node(64), Current());
    EXPECT_EQ(60, Node(64)->m_scriptId);
    EXPECT_EQ(220, Node(66)->m_helpId);
    EXPECT_TRUE(m_driver.matchesGolden("game/help_sudoku_page"));
    ASSERT_TRUE(m_driver.play(kBack + kBack));
    EXPECT_EQ(Node(52), Current());
    EXPECT_EQ("H53 H54 H57 S57 C65:0 H65 C66:0 H66 C66:1 C66:2 B H57 H53", log.text);
}

} // namespace
