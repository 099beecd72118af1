// Fuzz target: the readers of the disc art's hand-written sources: bank descriptions (with loops
// and templates), the font list, the sprite list and contact sheets. The first byte picks the
// reader. Any input gives a result or an error naming the file and its line, never a crash or a
// hang; what a reader gives keeps the rules its header states.
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "fuzz_common.h"
#include "qtools/contact_sheet.h"
#include "qtools/sprite_description.h"
#include "qtools/sprite_list.h"

namespace {

bool namesTheFile(const std::runtime_error& e) { return std::string(e.what()).rfind("fuzz.txt", 0) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text((const char*)data + 1, size - 1);
    try {
        switch (data[0] % 4) {
        case 0: {
            // A font statement builds a real font, which the font builder's own tests cover; the
            // fuzzer's time goes to the reader. The folder holds no pictures, so frames fail fast.
            if (text.find("font") != std::string::npos) return 0;
            qtools::BankDescription bank = qtools::parseBankDescription(text, "/nonexistent-quorlin-fuzz", "fuzz.txt");
            for (const qtools::SpriteSource& s : bank.sprites) quorlinfuzz::expect(!s.frames.empty(), "a sprite has frames");
            quorlinfuzz::expect(bank.options.maxPageSize >= 16 && bank.options.maxPageSize <= 1024, "a page side in range");
            break;
        }
        case 1: {
            std::set<std::string> banks;
            for (const qtools::FontBankSource& f : qtools::parseFontList(text, "/nonexistent-quorlin-fuzz", "fuzz.txt")) {
                quorlinfuzz::expect(banks.insert(f.bank).second, "a bank once");
                quorlinfuzz::expect(!f.font.face.empty() && f.font.size > 0, "a font with a face and a size");
                for (const std::string* chars : {&f.font.bare, &f.font.nodescent, &f.font.capheight})
                    for (unsigned char c : *chars) quorlinfuzz::expect(c >= 0x20 && (c < 0x7F || c >= 0xA0), "a font's characters are ISO-8859-1's");
            }
            break;
        }
        case 2:
            for (const qtools::ListedSprite& s : qtools::parseSpriteList(text, "fuzz.txt")) {
                quorlinfuzz::expect(s.font || (s.width >= 1 && s.width <= 4096 && s.height >= 1 && s.height <= 4096), "a size");
                quorlinfuzz::expect(!s.font || s.printsTexts || !s.chars.empty(), "a font prints something");
                quorlinfuzz::expect(!s.prefixed || s.heldName().rfind("wii_", 0) == 0, "a prefixed name held with its prefix");
            }
            break;
        default: {
            qtools::ContactSheet sheet = qtools::parseContactSheet(text, "fuzz.txt");
            quorlinfuzz::expect(sheet.columns >= 1 && sheet.columns <= 8, "columns in range");
            quorlinfuzz::expect(sheet.screens.size() <= 64, "screens in range");
            break;
        }
        }
    } catch (const std::runtime_error& e) {
        quorlinfuzz::expect(namesTheFile(e), "an error names the file");
    }
    return 0;
}
