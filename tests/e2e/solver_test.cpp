// The solving steps against the real game: quorlin plays the boot's script (tests/scripts/boot.txt)
// up to Simply Puzzle's menu, picks a puzzle type and plays it, or up to Fast and Fun's first
// puzzle, a Sudoku dealt nearly solved, headless on the sample disc. The
// log of that run gives the steps of one wrong entry and the steps that solve the puzzle, each
// played by a run of its own after the same prefix. The wrong entry must show as the game's own
// event and leave the puzzle unsolved; the solving steps must end it solved without one.
#include "solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver_runs.h"

using namespace solverruns;

namespace {
struct Case {
    const char* name;
    int radioY;  // the type's radio button on Simply Puzzle's menu; 0: Fast and Fun's first puzzle
};

// The boot's script to the main menu, Fast and Fun, beginner and Play: its Sudoku, dealt nearly
// solved.
std::string fastAndFun() {
    return bootUntil("# The main menu:") +
           "wait 40\npoint 160 260\nwait 2\nclick 160 260\n"    // Fast and Fun
           "wait 40\npoint 320 247\nwait 2\nclick 320 247\n"    // beginner
           "wait 30\npoint 320 367\nwait 2\nclick 320 367\nwait 40\n";  // Play
}

class Solver : public ::testing::TestWithParam<Case> {};

TEST_P(Solver, AWrongEntryShowsAndTheStepsSolveThePuzzle) {
    const Case& c = GetParam();
    const std::string prefix = c.radioY ? simplyPuzzle(c.radioY) : fastAndFun();
    const std::string shown = play(prefix, 1);
    ASSERT_NE(std::string::npos, shown.find("Puzzle on screen: " + std::string(c.name))) << "no " << c.name << " dealt";

    std::vector<std::string> wrong, solve;
    std::string error;
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, shown, true, &wrong, &error)) << error;
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, shown, false, &solve, &error)) << error;

    const std::string wrongLog = after(play(prefix + joined(wrong), 300), "Puzzle on screen: ");
    const size_t wrongAt = wrongLog.find(kWrongEntry);
    EXPECT_NE(std::string::npos, wrongAt) << joined(wrong);
    EXPECT_EQ(std::string::npos, wrongLog.find(kWrongEntry, wrongAt + 1)) << "more than one wrong entry";
    EXPECT_FALSE(solvedIn(wrongLog, c.name)) << "one wrong entry solved it";
    if (!c.radioY) {
        EXPECT_NE(std::string::npos, wrongLog.find("QLFastAndFun::OnError")) << "the run goes on";
    }

    const std::string solvedLog = after(play(prefix + joined(solve), 480), "Puzzle on screen: ");
    EXPECT_TRUE(solvedIn(solvedLog, c.name)) << joined(solve);
    EXPECT_EQ(std::string::npos, solvedLog.find(kWrongEntry)) << "a wrong entry on the way";
}

INSTANTIATE_TEST_SUITE_P(EachType, Solver,
                         ::testing::Values(Case{"sudoku", 285}, Case{"wordsearch", 329}, Case{"fitword", 242},
                                           Case{"crossword", 199}, Case{"sudoku", 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.radioY ? "" : "FastAndFun_") + info.param.name;
                         });

// A Sudoku with a right number in it, quit from the pause menu and resumed from the save: the
// steps clear each open cell before its number goes in, so the right number already there is not
// taken out again by its own repetition.
TEST(SolverResumed, ASudokuTakenUpAgainFromTheSaveIsSolved) {
    const std::string prefix = simplyPuzzle(285);
    std::vector<std::string> solve;
    std::string error;
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, play(prefix, 1), false, &solve, &error)) << error;
    // The steps up to the first number: the intro's Continue, a cell, a key of the pad.
    std::string firstEntry;
    for (size_t i = 0, clicks = 0; i < solve.size() && clicks < 3; ++i) {
        clicks += solve[i].rfind("click ", 0) == 0;
        firstEntry += solve[i] + "\n";
    }
    const std::string script = prefix + firstEntry +
                               "wait 20\npoint 108 438\nwait 2\nclick 108 438\nwait 30\n"  // Menu
                               "point 320 160\nwait 2\nclick 320 160\nwait 60\n"            // save and quit
                               "wait 40\npoint 160 210\nwait 2\nclick 160 210\nwait 60\n";  // Simply Puzzle
    const std::string resumed = play(script, 1);
    ASSERT_NE(std::string::npos, after(resumed, "Previous sudoku game found").find("Puzzle on screen: sudoku"));

    solve.clear();
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, resumed, false, &solve, &error)) << error;
    EXPECT_TRUE(solvedIn(after(play(script + joined(solve), 300), "Puzzle on screen: "), "sudoku")) << joined(solve);
}

TEST(SolverLog, WithoutAPuzzleOnScreenThereAreNoSteps) {
    std::vector<std::string> lines;
    std::string error;
    EXPECT_FALSE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, "Start-up 28: main loop\n", false, &lines, &error));
    EXPECT_NE(std::string::npos, error.find("no puzzle")) << error;
    EXPECT_FALSE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, "Puzzle on screen: sudoku 2015, language 6, game mode 2\n",
                                  false, &lines, &error));
    EXPECT_NE(std::string::npos, error.find("no record")) << error;
    EXPECT_TRUE(lines.empty());
}

} // namespace
