// The system-event hub.
#include "framework/levent.h"

#include <string.h>

#include "framework/ltext.h"
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

bool g_bEnableControllerCheck = true;
bool g_bResetFlag = false;

namespace {

constexpr int kNumChannels = 4;
constexpr int kPriority = lDialog::kPrioritySystem;
constexpr int kRemoteLostMessage = 101;
constexpr s32 kProbeLength = 128;
constexpr s32 kProbePriority = 2;
// The drive reads in state 0 and in state 8 as well.
constexpr s32 kDriveIdle = 8;

bool s_bInit = false;
bool s_bWiiControllerConnected[kNumChannels] = {};
lDialog* s_controllerDisconnectDialog = nullptr;
lDialog* s_discErrorDialog = nullptr;
bool s_bDiscErrorReported = false;
bool s_bWiiOpenFile = true;
bool s_bWiiTestRead = false;
bool s_bWiiFileOpen = false;
DVDFileInfo s_wiiFileInfo;
alignas(32) u8 s_buf[kProbeLength];

// The disc message of a drive state, or -1 for a state that is not an error to show.
int discMessage(s32 driveStatus) {
    switch (driveStatus) {
    case DVD_STATE_NO_DISK: return 103;
    case DVD_STATE_WRONG_DISK: return 104;
    case DVD_STATE_RETRY: return 105;
    default: return -1;
    }
}

// The probe read's end, whatever its result: the next one may start.
void probeReadDone(s32, DVDFileInfo*) { s_bWiiTestRead = true; }

// Texts are fixed at once (literal mode) when a language is set and the active dialog is not
// showing system messages; otherwise the dialog carries the message id and the renderer looks
// it up in the language it chooses.
bool literalMode() {
    if (lText::GetLanguage() == L_LANGUAGE_NONE) return false;
    lDialog* active = lDialogManager::IsOpen() ? lDialogManager::GetActiveDialog() : nullptr;
    return !(active && (active->m_titleScriptId >= 0 || active->m_bodyScriptId >= 0));
}

void checkControllers() {
    bool literal = literalMode();
    for (int chan = 0; chan < kNumChannels; ++chan) {
        bool lost = lInput->CheckStatus((unsigned)chan) == LI_STATUS_DISCONNECTED;
        if (s_bWiiControllerConnected[chan] && lost) {
            s_bWiiControllerConnected[chan] = false;
            lDialog* d = s_controllerDisconnectDialog;
            d->m_titleScriptId = -1;
            if (literal) {
                d->m_bodyScriptId = -1;
                d->m_title = "";
                d->m_body = lText::SystemText(kRemoteLostMessage, lText::GetLanguage());
            } else {
                d->m_bodyScriptId = kRemoteLostMessage;
            }
            lEvent::ControllerCommunicationLostSignal(d, chan);
        } else if (!s_bWiiControllerConnected[chan] && !lost) {
            s_bWiiControllerConnected[chan] = true;
            lEvent::ControllerCommunicationEstablishedSignal(s_controllerDisconnectDialog, chan);
        }
    }
}

void checkHome() {
    if (lInput->GetInputState(LI_WII_PAD1_BUTTON_HOME, 0) == 0.0f) return;
    lInput->SetInputState(LI_WII_PAD1_BUTTON_HOME, 0.0f, 0);
    lEvent::HomeButtonSignal();
}

void checkDrive() {
    s32 status = DVDGetDriveStatus();
    if (status == DVD_STATE_END || status == kDriveIdle) {
        if (s_bDiscErrorReported) {
            s_bDiscErrorReported = false;
            lEvent::DiscOkSignal(s_discErrorDialog);
        }
        return;
    }
    int message = discMessage(status);
    if (message < 0 || s_bDiscErrorReported) return;
    s_discErrorDialog->m_titleScriptId = -1;
    s_discErrorDialog->m_bodyScriptId = message;
    // Marked before the signal, so that a slot that polls again does not report it twice.
    s_bDiscErrorReported = true;
    lEvent::DiscErrorSignal(s_discErrorDialog);
}

} // namespace

void lEvent::Init() {
    if (s_bInit) return;
    s_controllerDisconnectDialog = new lDialog("", "", kPriority);
    s_discErrorDialog = new lDialog("", "", kPriority);
    for (int chan = 0; chan < kNumChannels; ++chan) {
        s_bWiiControllerConnected[chan] = lInput && lInput->CheckStatus((unsigned)chan) == LI_STATUS_OK;
    }
    s_bWiiControllerConnected[0] = true;
    OSSetResetCallback(ResetButtonCallback);
    OSSetPowerCallback(PowerButtonCallback);
    s_bInit = true;
}

void lEvent::Deinit() {
    if (!s_bInit) return;
    OSSetResetCallback(nullptr);
    OSSetPowerCallback(nullptr);
    if (s_bWiiFileOpen) DVDClose(&s_wiiFileInfo);
    s_bWiiFileOpen = false;
    s_bWiiOpenFile = true;
    s_bWiiTestRead = false;
    s_bDiscErrorReported = false;
    delete s_controllerDisconnectDialog;
    delete s_discErrorDialog;
    s_controllerDisconnectDialog = s_discErrorDialog = nullptr;
    s_bInit = false;
}

void lEvent::Check() {
    if (!s_bInit) return;
    if (lInput) {
        if (g_bEnableControllerCheck) checkControllers();
        checkHome();
    }
    checkDrive();
}

void lEvent::WiiDiscCheck(const char* path) {
    if (s_bWiiOpenFile) {
        s_bWiiOpenFile = false;
        s_bWiiFileOpen = DVDFastOpen(DVDConvertPathToEntrynum(path), &s_wiiFileInfo) != FALSE;
        s_bWiiTestRead = s_bWiiFileOpen;
    }
    if (s_bWiiTestRead) {
        // A read that cannot start leaves the probe idle until a later one can.
        if (DVDReadAsyncPrio(&s_wiiFileInfo, s_buf, kProbeLength, 0, probeReadDone, kProbePriority)) {
            s_bWiiTestRead = false;
        }
    }
}

lDialog* lEvent::GetWiiDiscErrorDialog(int driveStatus) {
    lDialog* d = new lDialog("", "", lDialog::kPriorityOnRequest);
    d->m_bodyScriptId = discMessage(driveStatus);
    return d;
}

void lEvent::SetDiscErrorReported(bool reported) { s_bDiscErrorReported = reported; }

void lEvent::ResetButtonCallback() { g_bResetFlag = true; }

void lEvent::PowerButtonCallback() {
    lLogFmt("PowerButton\n");
    PowerButtonSignal();
}

} // namespace Tarko_lib
