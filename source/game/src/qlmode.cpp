/*
 * Drives a puzzle mode from its menu through a puzzle, an optional anagram after it, and back to
 * the menu. InitParts registers the background and menu screen, and ActivateLayers stacks them as
 * two layers, background below. StartPuzzle swaps the top layer for a puzzle screen and connects
 * its signals to the On handlers; GameOverHead swaps the menu back. TickUI and RenderUI serve the
 * anagram in m_game while there is one, otherwise the menu. StorePuzzle and ReloadPuzzle carry an
 * unfinished puzzle through a save record. Puzzles and screens come through QLModeServices, whose
 * instance can be replaced at run time.
 */
#include "qlmode.h"

#include <string.h>

#include "qlanagram.h"
#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlmodeui.h"
#include "qlpausemenuui.h"
#include "qlprofile.h"
#include "qlsavedata.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(TournamentUIWidget, "TournamentUIWidget");
L_REGISTER_CLASS_NAMED(QuickBlastUIWidget, "QuickBlastUIWidget");
L_REGISTER_CLASS_NAMED(SimplyPuzzleUIWidget, "SimplyPuzzleUIWidget");
L_REGISTER_CLASS_NAMED(FastAndFunUIWidget, "FastAndFunUIWidget");
L_REGISTER_CLASS_NAMED(HeadToHeadUIWidget, "HeadToHeadUIWidget");

namespace {

constexpr const char* kGameName = "game";
constexpr int kSoundConfirm = 2;

QLModeServices s_gameServices;
// Never null: it starts at the built-in instance, and Set falls back to that one when given null,
// so Get can dereference it unchecked.
QLModeServices* s_services = &s_gameServices;

} // namespace

bool QLIsDebugProfileActive() {
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    return profile && strcmp(profile->GetName(), kQLDebugProfileName) == 0;
}

// ---- Services ----------------------------------------------------------------------------------

Puzzle* QLModeServices::GetRandomPuzzle(int type, int difficulty, int language) {
    PuzzleBank* bank = QLProfile::GetPuzzlebank();
    return bank ? bank->GetRandomPuzzle(type, difficulty, language) : nullptr;
}

Puzzle* QLModeServices::GetPuzzle(int id, int language) {
    PuzzleBank* bank = QLProfile::GetPuzzlebank();
    return bank ? bank->GetPuzzle(id, language) : nullptr;
}

int QLModeServices::GetRandomPuzzleId(int type, int difficulty, int language) {
    PuzzleBank* bank = QLProfile::GetPuzzlebank();
    return bank ? bank->GetRandomPuzzleId(type, difficulty, language) : -1;
}

// Without a bank this returns -2, while GetRandomPuzzleId returns -1, and index is left as the
// caller passed it.
int QLModeServices::GetNextPrevPuzzleId(int& index, int type, int difficulty, int language, bool previous) {
    PuzzleBank* bank = QLProfile::GetPuzzlebank();
    return bank ? bank->GetNextPrevPuzzleId(index, type, difficulty, language, previous) : -2;
}

QLPuzzleScreen* QLModeServices::CreatePuzzleScreen(int typeFlag) { return QLCreatePuzzleScreen(typeFlag); }

u32 QLModeServices::RandU32() { return QLProfile::GetRandomGen().randU32(); }

QLModeServices& QLModeServices::Get() { return *s_services; }

// Only the pointer is kept, so a replacement must outlive its use here; passing null restores the
// built-in services.
void QLModeServices::Set(QLModeServices* services) { s_services = services ? services : &s_gameServices; }

// ---- Menu --------------------------------------------------------------------------------------

QLModeMenu::~QLModeMenu() { RemoveAllScreens(); }

void QLModeMenu::RemoveAllScreens() {
    while (m_screenList.Size() > 0) RemoveScreen(m_screenList.Last());
}

void QLModeMenu::PlayPressSound(const TUIButton* button) {
    QLSound::PlaySoundEffect(button->m_bBack ? QL_SFX_FE_BACK : QL_SFX_FE_CONFIRM_SELECTION);
}

void QLModeMenu::PlaySelectSound(const TUIButton* button) {
    QLSound::PlaySoundEffect(button->m_bEnabled ? QL_SFX_FE_CHANGE_SELECTION : QL_SFX_FE_ERROR);
}

// Screens are rebuilt only when the language update id differs from the one in m_languageBuilt;
// callers that need fresh screens regardless use RebuildAlways.
void QLModeMenu::Rebuild() {
    if (m_languageBuilt == QLProfileManager::GetLanguageUpdateID()) return;
    RebuildAlways();
}

void QLModeMenu::RebuildAlways() {
    RemoveAllScreens();
    // The pressed component may belong to a screen just removed, so it is forgotten before new
    // screens are built.
    m_mouseDownComponent = nullptr;
    Build();
}

// ---- Mode --------------------------------------------------------------------------------------

QLMode::~QLMode() {
    // DeinitParts clears the flag, so a mode already taken down explicitly is not taken down again
    // here.
    if (m_bInitialised) DeinitParts();
}

// The mode takes ownership of all three arguments and frees them in DeinitParts. The pointers are
// overwritten without a delete, so a second call needs a DeinitParts in between. Nothing is shown
// yet: the screens are only registered by name until ActivateLayers pushes them.
void QLMode::InitParts(QLModeMenu* menu, QLModeUIWidget* widget, QLModeUI* screen) {
    m_modeMenu = menu;
    widget->TickSignal.Connect(this, &QLMode::TickUI);
    widget->RenderSignal.Connect(this, &QLMode::RenderUI);
    m_modeUI = screen;
    m_modeUI->SetWidget(widget);
    m_bg = new QLBackgroundUI;
    lUIManager* ui = GetWorld()->GetUIManager();
    ui->AddUI(m_names.bgName, m_bg);
    ui->AddUI(m_names.menuName, m_modeUI);
    m_game = nullptr;
    m_gameUI = nullptr;
    m_spellout = nullptr;
    m_bAnagram = false;
    m_bInitialised = true;
}

void QLMode::DeinitParts() {
    m_bInitialised = false;
    // The world may already be gone at this point; the objects are then still deleted, and only
    // the unregistering is skipped.
    lUIManager* ui = GetWorld() ? GetWorld()->GetUIManager() : nullptr;
    if (m_modeUI) {
        // The widget is reached through the screen, so it must be deleted before
        // SetWidget(nullptr) drops the pointer to it.
        delete m_modeUI->GetScreen();
        m_modeUI->SetWidget(nullptr);
        if (ui && m_modeUI->GetUIManager()) ui->RemoveUI(m_names.menuName);
        delete m_modeUI;
        m_modeUI = nullptr;
    }
    DestroyPuzzleScreen();
    if (m_bg) {
        if (ui && m_bg->GetUIManager()) ui->RemoveUI(m_names.bgName);
        delete m_bg;
        m_bg = nullptr;
    }
    delete m_modeMenu;
    m_modeMenu = nullptr;
    delete m_spellout;
    m_spellout = nullptr;
    delete m_game;
    m_game = nullptr;
    m_bAnagram = false;
}

void QLMode::ActivateLayers() {
    SetBackground(0);
    lUIManager* ui = GetWorld()->GetUIManager();
    ui->PushLayer("bg")->PushUI(m_bg);
    m_menuLayer = ui->PushLayer("menu");
    m_menuLayer->PushUI(m_modeUI);
}

void QLMode::Deactivate() {
    lLogFmt("%s::Deactivate\n", m_names.className);
    lUIManager* ui = GetWorld()->GetUIManager();
    // Two pops match the two pushes of ActivateLayers. The depth stays at two during a puzzle,
    // because StartPuzzle and GameOverHead each pop one layer before pushing another.
    for (int i = 0; i < 2 && ui->GetNumLayers() > 0; ++i) ui->PopLayer();
    m_menuLayer = nullptr;
    m_gameLayer = nullptr;
}

void QLMode::Tick(float dt) {
    if (m_bg) m_bg->Tick(dt);
}

void QLMode::SetBackground(int mode) {
    if (m_bg && m_bg->GetBackground()) m_bg->GetBackground()->SetMode(mode);
}

// A flag with no known puzzle kind gets background 0, the one the menu uses.
void QLMode::SetPuzzleBackground(int typeFlag) {
    const QLPuzzleKind* kind = QLPuzzleKindOf(typeFlag);
    SetBackground(kind ? kind->background : 0);
}

void QLMode::TickUI(float dt) {
    if (m_game) {
        // The anagram may end inside its tick, and this mode delete it: nothing after this.
        m_game->Tick(dt);
        return;
    }
    if (!m_modeMenu) return;
    m_modeMenu->Tick(dt);
    if (m_modeMenu->m_state == QLModeMenu::kClosed) GetWorld()->SetCurrentSubGame(0);
}

void QLMode::RenderUI() {
    if (m_game) m_game->Render();
    else if (m_modeMenu) m_modeMenu->Render();
}

void QLMode::OnHelp() {
    QLSound::PlaySoundEffect(kSoundConfirm);
    lUI* help = GetWorld()->GetUIManager()->FindUI("help_menu");
    if (help && m_menuLayer) m_menuLayer->PushUI(help);
    else lLogFmt("%s: no help screen\n", m_names.className);
}

void QLMode::OnGamePause() {
    lLogFmt("OnGamePause\n");
    lUIManager* ui = GetWorld()->GetUIManager();
    QLPauseMenuUI* pause = dynamic_cast<QLPauseMenuUI*>(ui->FindUI("pause_menu"));
    if (!pause || ui->GetNumLayers() == 0) {
        lLogFmt("%s: no pause menu\n", m_names.className);
        return;
    }
    // Set before the push, because the pause menu chooses which items to show from the mode and
    // the anagram flag when it is activated.
    pause->SetGameMode(m_names.gameMode, m_bAnagram);
    ui->GetLayer(ui->GetNumLayers() - 1)->PushUI(pause);
    SetBackground(0);
}

void QLMode::OnHowToPlay() {
    lLogFmt("OnHowToPlay\n");
    SetBackground(0);
    lUIManager* ui = GetWorld()->GetUIManager();
    lUI* help = ui->FindUI("help_menu");
    // Help goes on whichever layer is on top, whereas OnHelp always uses the menu layer.
    if (help && ui->GetNumLayers() > 0) ui->GetLayer(ui->GetNumLayers() - 1)->PushUI(help);
    else lLogFmt("%s: no help screen\n", m_names.className);
}

// Passes 1 as the result where AbandonPuzzle passes 2. GameOverHead takes such a result by
// reference and may replace it from the screen's state.
void QLMode::OnGameOver() { DoGameOver(1, 0.0f); }

void QLMode::OnWrongEntry() { lLogFmt("Wrong entry\n"); }

void QLMode::ResumePuzzle() { SetPuzzleBackground(m_currentPuzzleType); }

void QLMode::ResetPuzzle() {
    if (!QLPuzzleKindOf(m_currentPuzzleType) || !m_gameUI) return;
    m_gameUI->Reset();
    SetPuzzleBackground(m_currentPuzzleType);
}

void QLMode::AbandonPuzzle() { DoGameOver(2, 0.0f); }

void QLMode::DestroyPuzzleScreen() {
    if (!m_gameUI) return;
    lUI* screen = m_gameUI->GetUI();
    lUIManager* ui = GetWorld() ? GetWorld()->GetUIManager() : nullptr;
    // Off every layer first (the one below a top it held is activated), then out of the registry.
    for (int n = screen->m_layerList.Size(); n > 0 && screen->m_layerList.Size() > 0; --n)
        screen->m_layerList(0)->RemoveUI(screen);
    // The name is released only if it still refers to this screen, so another screen registered as
    // the game is left alone.
    if (ui && ui->FindUI(kGameName) == screen) ui->RemoveUI(kGameName);
    delete m_gameUI;
    m_gameUI = nullptr;
}

// All checks, and the creation of the new screen, come before the old screen is destroyed. A false
// return therefore leaves the current screen and layers as they were, with only the prepared
// anagram gone.
bool QLMode::StartPuzzle(Puzzle* puzzle, int typeFlag, bool anagram, u8* state) {
    // An anagram prepared for an earlier puzzle never follows this one.
    delete m_spellout;
    m_spellout = nullptr;

    const QLPuzzleKind* kind = QLPuzzleKindOf(typeFlag);
    if (!puzzle || !kind) {
        lLogFmt("%s: no puzzle of type %d to start\n", m_names.className, typeFlag);
        return false;
    }
    if (puzzle->GetPuzzleType() != kind->bankType) {
        lLogFmt("%s: puzzle of bank type %d is no %s\n", m_names.className, puzzle->GetPuzzleType(), kind->name);
        return false;
    }
    QLPuzzleScreen* screen = QLModeServices::Get().CreatePuzzleScreen(typeFlag);
    if (!screen) {
        lLogFmt("%s: no %s screen to play it on\n", m_names.className, kind->name);
        return false;
    }
    // The old screen must be off its layer before it is deleted, so that the PopLayer below does
    // not meet a dead pointer.
    DestroyPuzzleScreen();
    m_gameUI = screen;

    lUIManager* ui = GetWorld()->GetUIManager();
    if (ui->GetNumLayers() > 0) ui->PopLayer();
    if (ui->FindUI(kGameName)) ui->RemoveUI(kGameName);
    ui->AddUI(kGameName, screen->GetUI());
    m_gameLayer = ui->PushLayer(kGameName);
    m_gameLayer->PushUI(screen->GetUI());

    SpelloutData* spellout = nullptr;
    if (puzzle->GetPuzzleType() == PUZZLE_TYPE_FITWORD) spellout = static_cast<FitwordPuzzle*>(puzzle)->m_spellout;
    if (puzzle->GetPuzzleType() == PUZZLE_TYPE_CROSSWORD) spellout = static_cast<CrosswordPuzzle*>(puzzle)->m_spellout;
    screen->SetPuzzle(puzzle, m_names.gameMode);
    lLogFmt("Puzzle on screen: %s %d, language %d, game mode %d\n", kind->name, screen->GetPuzzleId(),
            QLProfileManager::GetLanguage(), m_names.gameMode);
    if (anagram && (kind->flag == QL_PUZZLE_FITWORD || kind->flag == QL_PUZZLE_CROSSWORD)) screen->SetSpellout(spellout);
    screen->Play();
    screen->GameOverSignal().Connect(this, &QLMode::OnGameOver);
    screen->InvalidEntrySignal().Connect(this, &QLMode::OnWrongEntry);
    screen->GamePauseSignal().Connect(this, &QLMode::OnGamePause);
    // A refused state is not a failure: the puzzle is already set and playing, so it simply begins
    // from the start and the method still returns true.
    if (state && !screen->LoadPuzzleState(state, QL_PUZZLE_STATE_SIZE))
        lLogFmt("%s: the stored state was refused; the puzzle starts afresh\n", m_names.className);
    screen->HelpSignal().Connect(this, &QLMode::OnHowToPlay);

    // The anagram is only prepared here. It waits in m_spellout until StartAnagram moves it to
    // m_game, and the next StartPuzzle discards it if it was not used.
    if (anagram && spellout) {
        m_spellout = new QLAnagram;
        m_spellout->SetString(spellout->word);
    }
    SetBackground(kind->background);
    return true;
}

// The result is both input and output: state 4 makes it 0, 3 makes it 2, 2 makes it 1, and any
// other state keeps the caller's value. For example, a 1 passed in becomes 0 when the state is 4.
// With no puzzle screen the result is untouched and the time is 0.
void QLMode::GameOverHead(int& result, float& time) {
    time = 0.0f;
    if (!m_gameUI) return;
    // Only 4 comes from a puzzle screen; 3 and 2 are kept as the codes they would stand for.
    if (m_gameUI->GetState() == 4) result = 0;
    else if (m_gameUI->GetState() == 3) result = 2;
    else if (m_gameUI->GetState() == 2) result = 1;
    time = m_gameUI->GetTime();
    lLogFmt("Puzzle over: %s %d, result %d\n", QLPuzzleKindOf(m_gameUI->GetTypeFlag())->name, m_gameUI->GetPuzzleId(),
            result);
    const bool sudoku = m_gameUI->GetTypeFlag() == QL_PUZZLE_SUDOKU;
    if (sudoku) lLogFmt("SUDOKU GAMEOVER DISCONNECT 1\n");
    m_gameUI->GameOverSignal().Disconnect(this, &QLMode::OnGameOver);
    if (sudoku) lLogFmt("SUDOKU GAMEOVER DISCONNECT 2\n");

    lUIManager* ui = GetWorld()->GetUIManager();
    // Reverses the swap made by StartPuzzle. The puzzle screen leaves the display but is not
    // deleted, so m_gameUI can still be read afterwards.
    if (ui->GetNumLayers() > 0) ui->PopLayer();
    m_gameLayer = nullptr;
    m_menuLayer = ui->PushLayer("menu");
    m_menuLayer->PushUI(m_modeUI);
}

void QLMode::StorePuzzle(SaveGameActivePuzzle& record) {
    const QLPuzzleKind* kind = QLPuzzleKindOf(m_currentPuzzleType);
    if (!kind || !m_gameUI) return;
    lLogFmt("Stop & save %s\n", kind->name);
    record.type = (u32)kind->flag;
    record.id = (u32)m_gameUI->GetPuzzleId();
    const int size = m_gameUI->SavePuzzleState(record.data, QL_PUZZLE_STATE_SIZE);
    // A saved size of 0 means the state did not fit, and the inactive record makes ReloadPuzzle
    // ignore it.
    record.bActive = size != 0;
    if (!record.bActive) lLogFmt("The %s's state does not fit the save: it is not kept\n", kind->name);
}

// An active record is used up by one call, whether or not the puzzle starts, so an unplayable one
// is not tried again. The puzzle is looked up in the current language, and m_currentPuzzleType
// changes only on success.
bool QLMode::ReloadPuzzle(SaveGameActivePuzzle& record, bool anagram) {
    if (!record.bActive) return false;
    const QLPuzzleKind* kind = QLPuzzleKindOf((int)record.type);
    bool started = false;
    if (kind) {
        lLogFmt("Previous %s game found...loading\n", kind->name);
        Puzzle* puzzle = QLModeServices::Get().GetPuzzle((int)record.id, QLProfileManager::GetLanguage());
        started = StartPuzzle(puzzle, kind->flag, anagram, record.data);
        if (started) m_currentPuzzleType = kind->flag;
        else lLogFmt("The stored %s %u cannot be played: discarded\n", kind->name, (unsigned)record.id);
    } else {
        lLogFmt("Stored puzzle of unknown type %u: discarded\n", (unsigned)record.type);
    }
    // Cleared only after StartPuzzle has returned, since that call reads the stored state straight
    // from record.data.
    record.bActive = false;
    memset(record.data, 0, sizeof record.data);
    return started;
}

// Needs an anagram prepared by StartPuzzle: m_spellout must not be null, because m_game is used
// unchecked. Ownership moves to m_game, and from then on TickUI and RenderUI go to the anagram
// instead of the menu.
void QLMode::StartAnagram() {
    m_bAnagram = true;
    m_currentPuzzleType = QL_PUZZLE_SPELLOUT;
    delete m_game;
    m_game = m_spellout;
    m_spellout = nullptr;
    m_game->Play();
    m_game->GameOverSignal.Connect(this, &QLMode::OnGameOver);
    m_game->GamePauseSignal.Connect(this, &QLMode::OnGamePause);
}

// Can run from inside the anagram's own tick, by way of its game-over signal, so callers must not
// touch the anagram afterwards. With m_game null again, the menu gets the ticks and rendering
// back.
void QLMode::EndAnagram() {
    m_bAnagram = false;
    if (m_game) {
        m_game->GameOverSignal.Disconnect(this, &QLMode::OnGameOver);
        m_game->GamePauseSignal.Disconnect(this, &QLMode::OnGamePause);
    }
    delete m_game;
    m_game = nullptr;
}

} // namespace Tarko_lib
