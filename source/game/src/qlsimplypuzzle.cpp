/*
 * Runs the mode in which the player picks a puzzle type and a difficulty from a menu and gets a
 * random puzzle. The menu's play signal leads to OnPlay, which draws a record and starts it.
 * Ending or quitting leads to DoGameOver, which saves and then either returns to the menu or goes
 * on to an anagram. A puzzle that is quit is stored in the profile, from where Activate reloads
 * it. Under a debug profile, Tick also lets held pad buttons step through the puzzles, with
 * m_cheatPuzzleId put back to -1 between games.
 */
#include "qlsimplypuzzle.h"

#include "qlanagram.h"
#include "qlmodeui.h"
#include "qlprofile.h"
#include "qlsavedata.h"
#include "qlsimplypuzzlemenu.h"
#include "qlsound.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

constexpr int kSoundEndOfList = 24;

// Returns a reference into the profile's own data, so storing through it changes what the next
// save contains. A profile must be present.
SaveGameActivePuzzle& StoredPuzzle(QLGameWorld* world) { return world->GetProfile()->m_data->simplypuzzleActivePuzzle; }

// With no input system the button counts as released.
bool Held(lInputType input) { return lInput && lInput->GetInputState(input, 0) != 0.0f; }

} // namespace

QLSimplyPuzzle::QLSimplyPuzzle()
    : QLMode(Names{QL_GAMEMODE_SIMPLYPUZZLE, "QLSimplyPuzzle", "simply_puzzle_bg", "simply_puzzle_menu"}) {}

QLSimplyPuzzle::~QLSimplyPuzzle() {}

// The cast relies on m_modeMenu being the menu that Init creates.
QLSimplyPuzzleMenu* QLSimplyPuzzle::GetMenu() const { return static_cast<QLSimplyPuzzleMenu*>(m_modeMenu); }

void QLSimplyPuzzle::Init() {
    lLogFmt("QLSimplyPuzzle::Init\n");
    QLSimplyPuzzleMenu* menu = new QLSimplyPuzzleMenu;
    menu->PlaySignal.Connect(this, &QLSimplyPuzzle::OnPlay);
    menu->SignalHelp.Connect(static_cast<QLMode*>(this), &QLMode::OnHelp);
    InitParts(menu, new SimplyPuzzleUIWidget, new SimplyPuzzleUI);
    m_currentPuzzleType = 0;
    m_cheatPuzzleId = -1;
    m_currentDifficulty = 0;
}

void QLSimplyPuzzle::Deinit() {
    lLogFmt("QLSimplyPuzzle::Deinit\n");
    DeinitParts();
}

void QLSimplyPuzzle::Activate() {
    lLogFmt("QLSimplyPuzzle::Activate\n");
    m_cheatPuzzleId = -1;
    ActivateLayers();
    GetMenu()->Rebuild();
    GetMenu()->Open();
    ReloadPuzzle(StoredPuzzle(GetWorld()), true);
}

void QLSimplyPuzzle::OnPlay(int puzzle, int difficulty) {
    // Kept so that a refused StartPuzzle can put the old type back.
    const int previousType = m_currentPuzzleType;
    m_currentPuzzleType = puzzle;
    m_currentDifficulty = difficulty;
    QLSound::StopMusic();
    const QLPuzzleKind* kind = QLPuzzleKindOf(puzzle);
    if (!kind) return;
    Puzzle* record = QLModeServices::Get().GetRandomPuzzle(kind->bankType, difficulty, QLProfileManager::GetLanguage());
    if (StartPuzzle(record, puzzle, true)) return;
    // Nothing to play: the menu stays, open.
    m_currentPuzzleType = previousType;
    GetMenu()->m_state = QLModeMenu::kOpen;
}

void QLSimplyPuzzle::QuitPuzzle() {
    lLogFmt("QLSimplyPuzzle::QuitPuzzle\n");
    // The state has to be stored first: DoGameOver saves the profile and deletes the game.
    StorePuzzle(StoredPuzzle(GetWorld()));
    DoGameOver(3, 0.0f);
}

void QLSimplyPuzzle::DoGameOver(int returnedState, float) {
    lLogFmt("OnGameOver\n");
    int result = returnedState;
    if (QLPuzzleKindOf(m_currentPuzzleType)) {
        float time;
        GameOverHead(result, time);
    } else if (m_currentPuzzleType == QL_PUZZLE_SPELLOUT) {
        // The anagram itself has ended. It does not start another, since only the two types tested
        // below do.
        result = 0;
    }

    bool anagramStarted = false;
    if (m_spellout && result == 0) {
        if (m_currentPuzzleType == QL_PUZZLE_FITWORD || m_currentPuzzleType == QL_PUZZLE_CROSSWORD) {
            StartAnagram();
            anagramStarted = true;
        }
    } else if (result == 3) {
        GetWorld()->SetCurrentSubGame(0);
    }

    SetBackground(0);
    lLogFmt("Save\n");
    QLProfileManager::SaveData(false);
    // With an anagram under way the menu stays away; a later call, when the anagram ends, brings
    // it back.
    if (anagramStarted) {
        m_cheatPuzzleId = -1;
        return;
    }
    // The anagram may be ending inside its own signal: it is deleted here and its tick returns.
    if (m_bAnagram) EndAnagram();
    else if (m_game) {
        delete m_game;
        m_game = nullptr;
    }
    GetMenu()->PostGameMenu();
    m_cheatPuzzleId = -1;
}

void QLSimplyPuzzle::Tick(float dt) {
    QLMode::Tick(dt);
    TickCheat(dt, m_gameUI && Held(LI_PAD1_RIGHT), m_fCheatFwdRepeat, m_bCheatFwdFirstPress, false);
    TickCheat(dt, m_gameUI && Held(LI_PAD1_LEFT), m_fCheatBwdRepeat, m_bCheatBwdFirstPress, true);
}

// The first tick of a press steps at once, the next step waits kCheatFirstRepeat, and later ones
// kCheatRepeat. Letting go resets both the timer and the first-press flag.
void QLSimplyPuzzle::TickCheat(float dt, bool held, float& repeat, bool& firstPress, bool previous) {
    if (!held) {
        repeat = 0.0f;
        firstPress = true;
        return;
    }
    if (!QLIsDebugProfileActive()) return;
    // The timer is tested again after the subtraction, so it fires in the tick that uses it up:
    // 0.01 left and a dt of 0.016 step now.
    if (repeat > 0.0f) repeat -= dt;
    if (repeat > 0.0f) return;
    repeat = firstPress ? kCheatFirstRepeat : kCheatRepeat;
    firstPress = false;
    Cheat(previous);
}

void QLSimplyPuzzle::Cheat(bool bPrevious) {
    if (m_currentPuzzleType == QL_PUZZLE_SUDOKU) {
        lLogFmt("No cheat mode on Sudoku\n");
        return;
    }
    QLSound::StopMusic();
    const QLPuzzleKind* kind = QLPuzzleKindOf(m_currentPuzzleType);
    const int bankType = kind ? kind->bankType : 0;
    const int language = QLProfileManager::GetLanguage();
    lLogFmt("Cheat: CheatID: %d\n", m_cheatPuzzleId);
    const int id = QLModeServices::Get().GetNextPrevPuzzleId(m_cheatPuzzleId, bankType, m_currentDifficulty, language,
                                                            bPrevious);
    lLogFmt(" returned puzzle %d - cheatid %d\n", id, m_cheatPuzzleId);
    // An id of -2 means there is no further puzzle in that direction; the one on screen stays.
    if (id == -2) {
        QLSound::PlaySoundEffect(kSoundEndOfList);
        lLogFmt("END OF PUZZLES\n");
        return;
    }
    // The game UI on screen must be of the current type, or it would be handed a record of another
    // kind.
    if (!kind || !m_gameUI || m_gameUI->GetTypeFlag() != kind->flag) return;
    Puzzle* record = QLModeServices::Get().GetPuzzle(id, language);
    if (!record || record->GetPuzzleType() != bankType) {
        lLogFmt("Cheat: puzzle %d cannot be played\n", id);
        return;
    }
    m_gameUI->SetPuzzle(record, QL_GAMEMODE_SIMPLYPUZZLE);
    m_gameUI->Reset();
}

} // namespace Tarko_lib
