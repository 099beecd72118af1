// Seeds of zip_fuzz: the zlib streams of compressed text tables from the text-table writer, each
// behind a first byte that picks the staging buffer and the read size (some with the top bit,
// which also deflates the rest).
#include <string.h>

#include <string>
#include <vector>

#include "qtools/text_table.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<qtools::TextEntry> small = {{"0", "Puzzle"}, {"1", "Grid"}, {"2", ""}};
    std::vector<qtools::TextEntry> large;
    for (int i = 0; i < 400; ++i) large.push_back({std::to_string(i), "Text " + std::to_string(i * 7919) + " of a table"});

    bool ok = true;
    int n = 0;
    for (const auto* entries : {&small, &large}) {
        qtools::Bytes table = qtools::writeTextTable("FRENCH", *entries, qtools::TextBody::Compressed);
        // The zlib stream follows the header line and the body's 4-byte size.
        size_t at = strlen("ZZFRENCH\r\n") + 4;
        for (unsigned char mode : {0x00, 0x2D, 0x93}) {
            qtools::Bytes seed{mode};
            seed.insert(seed.end(), table.begin() + (long)at, table.end());
            ok &= quorlinfuzz::writeSeed(argv[1], "table" + std::to_string(n++), seed);
        }
    }
    return ok ? 0 : 1;
}
