/*
 * Runs a match in which two players take turns on the same puzzle, either a Sprint played on lives
 * or a Marathon played on a clock for each player. Tick drives it: it polls the profile screen
 * until both names are chosen, deals a puzzle that is due and runs the clock. The menu's signals
 * set up the match, and OnPlay deals the first puzzle and later closes the turn screens. The
 * puzzle's own signals reach OnValidEntry and OnError, which pass the turn or charge the player.
 * m_turn, 0 or 1, indexes lives and clocks, and UpdateProfile copies the state into the profile's
 * data.
 */
#include "qlheadtohead.h"

#include <stdio.h>

#include "qlbackgroundui.h"
#include "qlheadtoheadmenu.h"
#include "qlmodeui.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

// Init registers the profile screen under this id and Deinit removes it by the same one.
constexpr const char* kProfileSelectName = "head_to_head_profile_select";
constexpr int kAllTypes = QL_PUZZLE_FITWORD | QL_PUZZLE_CROSSWORD | QL_PUZZLE_WORDSEARCH | QL_PUZZLE_SUDOKU;

// Keeps at most 31 characters and the terminator; a null name is stored as an empty one.
void CopyName(char (&to)[32], const char* from) { snprintf(to, sizeof to, "%s", from ? from : ""); }

// Whether a Marathon clock has used up the limit. The whole seconds the widgets are shown are cut
// toward zero, so they read 0 while a player still has a fraction of a second to play.
bool TimeUp(bool sprint, float limit, const float (&clocks)[2]) {
    // The Sprint test must stay: a Sprint has a limit of 0 and clocks at 0, so 0 >= 0 would report
    // the time as up from the start.
    return !sprint && (clocks[0] >= limit || clocks[1] >= limit);
}

} // namespace

QLHeadToHead::QLHeadToHead()
    : QLMode(Names{QL_GAMEMODE_HEADTOHEAD, "QLHeadToHead", "head_to_head_bg", "head_to_head_menu"}) {}

QLHeadToHead::~QLHeadToHead() {
    // The profile selection goes with the rest (Deinit when it has not run).
    if (m_profileUI) Deinit();
}

// The cast holds because Init hands InitParts a QLHeadToHeadMenu.
QLHeadToHeadMenu* QLHeadToHead::GetMenu() const { return static_cast<QLHeadToHeadMenu*>(m_modeMenu); }

void QLHeadToHead::Init() {
    lLogFmt("QLHeadToHead::Init\n");
    QLHeadToHeadMenu* menu = new QLHeadToHeadMenu(GetWorld()->GetProfile());
    menu->PlaySignal.Connect(this, &QLHeadToHead::OnPlay);
    menu->NewSprintSignal.Connect(this, &QLHeadToHead::OnNewSprint);
    menu->NewMarathonSignal.Connect(this, &QLHeadToHead::OnNewMarathon);
    menu->SignalHelp.Connect(static_cast<QLMode*>(this), &QLMode::OnHelp);
    InitParts(menu, new HeadToHeadUIWidget, new HeadToHeadUI);
    m_profileUI = new QLProfileUI;
    GetWorld()->GetUIManager()->AddUI(kProfileSelectName, m_profileUI);
    m_currentPuzzleType = 0;
    ResetMatch();
}

// May run twice: m_profileUI is cleared after the delete, and that null also tells the destructor
// that nothing is left to do. The screen is taken out of the UI manager before it is deleted, so
// the manager keeps no pointer to it.
void QLHeadToHead::Deinit() {
    lLogFmt("QLHeadToHead::Deinit\n");
    DeinitParts();
    if (m_profileUI) {
        lUIManager* ui = GetWorld() ? GetWorld()->GetUIManager() : nullptr;
        if (ui && m_profileUI->GetUIManager()) ui->RemoveUI(kProfileSelectName);
        delete m_profileUI;
        m_profileUI = nullptr;
    }
}

// A puzzle type of 0 means that no puzzle has been dealt yet, which OnPlay tests. Sprint is the
// resting mode, so Tick leaves the clocks alone until a Marathon is set up.
void QLHeadToHead::ResetMatch() {
    m_puzzles = 0;
    m_currentPuzzleType = 0;
    m_fTimeLimit = 0.0f;
    m_fCurrentTime[0] = m_fCurrentTime[1] = 0.0f;
    m_bSprintGame = true;
    m_turn = 0;
    m_lives[0] = m_lives[1] = 0;
    m_bPause = false;
    m_waitForErrorFix = 0;
    m_bStartNew = false;
    m_fSecondTimer = 0.0f;
    m_bMatchOver = false;
}

// Starts each visit from the choice of player 1, with the backdrop layer below and the profile
// layer on top. TickProfileSelect and TickUI later swap only that top layer.
void QLHeadToHead::Activate() {
    lLogFmt("QLHeadToHead::Activate\n");
    GetMenu()->SetProfile(GetWorld()->GetProfile());
    SetBackground(0);
    lUIManager* ui = GetWorld()->GetUIManager();
    ui->PushLayer("bg")->PushUI(m_bg);
    m_profileLayer = ui->PushLayer("profile");
    m_profileLayer->PushUI(m_profileUI);
    m_menuLayer = nullptr;
    m_gameLayer = nullptr;
    GetMenu()->Rebuild();
    m_profileUI->Rebuild();
    m_profileUI->ReloadProfiles();
    ChoosePlayer(1, false);
    ResetMatch();
}

// A player number above 0 also makes Tick poll the profile screen. The state is put back to
// choosing so that the last player's answer is not read again as this player's.
void QLHeadToHead::ChoosePlayer(int player, bool back) {
    m_currentProfileSelect = player;
    m_profileUI->SetState(QLProfileMenu::kStateChoosing);
    m_profileUI->SetHeadToHeadMode(player, back);
}

// Player 1's choice leads to player 2's, and player 2's leads to the match menu. Going back from
// player 2 returns to player 1, and going back from player 1 leaves for the front end.
void QLHeadToHead::TickProfileSelect() {
    const int state = m_profileUI->GetState();
    QLHeadToHeadData* data = GetWorld()->GetProfile()->GetHeadToHeadData();
    if (state == QLProfileMenu::kStateChosen) {
        if (m_currentProfileSelect == 1) {
            CopyName(data->m_player1Name, m_profileUI->GetHeadToHeadName());
            ChoosePlayer(2, false);
        } else {
            CopyName(data->m_player2Name, m_profileUI->GetHeadToHeadName());
            // Zero stops the polling in Tick while the match menu is up.
            m_currentProfileSelect = 0;
            lUIManager* ui = GetWorld()->GetUIManager();
            ui->PopLayer();
            m_profileLayer = nullptr;
            m_menuLayer = ui->PushLayer("menu");
            m_menuLayer->PushUI(m_modeUI);
            GetMenu()->Open();
        }
    } else if (state == QLProfileMenu::kStateBack) {
        if (m_currentProfileSelect == 2) ChoosePlayer(1, false);
        else GetWorld()->SetCurrentSubGame(0);
    }
}

// Once the menu has closed, its layer is replaced by the profile layer, the reverse of the swap in
// TickProfileSelect.
void QLHeadToHead::TickUI(float dt) {
    GetMenu()->Tick(dt);
    if (GetMenu()->m_state != QLModeMenu::kClosed) return;
    // Back from the match choice: player 2 chooses again; the mode is left from player 1's
    // choice only.
    ChoosePlayer(2, true);
    lUIManager* ui = GetWorld()->GetUIManager();
    ui->PopLayer();
    m_menuLayer = nullptr;
    m_profileLayer = ui->PushLayer("profile");
    m_profileLayer->PushUI(m_profileUI);
}

void QLHeadToHead::Tick(float dt) {
    if (m_currentProfileSelect > 0) TickProfileSelect();
    // TickProfileSelect may just have switched to the front end. The layers on the stack are then
    // no longer this mode's, so the rest of the tick must not touch them.
    if (GetWorld()->GetCurrentSubGame() != this) return;

    // Kept as the match sees it: below zero after a penalty (the profile's copy stops at 0).
    QLHeadToHeadData* data = GetWorld()->GetProfile()->GetHeadToHeadData();
    // With a limit of 60 and a clock at 62.5 this gives -2, where UpdateProfile stores 0.
    data->m_player1Time = (int)(m_fTimeLimit - m_fCurrentTime[0]);
    data->m_player2Time = (int)(m_fTimeLimit - m_fCurrentTime[1]);
    data->m_timeUp = TimeUp(m_bSprintGame, m_fTimeLimit, m_fCurrentTime);

    // The flag is cleared only after the call because NewPuzzle reads it to add its extra layer
    // and to open with a turn screen.
    if (m_bStartNew) {
        NewPuzzle();
        m_bStartNew = false;
    }
    QLMode::Tick(dt);
    // Only a Marathon in play has a running clock; a turn screen, a pause or a finished match
    // stops it here.
    if (m_bSprintGame || !m_gameUI || m_bPause || m_bMatchOver) return;

    float& clock = m_fCurrentTime[m_turn];
    if (!m_gameUI->IsContinueScreenOpen()) clock += dt;
    const int left = (int)(m_fTimeLimit - clock);
    // Ticks about once a second during the countdown and is silent once less than a whole second
    // is left. With dt at 0.25 the timer goes from 0 to 1 and down to 0.75, then 0.5, 0.25 and 0,
    // so the next sound comes four frames later. Adding 1 instead of assigning it carries over any
    // overshoot.
    if (left >= 1 && left <= kCountdown) {
        if (m_fSecondTimer <= 0.0f) {
            m_fSecondTimer += 1.0f;
            QLSound::PlaySoundEffect(QL_SFX_GAME_TIMER_LIMIT_TICK);
        }
        m_fSecondTimer -= dt;
    }
    if (clock >= m_fTimeLimit) {
        QLSound::PlaySoundEffect(QL_SFX_GAME_TIMER_LIMIT_EXPIRED);
        // The profile is brought up to date before the menu is told of the result, so the winner
        // is already stored.
        UpdateProfile();
        GetMenu()->PostGameMenu(QLHeadToHeadMenu::kMarathonOver);
        // The puzzle screen is kept, deaf, until the next puzzle or Deinit replaces it.
        DisconnectScreen();
        // Without this the clock, still past the limit, would end the match again on the next
        // tick.
        m_bMatchOver = true;
        ShowMenuInPlaceOfTop();
        SetBackground(0);
    }
}

// Replaces the top layer with the menu, so the stack does not grow.
void QLHeadToHead::ShowMenuInPlaceOfTop() {
    lUIManager* ui = GetWorld()->GetUIManager();
    if (ui->GetNumLayers() > 0) ui->PopLayer();
    m_gameLayer = nullptr;
    m_menuLayer = ui->PushLayer("menu");
    m_menuLayer->PushUI(m_modeUI);
}

// Puts two layers over the puzzle, which stays underneath; OnPlay takes the same two away. The
// pause flag stops the clock and lets OnPlay accept the press.
void QLHeadToHead::PushTurnScreen() {
    m_bPause = true;
    lUIManager* ui = GetWorld()->GetUIManager();
    ui->PushLayer("bg")->PushUI(m_bg);
    m_menuLayer = ui->PushLayer("menu");
    m_menuLayer->PushUI(m_modeUI);
}

// The message is chosen by the player who has just played, so it must be posted before m_turn
// changes. For example, with m_turn at 0 player1Code is posted and m_turn becomes 1.
void QLHeadToHead::PassTurn(int player1Code, int player2Code) {
    GetMenu()->PostGameMenu(m_turn == 0 ? player1Code : player2Code);
    m_turn = 1 - m_turn;
    PushTurnScreen();
}

// In a Sprint with lives 0 and 2 the first test fails and the second makes player 2 the winner.
// While both players are still in, the first test gives player 1. If no test holds, the winner
// flag keeps its old value.
void QLHeadToHead::UpdateProfile() {
    QLHeadToHeadData* data = GetWorld()->GetProfile()->GetHeadToHeadData();
    // Whoever would win now: only meaningful once the match has ended.
    if (m_bSprintGame && m_lives[0] > 0) data->m_player1Winner = true;
    else if (m_bSprintGame && m_lives[1] > 0) data->m_player1Winner = false;
    else if (!m_bSprintGame && m_fCurrentTime[0] < m_fTimeLimit) data->m_player1Winner = true;
    else if (!m_bSprintGame && m_fCurrentTime[1] < m_fTimeLimit) data->m_player1Winner = false;
    data->m_player1Lives = m_lives[0];
    data->m_player2Lives = m_lives[1];
    const int left1 = (int)(m_fTimeLimit - m_fCurrentTime[0]);
    const int left2 = (int)(m_fTimeLimit - m_fCurrentTime[1]);
    data->m_player1Time = left1 < 0 ? 0 : left1;
    data->m_player2Time = left2 < 0 ? 0 : left2;
    data->m_player1Active = m_turn == 0;
    data->m_sprintMode = m_bSprintGame;
    data->m_timeUp = TimeUp(m_bSprintGame, m_fTimeLimit, m_fCurrentTime);
}

// Depends on both the turn and the puzzle type, so it is called after either has changed.
void QLHeadToHead::SetPlayBackground() {
    const bool sudoku = m_currentPuzzleType == QL_PUZZLE_SUDOKU;
    SetBackground(m_turn == 0 ? (sudoku ? 5 : 6) : (sudoku ? 7 : 8));
}

void QLHeadToHead::ResumePuzzle() { SetPlayBackground(); }

void QLHeadToHead::UnPause() {
    lLogFmt("QLHeadToHead::UnPause\n");
    m_bPause = false;
}

// The flag is set as well as the base class's handling because it is what stops the Marathon clock
// in Tick.
void QLHeadToHead::OnGamePause() {
    m_bPause = true;
    QLMode::OnGamePause();
}

void QLHeadToHead::QuitPuzzle() { DoGameOver(1, 0.0f); }

// Only sets the rules; the first puzzle is dealt when OnPlay finds the puzzle type still 0.
// ResetMatch has to come first, as it would wipe the lives and the puzzle mask.
void QLHeadToHead::OnNewSprint(int lives, int puzzles, int difficulty) {
    lLogFmt("NEW SPRINT\n");
    ResetMatch();
    m_puzzles = puzzles;
    m_difficulty = difficulty;
    m_bSprintGame = true;
    m_lives[0] = m_lives[1] = lives;
}

void QLHeadToHead::OnNewMarathon(float time, int puzzles, int difficulty) {
    lLogFmt("NEW MARATHON %f,%d\n", time, puzzles);
    // Must come before the assignments: it sets the limit to 0 and the mode back to Sprint.
    ResetMatch();
    m_puzzles = puzzles;
    m_difficulty = difficulty;
    m_fTimeLimit = time;
    m_bSprintGame = false;
}

// Serves two cases: the first press of a match deals a puzzle, and later ones close a turn screen.
// A press with no pause in force does nothing.
void QLHeadToHead::OnPlay() {
    lLogFmt("OnPlay\n");
    if (m_currentPuzzleType == 0) {
        NewPuzzle();
        return;
    }
    if (!m_bPause) return;
    m_bPause = false;
    if (m_gameUI) {
        lUIManager* ui = GetWorld()->GetUIManager();
        // Removes the menu and backdrop layers that PushTurnScreen added, which brings the puzzle
        // back to the top.
        for (int i = 0; i < 2 && ui->GetNumLayers() > 0; ++i) ui->PopLayer();
        m_menuLayer = nullptr;
        SetPlayBackground();
        // The Fitword takes the press that closed the turn screen as held, not as a new one.
        if (m_currentPuzzleType == QL_PUZZLE_FITWORD)
            if (lUIWidget* widget = m_gameUI->GetUI()->GetScreen()) widget->Tick(0.0f);
    }
    UpdateProfile();
}

void QLHeadToHead::NewPuzzle() {
    // The loop below ends only on a type that is in the mask, so with none of the known types set
    // it would not end.
    if ((m_puzzles & kAllTypes) == 0) {
        lLogFmt("QLHeadToHead: no puzzle type to deal (mask %d)\n", m_puzzles);
        return;
    }
    lUIManager* ui = GetWorld()->GetUIManager();
    // A layer for the start sequence to take away.
    if (m_bStartNew) ui->PushLayer("bg")->PushUI(m_bg);
    // Steps on from the last type, so the types in the mask take turns. The step is made at least
    // once, before the first test.
    do {
        m_currentPuzzleType = QLNextPuzzleType(m_currentPuzzleType);
    } while ((m_currentPuzzleType & m_puzzles) == 0);
    QLSound::StopMusic();

    const QLPuzzleKind* kind = QLPuzzleKindOf(m_currentPuzzleType);
    Puzzle* record =
        QLModeServices::Get().GetRandomPuzzle(kind->bankType, m_difficulty, QLProfileManager::GetLanguage());
    if (!StartPuzzle(record, m_currentPuzzleType, false)) {
        // Nothing to deal: the match ends as an abandoned one does.
        if (m_bStartNew && ui->GetNumLayers() > 0) ui->PopLayer();
        // The screen of the previous puzzle may still be there, and its signals must not reach a
        // match that has ended.
        DisconnectScreen();
        m_bMatchOver = true;
        if (m_bStartNew) {
            m_menuLayer = ui->PushLayer("menu");
            m_menuLayer->PushUI(m_modeUI);
        }
        EndMatch();
        SetBackground(0);
        return;
    }
    // These two carry the turns and the charges; DisconnectScreen removes them together with the
    // handlers of QLMode.
    m_gameUI->ValidEntrySignal().Connect(this, &QLHeadToHead::OnValidEntry);
    m_gameUI->InvalidEntrySignal().Connect(this, &QLHeadToHead::OnError);
    UpdateProfile();
    SetPlayBackground();
    // The player who solved the last puzzle does not start the next: the empty grid is not
    // full, so this passes the turn with its screen.
    if (m_bStartNew) OnValidEntry();
}

// A correct entry passes the turn unless it fills the grid. A full grid leaves the turn as it is,
// and the end of the puzzle is handled in DoGameOver.
void QLHeadToHead::OnValidEntry() {
    lLogFmt(">> QLHeadToHead::OnValidEntry\n");
    const bool full = m_gameUI && m_gameUI->IsGridFull();
    if (!full) {
        // Stored before the turn changes, so the profile still names the player who made the entry
        // as active; OnPlay updates it when the turn screen closes.
        UpdateProfile();
        PassTurn(QLHeadToHeadMenu::kPlayer1Right, QLHeadToHeadMenu::kPlayer2Right);
        // The menus' look while a turn screen is up, as for every screen between turns.
        SetBackground(0);
    }
    QLSound::PlaySoundEffect(QL_SFX_GAME_SWAP_PLAYER);
    lUIManager* ui = GetWorld()->GetUIManager();
    lLogFmt("%d layers\n", ui->GetNumLayers());
    for (int i = 0; i < ui->GetNumLayers(); ++i) {
        lUILayer* layer = ui->GetLayer(i);
        lLogFmt("  %s: %d ui's\n", layer->GetId(), layer->GetNumUIs());
        for (int j = 0; j < layer->GetNumUIs(); ++j) lLogFmt("    %s\n", layer->GetUI(j)->GetId());
    }
    lLogFmt("<< QLHeadToHead::OnValidEntry\n");
}

// An entry is charged only when the grid has more errors than m_waitForErrorFix. With that at 0,
// one error is charged and none is not. A charge costs a life in a Sprint, which also passes the
// turn, and time in a Marathon, where the same player goes on.
void QLHeadToHead::OnError() {
    lLogFmt(">> QLHeadToHead::OnError()\n");
    int count = 0;
    const bool wordsearch = m_currentPuzzleType == QL_PUZZLE_WORDSEARCH;
    if (wordsearch) {
        // Every wrong Wordsearch selection counts.
        m_waitForErrorFix = 0;
        count = 1;
    } else if (m_gameUI) {
        count = m_gameUI->GetNumErrors();
    }
    const bool counted = count > m_waitForErrorFix;
    if (!counted) {
        // Follows the number of errors down, so that a later rise above it is charged.
        m_waitForErrorFix = count;
    } else if (m_bSprintGame) {
        lLogFmt("Sprint\n");
        --m_lives[m_turn];
        lLogFmt("LIVES %d - %d\n", m_lives[0], m_lives[1]);
        UpdateProfile();
        // The player's last life ends the match at once, with no turn screen; otherwise the other
        // player is next.
        if (m_lives[m_turn] < 1) {
            GetMenu()->PostGameMenu(QLHeadToHeadMenu::kSprintOver);
            // The match is over: nothing more the puzzle raises may reach it.
            DisconnectScreen();
            m_bMatchOver = true;
            ShowMenuInPlaceOfTop();
        } else {
            PassTurn(QLHeadToHeadMenu::kPlayer1LostLife, QLHeadToHeadMenu::kPlayer2LostLife);
        }
    } else {
        lLogFmt("Marathon\n");
        // The fraction is dropped before the penalty is added, so a clock at 12.7 becomes 12 plus
        // kPenalty. This may pass the limit, and Tick acts on it once the turn screen is closed,
        // with m_turn still on the same player.
        m_fCurrentTime[m_turn] = (float)(int)m_fCurrentTime[m_turn] + kPenalty;
        UpdateProfile();
        GetMenu()->PostGameMenu(m_turn == 0 ? QLHeadToHeadMenu::kPlayer1Penalty : QLHeadToHeadMenu::kPlayer2Penalty);
        PushTurnScreen();
    }
    if (counted) {
        SetBackground(0);
        // The errors just charged are taken off the grid so that they are not counted again at the
        // next wrong entry. This works after the last life too, since DisconnectScreen leaves
        // m_gameUI set.
        if (!wordsearch && m_gameUI) m_gameUI->RemoveErrors();
    }
    QLSound::PlaySoundEffect(QL_SFX_GAME_SWAP_PLAYER);
    lLogFmt("<< QLHeadToHead::OnError\n");
}

// Cuts the signals but keeps the screen. Each handler connected to a puzzle screen needs its line
// here, or a finished puzzle could still change the match.
void QLHeadToHead::DisconnectScreen() {
    if (!m_gameUI) return;
    m_gameUI->GameOverSignal().Disconnect(this, &QLMode::OnGameOver);
    m_gameUI->ValidEntrySignal().Disconnect(this, &QLHeadToHead::OnValidEntry);
    m_gameUI->HelpSignal().Disconnect(this, &QLMode::OnHowToPlay);
    m_gameUI->GamePauseSignal().Disconnect(this, &QLMode::OnGamePause);
    m_gameUI->InvalidEntrySignal().Disconnect(this, &QLHeadToHead::OnError);
}

void QLHeadToHead::EndMatch() {
    lLogFmt("Quit\n");
    m_bMatchOver = true;
    GetMenu()->PostGameMenu(QLHeadToHeadMenu::kModeScreen);
}

// A result of 0 carries the match on with another puzzle, and any other value ends it; QuitPuzzle
// passes 1 for that reason.
void QLHeadToHead::DoGameOver(int returnedState, float returnedTime) {
    lLogFmt("OnGameOver\n");
    int result = returnedState;
    // GameOverHead is run only when a puzzle is in play; the type is 0 before the first deal.
    if (QLPuzzleKindOf(m_currentPuzzleType) && m_gameUI) {
        float time = returnedTime;
        GameOverHead(result, time);
        DisconnectScreen();
    }
    if (result == 0) {
        // Only the backdrop stays; the next tick deals the next puzzle with its turn screen.
        m_bStartNew = true;
        lUIManager* ui = GetWorld()->GetUIManager();
        if (ui->GetNumLayers() > 0) ui->PopLayer();
        m_menuLayer = nullptr;
    } else {
        EndMatch();
    }
    SetBackground(0);
}

} // namespace Tarko_lib
