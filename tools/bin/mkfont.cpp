// mkfont: a sprite bank holding one font sprite rendered from a TrueType face.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bank_output.h"
#include "qtools/font_builder.h"

namespace {

// Renders one TrueType face into a sprite bank that holds just that font. main fills a FontSpec
// and the bank options from the command line, qtools::buildFontSprite and buildSpriteBank turn
// them into bank records and page images, and writeBankOutputs gets both with the output path.
// Nothing is rendered until the whole command line has been accepted; a bad one ends with 2, a
// failure while building or writing with 1.
const char kHelp[] =
    "usage: mkfont --name NAME --face FILE --size PX [options] OUTPUT\n"
    "\n"
    "Renders the TrueType face FILE at PX pixels per em into the font sprite NAME, alone in\n"
    "the sprite bank OUTPUT. Its 256 glyphs hold the bytes 0x21 to 0xFF (ISO-8859-1, with the\n"
    "Windows-1252 letters and marks at 0x80 to 0x9F) in the order bitmap fonts read them.\n"
    "A bare face name is also looked for in /usr/share/fonts/truetype/dejavu.\n"
    "Several fonts, or fonts and pictures, go in one bank through mkspritebank's font lines.\n"
    "\n"
    "  --bold          embolden a face that is not bold itself\n"
    "  --italic        slant a face that is not italic itself\n"
    "  --page SIDE     largest page side, 16..1024 (default 512)\n"
    "  --preview DIR   also write every page, untiled, as DIR/page_NN.png\n"
    "  --help          this text\n";

// Reads a whole decimal number of at most 65535 and leaves out untouched on failure. An empty
// text, trailing letters ("12px") and "-1", which strtoul wraps to a huge value, are refused; 0 is
// let through.
bool number(const char* text, unsigned& out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v > 65535) return false;
    out = (unsigned)v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qtools::FontSpec font;
    qtools::BankBuildOptions options;
    std::string output, previewDir;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // An option that needs a value but stands last matches none of the value branches and ends
        // up reported as unknown.
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(a, "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (!std::strcmp(a, "--bold")) {
            font.bold = true;
        } else if (!std::strcmp(a, "--italic")) {
            font.italic = true;
        } else if (!std::strcmp(a, "--name") && hasValue) {
            font.name = argv[++i];
        } else if (!std::strcmp(a, "--face") && hasValue) {
            font.face = argv[++i];
        } else if (!std::strcmp(a, "--preview") && hasValue) {
            previewDir = argv[++i];
        } else if ((!std::strcmp(a, "--size") || !std::strcmp(a, "--page")) && hasValue) {
            // The third character tells the two apart: "--size" has 's' there and "--page" has
            // 'p'.
            unsigned& target = a[2] == 's' ? font.size : options.maxPageSize;
            if (!number(argv[++i], target)) {
                std::fprintf(stderr, "mkfont: bad number for %s\n", a);
                return 2;
            }
        } else if (a[0] == '-' && a[1]) {
            std::fprintf(stderr, "mkfont: unknown option %s (see --help)\n", a);
            return 2;
        } else if (output.empty()) {
            output = a;
        } else {
            std::fputs(kHelp, stderr);
            return 2;
        }
    }
    // This is also where --size 0 is turned down, since number accepts it.
    if (font.name.empty() || font.face.empty() || !font.size || output.empty()) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    try {
        std::vector<qtools::Image> pages;
        // The bank is built from a list of one sprite. pages is filled along the way and holds the
        // images for the preview; previewDir stays empty when --preview wasn't given.
        qtools::SpriteBankRecords bank = qtools::buildSpriteBank({qtools::buildFontSprite(font)}, options, &pages);
        writeBankOutputs(bank, pages, output, previewDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkfont: %s\n", e.what());
        return 1;
    }
    return 0;
}
