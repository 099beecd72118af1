// What puzzle generation costs: Sudoku puzzles by size and grade, Fitword and Crossword puzzles by
// bank difficulty (so by size), one at a time on one thread, from fixed seeds (a puzzle per
// iteration); the Fitword's uniqueness solver alone; and the time to write all eight banks of the
// sample disc and to check them as mkdisc does. Not part of the test command:
//   cmake --build --preset release --target puzzle_bench && build/release/tests/puzzle_bench
// scripts/puzzle-bench runs it beside another Sudoku generator. Besides the library's options it
// takes --bank-puzzles=N, the banks' puzzles of a type at each difficulty (default puzzlegen's:
// 15 at difficulty 0, 30 at 1-3), so that a test can run the whole of it at a tiny size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qtools/puzzle_generator.h"
#include "qtools/sudoku_generator.h"
#include "qtools/word_lists.h"
#include "qtools/word_puzzle_generator.h"
#include "temp_dir.h"

namespace {

using qtools::SudokuGrade;

// Run with --benchmark_repetitions, the fastest repetition, as scripts/puzzle-bench takes it.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A puzzle's size, the same two counters for every kind: the CSV output has one column per
// counter, taken from the first benchmark it reports, and stops the program at a counter it
// has no column for. Clues are a Sudoku's givens and a word puzzle's words.
void puzzleSize(benchmark::State& state, double clues, double cells) {
    const double n = (double)state.iterations();
    state.counters["clues"] = benchmark::Counter(clues / n);
    state.counters["cells"] = benchmark::Counter(cells / n);
}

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
    puzzleSize(state, givens, (double)(n * n) * (double)state.iterations());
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

// The German sources (the longest words, and the keyboard's extra letters).
const qtools::WordLists& german() {
    static const qtools::WordLists lists = qtools::readWordLists(QUORLIN_DISC_SOURCES "/words", 3);
    return lists;
}

// A word puzzle per iteration at one bank difficulty, themes (for the Fitword) in turn.
void wordPuzzle(benchmark::State& state, bool fitword, int difficulty) {
    const qtools::WordLists& lists = german();
    const qtools::Blocklist blocklist(lists.blocklist);
    std::uint64_t seed = 1;
    double words = 0, cells = 0;
    for (auto _ : state) {
        if (fitword) {
            qtools::FitwordRecord r = qtools::generateFitword(lists.themes[seed % lists.themes.size()], lists.spellouts, blocklist,
                                                              difficulty, true, seed);
            words += (double)r.words.size(), cells += r.rows * r.cols;
        } else {
            qtools::CrosswordRecord r = qtools::generateCrossword(lists.clues, lists.spellouts, blocklist, difficulty, true, seed);
            words += (double)r.words.size(), cells += r.rows * r.cols;
        }
        ++seed;
    }
    state.SetItemsProcessed(state.iterations());
    puzzleSize(state, words, cells);
}
BENCHMARK_CAPTURE(wordPuzzle, fitword/difficulty:0, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, fitword/difficulty:1, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, fitword/difficulty:2, true, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, fitword/difficulty:3, true, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, crossword/difficulty:0, false, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, crossword/difficulty:1, false, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, crossword/difficulty:2, false, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordPuzzle, crossword/difficulty:3, false, 3)->Unit(benchmark::kMillisecond);

// The Fitword's uniqueness solver alone, over the largest grids (difficulty 3) of every theme.
void fitwordSolver(benchmark::State& state) {
    const qtools::WordLists& lists = german();
    std::vector<qtools::FitwordRecord> puzzles;
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
        puzzles.push_back(qtools::generateFitword(lists.themes[seed % lists.themes.size()], {}, {}, 3, false, seed));
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(qtools::countFitwordSolutions(puzzles[next++ % puzzles.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fitwordSolver)->Name("fitword/solver:difficulty_3")->Unit(benchmark::kMicrosecond);

qtools::PuzzleGenOptions s_bankOptions;

// The whole of puzzlegen's work with its defaults: read the word sources, make the eight banks and
// write them; then mkdisc's check of them, puzzlecheck with the blocklists, a bank at a time.
void allBanks(benchmark::State& state, bool check) {
    TempDir dir("quorlin-puzzle-bench");
    for (const qtools::GeneratedBank& bank : qtools::generatePuzzleBanks(QUORLIN_DISC_SOURCES "/words", s_bankOptions)) {
        std::ofstream out(dir / bank.fileName, std::ios::binary);
        out.write((const char*)bank.bytes.data(), (std::streamsize)bank.bytes.size());
    }
    // Banks smaller than the game's least are checked against their own size.
    const std::string least = " --min-count " + std::to_string(std::min(s_bankOptions.count, 20)) + " --min-easy-count " +
                              std::to_string(std::min(s_bankOptions.easyCount, 10));
    for (auto _ : state) {
        if (!check) {
            for (const qtools::GeneratedBank& bank : qtools::generatePuzzleBanks(QUORLIN_DISC_SOURCES "/words", s_bankOptions)) {
                std::ofstream out(dir / bank.fileName, std::ios::binary);
                out.write((const char*)bank.bytes.data(), (std::streamsize)bank.bytes.size());
            }
            continue;
        }
        for (const qtools::GameLanguage& language : qtools::kGameLanguages) {
            const std::string command = std::string(QUORLIN_PUZZLECHECK) + least + " --blocklists " QUORLIN_DISC_SOURCES "/words " +
                                        (dir / (std::string("puz_") + language.code + ".lql")) + " >/dev/null";
            if (std::system(command.c_str()) != 0) state.SkipWithError("a bank fails the check");
        }
    }
}
BENCHMARK_CAPTURE(allBanks, generate, false)
    ->Name("banks/all_eight")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(allBanks, check, true)
    ->Name("banks/all_eight_checked")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--bank-puzzles=", 15) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        const long n = std::strtol(arg + 15, &end, 10);
        if (end == arg + 15 || *end || n < 1 || n > 125) {
            std::fprintf(stderr, "%s: --bank-puzzles wants 1 to 125: %s\n", argv[0], arg + 15);
            return 2;
        }
        s_bankOptions.count = s_bankOptions.easyCount = (int)n;
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
