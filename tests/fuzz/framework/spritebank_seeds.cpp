// Seeds of spritebank_fuzz: banks from the builder in every chunk layout, and a small font.
#include <random>

#include "qtools/font_builder.h"
#include "qtools/sprite_bank.h"
#include "qtools/sprite_builder.h"
#include "seed_writer.h"

namespace {

// Draws small noisy pictures, builds one bank of three sprites from them and writes it in three
// file layouts, then writes a second bank holding a font sprite. The fixed generator seed repeats
// the same pictures on every run. A picture's outermost pixels stay as the image was created.
qtools::Image picture(unsigned w, unsigned h, std::mt19937& rng) {
    qtools::Image im(w, h);
    for (unsigned y = 1; y + 1 < h; ++y)
        for (unsigned x = 1; x + 1 < w; ++x) {
            std::uint8_t* p = im.at(x, y);
            p[0] = (std::uint8_t)rng();
            p[1] = (std::uint8_t)(x * 9);
            p[2] = (std::uint8_t)(y * 7);
            p[3] = (x + y) % 5 ? 255 : 90;
        }
    return im;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::mt19937 rng(5);
    std::vector<qtools::SpriteSource> sprites(3);
    const char* names[] = {"wii_button", "wii_pointer", "Dot"};
    for (int s = 0; s < 3; ++s) {
        sprites[s].name = names[s];
        for (int f = 0; f <= s; ++f) {
            qtools::FrameSource frame;
            // Sprite s has s + 1 frames; the largest, at s = 2 and f = 2, is 30 by 19, more than
            // one 16-pixel page holds.
            frame.image = picture(6 + 9 * s + 3 * f, 5 + 7 * s, rng);
            // The second frame goes without a mask, so the bank mixes both kinds.
            frame.mask = f != 1;
            frame.offsetX = (std::uint32_t)f;
            frame.totalW = f ? 40 : 0;
            sprites[s].frames.push_back(frame);
        }
        sprites[s].hotSpots.push_back({"centre", 3, 2});
    }
    qtools::BankBuildOptions options;
    options.maxPageSize = 16;
    qtools::SpriteBankRecords bank = qtools::buildSpriteBank(sprites, options);

    bool ok = quorlinfuzz::writeSeed(argv[1], "bank", qtools::writeSpriteBankFile(bank));
    qtools::BankFileLayout old;
    old.version1Header = old.oldFrames = old.oldCells = true;
    // &= does not short-circuit, so the later seeds are still tried after a failed write.
    ok &= quorlinfuzz::writeSeed(argv[1], "bank_old_layouts", qtools::writeSpriteBankFile(bank, old));
    qtools::BankFileLayout unknown;
    // The default layout must list at least three chunks for this position to exist.
    unknown.chunks.insert(unknown.chunks.begin() + 3, "JUNK");
    ok &= quorlinfuzz::writeSeed(argv[1], "bank_unknown_chunk", qtools::writeSpriteBankFile(bank, unknown));

    qtools::SpriteBankRecords font = qtools::buildSpriteBank({qtools::buildFontSprite({"font8", "DejaVuSans.ttf", 8})});
    ok &= quorlinfuzz::writeSeed(argv[1], "font", qtools::writeSpriteBankFile(font));
    return ok ? 0 : 1;
}
