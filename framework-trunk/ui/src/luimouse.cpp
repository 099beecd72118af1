// The pointer: the remote's centred coordinates mapped to the screen.
#include "ui/luimouse.h"

#include "framework/lspritemanager.h"
#include "sdk/wpad.h"
#include "tarko/input/linput.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

namespace {

float s_fMouseX = 0.0f;
float s_fMouseY = 0.0f;
int s_mouseX = 0;
int s_mouseY = 0;

void UpdateMouse() {
    // Without an input system the remote counts as pointing at the centre of its range.
    const float rawX = lInput ? lInput->GetInputState(LI_MOUSE_X_AXIS, 0) : 0.0f;
    const float rawY = lInput ? lInput->GetInputState(LI_MOUSE_Y_AXIS, 0) : 0.0f;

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
