#include "qtools/word_puzzle_generator.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "seeded_generator.h"

namespace qtools {

namespace {

// Grids and word counts by bank difficulty: 0 the Fast and Fun set (small, for the deal), then
// growing to the screens' limits. The counts reach past each grade's band both ways, and the
// grade picks the grids that belong. A Fitword stays a row short of the screen's 18: its grid is
// centred 10 pixels below the middle of its paper, and 18 rows of 21 pixels would reach up to
// the word count printed above it.
const WordGridShape kFitwordShapes[4] = {
    {10, 10, 100, 6, 9},
    {11, 11, 121, 7, 11},
    {13, 15, 195, 11, 16},
    {kFitwordMaxCols, kFitwordMaxRows - 1, kFitwordMaxCells, 15, 22},
};
const WordGridShape kCrosswordShapes[4] = {
    {9, 9, 81, 5, 8},
    {10, 10, 100, 6, 10},
    {11, 11, 121, 10, 15},
    {kCrosswordMaxSide, kCrosswordMaxSide, kCrosswordMaxSide * kCrosswordMaxSide, 15, 24},
};
// Lengths of the hidden word by difficulty: longer ones are harder to unscramble.
const std::size_t kSpelloutLetters[4][2] = {{4, 6}, {4, 6}, {5, 8}, {6, 10}};

constexpr int kAttempts = 400;

void checkDifficulty(int difficulty) {
    if (difficulty < 0 || difficulty > 3) throw std::invalid_argument("word puzzles: difficulty outside 0-3");
}

// Whether the grid belongs to the difficulty: its grade, and for the Fast and Fun set the
// easiest grade with words enough for the deal.
bool gradedAs(const WordGrid& grid, int difficulty, int dealt) {
    const int grade = difficultyOfScore(wordGridScore(grid));
    if (difficulty == 0) return grade == 1 && grid.wordsWithOwnLetter() >= dealt;
    return grade == difficulty;
}

// The length of the across run of letters through a cell.
int acrossRun(const std::string& letters, int cols, int cell) {
    int left = cell, right = cell;
    while (left % cols > 0 && letters[(std::size_t)(left - 1)]) --left;
    while (right % cols < cols - 1 && letters[(std::size_t)(right + 1)]) ++right;
    return right - left + 1;
}

// A dropped word goes across whenever the across run under the pointer has its length, so a
// down word needs a cell whose across run is of another length.
bool downWordsDroppable(const WordGrid& grid) {
    const std::string letters = grid.letters();
    for (const GridWord& w : grid.words) {
        if (!w.down) continue;
        bool droppable = false;
        for (std::size_t i = 0; i < w.word.size() && !droppable; ++i)
            droppable = acrossRun(letters, grid.cols, w.cell(grid.cols, i)) != (int)w.word.size();
        if (!droppable) return false;
    }
    return true;
}

// The words a grid read across and down may hold: its only readings are its words, each read
// as it reads, so only a word that is itself blocked is left out.
std::vector<std::string> unblocked(const std::vector<std::string>& words, const Blocklist& blocklist) {
    std::vector<std::string> out;
    for (const std::string& w : words)
        if (!blocklist.refuses(w, false)) out.push_back(w);
    return out;
}

FitwordRecord fitwordRecord(const WordGrid& grid, const std::string& title) {
    std::vector<GridWord> words = grid.words;
    std::sort(words.begin(), words.end(), [](const GridWord& a, const GridWord& b) {
        return a.word.size() != b.word.size() ? a.word.size() < b.word.size() : a.word < b.word;
    });
    FitwordRecord r;
    r.rows = (std::uint8_t)grid.rows;
    r.cols = (std::uint8_t)grid.cols;
    r.title = title;
    for (const GridWord& w : words)
        r.words.push_back({(std::uint8_t)(w.row * grid.cols + w.col + 1), w.down, (std::uint8_t)w.word.size(), w.word, "", w.word});
    return r;
}

// Fills a Fitword's slots with its words, each word once, counting the fillings that agree.
class FitwordSolver {
public:
    explicit FitwordSolver(const FitwordRecord& r) : m_letters((std::size_t)(r.rows * r.cols), '\0'), m_cover(m_letters.size(), 0) {
        for (const FitwordWord& w : r.words) {
            Slot slot;
            for (std::size_t i = 0; i < w.word.size(); ++i)
                slot.cells.push_back((w.startCell - 1) + (int)i * (w.down ? r.cols : 1));
            m_slots.push_back(slot);
            m_words.push_back(w.word);
        }
        m_used.assign(m_words.size(), false);
    }

    int count(int limit) {
        m_limit = limit;
        m_found = 0;
        search();
        return m_found;
    }

private:
    struct Slot {
        std::vector<int> cells;
        bool filled = false;
    };

    bool fits(const Slot& slot, const std::string& word) const {
        if (word.size() != slot.cells.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = m_letters[(std::size_t)slot.cells[i]];
            if (c && c != word[i]) return false;
        }
        return true;
    }
    void put(Slot& slot, std::size_t word, bool on) {
        slot.filled = on;
        m_used[word] = on;
        for (std::size_t i = 0; i < slot.cells.size(); ++i) {
            const std::size_t cell = (std::size_t)slot.cells[i];
            if (on && m_cover[cell]++ == 0) m_letters[cell] = m_words[word][i];
            if (!on && --m_cover[cell] == 0) m_letters[cell] = '\0';
        }
    }
    // Fills the open slot that the fewest words fit, with each of them in turn; a slot that no
    // word fits ends the branch.
    void search() {
        Slot* best = nullptr;
        std::vector<std::size_t> bestWords, words;
        for (Slot& slot : m_slots) {
            if (slot.filled) continue;
            words.clear();
            for (std::size_t w = 0; w < m_words.size(); ++w)
                if (!m_used[w] && fits(slot, m_words[w])) words.push_back(w);
            if (words.empty()) return;
            if (!best || words.size() < bestWords.size()) best = &slot, bestWords = words;
        }
        if (!best) {
            ++m_found;
            return;
        }
        for (std::size_t w : bestWords) {
            put(*best, w, true);
            search();
            put(*best, w, false);
            if (m_found >= m_limit) return;
        }
    }

    std::string m_letters;
    std::vector<int> m_cover;
    std::vector<Slot> m_slots;
    std::vector<std::string> m_words;
    std::vector<bool> m_used;
    int m_limit = 2, m_found = 0;
};

} // namespace

const WordGridShape& fitwordShape(int difficulty) {
    checkDifficulty(difficulty);
    return kFitwordShapes[difficulty];
}

const WordGridShape& crosswordShape(int difficulty) {
    checkDifficulty(difficulty);
    return kCrosswordShapes[difficulty];
}


int fitwordListBottom(const std::vector<std::size_t>& lengths, bool titled) {
    int groups = 0, inRow = 0, y = 0, rowTop = 0, rowBottom = 0, lowest = 0;
    std::size_t lastLength = 0;
    for (std::size_t length : lengths) {
        if (length != lastLength) {
            ++groups;
            lastLength = length;
            if (length > 8) {
                y = rowTop = rowBottom + 6;
                rowBottom = inRow = 0;
            } else if ((groups < 4 && length < 6) || inRow == 0) {
                y = rowTop;
                ++inRow;
            } else {
                y = rowTop = rowBottom + 12;
                rowBottom = inRow = 0;
            }
            y += 12;  // the group's heading
        }
        y += 12;
        rowBottom = std::max(rowBottom, y);
        lowest = std::max(lowest, y);
    }
    return (titled ? 72 : 52) + lowest;
}

int countFitwordSolutions(const FitwordRecord& record, int limit) { return FitwordSolver(record).count(limit); }

FitwordRecord generateFitword(const WordTheme& theme, const std::vector<std::string>& spellouts, const Blocklist& blocklist,
                              int difficulty, bool spellout, std::uint64_t seed) {
    const WordGridShape& shape = fitwordShape(difficulty);
    const std::vector<std::string> candidates = unblocked(theme.words, blocklist);
    std::mt19937_64 rng = seededGenerator(seed);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        WordGrid grid;
        if (!layWordGrid(candidates, shape, rng, grid) || !gradedAs(grid, difficulty, kFitwordDealt) || !downWordsDroppable(grid))
            continue;
        FitwordRecord r = fitwordRecord(grid, theme.title);
        std::vector<std::size_t> lengths;
        for (const FitwordWord& w : r.words) lengths.push_back(w.word.size());
        if ((int)r.words.size() > kFitwordMaxWords || fitwordListBottom(lengths, true) > kFitwordListBottom ||
            countFitwordSolutions(r) != 1)
            continue;
        if (spellout) r.spellout = chooseSpellout(grid, spellouts, kSpelloutLetters[difficulty][0], kSpelloutLetters[difficulty][1], rng);
        return r;
    }
    throw std::runtime_error("fitword: the theme \"" + theme.name + "\" makes no difficulty " + std::to_string(difficulty) +
                             " grid with one solution");
}

CrosswordRecord generateCrossword(const std::vector<ClueEntry>& clues, const std::vector<std::string>& spellouts,
                                  const Blocklist& blocklist, int difficulty, bool spellout, std::uint64_t seed) {
    const WordGridShape& shape = crosswordShape(difficulty);
    std::map<std::string, const std::string*> clueOf;
    std::vector<std::string> answers;
    for (const ClueEntry& c : clues) {
        clueOf[c.answer] = &c.clue;
        answers.push_back(c.answer);
    }
    const std::vector<std::string> candidates = unblocked(answers, blocklist);
    std::mt19937_64 rng = seededGenerator(seed);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        WordGrid grid;
        if (!layWordGrid(candidates, shape, rng, grid) || !gradedAs(grid, difficulty, kCrosswordDealt) ||
            crosswordStateBytes((int)grid.words.size(), grid.rows * grid.cols) > kSavedStateBytes)
            continue;
        // Clue numbers count start cells in word order, so the words go by first cell, across
        // before down where they share it.
        std::vector<GridWord> words = grid.words;
        std::sort(words.begin(), words.end(), [&](const GridWord& a, const GridWord& b) {
            const int ca = a.cell(grid.cols, 0), cb = b.cell(grid.cols, 0);
            return ca != cb ? ca < cb : !a.down && b.down;
        });
        CrosswordRecord r;
        r.rows = (std::uint8_t)grid.rows;
        r.cols = (std::uint8_t)grid.cols;
        r.cells.assign((std::size_t)(grid.rows * grid.cols), CrosswordCell{});
        for (std::size_t k = 0; k < words.size(); ++k) {
            const GridWord& w = words[k];
            r.words.push_back({(std::uint8_t)w.cell(grid.cols, 0), w.down, *clueOf.at(w.word), w.word});
            for (std::size_t i = 0; i < w.word.size(); ++i) {
                CrosswordCell& cell = r.cells[(std::size_t)w.cell(grid.cols, i)];
                (w.down ? cell.wordIndexD : cell.wordIndexA) = (std::uint8_t)k;
                (w.down ? cell.wordLetterD : cell.wordLetterA) = (std::uint8_t)i;
            }
        }
        if (spellout) r.spellout = chooseSpellout(grid, spellouts, kSpelloutLetters[difficulty][0], kSpelloutLetters[difficulty][1], rng);
        return r;
    }
    throw std::runtime_error("crossword: the clue list makes no difficulty " + std::to_string(difficulty) + " grid");
}

} // namespace qtools
