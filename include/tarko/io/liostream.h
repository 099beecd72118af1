// Byte streams: every loader reads through these interfaces.
#pragma once
#include "tarko/platform/lplatform.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Splits plain byte transfer from seeking, so a filter such as lZipIOStream can wrap file or
// memory streams alike.
class lIOStream {
public:
    virtual ~lIOStream() {}
    virtual bool Reading() = 0;
    virtual bool Writing() = 0;
    virtual u32 Read(void* data, u32 size) = 0;
    virtual u32 Write(const void* data, u32 size) = 0;
};

class lIOStreamSeekable : public lIOStream {
public:
    // END's sign depends on the stream: offset 10 at length 100 gives 90 in lMemoryIOStream but
    // 110 in lFileIOStream.
    virtual int Seek(int offset, L_IO_SEEK origin) = 0;
    virtual int Tell() = 0;
    virtual u32 Length() = 0;
};

} // namespace Tarko_lib
