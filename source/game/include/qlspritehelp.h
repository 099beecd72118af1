// Null-safe use of a sprite handle. A disc that lacks a sprite gives an empty handle; the screens
// keep working without it: an empty handle measures 0, is neither drawn nor hit, and ignores
// being placed or tinted.
#pragma once
#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "qlresourcemanager.h"
#include "tarko/containers/lsharedptr.h"
#include "ui/luimouse.h"

namespace Tarko_lib {
namespace qlsprite {

inline float X(const lSharedPtr<lSprite>& s) { return s.Get() ? s->GetX() : 0.0f; }
inline float Y(const lSharedPtr<lSprite>& s) { return s.Get() ? s->GetY() : 0.0f; }
inline float Width(const lSharedPtr<lSprite>& s) { return s.Get() ? s->GetWidth() : 0.0f; }
inline float Height(const lSharedPtr<lSprite>& s) { return s.Get() ? s->GetHeight() : 0.0f; }

inline void Place(const lSharedPtr<lSprite>& s, float x, float y) {
    if (s.Get()) s->SetPosition(x, y);
}
inline void Tint(const lSharedPtr<lSprite>& s, u32 colour) {
    if (s.Get()) s->SetColour(colour);
}
inline void Draw(const lSharedPtr<lSprite>& s) {
    if (s.Get()) s->Render();
}
// The sprite's own hit test (its box, edges included).
inline bool Hit(const lSharedPtr<lSprite>& s, float x, float y) { return s.Get() && s->MouseHit(x, y, false); }
// Strictly inside the sprite's box, edges excluded.
inline bool StrictlyInside(const lSharedPtr<lSprite>& s, int px, int py) {
    if (!s.Get()) return false;
    const float x = s->GetX(), y = s->GetY();
    return x < (float)px && (float)px < x + s->GetWidth() && y < (float)py && (float)py < y + s->GetHeight();
}

// A sprite of the bank placed in pixels and drawn with its transparency.
inline lSharedPtr<lSprite> PixelSprite(const char* bank, const char* name) {
    lSharedPtr<lSprite> sprite = QLResourceManager::GetSprite(bank, name);
    if (sprite.Get()) {
        sprite->SetNormalCoordinates(false);
        sprite->SetTransparent(true);
    }
    return sprite;
}

// The paper tab at a puzzle screen's top right corner, under the clock or Head to Head's two
// lines: they are printed black, and the backdrop's dark looks leave black under 3:1. It runs
// past the screen's top and right edges, above the screen's right-hand panel: flush with the
// right edge, or where that panel is narrower than the tab, from the panel's left edge (its
// paper then runs further past the screen's edge), so that the two edges make one line. Its foot
// (its shadow's last row) ends above y `foot`: above the panel, and as low as the clock printed on
// it needs to stand in the middle of its paper.
inline lSharedPtr<lSprite> StatusTab(const lSharedPtr<lSprite>& panel, float foot = 42.0f) {
    lSharedPtr<lSprite> tab = PixelSprite("puzzles", "status_tab");
    float x = (float)lSpriteManager::GetDisplayWidth() - Width(tab);
    if (panel.Get() && X(panel) > x) x = X(panel);
    Place(tab, x, foot - Height(tab));
    return tab;
}

// The pointer in whole pixels of the display.
inline int PointerPixelX() { return (int)(lUIMouse::GetX() * (float)lSpriteManager::GetDisplayWidth()); }
inline int PointerPixelY() { return (int)(lUIMouse::GetY() * (float)lSpriteManager::GetDisplayHeight()); }

} // namespace qlsprite
} // namespace Tarko_lib
