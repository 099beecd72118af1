// A sound in memory and its sample format, and the loaders that make one from a file.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lIOStreamSeekable;

// channels << 24 | bits per sample << 16 | container bits << 8 | data type.
typedef u32 lSAMPLE_FORMAT;
enum : u32 {
    L_SAMPLE_UNKNOWN = 0,
    L_SAMPLE_PCM_I8_1CH = 0x1080801,
    L_SAMPLE_PCM_I8_2CH = 0x2080801,
    L_SAMPLE_PCM_I16_1CH = 0x1101001,
    L_SAMPLE_PCM_I16_2CH = 0x2101001,
    L_SAMPLE_VAG_ADPCM_1CH = 0x1040408,
    L_SAMPLE_VAG_ADPCM_2CH = 0x2040408,
    L_SAMPLE_IMA_ADPCM_1CH = 0x1040409,
    L_SAMPLE_IMA_ADPCM_2CH = 0x2040409,
    L_SAMPLE_DSP_ADPCM_1CH = 0x1040410,
    L_SAMPLE_DSP_ADPCM_2CH = 0x2040410,
};

// The low byte of a format.
enum lSAMPLE_DATA : u32 {
    L_SAMPLE_DATA_UNKNOWN = 0,
    L_SAMPLE_DATA_PCM_INTEGER = 1,
    L_SAMPLE_DATA_PCM_FLOAT = 2,
    L_SAMPLE_DATA_G711_ALAW = 3,
    L_SAMPLE_DATA_G711_ULAW = 4,
    L_SAMPLE_DATA_G723_24 = 5,
    L_SAMPLE_DATA_G721_32 = 6,
    L_SAMPLE_DATA_G723_40 = 7,
    L_SAMPLE_DATA_VAG_ADPCM = 8,  // PS-ADPCM
    L_SAMPLE_DATA_IMA_ADPCM = 9,
    L_SAMPLE_DATA_DSP_ADPCM = 0x10,
    L_SAMPLE_DATA_MAX = 0x10,
};

// The DSP-ADPCM header in front of a DSP sound's sample data (big-endian; see the device).
constexpr u32 kDspHeaderSize = 96;

class lSound {
public:
    enum : u32 { FLAG_DATA_NOT_OWNED = 4 };

    lSound() : m_type(L_SAMPLE_UNKNOWN), m_frequency(0), m_dataSize(0), m_flags(0), m_data(nullptr) {}
    ~lSound();
    lSound(const lSound&) = delete;
    lSound& operator=(const lSound&) = delete;

    // Frees the previous data (unless it was not owned) and takes the new. PS-ADPCM data is cut
    // after its end block.
    void SetHeader(lSAMPLE_FORMAT format, u32 frequency, void* data, u32 size, u32 flags);

    u32 Frequency() const { return m_frequency; }
    void* GetData() const { return m_data; }
    u32 DataType() const { return (m_type & 0xFF) <= 16 ? (m_type & 0xFF) : 0; }
    u32 NumChannels() const { return NumChannels(m_type); }
    static u32 BitsPerSample(lSAMPLE_FORMAT format) { return (format >> 16) & 0xFF; }
    static u32 NumChannels(lSAMPLE_FORMAT format) { return format >> 24; }

    // Seconds; a DSP sound's header counts in its size. 0 for a format with no channels, no
    // container bits or no rate.
    float Length() const;

    // Loads the file the stream stands at the start of, by the name's ending (".vb", ".wav",
    // ".vag", ".dsp", ".ads", ".swav", any case). Null for an unknown ending or a bad file.
    static lSound* Import(lIOStreamSeekable* stream, const char* fileName);

    lSAMPLE_FORMAT m_type;
    u32 m_frequency;
    u32 m_dataSize;
    u32 m_flags;
    void* m_data;
};

// The loaders behind Import. Each logs why it refuses a file and answers null.
lSound* lSound_DSPLoad(lIOStreamSeekable* stream);
lSound* lSound_ADSLoad(lIOStreamSeekable* stream);
lSound* lSound_VAGLoad(lIOStreamSeekable* stream);
lSound* lSound_VBLoad(lIOStreamSeekable* stream);
lSound* lSound_WAVLoad(lIOStreamSeekable* stream);
lSound* lSound_SWAVLoad(lIOStreamSeekable* stream);

} // namespace Tarko_lib
