// Text-table files for tests and fuzz seeds: a header line, then the body plain or as the
// compressed form (its size, 4 bytes little-endian, and a zlib stream).
#pragma once
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace texttable {

inline std::string littleEndian32(unsigned long value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = (char)(value >> (8 * i) & 0xFF);
    return bytes;
}

inline std::string deflated(const std::string& body) {
    uLongf size = compressBound((uLong)body.size());
    std::string out(size, '\0');
    if (compress2((Bytef*)out.data(), &size, (const Bytef*)body.data(), (uLong)body.size(), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress the body");
    out.resize(size);
    return out;
}

inline std::string plain(const std::string& language, const std::string& body) { return language + "\r\n" + body; }

// The compressed form, with the size field as given (by default the body's true size).
inline std::string compressed(const std::string& language, const std::string& body) {
    return "ZZ" + language + "\n" + littleEndian32(body.size()) + deflated(body);
}
inline std::string compressedClaiming(const std::string& language, const std::string& body, unsigned long size) {
    return "ZZ" + language + "\n" + littleEndian32(size) + deflated(body);
}

} // namespace texttable
