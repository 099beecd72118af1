// A beginner tournament end to end on the sample disc, over three runs of quorlin on one storage
// folder: a new profile ZUMBRELK (the debug profile, whose PLUS button completes the puzzle on
// screen) draws a tournament, solves puzzle 1 within its target and passes puzzle 2
// (tests/scripts/tournament_new.txt); after a restart it plays puzzle 3 and quits it from the
// pause menu (tournament_quit.txt, then the steps of that puzzle's screen); after another
// restart, entering the Tournament resumes puzzle 3 (tournament_return.txt). Each run starts
// with tournament_boot.txt. The saved block is read after the runs, and a frame of each step is
// compared with its golden image. The frames stay in <build>/tournament_frames.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "golden.h"
#include "qlsavedata.h"
#include "run_quorlin.h"
#include "temp_nand.h"

namespace {

// The buttons of each puzzle's screen the scripts press, as "x y": every screen's intro panel
// has its Continue at 320 267; the Menu button lies at the bottom left.
struct PuzzleScreen {
    int flag;          // QLPuzzleTypeFlag
    const char* name;  // as the log names the kind
    const char* menu;
};
const PuzzleScreen kPuzzleScreens[] = {
    {8, "sudoku", "108 438"},
    {4, "wordsearch", "128 465"},
    {1, "fitword", "128 465"},
    {2, "crossword", "128 465"},
};
constexpr const char* kContinue = "320 267";
constexpr const char* kPauseMenuQuit = "320 160";

std::string click(const std::string& at, int after) {
    return "point " + at + "\nwait 2\nclick " + at + "\nwait " + std::to_string(after) + "\n";
}

class TournamentEndToEnd : public ::testing::Test {
protected:
    // Runs quorlin on the sample disc and the test's storage folder with tournament_boot.txt,
    // then the script given, for `frames` frames, dumping them into <frames>/<name>; answers
    // its log, or fails.
    std::string run(const std::string& name, const std::string& script, int frames) {
        const std::string file = nand.root() + "/" + name + ".txt";
        {
            std::ofstream out(file);
            out << readFile(QUORLIN_SCRIPTS "/tournament_boot.txt") << script;
        }
        const std::string dir = std::string(QUORLIN_TOURNAMENT_FRAMES) + "/" + name;
        EXPECT_EQ(0, system(("rm -rf " + dir).c_str()));
        std::string err;
        const int status = runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --nand " + nand.root() + " --input " +
                                          file + " --frames " + std::to_string(frames) + " --dump-frames " + dir,
                                      &err);
        EXPECT_EQ(0, status) << err;
        for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(std::string::npos, err.find(fault)) << fault << "\n" << err;
        return err;
    }
    // The lines, each after the one before.
    static void inOrder(const std::string& log, const std::vector<std::string>& lines) {
        size_t at = 0;
        for (const std::string& line : lines) {
            const size_t next = log.find(line, at);
            ASSERT_NE(std::string::npos, next) << "'" << line << "' in its turn";
            at = next + 1;
        }
    }
    static ::testing::AssertionResult frameMatches(const std::string& run, int frame, const std::string& golden) {
        char name[32];
        snprintf(name, sizeof name, "/frame_%06d.png", frame);
        golden::Image image;
        if (!golden::readPng(std::string(QUORLIN_TOURNAMENT_FRAMES) + "/" + run + name, image))
            return ::testing::AssertionFailure() << "no frame " << frame << " of " << run;
        return golden::matches("exe/" + golden, image, golden::kRasterisedArt);
    }
    QLSaveProfileData saved() const {
        const std::vector<u8> save = TempNand::read(nand.home("save.dat"));
        QLSaveData block{};
        if (save.size() >= (size_t)QL_SAVE_SIZE) QLSaveDataFromImage(save.data(), block);
        return block.profile[0];
    }

    TempNand nand;
};

TEST_F(TournamentEndToEnd, ABeginnerTournamentSolvedPassedQuitAndResumedAfterARestart) {
    // A new profile, a new tournament, puzzle 1 solved, puzzle 2 passed.
    std::string log = run("new", readFile(QUORLIN_SCRIPTS "/tournament_new.txt"), 1010);
    inOrder(log, {"OnNewTournament 0", "OnStartPuzzle 0", "Calculating score", "score:: 1000", "OnPassPuzzle 1"});
    QLSaveProfileData profile = saved();
    EXPECT_STREQ("ZUMBRELK", profile.name);
    const QLTournamentData& t = profile.tournamentData;
    EXPECT_EQ(0, t.m_currentDifficulty);
    EXPECT_EQ(7, t.m_numPasses);
    EXPECT_EQ(1, t.m_numPassesUsed);
    std::set<int> ids;
    for (const QLTournamentPuzzleData& slot : t.m_puzzleDataList) {
        EXPECT_GE(slot.m_puzzleId, 0);
        EXPECT_TRUE(slot.m_puzzleType == 1 || slot.m_puzzleType == 2 || slot.m_puzzleType == 4 || slot.m_puzzleType == 8);
        ids.insert(slot.m_puzzleId);
    }
    EXPECT_EQ(20u, ids.size()) << "twenty different puzzles";
    EXPECT_EQ(5, t.m_puzzleDataList[0].m_puzzleStatus) << "solved within its target at the first attempt";
    EXPECT_EQ(1000, t.m_puzzleDataList[0].m_score);
    EXPECT_EQ(3, t.m_puzzleDataList[1].m_puzzleStatus);
    EXPECT_EQ(1, t.m_puzzleDataList[2].m_puzzleStatus);
    for (int i = 3; i < 20; ++i) EXPECT_EQ(0, t.m_puzzleDataList[i].m_puzzleStatus) << i;
    EXPECT_TRUE(frameMatches("new", 780, "tournament_drawn"));
    EXPECT_TRUE(frameMatches("new", 917, "tournament_solved"));
    EXPECT_TRUE(frameMatches("new", 1007, "tournament_passed"));

    // Restarted: puzzle 3 played and quit from the pause menu.
    const QLTournamentPuzzleData third = t.m_puzzleDataList[2];
    const PuzzleScreen* screen = nullptr;
    for (const PuzzleScreen& s : kPuzzleScreens)
        if (s.flag == third.m_puzzleType) screen = &s;
    ASSERT_NE(nullptr, screen) << "puzzle 3 is of type " << (int)third.m_puzzleType;
    log = run("quit", readFile(QUORLIN_SCRIPTS "/tournament_quit.txt") + click(kContinue, 30) + click(screen->menu, 30) +
                          click(kPauseMenuQuit, 40),
              770);
    inOrder(log, {"Resumed Puzzle number 3", "OnStartPuzzle 2", "PushUI: Activating pause_menu", "QLTournament::QuitPuzzle",
                  std::string("Stop & save ") + screen->name, "OnGameOver", "PushUI: Activating main_menu"});
    profile = saved();
    EXPECT_TRUE(profile.tournamentActivePuzzle.bActive);
    EXPECT_EQ((u32)third.m_puzzleType, profile.tournamentActivePuzzle.type);
    EXPECT_EQ((u32)third.m_puzzleId, profile.tournamentActivePuzzle.id);
    EXPECT_EQ(2, profile.tournamentData.m_currentPuzzle);
    EXPECT_EQ(1, profile.tournamentData.m_puzzleDataList[2].m_puzzleStatus) << "a quit puzzle stays open";
    EXPECT_TRUE(frameMatches("quit", 725, "tournament_quit"));

    // Restarted again: entering the Tournament reopens puzzle 3 as it was left.
    log = run("return", readFile(QUORLIN_SCRIPTS "/tournament_return.txt") + click(kContinue, 30), 604);
    inOrder(log, {"QLTournament::Activate", std::string("Previous ") + screen->name + " game found...loading",
                  "PushUI: Activating game"});
    EXPECT_EQ(std::string::npos, log.find("OnStartPuzzle")) << "no puzzle started anew";
    EXPECT_EQ(std::string::npos, log.find("stored state was refused"));
    EXPECT_TRUE(frameMatches("return", 600, "tournament_resumed"));
}

} // namespace
