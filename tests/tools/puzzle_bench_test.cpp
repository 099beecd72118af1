// puzzle_bench's CSV output, which scripts/puzzle-bench reads, from a run of every benchmark at
// a tiny size (banks of one puzzle a type and difficulty, the least time a benchmark allows):
// the run ends well and gives each figure the script takes a row with a time, whatever the
// library prints besides. Comparing with the other generator stays the script's job.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

// name -> real_time of the CSV's rows, those after its header; empty when there is no header.
// The header need not start its line: the library may print a warning with no line end before it.
std::map<std::string, std::string> csvRealTimes(const std::string& output) {
    std::istringstream in(output);
    std::map<std::string, std::string> realTime;
    bool header = false;
    for (std::string line; std::getline(in, line);) {
        if (!header) {
            header = line.find("name,iterations,real_time,") != std::string::npos;
            continue;
        }
        const std::vector<std::string> f = fields(line);
        if (f.size() > 2 && f[0].size() > 2 && f[0].front() == '"') realTime[f[0].substr(1, f[0].size() - 2)] = f[2];
    }
    return realTime;
}

TEST(PuzzleBench, ItsCsvGivesEveryFigureTheComparisonReads) {
    // As the script runs it, at a tiny size. The least time is a bare number of seconds, which
    // every version of the library takes (1.8 and later also take "0.00001s", which 1.7 refuses;
    // they warn of the bare number on the error stream). The CSV is read from the output alone.
    TempDir dir("puzzle_bench");
    ASSERT_TRUE(dir.ok());
    const std::string errors = dir / "stderr.txt";
    const std::string command = std::string(QUORLIN_PUZZLE_BENCH) +
                                " --benchmark_format=csv --benchmark_repetitions=2 --benchmark_report_aggregates_only=true"
                                " --benchmark_min_time=0.00001 --bank-puzzles=1 2>" +
                                errors;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
    const int status = pclose(pipe);
    const std::string said = TempDir::readText(errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << said << output;
    const std::map<std::string, std::string> realTime = csvRealTimes(output);
    ASSERT_FALSE(realTime.empty()) << "no CSV rows\n" << said << output;
    for (const char* figure :
         {"sudoku/6x6/grade:0_min", "sudoku/6x6/grade:1_min", "sudoku/9x9/grade:0_min", "sudoku/9x9/grade:1_min",
          "sudoku/9x9/grade:2_min", "sudoku/9x9/grade:3_min", "sudoku/9x9/grade:0-1_min",
          "banks/all_eight/iterations:3_min", "banks/all_eight_checked/iterations:3_min",
          "wordPuzzle/fitword/difficulty:3_mean", "wordPuzzle/crossword/difficulty:3_mean",
          "fitword/solver:difficulty_3_mean"}) {
        const auto row = realTime.find(figure);
        ASSERT_NE(realTime.end(), row) << figure << "\n" << said << output;
        EXPECT_GT(atof(row->second.c_str()), 0.0) << figure << ": " << row->second;
    }
}

} // namespace
