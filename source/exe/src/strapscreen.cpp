// The health-and-safety strap screen, shown once at start-up before anything else: the picture
// for the console's language and aspect, faded in from black, held until A (after a minimum
// time) or a time limit, faded out; system dialogs stop it while they are open.
#include <stdio.h>

#include "framework/levent.h"
#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "qldialog.h"
#include "qlmain.h"
#include "qlresourcemanager.h"
#include "remotepoll.h"
#include "sdk/sc.h"
#include "tarko/audio/laudio.h"
#include "tarko/containers/lstring.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

u8 s_wiiLanguage = 0;
u8 s_wiiAspectRatio = 0;

namespace {

constexpr u32 kBlack = 0xFF000000u;
constexpr float kMaxStrapFrameTime = 0.0333333f;
constexpr float kHomeGuardTime = 1.5f;
constexpr float kSettleTime = 1.0f;
constexpr float kLoadDelay = 0.5f;
constexpr float kFadeTime = 0.5f;
constexpr float kMinShowTime = 1.0f;
constexpr float kMaxShowTime = 20.0f;

} // namespace

lString StrapSpriteName(u8 language, u8 aspectRatio) {
    const char* prefix = aspectRatio == SC_ASPECT_RATIO_16x9 ? "strapA_16_9_853x480_" : "strapA_640x480_";
    char name[64];
    if (language == SC_LANG_FRENCH)
        snprintf(name, sizeof name, "%sFrench", prefix);
    else if (language == SC_LANG_SPANISH)
        snprintf(name, sizeof name, "%sSpanish_US", prefix);
    else
        snprintf(name, sizeof name, "%sEnglish", prefix);
    return lString(name);
}

void DoStrapScreen() {
    s_wiiLanguage = SCGetLanguage();
    s_wiiAspectRatio = SCGetAspectRatio();

    float homeGuard = kHomeGuardTime;
    float settle = 0.0f, discTimer = 0.0f, loadDelay = 0.0f, shown = 0.0f, fade = 0.0f;
    bool loaded = false, leaving = false;
    lSharedPtr<lSprite> sprite;
    lString name;

    float previous = lPlatform_GetSeconds();
    while (lPlatform_Process()) {
        const float now = lPlatform_GetSeconds();
        float dt = now - previous;
        previous = now;
        if (dt > kMaxStrapFrameTime) dt = kMaxStrapFrameTime;

        // A HOME press in the first moments is taken as left over from the console's menu.
        homeGuard -= dt;
        if (homeGuard > 0.0f) QLDialog::ClearHomeButton();

        lRender::BufferClear(kBlack);
        lInput->Update();
        lAudio::Update();

        if (settle < kSettleTime) {
            settle += dt;
        } else {
            discTimer += dt;
            if (discTimer >= kDiscProbeInterval) {
                lEvent::WiiDiscCheck(kDiscProbeFile);
                discTimer = 0.0f;
            }
            RemotePoll();
            lEvent::Check();
        }

        QLDialog::Tick(dt);
        if (QLDialog::IsOpen() || QLDialog::IsShuttingDown()) {
            // Power off and reset never come back from their path, so the black screen is
            // asked for once at most.
            if (QLDialog::IsShuttingDown())
                lLogFmt("BLACK\n");
            else
                QLDialog::Render();
            continue;
        }

        if (loadDelay < kLoadDelay) loadDelay += dt;
        if (loadDelay < kLoadDelay) {
            // Black while the fade-in cover runs.
        } else if (!loaded) {
            lLogFmt("Load sTrap sprite...\n");
            name = StrapSpriteName(s_wiiLanguage, s_wiiAspectRatio);
            sprite = QLResourceManager::GetSprite("strap_us", name.CStr());
            if (sprite.Get()) {
                sprite->SetPosition(0.0f, 0.0f);
                sprite->SetWidth((float)lSpriteManager::GetDisplayWidth());
                sprite->SetHeight((float)lSpriteManager::GetDisplayHeight());
            }
            loaded = true;
        } else {
            if (sprite.Get()) sprite->Render();
            shown += dt;
        }

        float cover = 0.0f;
        if (fade < kFadeTime) {
            fade += dt;
            if (fade > kFadeTime) fade = kFadeTime;
            cover = (kFadeTime - fade) / kFadeTime;
        } else if (fade > kFadeTime) {
            fade += dt;
            cover = (fade - kFadeTime) / kFadeTime;
        }
        if (cover < 0.0f) cover = 0.0f;
        if (cover > 1.0f) cover = 1.0f;
        const u32 alpha = (u32)(255.0f * cover);
        lrDrawHelp::DrawRect(0, 0.0f, 0.0f, 1.0f, 1.0f, alpha << 24);
        QLDialog::RenderHomeButtonIcon();
        lRender::BufferSwap();

        if (shown > kMinShowTime && !leaving &&
            (shown > kMaxShowTime || lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f)) {
            leaving = true;
            fade += dt;
        }
        if (fade >= 2.0f * kFadeTime && !QLDialog::IsHomeButtonDisabledShown()) break;
    }
    QLDialog::ClearHomeButton();
}

} // namespace Tarko_lib
