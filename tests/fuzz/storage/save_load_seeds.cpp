// Seeds of save_load_fuzz: a whole save file as the storage writes it (a block padded with zeros
// to a multiple of 32), one a byte short, one longer, and an empty one.
#include <vector>

#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<unsigned char> file(5984, 0);
    for (size_t i = 0; i < 5972; ++i) file[i] = (unsigned char)(i * 13 + 2);
    bool ok = true;
    ok &= quorlinfuzz::writeSeed(argv[1], "whole", file);
    ok &= quorlinfuzz::writeSeed(argv[1], "one_short", std::vector<unsigned char>(file.begin(), file.end() - 1));
    std::vector<unsigned char> longer = file;
    longer.resize(6100, 0xFF);
    ok &= quorlinfuzz::writeSeed(argv[1], "longer", longer);
    ok &= quorlinfuzz::writeSeed(argv[1], "empty", std::vector<unsigned char>());
    return ok ? 0 : 1;
}
