// Ogg Vorbis streams over vorbisfile, decoding from the preloaded file.
#include "tarko/audio/logg.h"

#include <string.h>
#include <vorbis/vorbisfile.h>

#include "lsoundload.h"
#include "sdk/mem.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

namespace Tarko_lib {
namespace {

// A damaged page makes vorbisfile report a hole; a few in a row are skipped, more end the
// stream, so that a broken file can never keep the main thread decoding for ever.
constexpr int kMaxHolesInARow = 8;

// The device sizes a stream's rings from its rate (two bytes a sample, one second each), so a
// rate read from the file is held to what the mixer can play before anything is allocated.
constexpr long kMaxRate = lSoundLoad::kMaxSampleRate;

OggVorbis_File* decoder(void* p) { return (OggVorbis_File*)p; }

const char* openError(int code) {
    switch (code) {
    case OV_EREAD: return "A read from media returned an error.\n";
    case OV_ENOTVORBIS: return "Bitstream is not Vorbis data.\n";
    case OV_EVERSION: return "Vorbis version mismatch.\n";
    case OV_EBADHEADER: return "Invalid Vorbis bitstream header.\n";
    case OV_EFAULT: return "Internal logic fault; indicates a bug or heap/stack corruption.\n";
    default: return "The stream could not be opened.\n";
    }
}

} // namespace

lOGGStream::lOGGStream(const char* fileName, bool b8bit)
    : m_file(nullptr), m_oggFile(nullptr), m_fileData(nullptr), m_filePos(0), m_fileSize(0), current_section(0),
      m_bufferPos(0), m_bufferSize(0), m_bEOF(true), m_bLoop(false), m_fmt(0), m_freq(0),
      m_oggwordsize(b8bit ? 1 : 2), m_loopStart(0.0f), m_loopEnd(0.0f), m_bOpen(false) {
    m_file = lPlatform_FileOpen(fileName, L_IO_ACCESS_READ, L_IO_OPEN_EXISTING);
    if (!m_file) {
        lLogSys("STREAM", "Failed to load %s\n", fileName ? fileName : "(null)");
        return;
    }
    lLogSys("STREAM", "OGGStream: Loaded %s\n", fileName);
    OggVorbis_File* vf = new OggVorbis_File;
    memset(vf, 0, sizeof *vf);
    m_oggFile = vf;
    m_fileSize = lPlatform_FileLength(m_file);
    lLogSys("STREAM", "Preloading %d bytes\n", (int)m_fileSize);
    m_fileData = (u8*)MEMAllocFromAllocator(&MyDemoAllocator2, m_fileSize ? m_fileSize : 1);
    u32 read = m_fileData ? lPlatform_FileRead(m_file, m_fileData, m_fileSize) : 0;
    lPlatform_FileClose(m_file);
    m_file = nullptr;
    if (!m_fileData || read != m_fileSize) {
        lLogSys("STREAM", "Failed to load %s\n", fileName);
        if (m_fileData) MEMFreeToAllocator(&MyDemoAllocator2, m_fileData);
        m_fileData = nullptr;
        m_fileSize = 0;
        return;
    }
    m_filePos = 0;

    ov_callbacks callbacks;
    callbacks.read_func = oggreadFunc;
    callbacks.seek_func = oggseekFunc;
    callbacks.close_func = oggcloseFunc;
    callbacks.tell_func = oggtellFunc;
    int r = ov_open_callbacks(this, vf, nullptr, 0, callbacks);
    if (r < 0) {
        lLogSys("STREAM", "%s", openError(r));
        return;
    }
    vorbis_info* info = ov_info(vf, -1);
    if (!info || info->rate < 1 || info->rate > kMaxRate || info->channels < 1) {
        lLogSys("STREAM", "Unplayable stream: %d channels at %ldHz\n", info ? info->channels : 0, info ? info->rate : 0L);
        return;
    }
    m_bOpen = true;
    m_freq = (u32)info->rate;
    m_fmt = (u32)info->channels << 24 | (b8bit ? 0x080801u : 0x101001u);
    ogg_int64_t total = ov_pcm_total(vf, -1);
    lLogSys("STREAM", "\nBitstream is %d channel, %ldHz\n", info->channels, info->rate);
    lLogSys("STREAM", "\nDecoded length: %ld samples = %.2f seconds\n", (long)total, (double)total / (double)info->rate);
    vorbis_comment* comment = ov_comment(vf, -1);
    lLogSys("STREAM", "Encoded by: %s\n\n", comment && comment->vendor ? comment->vendor : "");
    m_bEOF = false;
    m_bLoop = false;
    m_loopStart = 0.0f;
    m_loopEnd = (float)ov_time_total(vf, -1);
}

lOGGStream::~lOGGStream() {
    lLogSys("STREAM", "Deconstruct stream\n");
    if (m_oggFile) {
        ov_clear(decoder(m_oggFile));
        delete decoder(m_oggFile);
        m_oggFile = nullptr;
    }
    if (m_fileData) MEMFreeToAllocator(&MyDemoAllocator2, m_fileData);
    m_fileData = nullptr;
}

u32 lOGGStream::Decode(u8* data, u32 delivered, u32 size, bool* ended) {
    OggVorbis_File* vf = decoder(m_oggFile);
    int holes = 0;
    *ended = false;
    while (delivered < size) {
        long r = ov_read(vf, (char*)m_buffer, (int)sizeof m_buffer, 0, m_oggwordsize, m_oggwordsize - 1, nullptr);
        const bool lastBeforeLoop = m_bLoop && r > 0 && ov_time_tell(vf) > (double)m_loopEnd;
        if (r == OV_HOLE && ++holes <= kMaxHolesInARow) continue;
        if (r < 0) {
            // A broken stream is at its end for good, looping or rewound: decoding it again from
            // the start meets the same fault, and the decoder does not survive that (it divides
            // by zero).
            lLogSys("STREAM", "lOGGStream: Decode error %ld, ending the stream\n", r);
            m_bOpen = false;
            m_bEOF = true;
            *ended = true;
            break;
        }
        holes = 0;
        if (r == 0) {
            *ended = true;
            break;
        }
        u32 take = size - delivered < (u32)r ? size - delivered : (u32)r;
        memcpy(data + delivered, m_buffer, take);
        delivered += take;
        if (take < (u32)r) {
            m_bufferPos = (int)take;
            m_bufferSize = (int)r;
        }
        if (lastBeforeLoop) {
            *ended = true;
            break;
        }
    }
    return delivered;
}

u32 lOGGStream::Read(void* data, u32 size) {
    u8* out = (u8*)data;
    const u32 buffered = (u32)(m_bufferSize - m_bufferPos);
    if (buffered >= size) {
        memcpy(out, m_buffer + m_bufferPos, size);
        m_bufferPos += (int)size;
        return size;
    }
    memcpy(out, m_buffer + m_bufferPos, buffered);
    u32 delivered = buffered;
    m_bufferPos = m_bufferSize = 0;
    if (m_bEOF || !m_bOpen) return delivered;

    bool ended = false;
    delivered = Decode(out, delivered, size, &ended);
    if (!ended) return delivered;
    if (!m_bLoop || m_bEOF) {
        m_bEOF = true;
        return delivered;
    }
    OggVorbis_File* vf = decoder(m_oggFile);
    int err = ov_time_seek(vf, (double)m_loopStart);
    if (err != 0) {
        lLogSys("STREAM", "lOGGStream: Loop seek error %d, seeking file start instead\n", err);
        ov_raw_seek(vf, 0);
    }
    // A second end in the same call stops the filling; the answer counts only what was written.
    return Decode(out, delivered, size, &ended);
}

int lOGGStream::Rewind(bool) {
    int r = m_bOpen ? ov_raw_seek(decoder(m_oggFile), 0) : OV_EINVAL;
    m_bufferPos = m_bufferSize = 0;
    m_bEOF = !m_bOpen;
    return r;
}

size_t lOGGStream::oggreadFunc(void* dest, size_t size, size_t count, void* source) {
    lOGGStream* s = (lOGGStream*)source;
    if (!s) {
        lLogSys("STREAM", "read: NULL oggstream\n");
        return 0;
    }
    if (s->m_filePos >= s->m_fileSize) return 0;
    size_t want = size * count;
    size_t left = s->m_fileSize - s->m_filePos;
    size_t n = want < left ? want : left;
    memcpy(dest, s->m_fileData + s->m_filePos, n);
    s->m_filePos += (u32)n;
    return n;
}

// A position outside the file is refused and the old one kept.
int lOGGStream::oggseekFunc(void* source, s64 offset, int whence) {
    lOGGStream* s = (lOGGStream*)source;
    if (!s) return -1;
    s64 pos;
    switch (whence) {
    case SEEK_SET: pos = offset; break;
    case SEEK_CUR: pos = (s64)s->m_filePos + offset; break;
    case SEEK_END: pos = (s64)s->m_fileSize + offset; break;
    default: return -1;
    }
    if (pos < 0 || pos > (s64)s->m_fileSize) return -1;
    s->m_filePos = (u32)pos;
    return (int)pos;
}

int lOGGStream::oggcloseFunc(void*) { return 0; }

long lOGGStream::oggtellFunc(void* source) {
    lOGGStream* s = (lOGGStream*)source;
    return s ? (long)s->m_filePos : -1;
}

} // namespace Tarko_lib
