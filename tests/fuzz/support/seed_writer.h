// For seed generators: each seed is one file in the folder the program is given.
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

namespace quorlinfuzz {

// Writes bytes to dir/name; on failure reports and answers false.
inline bool writeSeed(const char* dir, const std::string& name, const void* data, size_t size) {
    std::string path = std::string(dir) + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    bool ok = f && (size == 0 || fwrite(data, 1, size, f) == size);
    if (f && fclose(f) != 0) ok = false;
    if (!ok) fprintf(stderr, "seeds: cannot write %s\n", path.c_str());
    return ok;
}
inline bool writeSeed(const char* dir, const std::string& name, const std::vector<unsigned char>& bytes) {
    return writeSeed(dir, name, bytes.data(), bytes.size());
}
inline bool writeSeed(const char* dir, const std::string& name, const std::string& text) {
    return writeSeed(dir, name, text.data(), text.size());
}

// A seed for a target whose first byte picks how the rest is read.
inline std::vector<unsigned char> tagged(unsigned char how, const std::vector<unsigned char>& file) {
    std::vector<unsigned char> seed = {how};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

} // namespace quorlinfuzz
