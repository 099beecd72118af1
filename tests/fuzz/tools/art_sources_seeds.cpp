// Seeds of art_sources_fuzz: the disc's own bank descriptions, font list, sprite list and contact
// sheets, each behind the byte that picks its reader.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const fs::path disc = QUORLIN_DISC_SOURCES;
    std::vector<std::pair<unsigned char, fs::path>> files = {{1, disc / "fonts/fonts.txt"}, {2, disc / "sprites.txt"}};
    for (const auto& entry : fs::directory_iterator(disc / "banks")) files.push_back({0, entry.path() / "bank.txt"});
    for (const auto& entry : fs::directory_iterator(disc / "sheets")) files.push_back({3, entry.path()});
    int n = 0;
    for (const auto& [how, path] : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            fprintf(stderr, "seeds: cannot read %s\n", path.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        if (!quorlinfuzz::writeSeed(argv[1], "seed" + std::to_string(n++), quorlinfuzz::tagged(how, std::vector<unsigned char>(body.begin(), body.end()))))
            return 1;
    }
    return 0;
}
