// The pointer: the remote's centred coordinates mapped to the screen.
#include "ui/luimouse.h"

#include "framework/lspritemanager.h"
#include "sdk/wpad.h"
#include "tarko/input/linput.h"
#include "tarko/input/linputwii.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

namespace {

float s_fMouseX = 0.0f;
float s_fMouseY = 0.0f;
int s_mouseX = 0;
int s_mouseY = 0;

// Whether the first remote's pointer is on the screen: its last reading says so. Until one does
// (the pointer camera is off until play starts, and a remote may not point at the screen at all)
// the axes hold no place the player pointed at. An input system with no remote readings has
// only its axes to go by.
bool PointerKnown() {
    if (!lInput) return false;
    if (!dynamic_cast<const lInputSystemWII*>(lInput)) return true;
    return lInputSystemWII::s_lastStatus[0].pointerValid != 0;
}

void UpdateMouse() {
    // A pointer that is nowhere on the screen lies a whole screen above and to the left of it,
    // so that no hit test finds anything under it and its sprite is not seen: nothing lights up
    // that the player never pointed at.
    if (!PointerKnown()) {
        s_fMouseX = s_fMouseY = -1.0f;
        const lrSurface* surface = lRender::SurfaceGetCurrent();
        s_mouseX = surface ? -(int)surface->GetDesc().xRes : -1;
        s_mouseY = surface ? -(int)surface->GetDesc().yRes : -1;
        return;
    }
    const float rawX = lInput->GetInputState(LI_MOUSE_X_AXIS, 0);
    const float rawY = lInput->GetInputState(LI_MOUSE_Y_AXIS, 0);

    float x = (rawX + 2.7f * 0.5f) / (5.4f * 0.5f);
    float y = WPADGetSensorBarPosition() == 0 ? (rawY + 1.2f * 0.5f) / (3.2f * 0.5f)
                                              : (rawY + 2.0f * 0.5f) / (3.2f * 0.5f);
    if (x > 1.0f) x = 1.0f;
    if (x < 0.0f) x = 0.0f;
    const float s = lSpriteManager::GetHackScaleNTSCValue();
    if (y > 1.0f / s) y = 1.0f / s;
    if (y < 0.0f) y = 0.0f;
    s_fMouseX = x;
    s_fMouseY = y;

    const lrSurface* surface = lRender::SurfaceGetCurrent();
    if (!surface) {
        s_mouseX = 0;
        s_mouseY = 0;
        return;
    }
    s_mouseX = (int)(x * (float)surface->GetDesc().xRes);
    s_mouseY = (int)(y * (float)surface->GetDesc().yRes);
}

} // namespace

float lUIMouse::GetX() {
    UpdateMouse();
    return s_fMouseX;
}

float lUIMouse::GetY() {
    UpdateMouse();
    return s_fMouseY * lSpriteManager::GetHackScaleNTSCValue();
}

int lUIMouse::GetPixelX() {
    UpdateMouse();
    return s_mouseX;
}

int lUIMouse::GetPixelY() {
    UpdateMouse();
    return s_mouseY;
}

void lUIMouse::Tick(float) {}

} // namespace Tarko_lib
