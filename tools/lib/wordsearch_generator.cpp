#include "qtools/wordsearch_generator.h"

#include "seeded_generator.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace qtools {

namespace {

struct Direction {
    int dr, dc;
};
// Across, down, then the two diagonals read left to right, then all four the other way.
constexpr Direction kDirections[8] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}, {0, -1}, {-1, 0}, {-1, -1}, {1, -1}};

const WordsearchShape kShapes[4] = {
    {{8, 8}, 6, 7, false, false},
    {{10, 10}, 8, 10, false, false},
    {{12, 12}, 10, 13, true, false},
    {{14, 15}, 13, 18, true, true},
};

std::string reversed(std::string s) {
    std::reverse(s.begin(), s.end());
    return s;
}

// Whether one word shows inside the other, either way round.
bool nested(const std::string& a, const std::string& b) {
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    return longer.find(shorter) != std::string::npos || longer.find(reversed(shorter)) != std::string::npos;
}

constexpr int kMaxLine = (int)kMaxWordLetters;

class Grid {
public:
    Grid(int side, std::mt19937_64& rng) : m_side(side), m_rng(rng), m_letters((size_t)(side * side), '\0') {}

    int side() const { return m_side; }
    const std::string& letters() const { return m_letters; }

    // The cells of a word laid from (row, col) along direction d into out; false when it leaves
    // the grid.
    bool line(int row, int col, int d, std::size_t length, int* out) const {
        int endRow = row + kDirections[d].dr * (int)(length - 1), endCol = col + kDirections[d].dc * (int)(length - 1);
        if (endRow < 0 || endRow >= m_side || endCol < 0 || endCol >= m_side) return false;
        for (std::size_t i = 0; i < length; ++i)
            out[i] = (row + kDirections[d].dr * (int)i) * m_side + col + kDirections[d].dc * (int)i;
        return true;
    }

    // Lays a word where it fits among the letters already there, preferring, one time in two,
    // a place that crosses another word, and appends its cells to trail. False when it fits
    // nowhere.
    bool place(const std::string& word, int directions, std::vector<int>& trail) {
        m_plain.clear();
        m_crossing.clear();
        int at[kMaxLine];
        for (int row = 0; row < m_side; ++row)
            for (int col = 0; col < m_side; ++col)
                for (int d = 0; d < directions; ++d) {
                    if (!line(row, col, d, word.size(), at)) continue;
                    std::size_t shared = 0;
                    bool fits = true;
                    for (std::size_t i = 0; i < word.size() && fits; ++i) {
                        char c = m_letters[(size_t)at[i]];
                        if (c == word[i]) ++shared;
                        else if (c) fits = false;
                    }
                    if (!fits || shared == word.size()) continue;
                    (shared ? m_crossing : m_plain).push_back((row * m_side + col) * 8 + d);
                }
        std::vector<int>& from = !m_crossing.empty() && (m_plain.empty() || m_rng() % 2) ? m_crossing : m_plain;
        if (from.empty()) return false;
        int chosen = from[m_rng() % from.size()];
        line(chosen / 8 / m_side, chosen / 8 % m_side, chosen % 8, word.size(), at);
        for (std::size_t i = 0; i < word.size(); ++i) m_letters[(size_t)at[i]] = word[i];
        trail.insert(trail.end(), at, at + word.size());
        return true;
    }

    bool isEmpty(int cell) const { return m_letters[(size_t)cell] == '\0'; }
    void set(int cell, char c) { m_letters[(size_t)cell] = c; }

    // Every straight line of the grid that spells the word: its first cell and direction.
    void readings(const std::string& word, std::vector<std::pair<int, int>>& out) const {
        out.clear();
        int at[kMaxLine];
        for (int row = 0; row < m_side; ++row)
            for (int col = 0; col < m_side; ++col) {
                if (m_letters[(size_t)(row * m_side + col)] != word[0]) continue;
                for (int d = 0; d < 8; ++d) {
                    if (!line(row, col, d, word.size(), at)) continue;
                    std::size_t i = 0;
                    while (i < word.size() && m_letters[(size_t)at[i]] == word[i]) ++i;
                    if (i == word.size()) out.push_back({row * m_side + col, d});
                }
            }
    }

private:
    int m_side;
    std::mt19937_64& m_rng;
    std::string m_letters;  // '\0' for a cell not yet filled
    std::vector<int> m_plain, m_crossing;  // placements: (cell x 8 + direction)
};

// Every straight line across the grid, in the four directions that read left to right or down
// (a line read the other way is the same line reversed), as its cells.
std::vector<std::vector<int>> gridLines(int side) {
    std::vector<std::vector<int>> lines;
    for (int d = 0; d < 4; ++d)
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col) {
                const int pr = row - kDirections[d].dr, pc = col - kDirections[d].dc;
                if (pr >= 0 && pr < side && pc >= 0 && pc < side) continue;  // not the line's first cell
                std::vector<int> line;
                for (int r = row, c = col; r >= 0 && r < side && c >= 0 && c < side; r += kDirections[d].dr, c += kDirections[d].dc)
                    line.push_back(r * side + c);
                if (line.size() >= kMinBlockedLetters) lines.push_back(std::move(line));
            }
    return lines;
}

char fillerLetter(const LetterWeights& weights, std::uint64_t total, std::mt19937_64& rng) {
    std::uint64_t r = rng() % total;
    for (int c = 0; c < 256; ++c) {
        if (r < weights[(size_t)c]) return (char)c;
        r -= weights[(size_t)c];
    }
    return 'E';
}

} // namespace

const WordsearchShape& wordsearchShape(int difficulty) {
    if (difficulty < 0 || difficulty > 3) throw std::invalid_argument("wordsearch: difficulty outside 0-3");
    return kShapes[difficulty];
}

LetterWeights letterWeights(const std::vector<WordTheme>& themes) {
    LetterWeights weights{};
    for (const WordTheme& t : themes)
        for (const std::string& w : t.words)
            for (unsigned char c : w) ++weights[c];
    return weights;
}

WordsearchRecord generateWordsearch(const WordTheme& theme, const LetterWeights& weights, const Blocklist& blocklist,
                                    int difficulty, std::uint64_t seed) {
    const WordsearchShape& shape = wordsearchShape(difficulty);
    std::uint64_t total = 0;
    for (std::uint32_t w : weights) total += w;
    if (total == 0) throw std::runtime_error("wordsearch: no letters to fill the grid with");
    const int directions = shape.backwards ? 8 : shape.diagonals ? 4 : 2;

    std::mt19937_64 rng = seededGenerator(seed);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int side = shape.sides[rng() % 2];
        std::vector<std::string> pool;
        for (const std::string& w : theme.words)
            if (w.size() >= kMinWordLetters && (int)w.size() <= side && !blocklist.refuses(w, true)) pool.push_back(w);
        for (std::size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[rng() % i]);
        const int wanted = shape.minWords + (int)(rng() % (std::uint64_t)(shape.maxWords - shape.minWords + 1));

        // The words, none inside another, laid longest first.
        std::vector<std::string> chosen;
        for (const std::string& w : pool) {
            if ((int)chosen.size() == wanted) break;
            if (std::none_of(chosen.begin(), chosen.end(), [&](const std::string& c) { return nested(c, w); }))
                chosen.push_back(w);
        }
        if ((int)chosen.size() < shape.minWords) continue;
        std::stable_sort(chosen.begin(), chosen.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

        Grid grid(side, rng);
        std::vector<std::string> words;
        std::vector<std::vector<int>> trails;
        for (const std::string& w : chosen) {
            trails.emplace_back();
            if (grid.place(w, directions, trails.back())) words.push_back(w);
            else trails.pop_back();
        }
        if ((int)words.size() < shape.minWords) continue;

        std::vector<int> filler;
        for (int c = 0; c < side * side; ++c)
            if (grid.isEmpty(c)) {
                filler.push_back(c);
                grid.set(c, fillerLetter(weights, total, rng));
            }
        // A word read anywhere but its own place, or a blocked word read anywhere but inside a
        // word as that word reads, gets one of its filler letters drawn again, until neither is
        // left; a reading made of words' letters alone (across two words, say) cannot be
        // mended, and the grid is made again.
        const std::vector<std::vector<int>> lines = gridLines(side);
        auto redraw = [&](const int* cells, std::size_t length) {
            int free[kMaxLine], count = 0;
            for (std::size_t k = 0; k < length; ++k)
                if (std::binary_search(filler.begin(), filler.end(), cells[k])) free[count++] = cells[k];
            if (!count) return false;
            // Two draws, the cell before its letter, in statements of their own: the order of a
            // call's arguments is the compiler's choice, and the bytes must not depend on it.
            const int cell = free[rng() % (std::uint64_t)count];
            const char letter = fillerLetter(weights, total, rng);
            grid.set(cell, letter);
            return true;
        };
        bool clean = false, mendable = true;
        std::vector<std::pair<int, int>> readings;
        for (int round = 0; round < 500 && !clean && mendable; ++round) {
            clean = true;
            for (std::size_t i = 0; i < words.size() && mendable; ++i) {
                const int first = trails[i].front(), last = trails[i].back();
                grid.readings(words[i], readings);
                for (const std::pair<int, int>& r : readings) {
                    int at[kMaxLine];
                    grid.line(r.first / side, r.first % side, r.second, words[i].size(), at);
                    const int end = at[words[i].size() - 1];
                    if ((r.first == first && end == last) || (r.first == last && end == first)) continue;
                    clean = false;
                    if (!(mendable = redraw(at, words[i].size()))) break;
                }
            }
            for (const std::vector<int>& line : lines) {
                if (!mendable || blocklist.empty()) break;
                std::vector<int> cells = line;
                std::string text;
                for (int cell : cells) text += grid.letters()[(size_t)cell];
                for (int way = 0; way < 2 && mendable; ++way) {
                    if (way) {
                        std::reverse(text.begin(), text.end());
                        std::reverse(cells.begin(), cells.end());
                    }
                    for (const Blocklist::Match& m : blocklist.readingsAlong(cells.data(), text, trails)) {
                        clean = false;
                        if (!(mendable = redraw(cells.data() + m.at, m.length))) break;
                    }
                }
            }
        }
        if (!clean) continue;

        // The list in alphabetical order, as the player reads it.
        std::vector<std::size_t> order(words.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return words[a] < words[b]; });
        WordsearchRecord record;
        record.rows = record.cols = (std::uint8_t)side;
        record.title = theme.title;
        record.grid = grid.letters();
        for (std::size_t i : order) {
            std::size_t start = record.trail.size();
            for (int cell : trails[i]) record.trail.push_back((std::uint8_t)cell);
            record.words.push_back({(std::uint8_t)start, (std::uint8_t)(record.trail.size() - 1), words[i]});
        }
        return record;
    }
    throw std::runtime_error("wordsearch: the theme \"" + theme.name + "\" has too few words that fit a difficulty " +
                             std::to_string(difficulty) + " grid");
}

} // namespace qtools
