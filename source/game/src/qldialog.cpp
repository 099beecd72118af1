// Stand-in for the system dialogs (see qldialog.h).
#include "qldialog.h"

#include "framework/ldialog.h"
#include "framework/levent.h"
#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsplashscreen.h"
#include "framework/ltext.h"
#include "qlresourcemanager.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tarko/render/lrender.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

bool g_bLoadingMode = false;

namespace {

constexpr u32 kBlack = 0xFF000000u;
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr u32 kRed = 0xFFFF0000u;

bool s_bInitialised = false;
bool s_bOpen = false;
bool s_bPowerOff = false;
bool s_bHomeButtonEnabled = true;

[[noreturn]] void Leave() {
    lSplashScreen::PauseMovie();
    VISetBlack(TRUE);
    VIFlush();
    VIWaitForRetrace();
    lAudioWII::Terminate();
    OSReturnToMenu();
}

[[noreturn]] void PowerOff() {
    lLogFmt("QLDialog::PowerOff\n");
    Leave();
}

class QLDialogEventHandler : public lHasSlots<> {
public:
    void OnPowerButton() {
        lLogFmt("QLDialog::OnPowerButton\n");
        s_bPowerOff = true;
        s_bOpen = true;
    }
    void OnDialogOpen(lDialog*) {
        lLogFmt("QLDialog::OnDialogOpen\n");
        s_bOpen = true;
    }
    void OnDialogClose(lDialog*) { lLogFmt("Dialog close\n"); }
};

QLDialogEventHandler* s_handler = nullptr;

int OptionCount(const lDialog* d) {
    return d->m_optionList.Size() > d->m_optionScriptIdList.Size() ? d->m_optionList.Size()
                                                                   : d->m_optionScriptIdList.Size();
}

bool UsesSystemText(const lDialog* d) { return d->m_titleScriptId >= 0 || d->m_bodyScriptId >= 0; }

const char* OptionText(const lDialog* d, int i) {
    if (UsesSystemText(d) && i < d->m_optionScriptIdList.Size())
        return lText::SystemText(d->m_optionScriptIdList(i), lText::GetLanguage());
    return i < d->m_optionList.Size() ? d->m_optionList(i).CStr() : "";
}

} // namespace

void QLDialog::Init() {
    if (s_bInitialised) return;
    s_bInitialised = true;
    lLogFmt("QLDialog::Init (stand-in)\n");
    s_handler = new QLDialogEventHandler;
    lEvent::PowerButtonSignal.Connect(s_handler, &QLDialogEventHandler::OnPowerButton);
    lDialogManager::DialogOpenSignal.Connect(s_handler, &QLDialogEventHandler::OnDialogOpen);
    lDialogManager::DialogCloseSignal.Connect(s_handler, &QLDialogEventHandler::OnDialogClose);
}

void QLDialog::Tick(float) {
    if (s_bPowerOff) PowerOff();
    if (g_bResetFlag) Reset();
    if (!s_bInitialised) Init();
    if (!s_bOpen) return;
    lLogFmt("QLDialog::Tick\n");

    lDialog* active = lDialogManager::GetActiveDialog();
    if (!lDialogManager::IsOpen() || !active) {
        s_bOpen = false;
        return;
    }
    const int y = lUIMouse::GetIntY();
    for (int i = 0; i < OptionCount(active); ++i) {
        const int top = kOptionTop + kOptionPitch * i;
        if (y <= top || y >= top + kOptionPitch) continue;
        active->m_currentOption = i;
        if (lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f) {
            lInput->SetInputState(LI_WII_PAD1_BUTTON_A, 0.0f, 0);
            s_bOpen = false;
            lDialogManager::Close(active);
        }
        break;
    }
}

bool QLDialog::IsOpen() { return s_bOpen; }

void QLDialog::Render() {
    lRender::BufferClear(kBlack);
    lDialog* d = lDialogManager::GetActiveDialog();
    lSharedPtr<lFont> font = QLResourceManager::GetDefaultFont();
    if (s_bOpen && d && font.Get()) {
        const bool system = UsesSystemText(d);
        const int language = lText::GetLanguage();
        const char* title = system && d->m_titleScriptId >= 0 ? lText::SystemText(d->m_titleScriptId, language)
                                                               : d->m_title.CStr();
        const char* body = system && d->m_bodyScriptId >= 0 ? lText::SystemText(d->m_bodyScriptId, language)
                                                             : d->m_body.CStr();
        font->SetColour(kWhite);
        font->PrintCenterX(0.1f, title);
        font->PrintCenterX(0.3f, body);
        for (int i = 0; i < OptionCount(d); ++i) {
            font->SetColour(i == d->m_currentOption ? kRed : kWhite);
            font->PrintCenterX(kOptionTop + kOptionPitch * i, OptionText(d, i));
        }
        font->SetColour(kWhite);
    }
    lRender::BufferSwap();
}

void QLDialog::RenderHomeButtonIcon() {}

void QLDialog::Reset() {
    lLogFmt("QLDialog::Reset\n");
    Leave();
}

void QLDialog::SetHomeButtonEnabled(bool enabled) { s_bHomeButtonEnabled = enabled; }

bool QLDialog::IsHomeButtonEnabled() { return s_bHomeButtonEnabled; }

void HomeButtonPreload() { lLogFmt("HomeButtonPreload (stand-in): no home-button menu yet\n"); }

} // namespace Tarko_lib
