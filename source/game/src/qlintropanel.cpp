/*
 * Sets up and runs a panel with a Continue and a Help button. The caller owns the sprites and the
 * two hot flags; Init fills them in, and Tick updates the flags from the pointer and returns the
 * action clicked.
 */
#include "qlintropanel.h"

#include "framework/lspritemanager.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

void QLIntroPanelInit(lSharedPtr<lSprite>& continueButton, lSharedPtr<lSprite>& helpButton, bool& continueHot,
                      bool& helpHot) {
    continueButton = QLResourceManager::GetSprite("fe", "wii_fe_button_256");
    helpButton = QLResourceManager::GetSprite("fe", "wii_fe_button_256");
    const float centre = (float)lSpriteManager::GetDisplayWidth() / 2.0f;
    // Centres the button: on a display 640 wide, one 256 wide starts at 320 - 128 = 192.
    qlsprite::Place(continueButton, centre - qlsprite::Width(continueButton) * 0.5f, 250.0f);
    qlsprite::Place(helpButton, centre - qlsprite::Width(helpButton) * 0.5f, 400.0f);
    continueHot = true;
    helpHot = false;
}

QLIntroAction QLIntroPanelTick(const lSharedPtr<lSprite>& continueButton, const lSharedPtr<lSprite>& helpButton,
                               bool& continueHot, bool& helpHot, int px, int py, bool click) {
    const bool onContinue = qlsprite::StrictlyInside(continueButton, px, py);
    // Continue is tested first, so both can't be lit together.
    const bool onHelp = !onContinue && qlsprite::StrictlyInside(helpButton, px, py);
    if (onContinue) {
        // The sound plays when the light moves here, not on each tick the pointer stays.
        if (!continueHot) QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION);
        continueHot = true;
        helpHot = false;
    } else if (onHelp) {
        if (!helpHot) QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION);
        helpHot = true;
        continueHot = false;
    } else {
        continueHot = helpHot = false;
    }
    // The button under the pointer has just been lit, so a click on it always presses it.
    if (!click || (!onContinue && !onHelp)) return QLIntroAction::None;
    QLSound::PlaySoundEffect(QL_SFX_FE_CONFIRM_SELECTION);
    lLogFmt(onContinue ? "CONTINUE\n" : "HELP\n");
    return onContinue ? QLIntroAction::Continue : QLIntroAction::Help;
}

} // namespace Tarko_lib
