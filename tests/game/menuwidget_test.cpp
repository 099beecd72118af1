// The list menu driven by a scripted pointer and A through the screen driver: who owns a
// press, the state arrows, back and help, disabled rows, the order of the reports, the select
// of a leaf, slots that move the menu, the debounce, and how the pages are drawn.
//
// Geometry on 640 x 480 with 270 x 40 rows 50 apart: list mode puts rows at x 25-295 from
// y0 = (480 - 50 x rows) / 2; button-scroll mode centres them (x 185-455) with 24 x 28 arrows
// 4 pixels inside; back and help are 88 x 40 at (20, 420) and (532, 420).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "menu_screen.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

class MenuWidgetTest : public ::testing::Test {
protected:
    // The screen on its layer; unless held, one frame with the pointer in the top-right corner,
    // away from every row.
    void Start(int root, const std::function<void(MenuScreen&)>& setUp = nullptr, bool settle = true) {
        m_screen = std::make_unique<MenuScreen>(root);
        m_driver = std::make_unique<ScreenDriver>();
        m_driver->disc.addTexts();
        uifixture::addUi(m_driver->disc);
        m_driver->start();
        m_driver->add("menu", m_screen.get());
        if (setUp) setUp(*m_screen);
        m_driver->push("main", "menu", m_screen.get());
        if (settle) {
            ASSERT_TRUE(m_driver->play("point 630 5\n", 0));
        }
    }
    void TearDown() override {
        m_driver.reset();
        m_screen.reset();
    }
    MenuScreen& screen() { return *m_screen; }
    ScreenDriver& driver() { return *m_driver; }
    int Count(const std::string& entry) const {
        return (int)std::count(m_screen->m_log.begin(), m_screen->m_log.end(), entry);
    }

    std::unique_ptr<MenuScreen> m_screen;
    std::unique_ptr<ScreenDriver> m_driver;
};

// The main menu's rows: 21-26 centred at y 110, 160, ..., 360.
TEST_F(MenuWidgetTest, ARowIsEnteredOnlyByTheReleaseOfThePressItTook) {
    struct Case {
        const char* name;
        const char* script;
        int entered;  // menu index selected afterwards, 0 none
    };
    const Case cases[] = {
        {"a click on row 2", "click 160 210\n", 23},
        {"pressed on row 2, released on row 3", "point 160 210\npress A\nwait 1\npoint 160 260\nwait 1\nrelease A\n", 0},
        {"wandering over row 3 and back", "point 160 210\npress A\nwait 1\npoint 160 260\nwait 1\npoint 160 210\nwait 1\nrelease A\n", 0},
        {"wandering over row 1 and back", "point 160 210\npress A\nwait 1\npoint 160 160\nwait 1\npoint 160 210\nwait 1\nrelease A\n", 23},
        {"pressed off the rows, released on row 2", "point 500 40\npress A\nwait 1\npoint 160 210\nwait 1\nrelease A\n", 0},
        {"between two rows", "click 160 135\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(20);
        ASSERT_TRUE(driver().play(std::string("wait 1\n") + c.script + "wait 3\n"));
        const int selects = (int)std::count_if(screen().m_log.begin(), screen().m_log.end(),
                                                [](const std::string& e) { return e[0] == 'S'; });
        if (c.entered) {
            EXPECT_EQ(screen().Node(c.entered), screen().Menu()->GetCurrentNode());
            // Reported on every tick from the one after the release on.
            EXPECT_EQ(Count("S" + std::to_string(c.entered)), selects);
            EXPECT_GE(selects, 3);
        } else {
            EXPECT_EQ(screen().Node(20), screen().Menu()->GetCurrentNode());
            EXPECT_EQ(0, selects) << screen().Log();
        }
        TearDown();
    }
}

// A press held from before the widget ticked is ignored until released; the next one works.
TEST_F(MenuWidgetTest, AHeldPressIsDebounced) {
    Start(20, nullptr, false);
    ASSERT_TRUE(driver().play("point 160 210\npress A\nwait 3\nrelease A\nwait 2\n"));
    EXPECT_EQ(screen().Node(20), screen().Menu()->GetCurrentNode());
    EXPECT_EQ(-1, screen().m_widget->m_itemDown);

    // Debounce on a widget that saw the press: its release does nothing either.
    ASSERT_TRUE(driver().play("point 160 260\npress A\nwait 1\n"));
    screen().m_widget->Debounce();
    ASSERT_TRUE(driver().play("wait 2\nrelease A\nwait 2\n"));
    EXPECT_EQ(screen().Node(20), screen().Menu()->GetCurrentNode()) << screen().Log();
    ASSERT_TRUE(driver().play("click 160 260\nwait 2\n"));
    EXPECT_EQ(screen().Node(24), screen().Menu()->GetCurrentNode());
}

// While a list menu ticks, the front end's music cue is the one asked for.
TEST_F(MenuWidgetTest, TheFrontEndMusicIsAskedFor) {
    Start(20);
    ReportCapture log;
    driver().run(1);
    EXPECT_NE(std::string::npos, log.text().find("QLSound::PlayMusic no.0")) << log.text();
}

// The options page (button-scroll mode) with volume rows: arrows step the state within its
// range with their sounds; the button of a row with states only highlights it.
TEST_F(MenuWidgetTest, ArrowsStepAStateWithinItsRange) {
    Start(26, [](MenuScreen& s) {
        s.Node(29)->m_bVolumeBars = true;
        s.Node(30)->m_bVolumeBars = true;
        s.Node(29)->m_currentState = 4;
    });
    EffectRecorder effects;
    ASSERT_TRUE(driver().play("wait 1\nclick 439 185\nclick 439 185\nclick 201 185\n"));
    EXPECT_EQ("C29:4 H29 C29:5 C29:4", screen().Log()) << "the second increase stops at 5";
    EXPECT_EQ((std::vector<int>{QL_SFX_FE_RIGHT_ARROW, QL_SFX_FE_LEFT_ARROW}), effects.ids());

    // Row 30 stands 24 lower for the bar of row 29; a press begun off every row may still step
    // it on its arrow, and moving there highlights it first.
    screen().m_log.clear();
    effects.clear();
    ASSERT_TRUE(driver().play("point 600 40\npress A\nwait 1\npoint 439 259\nwait 1\nrelease A\nwait 2\n"));
    EXPECT_EQ("C30:0 H30 C30:1", screen().Log()) << "the row is highlighted as the press moves over it";
    EXPECT_EQ((std::vector<int>{QL_SFX_FE_CHANGE_SELECTION, QL_SFX_FE_RIGHT_ARROW}), effects.ids());
    EXPECT_EQ(1, screen().Node(30)->m_currentState);

    // The middle of the button: highlighted, not entered.
    screen().m_log.clear();
    ASSERT_TRUE(driver().play("click 320 185\nwait 2\n"));
    EXPECT_EQ("C29:4 H29", screen().Log());
    EXPECT_EQ(screen().Node(26), screen().Menu()->GetCurrentNode());
}

// Help pages (list mode): the highlighted paged row is stepped by the arrows above and below the
// help panel; the report of a row's state comes before its highlight.
TEST_F(MenuWidgetTest, StateReportsComeBeforeTheHighlight) {
    Start(64);
    // Rows 65-67 centred at y 185, 235, 285; the up and down arrows centred at (480, 135) and
    // (480, 345).
    ASSERT_TRUE(driver().play("wait 1\nclick 480 345\nclick 480 345\npoint 160 235\nwait 1\nclick 480 135\n"));
    EXPECT_EQ("C65:0 H65 C65:1 C65:2 C66:0 H66", screen().Log());
    EXPECT_EQ(2, screen().Node(65)->m_currentState);
    EXPECT_EQ(0, screen().Node(66)->m_currentState) << "up on page 1 stays";
}

TEST_F(MenuWidgetTest, BackClimbsAndLeavesOnlyWhereAllowed) {
    Start(53);  // puzzle help list under the help root
    EffectRecorder effects;
    ASSERT_TRUE(driver().play("wait 1\nclick 64 440\nwait 1\n"));
    EXPECT_EQ(screen().Node(52), screen().Menu()->GetCurrentNode());
    EXPECT_EQ("H54 H53", screen().Log()) << "no back signal below a root";
    EXPECT_EQ(std::vector<int>{QL_SFX_FE_BACK}, effects.ids());

    // On the root the button is dead until the owner allows it.
    screen().m_log.clear();
    ASSERT_TRUE(driver().play("click 64 440\nwait 1\n"));
    EXPECT_EQ("", screen().Log());
    screen().m_widget->SetAllowBackAtRoot(true);
    ASSERT_TRUE(driver().play("click 64 440\nwait 1\n"));
    EXPECT_EQ("B", screen().Log());

    // A press begun elsewhere and released on back does nothing; help answers its own clicks.
    screen().m_log.clear();
    ASSERT_TRUE(driver().play("point 400 40\npress A\nwait 1\npoint 64 440\nwait 1\nrelease A\nwait 1\nclick 576 440\n"));
    EXPECT_EQ("?", screen().Log());
    screen().m_widget->SetShowHelp(false);
    ASSERT_TRUE(driver().play("click 576 440\n"));
    EXPECT_EQ("?", screen().Log()) << "hidden help is dead";
}

// A disabled row takes no room: the rows below move up by one pitch while y0 keeps the full
// count; the list records indices even when their node is not on the page.
TEST_F(MenuWidgetTest, DisabledRowsAreGoneFromTheList) {
    Start(20);
    QLMenuWidget* w = screen().m_widget;
    {
        ReportCapture log;
        w->DisableItem(22);
        w->DisableItem(22);
        w->DisableItem(99);
        EXPECT_EQ("disable item 22\ndisable item 22\nUnable to hide disabled item 99\n", log.text());
    }
    EXPECT_EQ(2, w->m_disabledItems.Size());
    EXPECT_TRUE(screen().Node(22)->m_bHide);
    EXPECT_EQ(1, w->IsItemDisabled(99));

    // Row 23 is now where row 22 was (centre y 160).
    ASSERT_TRUE(driver().play("wait 1\nclick 160 160\nwait 1\n"));
    EXPECT_EQ(screen().Node(23), screen().Menu()->GetCurrentNode());

    screen().Menu()->SetNode(screen().Node(20));
    {
        ReportCapture log;
        w->EnableItem(22);
        w->EnableAllItems();
        EXPECT_EQ("unhide disabled item 22\nUnable to unhide disabled item 99\n", log.text());
    }
    EXPECT_FALSE(screen().Node(22)->m_bHide);
    EXPECT_EQ(0, w->m_disabledItems.Size());
    EXPECT_EQ(0, w->IsItemDisabled(99));
    ASSERT_TRUE(driver().play("wait 1\nclick 160 160\nwait 1\n"));
    EXPECT_EQ(screen().Node(22), screen().Menu()->GetCurrentNode());
}

// A select slot that moves the menu back to the page: one select, and the page's highlight in
// the same tick.
TEST_F(MenuWidgetTest, ASlotMayMoveTheMenuDuringTheTick) {
    Start(20);
    screen().m_onSelect = [this](int) { screen().Menu()->SetNode(screen().Node(20)); };
    ASSERT_TRUE(driver().play("wait 1\nclick 160 110\nwait 3\n"));
    EXPECT_EQ("H21 S21 H21", screen().Log());
    EXPECT_EQ(screen().Node(20), screen().Menu()->GetCurrentNode());
}

// Until its owner acts on a chosen leaf, the widget shows the page the leaf was chosen from,
// as it looked with the pointer on the choice; the rows and the back button drawn meanwhile take no
// input, so a second click cannot choose again.
TEST_F(MenuWidgetTest, AChosenLeafShowsItsPageUntilTheOwnerActs) {
    Start(53);  // no slot moves the menu; rows 54-57 at y 140, 190, 240, 290, and back
    driver().recordLayouts();
    ASSERT_TRUE(driver().play("point 160 210\nwait 2\n", 0));
    const golden::Image page = driver().capture();
    ASSERT_TRUE(driver().play("click 160 210\n", 0));  // up to the frame of the release
    ASSERT_EQ(screen().Node(55), screen().Menu()->GetCurrentNode());
    EXPECT_TRUE(page.rgba == driver().capture().rgba) << "the frame of the release is not the page";
    // Drawn, and marked as taking no input.
    int rows = 0, back = 0;
    std::istringstream layout(driver().layouts().back());
    for (std::string line; std::getline(layout, line);) {
        const bool row = line.rfind("row ", 0) == 0;
        if (!row && line.rfind("back ", 0) != 0) continue;
        (row ? rows : back)++;
        EXPECT_NE(std::string::npos, line.find(" enabled=0 ")) << line;
    }
    EXPECT_EQ(4, rows);
    EXPECT_EQ(1, back);

    // Clicks on another row and on back while the owner leaves the leaf alone.
    ASSERT_TRUE(driver().play("click 160 260\nwait 2\nclick 64 440\nwait 2\n"));
    EXPECT_EQ(screen().Node(55), screen().Menu()->GetCurrentNode());
    EXPECT_EQ(0, Count("S56") + Count("B")) << screen().Log();
}

// The options page with a volume row and paged rows (button-scroll mode), and a help page
// with its panel and page counters (list mode).
TEST_F(MenuWidgetTest, PagesAsDrawn) {
    Start(26, [](MenuScreen& s) {
        s.Node(29)->m_bVolumeBars = true;
        s.Node(29)->m_currentState = 3;
        s.Node(30)->m_currentState = 1;  // music without bars: "T126 (2/6)"
    });
    ASSERT_TRUE(driver().play("point 320 280\nwait 2\n"));
    EXPECT_TRUE(driver().matchesGolden("game/menu_options_page"));
    // Five blocks 29 apart from x 247 at y 173: three lit (tinted yellow), two grey.
    EXPECT_EQ(0u, ScreenDriver::pixel(288, 185) & 0xFF) << "lit volume block";
    EXPECT_NE(0u, ScreenDriver::pixel(346, 185) & 0xFF) << "dim volume block";
    EXPECT_EQ(0u, ScreenDriver::pixel(395, 185)) << "no sixth block";
    TearDown();

    Start(64, [](MenuScreen& s) {
        s.Node(65)->m_currentState = 2;  // "T138 (3/4)"
        s.Node(65)->m_helpId = 206;
    });
    ASSERT_TRUE(driver().play("point 160 185\nwait 2\n"));
    EXPECT_TRUE(driver().matchesGolden("game/menu_help_page"));
    TearDown();

    // The language confirmation page: its two texts, the rows centred a quarter lower.
    Start(31);
    ASSERT_TRUE(driver().play("point 320 270\nwait 2\n"));
    EXPECT_TRUE(driver().matchesGolden("game/menu_language_confirmation"));
}

} // namespace
