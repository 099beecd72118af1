// The solving steps against the real game: quorlin plays the boot's script (tests/scripts/boot.txt)
// up to Simply Puzzle's menu, picks a puzzle type and plays it, headless on the sample disc. The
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
    int radioY;  // the type's radio button on Simply Puzzle's menu
};

class Solver : public ::testing::TestWithParam<Case> {};

TEST_P(Solver, AWrongEntryShowsAndTheStepsSolveThePuzzle) {
    const Case& c = GetParam();
    const std::string prefix = simplyPuzzle(c.radioY);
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

    const std::string solvedLog = after(play(prefix + joined(solve), 480), "Puzzle on screen: ");
    EXPECT_TRUE(solvedIn(solvedLog, c.name)) << joined(solve);
    EXPECT_EQ(std::string::npos, solvedLog.find(kWrongEntry)) << "a wrong entry on the way";
}

INSTANTIATE_TEST_SUITE_P(EachType, Solver,
                         ::testing::Values(Case{"sudoku", 285}, Case{"wordsearch", 329}, Case{"fitword", 242},
                                           Case{"crossword", 199}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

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
