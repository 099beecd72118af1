// The in-memory sound, its format word, and the choice of loader by file name.
#include "tarko/audio/lsound.h"

#include <string.h>
#include <strings.h>

#include "lsoundload.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace lSoundLoad {

// Chooses a sample loader from the end of a file name and keeps what it returns: one block of
// sample data with its format word and rate. A loader reads the block with readBlock and passes it
// to makeSound, whose sound owns it from then on because SetHeader gets flags of 0. An owned block
// goes back through lPlatform_ReleaseFree, so it must come from the matching allocator. bytesLeft
// answers 0 for a negative position or one at or past the end, so its subtraction can't wrap.
u32 bytesLeft(lIOStreamSeekable* stream) {
    u32 length = stream->Length();
    int pos = stream->Tell();
    return pos < 0 || (u32)pos >= length ? 0 : length - (u32)pos;
}

// A size of 0 still allocates one byte, so an empty block is not mistaken for a failed allocation.
u8* readBlock(lIOStreamSeekable* stream, u32 size) {
    u8* data = (u8*)lPlatform_ReleaseAlloc(L_MEM_AUDIO, size ? size : 1);
    if (!data) return nullptr;
    if (!readExact(stream, data, size)) {
        lPlatform_ReleaseFree(data);
        return nullptr;
    }
    return data;
}

lSound* makeSound(lSAMPLE_FORMAT format, u32 frequency, u8* data, u32 size) {
    lSound* sound = new lSound();
    sound->SetHeader(format, frequency, data, size, 0);
    return sound;
}

} // namespace lSoundLoad

lSound::~lSound() {
    if (m_data && !(m_flags & FLAG_DATA_NOT_OWNED)) lPlatform_ReleaseFree(m_data);
    m_type = L_SAMPLE_UNKNOWN;
    m_frequency = m_dataSize = m_flags = 0;
    m_data = nullptr;
}

void lSound::SetHeader(lSAMPLE_FORMAT format, u32 frequency, void* data, u32 size, u32 flags) {
    // Passing the same pointer again keeps the block, so a header can be changed over the same
    // data without m_data being left dangling.
    if (m_data && !(m_flags & FLAG_DATA_NOT_OWNED) && m_data != data) lPlatform_ReleaseFree(m_data);
    m_type = format;
    m_frequency = frequency;
    m_data = data;
    m_dataSize = size;
    m_flags = flags;
    // PS-ADPCM: the data ends with the block whose flags byte (the second byte) has its end bit
    // set; that block's loop-start bit is cleared and anything after it cut off.
    if ((format & 0xFF) == L_SAMPLE_DATA_VAG_ADPCM && data && size >= 2) {
        u8* bytes = (u8*)data;
        // With 64 bytes and the end bit in the block at 16, m_dataSize becomes 32. A short last
        // block stops at size.
        for (u32 block = 0; block + 2 <= size; block += 16) {
            if (bytes[block + 1] & 0x01) {
                bytes[block + 1] &= (u8)~0x04;
                m_dataSize = block + 16 < size ? block + 16 : size;
                break;
            }
        }
    }
}

float lSound::Length() const {
    u32 channels = NumChannels();
    u32 container = (m_type >> 8) & 0xFF;
    if (!channels || !m_frequency) return 0.0f;
    u32 samples;
    u32 type = m_type & 0xFF;
    if (type == L_SAMPLE_DATA_VAG_ADPCM || type == L_SAMPLE_DATA_DSP_ADPCM) {
        // 16 bytes hold 28 samples: 1600 mono bytes make 2800 samples, or 0.1 s at 28000 Hz.
        samples = (m_dataSize / 16) * 28 / channels;
    } else {
        if (!container) return 0.0f;
        // Widened first, as the size times 8 no longer fits 32 bits from 512 MB up. 88200 bytes of
        // 16-bit stereo give 22050 samples.
        samples = (u32)((u64)m_dataSize * 8 / (channels * container));
    }
    return (float)samples / (float)m_frequency;
}

lSound* lSound::Import(lIOStreamSeekable* stream, const char* fileName) {
    if (!stream || !fileName || !fileName[0]) return nullptr;
    size_t n = strlen(fileName);
    // The length test keeps the pointer inside the name. A name in .swav does not match .wav, as
    // its last four characters are "swav".
    auto endsWith = [&](const char* ending) {
        size_t e = strlen(ending);
        return n >= e && strcasecmp(fileName + n - e, ending) == 0;
    };
    if (n >= 3 && endsWith(".vb")) return lSound_VBLoad(stream);
    if (n >= 4) {
        if (endsWith(".wav")) return lSound_WAVLoad(stream);
        if (endsWith(".vag")) return lSound_VAGLoad(stream);
        if (endsWith(".dsp")) return lSound_DSPLoad(stream);
        if (endsWith(".ads")) return lSound_ADSLoad(stream);
    }
    if (n >= 5 && endsWith(".swav")) return lSound_SWAVLoad(stream);
    return nullptr;
}

} // namespace Tarko_lib
