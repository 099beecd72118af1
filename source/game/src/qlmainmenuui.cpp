// The main menu.
#include "qlmainmenuui.h"

#include "framework/lmenu.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

// Menu indices of the main menu's nodes.
enum {
    // These must match the positions in MenuNodeData's table, since each node is created with its
    // position as its index.
    kRoot = 20,
    kTournament = 21,
    kQuickBlast = 22,
    kSimplyPuzzle = 23,
    kFastAndFun = 24,
    kHeadToHead = 25,
    kOptions = 26,
    kSoundVolume = 29,
    kMusicVolume = 30,
    kLanguage = 31,
    kLanguageYes = 32,
    kLanguageNo = 33,
};

constexpr int kVolumeChangeEffect = 8;

} // namespace

// Copies the profile's levels into the two rows and marks them to be drawn as bars. A row that is
// not found is skipped.
void QLShowVolumeItems(lMenu* menu, int soundIdx, int musicIdx) {
    // Without a chosen profile there are no volumes to show; the items keep their states.
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    if (!profile) return;
    if (lMenuNode* node = menu->GetNodeById(soundIdx)) {
        node->m_currentState = profile->GetSoundVolume();
        node->m_bVolumeBars = true;
    }
    if (lMenuNode* node = menu->GetNodeById(musicIdx)) {
        node->m_currentState = profile->GetMusicVolume();
        node->m_bVolumeBars = true;
    }
}

// Without an active profile the level still takes effect but is not stored. Nothing is saved to
// disk here; QLMainMenuUI::Tick asks for the save once the options page is left.
void QLSetVolumeLevel(bool bMusic, int level) {
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    if (bMusic) {
        QLSound::SetMusicVolume(level);
        if (profile) profile->SetMusicVolume(level);
    } else {
        QLSound::SetSoundEffectVolume(level);
        if (profile) profile->SetSoundVolume(level);
    }
    // Played after the change, so that the player hears an effect once the new level is set.
    QLSound::PlaySoundEffect(kVolumeChangeEffect);
}

QLMainMenuUI::QLMainMenuUI() {}

// Deinit leaves both pointers null, which makes these deletes harmless after it.
QLMainMenuUI::~QLMainMenuUI() {
    delete m_menuWidget;
    delete m_nodes;
}

void QLMainMenuUI::Init() {
    m_menuWidget = new QLMenuWidget;
    m_nodes = new MenuNodeData;
    // Lets the back button work on the root page, where the widget raises SignalBack and so
    // reaches OnBack.
    m_menuWidget->SetAllowBackAtRoot(true);
    m_menuWidget->SignalSelect.Connect(this, &QLMainMenuUI::OnSelect);
    m_menuWidget->SignalHelp.Connect(this, &QLMainMenuUI::OnHelp);
    m_menuWidget->SignalBack.Connect(this, &QLMainMenuUI::OnBack);
    m_menuWidget->SignalStateChange.Connect(this, &QLMainMenuUI::OnStateChange);
    m_bLastOnOptions = false;
}

void QLMainMenuUI::Deinit() {
    // The slots are disconnected while the widget still exists. The test allows a call without an
    // earlier Init.
    if (m_menuWidget) {
        m_menuWidget->SignalSelect.Disconnect(this, &QLMainMenuUI::OnSelect);
        m_menuWidget->SignalHelp.Disconnect(this, &QLMainMenuUI::OnHelp);
        m_menuWidget->SignalBack.Disconnect(this, &QLMainMenuUI::OnBack);
        m_menuWidget->SignalStateChange.Disconnect(this, &QLMainMenuUI::OnStateChange);
    }
    delete m_nodes;
    m_nodes = nullptr;
    delete m_menuWidget;
    m_menuWidget = nullptr;
}

void QLMainMenuUI::Activate(lUILayer* layer) {
    m_layer = layer;
    lMenu* menu = m_menuWidget->GetMenu();
    // If the menu was covered while on the options page, for example by the help screen, it
    // reopens there. The flag is cleared and Tick sets it again on that page.
    menu->SetNode(m_nodes->GetNode(m_bLastOnOptions ? kOptions : kRoot));
    m_bLastOnOptions = false;

    // Done at each activation, because the active profile may have changed in the meantime.
    QLShowVolumeItems(menu, kSoundVolume, kMusicVolume);
    // The options page shows the two volumes only.
    m_menuWidget->DisableItem(kLanguage);
}

void QLMainMenuUI::Deactivate(lUILayer*) {}

lUIWidget* QLMainMenuUI::GetScreen() { return m_menuWidget; }

// Watches for the move away from the options page and saves once then, rather than at every volume
// step.
void QLMainMenuUI::Tick(float) {
    lMenuNode* page = m_menuWidget->GetMenu()->GetCurrentNode();
    if (page && page->m_menuIdx == kOptions) {
        m_bLastOnOptions = true;
    } else if (m_bLastOnOptions) {
        lLogFmt("Saving as we were on options menu\n");
        QLProfileManager::SaveData(false);
        m_bLastOnOptions = false;
    }
}

// The game modes are passed on as signals; the language answers are handled here. The widget
// repeats the selection every tick while a leaf is current, so a case has to lead away from it.
void QLMainMenuUI::OnSelect(int menuIdx) {
    lLogFmt("Selected %d\n", menuIdx);
    switch (menuIdx) {
    case kTournament: StartTournamentSignal(); break;
    case kQuickBlast: StartQuickBlastSignal(); break;
    case kSimplyPuzzle: StartSimplyPuzzleSignal(); break;
    case kFastAndFun: StartFastAndFunSignal(); break;
    case kHeadToHead: StartHeadToHeadSignal(); break;
    case kLanguageYes:
        if (lUI* language = m_uiManager ? m_uiManager->FindUI("language_menu") : nullptr) m_layer->PushUI(language);
        break;
    case kLanguageNo:
        // The first step leaves the chosen answer, the second leaves the question, which ends on
        // the options page.
        m_menuWidget->GetMenu()->DoAction(L_MENU_BACK);
        m_menuWidget->GetMenu()->DoAction(L_MENU_BACK);
        break;
    default: break;
    }
}

// The widget also reports when the highlight arrives on a volume row, so the level is set and the
// effect played then as well, without any change.
void QLMainMenuUI::OnStateChange(int menuIdx, int state) {
    lLogFmt("MainMenu StateChange %d, %d\n", menuIdx, state);
    if (menuIdx == kSoundVolume) QLSetVolumeLevel(false, state);
    else if (menuIdx == kMusicVolume) QLSetVolumeLevel(true, state);
}

void QLMainMenuUI::OnHelp() {
    if (lUI* help = m_uiManager ? m_uiManager->FindUI("help_menu") : nullptr) m_layer->PushUI(help);
}

// Saves, removes the game screen and resets the profile screen to state 0 before showing it.
// Without a profile screen the main menu stays up, since nothing has been removed yet.
void QLMainMenuUI::OnBack() {
    lUI* profiles = m_uiManager ? m_uiManager->FindUI("profile_menu") : nullptr;
    if (!profiles) {
        lLogFmt("ERROR: Couldn't find profile UI\n");
        return;
    }
    lLogFmt("Restarting profile UI\n");
    QLProfileManager::SaveData(false);
    m_uiManager->RemoveUI("game");
    if (QLProfileUI* screen = dynamic_cast<QLProfileUI*>(profiles)) screen->SetState(0);
    // The profile screen that chose the profile lies below: going back uncovers it. Pushing it
    // again would stack another copy of both screens at every round trip. When the front end
    // opened on the main menu there is none below, and the profile screen takes its place.
    m_layer->RemoveUI(this);
    if (m_layer->GetTopUI() != profiles) m_layer->PushUI(profiles);
}

} // namespace Tarko_lib
