// Seeds of word_sources_fuzz: a disc theme, and small stand-ins for a clue list, a spell-out list
// and the blocklist in the formats of word_lists.h, each behind the byte that picks its reader
// and language.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream theme(std::string(QUORLIN_DISC_SOURCES) + "/words/de/animals.txt", std::ios::binary);
    std::stringstream animals;
    animals << theme.rdbuf();
    // Reader in the low two bits, game language above them (German is 3, Spanish 4).
    const std::vector<std::pair<unsigned char, std::string>> seeds = {
        {0 | 3 << 2, animals.str()},
        {1 | 0 << 2, "# Pets\nCAT | A pet that purrs\nDOG | Man's best friend\n\nOX | Yoked animal\n"},
        {1 | 3 << 2, "STRA\xC3\x9F" "E | Weg in der Stadt\nB\xC3\x84R | Gro\xC3\x9F" "es Tier im Wald\n"},
        {1 | 4 << 2, "NI\xC3\x91O | Ni\xC3\xB1" "a peque\xC3\xB1" "a, al rev\xC3\xA9s\nMAR | Agua salada\n"},
        {2 | 1 << 2, "# spell-outs\nMAISON\nCHAT\nJARDIN\n"},
        {3, "# en\nRATS\n# de\nSTRA\xC3\x9F" "E\nM\xC3\x96WE\n# es\nNI\xC3\x91" "A\n"},
        {3 | 5 << 2, "# Drie letters\nKAK\nKUT\n\nNEUK\n"},
    };
    for (size_t i = 0; i < seeds.size(); ++i)
        if (!quorlinfuzz::writeSeed(argv[1], "seed" + std::to_string(i),
                                    quorlinfuzz::tagged(seeds[i].first, std::vector<unsigned char>(seeds[i].second.begin(), seeds[i].second.end()))))
            return 1;
    return 0;
}
