// bank_hash: the puzzle banks' bytes for a fixed seed, whatever compiler built the generators.
//
// Makes the banks of every language folder in WORDS_DIR (a frozen copy of word sources kept
// beside this file, so that editing the disc's lists leaves it alone) with a fixed seed and
// counts, and compares a hash of their bytes with the value below. The test command runs it in
// the GCC builds and in the clang fuzz build: a generator whose output depends on what the
// language leaves to the compiler (the order of a call's arguments, say) makes the two differ.
// After a deliberate change to the generators, the new value is the one this prints, once both
// builds print the same.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "qtools/puzzle_bank.h"
#include "qtools/puzzle_generator.h"
#include "qtools/word_lists.h"

namespace {

constexpr std::uint64_t kExpected = 0xE7E83B314FFF667Eull;

// FNV-1a, 64 bits: simple, and the same everywhere.
std::uint64_t fnv1a(const qtools::Bytes& bytes, std::uint64_t h = 0xCBF29CE484222325ull) {
    for (std::uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bank_hash WORDS_DIR\n");
        return 2;
    }
    qtools::PuzzleGenOptions options;
    options.seed = 7;
    options.count = 8;
    options.easyCount = 4;
    try {
        const std::vector<qtools::BankPuzzle> sudoku = qtools::generateSudokuPuzzles(options);
        std::uint64_t all = 0xCBF29CE484222325ull;
        int banks = 0;
        for (int language = 0; language < 8; ++language) {
            if (!std::filesystem::is_directory(std::filesystem::path(argv[1]) / qtools::kGameLanguages[language].code)) continue;
            const qtools::WordLists lists = qtools::readWordLists(argv[1], language);
            for (const qtools::WordListProblem& p : lists.problems) std::fprintf(stderr, "bank_hash: %s\n", qtools::describeProblem(p).c_str());
            if (!lists.problems.empty()) return 2;
            const qtools::GeneratedBank bank = qtools::generatePuzzleBank(lists, sudoku, options);
            std::printf("%s: %zu bytes, %016" PRIx64 "\n", bank.fileName.c_str(), bank.bytes.size(), fnv1a(bank.bytes));
            all = fnv1a(bank.bytes, all);
            ++banks;
        }
        if (!banks) {
            std::fprintf(stderr, "bank_hash: no language folder in %s\n", argv[1]);
            return 2;
        }
        std::printf("all %d banks: %016" PRIx64 "\n", banks, all);
        if (all != kExpected) {
            std::printf("bank_hash: the banks' hash is not %016" PRIx64 ", which the generators gave before\n", kExpected);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bank_hash: %s\n", e.what());
        return 2;
    }
    return 0;
}
