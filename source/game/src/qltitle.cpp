/*
 * Shows a splash picture with a flashing prompt until button A is pressed. Init loads the sprites
 * and opens the screen, Tick watches the button and advances the flash, and Render draws what Init
 * loaded. The state is file-wide, so there is one title at a time.
 */
#include "qltitle.h"

#include "framework/lfont.h"
#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "qlresourcemanager.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/input/linput.h"

namespace Tarko_lib {

namespace {

constexpr float kPromptY = 345.0f;
constexpr float kFlashRate = 3.0f;  // phase units a second: the prompt changes every third of a second
constexpr float kFlashPeriod = 2.0f;
constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kYellow = 0xFFFFFF00u;

lSharedPtr<lSprite> s_beginSprite;
lSharedPtr<lSprite> s_pressSprite;
lSharedPtr<lFont> s_font;
bool s_open = false;
float s_flash = 0.0f;

} // namespace

void QLTitle::Init() {
    lSharedPtr<lSpriteBank> bank = QLResourceManager::GetSpriteBank("splash");
    // By exact name: the title's own artwork has no "wii_" variant to prefer.
    s_pressSprite = lSharedPtr<lSprite>(lSprite::Create(bank, "press_a_eng"));
    s_beginSprite = lSharedPtr<lSprite>(lSprite::Create(bank, "wii_eng"));

    // Centring needs the sprite's width, so the position is set after the sprite exists. A sprite
    // that was not created is skipped here and in Render.
    if (lSprite* press = s_pressSprite.Get()) {
        const float x = (float)(lSpriteManager::GetDisplayWidth() / 2) - 0.5f * press->GetWidth();
        press->SetPosition(x, kPromptY);
    }
    if (lSprite* picture = s_beginSprite.Get()) {
        picture->SetNormalCoordinates(true);
        picture->SetTransparent(false);
        picture->SetWidth(1.0f);
        picture->SetHeight(1.0f);
    }
    s_font = QLResourceManager::GetFont("font16b", "quorlin16b");
    s_open = true;
}

void QLTitle::Deinit() {
    s_font = lSharedPtr<lFont>();
    s_beginSprite = lSharedPtr<lSprite>();
    s_pressSprite = lSharedPtr<lSprite>();
}

bool QLTitle::IsOpen() { return s_open; }

void QLTitle::Tick(float dt) {
    if (lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f) {
        // Used up here, so the screen that follows does not take the same press.
        lInput->SetInputState(LI_WII_PAD1_BUTTON_A, 0.0f, 0);
        s_open = false;
    }
    s_flash += kFlashRate * dt;
    // One subtraction is enough for a step under two thirds of a second. A longer step leaves the
    // phase above 2, and the remainder in PromptColour still maps it to a colour.
    if (s_flash > kFlashPeriod) s_flash -= kFlashPeriod;
}

void QLTitle::Render() {
    if (lSprite* picture = s_beginSprite.Get()) picture->Render();
    if (lSprite* press = s_pressSprite.Get()) {
        press->SetColour(PromptColour(s_flash));
        press->Render();
    }
}

float QLTitle::GetFlash() { return s_flash; }

// Phase 0.4 gives white and 1.4 yellow; exactly 2.0, which Tick lets through, gives white again.
unsigned int QLTitle::PromptColour(float flash) { return ((int)flash % 2) != 0 ? kYellow : kWhite; }

} // namespace Tarko_lib
