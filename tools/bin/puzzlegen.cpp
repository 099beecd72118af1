// puzzlegen: the eight puzzle banks of the sample disc from the word sources and a seed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "qtools/puzzle_generator.h"

namespace {

// The limit of 125 is written out here, while the option parser takes its limit from
// kIdsPerDifficulty; the two must agree.
const char kUsage[] =
    "usage: puzzlegen [options] WORDS_DIR OUT_DIR\n"
    "\n"
    "Writes the puzzle banks OUT_DIR/puz_<code>.lql of the eight game languages (uken, fr, it,\n"
    "de, es, nl, usen, caen) from the word sources of WORDS_DIR: the themes <code>/<theme>.txt,\n"
    "the clue list <code>/clues.txt, the spell-out words <code>/spellouts.txt, and the\n"
    "blocklists blocklist.txt (shared) and <code>/blocklist.txt. Each bank holds the same Sudoku\n"
    "puzzles (unique solutions, graded by the techniques they need), Wordsearch and Fitword\n"
    "puzzles of its language's themes and Crosswords of its clues (graded by size, words and\n"
    "crossings), two word puzzles in three with a spell-out word; no grid shows a blocked word\n"
    "in a direction the player reads it (but inside a longer word of the puzzle, as that word\n"
    "reads). The same sources, seed and counts give the same bytes. A source with a problem is\n"
    "named with its line, and nothing is written.\n"
    "\n"
    "options:\n"
    "  --seed N        the seed of every puzzle (default 1)\n"
    "  --count N       puzzles of each type at difficulties 1, 2 and 3 (default 30, at most 125)\n"
    "  --easy-count N  puzzles of each type at difficulty 0 (default 15, at most 125)\n"
    "  --help          this text\n";

// Takes a whole unsigned number. A leading minus is refused because strtoull accepts one and wraps
// the value, so "-1" would become 18446744073709551615. The output may be written even when the
// answer is false, so callers use it only after true.
bool parseNumber(const char* text, unsigned long long& out) {
    if (!*text) return false;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return *end == '\0' && text[0] != '-';
}

} // namespace

int main(int argc, char** argv) {
    qtools::PuzzleGenOptions options;
    std::string words, out;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        unsigned long long n = 0;
        if (!std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--seed") && i + 1 < argc) {
            if (!parseNumber(argv[++i], n)) {
                std::fprintf(stderr, "puzzlegen: --seed takes a number\n");
                return 2;
            }
            options.seed = n;
        } else if ((!std::strcmp(a, "--count") || !std::strcmp(a, "--easy-count")) && i + 1 < argc) {
            // The range is tested while the number is still 64 bits wide, so the later conversion
            // to int cannot cut a huge value down to a small one that looks valid.
            if (!parseNumber(argv[++i], n) || n > qtools::kIdsPerDifficulty) {
                std::fprintf(stderr, "puzzlegen: %s takes a number from 0 to %u\n", a, (unsigned)qtools::kIdsPerDifficulty);
                return 2;
            }
            (!std::strcmp(a, "--count") ? options.count : options.easyCount) = (int)n;
        } else if (a[0] == '-' && a[1]) {
            std::fprintf(stderr, "puzzlegen: unknown option %s\n%s", a, kUsage);
            return 2;
        } else if (words.empty()) {
            // Paths are taken by position: the first fills the source folder and the second the
            // output folder. Options may stand before, between or after them.
            words = a;
        } else if (out.empty()) {
            out = a;
        } else {
            std::fprintf(stderr, "puzzlegen: one word folder and one output folder, please\n%s", kUsage);
            return 2;
        }
    }
    // The output folder is filled only after the word folder, so this one test catches either path
    // missing.
    if (out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        // All the banks are built in memory before the output folder is touched. A source problem
        // thrown from here therefore leaves existing banks as they were.
        std::vector<qtools::GeneratedBank> banks = qtools::generatePuzzleBanks(words, options);
        // Creates missing parent folders too, and an existing folder is no error.
        std::filesystem::create_directories(out);
        for (const qtools::GeneratedBank& bank : banks) {
            std::string path = (std::filesystem::path(out) / bank.fileName).string();
            // Binary mode keeps the bank's bytes exact, and truncation removes the tail of a
            // longer file of the same name.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write((const char*)bank.bytes.data(), (std::streamsize)bank.bytes.size());
            // Closing flushes the last buffered bytes, so it has to come before the state is
            // tested; a disk that fills up on those bytes would otherwise go unnoticed.
            file.close();
            // The throw ends the loop: banks written earlier stay on disk, and the later ones are
            // not attempted.
            if (!file) throw std::runtime_error(path + ": cannot be written");
            std::printf("%s: %zu bytes\n", path.c_str(), bank.bytes.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "puzzlegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
