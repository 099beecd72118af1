// Seeds of lzss_fuzz: streams from the LZSS encoder, each behind its output size.
#include <random>

#include "qtools/lzss_encoder.h"
#include "seed_writer.h"

// Encodes repetitive words, long runs and random bytes, and writes each stream to the given
// folder. The fixed generator seed makes the plain bytes the same on every run.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::mt19937 rng(7);
    qtools::Bytes text, runs, random;
    const char* words[] = {"sudoku ", "crossword ", "fitword ", "wordsearch ", "anagram "};
    while (text.size() < 3000)
        for (const char* p = words[rng() % 5]; *p; ++p) text.push_back((unsigned char)*p);
    // 0xFF also fills most of the reference decoder's starting window.
    for (int i = 0; i < 5000; ++i) runs.push_back(i % 700 < 350 ? 0xFF : (unsigned char)(i / 40));
    for (int i = 0; i < 600; ++i) random.push_back((unsigned char)rng());

    bool ok = true;
    int n = 0;
    for (const qtools::Bytes* plain : {&text, &runs, &random}) {
        qtools::Bytes seed;
        // Low byte first, as the fuzz target reads it: 5000 is 88 13 in hex.
        qtools::putLE16(seed, (uint16_t)plain->size());
        qtools::Bytes packed = qtools::lzssEncode(*plain);
        seed.insert(seed.end(), packed.begin(), packed.end());
        ok &= quorlinfuzz::writeSeed(argv[1], "lzss" + std::to_string(n++), seed);
    }
    return ok ? 0 : 1;
}
