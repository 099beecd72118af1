// LZSS decoding of the compressed texture pages of sprite banks.
//
// The stream is a sequence of groups: a flag byte, read from its least significant bit, then up
// to eight items: a literal byte (bit 1) or a two-byte reference (bit 0) b0, b1 to window
// position b0 | ((b1 & 0xF0) << 4) with length (b1 & 0x0F) + 3. The 4096-byte window holds
// 0xFF at positions 0 to 4077 to begin with, and output is written to it from position 4078.
#pragma once

namespace Tarko_lib {

// Decodes srcLen bytes of src into dst and answers the bytes written. Decoding stops at the
// end of the input (an item cut short by it is dropped) and never writes past dstLen: a stream
// that would expand further is cut off there.
unsigned LZSSDecode(void* dst, unsigned dstLen, const void* src, unsigned srcLen);

} // namespace Tarko_lib
