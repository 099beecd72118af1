// LZSS encoding for the engine's decoder (sprite-bank texture pages).
//
// The stream is groups of a flag byte (bits from the least significant: 1 literal, 0 reference)
// and up to eight items; a reference is two bytes b0, b1 to window position
// b0 | ((b1 & 0xF0) << 4) with length (b1 & 0x0F) + 3, copied byte by byte (it may overlap
// what it produces). The 4096-byte window starts as 0xFF at positions 0 to 4077 with writing
// from 4078. The encoder keeps to what the decoder relies on: references point only at window
// bytes that hold the prefill or earlier output (never at 4078-4095 before they are written),
// a reference is never cut by the end of the stream, and a flag of 0xFF always has its eight
// literals (a short last group leaves its unused bits 0).
#pragma once
#include <cstddef>

#include "qtools/byte_order.h"

namespace qtools {

constexpr unsigned kLzssWindowSize = 4096;
constexpr unsigned kLzssWindowStart = 4078;
constexpr unsigned kLzssMinMatch = 3;
constexpr unsigned kLzssMaxMatch = 18;

// The same input always gives the same bytes.
Bytes lzssEncode(const void* data, std::size_t size);
inline Bytes lzssEncode(const Bytes& data) { return lzssEncode(data.data(), data.size()); }

} // namespace qtools
