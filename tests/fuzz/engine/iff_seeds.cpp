// Seeds of iff_fuzz beside the sprite banks (spritebank_seeds.cpp): shapes from the IFF writer
// that banks do not have: deep nesting, every group kind, chunks of odd and empty sizes, and a
// file of several top-level groups.
#include <string>

#include "qtools/iff_writer.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    qtools::IffWriter deep;
    for (int i = 0; i < 12; ++i) deep.beginGroup(i % 2 ? "LIST" : "FORM", "NEST");
    deep.chunk("LEAF", "leaf", 4);
    for (int i = 0; i < 12; ++i) deep.endGroup();

    qtools::IffWriter kinds;
    const char* groups[] = {"FORM", "LIST", "CAT ", "PROP"};
    std::string text = "odd sizes";
    for (int g = 0; g < 4; ++g) {
        kinds.beginGroup(g == 3 ? "FORM" : groups[g], "KIND");
        if (g == 3) kinds.beginGroup("PROP", "INFO");
        for (size_t n = 0; n <= 3; ++n) kinds.chunk("DATA", text.data(), n + (size_t)g);
        if (g == 3) kinds.endGroup();
        kinds.endGroup();
    }

    bool ok = quorlinfuzz::writeSeed(argv[1], "deep.iff", deep.bytes());
    ok &= quorlinfuzz::writeSeed(argv[1], "kinds.iff", kinds.bytes());
    return ok ? 0 : 1;
}
