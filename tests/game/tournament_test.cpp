// The Tournament on the mode kit: what a game over does to the slot, the passes and the next
// slot; the draw of a new tournament; a puzzle quit and resumed; the anagram before the results;
// the end of a tournament with a failed slot; and the scoring, on the kit's screens and on the
// game's own Sudoku and Wordsearch.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlanagram.h"
#include "qlmodeui.h"
#include "qlsudoku.h"
#include "qlsudokuwidget.h"
#include "sudoku_fixture.h"
#include "tournament_rig.h"
#include "wordsearch_screen.h"

using namespace Tarko_lib;
using tournamentrig::Rig;

namespace {

// Tests that need the PLUS key pass this as the player name of the rig. With it, PLUS ends a
// running anagram or completes the puzzle on screen.
constexpr const char* kDebug = "ZUMBRELK";
// How a case ends its puzzle. The first two go through the screen's game-over signal, with state 4
// for solved and 1 for failed; the other two call the mode directly.
enum { kSolved = 0, kFailed = 1, kAbandoned = 2, kQuit = 3 };

// The record's statuses, slot 0 first.
std::string statuses(const Rig& r) {
    std::string s;
    // One digit per slot, the reverse of Rig::lay, so a laid string and the string read back can
    // be compared directly.
    for (int i = 0; i < QLTournamentMenu::kNumSlots; ++i) s += (char)('0' + r.slot(i).m_puzzleStatus);
    return s;
}

// Rig::lay locks the slots past the end of its string, so an expected string is filled up with '0'
// in the same way: "51" becomes "51" followed by eighteen zeros.
std::string padded(std::string s) {
    s.resize(QLTournamentMenu::kNumSlots, '0');
    return s;
}

int count(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    // rfind with a start of 0 can match at the front of the string and nowhere else, which makes
    // this a starts-with test; its bool adds 0 or 1.
    for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

// Each row lays out a record, plays one slot to one ending and compares the whole string of
// statuses, so a change to a wrong slot shows too. The digits are 0 locked, 1 open, 2 failed, 3
// passed, 4 solved, and 5 solved at the first attempt within the target. In the row "1453", slot 0
// becomes 5, the walk goes over the 4, the 5 and the passed 3, and locked slot 4 opens, giving
// "54531".
TEST(Tournament, AGameOverMovesTheSlotThePassesAndTheNextSlot) {
    struct {
        const char* what;
        const char* before;  // statuses from slot 0; the rest locked
        int slot;
        int result;
        float time;  // of a target of 100 s
        // Passes spent and passes granted before the puzzle starts. The spent count is not capped:
        // abandoning with 7 of 7 spent gives 8, and no further slot opens.
        int used, passes;
        const char* after;
        int usedAfter;
    } const cases[] = {
        {"open, solved within the target", "1", 0, kSolved, 50, 0, 7, "51", 0},
        {"open, solved at the target", "1", 0, kSolved, 100, 0, 7, "51", 0},
        {"open, solved over the target", "1", 0, kSolved, 150, 0, 7, "41", 0},
        {"failed, solved within the target", "2", 0, kSolved, 50, 0, 7, "41", 0},
        {"passed, solved: the pass comes back", "31", 0, kSolved, 50, 2, 7, "41", 1},
        {"passed, solved with no pass in use", "3", 0, kSolved, 50, 0, 7, "41", 0},
        {"the walk passes done slots to a locked one", "1453", 0, kSolved, 50, 1, 7, "54531", 1},
        {"the walk stops at an open slot", "1410", 0, kSolved, 50, 0, 7, "5410", 0},
        {"the last slot opens nothing", "55555555555555555551", 19, kSolved, 50, 0, 7, "55555555555555555555", 0},
        {"open, failed", "1", 0, kFailed, 50, 0, 7, "2", 0},
        {"passed, failed", "3", 0, kFailed, 50, 1, 7, "3", 1},
        {"failed, failed", "2", 0, kFailed, 50, 0, 7, "2", 0},
        {"open, abandoned: a pass, the next slot opens", "1", 0, kAbandoned, 0, 0, 7, "31", 1},
        {"abandoned with the last pass: nothing opens", "1", 0, kAbandoned, 0, 6, 7, "3", 7},
        {"abandoned with none left: one more all the same", "1", 0, kAbandoned, 0, 7, 7, "3", 8},
        {"passed, abandoned: no second pass", "30", 0, kAbandoned, 0, 3, 7, "31", 3},
        {"quit: the slot waits", "1", 0, kQuit, 20, 0, 7, "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.lay(c.before);
        // Rig::lay gives bank ids to the first two slots and -1 to the rest, so the row that plays
        // slot 19 needs a real puzzle put there. Id 2 is the 9x9 Sudoku.
        r.slot(c.slot).m_puzzleId = 2;
        r.t().m_numPassesUsed = (s8)c.used;
        r.t().m_numPasses = (s8)c.passes;
        r.mode->OnStartPuzzle(c.slot);
        ASSERT_NE(nullptr, r.screen());
        EXPECT_EQ(c.slot, r.t().m_currentPuzzle);
        // Counted after the start, so that the increase expected below has to come from the
        // ending.
        const int saves = r.saves();
        switch (c.result) {
        case kSolved: r.end(4, c.time); break;
        case kFailed: r.end(1, c.time); break;
        case kAbandoned: r.mode->AbandonPuzzle(); break;
        case kQuit:
            // Quitting fires no game-over signal, so the time is set on the screen beforehand; the
            // slot is expected to hold it afterwards.
            r.screen()->time = c.time;
            r.mode->QuitPuzzle();
            break;
        }
        EXPECT_EQ(padded(c.after), statuses(r));
        EXPECT_EQ(c.usedAfter, r.t().m_numPassesUsed);
        // An abandoned puzzle expects 0 here, the value Rig::lay put in the slot.
        EXPECT_EQ(c.time, r.slot(c.slot).m_fCompleteTime);
        EXPECT_GT(r.saves(), saves);
        // Quitting goes back to sub-game 0, the front end. The other three endings keep the
        // Tournament current and show its results screen.
        EXPECT_EQ(c.result == kQuit ? 0 : r.kit.modeIndex(), r.kit.current());
        if (c.result != kQuit) {
            EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
            EXPECT_EQ("bg[tournament_bg] menu[tournament_menu]", r.kit.layers());
        }
    }
}

// The bits above the low two must not matter: 0x10 & 3 is 0 (Sudoku), 0xFFFFFFF1 & 3 is 1
// (Wordsearch), 2 is Fitword, 7 & 3 is 3 (Crossword), and 4 and 5 come round to 0 and 1 again.
TEST(Tournament, TheDrawTakesTheTypeFromTheLowTwoBitsAndTheTargetTimeFromTheType) {
    Rig r;
    // Sudoku, Wordsearch, Fitword, Crossword, Sudoku, Wordsearch: every beginner puzzle once.
    r.kit.services.draws = {0x10, 0xFFFFFFF1u, 0x2, 0x7, 0x4, 0x5};
    // Takes away the calls recorded while the rig was set up, so that the count further down
    // covers the draw alone.
    r.kit.services.takeCalls();
    const int saves = r.saves();
    r.mode->OnNewTournament(0);
    const int types[] = {QL_PUZZLE_SUDOKU, QL_PUZZLE_WORDSEARCH, QL_PUZZLE_FITWORD, QL_PUZZLE_CROSSWORD,
                         QL_PUZZLE_SUDOKU, QL_PUZZLE_WORDSEARCH};
    std::set<int> ids;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QLTournamentPuzzleData& s = r.slot(i);
        EXPECT_EQ(types[i], s.m_puzzleType);
        ids.insert(s.m_puzzleId);
        // The beginner's 6x6 Sudoku (id 1) has the shorter target.
        const float target = s.m_puzzleType == QL_PUZZLE_SUDOKU ? (s.m_puzzleId == 1 ? 220.0f : 780.0f)
                             : s.m_puzzleType == QL_PUZZLE_WORDSEARCH ? 180.0f
                             : s.m_puzzleType == QL_PUZZLE_FITWORD    ? 200.0f
                                                                      : 240.0f;
        EXPECT_EQ(target, s.m_fTargetTime);
        // A new tournament starts with its first slot open and the slots after it locked.
        EXPECT_EQ(i == 0 ? 1 : 0, s.m_puzzleStatus);
        EXPECT_EQ(0, s.m_score);
    }
    // Six different ids in six slots show that the second Sudoku and the second Wordsearch were
    // not repeats. A set is used because the order of two puzzles of one type does not matter
    // here.
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5, 6}), ids);
    EXPECT_EQ(7, r.t().m_numPasses);
    EXPECT_EQ(0, r.t().m_numPassesUsed);
    EXPECT_TRUE(r.t().m_bNewGame);
    // The whole draw is saved once, not slot by slot.
    EXPECT_EQ(saves + 1, r.saves());

    // Six puzzles for twenty slots: each later slot is drawn 64 times, then keeps what it has.
    const std::vector<std::string> calls = r.kit.services.takeCalls();
    // The first six slots succeed at their first draw and the other fourteen use up their limit: 6
    // + 14 * 64 = 902 calls.
    EXPECT_EQ(6 + 14 * QLTournament::kMaxDrawsPerSlot, count(calls, "random id "));
    for (const std::string& call : calls)
        if (call.rfind("random id", 0) == 0) {
            // The bank counts difficulties from 1 and the tournament from 0, so tournament
            // difficulty 0 asks for 1.
            EXPECT_NE(std::string::npos, call.find(" difficulty 1 ")) << call;
        }
    for (int i = 6; i < QLTournamentMenu::kNumSlots; ++i) EXPECT_TRUE(r.slot(i).m_puzzleId >= 1 && r.slot(i).m_puzzleId <= 6);
}

// Slot 0 draws type 0 and gets Sudoku 7. Slot 1 draws type 0 as well, gets 7 again and rejects it.
// Its next draw takes a new type, 1, and gets Wordsearch 9. Were the type kept on a redraw, slot 1
// could not get past the single Sudoku of this difficulty.
TEST(Tournament, ARepeatedPuzzleIsDrawnAgainTypeAndAll) {
    Rig r;
    // Intermediate holds one Sudoku (7) and one Wordsearch (9): the second Sudoku repeats.
    r.kit.services.draws = {0, 0, 1};
    r.kit.services.takeCalls();
    r.kit.log.clear();
    r.mode->OnNewTournament(1);
    const std::vector<std::string> calls = r.kit.services.takeCalls();
    // Guards the begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(calls.size(), 3u);
    // The bank call and the mode's log number the types differently: Sudoku is 4 in the call and 8
    // in the log, Wordsearch 2 and 4. A 4 therefore means a different puzzle type in each of the
    // two checks.
    EXPECT_EQ((std::vector<std::string>{"random id type 4 difficulty 2 language 0", "random id type 4 difficulty 2 language 0",
                                        "random id type 2 difficulty 2 language 0"}),
              std::vector<std::string>(calls.begin(), calls.begin() + 3));
    EXPECT_EQ(QL_PUZZLE_SUDOKU, r.slot(0).m_puzzleType);
    EXPECT_EQ(7, r.slot(0).m_puzzleId);
    EXPECT_EQ(1320.0f, r.slot(0).m_fTargetTime);
    EXPECT_EQ(QL_PUZZLE_WORDSEARCH, r.slot(1).m_puzzleType);
    EXPECT_EQ(9, r.slot(1).m_puzzleId);
    EXPECT_EQ(360.0f, r.slot(1).m_fTargetTime);
    const std::string& log = r.kit.log.text();
    size_t at = 0;
    for (const char* line : {"0 : id: 7, type: 8\n", "1 : id: 7, type: 8\n", " ALREADY USED THIS PUZZLE!\n  RE-RANDOMIZING\n",
                             "1 : id: 9, type: 4\n", "2 : id: "}) {
        // Each search starts where the previous line was found, so the lines must also appear in
        // this order.
        at = log.find(line, at);
        ASSERT_NE(std::string::npos, at) << line;
    }
    // Every later slot keeps one of the two, or is drawn again.
    for (int i = 2; i < QLTournamentMenu::kNumSlots; ++i) {
        const QLTournamentPuzzleData& s = r.slot(i);
        EXPECT_TRUE((s.m_puzzleType == QL_PUZZLE_SUDOKU && s.m_puzzleId == 7) ||
                    (s.m_puzzleType == QL_PUZZLE_WORDSEARCH && s.m_puzzleId == 9))
            << i << ": " << (int)s.m_puzzleType << " " << s.m_puzzleId;
    }
}

TEST(Tournament, TheDifficultyGivesThePassesAndTheBankDifficulty) {
    const int passes[] = {7, 5, 3};
    for (int d = 0; d <= 2; ++d) {
        SCOPED_TRACE(d);
        Rig r;
        // Passes left over from an earlier tournament, so that the 0 expected below proves a
        // reset.
        r.t().m_numPassesUsed = 2;
        // The bank gives no puzzle at all, which is enough here: the difficulty, the passes and
        // the first request do not depend on what is drawn.
        r.kit.services.exhausted = true;
        r.kit.services.takeCalls();
        r.mode->OnNewTournament(d);
        EXPECT_EQ(d, r.t().m_currentDifficulty);
        EXPECT_EQ(passes[d], r.t().m_numPasses);
        EXPECT_EQ(0, r.t().m_numPassesUsed);
        const std::vector<std::string> calls = r.kit.services.takeCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_NE(std::string::npos, calls[0].find(" difficulty " + std::to_string(d + 1) + " "));
    }
}

// When no draw succeeds, the draw still comes to an end, after 20 * 64 = 1280 requests. Each slot
// is left with a type and a target time but with id -1, and confirming such a slot must leave the
// player in the menu with a log line.
TEST(Tournament, ABankWithNothingToGiveLeavesEverySlotWithoutAPuzzleWhichStartsNothing) {
    Rig r;
    r.kit.services.exhausted = true;
    r.kit.services.takeCalls();
    r.press(r.menu->m_beginnerButton);
    EXPECT_EQ(20 * QLTournament::kMaxDrawsPerSlot, count(r.kit.services.takeCalls(), "random id "));
    for (int i = 0; i < QLTournamentMenu::kNumSlots; ++i) {
        EXPECT_EQ(-1, r.slot(i).m_puzzleId) << i;
        EXPECT_NE(0, r.slot(i).m_puzzleType) << i;
        EXPECT_GT(r.slot(i).m_fTargetTime, 0.0f) << i;
    }
    ASSERT_EQ(r.menu->m_selectScreen, r.menu->GetActiveScreen());
    r.press(r.menu->m_confirmPlayButton);
    EXPECT_TRUE(r.menu->IsOpen()) << "nothing to play: the menu stays";
    EXPECT_EQ("bg[tournament_bg] menu[tournament_menu]", r.kit.layers());
    EXPECT_EQ(nullptr, r.screen());
    EXPECT_TRUE(r.t().m_bNewGame);
    EXPECT_NE(std::string::npos, r.kit.log.text().find("QLTournament: no puzzle of type"));
}

// Follows one puzzle through quit, storage, re-entry and solving. Quitting writes its type, id and
// state block into the record; the next entry deals that id again, loads the state and clears the
// stored copy.
TEST(Tournament, AQuitPuzzleIsStoredAndResumedInItsSlotAtTheNextEntry) {
    Rig r;
    r.lay("51");
    r.slot(1).m_puzzleId = 3;
    r.slot(1).m_puzzleType = QL_PUZZLE_WORDSEARCH;
    r.mode->OnStartPuzzle(1);
    EXPECT_FALSE(r.t().m_bNewGame);
    r.screen()->time = 30.0f;
    r.mode->QuitPuzzle();
    EXPECT_EQ(0, r.kit.current()) << "back to the front end";
    SaveGameActivePuzzle& stored = r.kit.record().tournamentActivePuzzle;
    ASSERT_TRUE(stored.bActive);
    EXPECT_EQ((u32)QL_PUZZLE_WORDSEARCH, stored.type);
    EXPECT_EQ(3u, stored.id);
    // The kit's screen saves the bytes 1 to 12 as its state, so a shifted or missing byte would
    // show here and again after the load.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i + 1, stored.data[i]);
    EXPECT_EQ(1, r.slot(1).m_puzzleStatus);

    r.kit.services.takeCalls();
    r.kit.services.takeScreenCalls();
    r.kit.enter();
    // The resumed puzzle is fetched by its stored id; a "random id" call here would mean that a
    // different puzzle could be dealt.
    EXPECT_EQ(std::vector<std::string>{"get 3 language 0"}, r.kit.services.takeCalls());
    // The saved state has to come last, on top of a puzzle that has already been set and started.
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 3 mode 0", "Play", "LoadPuzzleState"}), r.kit.services.takeScreenCalls());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i + 1, r.screen()->loaded[(size_t)i]);
    EXPECT_EQ("bg[tournament_bg] game[game]", r.kit.layers());
    // The menu counts as open although the game's layer, not the menu's, is on the stack.
    EXPECT_TRUE(r.menu->IsOpen());
    EXPECT_FALSE(stored.bActive);
    // The stored state is wiped as well as its flag, so the same quit puzzle cannot be resumed a
    // second time.
    EXPECT_EQ(std::vector<u8>(210, 0), std::vector<u8>(stored.data, stored.data + 210));

    // Solved, it counts for its own slot.
    r.end(4, 40.0f);
    EXPECT_EQ(5, r.slot(1).m_puzzleStatus);
    // The menu numbers puzzles from 1, so slot 1 is puzzle 2.
    EXPECT_EQ(2, r.menu->m_completePuzzleNumber);
    EXPECT_EQ(1, r.slot(2).m_puzzleStatus);

    // A state that does not fit the save is not kept.
    r.mode->OnStartPuzzle(2);
    // A save size of 0 makes the quit store nothing. The entry that follows then asks the bank for
    // nothing and shows the menu.
    r.screen()->saveSize = 0;
    r.mode->QuitPuzzle();
    EXPECT_FALSE(stored.bActive);
    EXPECT_NE(std::string::npos, r.kit.log.text().find("does not fit the save"));
    r.kit.services.takeCalls();
    r.kit.enter();
    EXPECT_TRUE(r.kit.services.takeCalls().empty());
    EXPECT_EQ("bg[tournament_bg] menu[tournament_menu]", r.kit.layers());
}

// A save may hold a stored puzzle that is not its slot's (damaged or crafted): it is dropped on
// entry, with a log line, rather than played and scored into that slot; the slot is then played
// afresh.
TEST(Tournament, AStoredPuzzleThatIsNotItsSlotsIsDroppedAndTheSlotPlayedAfresh) {
    const struct {
        const char* what;
        int type, id;
        bool resumed;
    } cases[] = {
        {"its own", QL_PUZZLE_WORDSEARCH, 3, true},
        {"another type", QL_PUZZLE_SUDOKU, 3, false},
        {"another id", QL_PUZZLE_WORDSEARCH, 4, false},
        {"another type and id", QL_PUZZLE_SUDOKU, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.lay("51");
        r.slot(1).m_puzzleType = QL_PUZZLE_WORDSEARCH;
        r.slot(1).m_puzzleId = 3;
        // The stored puzzle is held against the slot named here: both its type and its id must
        // match that slot's.
        r.t().m_currentPuzzle = 1;
        SaveGameActivePuzzle& stored = r.kit.record().tournamentActivePuzzle;
        stored.bActive = true;
        stored.type = (u32)c.type;
        stored.id = (u32)c.id;
        // Filled with non-zero bytes so that the check for zeros after the entry means something.
        for (int i = 0; i < 12; ++i) stored.data[i] = (u8)(i + 1);
        // The rig has already entered the Tournament, so it is left first; the enter() below is
        // then a fresh entry that looks at the stored puzzle.
        r.kit.driver.world()->SetCurrentSubGame(0);
        r.kit.services.takeCalls();
        r.kit.log.clear();
        r.kit.enter();

        // The stored puzzle is used up either way, whether it is resumed or dropped.
        EXPECT_FALSE(stored.bActive);
        EXPECT_EQ(std::vector<u8>(12, 0), std::vector<u8>(stored.data, stored.data + 12));
        const bool dropped = r.kit.log.text().find("is not the one of slot 1 - discarded") != std::string::npos;
        EXPECT_EQ(!c.resumed, dropped);
        if (c.resumed) {
            EXPECT_EQ(std::vector<std::string>{"get 3 language 0"}, r.kit.services.takeCalls());
            EXPECT_EQ("bg[tournament_bg] game[game]", r.kit.layers());
            continue;
        }
        EXPECT_TRUE(r.kit.services.takeCalls().empty()) << "nothing dealt";
        EXPECT_EQ("bg[tournament_bg] menu[tournament_menu]", r.kit.layers());
        EXPECT_EQ(1, r.slot(1).m_puzzleStatus);

        r.kit.services.takeScreenCalls();
        r.mode->OnStartPuzzle(1);
        EXPECT_EQ(std::vector<std::string>{"get 3 language 0"}, r.kit.services.takeCalls());
        // No LoadPuzzleState follows, so nothing of the dropped state reaches the new game.
        EXPECT_EQ((std::vector<std::string>{"SetPuzzle 3 mode 0", "Play"}), r.kit.services.takeScreenCalls());
        r.end(4, 40.0f);
        EXPECT_EQ(5, r.slot(1).m_puzzleStatus);
    }
}

// The slot is settled at the game over: status, score and save are done before the anagram starts.
// The results wait for the anagram to end, and that must not score the slot again.
TEST(Tournament, ASolvedCrosswordWithASpellOutShowsTheResultsOnlyAfterTheAnagram) {
    Rig r(kDebug);
    r.lay("1");
    r.slot(0).m_puzzleType = QL_PUZZLE_CROSSWORD;
    // Bank puzzle 5 is the Crossword built with spell-outs, which the anagram needs.
    r.slot(0).m_puzzleId = 5;
    r.menu->Open();
    r.press(r.menu->m_resumeButton);
    r.press(r.menu->m_confirmPlayButton);
    ASSERT_NE(nullptr, r.screen());
    EXPECT_TRUE(r.menu->IsGame());
    const int saves = r.saves();
    r.end(4, 30.0f);
    ASSERT_NE(nullptr, r.mode->GetAnagram());
    EXPECT_TRUE(r.mode->IsAnagramRunning());
    EXPECT_EQ(5, r.slot(0).m_puzzleStatus);
    EXPECT_EQ(1000, r.slot(0).m_score);
    EXPECT_EQ(saves + 1, r.saves());
    EXPECT_TRUE(r.menu->IsGame()) << "no results yet";
    // Stays at -1 until the results screen is given its puzzle; after the anagram it is 1, for
    // slot 0.
    EXPECT_EQ(-1, r.menu->m_completePuzzleNumber);

    // The debug key ends the anagram inside its own tick; the results follow, and nothing of the
    // slot changes.
    r.kit.play("press PLUS\nwait 2\nrelease PLUS\nwait 2\n");
    EXPECT_EQ(nullptr, r.mode->GetAnagram());
    EXPECT_FALSE(r.mode->IsAnagramRunning());
    EXPECT_TRUE(r.menu->IsOpen());
    EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(r.menu->m_puzzleCompleteScreen, r.menu->m_activeSubScreen);
    EXPECT_EQ(1, r.menu->m_completePuzzleNumber);
    EXPECT_EQ(5, r.slot(0).m_puzzleStatus);
    EXPECT_EQ(1000, r.slot(0).m_score);
    EXPECT_EQ(r.mode->GetModeUI(), r.kit.top());
}

// Nineteen slots are solved and the last one has failed. The total of 19000 must not be enough to
// finish the tournament: no difficulty is unlocked, the music does not fade, and slot 19, shown as
// puzzle 20, can still be played. The passes used decide which screen Resume opens.
TEST(Tournament, ResumingWithOnlyAFailedSlotLeftNeitherSucceedsNorUnlocks) {
    struct {
        int used;
        // A pointer to member, so that a row can name a screen before any menu exists; it is
        // applied to the menu of the row's own rig below.
        TUIScreen* QLTournamentMenu::*screen;
    } const cases[] = {{0, &QLTournamentMenu::m_selectScreen}, {7, &QLTournamentMenu::m_noMorePassesScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        Rig r;
        r.lay("55555555555555555552");
        r.total(19000);
        r.t().m_numPassesUsed = (s8)c.used;
        r.menu->Open();
        r.kit.log.clear();
        r.press(r.menu->m_resumeButton);
        EXPECT_EQ(r.menu->*c.screen, r.menu->GetActiveScreen());
        EXPECT_EQ(0, r.t().m_highestDifficultyUnlocked);
        EXPECT_EQ(0.0f, r.menu->m_fadeMusicTimer);
        EXPECT_EQ(20, r.menu->m_puzzleNumber);
        EXPECT_TRUE(r.menu->m_buttonList[19]->m_bEnabled) << "the failed puzzle can be played again";
    }
}

// The rows fit a sum of parts: 500 less the cost of hints, not below 0; 100 for no errors, or a
// charge for each error; 300 for a time within the target; 100 more for status 5. A clean first
// attempt gives 500 + 100 + 300 + 100 = 1000, and the same over the target with status 4 gives
// 600. Twelve Crossword hints use up the 500, and two errors at 50 each then take the score to
// -100.
TEST(Tournament, TheScoreWeighsStatusHintsErrorsAndTime) {
    struct {
        const char* what;
        int type;
        int difficulty;
        int status;
        float time;  // of a target of 100 s
        int errors;
        std::vector<int> hints;  // used, by kind
        int score;
    } const cases[] = {
        {"first attempt, within", QL_PUZZLE_SUDOKU, 0, 5, 50, 0, {0, 0, 0}, 1000},
        {"first attempt, exactly the target", QL_PUZZLE_SUDOKU, 0, 5, 100, 0, {0, 0, 0}, 1000},
        {"after a failure, within", QL_PUZZLE_SUDOKU, 0, 4, 50, 0, {0, 0, 0}, 900},
        {"over the target", QL_PUZZLE_SUDOKU, 0, 4, 150, 0, {0, 0, 0}, 600},
        {"pro Wordsearch, a hint of kind 2, two errors", QL_PUZZLE_WORDSEARCH, 2, 4, 150, 2, {0, 0, 1}, -250},
        {"Crossword hints stop at 0, errors go on", QL_PUZZLE_CROSSWORD, 0, 4, 150, 2, {12, 0, 0}, -100},
        {"Sudoku, beginner", QL_PUZZLE_SUDOKU, 0, 4, 150, 1, {1, 1, 1}, 500 - 230 - 50},
        {"Crossword, intermediate", QL_PUZZLE_CROSSWORD, 1, 4, 150, 1, {2, 0, 0}, 500 - 150 - 75},
        {"Fitword, intermediate: 72 an error", QL_PUZZLE_FITWORD, 1, 4, 150, 1, {1, 1, 1}, 500 - 350 - 72},
        {"Fitword, pro", QL_PUZZLE_FITWORD, 2, 4, 150, 2, {0, 1, 0}, 500 - 175 - 200},
        {"Wordsearch, beginner", QL_PUZZLE_WORDSEARCH, 0, 4, 150, 1, {1, 1, 1}, 500 - 325 - 75},
        {"Wordsearch, intermediate, within", QL_PUZZLE_WORDSEARCH, 1, 4, 50, 0, {0, 1, 0}, 500 - 150 + 100 + 300},
    };
    // Indexed by the type flags 1, 2, 4 and 8: Fitword 6, Crossword 5, Wordsearch 3, Sudoku 2. The
    // zeros fill the indexes that are no single flag.
    const int ids[] = {0, 6, 5, 0, 3, 0, 0, 0, 2};  // a bank id by type flag
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.lay("1");
        r.slot(0).m_puzzleType = (s8)c.type;
        r.slot(0).m_puzzleId = ids[c.type];
        r.t().m_currentDifficulty = (s8)c.difficulty;
        r.mode->OnStartPuzzle(0);
        ASSERT_NE(nullptr, r.screen());
        r.screen()->tally.errors = c.errors;
        for (int k = 0; k < 3; ++k) r.screen()->tally.hintsUsed[k] = c.hints[(size_t)k];
        // Status and time are written after the start and straight into the slot, so
        // CalculateScore is tested without a game over that would set them itself.
        r.slot(0).m_puzzleStatus = (s8)c.status;
        r.slot(0).m_fCompleteTime = c.time;
        r.mode->CalculateScore();
        EXPECT_EQ(c.score, r.slot(0).m_score);
    }
}

TEST(Tournament, TheGamesOwnScreensCountTheHintsUsedAgainstTheirAllowance) {
    Rig r(modekit::ModeKit::kPlayerName, tournamentrig::bank(), sudokufixture::sprites());
    Puzzle* puzzle = r.kit.services.GetPuzzle(2, 0);
    ASSERT_NE(nullptr, puzzle);
    std::unique_ptr<QLPuzzleScreen> screen(QLCreatePuzzleScreen(QL_PUZZLE_SUDOKU));
    r.kit.driver.add("tally", screen->GetUI());
    struct {
        int mode;
        std::vector<int> taken;  // from the allowance, by kind
        std::vector<int> used;
    } const cases[] = {
        {QL_GAMEMODE_TOURNAMENT, {0, 0, 0}, {0, 0, 0}},
        {QL_GAMEMODE_TOURNAMENT, {1, 0, 3}, {1, 0, 3}},
        {QL_GAMEMODE_FASTANDFUN, {0, 0, 0}, {0, 0, 0}},  // an allowance of 0: nothing used
    };
    for (const auto& c : cases) {
        // The one screen is dealt again for each row, which restores the allowance of the row's
        // mode; hints taken in the row before must not count.
        screen->SetPuzzle(puzzle, c.mode);
        QLSudoku* sudoku = static_cast<QLSudokuUI*>(screen->GetUI())->GetWidget()->GetSudoku();
        // GetHintsLeft points at the game's own counters, so lowering them has the effect of hints
        // being used. The tally is then the mode's allowance less what is left.
        for (int k = 0; k < 3; ++k) sudoku->GetHintsLeft()[k] -= c.taken[(size_t)k];
        const QLPuzzleTally tally = screen->GetTally(c.mode);
        EXPECT_EQ(c.used, std::vector<int>(tally.hintsUsed, tally.hintsUsed + 3)) << c.mode;
        EXPECT_EQ(0, tally.errors);
    }
}

TEST(Tournament, ASudokuAndAWordsearchPlayOnTheirOwnScreensAndScoreAThousandWithinTheTarget) {
    for (int type : {QL_PUZZLE_SUDOKU, QL_PUZZLE_WORDSEARCH}) {
        SCOPED_TRACE(type);
        std::vector<std::string> sprites = sudokufixture::sprites();
        for (const std::string& s : WordsearchScreen::sprites()) sprites.push_back(s);
        Rig r(kDebug, tournamentrig::bank(), sprites);
        // A mask of type flags: these two types get the game's own screens in place of the kit's.
        r.kit.services.realScreens = QL_PUZZLE_SUDOKU | QL_PUZZLE_WORDSEARCH;
        r.lay("1");
        r.slot(0).m_puzzleType = (s8)type;
        r.slot(0).m_puzzleId = type == QL_PUZZLE_SUDOKU ? 2 : 3;
        r.menu->Open();
        r.press(r.menu->m_resumeButton);
        r.press(r.menu->m_confirmPlayButton);
        ASSERT_NE(nullptr, r.mode->GetPuzzleScreen());
        // The mode must register the real screen under the same layer name, "game", as the kit's
        // screen.
        EXPECT_EQ(r.mode->GetPuzzleScreen()->GetUI(), r.kit.driver.ui()->FindUI("game"));
        // The intro panel's CONTINUE, then the debug key completes the puzzle.
        r.kit.play("wait 2\nclick 320 267\nwait 4\npress PLUS\nwait 2\nrelease PLUS\nwait 4\n");
        EXPECT_EQ(5, r.slot(0).m_puzzleStatus);
        EXPECT_EQ(1000, r.slot(0).m_score);
        // A time above 0 shows that the real screen's clock ran and that its value reached the
        // slot.
        EXPECT_GT(r.slot(0).m_fCompleteTime, 0.0f);
        EXPECT_EQ(1, r.slot(1).m_puzzleStatus);
        EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
        EXPECT_EQ("bg[tournament_bg] menu[tournament_menu]", r.kit.layers());
    }
}
