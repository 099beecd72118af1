// The zip stream over zlib: one staging buffer between zlib and the underlying stream.
#include "tarko/io/lzipiostream.h"

#include <string.h>
#include <zlib.h>

#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// zlib checks only the major version of this against its own.
const char kZlibVersion[] = "1.2.3";
constexpr int kLevel = 8;

voidpf zipAlloc(voidpf, uInt items, uInt size) {
    lLogFmt("Zlib Alloc %d*%d = %d\n", (int)items, (int)size, (int)(items * size));
    return lPlatform_ReleaseAlloc(L_MEM_COMPRESSION, items * size);
}

void zipFree(voidpf, voidpf address) { lPlatform_ReleaseFree(address); }

inline z_stream* zs(void* p) { return (z_stream*)p; }

} // namespace

const char* lCodec::GetErrorString(int code) {
    switch (code) {
    case 0: return "No error";
    case 1: return "Codec stream has ended normally";
    case 2: return "An interal codec error has occured";
    case 3: return "Error writing to the output stream";
    case 4: return "Error reading from the input stream";
    default: return "Unknown codec error code";
    }
}

lZipIOStream::lZipIOStream(lIOStreamSeekable* stream, L_IO_ACCESS access, u32 bufferSize) : m_bufferSize(bufferSize) {
    lLogFmt("Alloc zipostream %d + buffer %d\n", (int)sizeof(z_stream), (int)bufferSize);
    m_pStream = lPlatform_ReleaseAlloc(L_MEM_COMPRESSION, sizeof(z_stream));
    memset(m_pStream, 0, sizeof(z_stream));

    bool ok = false;
    if (bufferSize != 0 && stream) {
        if (access == L_IO_ACCESS_READ && stream->Reading()) {
            ok = Init(stream, false);
        } else if (access == L_IO_ACCESS_WRITE && stream->Writing()) {
            ok = Init(stream, true);
        }
    }
    if (ok) {
        m_buffer = (u8*)lPlatform_ReleaseAlloc(L_MEM_COMPRESSION, bufferSize);
    } else if (m_bError == 0) {
        m_bError = L_CODEC_ERROR;
    }
}

lZipIOStream::~lZipIOStream() {
    FinishStream();
    if (m_buffer) lPlatform_ReleaseFree(m_buffer);
    lPlatform_ReleaseFree(m_pStream);
}

bool lZipIOStream::Reading() { return m_bError == 0 && !m_bCompressing; }
bool lZipIOStream::Writing() { return m_bError == 0 && m_bCompressing; }

bool lZipIOStream::Init(lIOStreamSeekable* stream, bool compress) {
    if (m_bRunning && FinishStream() == 0) return false;
    if (!stream) return false;
    if (compress ? !stream->Writing() : !stream->Reading()) return false;

    m_bCompressing = compress;
    m_ioStream = stream;
    z_stream* z = zs(m_pStream);
    memset(z, 0, sizeof *z);
    z->zalloc = zipAlloc;
    z->zfree = zipFree;
    z->opaque = nullptr;
    m_bufferPos = 0;

    int r = compress ? deflateInit_(z, kLevel, kZlibVersion, (int)sizeof(z_stream))
                     : inflateInit_(z, kZlibVersion, (int)sizeof(z_stream));
    if (r == Z_OK) {
        m_bError = L_CODEC_OK;
        m_bRunning = true;
        return true;
    }
    m_bError = L_CODEC_ERROR;
    m_bRunning = false;
    return false;
}

int lZipIOStream::Reset() {
    // A stream whose first set-up failed has no buffer to work with.
    bool ok = m_buffer && Init(m_ioStream, m_bCompressing);
    if (!ok && m_bError == 0) m_bError = L_CODEC_ERROR;
    return m_bError;
}

// Ends inflating and leaves the underlying stream right after the compressed data.
void lZipIOStream::EndReading() {
    z_stream* z = zs(m_pStream);
    inflateEnd(z);
    m_bRunning = false;
    if (z->avail_in) m_ioStream->Seek(-(int)z->avail_in, L_IO_SEEK_CUR);
    m_bufferPos = 0;
    z->avail_in = 0;
    z->next_in = nullptr;
}

// Writes the staged output to the underlying stream and makes the whole buffer the output
// again. A short write ends with code 3.
bool lZipIOStream::WriteStaged() {
    if (m_bufferPos && m_ioStream->Write(m_buffer, m_bufferPos) != m_bufferPos) {
        m_bError = L_CODEC_WRITE_ERROR;
        return false;
    }
    m_bufferPos = 0;
    z_stream* z = zs(m_pStream);
    z->next_out = m_buffer;
    z->avail_out = m_bufferSize;
    return true;
}

// Ends deflating after a failure (zlib's code or -2 for a short write).
int lZipIOStream::EndWriting(int r) {
    (void)r;
    deflateEnd(zs(m_pStream));
    m_bRunning = false;
    if (m_bError == 0) m_bError = L_CODEC_ERROR;
    return m_bError;
}

u32 lZipIOStream::Read(void* data, u32 size) {
    if (!m_bRunning || m_bCompressing) return 0;
    z_stream* z = zs(m_pStream);
    z->next_out = (Bytef*)data;
    z->avail_out = size;
    int r = Z_OK;
    while (r == Z_OK && z->avail_out) {
        if (z->avail_in == 0) {
            m_bufferPos = m_ioStream->Read(m_buffer, m_bufferSize);
            z->next_in = m_buffer;
            z->avail_in = m_bufferPos;
        }
        r = inflate(z, Z_NO_FLUSH);
    }
    if (r == Z_STREAM_END) {
        EndReading();
    } else if (r != Z_OK) {
        // Corrupt data, or the input ran out before the end of the compressed data.
        inflateEnd(z);
        if (m_bError == 0) m_bError = L_CODEC_ERROR;
        m_bRunning = false;
    }
    return size - z->avail_out;
}

u32 lZipIOStream::Write(const void* data, u32 size) {
    if (!m_bRunning || !m_bCompressing) return 0;
    // Nothing to compress: zlib would answer that no progress is possible.
    if (size == 0) return 0;
    z_stream* z = zs(m_pStream);
    z->next_in = (Bytef*)data;
    z->avail_in = size;
    int r = Z_OK;
    for (;;) {
        u32 produced = 0;
        r = DeflateStep(Z_NO_FLUSH, &produced);
        // The last call filled the output exactly and took all the input: nothing is left.
        if (r == Z_BUF_ERROR && z->avail_in == 0 && produced == 0) r = Z_OK;
        if (r != Z_OK) break;
        if (z->avail_out != 0 && z->avail_in == 0) break;
    }
    u32 accepted = size - z->avail_in;
    if (r != Z_OK) EndWriting(r);
    z->next_in = nullptr;
    z->avail_in = 0;
    return accepted;
}

int lZipIOStream::DeflateStep(int flush, u32* produced) {
    z_stream* z = zs(m_pStream);
    *produced = 0;
    if (z->avail_out == 0 && !WriteStaged()) return -2;
    uInt room = z->avail_out;
    int r = deflate(z, flush);
    *produced = room - z->avail_out;
    m_bufferPos += *produced;
    return r;
}

int lZipIOStream::FlushStream() {
    if (!m_bRunning || !m_bCompressing) return m_bError;
    z_stream* z = zs(m_pStream);
    z->next_in = nullptr;
    z->avail_in = 0;
    int r = Z_OK;
    do {
        u32 produced = 0;
        r = DeflateStep(Z_SYNC_FLUSH, &produced);
        // Nothing new since the last flush: zlib can make no progress, and that is no error.
        if (r == Z_BUF_ERROR && produced == 0 && z->avail_out != 0) r = Z_OK;
    } while (r == Z_OK && z->avail_out == 0);
    if (r == Z_OK && !WriteStaged()) r = -2;
    if (r != Z_OK) EndWriting(r);
    return m_bError;
}

int lZipIOStream::FinishStream() {
    if (!m_bRunning) return m_bError;
    z_stream* z = zs(m_pStream);
    if (!m_bCompressing) {
        EndReading();
        m_bError = L_CODEC_ENDED;
        return L_CODEC_ENDED;
    }

    z->next_in = nullptr;
    z->avail_in = 0;
    int r = Z_OK;
    for (;;) {
        u32 produced = 0;
        r = DeflateStep(Z_FINISH, &produced);
        if (r == Z_STREAM_END || r == -2) break;
        // zlib asks to be called again only while it has filled the output; any other answer
        // with room left ends the stream rather than loop.
        if (r == Z_BUF_ERROR && z->avail_out == 0) r = Z_OK;
        if (r != Z_OK || z->avail_out != 0) {
            if (r == Z_OK) r = Z_STREAM_ERROR;
            break;
        }
    }
    if (r == Z_STREAM_END && !WriteStaged()) r = -2;
    if (r == Z_STREAM_END) {
        deflateEnd(z);
        m_bRunning = false;
        m_bError = L_CODEC_ENDED;
        return L_CODEC_ENDED;
    }
    return EndWriting(r);
}

} // namespace Tarko_lib
