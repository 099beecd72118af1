// The toolkit's input: A edges with the debounce, highlight and press ownership, radio buttons
// on the press, spinners on the release, the help button, input-bound buttons and the menu
// music. The pointer and A are written into the input table frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lsoundmanager.h"
#include "qlsound.h"
#include "report_capture.h"
#include "tarko/audio/laudio.h"
#include "tui_fixture.h"

using namespace Tarko_lib;
using tuifixture::RecordingTUI;
using tuifixture::ToolkitTest;
using Events = std::vector<std::string>;

namespace {

class ToolkitInputTest : public ToolkitTest {
protected:
    void SetUp() override {
        screen = tui.AddScreen();
        one = tui.AddButton(screen, TUIString("One"), 0.5f, 0.2f, false, -1);
        two = tui.AddButton(screen, TUIString("Two"), 0.5f, 0.35f, false, -1);
        back = tui.AddButton(screen, TUIString("Back"), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
        tui.SetActiveScreen(screen);
        Nowhere();
        Settle(tui);
        tui.Take();
    }

    // The centre of a button as it is placed now.
    void PointAt(TUIButton* button) {
        const int special = button->m_bHelp ? 2 : (button->m_bBack ? 1 : 0);
        float w, h, x, y;
        tuifixture::Centre(tui.SetupButton(w, h, button->m_fX, button->m_fY, button->m_text.CStr(), tui.m_font, 0,
                                           button->m_fixWidth, special),
                           x, y);
        Point(x, y);
    }
    void PointAt(TUIRadioButton* radio) {
        float x, y, w, h;
        tui.SetupRadioButton(x, y, w, h, radio->m_fX, radio->m_fY, radio->m_text.CStr(), tui.m_font, 0, 0, 0);
        Point(x + w / 2, y + h / 2);
    }
    // An arrow of a spinner: -1 left, 1 right.
    void PointAt(TUISpinner* spinner, int arrow) {
        tui.SpinnerButtonHit(0, 0, spinner->m_fX, spinner->m_fY, spinner->m_textList, 0, tui.m_font, 0, 0, 0);
        float x, y;
        tuifixture::Centre(arrow < 0 ? tui.m_leftArrow : tui.m_rightArrow, x, y);
        Point(x, y);
    }
    void Nowhere() { Point(0.02f, 0.5f); }
    TUIButton* Help() { return static_cast<TUIButton*>(screen->m_componentList(0)); }
    // A press and a release, a frame each, then an idle frame.
    Events Click() {
        Frame(tui, true);
        Frame(tui, false);
        Frame(tui, false);
        return tui.Take();
    }

    RecordingTUI tui;
    TUIScreen* screen = nullptr;
    TUIButton *one = nullptr, *two = nullptr, *back = nullptr;
};

} // namespace

TEST_F(ToolkitInputTest, AButtonIsPressedOnTheReleaseOfAPressThatBeganOnIt) {
    EXPECT_EQ(one, screen->m_activeComponent);
    PointAt(one);
    Frame(tui, true);
    EXPECT_EQ(Events{}, tui.Take()) << "nothing on the press";
    EXPECT_EQ(1.0f, A()) << "not consumed while nothing acted";
    Frame(tui, false);
    EXPECT_EQ(Events{"pressed One"}, tui.Take());
    EXPECT_EQ(0.0f, A());
    // The press set the debounce; an idle frame clears it.
    Frame(tui, false);
    EXPECT_EQ(Events{"pressed One"}, Click());

    // A press on a button not highlighted highlights it and consumes A: the next tick reads a
    // release, though the remote's button may still be down, and presses it.
    PointAt(two);
    Frame(tui, true);
    EXPECT_EQ(Events{"selected Two"}, tui.Take());
    EXPECT_EQ(0.0f, A());
    tui.Tick(1.0f / 60.0f);
    EXPECT_EQ(Events{"pressed Two"}, tui.Take());

    // Pressed on One, released on Two: nothing is pressed; Two is highlighted on the way.
    Frame(tui, false);
    PointAt(one);
    Frame(tui, false);
    EXPECT_EQ(Events{"selected One"}, tui.Take()) << "the pointer alone highlights";
    Frame(tui, true);
    PointAt(two);
    Frame(tui, true);
    Frame(tui, false);
    Frame(tui, false);
    EXPECT_EQ(Events{"selected Two"}, tui.Take());

    // Off every button the last highlight stays.
    Nowhere();
    Frame(tui, false);
    EXPECT_EQ(two, screen->m_activeComponent);
    EXPECT_EQ(Events{}, Click());
}

TEST_F(ToolkitInputTest, TheDebounceSwallowsAPressThatWasNotSeenToBegin) {
    struct Case {
        const char* what;
        bool debounce;
        std::vector<int> frames;  // A per frame: 1 held, 0 released, -1 as the last tick left it
        Events expected;
    };
    const Case cases[] = {
        {"plain press", false, {1, 0}, {"pressed One"}},
        {"held through the debounce", true, {1, 1, 1, 0}, {}},
        {"idle clears it", true, {0, 1, 0}, {"pressed One"}},
        {"released at once", true, {0, 0, 1, 0}, {"pressed One"}},
        {"after a press", false, {1, 0, -1, 1, 0}, {"pressed One", "pressed One"}},
        {"a held remote after a press", false, {1, 0, 1, 1, 0}, {"pressed One"}},
    };
    for (const Case& c : cases) {
        PointAt(one);
        Settle(tui);
        tui.Take();
        tui.m_bDebounce = c.debounce;
        for (int a : c.frames) {
            if (a >= 0) HoldA(a == 1);
            tui.Tick(1.0f / 60.0f);
        }
        EXPECT_EQ(c.expected, tui.Take()) << c.what;
    }

    // A press that began before the menu was made, in another menu or none, is never acted on.
    for (bool seenElsewhere : {false, true}) {
        Settle(tui);
        if (seenElsewhere) Frame(tui, true);
        HoldA(true);
        RecordingTUI fresh;
        TUIScreen* page = fresh.AddScreen();
        TUIButton* go = fresh.AddButton(page, TUIString("Go"), one->m_fX, one->m_fY, false, -1);
        fresh.SetActiveScreen(page);
        PointAt(go);
        if (!seenElsewhere) Frame(fresh, true);
        Frame(fresh, false);
        Frame(fresh, false);
        EXPECT_EQ(Events{}, fresh.Take()) << seenElsewhere;
        Frame(fresh, true);
        Frame(fresh, false);
        EXPECT_EQ(Events{"pressed Go"}, fresh.Take()) << seenElsewhere;
    }
}

TEST_F(ToolkitInputTest, BackAndHelpButtons) {
    PointAt(Help());
    EXPECT_EQ(Events{"help"}, Click());
    EXPECT_EQ(one, screen->m_activeComponent) << "the help button is never highlighted";

    back->m_bEnabled = false;
    PointAt(back);
    EXPECT_EQ(Events{"pressed Back"}, Click()) << "a back button presses even when disabled";
    EXPECT_EQ(one, screen->m_activeComponent);

    // Pressed elsewhere, released on it: nothing.
    Nowhere();
    Frame(tui, true);
    PointAt(back);
    Frame(tui, false);
    EXPECT_EQ(Events{}, tui.Take());
}

TEST_F(ToolkitInputTest, RadioButtonsToggleOnThePressAndSpinnersStepOnTheRelease) {
    TUIRadioButton* radio = tui.AddRadioButton(screen, TUIString("Music"), 0.5f, 0.5f, -1);
    lArray<TUIString> choices;
    for (const char* c : {"Easy", "Medium", "Hard"}) choices.Push(TUIString(c));
    TUISpinner* spinner = tui.AddSpinner(screen, choices, 0.5f, 0.65f, -1);

    PointAt(radio);
    Frame(tui, true);
    EXPECT_EQ(Events{"radio Music on"}, tui.Take());
    EXPECT_EQ(0.0f, A());
    // The remote stays down: the entry was consumed and the release is swallowed.
    for (int i = 0; i < 3; ++i) tui.Tick(1.0f / 60.0f);
    Frame(tui, false);
    EXPECT_EQ(Events{}, tui.Take());
    EXPECT_TRUE(radio->m_bOn);
    // Held from elsewhere onto it: toggles once.
    Nowhere();
    Frame(tui, true);
    PointAt(radio);
    Frame(tui, true);
    tui.Tick(1.0f / 60.0f);
    Frame(tui, false);
    EXPECT_EQ(Events{"radio Music off"}, tui.Take());
    radio->m_bEnabled = false;
    EXPECT_EQ(Events{}, Click());

    // Spinners wrap both ways, on a release over an arrow wherever the press began.
    Nowhere();
    Frame(tui, true);
    PointAt(spinner, -1);
    Frame(tui, true);
    EXPECT_EQ(Events{}, tui.Take()) << "nothing while held";
    Frame(tui, false);
    EXPECT_EQ(Events{"spinner 2"}, tui.Take());
    Frame(tui, false);
    PointAt(spinner, 1);
    EXPECT_EQ(Events{"spinner 0"}, Click());
    EXPECT_EQ(Events{"spinner 1"}, Click());
    spinner->m_bEnabled = false;
    EXPECT_EQ(Events{}, Click());

    // An empty spinner has nothing to step to.
    spinner->m_bEnabled = true;
    spinner->m_textList.Empty(0);
    spinner->m_index = 0;
    EXPECT_EQ(Events{}, Click());
    EXPECT_EQ(0, spinner->m_index);
}

TEST_F(ToolkitInputTest, TheScanStopsAtTheFirstAction) {
    // A radio button under the same point as Two, after it in the list.
    TUIRadioButton* radio = tui.AddRadioButton(screen, TUIString("Two"), two->m_fX, two->m_fY, -1);
    PointAt(two);
    Frame(tui, true);
    EXPECT_EQ(Events{"selected Two"}, tui.Take());
    EXPECT_FALSE(radio->m_bOn) << "not tested in the tick Two acted";

    // A callback may rebuild the page it was called for.
    tui.onPressed = [this](TUIButton*) {
        tui.RemoveScreen(screen);
        screen = tui.AddScreen();
        tui.AddButton(screen, TUIString("New"), 0.5f, 0.2f, false, -1);
        tui.SetActiveScreen(screen);
    };
    tui.Tick(1.0f / 60.0f);
    EXPECT_EQ(Events{"pressed Two"}, tui.Take());
    EXPECT_EQ(screen, tui.GetActiveScreen());
    tui.onPressed = nullptr;
    Frame(tui, false);
    PointAt(static_cast<TUIButton*>(screen->m_componentList(1)));
    EXPECT_EQ(Events{"pressed New"}, Click());
}

TEST_F(ToolkitInputTest, ButtonsBoundToAnInputPressWithoutThePointer) {
    TUIButton* disabled = tui.AddButton(screen, TUIString("Disabled"), 0.5f, 0.8f, false, -1);
    disabled->m_input = LI_WII_PAD1_BUTTON_PLUS;
    disabled->m_bEnabled = false;
    TUIButton* quick = tui.AddButton(screen, TUIString("Quick"), 0.5f, 0.9f, false, -1);
    quick->m_input = LI_WII_PAD1_BUTTON_PLUS;
    quick->m_bVisible = false;
    quick->m_bSelectable = false;

    ReportCapture log;
    m_input.SetInputState(LI_WII_PAD1_BUTTON_PLUS, 1.0f, 0);
    Frame(tui, false);
    EXPECT_EQ(Events{"pressed Quick"}, tui.Take());
    EXPECT_EQ(0.0f, m_input.GetInputState(LI_WII_PAD1_BUTTON_PLUS, 0));
    EXPECT_NE(std::string::npos, log.text().find("Trigger button based on special input\n"));
    Frame(tui, false);
    EXPECT_EQ(Events{}, tui.Take()) << "consumed";

    // Not in a tick in which the pointer acted.
    m_input.SetInputState(LI_WII_PAD1_BUTTON_PLUS, 1.0f, 0);
    PointAt(two);
    Frame(tui, false);
    EXPECT_EQ(Events{"selected Two"}, tui.Take());
    EXPECT_EQ(1.0f, m_input.GetInputState(LI_WII_PAD1_BUTTON_PLUS, 0));
    Frame(tui, false);
    EXPECT_EQ(Events{"pressed Quick"}, tui.Take());
}

TEST_F(ToolkitInputTest, TheMenuMusicIsKeptPlaying) {
    lAudio::Init();
    lAudio::DeviceCreate(0, 0, nullptr);
    disc.addCues();
    QLSound::Init();
    QLSound::DoLoad();
    QLSound::PlayMusic(QL_MUSIC_INGAME2);
    for (int i = 0; i < 20; ++i) QLSound::Tick(1.0f / 60.0f);
    ASSERT_EQ(QL_MUSIC_INGAME2, QLSound::GetMusicPlayingIdx());

    ReportCapture log;
    Frame(tui, false);
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << "the other cue stops";
    EXPECT_NE(std::string::npos, log.text().find("Playing Menu music\n"));
    EXPECT_NE(std::string::npos, log.text().find("QLSound::PlayMusic Defer no.0"));
    for (int i = 0; i < 20; ++i) {
        Frame(tui, false);
        QLSound::Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx());
    log.clear();
    Frame(tui, false);
    EXPECT_EQ("", log.text()) << "cue 0 plays: nothing to do";

    QLSound::DeInit();
    lAudio::Deinit();
}
