/*
 * Runs a tournament: a set of puzzles drawn at random for one difficulty, then played or passed
 * and scored against target times. The menu signals a new draw, a start or a pass; the handlers
 * here change the profile's tournament record, which the menu reads back. The end of play comes
 * through DoGameOver, which sets the slot's status, opens the next slot, scores a solved one and
 * returns to the menu. Slot status is 0 locked, 1 open, 2 failed, 3 passed, 4 completed, 5
 * completed in time at the first attempt.
 */
#include "qltournament.h"

#include <string.h>

#include "qlanagram.h"
#include "qlmodeui.h"
#include "qlprofile.h"
#include "qlsavedata.h"
#include "qlsound.h"
#include "qltournamentmenu.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

constexpr int kNumSlots = QLTournamentMenu::kNumSlots;

// The draw's low two bits name the type.
constexpr int kDrawnTypes[4] = {QL_PUZZLE_SUDOKU, QL_PUZZLE_WORDSEARCH, QL_PUZZLE_FITWORD, QL_PUZZLE_CROSSWORD};
// Passes allowed, by difficulty row: the harder the tournament, the fewer.
constexpr int kPasses[3] = {7, 5, 3};

// Target seconds by type (the kinds' scoring rows: Sudoku, Crossword, Fitword, Wordsearch) and
// difficulty; a beginner's 6x6 Sudoku has its own.
constexpr float kTargetTimes[4][3] = {{780, 1320, 2700}, {240, 660, 1080}, {200, 280, 420}, {180, 360, 780}};
constexpr float kSmallSudokuTarget = 220.0f;

// Scoring, by the same type rows and difficulty: what each hint (by kind) and each error costs.
// Only the first kind column of the Crossword's block is read: it counts its hints as one.
constexpr int kHintCost[4][3][3] = {
    {{50, 80, 100}, {75, 125, 150}, {100, 175, 250}},
    {{50, 80, 100}, {75, 125, 150}, {100, 175, 250}},
    {{50, 80, 100}, {75, 125, 150}, {100, 175, 250}},
    {{75, 100, 150}, {100, 150, 250}, {200, 225, 350}},
};
constexpr int kErrorCost[4][3] = {{50, 75, 100}, {50, 75, 100}, {50, 72, 100}, {75, 100, 200}};
// A slot solved in time at the first attempt can reach 700 + 100 + 200 = 1000; one solved in time
// on a later attempt reaches 500 + 100 + 300 = 900 at most.
constexpr int kBase = 500, kPerfectBase = 700;
constexpr int kNoErrorBonus = 100;
constexpr int kTimeBonus = 300, kPerfectTimeBonus = 200;

// Values other than 0 and 1, negative ones included, count as the hardest row, so the result can
// index the three-column tables.
int Row(int difficulty) { return difficulty == 0 ? 0 : difficulty == 1 ? 1 : 2; }

SaveGameActivePuzzle& StoredPuzzle(QLGameWorld* world) { return world->GetProfile()->m_data->tournamentActivePuzzle; }

} // namespace

QLTournament::QLTournament() : QLMode(Names{QL_GAMEMODE_TOURNAMENT, "QLTournament", "tournament_bg", "tournament_menu"}) {}

QLTournament::~QLTournament() {}

// The cast holds because Init hands InitParts a QLTournamentMenu.
QLTournamentMenu* QLTournament::GetMenu() const { return static_cast<QLTournamentMenu*>(m_modeMenu); }

QLTournamentData& QLTournament::Record() const { return *GetWorld()->GetProfile()->GetTournamentData(); }

// The index comes from the save and may lie outside the list; the result is null then, and callers
// must test it.
QLTournamentPuzzleData* QLTournament::CurrentSlot() const {
    QLTournamentData& t = Record();
    return t.m_currentPuzzle >= 0 && t.m_currentPuzzle < kNumSlots ? &t.m_puzzleDataList[t.m_currentPuzzle] : nullptr;
}

// Returns 0 for an unknown type or a row outside 0 to 2. A Crossword on row 1 gives 660 seconds; a
// Sudoku on row 0 gives 780, or 220 for the small grid.
float QLTournament::TargetTime(int typeFlag, int row, bool smallSudoku) {
    const QLPuzzleKind* kind = QLPuzzleKindOf(typeFlag);
    if (!kind || row < 0 || row > 2) return 0.0f;
    if (typeFlag == QL_PUZZLE_SUDOKU && row == 0 && smallSudoku) return kSmallSudokuTarget;
    return kTargetTimes[kind->scoreIndex][row];
}

void QLTournament::Init() {
    lLogFmt("QLTournament::Init\n");
    QLTournamentMenu* menu = new QLTournamentMenu(GetWorld()->GetProfile());
    menu->NewTournamentSignal.Connect(this, &QLTournament::OnNewTournament);
    menu->StartPuzzleSignal.Connect(this, &QLTournament::OnStartPuzzle);
    menu->PassPuzzleSignal.Connect(this, &QLTournament::OnPassPuzzle);
    menu->SignalHelp.Connect(static_cast<QLMode*>(this), &QLMode::OnHelp);
    InitParts(menu, new TournamentUIWidget, new TournamentUI);
    m_currentPuzzleType = 0;
}

void QLTournament::Deinit() {
    lLogFmt("QLTournament::Deinit\n");
    DeinitParts();
}

void QLTournament::Activate() {
    lLogFmt("QLTournament::Activate\n");
    // The profile may have changed since Init, so the menu gets it before Rebuild and Open.
    GetMenu()->SetProfile(GetWorld()->GetProfile());
    ActivateLayers();
    GetMenu()->Rebuild();
    GetMenu()->Open();
    // The stored puzzle plays over the open menu, in the slot the record names, and is scored
    // into it: one that is not that slot's puzzle (a damaged or foreign save) is dropped, and the
    // slot is played afresh from the menu.
    SaveGameActivePuzzle& stored = StoredPuzzle(GetWorld());
    const QLTournamentPuzzleData* slot = CurrentSlot();
    if (stored.bActive && (!slot || stored.type != (u32)slot->m_puzzleType || stored.id != (u32)slot->m_puzzleId)) {
        lLogFmt("QLTournament: the stored puzzle (type %u, id %u) is not the one of slot %d - discarded\n",
                (unsigned)stored.type, (unsigned)stored.id, (int)Record().m_currentPuzzle);
        stored.bActive = false;
        memset(stored.data, 0, sizeof stored.data);
    }
    ReloadPuzzle(stored, true);
}

// ---- The draw ----------------------------------------------------------------------------------

void QLTournament::OnNewTournament(int difficulty) {
    lLogFmt("OnNewTournament %d\n", difficulty);
    QLTournamentData& t = Record();
    const int row = Row(difficulty);
    t.m_currentDifficulty = (s8)row;
    const int language = QLProfileManager::GetLanguage();
    QLModeServices& services = QLModeServices::Get();

    for (int i = 0; i < kNumSlots; ++i) {
        QLTournamentPuzzleData& slot = t.m_puzzleDataList[i];
        // The first slot starts open; later ones open as those before them are solved or passed.
        slot.m_puzzleStatus = i == 0 ? 1 : 0;
        // A draw that gives no puzzle, or one an earlier slot has, is drawn again, a bounded
        // number of times; then the slot keeps the last puzzle it was given, repeated or not.
        int keptType = 0, keptId = -1, lastType = 0;
        for (int draw = 0; draw < kMaxDrawsPerSlot; ++draw) {
            const QLPuzzleKind* kind = QLPuzzleKindOf(kDrawnTypes[services.RandU32() & 3]);
            const int id = services.GetRandomPuzzleId(kind->bankType, row + 1, language);
            lLogFmt("%d : id: %d, type: %d\n", i, id, kind->flag);
            // Noted before the id is tested, so that a slot the bank gives nothing for still ends
            // up with a type and a target time.
            lastType = kind->flag;
            if (id == -1) continue;
            keptType = kind->flag;
            keptId = id;
            bool used = false;
            // Ids alone are compared, and just with the slots filled so far in this draw: the
            // later ones still hold the previous tournament. An empty slot's -1 cannot match, as
            // an id of -1 was skipped above.
            for (int j = 0; j < i && !used; ++j) used = t.m_puzzleDataList[j].m_puzzleId == id;
            if (!used) break;
            lLogFmt(" ALREADY USED THIS PUZZLE!\n  RE-RANDOMIZING\n");
        }
        if (keptId == -1) {
            keptType = lastType;
            lLogFmt("Slot %d has no puzzle: the bank gave none\n", i);
        }
        slot.m_puzzleType = (s8)keptType;
        slot.m_puzzleId = keptId;
        bool smallSudoku = false;
        // The grid size is known from the puzzle itself, so it is fetched, but just on the
        // beginner's row, where the size changes the target.
        if (keptType == QL_PUZZLE_SUDOKU && row == 0 && keptId != -1) {
            Puzzle* puzzle = services.GetPuzzle(keptId, language);
            smallSudoku = puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_SUDOKU &&
                          static_cast<SudokuPuzzle*>(puzzle)->m_sudoku->size == 6;
        }
        slot.m_fTargetTime = TargetTime(keptType, row, smallSudoku);
        slot.m_fCompleteTime = 0.0f;
        slot.m_score = 0;
    }

    // Stays set until a puzzle is started or passed. Until then the menu opens on the choice of
    // difficulty, not on the resume screen.
    t.m_bNewGame = true;
    t.m_numPassesUsed = 0;
    t.m_numPasses = (s8)kPasses[row];
    QLProfileManager::SaveData(false);
}

// ---- Play --------------------------------------------------------------------------------------

void QLTournament::OnStartPuzzle(int puzzleNumber) {
    lLogFmt("OnStartPuzzle %d\n", puzzleNumber);
    QLTournamentData& t = Record();
    if (puzzleNumber < 0 || puzzleNumber >= kNumSlots || t.m_puzzleDataList[puzzleNumber].m_puzzleStatus == 0) {
        // The menu went to kInGame before it sent the signal, so a refusal has to put it back to
        // kOpen.
        GetMenu()->m_state = QLModeMenu::kOpen;
        return;
    }
    // The puzzle's countdown reads its target time from the slot named here.
    t.m_currentPuzzle = puzzleNumber;
    QLSound::StopMusic();
    const QLTournamentPuzzleData& slot = t.m_puzzleDataList[puzzleNumber];
    // Kept so that a start that fails leaves the type as it was before.
    const int previousType = m_currentPuzzleType;
    m_currentPuzzleType = slot.m_puzzleType;
    Puzzle* puzzle = slot.m_puzzleId >= 0 ? QLModeServices::Get().GetPuzzle(slot.m_puzzleId, QLProfileManager::GetLanguage())
                                          : nullptr;
    if (!StartPuzzle(puzzle, slot.m_puzzleType, true)) {
        // Nothing to play: the menu stays, open.
        m_currentPuzzleType = previousType;
        GetMenu()->m_state = QLModeMenu::kOpen;
        return;
    }
    t.m_bNewGame = false;
}

// Checks the range alone. Whether passes are left, and whether this slot may be passed, is decided
// by the menu before it signals.
void QLTournament::OnPassPuzzle(int puzzleNumber) {
    lLogFmt("OnPassPuzzle %d\n", puzzleNumber);
    if (puzzleNumber < 0 || puzzleNumber >= kNumSlots) return;
    PassSlot(puzzleNumber);
    Record().m_bNewGame = false;
    QLProfileManager::SaveData(false);
}

// The caller must give an index in range. Passing a slot that is already passed costs nothing
// more. The next slot opens only if passes remain after this one: with 7 allowed and 6 used, the
// count becomes 7 and the next slot stays locked.
void QLTournament::PassSlot(int slot) {
    QLTournamentData& t = Record();
    s8& status = t.m_puzzleDataList[slot].m_puzzleStatus;
    if (status != 3) ++t.m_numPassesUsed;
    status = 3;
    if (t.m_numPassesUsed < t.m_numPasses && slot < kNumSlots - 1 && t.m_puzzleDataList[slot + 1].m_puzzleStatus == 0)
        t.m_puzzleDataList[slot + 1].m_puzzleStatus = 1;
}

void QLTournament::QuitPuzzle() {
    lLogFmt("QLTournament::QuitPuzzle\n");
    // The puzzle is stored first, for Activate to reload later. State 3 matches no case in
    // DoGameOver's switch, so it leaves the slot's status alone.
    StorePuzzle(StoredPuzzle(GetWorld()));
    DoGameOver(3, 0.0f);
}

// Makes sure a later slot is open. It stops at the first one already open, or else unlocks the
// first locked one, stepping over failed, passed and completed slots: if 3 is solved, 4 passed and
// 5 locked, 5 opens.
void QLTournament::OpenNextAfter(int current) {
    QLTournamentData& t = Record();
    for (int i = current + 1; i < kNumSlots; ++i) {
        s8& status = t.m_puzzleDataList[i].m_puzzleStatus;
        if (status == 1) return;
        if (status == 0) {
            status = 1;
            return;
        }
    }
}

// State 0 means solved, 1 failed, 2 abandoned and 3 left for later. The float argument is ignored.
void QLTournament::DoGameOver(int returnedState, float) {
    lLogFmt("OnGameOver\n");
    bool anagramStarted = false;
    if (m_bAnagram) {
        // The anagram has ended: it changes nothing in the tournament.
        EndAnagram();
    } else {
        int result = returnedState;
        float time = 0.0f;
        if (QLPuzzleKindOf(m_currentPuzzleType)) GameOverHead(result, time);
        QLTournamentData& t = Record();
        QLTournamentPuzzleData* slot = CurrentSlot();
        if (slot) {
            slot->m_fCompleteTime = time;
            switch (result) {
            case 0:
                // Solving a passed slot gives its pass back. This has to come before the next
                // line, which overwrites the 3.
                if (slot->m_puzzleStatus == 3 && t.m_numPassesUsed > 0) --t.m_numPassesUsed;
                // A slot must still be at 1 to reach 5; one that was failed or passed earlier gets
                // 4, however fast it is solved.
                slot->m_puzzleStatus = slot->m_puzzleStatus == 1 && slot->m_fCompleteTime <= slot->m_fTargetTime ? 5 : 4;
                OpenNextAfter(t.m_currentPuzzle);
                if (m_spellout && (slot->m_puzzleType == QL_PUZZLE_FITWORD || slot->m_puzzleType == QL_PUZZLE_CROSSWORD)) {
                    StartAnagram();
                    anagramStarted = true;
                }
                // Runs after the status and the time are written, because the score is worked out
                // from both.
                CalculateScore();
                break;
            case 2:
                // An abandon always takes a pass, even with none left.
                PassSlot(t.m_currentPuzzle);
                break;
            case 1:
                // A passed slot that is then failed stays passed, so its pass remains counted
                // once.
                if (slot->m_puzzleStatus == 1) slot->m_puzzleStatus = 2;
                break;
            default:
                break;
            }
        }
        if (result == 3) GetWorld()->SetCurrentSubGame(0);
    }

    SetBackground(0);
    QLProfileManager::SaveData(false);
    // With an anagram running, the results wait: its end comes back through the first branch
    // above, and the menu opens then.
    if (!anagramStarted) GetMenu()->PostGameMenu();
}

// ---- Scoring -----------------------------------------------------------------------------------

void QLTournament::CalculateScore() {
    lLogFmt("Calculating score\n");
    QLTournamentPuzzleData* slot = CurrentSlot();
    if (!slot) return;
    const bool perfect = slot->m_puzzleStatus == 5;
    const int d = Row(Record().m_currentDifficulty);
    // Worked example: an intermediate Crossword solved in time at the first attempt, with 2 hints
    // and no errors, scores 700 - 2 * 75 = 550, then + 100 = 650, then + 200 = 850.
    int score = perfect ? kPerfectBase : kBase;

    const QLPuzzleKind* kind = QLPuzzleKindOf(slot->m_puzzleType);
    // Without a known type or a game UI there is no tally to read, and the score is the base plus
    // the time bonus.
    if (kind && m_gameUI) {
        const int row = kind->scoreIndex;
        const QLPuzzleTally tally = m_gameUI->GetTally(QL_GAMEMODE_TOURNAMENT);
        if (kind->flag == QL_PUZZLE_CROSSWORD) {
            score -= kHintCost[row][d][0] * tally.hintsUsed[0];
            if (score < 0) score = 0;
            lLogFmt("hints:: [%d] score %d\n", tally.hintsUsed[0], score);
        } else {
            for (int k = 0; k < 3; ++k) {
                score -= kHintCost[row][d][k] * tally.hintsUsed[k];
                lLogFmt("hints:: [%d] %d\n", k, tally.hintsUsed[k]);
            }
        }
        if (tally.errors == 0) score += kNoErrorBonus;
        else score -= kErrorCost[row][d] * tally.errors;
    }
    if (slot->m_fCompleteTime <= slot->m_fTargetTime) score += perfect ? kPerfectTimeBonus : kTimeBonus;
    slot->m_score = score;
    lLogFmt("score:: %d\n", score);
}

} // namespace Tarko_lib
