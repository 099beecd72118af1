#include "qlquickblast.h"

#include <limits.h>

#include "qlmodeui.h"
#include "qlprofile.h"
#include "qlquickblastmenu.h"
#include "qlsavedata.h"
#include "qlsound.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

// The scoring tables, by difficulty (beginner, intermediate, pro).
constexpr int kNumDifficulties = 3;
// A hint of any kind and an error cost the same in every puzzle type.
constexpr int kCostPerHint[kNumDifficulties] = {30, 60, 100};
constexpr int kCostPerError[kNumDifficulties] = {30, 60, 100};
// Seconds within which a puzzle earns the time bonus, by its kind's scoring row (Sudoku,
// Crossword, Fitword, Wordsearch).
constexpr int kTimeBonusLimit[4][kNumDifficulties] = {
    {780, 1320, 2700},
    {240, 660, 1080},
    {200, 280, 420},
    {180, 360, 780},
};
constexpr int kCompletionBonus[kNumDifficulties] = {500, 1000, 1500};
constexpr int kPerfectionBonus[kNumDifficulties] = {200, 250, 300};
constexpr int kPointsPerCorrect[kNumDifficulties] = {100, 150, 200};

// The next type of the rotation: Sudoku, Fitword, Wordsearch, Crossword, and round again.
int NextType(int type) {
    switch (type) {
    case QL_PUZZLE_SUDOKU: return QL_PUZZLE_FITWORD;
    case QL_PUZZLE_FITWORD: return QL_PUZZLE_WORDSEARCH;
    case QL_PUZZLE_WORDSEARCH: return QL_PUZZLE_CROSSWORD;
    default: return QL_PUZZLE_SUDOKU;  // 0 before the first puzzle, and after a Crossword
    }
}

QLQuickBlastData& Record(QLGameWorld* world) { return *world->GetProfile()->GetQuickBlastData(); }

} // namespace

QLQuickBlast::QLQuickBlast()
    : QLMode(Names{QL_GAMEMODE_QUICKBLAST, "QLQuickBlast", "quick_blast_bg", "quick_blast_menu"}) {}

QLQuickBlast::~QLQuickBlast() {}

QLQuickBlastMenu* QLQuickBlast::GetMenu() const { return static_cast<QLQuickBlastMenu*>(m_modeMenu); }

float QLQuickBlast::TimeLimit() const { return Record(GetWorld()).m_fTimeLimit; }

void QLQuickBlast::Init() {
    lLogFmt("QLQuickBlast::Init\n");
    QLQuickBlastMenu* menu = new QLQuickBlastMenu(GetWorld()->GetProfile());
    menu->PlaySignal.Connect(this, &QLQuickBlast::OnPlay);
    menu->NewGameSignal.Connect(this, &QLQuickBlast::OnNewGame);
    menu->SignalHelp.Connect(static_cast<QLMode*>(this), &QLMode::OnHelp);
    InitParts(menu, new QuickBlastUIWidget, new QuickBlastUI);
    m_fTotalTime = 0.0f;
    m_bStartNew = false;
    m_bTimerExpired = false;
    m_bGameDone = true;
    m_currentPuzzleType = 0;
}

void QLQuickBlast::Deinit() {
    lLogFmt("QLQuickBlast::Deinit\n");
    DeinitParts();
}

void QLQuickBlast::Activate() {
    lLogFmt("QLQuickBlast::Activate\n");
    GetMenu()->SetProfile(GetWorld()->GetProfile());
    GetMenu()->Rebuild();
    ActivateLayers();
    m_fGameTime = 0.0f;
    m_fTotalTime = 0.0f;
    m_fSecondTimer = 0.0f;
    m_bPaused = false;
    // A run left unfinished is not kept, its points included.
    m_bStartNew = false;
    m_bGameDone = true;
    Record(GetWorld()).m_currentScore = 0;
    GetMenu()->Open();
}

void QLQuickBlast::RenderUI() {
    if (!m_bStartNew) QLMode::RenderUI();
}

void QLQuickBlast::OnGamePause() {
    lLogFmt("OnGamePause\n");
    m_bPaused = true;
    lLogFmt("Pause at: %f\n", m_fTotalTime + m_fGameTime);
    QLMode::OnGamePause();
}

void QLQuickBlast::UnPause() {
    m_bPaused = false;
    lLogFmt("Resumed at: %f\n", m_fTotalTime + m_fGameTime);
}

void QLQuickBlast::AbandonMode() { DoGameOver(1, 0.0f); }

void QLQuickBlast::OnNewGame() {
    QLQuickBlastData& q = Record(GetWorld());
    q.m_bNewGame = false;
    m_bPaused = false;
    q.m_currentScore = 0;
    q.m_statOffset = 0;
    for (QLQuickBlastStat& stat : q.m_statList) stat.m_score = -1;
    GetWorld()->GetProfile()->m_hackTimer = 0.0f;
    m_fGameTime = 0.0f;
    m_fTotalTime = 0.0f;
    m_bTimerExpired = false;
    QLProfileManager::SaveData(false);
}

void QLQuickBlast::OnPlay() {
    lLogFmt("QLQuickBlast::OnPlay\n");
    QLQuickBlastData& q = Record(GetWorld());
    // A mask with none of the four types would never end the rotation.
    if ((q.m_puzzles & 15) == 0) {
        lLogFmt("QuickBlast: no puzzle type chosen\n");
        return;
    }
    m_bGameDone = false;
    m_bTimerExpired = false;
    m_bPaused = false;
    q.m_bNewGame = false;

    const int previousType = m_currentPuzzleType;
    do {
        m_currentPuzzleType = NextType(m_currentPuzzleType);
    } while ((q.m_puzzles & m_currentPuzzleType) == 0);
    lLogFmt("QuickBlast: puzzle type = %d\n", m_currentPuzzleType);

    const QLPuzzleKind* kind = QLPuzzleKindOf(m_currentPuzzleType);
    Puzzle* puzzle = QLModeServices::Get().GetRandomPuzzle(kind->bankType, q.m_difficulty + 1,
                                                          QLProfileManager::GetLanguage());
    if (StartPuzzle(puzzle, m_currentPuzzleType, false)) return;

    // Nothing to play: the run ends here, as when its time is up (the puzzle on screen, if any,
    // was scored when it ended).
    m_currentPuzzleType = previousType;
    lLogFmt("QuickBlast: no puzzle to play, the run ends\n");
    EndRun();
    SetBackground(0);
    QLProfileManager::SaveData(false);
}

void QLQuickBlast::Tick(float dt) {
    QLMode::Tick(dt);
    if (m_bStartNew) {
        OnPlay();
        m_bStartNew = false;
    }
    // Between runs the last puzzle's screen stays, but its time is no run's.
    if (!m_gameUI || m_bGameDone) return;

    const float limit = TimeLimit();
    if (!m_bPaused) {
        const float time = m_gameUI->GetTime();
        // A puzzle whose clock stands (its intro, a pause) holds the run clock, sounds and all.
        if (time == m_fGameTime) return;
        m_fGameTime = time;
        const float remaining = limit - (m_fTotalTime + m_fGameTime);
        GetWorld()->GetProfile()->m_hackTimer = remaining;
        const int secs = (int)remaining;
        if (secs >= 1 && secs <= 30) {
            if (m_fSecondTimer <= 0.0f) {
                m_fSecondTimer += 1.0f;
                QLSound::PlaySoundEffect(kSoundTick);
            }
            m_fSecondTimer -= dt;
        }
        if (secs == 0 && !m_bTimerExpired) {
            m_bTimerExpired = true;
            QLSound::PlaySoundEffect(kSoundTimeUp);
        }
    }

    if (m_fTotalTime + m_fGameTime >= limit) {
        lLogFmt("Doing game end stuff\n");
        CalculateScore(0.0f, true);
        EndRun();
        // The puzzle's screen stays (neither destroyed nor disconnected) under the menu.
        lUIManager* ui = GetWorld()->GetUIManager();
        if (ui->GetNumLayers() > 0) ui->PopLayer();
        m_gameLayer = nullptr;
        m_menuLayer = ui->PushLayer("menu");
        m_menuLayer->PushUI(m_modeUI);
        SetBackground(0);
        // The run's entry in the history is kept at once, as at every other end of a run.
        QLProfileManager::SaveData(false);
    }
}

void QLQuickBlast::EndRun() {
    m_bGameDone = true;
    NewScore();
    GetMenu()->PostGameMenu();
    m_fTotalTime = 0.0f;
    m_fGameTime = 0.0f;
}

void QLQuickBlast::DoGameOver(int returnedState, float returnedTime) {
    lLogFmt("OnGameOver\n");
    int result = returnedState;
    float time = returnedTime;
    if (QLPuzzleKindOf(m_currentPuzzleType)) GameOverHead(result, time);

    QLQuickBlastData& q = Record(GetWorld());
    m_fTotalTime += m_fGameTime;
    lLogFmt("Time taken to complete puzzle %f, diff %d\n", time, (int)q.m_difficulty);
    switch (result) {
    case 0:
        if (m_fTotalTime >= q.m_fTimeLimit) {
            // Solved after the run's time was used up: no bonus, and the run is over.
            CalculateScore(time, true);
            EndRun();
        } else {
            CalculateScore(time, false);
            m_bStartNew = true;
        }
        break;
    case 2:
        CalculateScore(time, true);
        m_bStartNew = true;
        break;
    case 1:
        CalculateScore(time, true);
        EndRun();
        break;
    case 3:
        GetWorld()->SetCurrentSubGame(0);
        break;
    default:
        break;
    }
    SetBackground(0);
    QLProfileManager::SaveData(false);
}

void QLQuickBlast::CalculateScore(float returnedTime, bool bPassed) {
    QLQuickBlastData& q = Record(GetWorld());
    const int d = q.m_difficulty;
    const QLPuzzleKind* kind = QLPuzzleKindOf(m_currentPuzzleType);
    if (d < 0 || d >= kNumDifficulties) {
        lLogFmt("Quick Blast: difficulty %d scores nothing\n", d);
        return;
    }
    int score = 0;
    bool hints = false, errors = false;
    int correct = 0;
    if (kind && m_gameUI) {
        const QLPuzzleTally tally = m_gameUI->GetTally(QL_GAMEMODE_QUICKBLAST);
        correct = tally.correct;
        for (int k = 0; k < 3; ++k) {
            if (tally.hintsUsed[k] <= 0) continue;
            hints = true;
            score -= tally.hintsUsed[k] * kCostPerHint[d];
            lLogFmt("Hint[%d], hints used: %d, cph: %d, score = %d\n", k, tally.hintsUsed[k], kCostPerHint[d], score);
        }
        if (tally.errors != 0) {
            errors = true;
            score -= tally.errors * kCostPerError[d];
            lLogFmt("Errors: No:%d, cpe: %d, score = %d\n", tally.errors, kCostPerError[d], score);
        }
        if (returnedTime < (float)kTimeBonusLimit[kind->scoreIndex][d] && !bPassed) {
            score += (d + 1) * 100 + 200;
            lLogFmt("Time Bonus: %d, Score: %d\n", (d + 1) * 100 + 200, score);
        }
    }
    lLogFmt("Number of answers corret %d\n", correct);
    if (!bPassed) {
        score += kCompletionBonus[d];
        lLogFmt("Completion Bonus: %d, Score: %d\n", kCompletionBonus[d], score);
        if (!hints && !errors) {
            score += kPerfectionBonus[d];
            lLogFmt("Perfection Bonus: %d, Score: %d\n", kPerfectionBonus[d], score);
        }
    }
    score += correct * kPointsPerCorrect[d];
    lLogFmt("Correct Answer score: %d, Score: %d\n", correct * kPointsPerCorrect[d], score);
    lLogFmt("Score : %d after quickblast puzzle\n", score);
    if (score < 0) score = 0;
    lLogFmt("Score > 0 : %d after quickblast puzzle\n", score);
    q.m_currentScore += score;
}

void QLQuickBlast::NewScore() {
    QLQuickBlastData& q = Record(GetWorld());
    int entry = QLQuickBlastStoredRuns(q);
    if (entry == QL_NUM_QUICKBLAST_STATS) {
        for (int k = 0; k < QL_NUM_QUICKBLAST_STATS - 1; ++k) q.m_statList[k] = q.m_statList[k + 1];
        if (q.m_statOffset < INT_MAX) ++q.m_statOffset;
        entry = QL_NUM_QUICKBLAST_STATS - 1;
    }
    if (q.m_currentScore < 0) q.m_currentScore = 0;
    q.m_statList[entry].m_score = q.m_currentScore;
    q.m_currentScore = 0;
    // The used entries stay a prefix, whatever a damaged save left past the first empty one.
    for (int k = entry + 1; k < QL_NUM_QUICKBLAST_STATS; ++k) q.m_statList[k].m_score = -1;
}

} // namespace Tarko_lib
