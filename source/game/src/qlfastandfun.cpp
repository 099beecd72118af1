/*
 * Runs a timed series of puzzles that ends when the time for the chosen difficulty is spent, an
 * entry is wrong or the player quits. The menu drives it through signals: OnNewGame clears the run
 * and OnPlay deals the next puzzle. Tick adds the running puzzle's time to the time already
 * banked, while DoGameOver banks a result, updates the record and hands back to the menu. Both
 * sides share the profile's m_currentPuzzle, a zero-based index that is -1 before the first
 * puzzle.
 */
#include "qlfastandfun.h"

#include "qlfastandfunmenu.h"
#include "qlmodeui.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

// Every puzzle of a run comes from the bank's easiest set.
constexpr int kBankDifficulty = 0;

} // namespace

QLFastAndFun::QLFastAndFun()
    : QLMode(Names{QL_GAMEMODE_FASTANDFUN, "QLFastAndFun", "fast_and_fun_bg", "fast_and_fun_menu"}) {}

QLFastAndFun::~QLFastAndFun() {}

// The cast is unchecked, so m_modeMenu must be the menu that Init made.
QLFastAndFunMenu* QLFastAndFun::GetMenu() const { return static_cast<QLFastAndFunMenu*>(m_modeMenu); }

// Seconds allowed for the whole run, not for one puzzle. An unknown difficulty gets 0, which Tick
// takes as time already up.
float QLFastAndFun::TimeLimit(int difficulty) {
    switch (difficulty) {
        case 0: return 1200.0f;
        case 1: return 900.0f;
        case 2: return 600.0f;
        default: return 0.0f;
    }
}

void QLFastAndFun::Init() {
    lLogFmt("QLFastAndFun::Init\n");
    QLFastAndFunMenu* menu = new QLFastAndFunMenu(GetWorld()->GetProfile());
    menu->PlaySignal.Connect(this, &QLFastAndFun::OnPlay);
    menu->NewGameSignal.Connect(this, &QLFastAndFun::OnNewGame);
    menu->SignalHelp.Connect(static_cast<QLMode*>(this), &QLMode::OnHelp);
    InitParts(menu, new FastAndFunUIWidget, new FastAndFunUI);
    m_currentPuzzleType = 0;
    m_currentDifficulty = 0;
    m_fTime = m_fGameTime = 0.0f;
}

void QLFastAndFun::Deinit() {
    lLogFmt("QLFastAndFun::Deinit\n");
    DeinitParts();
}

// The profile is set before Open, because Open works out the locks from its records. m_bNewGame
// then keeps Tick idle until the menu starts a run.
void QLFastAndFun::Activate() {
    lLogFmt("QLFastAndFun::Activate\n");
    GetMenu()->SetProfile(GetWorld()->GetProfile());
    ActivateLayers();
    GetMenu()->Rebuild();
    GetMenu()->Open();
    m_fGameTime = m_fTime = 0.0f;
    m_fSecondTimer = 1.0f;
    m_bPaused = false;
    m_bNewGame = true;
    if (QLProfile* profile = GetWorld()->GetProfile()) profile->GetFastAndFunData()->m_currentPuzzle = -1;
}

void QLFastAndFun::QuitPuzzle() { DoGameOver(2, 0.0f); }

void QLFastAndFun::AbandonPuzzle() { DoGameOver(2, 0.0f); }

// Must come before OnPlay, whose increment turns the -1 into index 0.
void QLFastAndFun::OnNewGame() {
    m_fTime = m_fGameTime = 0.0f;
    QLProfile* profile = GetWorld()->GetProfile();
    profile->m_hackTimer = 0.0f;
    profile->GetFastAndFunData()->m_currentPuzzle = -1;
    m_bNewGame = false;
    m_bPaused = false;
}

void QLFastAndFun::OnPlay(int difficulty) {
    QLProfile* profile = GetWorld()->GetProfile();
    QLFastAndFunData* data = profile->GetFastAndFunData();
    m_bNewGame = false;
    lLogFmt("OnPlay Difficulty: %d\n", difficulty);
    ++data->m_currentPuzzle;
    lLogFmt("STARTING PUZZLE %d\n", data->m_currentPuzzle);
    // The Fitword reads the run's difficulty as it is dealt and played.
    m_currentDifficulty = difficulty;
    profile->m_fastAndFunDifficulty = difficulty;
    m_currentPuzzleType = QLNextPuzzleType(m_currentPuzzleType);
    // Only this puzzle's clock restarts; m_fTime keeps what the earlier puzzles used.
    m_fGameTime = 0.0f;
    QLSound::StopMusic();

    const QLPuzzleKind* kind = QLPuzzleKindOf(m_currentPuzzleType);
    Puzzle* record =
        QLModeServices::Get().GetRandomPuzzle(kind->bankType, kBankDifficulty, QLProfileManager::GetLanguage());
    if (!StartPuzzle(record, m_currentPuzzleType, false)) {
        // Nothing to deal: the run ends as if its clock had run out. The last puzzle's screen
        // goes first, so that the end reads no state of it.
        DestroyPuzzleScreen();
        // DoGameOver takes back the increment made above, so a puzzle that was not dealt is not
        // counted.
        EndRunAsTimeUp();
        return;
    }
    m_gameUI->InvalidEntrySignal().Connect(this, &QLFastAndFun::OnError);
}

void QLFastAndFun::EndRunAsTimeUp() {
    m_fTime = m_fGameTime = 0.0f;
    QLSound::PlaySoundEffect(QL_SFX_GAME_TIMER_LIMIT_EXPIRED);
    DoGameOver(1, 0.0f);
}

void QLFastAndFun::Tick(float dt) {
    QLMode::Tick(dt);
    if (m_bNewGame) return;
    if (!m_bPaused) {
        // The clock moves only with the puzzle's own time.
        const float before = m_fGameTime;
        if (m_gameUI && m_gameUI->GetTypeFlag() == m_currentPuzzleType) m_fGameTime = m_gameUI->GetTime();
        if (m_fGameTime == before) return;
    }
    const float limit = TimeLimit(m_currentDifficulty);
    const float elapsed = m_fTime + m_fGameTime;
    // With 300 s banked and 45 s in this puzzle at difficulty 0, 1200 - 345 leaves 855 s, which
    // the menu shows as time left.
    GetWorld()->GetProfile()->m_hackTimer = limit - elapsed;
    const bool timeUp = elapsed >= limit;
    if (elapsed >= limit - kTickWindow && !timeUp && !m_bPaused) {
        m_fSecondTimer -= dt;
        if (m_fSecondTimer <= 0.0f) {
            // Adding a second instead of setting one keeps the overshoot: -0.02 becomes 0.98, so
            // the sounds hold their pace.
            m_fSecondTimer += 1.0f;
            QLSound::PlaySoundEffect(QL_SFX_GAME_TIMER_LIMIT_TICK);
        }
    }
    if (timeUp && m_gameUI) EndRunAsTimeUp();
}

void QLFastAndFun::DisconnectEnd() {
    if (!m_gameUI) return;
    m_gameUI->GameOverSignal().Disconnect(this, &QLMode::OnGameOver);
    m_gameUI->InvalidEntrySignal().Disconnect(this, &QLFastAndFun::OnError);
}

void QLFastAndFun::OnError() {
    lLogFmt("QLFastAndFun::OnError\n");
    // The run is over: whatever else the puzzle raises from here on (its own game over in the
    // same tick, say) must not end it again.
    DisconnectEnd();
    // Stepped back before PostGameMenu, which shows the index plus one as the number solved:
    // failing the third puzzle takes 2 to 1, shown as 2.
    --GetWorld()->GetProfile()->GetFastAndFunData()->m_currentPuzzle;
    GetMenu()->PostGameMenu(false);
    lUIManager* ui = GetWorld()->GetUIManager();
    if (ui->GetNumLayers() > 0) ui->PopLayer();
    m_gameLayer = nullptr;
    m_menuLayer = ui->PushLayer("menu");
    m_menuLayer->PushUI(m_modeUI);
    SetBackground(0);
}

void QLFastAndFun::OnGamePause() {
    m_bPaused = true;
    lLogFmt("Paused at: %f\n", m_fTime + m_fGameTime);
    QLMode::OnGamePause();
}

void QLFastAndFun::UnPause() {
    lLogFmt("Resumed at: %f\n", m_fTime + m_fGameTime);
    m_bPaused = false;
}

void QLFastAndFun::DoGameOver(int returnedState, float returnedTime) {
    lLogFmt("OnGameOver\n");
    // Stops Tick from counting. m_fGameTime keeps the finished puzzle's time until OnPlay clears
    // it, so once that time is in m_fTime a further Tick would add it twice.
    m_bNewGame = true;
    int result = returnedState;
    float time = returnedTime;
    if (QLPuzzleKindOf(m_currentPuzzleType)) GameOverHead(result, time);
    m_fTime += time;
    SetBackground(0);

    QLFastAndFunData* data = GetWorld()->GetProfile()->GetFastAndFunData();
    if (result != 0) {
        --data->m_currentPuzzle;
        GetMenu()->PostGameMenu(false);
    } else {
        s32* records[] = {&data->m_mostBeginnerPuzzlesComplete, &data->m_mostIntermediatePuzzlesComplete,
                          &data->m_mostProPuzzlesComplete};
        if (m_currentDifficulty >= 0 && m_currentDifficulty <= 2) {
            s32& record = *records[m_currentDifficulty];
            // The index is zero-based: solving puzzle 3, the fourth, against a record of 3 makes
            // the record 4.
            if (data->m_currentPuzzle >= record) record = data->m_currentPuzzle + 1;
        }
        GetMenu()->PostGameMenu(true);
    }
    // Saved last, so that both the stepped-back index and a new record are included.
    QLProfileManager::SaveData(false);
}

} // namespace Tarko_lib
