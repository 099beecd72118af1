// The system dialogs (see qldialog.h).
#include "qldialog.h"

#include <string.h>

#include "framework/ldialog.h"
#include "framework/levent.h"
#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsplashscreen.h"
#include "framework/lsprite.h"
#include "framework/lspritebank.h"
#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qllanguage.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "sdk/dvd.h"
#include "sdk/gx.h"
#include "sdk/hbm.h"
#include "sdk/kpad.h"
#include "sdk/os.h"
#include "sdk/sc.h"
#include "sdk/vi.h"
#include "sdk/wpad.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linput.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "tarko/render/lrender.h"
#include "tarko/render/lrvertexdesc.h"
#include "tui.h"

// The program's built-in data (tools/builtin): sprite banks compiled in.
extern const unsigned char font14b[];
extern const unsigned int font14b_size;
extern const unsigned char HomeIcon[];
extern const unsigned int HomeIcon_size;


namespace Tarko_lib {

// While this is set, every DoCheck draws a frame, even with no error, and shows the loading dialog
// unless a disc dialog takes its place.
bool g_bLoadingMode = false;

namespace {

constexpr u32 kBlack = 0xFF000000u;
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr u32 kRed = 0xFFFF0000u;
constexpr float kWrapWidth = 0.9f;
// Ceiling on a measured frame, in seconds: after a 5 second stall the icon timer loses 0.2, not 5.
constexpr float kMaxFrameTime = 0.2f;
constexpr float kDialogSoundFade = 0.01f;
constexpr float kSoundFadeStep = 0.03f;

// ---- State ------------------------------------------------------------------------------------

bool s_bInit = false;
// True from the moment a dialog opens, or a power or reset request arrives, until Tick finds no
// active dialog or an option is chosen. While it is true, a HOME press gives the icon instead of
// the menu.
bool s_bOpen = false;
bool s_bPowerOff = false;
bool s_bReset = false;
bool s_bHomeButtonDisabled = false;
float s_homeIconTime = 0.0f;
float s_homeIconClock = -1.0f;  // platform seconds at the previous Tick; -1 before the first
// Seconds left before Tick opens s_controllerDialog; 0 means no countdown is running.
float s_controllerGrace = 0.0f;
// Borrowed from the signal that reported the loss: Deinit only clears this pointer, while it
// deletes the disc and loading dialogs.
lDialog* s_controllerDialog = nullptr;
int s_pointerX = 0, s_pointerY = 0;

lSharedPtr<lSpriteBank> s_fontBank;
lSharedPtr<lFont> s_font;
lSharedPtr<lSpriteBank> s_homeIconBank;
lSprite* s_homeIcon = nullptr;
lSharedPtr<lSprite> s_pointer;

// The disc check.
s32 s_appliedStatus = DVD_STATE_END;
// The candidate status, meaningful only while s_changeCount is above 0.
s32 s_pendingStatus = DVD_STATE_END;
// Checks still to pass before s_pendingStatus is applied; 0 means no change is in progress.
int s_changeCount = 0;
lDialog* s_discDialog = nullptr;  // taken from the event hub for the applied error status; ours
bool s_bShowDiscDialog = false;
// The error flag of the last check. It lets one more frame be drawn after an error ends, so that
// the error's picture is replaced before DoCheck goes quiet.
bool s_bLastError = false;
// Set only around the lEvent::Check call in DoCheck. It keeps OnDiscError from opening a dialog
// and OnDiscOk from bypassing the debounce.
bool s_bNoDiscErrorHandling = false;
lDialog* s_loadingDialog = nullptr;
float s_checkClock = -1.0f;
// Flips on each errorCallback, so every second call runs DoCheck; starting false, it skips the
// first.
bool s_bCheckThisCall = false;

// The home-button menu.
bool s_bHBMLoaded = false;
HBMDataInfo s_hbmInfo;
void* s_hbmSoundArchive = nullptr;
u32 s_hbmSoundArchiveSize = 0;

lInputSystemBase* Input() { return lInput; }

bool ButtonDown(lInputType button) {
    lInputSystemBase* input = Input();
    return input && input->GetInputState(button, 0) != 0.0f;
}

// Writes the button back as released, so later readers of the same input state don't act on this
// press again.
void ConsumeButton(lInputType button) {
    if (lInputSystemBase* input = Input()) input->SetInputState(button, 0.0f, 0);
}

void ShowHomeIcon() {
    // A running countdown is left alone, so repeated presses don't restart the icon's animation.
    if (s_homeIconTime <= 0.0f) s_homeIconTime = QLDialog::kHomeIconTime;
}

// ---- Leaving ----------------------------------------------------------------------------------

void BlackOut() {
    // The black setting takes effect only once it is flushed and a retrace has passed, so the wait
    // makes sure the screen is dark before the caller goes on.
    VISetBlack(TRUE);
    VIFlush();
    VIWaitForRetrace();
}

// Relies on OSShutdownSystem not returning; callers such as Tick have no path for coming back.
[[noreturn]] void PowerOff() {
    lLogFmt("QLDialog::PowerOff\n");
    BlackOut();
    lSplashScreen::PauseMovie();
    lAudioWII::Terminate();
    OSShutdownSystem();
}

// Written by the DVD callback and polled by the loop in Reset, hence volatile. 0 means still
// waiting, 1 a recognised disc, 2 anything else.
volatile int s_discCheckResult = 0;

// The disc check, told that the drive is ready again.
void DiscCheckRecovered();

// Every result maps to 1 or 2, never 0, so failures and cancellations end the wait in Reset too.
void DiscCheckDone(s32 result, DVDCommandBlock*) { s_discCheckResult = result == 1 ? 1 : 2; }

// ---- Sound around a dialog ----------------------------------------------------------------------

// Runs a short fade to its end at once: the dialog comes up (or goes) without the sound cut off
// mid-sample.
void RunSoundFade() {
    // The step count is bounded, so a fade that never reaches zero can't hang the dialog.
    for (int step = 0; step < 1000 && QLSound::GetFadeTime() > 0.0f; ++step) QLSound::Tick(kSoundFadeStep);
}

// ---- Drawing ----------------------------------------------------------------------------------

int OptionCount(const lDialog* d) { return d->m_optionList.Size(); }

// -1 marks an absent id. One id is enough to switch the whole dialog to system messages, so a
// missing title then prints as empty rather than falling back to m_title.
bool HasTextIds(const lDialog* d) { return d->m_titleScriptId != -1 || d->m_bodyScriptId != -1; }

// The language of the system messages: US English under the North-American flag, else UK
// English, when the game offers it; else the first language it offers.
int DialogLanguage() {
    const int wanted = QLLanguageUI::GetNOA() ? L_LANGUAGE_US_ENGLISH : L_LANGUAGE_UK_ENGLISH;
    lArray<int> supported = lText::GetSupportedLanguages();
    for (int i = 0; i < supported.Size(); ++i)
        if (supported(i) == wanted) return wanted;
    // The first entry is used only if it is a real language index. With an empty list or a bad
    // entry, the wanted language is returned although it was not offered.
    if (supported.Size() > 0 && supported(0) > L_LANGUAGE_NONE && supported(0) < L_NUM_LANGUAGES) return supported(0);
    return wanted;
}

const char* SystemMessage(int id, int language) {
    return id >= 0 && id < L_NUM_SYSTEM_MESSAGES ? lText::SystemText(id, language) : "";
}

void PrintWrapped(float y, const char* text) {
    lString wrapped = SplitText(s_font.Get(), lString(text), kWrapWidth);
    s_font->PrintCenterX(y, wrapped.CStr());
}

void PrintWrapped(int y, const char* text) {
    lString wrapped = SplitText(s_font.Get(), lString(text), kWrapWidth);
    s_font->PrintCenterX(y, wrapped.CStr());
}

void DrawPointer() {
    // Fetched on first use and tried again on each draw while it is missing; until then the dialog
    // simply has no pointer.
    if (!s_pointer.Get()) s_pointer = QLResourceManager::GetSprite("ptr", "ptr");
    if (!s_pointer.Get()) return;
    s_pointer->SetPosition((float)s_pointerX, (float)s_pointerY);
    s_pointer->Render();
}

// Tick stores the position here and DrawPointer reuses it, so the pointer is drawn at the very
// spot that was tested against the options.
void ReadPointer() {
    s_pointerX = qlsprite::PointerPixelX();
    s_pointerY = qlsprite::PointerPixelY();
}

// ---- The event handler ------------------------------------------------------------------------

class QLDialogEventHandler : public lHasSlots<> {
public:
    void OnPowerButton() {
        lLogFmt("OnPowerButton\n");
        lLogFmt("QLDialog::OnPowerButton\n");
        // Only flags are set in the handler. The shutdown itself happens at the next point that
        // polls them: Tick, DoCheck or the loop in HomeButtonMenu.
        s_bPowerOff = true;
        s_bOpen = true;
    }
    void OnResetButton() {
        lLogFmt("QLDialog::OnResetButton\n");
        s_bReset = true;
        s_bOpen = true;
    }
    void OnHomeButton() {
        lLogFmt("QLDialog::OnHomeButton\n");
        // HomeButtonMenu runs its own loop, so this handler does not return until the menu has
        // been left.
        if (!s_bHomeButtonDisabled && !s_bOpen) {
            KPADEnableDPD(0);
            HomeButtonMenu();
        } else {
            ShowHomeIcon();
        }
    }
    void OnControllerDisconnect(lDialog* dialog, int channel) {
        lLogFmt("QLDialog::OnControllerDisconnect\n");
        if (channel != 0) return;
        // With a dialog already up the game is stopped, so the notice opens at once. Otherwise
        // Tick waits out the grace time, and a short dropout shows nothing.
        if (s_bOpen) {
            lDialogManager::Open(dialog);
            lSplashScreen::PauseMovie();
        } else {
            s_controllerDialog = dialog;
            s_controllerGrace = QLDialog::kControllerGraceTime;
        }
    }
    void OnControllerConnect(lDialog* dialog, int channel) {
        lLogFmt("QLDialog::OnControllerConnect\n");
        // A reconnect within the grace time finds no open dialog, so there is nothing to close and
        // only the countdown below is cleared.
        if (channel == 0 && lDialogManager::IsOpen(dialog)) {
            lDialogManager::Close(dialog);
            lSplashScreen::ResumeMovie();
        }
        s_controllerGrace = 0.0f;
    }
    void OnInvalidController(lDialog*, int) { lLogFmt("QLDialog::OnInvalidController\n"); }
    void OnDialogOpen(lDialog*) {
        lLogFmt("QLDialog::OnDialogOpen\n");
        s_bOpen = true;
        // FadeOut only starts the fade. RunSoundFade then drives it to its end here, before the
        // handler returns.
        QLSound::FadeOut(kDialogSoundFade);
        RunSoundFade();
        KPADEnableDPD(0);
    }
    void OnDialogClose(lDialog*) {
        lLogFmt("Dialog close\n");
        QLSound::FadeIn(kDialogSoundFade);
        RunSoundFade();
    }
    void OnDiscError(lDialog* dialog) {
        if (s_bNoDiscErrorHandling) return;
        lLogFmt("QLDialog::OnDiscError\n");
        // The signal may come again while the dialog is up, and it must not be opened twice.
        if (!lDialogManager::IsOpen(dialog)) lDialogManager::Open(dialog);
        lSplashScreen::PauseMovie();
    }
    // The drive is back: its dialog goes, or the game would stay frozen behind a dialog that
    // has no option to close it.
    void OnDiscOk(lDialog* dialog) {
        lLogFmt("QLDialog::OnDiscOk\n");
        lSplashScreen::ResumeMovie();
        s_bShowDiscDialog = false;
        // Seen by the disc check's own poll, ready may be a flicker the check debounces itself.
        if (!s_bNoDiscErrorHandling) DiscCheckRecovered();
        if (lDialogManager::IsOpen(dialog)) lDialogManager::Close(dialog);
    }
};

QLDialogEventHandler* s_handler = nullptr;

lSharedPtr<lSpriteBank> BuiltInBank(const unsigned char* data, unsigned size) {
    // The cast is harmless because the stream is opened for reading only. The stream ends with
    // this call while the bank lives on, so the bank must do its reading in the constructor.
    lMemoryIOStream stream(const_cast<unsigned char*>(data), size, L_IO_ACCESS_READ);
    return lSharedPtr<lSpriteBank>(new lSpriteBank(&stream));
}

// ---- The home-button menu's files ---------------------------------------------------------------

// The layout archive of each console language (0 to 9).
const char* const kLayoutArchives[] = {
    "/homeBtn.arc",     "/homeBtn_ENG.arc", "/homeBtn_GER.arc", "/homeBtn_FRA.arc", "/homeBtn_SPA.arc",
    "/homeBtn_ITA.arc", "/homeBtn_NED.arc", "/homeBtn_CHN.arc", "/homeBtn_CHN.arc", "/homeBtn_KOR.arc",
};
constexpr const char* kHomeButtonFolder = "HomeButton";
constexpr u32 kHBMWorkSize = 0x80000;
constexpr u32 kHBMSoundMemSize = 0x18700;
// The same number as kHBMSoundMemSize, since 0x18700 is 100096. One sizes the allocation and the
// other is the size told to HBMCreateSound, so they must change together.
constexpr u32 kHBMSoundSize = 100096;

// The whole file in memory from the platform allocator, or null (logged) when it does not open
// or reads short.
void* ReadWholeFile(const char* name, u32* size) {
    *size = 0;
    char path[128];
    // The names carry their own leading slash: "/config.txt" becomes "HomeButton/config.txt".
    snprintf(path, sizeof path, "%s%s", kHomeButtonFolder, name);
    void* file = lPlatform_FileOpen(path, L_IO_ACCESS_READ, L_IO_OPEN_EXISTING);
    if (!file) {
        lLogFmt("HomeButton: %s could not be opened\n", path);
        return nullptr;
    }
    const u32 length = lPlatform_FileLength(file);
    // An empty file gets no buffer and so takes the failure path below. The size stays 0 on every
    // failure, and the caller owns the buffer on success.
    void* data = length ? lPlatform_ReleaseAlloc(0, length) : nullptr;
    if (!data || lPlatform_FileRead(file, data, length) != length) {
        lLogFmt("HomeButton: %s could not be read\n", path);
        if (data) lPlatform_ReleaseFree(data);
        lPlatform_FileClose(file);
        return nullptr;
    }
    lPlatform_FileClose(file);
    *size = length;
    return data;
}

} // namespace

// ---- QLDialog -----------------------------------------------------------------------------------

void QLDialog::Init() {
    if (s_bInit) return;
    // Raised before the loading, so that a call back into Init during it returns at once. Tick,
    // Render, RenderDialog and DoCheck all call Init on demand.
    s_bInit = true;
    s_fontBank = BuiltInBank(font14b, font14b_size);
    s_font = lSharedPtr<lFont>(new lFont(s_fontBank, "wii_grid_font"));
    s_homeIconBank = BuiltInBank(HomeIcon, HomeIcon_size);
    s_homeIcon = lSprite::Create(s_homeIconBank, "disabled");

    s_handler = new QLDialogEventHandler;
    lEvent::PowerButtonSignal.Connect(s_handler, &QLDialogEventHandler::OnPowerButton);
    lEvent::ResetButtonSignal.Connect(s_handler, &QLDialogEventHandler::OnResetButton);
    lEvent::HomeButtonSignal.Connect(s_handler, &QLDialogEventHandler::OnHomeButton);
    lEvent::ControllerCommunicationLostSignal.Connect(s_handler, &QLDialogEventHandler::OnControllerDisconnect);
    lEvent::ControllerCommunicationEstablishedSignal.Connect(s_handler, &QLDialogEventHandler::OnControllerConnect);
    lEvent::UnsupportedControllerExtensionSignal.Connect(s_handler, &QLDialogEventHandler::OnInvalidController);
    lDialogManager::DialogOpenSignal.Connect(s_handler, &QLDialogEventHandler::OnDialogOpen);
    lDialogManager::DialogCloseSignal.Connect(s_handler, &QLDialogEventHandler::OnDialogClose);
    lEvent::DiscErrorSignal.Connect(s_handler, &QLDialogEventHandler::OnDiscError);
    lEvent::DiscOkSignal.Connect(s_handler, &QLDialogEventHandler::OnDiscOk);
    // Installed last, because the callback can draw at once and needs the font, the icon and the
    // handler in place.
    lPlatformWii_Temp_SetIOCallback(errorCallback);
}

void QLDialog::Deinit() {
    // The reverse of Init: the callback goes first, so no disc check can run on the objects freed
    // below.
    lPlatformWii_Temp_SetIOCallback(nullptr);
    // The lHasSlots base drops the signal connections as the handler is destroyed, so none is
    // undone by hand.
    delete s_handler;
    s_handler = nullptr;
    // A raw pointer that this module owns; the sprite goes before the reference to the bank it was
    // created from.
    delete s_homeIcon;
    s_homeIcon = nullptr;
    s_homeIconBank = lSharedPtr<lSpriteBank>();
    s_font = lSharedPtr<lFont>();
    s_fontBank = lSharedPtr<lSpriteBank>();
    s_pointer = lSharedPtr<lSprite>();
    delete s_discDialog;
    s_discDialog = nullptr;
    delete s_loadingDialog;
    s_loadingDialog = nullptr;
    // Clearing s_bInit lets a later Tick or Render build everything again.
    s_bInit = s_bOpen = s_bPowerOff = s_bReset = s_bHomeButtonDisabled = false;
    s_homeIconTime = 0.0f;
    s_homeIconClock = -1.0f;
    s_controllerGrace = 0.0f;
    s_controllerDialog = nullptr;
    s_pointerX = s_pointerY = 0;
    s_appliedStatus = s_pendingStatus = DVD_STATE_END;
    s_changeCount = 0;
    s_bShowDiscDialog = s_bLastError = s_bNoDiscErrorHandling = s_bCheckThisCall = false;
    s_checkClock = -1.0f;
}

void QLDialog::Tick(float dt) {
    // Power comes before reset, and both before any dialog work, since neither call returns.
    if (s_bPowerOff) PowerOff();
    // The flag is a second source of reset requests besides ResetButtonSignal; both end up in
    // s_bReset.
    if (g_bResetFlag) s_bReset = true;
    if (s_bReset) Reset();
    if (!s_bInit) Init();

    if (s_controllerGrace > 0.0f) {
        s_controllerGrace -= dt;
        if (s_controllerGrace <= 0.0f) {
            s_controllerGrace = 0.0f;
            // The pointer is still set when the time runs out. A reconnect cancels by zeroing the
            // countdown, not by clearing the dialog.
            if (s_controllerDialog) lDialogManager::Open(s_controllerDialog);
            lSplashScreen::PauseMovie();
        }
    }

    // The icon runs on the real clock, so that it goes even while the game's time stands still.
    const float now = lPlatform_GetSeconds();
    // The -1 start value yields 0 on the first Tick; otherwise the whole platform clock would
    // count as elapsed.
    float elapsed = s_homeIconClock < 0.0f ? 0.0f : now - s_homeIconClock;
    s_homeIconClock = now;
    if (elapsed > kMaxFrameTime) elapsed = kMaxFrameTime;
    if (elapsed < 0.0f) elapsed = 0.0f;
    if (s_homeIconTime > 0.0f) {
        s_homeIconTime -= elapsed;
        if (s_homeIconTime <= 0.0f) s_homeIconTime = 0.0f;
    }

    if (!s_bOpen) return;
    lDialog* active = lDialogManager::GetActiveDialog();
    // Dialogs can also be closed elsewhere, as OnControllerConnect does, so the flag is brought
    // back in line with the manager here.
    if (!lDialogManager::IsOpen() || !active) {
        s_bOpen = false;
        return;
    }
    ReadPointer();
    for (int i = 0; i < OptionCount(active); ++i) {
        // Row i covers the heights strictly between its top edge and the next row's. A pointer
        // exactly on an edge picks nothing, and the horizontal position is not tested.
        if (s_pointerY <= kOptionTop + kOptionPitch * i || s_pointerY >= kOptionTop + kOptionPitch * (i + 1)) continue;
        // Pointing alone moves the highlight. The choice is therefore already stored when Close
        // runs below.
        active->m_currentOption = i;
        if (ButtonDown(LI_WII_PAD1_BUTTON_A)) {
            // Taken before the dialog closes, so the press that picked an option doesn't also act
            // in the game.
            ConsumeButton(LI_WII_PAD1_BUTTON_A);
            s_bOpen = false;
            lDialogManager::Close(active);
        }
        break;
    }
}

bool QLDialog::IsOpen() { return s_bOpen; }

void QLDialog::Render() {
    if (g_bResetFlag) s_bReset = true;
    // Once leaving has been requested only black frames are shown; Tick carries out the exit
    // itself.
    if (s_bPowerOff || s_bReset) {
        lRender::BufferClear(kBlack);
        lRender::BufferSwap();
        return;
    }
    if (!s_bInit) Init();
    if (!s_bOpen) return;
    lRender::BufferClear(0);
    lDialog* active = lDialogManager::GetActiveDialog();
    if (!active) {
        lRender::BufferSwap();
        return;
    }
    RenderDialog(active);
    // A dialog without options can't be answered by pointing, so it gets no pointer.
    if (OptionCount(active) > 0 || active->m_optionScriptIdList.Size() > 0) DrawPointer();
    RenderHomeButtonIcon();
    lRender::BufferSwap();
}

void QLDialog::RenderDialog(lDialog* d) {
    if (s_bPowerOff || s_bReset) {
        lRender::BufferClear(kBlack);
        lRender::BufferSwap();
        return;
    }
    if (!s_bInit) Init();
    if (!d || !s_font.Get()) return;
    const bool ids = HasTextIds(d);
    const int language = ids ? DialogLanguage() : 0;
    const char* title = ids ? (d->m_titleScriptId != -1 ? SystemMessage(d->m_titleScriptId, language) : "")
                            : d->m_title.CStr();
    const char* body = ids ? (d->m_bodyScriptId != -1 ? SystemMessage(d->m_bodyScriptId, language) : "")
                           : d->m_body.CStr();
    s_font->SetColour(kWhite);
    PrintWrapped(0.1f, title);
    PrintWrapped(0.3f, body);
    for (int i = 0; i < OptionCount(d); ++i) {
        // The number of rows comes from m_optionList even when ids are in use. An id replaces the
        // text at the same index, and rows beyond the id list keep their plain text.
        const char* text = ids && i < d->m_optionScriptIdList.Size()
                               ? SystemMessage(d->m_optionScriptIdList(i), language)
                               : d->m_optionList(i).CStr();
        s_font->SetColour(i == d->m_currentOption ? kRed : kWhite);
        PrintWrapped(kOptionTop + kOptionPitch * i, text);
    }
    // The font is shared by all dialogs, so the highlight colour must not leak into the next text.
    s_font->SetColour(kWhite);
}

int QLDialog::GetHomeIconFrame() {
    // The time counts down, so the frames rise from 0 to 6 above 1.25, hold at 7 in the middle and
    // fall back to 0 below 0.25. -1 means nothing is to be drawn.
    const float t = s_homeIconTime;
    if (t <= 0.0f) return -1;
    // For example t = 1.4 gives 28 * 0.1 = 2.8, so frame 2; on the way out t = 0.1 gives frame 2
    // again.
    if (t > 1.25f) return (int)(7.0f * 4.0f * (1.5f - t));
    if (t < 0.25f) return (int)(7.0f * 4.0f * t);
    return 7;
}

void QLDialog::RenderHomeButtonIcon() {
    const int frame = GetHomeIconFrame();
    if (frame < 0 || !s_homeIcon) return;
    lLogFmt("HOME FRAME %d\n", frame);
    s_homeIcon->SetFrame((unsigned)frame);
    // Keeps a 50 unit margin at the top and right: on a display 640 wide, an icon 60 wide is
    // placed at x = 530.
    s_homeIcon->SetPosition((float)lSpriteManager::GetDisplayWidth() - s_homeIcon->GetWidth() - 50.0f, 50.0f);
    s_homeIcon->Render();
}

void QLDialog::Reset() {
    lLogFmt("QLDialog::Reset\n");
    // The asynchronous request keeps using the block after the call returns, so it must not be a
    // temporary.
    static DVDCommandBlock block;
    // Cleared before the request goes out; clearing it afterwards could wipe an answer that had
    // already arrived and leave the loop below waiting for good.
    s_discCheckResult = 0;
    DVDCheckDiskAsync(&block, DiscCheckDone);
    lSplashScreen::PauseMovie();
    BlackOut();
    lAudioWII::Terminate();
    while (s_discCheckResult == 0) VIWaitForRetrace();
    // The game restarts only with a recognised disc in the drive; every other answer leads to the
    // console's menu.
    if (s_discCheckResult == 1) {
        lLogFmt("Disc recognised - OSRestart(1)\n");
        OSRestart(1);
    }
    lLogFmt("Disc not recognised - OSReturnToMenu()\n");
    OSReturnToMenu();
}

void QLDialog::SetHomeButtonEnabled(bool enabled) { s_bHomeButtonDisabled = !enabled; }
bool QLDialog::IsHomeButtonEnabled() { return !s_bHomeButtonDisabled; }
void QLDialog::ClearHomeButton() { s_homeIconTime = 0.0f; }
bool QLDialog::IsHomeButtonDisabledShown() { return s_homeIconTime > 0.0f; }
bool QLDialog::IsShuttingDown() { return s_bPowerOff || s_bReset; }
s32 QLDialog::GetAppliedDriveStatus() { return s_appliedStatus; }
// The module keeps ownership. ApplyStatus deletes this dialog when a different error is applied,
// so callers should ask again rather than store the pointer.
lDialog* QLDialog::GetDiscCheckDialog() { return s_bShowDiscDialog ? s_discDialog : nullptr; }

// ---- The disc check -----------------------------------------------------------------------------

void errorCallback(bool error) {
    if (s_bCheckThisCall) DoCheck(error);
    s_bCheckThisCall = !s_bCheckThisCall;
}

namespace {

// These are the statuses that have a dialog; the switch in DoCheck lists the same three and must
// stay in step.
bool IsDiscError(s32 status) {
    return status == DVD_STATE_NO_DISK || status == DVD_STATE_WRONG_DISK || status == DVD_STATE_RETRY;
}

void ApplyStatus(s32 status) {
    lLogFmt("Applying new status\n");
    const s32 previous = s_appliedStatus;
    s_appliedStatus = status;
    // These two values count as a working drive, here and in the switch in DoCheck; any other
    // status pauses the movie.
    if (status == DVD_STATE_END || status == 8) {
        lLogFmt("Resuming\n");
        lSplashScreen::ResumeMovie();
    } else {
        lLogFmt("Pausing\n");
        lSplashScreen::PauseMovie();
    }
    // One dialog per applied error: the hub makes a new one on each request, so the old one goes.
    if (IsDiscError(status) && status != previous) {
        delete s_discDialog;
        s_discDialog = lEvent::GetWiiDiscErrorDialog(status);
    }
}

// A read that waited out a drive error ends without a check that sees the drive ready, so the
// check follows the drive back when the frame's event check sees it: a later read that is only
// slow would otherwise show the error's dialog again.
void DiscCheckRecovered() {
    // Drops a half-counted change as well; otherwise an error pending from before the recovery
    // could still be applied later.
    s_changeCount = 0;
    s_pendingStatus = DVD_STATE_END;
    if (s_appliedStatus != DVD_STATE_END) ApplyStatus(DVD_STATE_END);
}

} // namespace

void DoCheck(bool error) {
    const s32 status = DVDGetDriveStatus();
    s_bNoDiscErrorHandling = true;
    // Run here so that power and reset requests are noticed during a long read, when the game's
    // own loop may not be turning.
    lEvent::Check();
    s_bNoDiscErrorHandling = false;

    if (s_bPowerOff) PowerOff();
    if (g_bResetFlag) s_bReset = true;
    if (s_bReset) QLDialog::Reset();

    // Debounce: a new status must be seen on kDiscStatusChecks checks in a row. Were that 3, the
    // first sighting sets the count to 3 and line by line it falls to 2, then 1, then 0 on the
    // third check, when the status is applied.
    if (status != s_appliedStatus) {
        if (s_changeCount == 0) {
            lLogFmt("Status change %d -> %d\n", (int)s_appliedStatus, (int)status);
            s_pendingStatus = status;
            s_changeCount = QLDialog::kDiscStatusChecks;
        } else if (status != s_pendingStatus) {
            lLogFmt("New change in progress - reset counter\n");
            lLogFmt("  %d -> %d\n", (int)s_appliedStatus, (int)status);
            // A third status replaces the candidate and starts the count afresh, so a drive that
            // keeps changing is never acted on midway.
            s_pendingStatus = status;
            s_changeCount = QLDialog::kDiscStatusChecks;
        } else {
            lLogFmt("Change in progress\n");
        }
    } else if (s_changeCount > 0) {
        // Back to the applied status before the change was taken: the change is dropped.
        s_changeCount = 0;
    }
    if (s_changeCount > 0 && --s_changeCount == 0) ApplyStatus(s_pendingStatus);

    switch (s_appliedStatus) {
    case DVD_STATE_END:
    case 8: s_bShowDiscDialog = false; break;
    case DVD_STATE_NO_DISK:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
        lLogFmt(s_appliedStatus == DVD_STATE_NO_DISK      ? "NO DISC\n"
                : s_appliedStatus == DVD_STATE_WRONG_DISK ? "WRONG DISC\n"
                                                          : "DISC ERROR\n");
        s_bShowDiscDialog = s_discDialog != nullptr;
        lEvent::SetDiscErrorReported(true);
        break;
    // Other statuses leave s_bShowDiscDialog as it was, so a dialog already shown stays up while
    // the drive passes through them.
    default: break;
    }

    // The usual way out: with nothing to show, the frame on screen is left untouched.
    if (!s_bShowDiscDialog && !error && !s_bLastError && !g_bLoadingMode) {
        s_bLastError = error;
        return;
    }

    if (!s_bInit) QLDialog::Init();
    const float now = lPlatform_GetSeconds();
    // The clock is only updated on checks that draw, so the first one after a quiet spell can
    // measure a long gap; the cap below handles that.
    float frameTime = s_checkClock < 0.0f ? 0.0f : now - s_checkClock;
    s_checkClock = now;
    if (frameTime > kMaxFrameTime) frameTime = kMaxFrameTime;
    if (frameTime < 0.0f) frameTime = 0.0f;
    lRender::BufferClear(kBlack);
    if (g_bLoadingMode && !s_bShowDiscDialog) {
        if (!s_loadingDialog) s_loadingDialog = new lDialog(lString("Loading..."), lString(""), 0);
        QLDialog::RenderDialog(s_loadingDialog);
    }
    // The button is polled directly here. In this state a press never opens the menu, it only
    // shows the icon.
    if (ButtonDown(LI_WII_PAD1_BUTTON_HOME)) {
        ConsumeButton(LI_WII_PAD1_BUTTON_HOME);
        lLogFmt("Home pressed\n");
        ShowHomeIcon();
    }
    if (s_homeIconTime > 0.0f) {
        s_homeIconTime -= frameTime;
        if (s_homeIconTime <= 0.0f) s_homeIconTime = 0.0f;
    }
    if (s_bShowDiscDialog) QLDialog::RenderDialog(s_discDialog);
    QLDialog::RenderHomeButtonIcon();
    lRender::BufferSwap();
    s_bLastError = error;
}

// ---- The home-button menu -----------------------------------------------------------------------

const char* HomeButtonLayoutArchive(int language) {
    // An unknown language falls back to entry 0, so 12 gives "/homeBtn.arc".
    if (language < 0 || language >= (int)(sizeof kLayoutArchives / sizeof kLayoutArchives[0])) language = 0;
    return kLayoutArchives[language];
}

void HomeButtonPreload() {
    // A second run would overwrite the pointers to the loaded buffers and create the menu twice.
    if (s_bHBMLoaded) {
        lLogFmt("Error attempted to load home button twice!\n");
        return;
    }
    memset(&s_hbmInfo, 0, sizeof s_hbmInfo);
    s_hbmInfo.layoutBuf = ReadWholeFile(HomeButtonLayoutArchive(SCGetLanguage()), &s_hbmInfo.layoutSize);
    s_hbmInfo.speakerSoundBuf = ReadWholeFile("/SpeakerSe.arc", &s_hbmInfo.speakerSoundSize);
    s_hbmInfo.messageBuf = ReadWholeFile("/home.csv", &s_hbmInfo.messageSize);
    s_hbmInfo.configBuf = ReadWholeFile("/config.txt", &s_hbmInfo.configSize);
    lLogFmt("Read config info %d\n", (int)s_hbmInfo.configSize);
    lLogFmt("Allocating %d\n", (int)kHBMWorkSize);
    s_hbmInfo.mem = lPlatform_ReleaseAlloc(0, kHBMWorkSize);
    s_hbmInfo.memSize = kHBMWorkSize;
    s_hbmInfo.soundCallback = nullptr;
    s_hbmInfo.cursor = 0;
    s_hbmInfo.messageFlag = 0;
    s_hbmInfo.allocator = nullptr;
    s_hbmInfo.backFlag = 1;
    s_hbmInfo.frameDelta = 1.2f;
    s_hbmInfo.adjustX = 1.0f;
    s_hbmInfo.adjustY = 1.0f;
    s_hbmSoundArchive = ReadWholeFile("/HomeButtonSe.arc", &s_hbmSoundArchiveSize);
    lLogFmt("Creating HBM\n");
    // Called last, since it takes the filled-in structure; s_hbmInfo is static and outlives this
    // call.
    HBMCreate(&s_hbmInfo);
    s_bHBMLoaded = true;
}

namespace {

// The remotes' readings as the menu takes them.
void ReadRemotes(HBMControllerData& controllers, KPADStatus (&samples)[WPAD_MAX_CONTROLLERS][16]) {
    for (s32 chan = 0; chan < WPAD_MAX_CONTROLLERS; ++chan) {
        HBMKPadData& pad = controllers.wiiCon[chan];
        // A null kpad tells the menu that this channel has no reading, and it stays null unless
        // both the probe and the read succeed.
        pad.kpad = nullptr;
        pad.pos.x = pad.pos.y = 0.0f;
        pad.useDevType = WPAD_DEV_CORE;
        u32 type = 0;
        const s32 probe = WPADProbe(chan, &type);
        const bool usable = probe == 0 || probe == -2 || probe == -3 || probe == -4 || probe == -7;
        // Read even when the probe fails, so old samples don't pile up in the channel's queue.
        const s32 read = KPADRead(chan, samples[chan], 16);
        if (!usable || read <= 0) continue;
        // KPADRead stores the newest sample first, so index 0 is the current state.
        KPADStatus& sample = samples[chan][0];
        if (sample.devType == WPAD_DEV_CLASSIC) {
            // The same bit is masked out of all three fields, so the menu sees neither a press, a
            // hold nor a release of it from this extension.
            sample.extension.classic.hold &= ~0x800u;
            sample.extension.classic.trigger &= ~0x800u;
            sample.extension.classic.release &= ~0x800u;
        }
        pad.kpad = &sample;
        pad.pos = sample.pos;
        pad.useDevType = sample.devType;
    }
}

} // namespace

void HomeButtonMenu() {
    if (!s_bHBMLoaded) {
        lLogFmt("Error home button not loaded\n");
        return;
    }
    lLogFmt("HBMInit\n");
    HBMInit();
    void* soundMem = lPlatform_ReleaseAlloc(0, kHBMSoundMemSize);
    HBMCreateSound(s_hbmSoundArchive, s_hbmSoundArchiveSize, soundMem, kHBMSoundSize);

    f32 projection[7], viewport[6];
    GXCullMode cull;
    u32 scissor[4];
    // The menu changes the GX state, so the current values are saved here and put back after the
    // loop.
    GXGetProjectionv(projection);
    GXGetViewportv(viewport);
    GXGetCullMode(&cull);
    GXGetScissor(&scissor[0], &scissor[1], &scissor[2], &scissor[3]);
    Mtx44 ortho;
    // A view 608 wide and 456 high with the origin at its centre and y pointing up.
    MTXOrtho(ortho, 228.0f, -228.0f, -304.0f, 304.0f, 0.0f, 500.0f);
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);

    QLSound::FadeOut(0.3f);
    lRender::BufferClear(kBlack);
    lRender::BufferSwap();
    for (s32 chan = 0; chan < WPAD_MAX_CONTROLLERS; ++chan) KPADEnableDPD(chan);

    // ReadRemotes leaves pointers into this array in controllers, so it must stay in place while
    // HBMCalc uses them.
    static KPADStatus samples[WPAD_MAX_CONTROLLERS][16];
    HBMControllerData controllers;
    float previous = lPlatform_GetSeconds();
    for (;;) {
        const float now = lPlatform_GetSeconds();
        const float dt = now - previous;
        previous = now;
        // The game's loop stands still while the menu is up, so the fade started above has to be
        // driven from here.
        if (QLSound::GetFadeTime() > 0.0f) {
            QLSound::Tick(dt);
            lAudio::Update();
        }
        // The host's window and signals reach the power and reset callbacks from here.
        if (!lPlatform_Process()) break;
        if (s_bPowerOff) {
            HBMStartBlackOut();
            PowerOff();
        }
        if (g_bResetFlag) s_bReset = true;
        if (s_bReset) {
            HBMStartBlackOut();
            QLDialog::Reset();
        }
        ReadRemotes(controllers, samples);
        // A negative result means the menu is still open; zero or more ends the loop without
        // drawing another frame.
        if (HBMCalc(&controllers) >= 0) break;
        MyDemoBeforeRender();
        HBMUpdateSound();
        HBMDraw();
        MyDemoDoneRender();
    }

    lLogFmt("Button clicked\n");
    switch (HBMGetSelectBtnNum()) {
    case HBM_SELECT_CLOSE: lLogFmt("HOME BTN\n"); break;
    // This case and the reset case leave the program and have no break; only closing the menu goes
    // on to the restoring code below.
    case HBM_SELECT_MENU:
        lLogFmt("Return to wii menu\n");
        OSReturnToMenu();
    case HBM_SELECT_RESET:
        lLogFmt("RESET\n");
        QLDialog::Reset();
    default: break;
    }

    lLogFmt("BREAK\n");
    // Starts at 1: the first remote keeps its pointer for the game, while those switched on for
    // the menu go off again.
    for (s32 chan = 1; chan < WPAD_MAX_CONTROLLERS; ++chan) KPADDisableDPD(chan);
    GXSetProjectionv(projection);
    GXSetViewportv(viewport);
    GXSetCullMode(cull);
    GXSetScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    // The menu's sound must be gone before the memory it was given is freed.
    HBMDeleteSound();
    lPlatform_ReleaseFree(soundMem);
    MyDemoReInit(Rmode);
    g_resetWiiVertexDesc = true;
    QLSound::FadeIn(0.45f);
}

} // namespace Tarko_lib
