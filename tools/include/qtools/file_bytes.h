// Whole files as bytes, for the command-line tools.
#pragma once
#include <stdio.h>

#include <string>

#include "qtools/byte_order.h"

namespace qtools {

// Appends the file's bytes to out; false when it cannot be read.
inline bool readFileBytes(const std::string& path, Bytes& out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// Writes bytes as the whole file; false when it cannot be written.
inline bool writeFileBytes(const std::string& path, const Bytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

} // namespace qtools
