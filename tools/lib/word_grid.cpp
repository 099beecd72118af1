/*
 * Lays words crosswise on an oversized canvas, one at a time, then cuts the box they fill out as
 * the grid. layWordGrid drives this: for each pooled word it takes the cells that already hold one
 * of its letters, lets the canvas judge the place each cell implies, and lays the best-scored one.
 * The other functions read a finished grid: how many words cover each cell, how hard the grid is,
 * and which hidden word its letters can spell. Random choices draw from the caller's generator, so
 * the order of the draws is part of the result.
 */
#include "qtools/word_grid.h"

#include <algorithm>
#include <array>

namespace qtools {

std::string WordGrid::letters() const {
    // A cell that no word covers stays '\0', which chooseSpellout relies on to tell blanks from
    // letters.
    std::string out((std::size_t)(rows * cols), '\0');
    for (const GridWord& w : words)
        for (std::size_t i = 0; i < w.word.size(); ++i) out[(std::size_t)w.cell(cols, i)] = w.word[i];
    return out;
}

namespace {

// How many words cover each cell.
std::vector<int> coverCounts(const WordGrid& grid) {
    std::vector<int> cover((std::size_t)(grid.rows * grid.cols), 0);
    for (const GridWord& w : grid.words)
        for (std::size_t i = 0; i < w.word.size(); ++i) ++cover[(std::size_t)w.cell(grid.cols, i)];
    return cover;
}

// The grid while it grows: a canvas twice the largest grid each way, the first word in its
// middle, so that the letters can spread in any direction before they are cut out.
class Canvas {
public:
    // The first word lies near the middle and the box never outgrows the shape, so the margin is
    // enough on each side. With maxRows 10 there are 22 rows and the first word is in row 11, so
    // the box stays within rows 2 to 20.
    explicit Canvas(const WordGridShape& shape)
        : m_shape(shape), m_rows(2 * shape.maxRows + 2), m_cols(2 * shape.maxCols + 2),
          m_letters((std::size_t)(m_rows * m_cols), '\0'), m_used((std::size_t)(m_rows * m_cols), 0) {}

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    std::size_t laid() const { return m_words.size(); }

    // The crossings of the word laid from (row, col), or -1 when it may not lie there: it must
    // stay in the canvas and in the grid's limits, have no letter just before or after it, agree
    // with the letters it crosses (each in a word of the other direction only), and have no
    // letter beside any of its new letters. growth receives the cells the grid's box gains.
    int fit(const std::string& w, int row, int col, bool down, int& growth) const {
        const int dr = down ? 1 : 0, dc = down ? 0 : 1, n = (int)w.size();
        if (row < 0 || col < 0 || row + dr * (n - 1) >= m_rows || col + dc * (n - 1) >= m_cols) return -1;
        // A letter directly before or after would join the word into a longer run. Past the canvas
        // edge at() gives '\0', so a word may touch the edge.
        if (at(row - dr, col - dc) || at(row + dr * n, col + dc * n)) return -1;
        int crossings = 0;
        for (int k = 0; k < n; ++k) {
            const int r = row + dr * k, c = col + dc * k;
            const char letter = m_letters[index(r, c)];
            if (letter) {
                // The bit tested is the word's own direction: a down word may cross a cell marked
                // 1, but not one marked 2 or 3, which would lay two down words over each other.
                if (letter != w[(std::size_t)k] || (m_used[index(r, c)] & (down ? 2 : 1))) return -1;
                ++crossings;
            } else if (at(r + dc, c + dr) || at(r - dc, c - dr)) {
                // Swapping dr and dc steps sideways, to the left and right of a down word. Crossed
                // cells skip this test, since their neighbours belong to the word being crossed.
                return -1;
            }
        }
        const int top = std::min(m_top, row), left = std::min(m_left, col);
        const int bottom = std::max(m_bottom, row + dr * (n - 1)), right = std::max(m_right, col + dc * (n - 1));
        const int height = bottom - top + 1, width = right - left + 1;
        if (width > m_shape.maxCols || height > m_shape.maxRows || width * height > m_shape.maxCells) return -1;
        // A down word of 5 letters through a lone across word of 6 turns a box of 6 cells into one
        // of 30, a growth of 24.
        growth = width * height - (m_words.empty() ? 0 : (m_bottom - m_top + 1) * (m_right - m_left + 1));
        return crossings;
    }

    // Nothing is checked here, so the place must have passed fit, except for the first word on the
    // empty canvas.
    void lay(const std::string& w, int row, int col, bool down) {
        const int dr = down ? 1 : 0, dc = down ? 0 : 1;
        for (std::size_t k = 0; k < w.size(); ++k) {
            const int r = row + dr * (int)k, c = col + dc * (int)k;
            // This must come before the letter is written: a crossed cell is already listed, and
            // listing it again would offer the same place twice.
            if (!m_letters[index(r, c)]) m_byLetter[(unsigned char)w[k]].push_back(index(r, c));
            m_letters[index(r, c)] = w[k];
            m_used[index(r, c)] |= down ? 2 : 1;
        }
        // The box starts from the first word; otherwise the initial zeros would keep its corner at
        // the canvas's own corner.
        if (m_words.empty()) m_top = m_bottom = row, m_left = m_right = col;
        m_top = std::min(m_top, row);
        m_left = std::min(m_left, col);
        m_bottom = std::max(m_bottom, row + dr * (int)(w.size() - 1));
        m_right = std::max(m_right, col + dc * (int)(w.size() - 1));
        m_words.push_back({row, col, down, w});
    }

    // The cells holding a letter, and whether each is in a word across (1) and down (2).
    const std::vector<std::size_t>& cellsWith(unsigned char letter) const { return m_byLetter[letter]; }
    int usedAt(std::size_t cell) const { return m_used[cell]; }

    WordGrid cut() const {
        WordGrid grid;
        grid.rows = m_bottom - m_top + 1;
        grid.cols = m_right - m_left + 1;
        for (GridWord w : m_words) {
            w.row -= m_top;
            w.col -= m_left;
            grid.words.push_back(std::move(w));
        }
        return grid;
    }

private:
    std::size_t index(int row, int col) const { return (std::size_t)(row * m_cols + col); }
    char at(int row, int col) const {
        return row < 0 || col < 0 || row >= m_rows || col >= m_cols ? '\0' : m_letters[index(row, col)];
    }

    WordGridShape m_shape;
    int m_rows, m_cols;
    std::string m_letters;
    std::vector<std::uint8_t> m_used;
    // lay can reallocate these lists, so a reference from cellsWith must not be held across it.
    // layWordGrid finishes its scan before it lays a word.
    std::array<std::vector<std::size_t>, 256> m_byLetter;
    std::vector<GridWord> m_words;
    int m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
};

// Keeps the top 53 bits and divides by 2^53, which gives an exact double from 0 up to but not
// including 1.
double unitDraw(std::mt19937_64& rng) { return (double)(rng() >> 11) / 9007199254740992.0; }

} // namespace

int WordGrid::crossings() const {
    const std::vector<int> cover = coverCounts(*this);
    return (int)std::count_if(cover.begin(), cover.end(), [](int n) { return n > 1; });
}

int WordGrid::wordsWithOwnLetter() const {
    const std::vector<int> cover = coverCounts(*this);
    int count = 0;
    for (const GridWord& w : words) {
        bool own = false;
        for (std::size_t i = 0; i < w.word.size() && !own; ++i) own = cover[(std::size_t)w.cell(cols, i)] == 1;
        count += own;
    }
    return count;
}

// Returns false and leaves out untouched when no word can start the grid or fewer than minWords
// get laid. shape.minWords must not exceed shape.maxWords, or the modulus for the wanted count
// breaks.
bool layWordGrid(const std::vector<std::string>& candidates, const WordGridShape& shape, std::mt19937_64& rng,
                 WordGrid& out) {
    const std::size_t longest = (std::size_t)std::max(shape.maxCols, shape.maxRows);
    std::vector<const std::string*> pool;
    for (const std::string& w : candidates)
        if (w.size() >= 2 && w.size() <= longest) pool.push_back(&w);
    // The pool is shuffled once, so taking the first suitable word below is already a random
    // choice.
    for (std::size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[rng() % i]);
    const int wanted = shape.minWords + (int)(rng() % (std::uint64_t)(shape.maxWords - shape.minWords + 1));

    // The first word across the middle: one of middling length, so that others can cross it
    // from both sides.
    Canvas canvas(shape);
    auto first = std::find_if(pool.begin(), pool.end(), [&](const std::string* w) {
        return w->size() >= 4 && (int)w->size() <= std::min(shape.maxCols, 8);
    });
    if (first == pool.end()) return false;
    canvas.lay(**first, canvas.rows() / 2, (canvas.cols() - (int)(*first)->size()) / 2, false);
    pool.erase(first);

    // Then, each time, the best place of the first few words that fit anywhere.
    constexpr int kLooked = 20;
    while ((int)canvas.laid() < wanted) {
        struct Place {
            std::size_t pooled;
            int row, col;
            bool down;
            double score;
        };
        std::optional<Place> best;
        int looked = 0;
        // The limit counts words that fit somewhere, not words tried, so words that fit nowhere
        // don't use it up.
        for (std::size_t p = 0; p < pool.size() && looked < kLooked; ++p) {
            const std::string& w = *pool[p];
            bool fits = false;
            for (std::size_t i = 0; i < w.size(); ++i)
                for (std::size_t cell : canvas.cellsWith((unsigned char)w[i])) {
                    const int used = canvas.usedAt(cell);
                    if (used == 3) continue;
                    const bool down = used == 1;
                    // On 22 columns, cell 250 is row 11, column 8; a down word crossing it with
                    // its letter i = 2 starts at row 9.
                    const int row = (int)(cell / (std::size_t)canvas.cols()) - (down ? (int)i : 0);
                    const int col = (int)(cell % (std::size_t)canvas.cols()) - (down ? 0 : (int)i);
                    int growth = 0;
                    const int crossings = canvas.fit(w, row, col, down, growth);
                    if (crossings < 1) continue;
                    fits = true;
                    // Crossings raise the score and box growth per letter lowers it: one crossing
                    // and a growth of 24 for 5 letters give 2 - 4.8 = -2.8. The draw, below 1,
                    // varies the choice between places of similar score.
                    const double score = 2.0 * crossings - (double)growth / (double)w.size() + unitDraw(rng);
                    if (!best || score > best->score) best = Place{p, row, col, down, score};
                }
            looked += fits;
        }
        if (!best) break;
        canvas.lay(*pool[best->pooled], best->row, best->col, best->down);
        pool.erase(pool.begin() + (std::ptrdiff_t)best->pooled);
    }
    if ((int)canvas.laid() < shape.minWords) return false;
    out = canvas.cut();
    return true;
}

// 12 words on 11 by 11 cells with 16 crossings score 12 + 7.5625 - 4 = 15.5625, which
// difficultyOfScore grades 2.
double wordGridScore(const WordGrid& grid) {
    return (double)grid.words.size() + (double)(grid.rows * grid.cols) / 16.0 - (double)grid.crossings() / 4.0;
}

int difficultyOfScore(double score) { return score < 14.0 ? 1 : score < 21.0 ? 2 : 3; }

std::optional<SpelloutRecord> chooseSpellout(const WordGrid& grid, const std::vector<std::string>& spellouts,
                                             std::size_t minLetters, std::size_t maxLetters, std::mt19937_64& rng) {
    const std::string letters = grid.letters();
    std::array<int, 256> have{};
    for (unsigned char c : letters)
        if (c) ++have[c];
    std::vector<const std::string*> fitting;
    for (const std::string& s : spellouts) {
        if (s.size() < minLetters || s.size() > maxLetters) continue;
        if (std::any_of(grid.words.begin(), grid.words.end(), [&](const GridWord& w) { return w.word == s; })) continue;
        std::array<int, 256> need{};
        bool fits = true;
        // Counts repeats: a word with two Es fits only if two cells hold an E.
        for (unsigned char c : s) fits &= ++need[c] <= have[c];
        if (fits) fitting.push_back(&s);
    }
    if (fitting.empty()) return std::nullopt;
    SpelloutRecord spellout;
    spellout.word = *fitting[rng() % fitting.size()];
    std::string left = letters;
    for (char c : spellout.word) {
        std::vector<std::size_t> cells;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i] == c) cells.push_back(i);
        const std::size_t cell = cells[rng() % cells.size()];
        // Blanking the cell makes a repeated letter take another cell. The counts checked above
        // guarantee that cells is never empty.
        left[cell] = '\0';
        // Cells are numbered from 1 here, and the number must fit in a byte, so the index can be
        // 254 at most.
        spellout.cells.push_back((std::uint8_t)(cell + 1));
    }
    return spellout;
}

} // namespace qtools
