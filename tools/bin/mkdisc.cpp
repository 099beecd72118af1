// mkdisc: makes the sample disc folder from the sources in disc/.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "qtools/disc_builder.h"
#include "qtools/file_bytes.h"
#include "qtools/puzzle_bank.h"
#include "qtools/run_program.h"
#include "sdk/dvd.h"
#include "two_paths.h"

namespace {

// Builds a disc folder from a source folder and then vets its puzzle banks. main reads the options
// into one DiscBuildOptions, adds a hash of the running program as its generator and hands it to
// qtools::buildDisc; checkPuzzleBanks then runs a separate checker program over the banks found in
// the output and deletes those it does not call good. The order matters, since the check reads
// what the build wrote. After a build the exit status is 0 only if both steps went well, else 1; a
// bad command line gives 2.
void usage(FILE* to) {
    fprintf(to,
            "usage: mkdisc [options] SOURCES DISC\n"
            "Makes the disc folder DISC (wii/..., save/..., HomeButton/) from the disc sources in\n"
            "SOURCES (the repository's disc/ folder): text tables from text/, sound effects and\n"
            "music from the recipes in audio/, logo movies from movies/, the save banner and icon\n"
            "from save/, sprite banks from banks/ (and the SVG templates in templates/), fonts\n"
            "from fonts/fonts.txt, puzzle banks from the word sources in words/ (seed 1), and the\n"
            "drive's probe file, and last the list of the disc's files and their sizes (%s),\n"
            "against which the game checks a disc folder. Only files whose sources changed are made\n"
            "again (stamps are kept in DISC.stamps); the same sources always give the same bytes.\n"
            "Then every puzzle bank goes through the puzzle checker with the blocklists of words/:\n"
            "its coverage (puzzles by type and difficulty, spell-outs) is printed, and a bank that\n"
            "breaks a rule is named with the puzzle and the rule, and removed.\n"
            "  --jobs N        run N steps at once (default: one per processor)\n"
            "  --force         make every file again\n"
            "  --preview DIR   also write what was made to look at or listen to (sounds as WAV,\n"
            "                  movie pictures, the banner and the banks' pages as PNG)\n"
            "  --verbose       name every file made\n"
            "  --puzzle-check PROGRAM  the puzzle checker (default: puzzlecheck beside mkdisc)\n"
            "  --help          this text\n",
            sdkhost::kDiscContentsFile);
}

// The program's own bytes: a new mkdisc may make different files from the same sources.
std::string selfIdentity() {
    qtools::Bytes self;
    // When the program can't read itself the identity is a fixed word, so two different builds of
    // it would then look the same.
    if (!qtools::readFileBytes("/proc/self/exe", self)) return "unknown";
    // Sixteen hex digits for the 64-bit hash, zero padded, and the terminator.
    char hex[17];
    snprintf(hex, sizeof hex, "%016llx", (unsigned long long)qtools::contentHash(self.data(), self.size()));
    return hex;
}

// Every puzzle bank of the disc through the checker, in one run: its lines are printed, and a bank
// it does not call good is removed, so that the disc never holds it and the next run makes it
// again. False when any fails or the checker cannot run.
bool checkPuzzleBanks(const std::string& checker, const std::string& sources, const std::string& disc) {
    namespace fs = std::filesystem;
    std::vector<std::string> args = {checker, "--coverage", "--blocklists", (fs::path(sources) / "words").string()}, banks;
    for (const qtools::GameLanguage& language : qtools::kGameLanguages) {
        const std::string bank = (fs::path(disc) / "wii" / (std::string("puz_") + language.code + ".lql")).string();
        if (fs::exists(bank)) banks.push_back(bank);  // a missing one's step failed, and said why
    }
    // With no bank on the disc the checker isn't started and this counts as success; the failed
    // steps already show in the build's own error list.
    if (banks.empty()) return true;
    args.insert(args.end(), banks.begin(), banks.end());
    // What it says of the banks and of itself, both streams in the order it says it.
    std::vector<std::string> out;
    // Stays -1 if runProgram throws, which is how the test below tells a checker that could not be
    // run from one that ran.
    int status = -1;
    try {
        status = qtools::runProgram(args, qtools::StandardError::intoOutput(), [&](const std::string& line) { out.push_back(line); });
    } catch (const std::runtime_error&) {
    }
    const std::string allGood = " puzzles, all good";
    std::set<std::string> good;  // the banks the checker calls good: "BANK: N puzzles, all good"
    for (const std::string& line : out) {
        // Searching from the right keeps a path that itself holds ": " whole: "/a: b/x.lql: 12
        // puzzles, all good" gives the bank "/a: b/x.lql".
        const size_t colon = line.rfind(": ");
        // The size test must come first, because the subtraction would wrap round for a line
        // shorter than the ending. Lines that pass are only recorded, and the other non-empty ones
        // are printed.
        if (line.size() > allGood.size() && line.compare(line.size() - allGood.size(), allGood.size(), allGood) == 0 && colon != std::string::npos)
            good.insert(line.substr(0, colon));
        else if (!line.empty())
            fprintf(stderr, "mkdisc: %s\n", line.c_str());
    }
    // Without a verdict no bank is deleted: the function returns before the removal loop. A
    // positive exit status isn't looked at, since the banks are judged by their lines alone.
    if (status < 0 || out.empty()) {
        fprintf(stderr, "mkdisc: error: cannot run the puzzle checker %s\n", checker.c_str());
        return false;
    }
    for (const std::string& bank : banks) {
        // The lookup is by exact text, so the checker has to name a bank by the very path it was
        // given in args.
        if (good.count(bank)) continue;
        fprintf(stderr, "mkdisc: error: %s breaks the rules above and is removed\n", bank.c_str());
        // The error_code form keeps a failed removal from throwing, so the remaining banks are
        // still handled.
        std::error_code ec;
        fs::remove(bank, ec);
    }
    return good.size() == banks.size();
}

// The puzzle checker that mkdisc is built with, in its own folder.
std::string besideSelf(const char* program) {
    std::error_code ec;
    // The link leads to the running executable, so /opt/t/mkdisc gives /opt/t/puzzlecheck whatever
    // the current folder is. If it can't be read, the bare program name is returned.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(program) : (self.parent_path() / program).string();
}

} // namespace

int main(int argc, char** argv) {
    qtools::DiscBuildOptions options;
    bool verbose = false;
    // Set before the options are read, so that --puzzle-check simply replaces it.
    std::string checker = besideSelf("puzzlecheck");
    const char* paths[2] = {nullptr, nullptr};
    int npaths = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!strcmp(a, "--help") || !strcmp(a, "-h")) {
            usage(stdout);
            return 0;
        } else if (!strcmp(a, "--force")) {
            options.force = true;
        } else if (!strcmp(a, "--verbose")) {
            verbose = true;
        } else if (!strcmp(a, "--puzzle-check")) {
            if (i + 1 >= argc) {
                fprintf(stderr, "mkdisc: %s wants a value\n", a);
                return 2;
            }
            checker = argv[++i];
        } else if (!strcmp(a, "--jobs") || !strcmp(a, "--preview")) {
            if (i + 1 >= argc) {
                fprintf(stderr, "mkdisc: %s wants a value\n", a);
                return 2;
            }
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with a dash.
            const char* v = argv[++i];
            if (!strcmp(a, "--preview")) {
                options.previewDir = v;
            } else {
                char* end = nullptr;
                long n = strtol(v, &end, 10);
                // *end refuses trailing text such as "8x". An empty value parses as 0 and an
                // overflowing one as the largest long, so the range test catches both.
                if (*end || n < 1 || n > 256) {
                    fprintf(stderr, "mkdisc: --jobs wants 1 to 256\n");
                    return 2;
                }
                options.jobs = (unsigned)n;
            }
        } else if (!takePath("mkdisc", a, paths, npaths, usage)) {
            return 2;
        }
    }
    if (!bothPaths(npaths, usage)) return 2;
    options.sources = paths[0];
    options.output = paths[1];
    options.generator = selfIdentity();
    options.log = [verbose](const std::string& line) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: errors are shown even without --verbose.
        if (verbose || line.rfind("error: ", 0) == 0) fprintf(stderr, "mkdisc: %s\n", line.c_str());
    };
    // A steady clock, so that a change of the system time can't distort the seconds printed; they
    // include the puzzle check.
    const auto start = std::chrono::steady_clock::now();
    qtools::DiscBuildResult result;
    try {
        result = qtools::buildDisc(options);
    } catch (const std::exception& e) {
        fprintf(stderr, "mkdisc: %s\n", e.what());
        return 1;
    }
    // Called on its own line rather than inside the return below, where && would skip it after a
    // failed build step. The banks that were made are thus checked even then.
    const bool banksGood = checkPuzzleBanks(checker, options.sources, options.output);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The removed count is the build's own; banks deleted by checkPuzzleBanks are not in it.
    fprintf(stderr, "mkdisc: %s: %zu made, %zu unchanged, %zu removed, %zu failed (%.1f s)\n", options.output.c_str(),
            result.made, result.kept, result.removed, result.errors.size(), seconds);
    return result.errors.empty() && banksGood ? 0 : 1;
}
