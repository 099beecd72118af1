// The home-button menu's state: the data record and what was read from it, and one opening of
// the menu from HBMInit to its end — the frozen picture, the fades, the buttons under the
// pointers and the choice.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "gx_internal.h"
#include "hbm_private.h"
#include "host_internal.h"
#include "remote_internal.h"
#include "sdk/gx.h"
#include "sdk/os.h"
#include "sdk/sc.h"

namespace sdkhbm {
namespace {

// How long the chosen button glows before the menu closes, in frames of 1/60 s.
constexpr float kPressFrames = 8;
constexpr size_t kFrozenBytes = (size_t)GX_MAX_EFB_WIDTH * GX_MAX_EFB_HEIGHT * 4;
constexpr int kNoticeRoom = 600;  // pixels the notice line may take
// Fades end within this of their end, so that n steps of 1/n make a fade of n frames.
constexpr float kFadeSlack = 1e-4f;

const char* const kBuiltInTexts[kTextKeys] = {"Close", "Console Menu", "Reset", "Progress not saved will be lost."};

enum class Phase { Closed, Opening, Open, Pressing, Closing, Finished, BlackOut };

struct Menu {
    bool created = false;
    HBMDataInfo info = {};
    Config config;
    u8* atlas = nullptr;
    Label labels[kButtons] = {};
    Text notice = {};
    bool noticeShown = false;

    Phase phase = Phase::Closed;
    float fade = 0, black = 0, pressTime = 0;
    HBMSelectBtnNum selection = HBM_SELECT_NULL;
    int pressed = -1;  // the button A chose
    int hovered[WPAD_MAX_CONTROLLERS] = {-1, -1, -1, -1};
    bool pointersSeen = false;  // the remotes have been read once since the menu opened
    Pointer pointers[WPAD_MAX_CONTROLLERS] = {};
    u8* frozen = nullptr;
    bool frozenFromAllocator = false;
    int frozenWidth = 0, frozenHeight = 0;
};

Menu s_menu;
MessageTable s_messages;  // large: kept apart from the menu and filled only while reading

Text builtInText(int key) {
    Text t = {};
    for (const char* c = kBuiltInTexts[key]; *c; ++c) t.chars[t.length++] = (u8)*c;
    return t;
}

bool drawable(const Text& t, int room) {
    if (t.length == 0 || textWidth(t.length) > room) return false;
    for (int i = 0; i < t.length; ++i)
        if (glyphCell(t.chars[i]) < 0) return false;
    return true;
}

// The texts to show: the console language's, else English's, else the built-in ones.
void chooseTexts(const MessageTable* table) {
    int language = SCGetLanguage();
    int order[2] = {language < kLanguages ? language : SC_LANG_ENGLISH, SC_LANG_ENGLISH};
    for (int key = 0; key < kTextKeys; ++key) {
        bool found = false;
        for (int k = 0; table && k < 2 && !found; ++k) {
            if (!table->hasColumn[order[k]]) continue;
            const Text& t = table->texts[key][order[k]];
            if (key == kTextNotice) {
                found = drawable(t, kNoticeRoom);
                if (found) s_menu.notice = t;
            } else {
                found = layOutLabel(t, &s_menu.labels[key]);
            }
        }
        if (found) continue;
        if (key == kTextNotice) {
            s_menu.notice = builtInText(key);
        } else {
            layOutLabel(builtInText(key), &s_menu.labels[key]);
        }
    }
}

bool bytesGiven(const void* data, u32 size) { return data && size > 0; }

void readFiles(const HBMDataInfo& info) {
    char error[160];
    s_menu.config = Config();
    if (bytesGiven(info.configBuf, info.configSize) &&
        !parseConfig((const u8*)info.configBuf, info.configSize, &s_menu.config, error, sizeof error)) {
        OSReport("HBM: config.txt %s\n", error);
        s_menu.config = Config();
    }
    bool haveMessages = bytesGiven(info.messageBuf, info.messageSize);
    if (haveMessages &&
        !parseMessageTable((const u8*)info.messageBuf, info.messageSize, &s_messages, error, sizeof error)) {
        OSReport("HBM: home.csv %s\n", error);
        haveMessages = false;
    }
    chooseTexts(haveMessages ? &s_messages : nullptr);
    SoundArchive speaker;
    if (bytesGiven(info.speakerSoundBuf, info.speakerSoundSize) &&
        !parseSoundArchive((const u8*)info.speakerSoundBuf, info.speakerSoundSize, &speaker, error, sizeof error))
        OSReport("HBM: SpeakerSe.arc: %s\n", error);
}

bool inRange(f32 v, f32 lo, f32 hi) { return v >= lo && v <= hi; }  // false for NaN

// Lets go of the frozen picture's memory when it came from the record's allocator.
void releaseFrozen() {
    if (s_menu.frozen && s_menu.frozenFromAllocator) MEMFreeToAllocator(s_menu.info.allocator, s_menu.frozen);
    s_menu.frozen = nullptr;
    s_menu.frozenWidth = s_menu.frozenHeight = 0;
    if (s_menu.created) setPictures(nullptr, 0, 0, s_menu.atlas);
}

// A copy of the picture shown now, as a texture.
void freeze() {
    int w = 0, h = 0;
    const u8* shown = sdkhost::internal::shownFrame(&w, &h);
    s_menu.frozenWidth = s_menu.frozenHeight = 0;
    if (!shown || w < 1 || h < 1 || w > GX_MAX_EFB_WIDTH || h > GX_MAX_EFB_HEIGHT) {
        setPictures(nullptr, 0, 0, s_menu.atlas);
        return;
    }
    if (!s_menu.frozen) {
        if (s_menu.info.allocator) {
            s_menu.frozen = (u8*)MEMAllocFromAllocator(s_menu.info.allocator, (u32)kFrozenBytes);
            s_menu.frozenFromAllocator = true;
        } else {
            static u8* s_hostPicture = (u8*)malloc(kFrozenBytes);
            s_menu.frozen = s_hostPicture;
            s_menu.frozenFromAllocator = false;
        }
        if (!s_menu.frozen) {
            OSReport("HBM: no memory for the frozen picture: the menu shows over black\n");
            setPictures(nullptr, 0, 0, s_menu.atlas);
            return;
        }
    }
    sdkhost::internal::gxEncodeRgba8(shown, w, h, s_menu.frozen);
    s_menu.frozenWidth = w;
    s_menu.frozenHeight = h;
    setPictures(s_menu.frozen, w, h, s_menu.atlas);
}

// The button under a point of the screen, or -1.
int buttonAt(float x, float y) {
    const HBMDataInfo& info = s_menu.info;
    float lx = kScreenWidth / 2.0f + (x - kScreenWidth / 2.0f) / info.adjustX;
    float ly = kScreenHeight / 2.0f + (y - kScreenHeight / 2.0f) / info.adjustY;
    Layout l = buttonLayout();
    for (int i = 0; i < kButtons; ++i)
        if (lx >= l.x0[i] && lx < l.x1[i] && ly >= l.y0[i] && ly < l.y1[i]) return i;
    return -1;
}

void choose(int button) {
    s_menu.selection = (HBMSelectBtnNum)button;
    s_menu.pressed = button;
    s_menu.pressTime = 0;
    s_menu.phase = Phase::Pressing;
    soundDue(HBM_SOUND_SELECT);
}

void closeMenu() {
    s_menu.selection = HBM_SELECT_CLOSE;
    s_menu.phase = Phase::Closing;
    soundDue(HBM_SOUND_CLOSE);
}

// Where each remote points, and what its buttons ask for while the menu is open or opening.
void readRemotes(const HBMControllerData* controllers) {
    bool takeInput = s_menu.phase == Phase::Opening || s_menu.phase == Phase::Open;
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) {
        const HBMKPadData* d = controllers ? &controllers->wiiCon[i] : nullptr;
        const KPADStatus* k = d ? d->kpad : nullptr;
        Pointer& p = s_menu.pointers[i];
        // A pointer far off the screen (or not a number) is not drawn and points at nothing.
        p.shown = k && k->pointerValid;
        if (p.shown) sdkhost::internal::pointerPixel(d->pos, &p.x, &p.y);
        p.shown = p.shown && fabsf(p.x) < 4 * kScreenWidth && fabsf(p.y) < 4 * kScreenHeight;
        int hovered = p.shown ? buttonAt(p.x, p.y) : -1;
        // A pointer already on a button when the menu opens did not move onto it.
        if (hovered != s_menu.hovered[i] && hovered >= 0 && takeInput && s_menu.pointersSeen)
            soundDue(HBM_SOUND_HOVER);
        s_menu.hovered[i] = hovered;
        if (!k || !takeInput) continue;
        u32 pressed = k->trigger;
        if (d->useDevType == WPAD_DEV_CLASSIC) pressed |= k->extension.classic.trigger;
        if ((pressed & WPAD_BUTTON_HOME) || (s_menu.info.backFlag && (pressed & WPAD_BUTTON_B))) {
            closeMenu();
        } else if ((pressed & WPAD_BUTTON_A) && hovered >= 0) {
            choose(hovered);
        }
        takeInput = s_menu.phase == Phase::Opening || s_menu.phase == Phase::Open;
    }
    s_menu.pointersSeen = true;
}

} // namespace
} // namespace sdkhbm

using namespace sdkhbm;

extern "C" {

BOOL HBMCreate(const HBMDataInfo* info) {
    releaseFrozen();
    s_menu = Menu();
    if (!info) {
        OSReport("HBM: HBMCreate without a data record\n");
        return FALSE;
    }
    if (!info->mem || info->memSize < HBM_MEM_SIZE_MIN) {
        OSReport("HBM: HBMCreate wants at least %u bytes of work memory, %u are given\n", (unsigned)HBM_MEM_SIZE_MIN,
                 info->mem ? (unsigned)info->memSize : 0u);
        return FALSE;
    }
    if (!inRange(info->frameDelta, 1e-3f, 10) || !inRange(info->adjustX, 0.25f, 4) ||
        !inRange(info->adjustY, 0.25f, 4)) {
        OSReport("HBM: HBMCreate: frame delta %g or adjustment %g, %g out of range\n", (double)info->frameDelta,
                 (double)info->adjustX, (double)info->adjustY);
        return FALSE;
    }
    s_menu.info = *info;
    s_menu.atlas = (u8*)(((uintptr_t)info->mem + 31) & ~(uintptr_t)31);
    buildAtlas(s_menu.atlas);
    readFiles(*info);
    s_menu.noticeShown = info->messageFlag != 0;
    soundConfigure(info->soundCallback, s_menu.config.volume);
    s_menu.created = true;
    return TRUE;
}

void HBMInit(void) {
    if (!s_menu.created) {
        OSReport("HBM: HBMInit before a successful HBMCreate: the menu closes at once\n");
        s_menu.phase = Phase::Finished;
        s_menu.selection = HBM_SELECT_CLOSE;
        return;
    }
    s_menu.phase = Phase::Opening;
    s_menu.fade = s_menu.black = s_menu.pressTime = 0;
    s_menu.selection = HBM_SELECT_NULL;
    s_menu.pressed = -1;
    s_menu.pointersSeen = false;
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) {
        s_menu.hovered[i] = -1;
        s_menu.pointers[i] = Pointer();
    }
    freeze();
    soundsNotDue();
    soundDue(HBM_SOUND_OPEN);
}

HBMSelectBtnNum HBMCalc(const HBMControllerData* controllers) {
    Menu& m = s_menu;
    if (m.phase == Phase::Closed) return HBM_SELECT_CLOSE;
    if (m.phase == Phase::Finished) return m.selection;
    float step = m.info.frameDelta / (float)m.config.fadeFrames;
    readRemotes(controllers);
    switch (m.phase) {
    case Phase::Opening:
        m.fade = fminf(1, m.fade + step);
        if (m.fade >= 1 - kFadeSlack) {
            m.fade = 1;
            m.phase = Phase::Open;
        }
        break;
    case Phase::Pressing:
        m.fade = fminf(1, m.fade + step);
        m.pressTime += m.info.frameDelta;
        if (m.pressTime >= kPressFrames) m.phase = Phase::Closing;
        break;
    case Phase::Closing:
        // Back to the game fades the menu away; leaving it fades to black.
        if (m.selection == HBM_SELECT_CLOSE) {
            m.fade = fmaxf(0, m.fade - step);
            if (m.fade <= kFadeSlack) m.phase = Phase::Finished;
        } else {
            m.black = fminf(1, m.black + step);
            if (m.black >= 1 - kFadeSlack) m.phase = Phase::Finished;
        }
        break;
    case Phase::BlackOut: m.black = fminf(1, m.black + step); break;
    default: break;
    }
    if (m.phase != Phase::Finished) return HBM_SELECT_NULL;
    releaseFrozen();
    // The press that chose, held on past the fade, stays with the menu.
    sdkhost::internal::kpadHoldBackHeld();
    return m.selection;
}

void HBMDraw(void) {
    const Menu& m = s_menu;
    if (!m.created) return;
    Scene scene = {};
    scene.frozenWidth = m.frozenWidth;
    scene.frozenHeight = m.frozenHeight;
    scene.fade = m.fade;
    scene.black = m.black;
    for (int i = 0; i < WPAD_MAX_CONTROLLERS; ++i) {
        if (m.hovered[i] >= 0) scene.highlightMask |= 1u << m.hovered[i];
        scene.pointers[i] = m.pointers[i];
        scene.pointers[i].shown = scene.pointers[i].shown && m.info.cursor == 0;
    }
    scene.pressed = m.pressed;
    scene.pressGlow = m.pressed >= 0 ? fmaxf(0, 1 - m.pressTime / kPressFrames) : 0;
    scene.labels = m.labels;
    scene.notice = m.noticeShown ? &m.notice : nullptr;
    scene.adjustX = m.info.adjustX;
    scene.adjustY = m.info.adjustY;
    drawScene(scene);
}

HBMSelectBtnNum HBMGetSelectBtnNum(void) { return s_menu.selection; }

void HBMStartBlackOut(void) {
    if (s_menu.phase == Phase::Closed) return;
    s_menu.phase = Phase::BlackOut;
}

} // extern "C"
