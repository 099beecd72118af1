// Byte order: values read from the little-endian records of the disc's files are converted to
// the processor's order with lEndian. Streams themselves move bytes unchanged.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lEndian {
public:
    // Little-endian file value to the processor's order (the identity on a little-endian host).
    static u16 Little16(u16 value) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return (u16)((value >> 8) | (value << 8));
#else
        return value;
#endif
    }
    static u32 Little32(u32 value) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return __builtin_bswap32(value);
#else
        return value;
#endif
    }
};

} // namespace Tarko_lib
