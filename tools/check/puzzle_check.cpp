/*
 * Loads a puzzle bank through the game's own reader and tests each puzzle that loads against the
 * rules of its type, collecting every failure as text in a Report. checkBank drives the work:
 * PlatformScope redirects the platform to the bank's folder and captures its messages, and the
 * loaded puzzle then goes to the checker for its type. The two word grid checkers turn their words
 * into GridEntry records and share checkWordGrid and checkSpellout. The captured text, disc folder
 * and report sink are global, so banks must be checked one at a time. describe and coverage turn
 * the finished Report into printable lines.
 */
#include "puzzle_check.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "qlpuzzlebank.h"
#include "qtools/blocklist.h"
#include "qtools/puzzle_bank.h"
#include "qtools/text_table.h"
#include "qtools/word_forms.h"
#include "qtools/word_lists.h"
#include "qtools/word_puzzle_generator.h"
#include "sdk/host.h"

namespace qcheck {

namespace {

using namespace Tarko_lib;

// What the game's reader says while it works: its reasons for refusing are our rules too.
std::string s_captured;
// Appends and does not replace, so a message that arrives in several pieces is still whole when
// reasonAfter searches it.
void capture(const char* text) { s_captured += text; }

// The line of the captured text that holds `marker`, from the marker on.
std::string reasonAfter(const std::string& marker) {
    // Searches from the end, so the latest message wins when the marker occurs more than once.
    size_t at = s_captured.rfind(marker);
    if (at == std::string::npos) return "";
    size_t from = at + marker.size(), end = s_captured.find('\n', from);
    // With the marker " refused: ", the text "bank refused: bad size" followed by a line break
    // gives "bad size". A last line with no line break is taken to the end of the text.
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
    // The side of the grid, then the width and height of a block in cells.
    int n, blockW, blockH;
    // Numbers blocks from left to right, then down. In a 6x6 grid with blocks 2 wide and 3 high,
    // row 4 and column 5 give (4 / 3) * 3 + 5 / 2 = 5, the last block.
    int block(int row, int col) const { return (row / blockH) * (n / blockW) + col / blockW; }
};

// Counts the ways to complete a grid, up to two, by trying digits in the cell with fewest.
class SolutionCounter {
public:
    // Enters the givens, with 0 for an empty cell. Two equal givens in one row, column or block
    // are remembered as a clash, since the search itself looks only at empty cells and would not
    // notice them.
    SolutionCounter(const SudokuShape& shape, const signed char* grid) : m_s(shape) {
        for (int i = 0; i < m_s.n * m_s.n; ++i) {
            m_grid[i] = grid[i];
            if (grid[i] && !mark(i, grid[i], true)) m_clash = true;
        }
    }
    // Answers 0, 1 or 2, where 2 stands for two or more. The search takes back everything it
    // places, so calling this again gives the same answer.
    int count() {
        if (m_clash) return 0;
        m_found = 0;
        step();
        return m_found;
    }

private:
    // The kinds are 0 for rows, 1 for columns and 2 for blocks. Digits index directly from 1,
    // which is why the table has ten places for nine digits.
    bool& taken(int kind, int unit, int digit) { return m_taken[kind][unit][digit]; }
    bool mark(int cell, int digit, bool on) {
        int row = cell / m_s.n, col = cell % m_s.n, blk = m_s.block(row, col);
        // The test covers all three units before anything is written, so a refused digit leaves no
        // partial marks behind. Removing a digit needs no test.
        if (on && (taken(0, row, digit) || taken(1, col, digit) || taken(2, blk, digit))) return false;
        taken(0, row, digit) = taken(1, col, digit) = taken(2, blk, digit) = on;
        return true;
    }
    bool allowed(int cell, int digit) {
        int row = cell / m_s.n, col = cell % m_s.n;
        return !taken(0, row, digit) && !taken(1, col, digit) && !taken(2, m_s.block(row, col), digit);
    }
    void step() {
        // Ten is more than the nine options a cell can have, so the first empty cell is always
        // taken as the first candidate.
        int best = -1, fewest = 10;
        // The scan stops at a cell with one option or none, since no other choice would branch
        // less. A cell with none makes the loop below place nothing, which sends the search back a
        // level.
        for (int i = 0; i < m_s.n * m_s.n && fewest > 1; ++i) {
            if (m_grid[i]) continue;
            int options = 0;
            for (int d = 1; d <= m_s.n; ++d) options += allowed(i, d);
            if (options < fewest) fewest = options, best = i;
        }
        // No empty cell is left, and digits are placed only where allowed, so this is a complete
        // solution.
        if (best < 0) {
            ++m_found;
            return;
        }
        // Stopping at the second solution keeps a nearly empty grid from being searched to the
        // end; the caller needs to know only whether there is exactly one.
        for (int d = 1; d <= m_s.n && m_found < 2; ++d) {
            if (!allowed(best, d)) continue;
            m_grid[best] = (signed char)d;
            mark(best, d, true);
            step();
            // Both the marks and the cell are restored before the next digit, because allowed
            // reads the marks and the scan for empty cells reads the grid.
            mark(best, d, false);
            m_grid[best] = 0;
        }
    }

    SudokuShape m_s;
    // Sized for 9x9; a 6x6 grid uses the first 36 cells.
    signed char m_grid[81] = {};
    bool m_taken[3][9][10] = {};
    bool m_clash = false;
    int m_found = 0;
};

// Checks the stored solution first, then counts the solutions of the givens alone. Together with
// the reader's test that givens match the solution, a count of one means that the stored solution
// is the one the player reaches.
void checkSudoku(const SudokuData& d, std::vector<std::string>& rules) {
    const int n = d.size;
    // A 9x9 grid has 3x3 blocks; the smaller grid has blocks 2 wide and 3 high.
    const SudokuShape shape{n, n == 9 ? 3 : 2, 3};
    if (n == 6 && d.difficulty > 1) rules.push_back("a 6x6 grid at difficulty " + std::to_string(d.difficulty) + " (6x6 only at 0 and 1)");
    for (int unit = 0; unit < n; ++unit)
        for (int kind = 0; kind < 3; ++kind) {
            // A set keeps one copy of each value, so a unit of n cells with fewer than n values in
            // its set repeats a digit.
            std::set<int> digits;
            for (int i = 0; i < n * n; ++i) {
                int row = i / n, col = i % n;
                if ((kind == 0 ? row : kind == 1 ? col : shape.block(row, col)) == unit) digits.insert(d.solutionMap(i));
            }
            if ((int)digits.size() != n) {
                static const char* kinds[3] = {"row", "column", "block"};
                rules.push_back(std::string("the solution repeats a digit in ") + kinds[kind] + " " + std::to_string(unit + 1));
                // One repeated digit already makes the solution wrong, so further units and the
                // solver are skipped.
                return;
            }
        }
    // Givens that differ from the solution never get here: the game's reader refuses them.
    int solutions = SolutionCounter(shape, d.gridMap.Data()).count();
    // The count is 0, 1 or 2, so anything but 0 here means more than one.
    if (solutions != 1) rules.push_back(solutions ? "more than one solution" : "no solution");
}

// Turns a 0-based cell into row and column counted from 1: in a grid 10 wide, cell 15 becomes
// (2,6).
std::string cellName(int cell, int cols) {
    return "(" + std::to_string(cell / cols + 1) + "," + std::to_string(cell % cols + 1) + ")";
}

// ---- The blocklist -----------------------------------------------------------------------------

// The blocked words, looked for along the lines of a grid by the generators' own rule
// (qtools::Blocklist::readingsAlong): a reading inside a longer word of the puzzle that reads as
// the word reads is the word's own letters (RAPE in GRAPE), as is one read against the word
// whose letters read alike both ways (KAK in KAKKERLAK); RATS read back along STAR is one, and
// so is RAPED along GRAPE and a letter beside it.
class BlockedWords {
public:
    BlockedWords(const std::vector<std::string>& entries, const std::vector<std::string>& foreign) : m_list(entries, foreign) {}

    // Checks a line given as its cells, read forwards and, with bothWays, backwards too; letter(cell)
    // is the letter of a cell, and words the cells of the puzzle's words, each in its own order.
    void check(const std::vector<int>& line, const std::function<char(int)>& letter, bool bothWays,
               const std::vector<std::vector<int>>& words, int cols, std::vector<std::string>& rules) const {
        // Without blocked words there is nothing to find, so the line's text is not built.
        if (m_list.empty()) return;
        std::vector<int> cells = line;
        for (int way = 0; way < (bothWays ? 2 : 1); ++way) {
            // The cells are reversed and the text is then rebuilt from them, so position i of the
            // text always belongs to cells[i]. That is what lets a match found backwards name its
            // real first and last cell.
            if (way) std::reverse(cells.begin(), cells.end());
            std::string text;
            for (int cell : cells) text += letter(cell);
            // The matcher gets the line's cells as well as its text, because it must compare where
            // a reading lies with where the puzzle's words lie to tell a word's own letters from a
            // blocked reading.
            for (const qtools::Blocklist::Match& m : m_list.readingsAlong(cells.data(), text, words))
                rules.push_back("the grid shows the blocked word " + text.substr(m.at, m.length) + " from " + cellName(cells[m.at], cols) +
                                " to " + cellName(cells[m.at + m.length - 1], cols));
        }
    }

private:
    qtools::Blocklist m_list;
};

// The lines of two cells or more of a grid, as their cells: across, down and, when asked, the
// two diagonals; a line ends at a block (a cell for which white is false).
struct Line {
    // Set for vertical lines alone; diagonals carry false, so it tells directions apart only when
    // diagonals were not asked for.
    bool down;  // for lines across or down
    std::vector<int> cells;
};
// Finds each line once, from its first cell, and follows it to the grid's edge or a block. An open
// 3x3 grid with diagonals gives 3 lines across, 3 down and 3 along each diagonal, 12 in all, the
// corner cells on their own being dropped.
std::vector<Line> gridLines(int rows, int cols, bool diagonals, const std::function<bool(int)>& white) {
    std::vector<Line> lines;
    const int steps[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (int s = 0; s < (diagonals ? 4 : 2); ++s)
        for (int start = 0; start < rows * cols; ++start) {
            const int dr = steps[s][0], dc = steps[s][1];
            // The cell one step back. If it is in the grid and white, the line began earlier and
            // was or will be found from there.
            const int pr = start / cols - dr, pc = start % cols - dc;
            if (pr >= 0 && pr < rows && pc >= 0 && pc < cols && white(pr * cols + pc)) continue;  // not a line's first cell
            std::vector<int> line;
            // Row and column are tested apart, so a line cannot run off the right edge into the
            // next row. A start on a block gives an empty line, which the length test drops.
            for (int r = start / cols, c = start % cols; r >= 0 && r < rows && c >= 0 && c < cols && white(r * cols + c); r += dr, c += dc)
                line.push_back(r * cols + c);
            // A single cell is no run: in a word grid, a letter of a down word with blocks on both
            // sides needs no across word.
            if (line.size() > 1) lines.push_back({s == 1, std::move(line)});
        }
    return lines;
}

// ---- Wordsearch ------------------------------------------------------------------------------

void checkWordsearch(const WordsearchData& d, int language, const BlockedWords& blocked, std::vector<std::string>& rules) {
    // The limits below are independent, so a puzzle can break several and have each one reported.
    const int rows = d.numRows, cols = d.numCols, cells = rows * cols, count = d.words.Size();
    if (cells > 255) rules.push_back(std::to_string(cells) + " cells, more than 255");
    if (d.wordTrails.Size() > 255) rules.push_back(std::to_string(d.wordTrails.Size()) + " trail cells, more than 255");
    if (count < 1 || count > 127) rules.push_back(std::to_string(count) + " words, not 1 to 127");
    if (d.difficulty == 0 && count < 4) rules.push_back(std::to_string(count) + " words at difficulty 0, fewer than 4");
    for (int i = 0; i < cells; ++i)
        if (!qtools::isWordLetter((unsigned char)d.gridMap(i), language)) {
            rules.push_back("the grid holds a character that is not a letter of the language at " + cellName(i, cols));
            // One bad cell is enough to condemn the grid; stopping here avoids a message for each
            // filler letter.
            break;
        }

    // Maps the two end cells of a trail, smaller first, to the word that claimed them first.
    std::map<std::pair<int, int>, std::string> ends;
    // Holds just the trails that passed the tests below, because the blocked word search uses them
    // as the cells of real words.
    std::vector<std::vector<int>> trails;
    for (int w = 0; w < count; ++w) {
        const WordsearchDataWord& word = d.words(w);
        const std::string text = word.word;
        const int length = (int)text.size();
        if (length < 3) rules.push_back("the word " + text + " has fewer than 3 letters");
        // Reading the bytes as unsigned keeps accented ISO-8859-1 letters positive for the letter
        // test.
        for (unsigned char c : text)
            if (!qtools::isWordLetter(c, language)) {
                rules.push_back("the word " + text + " has a character that is not a letter of the language");
                break;
            }
        // Both indices are inclusive, so trail cells 5 to 9 serve a word of five letters. A wrong
        // length ends this word's checks, since the loops below read one trail cell for each
        // letter.
        if (word.cellEndIndex - word.cellStartIndex + 1 != length) {
            rules.push_back("the trail of " + text + " is not as long as the word");
            continue;
        }
        const int* trail = d.wordTrails.Data() + word.cellStartIndex;
        bool straight = true;
        int dr = 0, dc = 0;
        // The first step fixes the direction and the later ones must repeat it. A step may move at
        // most one row and one column, which also refuses wrapping: in a grid 10 wide, going from
        // cell 9 to cell 10 is one row down but nine columns back.
        for (int k = 1; k < length && straight; ++k) {
            int r0 = trail[k - 1] / cols, c0 = trail[k - 1] % cols, r1 = trail[k] / cols, c1 = trail[k] % cols;
            int sr = r1 - r0, sc = c1 - c0;
            if (k == 1) dr = sr, dc = sc;
            // The last condition refuses a trail that stays on one cell.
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
        trails.emplace_back(trail, trail + length);  // a straight trail that spells its word
        // Ordering the two ends makes the direction irrelevant: trails from 3 to 12 and from 12 to
        // 3 share the key (3,12). Naming the pair type copies the values out of the references
        // that minmax returns.
        std::pair<int, int> key = std::minmax(trail[0], trail[length - 1]);
        // Inserting leaves an existing entry in place, so on a clash the iterator gives the
        // earlier word for the message.
        auto [it, fresh] = ends.insert({key, text});
        if (!fresh) rules.push_back("the words " + it->second + " and " + text + " end in the same two cells");

        // Every straight line of the grid, in all eight directions, that spells the word.
        for (int start = 0; start < cells; ++start)
            for (int r = -1; r <= 1; ++r)
                for (int c = -1; c <= 1; ++c) {
                    // A step of zero in both directions would read the same cell again and again,
                    // so it is no direction.
                    if (!r && !c) continue;
                    int row = start / cols, col = start % cols, k = 0;
                    for (; k < length; ++k) {
                        int rr = row + r * k, cc = col + c * k;
                        // The bounds are tested before the grid is read, and the loop ends at the
                        // first letter that differs. Reaching the full length therefore means the
                        // word was spelled.
                        if (rr < 0 || rr >= rows || cc < 0 || cc >= cols || d.gridMap(rr * cols + cc) != text[(size_t)k]) break;
                    }
                    if (k < length) continue;
                    int end = (row + r * (length - 1)) * cols + col + c * (length - 1);
                    // A reading between the word's own two ends is its own trail. This also lets a
                    // palindrome such as ANNA be read from its other end without complaint, while
                    // a copy of it elsewhere is reported from both of its ends.
                    if (std::pair<int, int>(std::minmax(start, end)) != key)
                        rules.push_back("the word " + text + " can also be read from " + cellName(start, cols) + " to " +
                                        cellName(end, cols));
                }
    }
    // The player reads the whole grid, filler and all, in the eight directions.
    for (const Line& line : gridLines(rows, cols, true, [](int) { return true; }))
        blocked.check(line.cells, [&](int cell) { return d.gridMap(cell); }, true, trails, cols, rules);
}

// ---- Fitword and Crossword ---------------------------------------------------------------------

// The texts the puzzle screens print: every byte a character that the disc's fonts draw (the
// printable ISO-8859-1 characters; the font builder makes a glyph for each).
bool printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        // Plain char may be signed, which would make an accented letter such as 0xE9 negative and
        // fail both ranges.
        unsigned char c = (unsigned char)ch;
        // Leaves out the control codes below 0x20 and those from 0x7F to 0x9F. An empty text
        // passes, so emptiness is tested by the callers.
        return (c >= 0x20 && c < 0x7F) || c >= 0xA0;
    });
}

// The common form of a Fitword or Crossword word, which lets both puzzles share the grid checks.
// The two formats count their start cells differently, and the callers convert them.
struct GridEntry {
    int start;  // 0-based
    bool down;
    std::string text;
    // A step down is one full row. From start 12 in a grid 10 wide, letter 2 is at cell 32 going
    // down and at cell 14 going across.
    int cell(int cols, int letter) const { return start + letter * (down ? cols : 1); }
};

// The rules both word grids keep. Answers the grid's letters, '\0' for a block.
std::string checkWordGrid(int rows, int cols, const std::vector<GridEntry>& words, int language, const BlockedWords& blocked,
                          std::vector<std::string>& rules) {
    // The words must already lie inside the grid, because their cells index this string and the
    // two tables below directly.
    std::string letters((std::size_t)(rows * cols), '\0');
    // How many words lie on each cell; more than one marks a crossing.
    std::vector<int> cover(letters.size(), 0);
    // The first word laid on each cell, or -1, kept so that a conflict can name both words.
    std::vector<int> firstWord(letters.size(), -1);
    std::set<std::string> seen;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const GridEntry& e = words[w];
        if (e.text.size() < 2) rules.push_back("the word " + e.text + " has fewer than 2 letters");
        if (!seen.insert(e.text).second) rules.push_back("the word " + e.text + " is listed twice");
        if (!std::all_of(e.text.begin(), e.text.end(), [&](char c) { return qtools::isWordLetter((unsigned char)c, language); }))
            rules.push_back("the word " + e.text + " has a character that is not a letter of the language's keyboard");
        for (int k = 0; k < (int)e.text.size(); ++k) {
            const std::size_t cell = (std::size_t)e.cell(cols, k);
            // On a conflict the later letter replaces the earlier one, while firstWord keeps
            // naming the first word. The remaining checks then run on the letters as last written.
            if (letters[cell] && letters[cell] != e.text[(std::size_t)k])
                rules.push_back("the words " + words[(std::size_t)firstWord[cell]].text + " and " + e.text + " cross at " +
                                cellName((int)cell, cols) + " with different letters");
            letters[cell] = e.text[(std::size_t)k];
            ++cover[cell];
            if (firstWord[cell] < 0) firstWord[cell] = (int)w;
        }
    }
    auto white = [&](int cell) { return letters[(std::size_t)cell] != '\0'; };
    // The cells of each word in reading order, which the blocked word check needs to recognise a
    // reading inside a longer word.
    std::vector<std::vector<int>> wordCells;
    for (const GridEntry& e : words) {
        wordCells.emplace_back();
        for (int k = 0; k < (int)e.text.size(); ++k) wordCells.back().push_back(e.cell(cols, k));
    }

    // Every run of two letters or more, across and down, is exactly one word, and so every word
    // fills a whole run.
    for (const Line& line : gridLines(rows, cols, false, white)) {
        const std::vector<int>& run = line.cells;
        const bool down = line.down;
        std::vector<std::string> filling;
        // Start, direction and length are enough to match a word to a run, since the run's letters
        // came from the words themselves. CAT and ON laid end to end make one run of five letters,
        // which neither of them matches, so the run is reported.
        for (const GridEntry& e : words)
            if (e.start == run.front() && e.down == down && e.text.size() == run.size()) filling.push_back(e.text);
        if (filling.empty())
            rules.push_back("the run of " + std::to_string(run.size()) + " letters " + (down ? "down" : "across") + " from " +
                            cellName(run.front(), cols) + " is not one word");
        else if (filling.size() > 1)
            rules.push_back("the words " + filling[0] + " and " + filling[1] + " fill the same run");
        // These grids are read across and down only, so the backward reading is left out.
        blocked.check(run, [&](int cell) { return letters[(std::size_t)cell]; }, false, wordCells, cols, rules);
    }

    // One shape, every word crossing another.
    std::vector<int> reached;
    // Marks a cell when it joins the list, not when it is visited, so a cell with several
    // neighbours is added once.
    std::vector<bool> seenCell(letters.size(), false);
    // Finds one starting letter and stops. A grid with no letters leaves the list empty, which
    // matches its letter count of zero below.
    for (int cell = 0; cell < rows * cols && reached.empty(); ++cell)
        if (white(cell)) reached.push_back(cell), seenCell[(std::size_t)cell] = true;
    // The list is also the queue of a flood fill and grows while it is walked. It is indexed
    // because adding a cell can move its storage and would invalidate iterators.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        const int cell = reached[i], row = cell / cols, col = cell % cols;
        // A neighbour beyond the edge becomes -1. Without the column tests the last cell of a row
        // would count as joined to the first cell of the next.
        for (int next : {row > 0 ? cell - cols : -1, row + 1 < rows ? cell + cols : -1, col > 0 ? cell - 1 : -1, col + 1 < cols ? cell + 1 : -1})
            if (next >= 0 && white(next) && !seenCell[(std::size_t)next]) seenCell[(std::size_t)next] = true, reached.push_back(next);
    }
    // The fill reaches every letter joined to the first one, so a smaller count than the grid's
    // letters means a separate island.
    if (reached.size() != (std::size_t)std::count_if(letters.begin(), letters.end(), [](char c) { return c != '\0'; }))
        rules.push_back("the letters are not all connected");
    for (const GridEntry& e : words) {
        bool crossed = false;
        // A cell covered more than once belongs to another word too, and one such cell is enough.
        for (int k = 0; k < (int)e.text.size() && !crossed; ++k) crossed = cover[(std::size_t)e.cell(cols, k)] > 1;
        if (!crossed) rules.push_back("the word " + e.text + " crosses no other word");
    }
    return letters;
}

// How many words have a letter no other word shares: the Fast and Fun deal takes words away
// but keeps shared letters, so only these can be dealt.
int wordsWithOwnLetter(int cols, const std::vector<GridEntry>& words, std::size_t cells) {
    // Counts the words over each cell first; a word then qualifies as soon as one of its cells has
    // a count of 1. CAT and TOP crossing at their T both qualify, while a word crossed at every
    // letter does not.
    std::vector<int> cover(cells, 0);
    for (const GridEntry& e : words)
        for (int k = 0; k < (int)e.text.size(); ++k) ++cover[(std::size_t)e.cell(cols, k)];
    int count = 0;
    for (const GridEntry& e : words) {
        bool own = false;
        for (int k = 0; k < (int)e.text.size() && !own; ++k) own = cover[(std::size_t)e.cell(cols, k)] == 1;
        count += own;
    }
    return count;
}

// The Anagram shows the hidden word as keys of the on-screen keyboard, 36 pixels wide, in a row
// centred on the 640-pixel screen: ten keys make 360.
constexpr int kAnagramKeyWidth = 36;
static_assert(qtools::kMaxSpelloutLetters * kAnagramKeyWidth <= 640, "the Anagram's answer row fits the screen");

// The hidden word: spelled by its cells, it has only the grid's letters, which are the keyboard's.
void checkSpellout(const SpelloutData* spellout, const std::string& letters, int cols, std::vector<std::string>& rules) {
    // Null means that the puzzle carries no hidden word, which breaks no rule here; checkBank
    // judges how many puzzles need one.
    if (!spellout) return;
    const std::string word = spellout->word;
    const std::string name = "the spell-out " + word;
    if (word.size() < qtools::kMinSpelloutLetters || word.size() > qtools::kMaxSpelloutLetters)
        rules.push_back(name + " has " + std::to_string(word.size()) + " letters, not " + std::to_string(qtools::kMinSpelloutLetters) +
                        " to " + std::to_string(qtools::kMaxSpelloutLetters));
    // The loop below takes one letter for each cell, so unequal counts have to end the check here.
    if ((std::size_t)spellout->cells.Size() != word.size()) {
        rules.push_back(name + " has " + std::to_string(spellout->cells.Size()) + " cells for " + std::to_string(word.size()) + " letters");
        return;
    }
    std::set<int> used;
    for (int k = 0; k < spellout->cells.Size(); ++k) {
        // The stored cells count from 1, while the letters are indexed from 0.
        const int cell = spellout->cells(k) - 1;  // the reader keeps cells inside the grid
        if (!used.insert(cell).second) rules.push_back(name + " uses the cell " + cellName(cell, cols) + " twice");
        if (letters[(std::size_t)cell] != word[(std::size_t)k]) {
            // A block is stored as a zero byte, which would put an unreadable character into the
            // message, so it is described in words.
            rules.push_back(name + " is not spelled by its cells: " + cellName(cell, cols) + " holds " +
                            (letters[(std::size_t)cell] ? std::string(1, letters[(std::size_t)cell]) : std::string("no letter")));
            // Stops at the first wrong cell, since one shifted cell list would produce a message
            // for almost each letter.
            return;
        }
    }
}

// Counts the ways to place a Fitword's words in its slots, up to two: slots in turn, longest
// first, each taking every unused word of its length that agrees with the letters already
// placed.
class FitwordCounter {
public:
    // Separates where words go from what they are. Sorting reorders the slots alone, so a slot's
    // position no longer tells which word the puzzle put there, and the search has to find every
    // fit by itself.
    FitwordCounter(int cells, const std::vector<GridEntry>& words, int cols) : m_letters((std::size_t)cells, '\0'), m_count((std::size_t)cells, 0) {
        for (const GridEntry& e : words) {
            std::vector<int> slot;
            for (int k = 0; k < (int)e.text.size(); ++k) slot.push_back(e.cell(cols, k));
            m_slots.push_back(slot);
            m_words.push_back(e.text);
        }
        std::stable_sort(m_slots.begin(), m_slots.end(), [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
        m_taken.assign(m_words.size(), false);
    }
    int count() {
        // The search undoes its placements, so the counter can be used again from a fresh total.
        m_found = 0;
        fill(0);
        return m_found;
    }

private:
    void fill(std::size_t slot) {
        // There are as many slots as words and each placement uses up one word, so filling the
        // last slot means that all the words are placed.
        if (slot == m_slots.size()) {
            ++m_found;
            return;
        }
        const std::vector<int>& cells = m_slots[slot];
        for (std::size_t w = 0; w < m_words.size() && m_found < 2; ++w) {
            const std::string& word = m_words[w];
            // Words already used and words of another length cannot go here; the length test also
            // keeps the letter comparison within the word.
            if (m_taken[w] || word.size() != cells.size()) continue;
            std::size_t k = 0;
            while (k < cells.size() && (!m_letters[(std::size_t)cells[k]] || m_letters[(std::size_t)cells[k]] == word[k])) ++k;
            // The comparison stopped early, so a crossing letter already on the grid disagrees
            // with this word.
            if (k < cells.size()) continue;
            m_taken[w] = true;
            // Each cell counts the placed words that use it, because a crossing letter belongs to
            // two of them.
            for (k = 0; k < cells.size(); ++k) m_letters[(std::size_t)cells[k]] = word[k], ++m_count[(std::size_t)cells[k]];
            fill(slot + 1);
            // A letter is erased when its last word leaves. At a crossing the count drops from 2
            // to 1 and the letter stays, so the word still placed there keeps constraining the
            // search.
            for (k = 0; k < cells.size(); ++k)
                if (--m_count[(std::size_t)cells[k]] == 0) m_letters[(std::size_t)cells[k]] = '\0';
            m_taken[w] = false;
        }
    }

    std::string m_letters;
    // The number of placed words on each cell; above zero exactly where m_letters holds a letter.
    std::vector<int> m_count;
    std::vector<std::vector<int>> m_slots;
    std::vector<std::string> m_words;
    std::vector<bool> m_taken;
    int m_found = 0;
};

// The across run of letters through a cell, in cells.
int acrossRunThrough(const std::string& letters, int cols, int cell) {
    // The given cell must hold a letter. Both ends move outwards until a block or the edge of the
    // row, so the run never continues into a neighbouring row.
    int left = cell, right = cell;
    while (left % cols > 0 && letters[(std::size_t)(left - 1)]) --left;
    while (right % cols < cols - 1 && letters[(std::size_t)(right + 1)]) ++right;
    // Both ends are part of the run, so a letter with nothing on either side gives 1.
    return right - left + 1;
}

// Within these limits a Fitword's saved state always fits the modes' area.
static_assert(qtools::fitwordStateBytes(qtools::kFitwordMaxWords, qtools::kFitwordMaxCells) <= qtools::kSavedStateBytes,
              "every Fitword's state fits");

void checkFitword(const FitwordData& d, const SpelloutData* spellout, int language, const BlockedWords& blocked,
                  std::vector<std::string>& rules) {
    const int rows = d.numRows, cols = d.numCols, cells = rows * cols, count = d.words.Size();
    // The cell limit is a test of its own: a grid at both side limits, 15 by 18, has 270 cells and
    // breaks only the limit of 255.
    if (cols > qtools::kFitwordMaxCols || rows > qtools::kFitwordMaxRows || cells > qtools::kFitwordMaxCells)
        rules.push_back("a " + std::to_string(cols) + "x" + std::to_string(rows) + " grid, more than " + std::to_string(qtools::kFitwordMaxCols) +
                        " columns, " + std::to_string(qtools::kFitwordMaxRows) + " rows or " + std::to_string(qtools::kFitwordMaxCells) + " cells");
    if (count < 1 || count > qtools::kFitwordMaxWords)
        rules.push_back(std::to_string(count) + " words, not 1 to " + std::to_string(qtools::kFitwordMaxWords));
    const std::size_t title = strlen(d.title);
    if (title < 2) rules.push_back("the title is shorter than 2 bytes");
    if (!printable(d.title)) rules.push_back("the title has a character that no font draws");
    std::vector<GridEntry> words;
    std::vector<std::size_t> lengths;
    for (int i = 0; i < count; ++i) {
        // Fitword start cells count from 1, so one is taken off for GridEntry.
        words.push_back({d.words(i).startCell - 1, d.words(i).bDirection, d.words(i).word});
        lengths.push_back(words.back().text.size());
    }
    // Shortest words come first, and words of equal length may stand in any order.
    if (!std::is_sorted(lengths.begin(), lengths.end())) rules.push_back("the words are not sorted by length");
    const int bottom = qtools::fitwordListBottom(lengths, title > 0);
    if (bottom > qtools::kFitwordListBottom)
        rules.push_back("the word list runs down to y " + std::to_string(bottom) + ", below " + std::to_string(qtools::kFitwordListBottom));

    // Remembers how many failures came from the limits above, so that only new ones from the grid
    // and the spell-out stop the deeper checks.
    const std::size_t before = rules.size();
    const std::string letters = checkWordGrid(rows, cols, words, language, blocked, rules);
    checkSpellout(spellout, letters, cols, rules);
    if (rules.size() > before) return;  // the grid itself is wrong: solving it says nothing more
    // This relies on the grid checks having passed: a word listed twice could trade places with
    // its copy and would be counted as a second solution.
    const int solutions = FitwordCounter(cells, words, cols).count();
    if (solutions != 1) rules.push_back(solutions ? "more than one solution" : "no solution");
    for (const GridEntry& e : words) {
        if (!e.down) continue;
        bool droppable = false;
        // A down word passes when at least one across run through it differs from it in length.
        // For a word of five letters, across runs of 5, 5, 5, 5 and 1 pass because of the last.
        for (int k = 0; k < (int)e.text.size() && !droppable; ++k) droppable = acrossRunThrough(letters, cols, e.cell(cols, k)) != (int)e.text.size();
        if (!droppable) rules.push_back("the down word " + e.text + " cannot be dropped: every across run through it is as long");
    }
    // Counted after the grid checks have passed; the result matters at difficulty 0 alone.
    const int own = wordsWithOwnLetter(cols, words, (std::size_t)cells);
    if (d.difficulty == 0 && own < qtools::kFitwordDealt)
        rules.push_back(std::to_string(own) + " words with a letter of their own at difficulty 0, fewer than " + std::to_string(qtools::kFitwordDealt));
}

void checkCrossword(const CrosswordData& d, const SpelloutData* spellout, int language, const BlockedWords& blocked,
                    std::vector<std::string>& rules) {
    const int rows = d.numRows, cols = d.numCols, cells = rows * cols, count = d.words.Size();
    if (cols > qtools::kCrosswordMaxSide || rows > qtools::kCrosswordMaxSide)
        rules.push_back("a " + std::to_string(cols) + "x" + std::to_string(rows) + " grid, larger than " +
                        std::to_string(qtools::kCrosswordMaxSide) + "x" + std::to_string(qtools::kCrosswordMaxSide));
    if (d.language < 0 || d.language > 7) rules.push_back("language " + std::to_string(d.language) + ", not one whose keyboard types its answers");
    // The size depends on both the words and the cells, so a grid within its side limit can still
    // need too much room.
    const int state = qtools::crosswordStateBytes(count, cells);
    if (state > qtools::kSavedStateBytes)
        rules.push_back("its saved state needs " + std::to_string(state) + " bytes, more than " + std::to_string(qtools::kSavedStateBytes));

    std::vector<GridEntry> words;
    bool across = false;
    for (int i = 0; i < count; ++i) {
        const CrosswordDataWord& w = d.words(i);
        // Crossword start cells already count from 0, unlike those of a Fitword, so nothing is
        // taken off.
        words.push_back({w.startCell, w.bDirection, w.word});
        across |= !w.bDirection;
        // Tested apart from the characters because an empty clue passes printable.
        if (!w.clue[0]) rules.push_back("the clue of " + words.back().text + " is empty");
        if (!printable(w.clue)) rules.push_back("the clue of " + words.back().text + " has a character that no font draws");
        // Start cells may not go down from one word to the next, and where two words share a cell
        // the across word comes first. With both starting at cell 5, across then down passes, and
        // down then across is reported.
        if (i && (w.startCell < d.words(i - 1).startCell || (w.startCell == d.words(i - 1).startCell && !w.bDirection)))
            rules.push_back("the word " + words.back().text + " comes before the word " + d.words(i - 1).word + " in the order of first cells");
    }
    if (!across) rules.push_back("no across word");

    // The failures so far do not concern the grid; comparing against this number tells whether
    // checkWordGrid found any.
    const std::size_t before = rules.size();
    const std::string letters = checkWordGrid(rows, cols, words, language, blocked, rules);
    // The game takes each cell's letter from the cell table: it must name the words through it.
    for (int cell = 0; cell < cells && rules.size() == before; ++cell) {
        // 255 means that no word runs through the cell in that direction. A cell crossed only by
        // an across word keeps 255 in both down fields, and a block keeps all four.
        CrosswordDataCell want = {255, 255, 255, 255};
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < (int)words[(std::size_t)i].text.size(); ++k)
                if (words[(std::size_t)i].cell(cols, k) == cell) {
                    (words[(std::size_t)i].down ? want.wordIndexD : want.wordIndexA) = (u8)i;
                    (words[(std::size_t)i].down ? want.wordLetterD : want.wordLetterA) = (u8)k;
                }
        const CrosswordDataCell& have = d.cells(cell);
        // All four fields have to match, so an entry left over for a direction with no word is
        // also a failure.
        if (memcmp(&want, &have, sizeof want) != 0) rules.push_back("the cell table does not name the words through " + cellName(cell, cols));
    }
    // Called even after grid failures, so a fault in the hidden word is reported in the same run.
    checkSpellout(spellout, letters, cols, rules);
    const int own = wordsWithOwnLetter(cols, words, (std::size_t)cells);
    if (d.difficulty == 0 && own < qtools::kCrosswordDealt)
        rules.push_back(std::to_string(own) + " words with a letter of their own at difficulty 0, fewer than " + std::to_string(qtools::kCrosswordDealt));
}

// For its lifetime, points the platform's disc at the bank's folder and sends the platform's
// reports to s_captured. The destructor undoes this on every return from checkBank. The disc
// folder gets its earlier value back, but the report sink becomes null and not what it was before,
// so a caller with a sink of its own must set it again.
class PlatformScope {
public:
    explicit PlatformScope(const std::string& folder) {
        // Saved before the next line overwrites it; the copy has the same size as the original, so
        // nothing is cut off.
        snprintf(m_disc, sizeof m_disc, "%s", sdkhost::config().discDir);
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", folder.c_str());
        // Old text is removed before capturing starts, so a reason found later cannot come from an
        // earlier bank.
        s_captured.clear();
        sdkhost::setReportSink(capture);
    }
    ~PlatformScope() {
        sdkhost::setReportSink(nullptr);
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", m_disc);
    }
    // A copy would restore the global settings a second time, possibly while another bank is being
    // checked.
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    char m_disc[sizeof sdkhost::Config::discDir];
};

} // namespace

// Works in stages: settle the language, open the bank, check each puzzle, then check the totals.
// Failures of the first two stages return at once with a single problem, since nothing after them
// could be judged. Puzzle failures are collected and do not stop the loop.
Report checkBank(const std::string& path, const Options& options) {
    namespace fs = std::filesystem;
    Report report;
    report.file = path;
    // The id -1 marks a problem of the bank as a whole; describe then leaves out the puzzle's id,
    // type and difficulty.
    auto bankProblem = [&](const std::string& rule) { report.problems.push_back({-1, 0, 0, rule}); };

    int language = options.language;
    if (language < 0) {
        std::string name = fs::path(path).filename().string();
        // The prefix and the ending take four characters each, so more than eight leaves room for
        // a code. "puz_uken.lql" has 12 characters, and the 4 after the prefix are the code.
        if (name.size() > 8 && name.rfind("puz_", 0) == 0 && name.substr(name.size() - 4) == ".lql")
            language = qtools::gameLanguageOfCode(name.substr(4, name.size() - 8));
        if (language < 0) {
            bankProblem("the file name is not puz_<code>.lql with a language code; give the language");
            return report;
        }
    }

    // The error code forms of these calls report failure without throwing, so a bad path becomes a
    // problem in the report.
    std::error_code ec;
    // The absolute path gives a folder even for a bare file name, whose own parent path would be
    // empty.
    fs::path absolute = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(absolute, ec)) {
        bankProblem("no such file");
        return report;
    }
    // Declared before the bank and therefore destroyed after it, so the bank is closed while the
    // platform still points at its folder.
    PlatformScope scope(absolute.parent_path().string());
    AlwaysSpellout random;
    PuzzleBank bank(random);
    // Loaded by its bare name, because the disc folder now is the folder that holds it.
    bank.Load(absolute.filename().string().c_str());
    if (!bank.IsFileOpen()) {
        // The reader's own message explains the refusal; it was captured while Load ran.
        std::string reason = reasonAfter(" refused: ");
        bankProblem("the game refuses the bank: " + (reason.empty() ? std::string("it does not open") : reason));
        return report;
    }
    report.puzzles = bank.m_pairs.Size();

    // A copy, because the options are shared by all the banks and this bank's language words are
    // added to it.
    std::vector<std::string> blocklist = options.blocklist;
    if (auto own = options.languageBlocklists.find(language); own != options.languageBlocklists.end())
        blocklist.insert(blocklist.end(), own->second.begin(), own->second.end());
    // A language without foreign readings is no error; the matcher then gets an empty list.
    const auto foreign = options.languageForeignReadings.find(language);
    const BlockedWords blocked(blocklist, foreign != options.languageForeignReadings.end() ? foreign->second : std::vector<std::string>());
    std::set<u32> ids;
    // Refers to the table inside the report, so the totals gathered here are also what coverage
    // and wordPuzzles read later.
    std::map<std::pair<int, int>, int>& counts = report.counts;
    for (int i = 0; i < bank.m_pairs.Size(); ++i) {
        const Pair pair = bank.m_pairs(i);
        std::vector<std::string> rules;
        // Inserting an id a second time fails, so the repeat is reported at its second entry.
        if (!ids.insert(pair.puzzleId).second) rules.push_back("its id is used twice");
        // A puzzle marked for any language is accepted in each bank.
        if (pair.language != language && pair.language != PUZZLE_ANY_LANGUAGE)
            rules.push_back("it is for language " + std::to_string(pair.language) + ", not the bank's " + std::to_string(language));
        if (pair.difficulty > 3) rules.push_back("difficulty outside 0-3");
        // Counted before loading, so a puzzle that fails its checks still counts towards the
        // minimum numbers.
        ++counts[{pair.type, pair.difficulty}];

        // Cleared for each puzzle, so a reason found below belongs to this one and not to an
        // earlier refusal.
        s_captured.clear();
        // Loading is skipped when the index entry already broke a rule, because puzzles are asked
        // for by id and a repeated id could bring back the other one.
        Puzzle* puzzle = rules.empty() ? bank.GetPuzzle((int)pair.puzzleId, language) : nullptr;
        if (!puzzle && rules.empty()) {
            std::string reason = reasonAfter(" refused: ");
            // The reader has a second form of refusal message, which is tried when the first is
            // not found.
            if (reason.empty()) reason = reasonAfter("Puzzle Found but ");
            rules.push_back("the game cannot load it: " + (reason.empty() ? std::string("no reason given") : reason));
        } else if (puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_SUDOKU) {
            // The casts in this chain are unchecked and rely on GetPuzzleType naming the real
            // class.
            checkSudoku(*static_cast<SudokuPuzzle*>(puzzle)->m_sudoku, rules);
        } else if (puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_WORDSEARCH) {
            checkWordsearch(*static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch, language, blocked, rules);
        } else if (puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_FITWORD) {
            const FitwordPuzzle& fw = *static_cast<FitwordPuzzle*>(puzzle);
            checkFitword(*fw.m_fitword, fw.m_spellout, language, blocked, rules);
            // Counted even when the puzzle broke a rule, as the puzzle totals are, so both sides
            // of the one-third rule cover failed puzzles.
            report.spellouts += fw.m_spellout != nullptr;
        } else if (puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_CROSSWORD) {
            const CrosswordPuzzle& cw = *static_cast<CrosswordPuzzle*>(puzzle);
            checkCrossword(*cw.m_crossword, cw.m_spellout, language, blocked, rules);
            report.spellouts += cw.m_spellout != nullptr;
        }
        for (const std::string& rule : rules) report.problems.push_back({(long)pair.puzzleId, pair.type, pair.difficulty, rule});
    }

    // Relies on the four types having consecutive values from Crossword to Sudoku.
    for (int type = PUZZLE_TYPE_CROSSWORD; type <= PUZZLE_TYPE_SUDOKU; ++type)
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            // Looking up a missing pair creates it with a count of 0, so a type that is absent
            // from the bank is still compared with its minimum. A minimum of 0 turns the rule off.
            int need = difficulty ? options.minCount : options.minEasyCount, have = counts[{type, difficulty}];
            if (have < need)
                bankProblem(std::to_string(have) + " " + qtools::kindName((qtools::PuzzleKind)type) + " puzzles at difficulty " +
                            std::to_string(difficulty) + ", fewer than " + std::to_string(need));
        }
    const int wordPuzzles = report.wordPuzzles();
    // Multiplying avoids the rounding of a division: 10 spell-outs for 31 puzzles give 30 < 31 and
    // fail, whereas 31 / 3 would round down to 10 and pass. With both minimums at 0 the rule is
    // off, and a bank with no word puzzles passes it.
    if ((options.minCount > 0 || options.minEasyCount > 0) && report.spellouts * 3 < wordPuzzles)
        bankProblem(std::to_string(report.spellouts) + " of " + std::to_string(wordPuzzles) +
                    " Crossword and Fitword puzzles carry a spell-out word, fewer than a third");
    return report;
}

int Report::wordPuzzles() const {
    // Adds up the counts of both word puzzle types over all difficulties, which is the number of
    // puzzles that could carry a spell-out word.
    int n = 0;
    for (const auto& [key, count] : counts)
        if (key.first == PUZZLE_TYPE_CROSSWORD || key.first == PUZZLE_TYPE_FITWORD) n += count;
    return n;
}

std::string coverage(const Report& report) {
    std::string text = report.file + ":";
    for (int type = PUZZLE_TYPE_CROSSWORD; type <= PUZZLE_TYPE_SUDOKU; ++type) {
        text += std::string(type == PUZZLE_TYPE_CROSSWORD ? " " : ", ") + qtools::kindName((qtools::PuzzleKind)type);
        // The four counts follow the type's name joined by slashes, as in 15/30/30/30, from
        // difficulty 0 to 3.
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            // The report is constant here, so a missing count is looked up without creating it and
            // shown as 0. This happens for a bank that was refused before its puzzles were
            // counted.
            auto it = report.counts.find({type, difficulty});
            text += (difficulty ? "/" : " ") + std::to_string(it == report.counts.end() ? 0 : it->second);
        }
    }
    return text + "; spell-outs " + std::to_string(report.spellouts) + " of " + std::to_string(report.wordPuzzles());
}

std::string describe(const Report& report, const Problem& problem) {
    // Rules can quote words from the bank in ISO-8859-1, so they are converted for printing. The
    // file name comes from the command line and is left as it was given.
    if (problem.id < 0) return report.file + ": " + qtools::latin1ToUtf8(problem.rule);
    // The type comes from the bank's index and may be outside the known range, so it is tested
    // before being used to look up a name.
    const char* kind = problem.type >= 1 && problem.type <= 4 ? qtools::kindName((qtools::PuzzleKind)problem.type) : "unknown type";
    return report.file + ": puzzle " + std::to_string(problem.id) + " (" + kind + ", difficulty " +
           std::to_string(problem.difficulty) + "): " + qtools::latin1ToUtf8(problem.rule);
}

} // namespace qcheck
