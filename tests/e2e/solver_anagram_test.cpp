// The anagram's solving steps against the real game: Simply Puzzle's Fitwords are played, each
// solved by the solver's steps, until one comes with its anagram; that one is solved too, and
// the anagram is answered first in a wrong order, then right, headless on the sample disc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver.h"
#include "solver_runs.h"

using namespace solverruns;

namespace {

// Fitwords are played (and solved) until one comes with its anagram; that one is solved too, and
// the anagram is first answered wrong, then right.
TEST(SolverAnagram, AWrongOrderIsCheckedAndTheStepsSpellTheWord) {
    std::string script = simplyPuzzle(242), log;
    std::vector<std::string> steps;
    std::string error;
    for (int round = 0;; ++round) {
        ASSERT_LT(round, 8) << "no Fitword came with its anagram";
        log = play(script, 1);
        if (after(log, "Puzzle on screen: ").find("QLAnagram::SetString") != std::string::npos) break;
        steps.clear();
        ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, log, false, &steps, &error)) << error;
        script += joined(steps) + "wait 400\n" + kPlay;
    }
    steps.clear();
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, log, false, &steps, &error)) << error;
    script += joined(steps) + "wait 400\n";
    log = play(script, 1);
    ASSERT_NE(std::string::npos, after(log, "Puzzle over: fitword").find("Anagram on screen:")) << "no anagram";

    // The wrong order, then the right one: the wrong answer is checked letter by letter and taken
    // off the row, and the keys stay where they were dealt.
    std::vector<std::string> wrong, solve;
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, log, true, &wrong, &error)) << error;
    ASSERT_TRUE(e2e::puzzleSteps(QUORLIN_SAMPLE_DISC, log, false, &solve, &error)) << error;
    log = after(play(script + joined(wrong) + "wait 200\n" + joined(solve), 400), "Anagram on screen:");
    const size_t incorrect = log.find("Incorrect Anagram"), correct = log.find("Completed Anagram - Correct word");
    EXPECT_NE(std::string::npos, incorrect) << joined(wrong);
    EXPECT_NE(std::string::npos, correct) << joined(solve);
    EXPECT_LT(incorrect, correct);
    EXPECT_EQ(std::string::npos, log.find("Incorrect Anagram", incorrect + 1)) << "more than one wrong answer";
}

} // namespace
