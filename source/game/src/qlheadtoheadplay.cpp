/*
 * Tells whether a head-to-head game is held because time is up, and picks the font for a player's
 * line.
 */
#include "qlheadtoheadplay.h"

#include "qlgametypes.h"
#include "qlprofile.h"

namespace Tarko_lib {

bool QLHeadToHeadHeld(int gameMode) {
    if (gameMode != QL_GAMEMODE_HEADTOHEAD) return false;
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    // The match sets the flag only in a Marathon.
    return profile && profile->GetHeadToHeadData()->m_timeUp;
}

// Falls back to the screen's font off turn, or when the player's font is missing or has no sprite.
// The result refers to an argument, which must outlive it.
const lSharedPtr<lFont>& QLPlayerLineFont(bool onTurn, const lSharedPtr<lFont>& playerFont, const lSharedPtr<lFont>& screenFont) {
    return onTurn && playerFont.Get() && playerFont->HasSprite() ? playerFont : screenFont;
}

} // namespace Tarko_lib
