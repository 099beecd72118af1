// The pause menu.
#include "qlpausemenuui.h"

#include "framework/lmenu.h"
#include "qlfastandfun.h"
#include "qlgametypes.h"
#include "qlgameworld.h"
#include "qlheadtohead.h"
#include "qlmainmenuui.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "qlprofile.h"
#include "qlquickblast.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

// Menu indices of the pause menu's nodes.
enum {
    kRoot = 35,
    kResume = 36,
    kQuit = 37,
    kRestart = 38,
    kAbandonMode = 39,
    kAbandon = 40,
    kOptions = 41,
    kSoundVolume = 43,
    kMusicVolume = 44,
    kConfirm = 45,
    kYes = 46,
    kNo = 47,
};

// Texts of the abandon item: Fast and Fun's own wording, and everyone else's.
constexpr int kAbandonText = 344, kAbandonHelp = 345;
constexpr int kAbandonRunText = 532, kAbandonRunHelp = 533;

} // namespace

QLPauseMenuUI::QLPauseMenuUI(QLGameWorld* world) : m_world(world) {}

QLPauseMenuUI::~QLPauseMenuUI() {
    delete m_menuWidget;
    delete m_nodes;
}

void QLPauseMenuUI::Init() {
    m_menuWidget = new QLMenuWidget;
    m_nodes = new MenuNodeData;
    m_menuWidget->SetAllowBackAtRoot(true);
    m_menuWidget->SetButtonScroll(true);
    m_gameMode = -1;
    m_quitMode = false;
    m_bLastOnOptions = false;
    m_bLastOnConfirm = false;
}

void QLPauseMenuUI::Deinit() {
    delete m_nodes;
    m_nodes = nullptr;
    delete m_menuWidget;
    m_menuWidget = nullptr;
}

void QLPauseMenuUI::SetGameMode(int mode, bool bSpellout) {
    m_gameMode = mode;
    m_bSpellout = bSpellout;
    m_bLastOnOptions = false;
    m_bLastOnConfirm = false;
}

void QLPauseMenuUI::Activate(lUILayer* layer) {
    m_layer = layer;
    lMenu* menu = m_menuWidget->GetMenu();
    const int page = m_bLastOnOptions ? kOptions : m_bLastOnConfirm ? kConfirm : kRoot;
    menu->SetNode(m_nodes->GetNode(page));
    // Only the question has no way back, also when a pause ended while it was asked.
    m_menuWidget->SetAllowBackAtRoot(page != kConfirm);
    m_bLastOnOptions = false;
    m_bLastOnConfirm = false;
    m_menuWidget->Debounce();
    Connect();

    QLShowVolumeItems(menu, kSoundVolume, kMusicVolume);

    // Every item is shown or hidden at every activation, so one pause's items never carry over
    // into a pause of another mode.
    auto show = [this](int menuIdx, bool bShow) {
        if (bShow) m_menuWidget->EnableItem(menuIdx);
        else m_menuWidget->DisableItem(menuIdx);
    };
    const bool bNoRestart = m_gameMode == QL_GAMEMODE_FASTANDFUN || m_gameMode == QL_GAMEMODE_HEADTOHEAD;
    show(kRestart, !bNoRestart);
    show(kAbandonMode, m_gameMode == QL_GAMEMODE_QUICKBLAST);
    show(kQuit, !bNoRestart && m_gameMode != QL_GAMEMODE_QUICKBLAST);
    lMenuNode* abandon = m_nodes->GetNode(kAbandon);
    abandon->m_scriptId = m_gameMode == QL_GAMEMODE_FASTANDFUN ? kAbandonRunText : kAbandonText;
    abandon->m_helpId = m_gameMode == QL_GAMEMODE_FASTANDFUN ? kAbandonRunHelp : kAbandonHelp;
    if (m_bSpellout) {
        show(kRestart, false);
        show(kQuit, false);
    }
    m_bLastOnOptions = false;
}

void QLPauseMenuUI::Deactivate(lUILayer*) {
    // m_quitMode stays: when the help screen covers the confirmation page that Abandon mode
    // opened, that page comes back after help and must still abandon the whole mode.
    Disconnect();
}

lUIWidget* QLPauseMenuUI::GetScreen() { return m_menuWidget; }

void QLPauseMenuUI::Tick(float) {
    lMenuNode* page = m_menuWidget->GetMenu()->GetCurrentNode();
    const int pageIdx = page ? page->m_menuIdx : -1;
    m_bLastOnConfirm = pageIdx == kConfirm;
    if (pageIdx == kOptions) {
        m_bLastOnOptions = true;
    } else if (m_bLastOnOptions) {
        lLogFmt("Saving as we were on options menu\n");
        QLProfileManager::SaveData(false);
        m_bLastOnOptions = false;
    }
}

void QLPauseMenuUI::Connect() {
    m_menuWidget->SignalSelect.Connect(this, &QLPauseMenuUI::OnSelect);
    m_menuWidget->SignalHelp.Connect(this, &QLPauseMenuUI::OnHelp);
    m_menuWidget->SignalBack.Connect(this, &QLPauseMenuUI::OnBack);
    m_menuWidget->SignalStateChange.Connect(this, &QLPauseMenuUI::OnStateChange);
}

void QLPauseMenuUI::Disconnect() {
    if (!m_menuWidget) return;
    m_menuWidget->SignalSelect.Disconnect(this, &QLPauseMenuUI::OnSelect);
    m_menuWidget->SignalHelp.Disconnect(this, &QLPauseMenuUI::OnHelp);
    m_menuWidget->SignalBack.Disconnect(this, &QLPauseMenuUI::OnBack);
    m_menuWidget->SignalStateChange.Disconnect(this, &QLPauseMenuUI::OnStateChange);
}

void QLPauseMenuUI::UnPauseMode() {
    QLSubGame* sub = m_world ? m_world->GetCurrentSubGame() : nullptr;
    // The cast also checks that the current sub-game is the mode that paused.
    if (m_gameMode == QL_GAMEMODE_HEADTOHEAD) {
        if (QLHeadToHead* mode = dynamic_cast<QLHeadToHead*>(sub)) mode->UnPause();
    } else if (m_gameMode == QL_GAMEMODE_FASTANDFUN) {
        if (QLFastAndFun* mode = dynamic_cast<QLFastAndFun*>(sub)) mode->UnPause();
    } else if (m_gameMode == QL_GAMEMODE_QUICKBLAST) {
        if (QLQuickBlast* mode = dynamic_cast<QLQuickBlast*>(sub)) mode->UnPause();
    }
}

void QLPauseMenuUI::RemoveSelf() { m_layer->RemoveUI(this); }

void QLPauseMenuUI::OnSelect(int menuIdx) {
    lLogFmt("Selected %d\n", menuIdx);
    QLSubGame* sub = m_world ? m_world->GetCurrentSubGame() : nullptr;
    lMenu* menu = m_menuWidget->GetMenu();
    switch (menuIdx) {
    case kAbandon:
    case kAbandonMode:
        // The player must answer: no back button on the question.
        menu->SetNode(m_nodes->GetNode(kConfirm));
        m_menuWidget->SetAllowBackAtRoot(false);
        m_quitMode = menuIdx == kAbandonMode;
        return;
    case kNo:
        menu->SetNode(m_nodes->GetNode(kRoot));
        m_menuWidget->SetAllowBackAtRoot(true);
        return;
    case kQuit:
    case kYes:
    case kRestart:
    case kResume: break;
    default: return;  // pages and volume rows are the widget's
    }

    // The choices that end the pause.
    if (menuIdx == kYes) m_menuWidget->SetAllowBackAtRoot(true);
    if (menuIdx == kResume) m_quitMode = false;
    if (!sub) {
        RemoveSelf();
        return;
    }
    if (menuIdx == kQuit) QLProfileManager::SaveData(true);
    if (menuIdx == kRestart || menuIdx == kResume) UnPauseMode();
    lLogFmt("Removing self\n");
    RemoveSelf();
    switch (menuIdx) {
    case kQuit:
        lLogFmt("Quitting puzzle\n");
        sub->QuitPuzzle();
        break;
    case kYes:
        lLogFmt("Abandoning puzzle\n");
        if (QLQuickBlast* quickBlast = m_quitMode ? dynamic_cast<QLQuickBlast*>(sub) : nullptr)
            quickBlast->AbandonMode();
        else
            sub->AbandonPuzzle();
        break;
    case kRestart:
        lLogFmt("Abandoning puzzle\n");
        sub->ResetPuzzle();
        break;
    case kResume: sub->ResumePuzzle(); break;
    }
}

void QLPauseMenuUI::OnStateChange(int menuIdx, int state) {
    if (menuIdx == kSoundVolume) QLSetVolumeLevel(false, state);
    else if (menuIdx == kMusicVolume) QLSetVolumeLevel(true, state);
}

void QLPauseMenuUI::OnHelp() {
    if (lUI* help = m_uiManager ? m_uiManager->FindUI("help_menu") : nullptr) m_layer->PushUI(help);
}

void QLPauseMenuUI::OnBack() {
    m_quitMode = false;
    // Resumed before the menu leaves its layer, so the puzzle screen it uncovers is running.
    if (QLSubGame* sub = m_world ? m_world->GetCurrentSubGame() : nullptr) {
        UnPauseMode();
        sub->ResumePuzzle();
    }
    RemoveSelf();
}

} // namespace Tarko_lib
