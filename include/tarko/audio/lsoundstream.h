// A source of sound read piece by piece (music), played by the device's stream channels.
#pragma once
#include "tarko/audio/lsound.h"

namespace Tarko_lib {

class lSoundStream {
public:
    virtual ~lSoundStream() {}
    virtual lSAMPLE_FORMAT Format() const = 0;
    virtual u32 Frequency() const = 0;
    virtual u32 GetFlags() const = 0;
    // Copies up to size bytes of little-endian samples (frames of all channels) into data and
    // answers how many it delivered.
    virtual u32 Read(void* data, u32 size) = 0;
    virtual int Rewind(bool) = 0;
    virtual bool IsEOF() = 0;
};

} // namespace Tarko_lib
