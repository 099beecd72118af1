// mkdisc: makes the sample disc folder from the sources in disc/.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <exception>
#include <string>

#include "qtools/disc_builder.h"
#include "qtools/file_bytes.h"
#include "two_paths.h"

namespace {

void usage(FILE* to) {
    fprintf(to,
            "usage: mkdisc [options] SOURCES DISC\n"
            "Makes the disc folder DISC (wii/..., save/..., HomeButton/) from the disc sources in\n"
            "SOURCES (the repository's disc/ folder): text tables from text/, sound effects and\n"
            "music from the recipes in audio/, logo movies from movies/, the save banner and icon\n"
            "from save/, sprite banks from banks/ (and the SVG templates in templates/), fonts\n"
            "from fonts/fonts.txt, puzzle banks from the word lists in words/ (seed 1), and the\n"
            "drive's probe file. Only files whose sources changed are made\n"
            "again (stamps are kept in DISC.stamps); the same sources always give the same bytes.\n"
            "  --jobs N        run N steps at once (default: one per processor)\n"
            "  --force         make every file again\n"
            "  --preview DIR   also write what was made to look at or listen to (sounds as WAV,\n"
            "                  movie pictures, the banner and the banks' pages as PNG)\n"
            "  --verbose       name every file made\n"
            "  --help          this text\n");
}

// The program's own bytes: a new mkdisc may make different files from the same sources.
std::string selfIdentity() {
    qtools::Bytes self;
    if (!qtools::readFileBytes("/proc/self/exe", self)) return "unknown";
    char hex[17];
    snprintf(hex, sizeof hex, "%016llx", (unsigned long long)qtools::contentHash(self.data(), self.size()));
    return hex;
}

} // namespace

int main(int argc, char** argv) {
    qtools::DiscBuildOptions options;
    bool verbose = false;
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
        } else if (!strcmp(a, "--jobs") || !strcmp(a, "--preview")) {
            if (i + 1 >= argc) {
                fprintf(stderr, "mkdisc: %s wants a value\n", a);
                return 2;
            }
            const char* v = argv[++i];
            if (!strcmp(a, "--preview")) {
                options.previewDir = v;
            } else {
                char* end = nullptr;
                long n = strtol(v, &end, 10);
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
        if (verbose || line.rfind("error: ", 0) == 0) fprintf(stderr, "mkdisc: %s\n", line.c_str());
    };
    const auto start = std::chrono::steady_clock::now();
    qtools::DiscBuildResult result;
    try {
        result = qtools::buildDisc(options);
    } catch (const std::exception& e) {
        fprintf(stderr, "mkdisc: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fprintf(stderr, "mkdisc: %s: %zu made, %zu unchanged, %zu removed, %zu failed (%.1f s)\n", options.output.c_str(),
            result.made, result.kept, result.removed, result.errors.size(), seconds);
    return result.errors.empty() ? 0 : 1;
}
