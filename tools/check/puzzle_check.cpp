#include "puzzle_check.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "qlpuzzlebank.h"
#include "qtools/puzzle_bank.h"
#include "qtools/word_lists.h"
#include "sdk/host.h"

namespace qcheck {

namespace {

using namespace Tarko_lib;

// What the game's reader says while it works: its reasons for refusing are our rules too.
std::string s_captured;
void capture(const char* text) { s_captured += text; }

// The line of the captured text that holds `marker`, from the marker on.
std::string reasonAfter(const std::string& marker) {
    size_t at = s_captured.rfind(marker);
    if (at == std::string::npos) return "";
    size_t from = at + marker.size(), end = s_captured.find('\n', from);
    return s_captured.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Reads every spell-out block, so that all of them are checked.
class AlwaysSpellout : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 0.0f; }
};

// ---- Sudoku ----------------------------------------------------------------------------------

struct SudokuShape {
    int n, blockW, blockH;
    int block(int row, int col) const { return (row / blockH) * (n / blockW) + col / blockW; }
};

// Counts the ways to complete a grid, up to two, by trying digits in the cell with fewest.
class SolutionCounter {
public:
    SolutionCounter(const SudokuShape& shape, const signed char* grid) : m_s(shape) {
        for (int i = 0; i < m_s.n * m_s.n; ++i) {
            m_grid[i] = grid[i];
            if (grid[i] && !mark(i, grid[i], true)) m_clash = true;
        }
    }
    int count() {
        if (m_clash) return 0;
        m_found = 0;
        step();
        return m_found;
    }

private:
    bool& taken(int kind, int unit, int digit) { return m_taken[kind][unit][digit]; }
    bool mark(int cell, int digit, bool on) {
        int row = cell / m_s.n, col = cell % m_s.n, blk = m_s.block(row, col);
        if (on && (taken(0, row, digit) || taken(1, col, digit) || taken(2, blk, digit))) return false;
        taken(0, row, digit) = taken(1, col, digit) = taken(2, blk, digit) = on;
        return true;
    }
    bool allowed(int cell, int digit) {
        int row = cell / m_s.n, col = cell % m_s.n;
        return !taken(0, row, digit) && !taken(1, col, digit) && !taken(2, m_s.block(row, col), digit);
    }
    void step() {
        int best = -1, fewest = 10;
        for (int i = 0; i < m_s.n * m_s.n && fewest > 1; ++i) {
            if (m_grid[i]) continue;
            int options = 0;
            for (int d = 1; d <= m_s.n; ++d) options += allowed(i, d);
            if (options < fewest) fewest = options, best = i;
        }
        if (best < 0) {
            ++m_found;
            return;
        }
        for (int d = 1; d <= m_s.n && m_found < 2; ++d) {
            if (!allowed(best, d)) continue;
            m_grid[best] = (signed char)d;
            mark(best, d, true);
            step();
            mark(best, d, false);
            m_grid[best] = 0;
        }
    }

    SudokuShape m_s;
    signed char m_grid[81] = {};
    bool m_taken[3][9][10] = {};
    bool m_clash = false;
    int m_found = 0;
};

void checkSudoku(const SudokuData& d, std::vector<std::string>& rules) {
    const int n = d.size;
    const SudokuShape shape{n, n == 9 ? 3 : 2, 3};
    if (n == 6 && d.difficulty > 1) rules.push_back("a 6x6 grid at difficulty " + std::to_string(d.difficulty) + " (6x6 only at 0 and 1)");
    for (int unit = 0; unit < n; ++unit)
        for (int kind = 0; kind < 3; ++kind) {
            std::set<int> digits;
            for (int i = 0; i < n * n; ++i) {
                int row = i / n, col = i % n;
                if ((kind == 0 ? row : kind == 1 ? col : shape.block(row, col)) == unit) digits.insert(d.solutionMap(i));
            }
            if ((int)digits.size() != n) {
                static const char* kinds[3] = {"row", "column", "block"};
                rules.push_back(std::string("the solution repeats a digit in ") + kinds[kind] + " " + std::to_string(unit + 1));
                return;
            }
        }
    // Givens that differ from the solution never get here: the game's reader refuses them.
    int solutions = SolutionCounter(shape, d.gridMap.Data()).count();
    if (solutions != 1) rules.push_back(solutions ? "more than one solution" : "no solution");
}

// ---- Wordsearch ------------------------------------------------------------------------------

std::string cellName(int cell, int cols) {
    return "(" + std::to_string(cell / cols + 1) + "," + std::to_string(cell % cols + 1) + ")";
}

void checkWordsearch(const WordsearchData& d, int language, std::vector<std::string>& rules) {
    const int rows = d.numRows, cols = d.numCols, cells = rows * cols, count = d.words.Size();
    if (cells > 255) rules.push_back(std::to_string(cells) + " cells, more than 255");
    if (d.wordTrails.Size() > 255) rules.push_back(std::to_string(d.wordTrails.Size()) + " trail cells, more than 255");
    if (count < 1 || count > 127) rules.push_back(std::to_string(count) + " words, not 1 to 127");
    if (d.difficulty == 0 && count < 4) rules.push_back(std::to_string(count) + " words at difficulty 0, fewer than 4");
    for (int i = 0; i < cells; ++i)
        if (!qtools::isWordLetter((unsigned char)d.gridMap(i), language)) {
            rules.push_back("the grid holds a character that is not a letter of the language at " + cellName(i, cols));
            break;
        }

    std::map<std::pair<int, int>, std::string> ends;
    for (int w = 0; w < count; ++w) {
        const WordsearchDataWord& word = d.words(w);
        const std::string text = word.word;
        const int length = (int)text.size();
        if (length < 3) rules.push_back("the word " + text + " has fewer than 3 letters");
        for (unsigned char c : text)
            if (!qtools::isWordLetter(c, language)) {
                rules.push_back("the word " + text + " has a character that is not a letter of the language");
                break;
            }
        if (word.cellEndIndex - word.cellStartIndex + 1 != length) {
            rules.push_back("the trail of " + text + " is not as long as the word");
            continue;
        }
        const int* trail = d.wordTrails.Data() + word.cellStartIndex;
        bool straight = true;
        int dr = 0, dc = 0;
        for (int k = 1; k < length && straight; ++k) {
            int r0 = trail[k - 1] / cols, c0 = trail[k - 1] % cols, r1 = trail[k] / cols, c1 = trail[k] % cols;
            int sr = r1 - r0, sc = c1 - c0;
            if (k == 1) dr = sr, dc = sc;
            straight = sr == dr && sc == dc && sr >= -1 && sr <= 1 && sc >= -1 && sc <= 1 && (sr || sc);
        }
        if (!straight) {
            rules.push_back("the trail of " + text + " is not a straight line");
            continue;
        }
        std::string spelled;
        for (int k = 0; k < length; ++k) spelled += d.gridMap(trail[k]);
        if (spelled != text) {
            rules.push_back("the trail of " + text + " spells " + spelled);
            continue;
        }
        std::pair<int, int> key = std::minmax(trail[0], trail[length - 1]);
        auto [it, fresh] = ends.insert({key, text});
        if (!fresh) rules.push_back("the words " + it->second + " and " + text + " end in the same two cells");

        // Every straight line of the grid, in all eight directions, that spells the word.
        for (int start = 0; start < cells; ++start)
            for (int r = -1; r <= 1; ++r)
                for (int c = -1; c <= 1; ++c) {
                    if (!r && !c) continue;
                    int row = start / cols, col = start % cols, k = 0;
                    for (; k < length; ++k) {
                        int rr = row + r * k, cc = col + c * k;
                        if (rr < 0 || rr >= rows || cc < 0 || cc >= cols || d.gridMap(rr * cols + cc) != text[(size_t)k]) break;
                    }
                    if (k < length) continue;
                    int end = (row + r * (length - 1)) * cols + col + c * (length - 1);
                    if (std::pair<int, int>(std::minmax(start, end)) != key)
                        rules.push_back("the word " + text + " can also be read from " + cellName(start, cols) + " to " +
                                        cellName(end, cols));
                }
    }
}

class PlatformScope {
public:
    explicit PlatformScope(const std::string& folder) {
        snprintf(m_disc, sizeof m_disc, "%s", sdkhost::config().discDir);
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", folder.c_str());
        s_captured.clear();
        sdkhost::setReportSink(capture);
    }
    ~PlatformScope() {
        sdkhost::setReportSink(nullptr);
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", m_disc);
    }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    char m_disc[sizeof sdkhost::Config::discDir];
};

} // namespace

Report checkBank(const std::string& path, const Options& options) {
    namespace fs = std::filesystem;
    Report report;
    report.file = path;
    auto bankProblem = [&](const std::string& rule) { report.problems.push_back({-1, 0, 0, rule}); };

    int language = options.language;
    if (language < 0) {
        std::string name = fs::path(path).filename().string();
        if (name.size() > 8 && name.rfind("puz_", 0) == 0 && name.substr(name.size() - 4) == ".lql")
            language = qtools::gameLanguageOfCode(name.substr(4, name.size() - 8));
        if (language < 0) {
            bankProblem("the file name is not puz_<code>.lql with a language code; give the language");
            return report;
        }
    }

    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(absolute, ec)) {
        bankProblem("no such file");
        return report;
    }
    PlatformScope scope(absolute.parent_path().string());
    AlwaysSpellout random;
    PuzzleBank bank(random);
    bank.Load(absolute.filename().string().c_str());
    if (!bank.IsFileOpen()) {
        std::string reason = reasonAfter(" refused: ");
        bankProblem("the game refuses the bank: " + (reason.empty() ? std::string("it does not open") : reason));
        return report;
    }
    report.puzzles = bank.m_pairs.Size();

    std::set<u32> ids;
    std::map<std::pair<int, int>, int> counts;
    for (int i = 0; i < bank.m_pairs.Size(); ++i) {
        const Pair pair = bank.m_pairs(i);
        std::vector<std::string> rules;
        if (!ids.insert(pair.puzzleId).second) rules.push_back("its id is used twice");
        if (pair.language != language && pair.language != PUZZLE_ANY_LANGUAGE)
            rules.push_back("it is for language " + std::to_string(pair.language) + ", not the bank's " + std::to_string(language));
        if (pair.difficulty > 3) rules.push_back("difficulty outside 0-3");
        ++counts[{pair.type, pair.difficulty}];

        s_captured.clear();
        Puzzle* puzzle = rules.empty() ? bank.GetPuzzle((int)pair.puzzleId, language) : nullptr;
        if (!puzzle && rules.empty()) {
            std::string reason = reasonAfter(" refused: ");
            if (reason.empty()) reason = reasonAfter("Puzzle Found but ");
            rules.push_back("the game cannot load it: " + (reason.empty() ? std::string("no reason given") : reason));
        } else if (puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_SUDOKU) {
            checkSudoku(*static_cast<SudokuPuzzle*>(puzzle)->m_sudoku, rules);
        } else if (puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_WORDSEARCH) {
            checkWordsearch(*static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch, language, rules);
        }
        for (const std::string& rule : rules) report.problems.push_back({(long)pair.puzzleId, pair.type, pair.difficulty, rule});
    }

    for (int type : {PUZZLE_TYPE_SUDOKU, PUZZLE_TYPE_WORDSEARCH})
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            int need = difficulty ? options.minCount : options.minEasyCount, have = counts[{type, difficulty}];
            if (have < need)
                bankProblem(std::to_string(have) + " " + qtools::kindName((qtools::PuzzleKind)type) + " puzzles at difficulty " +
                            std::to_string(difficulty) + ", fewer than " + std::to_string(need));
        }
    return report;
}

std::string describe(const Report& report, const Problem& problem) {
    if (problem.id < 0) return report.file + ": " + problem.rule;
    const char* kind = problem.type >= 1 && problem.type <= 4 ? qtools::kindName((qtools::PuzzleKind)problem.type) : "unknown type";
    return report.file + ": puzzle " + std::to_string(problem.id) + " (" + kind + ", difficulty " +
           std::to_string(problem.difficulty) + "): " + problem.rule;
}

} // namespace qcheck
