// What puzzle generation costs: Sudoku puzzles by size and grade, one at a time on one thread,
// from fixed seeds (a puzzle per iteration; every repetition makes the same puzzles), and the
// time to write all eight banks of the sample disc. Not part of the test command:
//   cmake --build --preset release --target puzzle_bench && build/release/tests/puzzle_bench
// scripts/puzzle-bench runs it beside another Sudoku generator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "qtools/puzzle_generator.h"
#include "qtools/sudoku_generator.h"
#include "temp_dir.h"

namespace {

using qtools::SudokuGrade;

// Run with --benchmark_repetitions, the fastest repetition, as scripts/puzzle-bench takes it.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// One size and window of grades, as the bank difficulties ask for them.
void sudoku(benchmark::State& state, int n, SudokuGrade lowest, SudokuGrade highest) {
    std::uint64_t seed = 1;
    int givens = 0;
    for (auto _ : state) {
        qtools::SudokuRecord r = qtools::generateSudoku(n, lowest, highest, seed++);
        for (std::int8_t g : r.givens) givens += g != 0;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["givens"] = benchmark::Counter((double)givens / (double)state.iterations());
}

// The sizes and grade windows measured, by name.
const struct {
    const char* name;
    int n;
    SudokuGrade lowest, highest;
} kSudokus[] = {
    {"sudoku/6x6/grade:0", 6, SudokuGrade::BlockSingles, SudokuGrade::BlockSingles},
    {"sudoku/6x6/grade:1", 6, SudokuGrade::Singles, SudokuGrade::Singles},
    {"sudoku/9x9/grade:0-1", 9, SudokuGrade::BlockSingles, SudokuGrade::Singles},
    {"sudoku/9x9/grade:0", 9, SudokuGrade::BlockSingles, SudokuGrade::BlockSingles},
    {"sudoku/9x9/grade:1", 9, SudokuGrade::Singles, SudokuGrade::Singles},
    {"sudoku/9x9/grade:2", 9, SudokuGrade::Intersections, SudokuGrade::Intersections},
    {"sudoku/9x9/grade:3", 9, SudokuGrade::Advanced, SudokuGrade::Advanced},
};
const bool s_sudokusRegistered = [] {
    for (const auto& s : kSudokus)
        benchmark::RegisterBenchmark(s.name, sudoku, s.n, s.lowest, s.highest)
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", fastest);
    return true;
}();

// The whole of puzzlegen's work with its defaults: read the word lists, make the eight banks and
// write them.
void allBanks(benchmark::State& state) {
    TempDir dir("quorlin-puzzle-bench");
    for (auto _ : state) {
        for (const qtools::GeneratedBank& bank : qtools::generatePuzzleBanks(QUORLIN_DISC_SOURCES "/words", {})) {
            std::ofstream out(dir / bank.fileName, std::ios::binary);
            out.write((const char*)bank.bytes.data(), (std::streamsize)bank.bytes.size());
        }
    }
}
BENCHMARK(allBanks)
    ->Name("banks/all_eight")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ComputeStatistics("min", fastest);

} // namespace

BENCHMARK_MAIN();
