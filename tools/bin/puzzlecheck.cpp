// puzzlecheck: holds puzzle banks to every limit the game relies on, reading them with the
// game's own reader.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "puzzle_check.h"
#include "qtools/puzzle_bank.h"
#include "qtools/word_lists.h"
#include "sdk/host.h"

namespace {

// The limits and defaults appear here as plain text, so a change to a limit that the checks use
// must be made in this text as well.
const char kUsage[] =
    "usage: puzzlecheck [options] BANK...\n"
    "\n"
    "Checks each puzzle bank (puz_<code>.lql) as the game reads it: the game must keep the bank\n"
    "and load every puzzle; ids are unique and below 2016; Sudoku grids are 6x6 (at difficulties 0\n"
    "and 1 only) or 9x9, with a valid solution that the givens agree with and lead to alone;\n"
    "Wordsearch grids have at most 255 cells and 255 trail cells, 1 to 127 words (at least 4 at\n"
    "difficulty 0) of 3 or more letters, each on a straight trail that spells it, no two words\n"
    "ending in the same two cells, no word readable anywhere else either way, and only the\n"
    "language's letters; Fitword and Crossword grids hold words of the language's keyboard, each\n"
    "once, crossing letters agreeing, every run of letters one word, one connected shape, each\n"
    "word crossing another; a Fitword has at most 15x18 and 255 cells, 1 to 24 words sorted by\n"
    "length, a title, a word list that fits its panel, one solution only, every down word\n"
    "droppable; a Crossword at most 13x13, clues, words in the order of their first cells, an\n"
    "across word; both a saved state of at most 210 bytes, a spell-out word of 4 to 10 letters\n"
    "spelled by its cells, and at difficulty 0 words enough for the Fast and Fun deal; no grid\n"
    "shows a blocked word in a direction the player reads (a Wordsearch every line both ways,\n"
    "a Fitword and a Crossword across and down), but inside a longer word of the puzzle as\n"
    "that word reads; and each type has enough puzzles at each difficulty, a third of the\n"
    "word puzzles with a spell-out word. Every failure names the puzzle and the rule. Exit\n"
    "status 0 when every bank passes, 1 otherwise.\n"
    "\n"
    "options:\n"
    "  --language CODE     the banks' language (uken, fr, it, de, es, nl, usen, caen); by\n"
    "                      default the code in each file's name\n"
    "  --min-count N       puzzles of each type needed at difficulties 1-3 (default 20)\n"
    "  --min-easy-count N  and at difficulty 0 (default 10)\n"
    "  --blocklists DIR    the words no grid may show, from the word sources' folder DIR\n"
    "                      (disc/words): DIR/blocklist.txt for every bank and\n"
    "                      DIR/<code>/blocklist.txt for a bank of that language, with its\n"
    "                      readers' foreign readings (read back inside a word, no reading)\n"
    "  --blocklist FILE    more words no grid of any bank may show (may be repeated); without\n"
    "                      either option grids are not searched for blocked words\n"
    "  --coverage          also print each bank's puzzles by type and difficulty, and its\n"
    "                      spell-outs\n"
    "  --help              this text\n";

#if defined(QUORLIN_ASAN)
// The address sanitizer's start; it must come before any instrumented code runs. A second call
// does nothing.
extern "C" void __asan_init();
#endif

// Stands in for the platform's report output so that its text does not mix with the findings
// printed on standard output.
void dropReport(const char*) {}

// The console platform starts at the program's first allocation, which may come before main:
// it is told from the program's pre-initialisation, ahead of everything, to stay headless, and
// its start-up report is dropped.
void settlePlatform(int, char**, char**) {
#if defined(QUORLIN_ASAN)
    __asan_init();
#endif
    sdkhost::config().headless = true;
    sdkhost::setReportSink(dropReport);
}
// The ELF start-up code calls the pointers in .preinit_array before any constructor of the program
// or its shared libraries. Nothing refers to this pointer by name, so the used attribute is what
// keeps it in the program.
__attribute__((section(".preinit_array"), used)) void (*const s_settlePlatform)(int, char**, char**) = settlePlatform;

// A list of blocked words, and its foreign readings when asked; problems are appended.
std::vector<std::string> readList(const std::filesystem::path& path, std::vector<qtools::WordListProblem>& problems,
                                  std::vector<std::string>* foreign = nullptr) {
    // Binary mode keeps the file's bytes as they are, line ends included, for the readers below to
    // interpret.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator make this a string definition; without them
    // it would be parsed as a function declaration.
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened sets the stream's fail state, while reading through buffer
    // iterators to the end leaves that state alone, so an ordinary end of file is not reported.
    // The readers below still run after a failure, on an empty text, and the caller stops on the
    // problem recorded here.
    if (!in) problems.push_back({path.string(), 0, "is missing or cannot be read"});
    if (foreign) *foreign = qtools::readForeignReadings(utf8, path.string(), problems);
    return qtools::readBlocklist(utf8, path.string(), problems);
}

// Prints the problems; true when there are none.
bool told(const std::vector<qtools::WordListProblem>& problems) {
    // Prints the whole list before answering, so that one run shows all the problems gathered so
    // far.
    for (const qtools::WordListProblem& p : problems) std::fprintf(stderr, "puzzlecheck: %s\n", qtools::describeProblem(p).c_str());
    return problems.empty();
}

// Reads a whole decimal count from 0 to 100000, leaving out untouched on refusal. "12x" is refused
// because parsing stops at the x, and a number too big for long comes back as the largest long,
// which the upper limit refuses. The test for an empty text is needed because strtol would give 0
// with nothing left over.
bool parseCount(const char* text, int& out) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 0 || n > 100000) return false;
    out = (int)n;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qcheck::Options options;
    std::vector<std::string> banks;
    bool coverage = false;
    // An option that takes a value matches only while another word follows it. As the last word of
    // the command line it falls through to the unknown option branch.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--language") && i + 1 < argc) {
            // A negative answer means an unknown code. It must stop the run here, because a
            // negative language in the options makes checkBank take the language from the file
            // name.
            options.language = qtools::gameLanguageOfCode(argv[++i]);
            if (options.language < 0) {
                std::fprintf(stderr, "puzzlecheck: %s is not a language code\n", argv[i]);
                return 2;
            }
        } else if ((!std::strcmp(a, "--min-count") || !std::strcmp(a, "--min-easy-count")) && i + 1 < argc) {
            // The option word itself picks the field to fill: --min-count writes minCount and
            // --min-easy-count writes minEasyCount. The pointer a still holds the option after i
            // has moved on, so the message names the option and not its value.
            if (!parseCount(argv[++i], !std::strcmp(a, "--min-count") ? options.minCount : options.minEasyCount)) {
                std::fprintf(stderr, "puzzlecheck: %s takes a count\n", a);
                return 2;
            }
        } else if (!std::strcmp(a, "--blocklist") && i + 1 < argc) {
            std::vector<qtools::WordListProblem> problems;
            const std::vector<std::string> words = readList(argv[++i], problems);
            // The words are added to the list and do not replace it, so repeated options build one
            // list that applies to all the banks.
            options.blocklist.insert(options.blocklist.end(), words.begin(), words.end());
            if (!told(problems)) return 2;
        } else if (!std::strcmp(a, "--blocklists") && i + 1 < argc) {
            const std::filesystem::path dir = argv[++i];
            std::vector<qtools::WordListProblem> problems;
            // One problem list serves the shared file and the language files, so a single run can
            // name the faults of all nine files before stopping.
            const std::vector<std::string> shared = readList(dir / qtools::kBlocklistFile, problems);
            options.blocklist.insert(options.blocklist.end(), shared.begin(), shared.end());
            // All eight language folders are read whichever banks were named, so a missing list
            // for an unused language also ends the run. Keeping the lists apart by language lets
            // checkBank add just the one that belongs to its bank.
            for (int language = 0; language < 8; ++language) {
                const std::vector<std::string> own = readList(dir / qtools::kGameLanguages[language].code / qtools::kBlocklistFile, problems,
                                                              &options.languageForeignReadings[language]);
                std::vector<std::string>& into = options.languageBlocklists[language];
                into.insert(into.end(), own.begin(), own.end());
            }
            if (!told(problems)) return 2;
        } else if (!std::strcmp(a, "--coverage")) {
            coverage = true;
        } else if (a[0] == '-' && a[1]) {
            // The test of the second character lets a lone "-" through as a bank name; any other
            // word starting with a dash that got this far is refused.
            std::fprintf(stderr, "puzzlecheck: unknown option %s\n%s", a, kUsage);
            return 2;
        } else {
            banks.push_back(a);
        }
    }
    if (banks.empty()) {
        std::fputs(kUsage, stderr);
        // Status 2 marks a command line or word list that cannot be used, as distinct from 1 for a
        // bank that fails its checks.
        return 2;
    }
    bool good = true;
    for (const std::string& bank : banks) {
        qcheck::Report report = qcheck::checkBank(bank, options);
        // Once checkBank has started on a file it leaves the report sink null when it returns, so
        // the dropping sink is put back before anything else can report.
        sdkhost::setReportSink(dropReport);
        for (const qcheck::Problem& p : report.problems) std::printf("%s\n", qcheck::describe(report, p).c_str());
        if (coverage) std::printf("%s\n", qcheck::coverage(report).c_str());
        if (report.problems.empty()) std::printf("%s: %d puzzles, all good\n", bank.c_str(), report.puzzles);
        // Failures accumulate: a good bank after a bad one cannot turn the result back to true,
        // and the remaining banks are still checked.
        good &= report.problems.empty();
    }
    return good ? 0 : 1;
}
