// mkspritebank: a sprite bank from the text that describes it.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bank_output.h"
#include "qtools/sprite_description.h"

namespace {

// Builds a sprite bank from a text description. main takes an optional preview folder and exactly
// two paths; qtools::loadBankDescription reads the first into sprites and bank options,
// buildSpriteBank makes records and page images of them, and writeBankOutputs stores these under
// the second path. Unlike the font tool's, the page size comes from the description and not from
// an option.
const char kHelp[] =
    "usage: mkspritebank [--preview DIR] DESCRIPTION OUTPUT\n"
    "\n"
    "Builds the sprite bank OUTPUT (for example wii/fe.LSB) from DESCRIPTION, a text of\n"
    "statements, one a line (\"#\" starts a comment, quotes hold blanks):\n"
    "\n"
    "  page SIDE                                  largest page side, 16..1024 (default 512)\n"
    "  sprite NAME [size W H] [notrim] [mask]     starts a sprite\n"
    "  frame FILE [size W H] [at X Y] [total W H] [mask] [with NAME=VALUE...]\n"
    "                                             a PNG or SVG frame of that sprite\n"
    "  hotspot NAME X Y                           a named point of that sprite\n"
    "  font NAME face FILE size PX [bold] [italic]\n"
    "                                             a font sprite from a TrueType face\n"
    "  for NAME... in VALUE... / end              repeats the lines between, {{NAME}} in them\n"
    "                                             standing for each value (or group) in turn\n"
    "\n"
    "Pictures are found beside DESCRIPTION. An SVG frame is rendered at its size, else the\n"
    "sprite's, else its own. An SVG whose text holds {{NAME}} is a template: {{width}} and\n"
    "{{height}} become its size, other names the values given with `with`, and {{width-4}}\n"
    "and the like work the sum out.\n"
    "\n"
    "  --preview DIR   also write every page, untiled, as DIR/page_NN.png\n"
    "  --help          this text\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string previewDir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--preview") && i + 1 < argc) {
            previewDir = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1]) {
            std::fprintf(stderr, "mkspritebank: unknown option %s (see --help)\n", argv[i]);
            return 2;
        } else {
            args.push_back(argv[i]);
        }
    }
    // Paths are counted only after the loop, so options may stand before, between or after them.
    // The first is the description and the second the output.
    if (args.size() != 2) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    try {
        // Has to come first, since it supplies both the sprites and the options of the build. Its
        // exceptions land in the same handler as those of the later steps, so a bad description
        // ends with status 1 before writeBankOutputs is reached.
        qtools::BankDescription description = qtools::loadBankDescription(args[0]);
        std::vector<qtools::Image> pages;
        // pages is an extra result: the bank's page images, which writeBankOutputs needs beside
        // the records for the preview.
        qtools::SpriteBankRecords bank = qtools::buildSpriteBank(description.sprites, description.options, &pages);
        writeBankOutputs(bank, pages, args[1], previewDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkspritebank: %s\n", e.what());
        return 1;
    }
    return 0;
}
