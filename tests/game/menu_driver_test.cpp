// The screen driver itself: a screen of the fixture's sprites and fonts on a layer, a scripted
// pointer and A reaching it frame by frame, and the last frame as a golden image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qlresourcemanager.h"
#include "screen_driver.h"
#include "ui/luimouse.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// Draws a list row, a title and the pointer where the pointer is; counts A's down edges.
class ProbeWidget : public lRTTI<ProbeWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    ProbeWidget() {
        m_bank = QLResourceManager::GetSpriteBank("fe");
        m_row = lSharedPtr<lSprite>(lSprite::Create(m_bank, "wii_fe_button_270"));
        m_pointer = lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank("ptr"), "ptr"));
        m_title = QLResourceManager::GetFont("wii_font_30", "wii_font_30");
    }
    void Tick(float) override {
        const bool down = lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f;
        if (down && !m_down) m_presses.emplace_back(lUIMouse::GetIntX(), lUIMouse::GetIntY());
        m_down = down;
    }
    void Render() override {
        m_title->SetColour(0xFFFFFFFF, false);
        m_title->Print(40, 24, lText::Text(121), 0, 0.0f);
        m_row->SetPosition(40.0f, 100.0f);
        m_row->SetColour(0xFFFFFF00);
        m_row->Render();
        m_pointer->SetPosition((float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
        m_pointer->Render();
    }

    lSharedPtr<lSpriteBank> m_bank;
    lSharedPtr<lSprite> m_row, m_pointer;
    lSharedPtr<lFont> m_title;
    bool m_down = false;
    std::vector<std::pair<int, int>> m_presses;
};

class ProbeScreen : public lUI {
public:
    ~ProbeScreen() override { delete m_root; }
    void Init() override { m_root = new ProbeWidget; }
    void Deinit() override {}
    void Activate(lUILayer*) override { ++m_activations; }
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_root; }
    void Tick(float) override { ++m_ticks; }

    ProbeWidget* m_root = nullptr;
    int m_activations = 0, m_ticks = 0;
};

} // namespace

L_REGISTER_CLASS(ProbeWidget);

TEST(ScreenDriver, PlaysAScriptFrameByFrameAndDrawsTheTopScreen) {
    ProbeScreen screen;
    ScreenDriver driver;
    driver.disc.addTexts();
    uifixture::addUi(driver.disc);
    driver.start();
    driver.push("main", "probe", &screen);
    EXPECT_EQ(1, screen.m_activations);

    ASSERT_TRUE(driver.play("wait 3\nclick 100 120\nclick 200 300\npoint 300 200\nwait 2\n"));
    // 3 + 2 + 2 + 2 frames of the script, then one more.
    EXPECT_EQ(10, driver.frames());
    EXPECT_EQ(10, screen.m_ticks);
    const std::vector<std::pair<int, int>> presses = {{100, 120}, {200, 300}};
    EXPECT_EQ(presses, screen.m_root->m_presses);
    EXPECT_EQ(0x345000u, ScreenDriver::pixel(140, 120)) << "the row's glass tinted yellow";
    EXPECT_TRUE(driver.matchesGolden("game/screen_driver"));
}

// Banks hold what the list names at its sizes; names work with or without "wii_", and a font by
// its bank's name.
TEST(ScreenDriver, FixtureBanksFollowTheSpriteList) {
    FixtureDisc disc;
    uifixture::addListed(disc, {"ptr", "fe_keyboard_key_01", "wii_fe_volume_block", "font14b"});
    lSharedPtr<lSpriteBank> fe(new lSpriteBank(FixtureDisc::bankPath("fe").c_str()));
    for (auto [name, w, h] : {std::tuple{"wii_fe_keyboard_key_01", 30, 30}, {"wii_fe_volume_block", 24, 24}}) {
        lSharedPtr<lSprite> s(lSprite::Create(fe, name));
        ASSERT_TRUE(s.Get()) << name;
        EXPECT_EQ(w, (int)s->GetWidth()) << name;
        EXPECT_EQ(h, (int)s->GetHeight()) << name;
    }
    lSharedPtr<lSpriteBank> ptr(new lSpriteBank(FixtureDisc::bankPath("ptr").c_str()));
    EXPECT_TRUE(ptr->FindSprite("ptr"));
    EXPECT_TRUE(ptr->FindSprite("wii_ptr"));
    lSharedPtr<lSpriteBank> bold(new lSpriteBank(FixtureDisc::bankPath("font14b").c_str()));
    EXPECT_TRUE(bold->FindSprite("quorlin14b"));
}
