// The screen toolkit over a fixture disc with the UI sprites and fonts (ui_fixture.h) and the
// text tables. RecordingTUI writes each callback it hears into a list,
// and the fixture points the remote and holds or lets go of A through the input table.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture_disc.h"
#include "framework/ltext.h"
#include "qlsound.h"
#include "sdk/wpad.h"
#include "tarko/input/linputwii.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/platform/lplatform.h"
#include "tui.h"
#include "ui_fixture.h"
#include "ui/luimouse.h"

namespace tuifixture {

using namespace Tarko_lib;

// The toolkit's sprites and fonts (at the sizes of the disc's list) and the text tables.
inline void AddToolkitDisc(const FixtureDisc& disc) {
    uifixture::addUi(disc);
    disc.addTexts();
}

// A toolkit that records what it hears: "pressed <text>", "selected <text>", "radio <text> on"
// or "off", "spinner <index>", "help".
class RecordingTUI : public TUI, public lHasSlots<> {
public:
    RecordingTUI() { SignalHelp.Connect(this, &RecordingTUI::OnHelp); }
    ~RecordingTUI() override {
        while (m_screenList.Size() > 0) RemoveScreen(m_screenList(0));
    }
    void ButtonPressed(TUIScreen*, TUIButton* button) override {
        events.push_back(std::string("pressed ") + button->m_text.CStr());
        if (onPressed) onPressed(button);
    }
    void ButtonSelected(TUIScreen*, TUIButton* button) override {
        events.push_back(std::string("selected ") + button->m_text.CStr());
    }
    void RadioButtonPressed(TUIScreen*, TUIRadioButton* radio) override {
        events.push_back(std::string("radio ") + radio->m_text.CStr() + (radio->m_bOn ? " on" : " off"));
    }
    void SpinnerPressed(TUIScreen*, TUISpinner* spinner) override {
        events.push_back("spinner " + std::to_string(spinner->m_index));
    }
    void RadioButtonSelected(TUIScreen*, TUIRadioButton*) override { events.push_back("radio selected"); }
    void SpinnerSelected(TUIScreen*, TUISpinner*) override { events.push_back("spinner selected"); }
    void OnHelp() { events.push_back("help"); }

    // The events since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;
    std::function<void(TUIButton*)> onPressed;
};

class ToolkitTest : public ::testing::Test {
protected:
    // The disc is ready before a derived fixture's members are made.
    ToolkitTest() {
        lPlatform_Init();
        lInputSystemBase::Select(&m_input);
        AddToolkitDisc(disc);
        lFileIOStream text("wii/uk_english.txz");
        if (text.IsValid()) {
            lText::Load(&text);
            text.Close();
        }
    }
    ~ToolkitTest() override { lInputSystemBase::Select(nullptr); }

    // Puts the pointer on a point of the display (fractions).
    void Point(float x, float y) {
        lInputSystemWII::s_lastStatus[0].pointerValid = 1;  // as a reading that points would say
        m_input.SetInputState(LI_MOUSE_X_AXIS, x * 2.7f - 1.35f, 0);
        const float offset = WPADGetSensorBarPosition() == 0 ? 0.6f : 1.0f;
        m_input.SetInputState(LI_MOUSE_Y_AXIS, y * 1.6f - offset, 0);
    }
    void HoldA(bool held) { m_input.SetInputState(LI_WII_PAD1_BUTTON_A, held ? 1.0f : 0.0f, 0); }
    float A() const { return m_input.GetInputState(LI_WII_PAD1_BUTTON_A, 0); }
    // One frame of the toolkit with A as given.
    void Frame(TUI& tui, bool held, float dt = 1.0f / 60.0f) {
        HoldA(held);
        tui.Tick(dt);
    }
    // Lets go of A until no press is left over from an earlier test or menu.
    void Settle(TUI& tui) {
        for (int i = 0; i < 3; ++i) Frame(tui, false);
    }

    FixtureDisc disc;
    lInputSystemWII m_input;
};

// The centre of a sprite as last placed.
inline void Centre(const lSharedPtr<lSprite>& sprite, float& x, float& y) {
    x = sprite->GetX() + sprite->GetWidth() * 0.5f;
    y = sprite->GetY() + sprite->GetHeight() * 0.5f;
}

} // namespace tuifixture
