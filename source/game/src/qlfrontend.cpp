// The front end and the toolkit's host widget (see qlfrontend.h).
#include "qlfrontend.h"

#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlhelpui.h"
#include "qlhintui.h"
#include "qllanguage.h"
#include "qlmainmenuui.h"
#include "qlpausemenuui.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "tarko/platform/llog.h"
#include "tui.h"
#include "ui/lui.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(TUIWidget, "TUIWidget");

namespace {

// The values index both m_screens and kScreenIds, so a new screen needs the same position in the
// enum and in the id table, and its own line in Init.
enum ScreenIndex { kMenuBg, kLanguage, kProfile, kHelp, kMainMenu, kPauseMenu, kHint };

// The sub-games the main menu starts.
constexpr int kTournament = 1;
constexpr int kQuickBlast = 2;
constexpr int kSimplyPuzzle = 3;
constexpr int kFastAndFun = 4;
constexpr int kHeadToHead = 5;

} // namespace

const char* const QLFrontEnd::kScreenIds[kNumScreens] = {
    "menu_bg", "language_menu", "profile_menu", "help_menu", "main_menu", "pause_menu", "hint_main",
};

QLFrontEnd::QLFrontEnd() {}

// The array owns the screens and they go in reverse order of creation. m_menuBg is a second
// pointer to m_screens[kMenuBg], so it is only cleared here; deleting it as well would free that
// screen twice.
QLFrontEnd::~QLFrontEnd() {
    for (int i = kNumScreens - 1; i >= 0; --i) {
        delete m_screens[i];
        m_screens[i] = nullptr;
    }
    m_menuBg = nullptr;
}

// Needs the world pointer and the UI manager, both of which QLGameWorld::Init sets up before it
// calls this. The screens are built once and stay registered, so Activate only looks them up by
// id.
void QLFrontEnd::Init() {
    lLogFmt("QLFrontEnd::Init\n");
    lUIManager* ui = GetWorld()->GetUIManager();

    m_menuBg = new QLBackgroundUI;
    m_screens[kMenuBg] = m_menuBg;
    m_screens[kLanguage] = new QLLanguageUI;
    m_screens[kProfile] = new QLProfileUI;
    m_screens[kHelp] = new QLHelpUI(GetWorld());
    QLMainMenuUI* mainMenu = new QLMainMenuUI;
    m_screens[kMainMenu] = mainMenu;
    m_screens[kPauseMenu] = new QLPauseMenuUI(GetWorld());
    m_screens[kHint] = new QLHintUI;

    for (int i = 0; i < kNumScreens; ++i) ui->AddUI(kScreenIds[i], m_screens[i]);

    mainMenu->StartTournamentSignal.Connect(this, &QLFrontEnd::OnTournament);
    mainMenu->StartQuickBlastSignal.Connect(this, &QLFrontEnd::OnQuickBlast);
    mainMenu->StartSimplyPuzzleSignal.Connect(this, &QLFrontEnd::OnSimplyPuzzle);
    mainMenu->StartFastAndFunSignal.Connect(this, &QLFrontEnd::OnFastAndFun);
    mainMenu->StartHeadToHeadSignal.Connect(this, &QLFrontEnd::OnHeadToHead);
}

// Frees nothing: the screens live until the destructor.
void QLFrontEnd::Deinit() { lLogFmt("QLFrontEnd::Deinit\n"); }

// Pushes two layers, the backdrop below and the menu above; Deactivate relies on that number.
void QLFrontEnd::Activate() {
    lUIManager* ui = GetWorld()->GetUIManager();
    if (QLBackgroundWidget* backdrop = m_menuBg ? m_menuBg->GetBackground() : nullptr) backdrop->SetMode(0);
    ui->PushLayer("bg")->PushUI(ui->FindUI("menu_bg"));
    lUILayer* main = ui->PushLayer("main");
    // While the flag is set the player is sent to the profile screen, and the forced English
    // replaces the language QLGameWorld::Init set. Later activations, such as a return from a
    // mode, go straight to the main menu.
    if (m_bFirstTime) {
        m_bFirstTime = false;
        lLogFmt("Forcing english\n");
        QLProfileManager::SetLanguage(QLLanguageUI::GetNOA() ? QL_LANGUAGE_US_ENGLISH : QL_LANGUAGE_UK_ENGLISH, true, true);
        main->PushUI(ui->FindUI("profile_menu"));
    } else {
        main->PushUI(ui->FindUI("main_menu"));
    }
}

void QLFrontEnd::Deactivate() {
    lUIManager* ui = GetWorld()->GetUIManager();
    // Called from inside the main menu's signal: popping deactivates the screens but frees none.
    ui->PopLayer();
    // One pop for each layer pushed by Activate.
    ui->PopLayer();
}

void QLFrontEnd::Tick(float dt) {
    // The world ticks only the top screen, and the backdrop lies below the menu, so it has to be
    // ticked from here.
    if (m_menuBg) m_menuBg->Tick(dt);
}

// The profile is set first because SetCurrentSubGame runs the new mode's Activate before it
// returns, and a mode such as QLHeadToHead reads the world's profile there. The number is a
// position in the world's sub-game list, where 0 is this front end.
void QLFrontEnd::StartMode(int subGame) {
    GetWorld()->SetActiveProfile(QLProfileManager::GetActiveProfileIndex());
    GetWorld()->SetCurrentSubGame(subGame);
}

void QLFrontEnd::OnTournament() { StartMode(kTournament); }
void QLFrontEnd::OnQuickBlast() { StartMode(kQuickBlast); }
void QLFrontEnd::OnSimplyPuzzle() { StartMode(kSimplyPuzzle); }
void QLFrontEnd::OnFastAndFun() { StartMode(kFastAndFun); }
void QLFrontEnd::OnHeadToHead() { StartMode(kHeadToHead); }

// ---- TUIWidget ----------------------------------------------------------------------------------

TUIWidget::~TUIWidget() {}

void TUIWidget::Tick(float dt) {
    if (m_tui) m_tui->Tick(dt);
}

void TUIWidget::Render() {
    if (m_tui) m_tui->Render();
}

} // namespace Tarko_lib
