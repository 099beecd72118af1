// An Ogg Vorbis file as a sound stream: the whole compressed file is read into memory at
// construction (from the second heap) and decoded on demand with vorbisfile.
#pragma once
#include "tarko/audio/lsoundstream.h"

namespace Tarko_lib {

class lOGGStream : public lSoundStream {
public:
    // Opens and preloads the file. A file that is missing, cannot be read or is not Vorbis
    // leaves the stream at its end (IsEOF), which the music player refuses.
    lOGGStream(const char* fileName, bool b8bit);
    ~lOGGStream() override;
    lOGGStream(const lOGGStream&) = delete;
    lOGGStream& operator=(const lOGGStream&) = delete;

    lSAMPLE_FORMAT Format() const override { return m_fmt; }
    u32 Frequency() const override { return m_freq; }
    u32 GetFlags() const override { return 0; }
    // Little-endian samples: 16-bit signed, or 8-bit unsigned. A looping stream wraps to its
    // loop start at the end; the answer is always the number of bytes written to data.
    u32 Read(void* data, u32 size) override;
    // Back to the start of the file; the stream is readable again, unless it never opened or
    // met a decode error.
    int Rewind(bool) override;
    bool IsEOF() override { return m_bEOF; }

    // The decoder's data-source callbacks over the preloaded file (the stream is the source).
    static size_t oggreadFunc(void* dest, size_t size, size_t count, void* source);
    static int oggseekFunc(void* source, s64 offset, int whence);
    static int oggcloseFunc(void* source);
    static long oggtellFunc(void* source);

    void* m_file;
    void* m_oggFile;
    u8* m_fileData;
    u32 m_filePos;
    u32 m_fileSize;
    int current_section;
    u8 m_buffer[4096];
    int m_bufferPos;
    int m_bufferSize;
    bool m_bEOF;
    bool m_bLoop;
    lSAMPLE_FORMAT m_fmt;
    u32 m_freq;
    int m_oggwordsize;
    float m_loopStart;
    float m_loopEnd;

private:
    // Decodes into data until it holds size bytes or the stream ends (an end, an error, or
    // the loop end when looping); answers the bytes now in data. ended tells which.
    u32 Decode(u8* data, u32 delivered, u32 size, bool* ended);
    bool m_bOpen;
};

} // namespace Tarko_lib
