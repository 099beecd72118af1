/*
 * Fills puzzle banks, one for each of eight languages, from word lists and a seed. The generator
 * of each type walks through four difficulties, derives an id and a seed from the type, difficulty
 * and index, and hands that seed to the routine that makes the puzzle. generatePuzzleBanks reads
 * and checks the word lists of all languages before it makes anything. It makes the Sudokus once,
 * as they depend on no language, and joins them to the word puzzles of each language.
 */
#include "qtools/puzzle_generator.h"

#include <set>
#include <stdexcept>

#include "qtools/sudoku_generator.h"
#include "qtools/word_puzzle_generator.h"
#include "qtools/wordsearch_generator.h"

namespace qtools {

namespace {

// One seed per puzzle, so that each puzzle depends only on the options and its place.
std::uint64_t puzzleSeed(std::uint64_t seed, PuzzleKind kind, int language, int difficulty, int index) {
    // The fields are mixed in one after another, so their order counts. Changing the order or a
    // constant changes the generated puzzles for a given seed.
    std::uint64_t h = seed ^ 0x51A7E5EED0000000ull;
    // Adding 1 to the language turns the -1 of a Sudoku into 0 rather than a huge unsigned number.
    for (std::uint64_t v : {(std::uint64_t)kind, (std::uint64_t)(language + 1), (std::uint64_t)difficulty, (std::uint64_t)index}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    }
    return h;
}

// Two word puzzles in three carry a hidden word, which the game keeps one time in 0.37.
bool hasSpellout(int index) { return index % 3 != 2; }

int countAt(const PuzzleGenOptions& options, int difficulty) { return difficulty == 0 ? options.easyCount : options.count; }

// An index of kIdsPerDifficulty or more would run into the ids of the next difficulty.
void checkCounts(const PuzzleGenOptions& options) {
    for (int n : {options.count, options.easyCount})
        if (n < 0 || n > (int)kIdsPerDifficulty)
            throw std::invalid_argument("puzzle counts must lie in 0-" + std::to_string(kIdsPerDifficulty));
}

} // namespace

std::uint32_t firstPuzzleId(PuzzleKind kind, int difficulty) {
    // Kind 1 starts at id 0, and kind 2 at difficulty 3 starts at kIdsPerType + 3 *
    // kIdsPerDifficulty. The language plays no part, so the banks of different languages use the
    // same ids.
    return ((std::uint32_t)kind - 1) * kIdsPerType + (std::uint32_t)difficulty * kIdsPerDifficulty;
}

std::vector<BankPuzzle> generateSudokuPuzzles(const PuzzleGenOptions& options) {
    checkCounts(options);
    using G = SudokuGrade;
    std::vector<BankPuzzle> out;
    for (int d = 0; d < 4; ++d)
        for (int i = 0; i < countAt(options, d); ++i) {
            const std::uint64_t seed = puzzleSeed(options.seed, PuzzleKind::Sudoku, -1, d, i);
            SudokuRecord r;
            switch (d) {
            case 0: r = generateSudoku(6, G::BlockSingles, G::BlockSingles, seed); break;
            case 1:
                // Indexes 3, 7, 11 and so on get the small grid, so one in four of this difficulty
                // has side 6 instead of 9.
                r = i % 4 == 3 ? generateSudoku(6, G::Singles, G::Singles, seed)
                               : generateSudoku(9, G::BlockSingles, G::Singles, seed);
                break;
            case 2: r = generateSudoku(9, G::Intersections, G::Intersections, seed); break;
            default: r = generateSudoku(9, G::Advanced, G::Advanced, seed); break;
            }
            out.push_back({firstPuzzleId(PuzzleKind::Sudoku, d) + (std::uint32_t)i, kAnyLanguage, (std::uint8_t)d, std::move(r)});
        }
    return out;
}

std::vector<BankPuzzle> generateWordsearchPuzzles(const WordLists& lists, const PuzzleGenOptions& options) {
    checkCounts(options);
    // This also keeps the modulo below from dividing by zero.
    if (lists.themes.empty()) throw std::runtime_error("wordsearch: no themes");
    // Weights and blocklist are built once and shared by the puzzles of this language. The weights
    // come from all the themes, not just the one a puzzle uses.
    const LetterWeights weights = letterWeights(lists.themes);
    const Blocklist blocklist(lists.blocklist, lists.foreignReadings);
    std::vector<BankPuzzle> out;
    for (int d = 0; d < 4; ++d)
        for (int i = 0; i < countAt(options, d); ++i) {
            // Themes in turn, starting at a different one for each difficulty.
            const WordTheme& theme = lists.themes[(size_t)(i + d * 3) % lists.themes.size()];
            const std::uint64_t seed = puzzleSeed(options.seed, PuzzleKind::Wordsearch, lists.gameLanguage, d, i);
            out.push_back({firstPuzzleId(PuzzleKind::Wordsearch, d) + (std::uint32_t)i, (std::int8_t)lists.gameLanguage,
                           (std::uint8_t)d, generateWordsearch(theme, weights, blocklist, d, seed)});
        }
    return out;
}

// With 20 themes, index 0 at difficulty 1 takes theme 8, where the Wordsearch takes theme 3. The
// kind in the seed sets the two types apart even at the same index.
std::vector<BankPuzzle> generateFitwordPuzzles(const WordLists& lists, const PuzzleGenOptions& options) {
    checkCounts(options);
    if (lists.themes.empty()) throw std::runtime_error("fitword: no themes");
    const Blocklist blocklist(lists.blocklist, lists.foreignReadings);
    std::vector<BankPuzzle> out;
    for (int d = 0; d < 4; ++d)
        for (int i = 0; i < countAt(options, d); ++i) {
            // Themes in turn, as the Wordsearch takes them but from another one, so that the two
            // puzzles of a theme are not dealt side by side.
            const WordTheme& theme = lists.themes[(size_t)(i + d * 3 + 5) % lists.themes.size()];
            const std::uint64_t seed = puzzleSeed(options.seed, PuzzleKind::Fitword, lists.gameLanguage, d, i);
            out.push_back({firstPuzzleId(PuzzleKind::Fitword, d) + (std::uint32_t)i, (std::int8_t)lists.gameLanguage, (std::uint8_t)d,
                           generateFitword(theme, lists.spellouts, blocklist, d, hasSpellout(i), seed)});
        }
    return out;
}

// Needs no themes, since it works from the clue list. A spell-out is asked for at indexes 0, 1, 3
// and 4, but not at 2 and 5.
std::vector<BankPuzzle> generateCrosswordPuzzles(const WordLists& lists, const PuzzleGenOptions& options) {
    checkCounts(options);
    const Blocklist blocklist(lists.blocklist, lists.foreignReadings);
    std::vector<BankPuzzle> out;
    for (int d = 0; d < 4; ++d)
        for (int i = 0; i < countAt(options, d); ++i) {
            const std::uint64_t seed = puzzleSeed(options.seed, PuzzleKind::Crossword, lists.gameLanguage, d, i);
            out.push_back({firstPuzzleId(PuzzleKind::Crossword, d) + (std::uint32_t)i, (std::int8_t)lists.gameLanguage, (std::uint8_t)d,
                           generateCrossword(lists.clues, lists.spellouts, blocklist, d, hasSpellout(i), seed)});
        }
    return out;
}

// The Sudokus come ready-made from the caller and are copied in, so banks built from the same list
// hold the same ones.
GeneratedBank generatePuzzleBank(const WordLists& lists, const std::vector<BankPuzzle>& sudoku,
                                 const PuzzleGenOptions& options) {
    // Index order is type order, then difficulty: the puzzles a deal looks for lie together.
    std::vector<BankPuzzle> puzzles = generateCrosswordPuzzles(lists, options);
    for (const std::vector<BankPuzzle>& more : {generateWordsearchPuzzles(lists, options), generateFitwordPuzzles(lists, options)})
        puzzles.insert(puzzles.end(), more.begin(), more.end());
    puzzles.insert(puzzles.end(), sudoku.begin(), sudoku.end());
    // Language 1 gives "puz_fr.lql"; gameLanguage must be 0 to 7, as it indexes the table.
    return {std::string("puz_") + kGameLanguages[lists.gameLanguage].code + ".lql", writePuzzleBank(puzzles)};
}

std::vector<GeneratedBank> generatePuzzleBanks(const std::string& wordsDir, const PuzzleGenOptions& options) {
    // Checked before the word lists are read, so a bad count fails at once.
    checkCounts(options);
    std::vector<WordLists> lists;
    std::string problems;
    std::set<std::string> told;  // the blocklist's problems come with every language
    for (int language = 0; language < 8; ++language) {
        // Problems are gathered over all the languages and thrown together, so one run shows the
        // whole list.
        lists.push_back(readWordLists(wordsDir, language));
        for (const WordListProblem& p : lists.back().problems)
            if (told.insert(describeProblem(p)).second) problems += describeProblem(p) + "\n";
    }
    if (!problems.empty()) throw std::runtime_error("the word lists have problems:\n" + problems);

    const std::vector<BankPuzzle> sudoku = generateSudokuPuzzles(options);
    std::vector<GeneratedBank> banks;
    for (const WordLists& language : lists) banks.push_back(generatePuzzleBank(language, sudoku, options));
    return banks;
}

} // namespace qtools
