// mksaveimage: turns a picture into one of the save banner's disc files.
#include <stdio.h>
#include <string.h>

#include <exception>

#include "qtools/save_banner.h"
#include "two_paths.h"

namespace {

// Converts one picture into a save banner or, with --icon, an icon frame, and writes the bytes to
// the output file. main gathers the flag and two paths, loads the picture at the size that the
// chosen kind needs, and passes it to the matching writer. Exit status 2 means a bad command line,
// 1 a picture or output that failed.
void usage(FILE* to) {
    fprintf(to,
            "usage: mksaveimage [--icon] PICTURE OUTPUT\n"
            "Writes the save banner (save/save_banner.tpl.bin, 192 x 64) or, with --icon, a frame of\n"
            "the save icon (save/save_icon_0N.tpl.bin, 48 x 48) from a picture: a PNG of exactly\n"
            "that size, or an SVG rendered at it.\n"
            "  --icon             write an icon frame\n"
            "  --help             this text\n");
}

} // namespace

int main(int argc, char** argv) {
    bool icon = false;
    const char* paths[2] = {nullptr, nullptr};
    int npaths = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!strcmp(a, "--help") || !strcmp(a, "-h")) {
            usage(stdout);
            return 0;
        } else if (!strcmp(a, "--icon")) {
            icon = true;
        } else if (!takePath("mksaveimage", a, paths, npaths, usage)) {
            return 2;
        }
    }
    if (!bothPaths(npaths, usage)) return 2;
    try {
        // The flag picks the size and the writer together; the two must stay paired, as the icon
        // is square and the banner is not.
        qtools::Bytes out =
            icon ? qtools::writeSaveIcon(qtools::loadPicture(paths[0], qtools::kSaveIconSide, qtools::kSaveIconSide))
                 : qtools::writeSaveBanner(
                       qtools::loadPicture(paths[0], qtools::kSaveBannerWidth, qtools::kSaveBannerHeight));
        // Opened only after the conversion has succeeded, so a bad picture leaves an existing
        // output file as it was.
        FILE* f = fopen(paths[1], "wb");
        // fclose belongs in the test because buffered bytes may reach the disk only then, and a
        // full disk would otherwise go unnoticed.
        if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
            fprintf(stderr, "mksaveimage: cannot write %s\n", paths[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "mksaveimage: %s: %s\n", paths[0], e.what());
        return 1;
    }
    return 0;
}
