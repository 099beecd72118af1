// A filter stream that inflates zlib data read from another stream, or deflates what is
// written to it into another stream.
#pragma once
#include "tarko/io/liostream.h"

namespace Tarko_lib {

// Codec result codes.
enum {
    L_CODEC_OK = 0,
    L_CODEC_ENDED = 1,        // the stream ended normally
    L_CODEC_ERROR = 2,        // the codec failed (corrupt or truncated data, bad set-up)
    L_CODEC_WRITE_ERROR = 3,  // the output stream took fewer bytes than it was given
    L_CODEC_READ_ERROR = 4,   // not used by the zip stream
};

class lCodec : public lIOStream {
public:
    virtual lIOStreamSeekable* GetStream() = 0;
    virtual int Reset() = 0;
    virtual int FinishStream() = 0;
    virtual int FlushStream() = 0;
    virtual int GetErrorCode() = 0;
    virtual const char* GetErrorString() = 0;

    static const char* GetErrorString(int code);
};

class lZipIOStream : public lCodec {
public:
    // access READ inflates from stream, WRITE deflates into it (level 8); bufferSize is the
    // staging buffer for the underlying stream. stream must not be null.
    lZipIOStream(lIOStreamSeekable* stream, L_IO_ACCESS access, u32 bufferSize);
    // Finishes first, so a writer that only destroys the stream gets its last block written.
    ~lZipIOStream() override;
    lZipIOStream(const lZipIOStream&) = delete;
    lZipIOStream& operator=(const lZipIOStream&) = delete;

    bool Reading() override;
    bool Writing() override;
    u32 Read(void* data, u32 size) override;
    u32 Write(const void* data, u32 size) override;

    lIOStreamSeekable* GetStream() override { return m_ioStream; }
    int Reset() override;
    int FinishStream() override;
    int FlushStream() override;
    int GetErrorCode() override { return m_bError; }
    const char* GetErrorString() override { return lCodec::GetErrorString(m_bError); }

    void* m_pStream = nullptr;  // zlib's stream record
    u8* m_buffer = nullptr;
    u32 m_bufferSize = 0;
    u32 m_bufferPos = 0;  // writing: staged output bytes; reading: bytes of the last refill
    lIOStreamSeekable* m_ioStream = nullptr;
    bool m_bRunning = false;
    int m_bError = 0;
    bool m_bCompressing = false;

private:
    bool Init(lIOStreamSeekable* stream, bool compress);
    bool WriteStaged();
    // Makes room when the output is full, runs one deflate call with the given flush mode and
    // counts what it produced into *produced. Answers zlib's result, or -2 when the staged
    // output cannot be written.
    int DeflateStep(int flush, u32* produced);
    void EndReading();
    int EndWriting(int r);
};

} // namespace Tarko_lib
