/*
 * Turns 16-bit PCM into an Ogg Vorbis byte stream in memory, and can rewrite the page checksums of
 * Ogg data that was changed afterwards. The encoder sends three header packets first, then feeds
 * the samples in chunks; finished blocks become packets, packets are gathered into pages, and
 * pages are appended to the result. One local object holds the library state, so a throw part-way
 * still releases it.
 */
#include "qtools/ogg_vorbis.h"

#include <string.h>
#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace qtools {
namespace {

// Header and body point into memory that the stream reuses, so both are copied before the next
// page is asked for.
void appendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Everything libvorbis holds for one encode, released on every way out.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // True once dsp, block and stream are set up; before that only info and comment may be
    // cleared.
    bool analysing = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

} // namespace

Bytes oggVorbisEncode(const Pcm16& sound, float quality) {
    if (sound.channels == 0 || sound.channels > 8) throw std::invalid_argument("oggVorbisEncode: 1 to 8 channels");
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, (long)sound.channels, (long)sound.rate, quality) != 0)
        throw std::invalid_argument("oggVorbisEncode: the encoder refuses this rate or quality");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "quorlin tools");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 1);
    e.analysing = true;

    Bytes out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // Flushing ends the page even when it is not full, so the audio starts on a page of its own,
    // as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) appendPage(out, page);

    const std::size_t frames = sound.frames();
    const std::size_t chunk = 1024;
    // 2500 frames go in as 1024, 1024, 452 and a last 0; an empty sound sends just the 0.
    for (std::size_t done = 0;;) {
        std::size_t n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, (int)n);
            for (std::size_t i = 0; i < n; ++i)
                for (unsigned c = 0; c < sound.channels; ++c)
                    buffer[c][i] = (float)sound.samples[(done + i) * sound.channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&e.dsp, (int)n);  // 0 marks the end
        done += n;
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page)) appendPage(out, page);
            }
        }
        // The 0 has to pass through the draining loop first, since it releases the last blocks.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&e.stream, &page)) appendPage(out, page);
    return out;
}

void oggSetPageChecksums(Bytes& file) {
    constexpr size_t kFixedHeader = 27;
    size_t at = 0;
    while (at + kFixedHeader <= file.size()) {
        if (memcmp(&file[at], "OggS", 4) != 0) {
            ++at;
            continue;
        }
        // Byte 26 counts the segments and the table after it holds their sizes: 2 segments of 255
        // and 10 give a header of 29 and a body of 265.
        const size_t headerLen = kFixedHeader + file[at + 26];
        size_t bodyLen = 0;
        for (size_t i = kFixedHeader; i < headerLen && at + i < file.size(); ++i) bodyLen += file[at + i];
        // A chance "OggS" or a cut-off page can run past the end; the search then goes on one byte
        // later.
        if (at + headerLen + bodyLen > file.size()) {
            ++at;
            continue;
        }
        ogg_page page;
        page.header = &file[at];
        page.header_len = (long)headerLen;
        page.body = &file[at + headerLen];
        page.body_len = (long)bodyLen;
        ogg_page_checksum_set(&page);
        at += headerLen + bodyLen;
    }
}

} // namespace qtools
