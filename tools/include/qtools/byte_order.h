// Byte order for the writers: every number goes into a file in the order its format gives,
// one byte at a time, whatever the host's order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qtools {

using Bytes = std::vector<std::uint8_t>;

inline void putBE16(Bytes& out, std::uint16_t v) {
    out.push_back((std::uint8_t)(v >> 8));
    out.push_back((std::uint8_t)v);
}
inline void putBE32(Bytes& out, std::uint32_t v) {
    putBE16(out, (std::uint16_t)(v >> 16));
    putBE16(out, (std::uint16_t)v);
}
inline void putLE16(Bytes& out, std::uint16_t v) {
    out.push_back((std::uint8_t)v);
    out.push_back((std::uint8_t)(v >> 8));
}
inline void putLE32(Bytes& out, std::uint32_t v) {
    putLE16(out, (std::uint16_t)v);
    putLE16(out, (std::uint16_t)(v >> 16));
}

// Throws std::out_of_range unless the n bytes at offset lie inside out (an offset near the top
// of size_t must not wrap round to pass).
inline void checkRoom(const Bytes& out, std::size_t offset, std::size_t n) {
    if (offset > out.size() || out.size() - offset < n) throw std::out_of_range("qtools: bytes past the end");
}

// Overwrite two or four bytes at offset (which must lie inside out).
inline void setBE16(Bytes& out, std::size_t offset, std::uint16_t v) {
    checkRoom(out, offset, 2);
    out[offset] = (std::uint8_t)(v >> 8);
    out[offset + 1] = (std::uint8_t)v;
}
inline void setBE32(Bytes& out, std::size_t offset, std::uint32_t v) {
    checkRoom(out, offset, 4);
    out[offset] = (std::uint8_t)(v >> 24);
    out[offset + 1] = (std::uint8_t)(v >> 16);
    out[offset + 2] = (std::uint8_t)(v >> 8);
    out[offset + 3] = (std::uint8_t)v;
}
inline void setLE32(Bytes& out, std::size_t offset, std::uint32_t v) {
    checkRoom(out, offset, 4);
    out[offset] = (std::uint8_t)v;
    out[offset + 1] = (std::uint8_t)(v >> 8);
    out[offset + 2] = (std::uint8_t)(v >> 16);
    out[offset + 3] = (std::uint8_t)(v >> 24);
}

inline std::uint16_t getBE16(const std::uint8_t* p) { return (std::uint16_t)((p[0] << 8) | p[1]); }
inline std::uint32_t getBE32(const std::uint8_t* p) {
    return ((std::uint32_t)p[0] << 24) | ((std::uint32_t)p[1] << 16) | ((std::uint32_t)p[2] << 8) | p[3];
}
inline std::uint16_t getLE16(const std::uint8_t* p) { return (std::uint16_t)(p[0] | (p[1] << 8)); }
inline std::uint32_t getLE32(const std::uint8_t* p) {
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16) | ((std::uint32_t)p[3] << 24);
}

} // namespace qtools
