// The IFF reader over files made by the IFF writer, and over malformed ones.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "qtools/byte_order.h"
#include "qtools/iff_writer.h"
#include "tarko/io/liff.h"
#include "tarko/io/lmemoryiostream.h"

namespace {

using namespace Tarko_lib;
using qtools::Bytes;

// A read-only stream over a block that notes every read or seek reaching outside it.
class WatchedStream : public lIOStreamSeekable {
public:
    // Keeps a reference, not a copy, so the block has to outlive the stream and a temporary must
    // not be passed.
    explicit WatchedStream(const Bytes& bytes) : m_bytes(bytes) {}
    bool Reading() override { return true; }
    bool Writing() override { return false; }
    u32 Read(void* data, u32 size) override {
        // The sum is made in 64 bits: a size of 0xFFFFFFFF at position 20 would wrap in u32 and
        // look as if it were inside. The flag notes the request, even though the copy below is cut
        // to what remains.
        if ((u64)m_pos + size > m_bytes.size()) m_outside = true;
        u32 n = m_pos < m_bytes.size() ? (u32)std::min<u64>(size, m_bytes.size() - m_pos) : 0;
        if (n) memcpy(data, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    u32 Write(const void*, u32) override { return 0; }
    int Seek(int offset, L_IO_SEEK origin) override {
        // With L_IO_SEEK_END the offset is added to the length, so going back from the end takes a
        // negative offset.
        s64 pos = origin == L_IO_SEEK_SET ? offset : origin == L_IO_SEEK_CUR ? (s64)m_pos + offset
                                                                          : (s64)m_bytes.size() + offset;
        // Standing exactly at the end is allowed; only a position before 0 or beyond the size sets
        // the flag. The position is then clamped, so later reads stay in the block.
        if (pos < 0 || pos > (s64)m_bytes.size()) {
            m_outside = true;
            pos = pos < 0 ? 0 : (s64)m_bytes.size();
        }
        m_pos = (u32)pos;
        return (int)m_pos;
    }
    int Tell() override { return (int)m_pos; }
    u32 Length() override { return (u32)m_bytes.size(); }

    bool outside() const { return m_outside; }

private:
    const Bytes& m_bytes;
    u32 m_pos = 0;
    // Once set it stays set, so one check after a whole walk covers each read and seek made during
    // it.
    bool m_outside = false;
};

std::string idText(u32 id) {
    // Takes the most significant byte first, the order in which an identifier stands in the file:
    // 0x464F524D gives "FORM".
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back((char)(id >> shift));
    return s;
}

// How much of each data chunk walk() reads. Half and None leave bytes behind that NextChunk then
// has to skip.
enum class ReadMode { All, Half, None };

// Walks every group depth first; data chunks appear as ID:bytes read. Answers the code that
// ended the walk (255 when the whole file was read).
int walk(lIFFContext* ctx, std::string& trace, ReadMode mode) {
    for (;;) {
        // Also moves past whatever is left of the previous chunk and its pad byte, which is why
        // the loop may read as little as it likes.
        int r = lIFFRead::NextChunk(ctx);
        if (r != L_IFF_OK) return r;
        trace += idText(ctx->chunkHdr.chunkId);
        // A nonzero sub-identifier is what tells a group from a data chunk here.
        if (ctx->groupSubId) {
            trace += "." + idText(ctx->groupSubId) + "{";
            lIFFContext child;
            r = lIFFRead::OpenGroup(ctx, &child);
            if (r != L_IFF_OK) return r;
            r = walk(&child, trace, mode);
            // Anything but L_IFF_DONE from the child is an error and goes straight up through all
            // levels. The trace then lacks its closing braces, which shows how deep the walk had
            // got.
            if (r != L_IFF_DONE) return r;
            EXPECT_EQ(L_IFF_ID_END, child.chunkHdr.chunkId);
            // Hands the position back to the parent. It must happen before the parent's next
            // NextChunk, which goes on from behind the group.
            lIFFRead::CloseGroup(ctx, &child);
            trace += "}";
        } else {
            // Half rounds down: 5 bytes give 2, and a chunk of 1 byte gives 0.
            u32 n = mode == ReadMode::All ? ctx->chunkHdr.size : mode == ReadMode::Half ? ctx->chunkHdr.size / 2 : 0;
            std::string data(n, '\0');
            r = lIFFRead::ReadChunkBytes(ctx, data.data(), n);
            if (r != L_IFF_OK) return r;
            trace += ":" + data;
        }
        trace += " ";
    }
}

int walkFile(const Bytes& file, std::string& trace, ReadMode mode, bool* outside = nullptr) {
    WatchedStream stream(file);
    lIFFContext top;
    lIFFRead::OpenStream(&top, &stream);
    int r = walk(&top, trace, mode);
    if (outside) *outside = stream.outside();
    return r;
}

// Holds nested groups, an empty group (SECD), an empty chunk (TAIL) and chunks of odd length
// (HEAD, PDAT, ODD), whose data is followed by a pad byte.
Bytes sampleBank() {
    qtools::IffWriter w;
    w.beginGroup("FORM", "SPRB");
    w.chunk("HEAD", "hello", 5);
    w.beginGroup("LIST", "PAGS");
    w.beginGroup("FORM", "PAGE");
    w.chunk("PDAT", "abc", 3);
    w.endGroup();
    w.beginGroup("FORM", "PAGE");
    w.chunk("PDAT", "wxyz", 4);
    w.endGroup();
    w.endGroup();
    w.beginGroup("PROP", "INFO");
    w.chunk("NAME", "qq", 2);
    w.endGroup();
    w.chunk("TAIL", "", 0);
    w.endGroup();
    w.beginGroup("FORM", "SECD");
    w.endGroup();
    w.beginGroup("CAT ", "ANY ");
    w.beginGroup("FORM", "X   ");
    w.chunk("ODD ", "1", 1);
    w.endGroup();
    w.endGroup();
    return w.bytes();
}

TEST(IffReader, WalksAFileGroupByGroup) {
    const Bytes file = sampleBank();
    std::string trace;
    // Starts as true so that the check below fails if walkFile does not fill it in. The
    // malformed-file test does the same.
    bool outside = true;
    EXPECT_EQ(L_IFF_DONE, walkFile(file, trace, ReadMode::All, &outside));
    // HEAD holds 5 bytes and a pad byte. If the pad were not skipped, the next header would be
    // read one byte early and LIST would not be recognised.
    EXPECT_EQ("FORM.SPRB{HEAD:hello LIST.PAGS{FORM.PAGE{PDAT:abc } FORM.PAGE{PDAT:wxyz } } PROP.INFO{NAME:qq } TAIL: } "
              "FORM.SECD{} CAT .ANY {FORM.X   {ODD :1 } } ",
              trace);
    EXPECT_FALSE(outside);
}

TEST(IffReader, UnreadDataAndPadBytesAreSkipped) {
    const Bytes file = sampleBank();
    std::string half, none;
    EXPECT_EQ(L_IFF_DONE, walkFile(file, half, ReadMode::Half));
    EXPECT_EQ(L_IFF_DONE, walkFile(file, none, ReadMode::None));
    // HEAD is read for 2 of its 5 bytes, which leaves 3 and the pad to skip. PDAT gives 1 of 3 and
    // 2 of 4, and ODD gives none of its single byte.
    EXPECT_EQ("FORM.SPRB{HEAD:he LIST.PAGS{FORM.PAGE{PDAT:a } FORM.PAGE{PDAT:wx } } PROP.INFO{NAME:q } TAIL: } "
              "FORM.SECD{} CAT .ANY {FORM.X   {ODD : } } ",
              half);
    EXPECT_EQ(std::string::npos, none.find("hello"));
    EXPECT_NE(std::string::npos, none.find("CAT .ANY {FORM.X   {ODD : } }"));
}

TEST(IffReader, EdgeShapes) {
    Bytes empty;
    std::string trace;
    // No bytes at all is a normal end. A header that breaks off partway is an error, as the
    // malformed cases show.
    EXPECT_EQ(L_IFF_DONE, walkFile(empty, trace, ReadMode::All));

    // One FORM of length 4: only its sub-identifier.
    qtools::IffWriter w;
    w.beginGroup("FORM", "NONE");
    w.endGroup();
    Bytes file = w.bytes();
    WatchedStream stream(file);
    lIFFContext top, child;
    lIFFRead::OpenStream(&top, &stream);
    ASSERT_EQ(L_IFF_OK, lIFFRead::NextChunk(&top));
    EXPECT_EQ(L_IFF_ID_FORM, top.chunkHdr.chunkId);
    // A group's size counts its sub-identifier but not its own 8-byte header.
    EXPECT_EQ(4u, top.chunkHdr.size);
    EXPECT_EQ(qtools::iffId("NONE"), top.groupSubId);
    // NextChunk has already read the sub-identifier, so 4 of the group's 4 bytes are used before
    // it is opened.
    EXPECT_EQ(4u, top.bytesSoFar);
    ASSERT_EQ(L_IFF_OK, lIFFRead::OpenGroup(&top, &child));
    // The child starts behind the sub-identifier and finds nothing left, so it is done without
    // reading another header.
    EXPECT_EQ(L_IFF_DONE, lIFFRead::NextChunk(&child));
    lIFFRead::CloseGroup(&top, &child);
    lIFF_POS pos = lIFFRead::GroupTell(&top);
    EXPECT_EQ(&top, pos.ctx);
    // The position counts from the start of the file, 8 bytes of header plus 4 of sub-identifier.
    // The bytesSoFar beside it counts only inside the current chunk.
    EXPECT_EQ(12u, pos.position);
    EXPECT_EQ(4u, pos.bytesSoFar);
    EXPECT_EQ(L_IFF_DONE, lIFFRead::NextChunk(&top));
    EXPECT_EQ(L_IFF_ID_END, top.chunkHdr.chunkId);
}

TEST(IffReader, ReadsNoMoreThanTheChunkHolds) {
    qtools::IffWriter w;
    w.beginGroup("FORM", "TEST");
    w.chunk("FOUR", "1234", 4);
    // A second chunk follows so that bytes are there to be read: the refusal must come from the
    // chunk's size, not from the end of the file.
    w.chunk("NEXT", "ab", 2);
    w.endGroup();
    Bytes file = w.bytes();
    WatchedStream stream(file);
    lIFFContext top, child;
    lIFFRead::OpenStream(&top, &stream);
    ASSERT_EQ(L_IFF_OK, lIFFRead::NextChunk(&top));
    ASSERT_EQ(L_IFF_OK, lIFFRead::OpenGroup(&top, &child));
    ASSERT_EQ(L_IFF_OK, lIFFRead::NextChunk(&child));
    char buf[8];
    memset(buf, '.', sizeof buf);
    EXPECT_EQ(L_IFF_BAD_FORMAT, lIFFRead::ReadChunkBytes(&child, buf, 8)) << "would run into the next chunk";
    EXPECT_EQ(std::string(8, '.'), std::string(buf, 8)) << "nothing read";
    // Succeeds only because the refused read of 8 used nothing up. One byte is left now, so the
    // next request for 2 is refused as well.
    EXPECT_EQ(L_IFF_OK, lIFFRead::ReadChunkBytes(&child, buf, 3));
    EXPECT_EQ(L_IFF_BAD_FORMAT, lIFFRead::ReadChunkBytes(&child, buf, 2));
    // A refused read does not spoil the context; the byte left over is skipped as usual.
    ASSERT_EQ(L_IFF_OK, lIFFRead::NextChunk(&child));
    EXPECT_EQ(qtools::iffId("NEXT"), child.chunkHdr.chunkId);
}

// A valid file whose fields are then broken one at a time.
TEST(IffReader, RefusesMalformedFilesWithoutReadingOutsideThem) {
    qtools::IffWriter w;
    w.beginGroup("FORM", "TEST");      // 0: header, 8: sub-id
    w.chunk("DATA", "12345678", 8);    // 12: header, 20: data
    w.beginGroup("FORM", "SUB ");      // 28: header, 36: sub-id
    w.chunk("LEAF", "ab", 2);          // 40: header, 48: data
    w.endGroup();
    w.endGroup();
    const Bytes good = w.bytes();
    // Guards the offsets noted above, on which the cases depend. LEAF's 2 bytes start at 48, so
    // the file ends at 50.
    ASSERT_EQ(50u, good.size());
    std::string trace;
    ASSERT_EQ(L_IFF_DONE, walkFile(good, trace, ReadMode::All));

    // The values sit just past a limit. The outer size is 42, so 43 runs beyond the file. DATA
    // begins at 20 in a group ending at 50, so 30 bytes fit and 31 do not. LEAF has 2 bytes left
    // behind its header, so 4 is too many.
    struct Case {
        const char* name;
        size_t at;
        u32 value;    // written big-endian at `at`
        bool resize;  // instead: cut the file to `at` bytes
    } cases[] = {
        {"top-level chunk not a group", 0, qtools::iffId("ABCD"), false},
        {"top-level id that marks a group's end", 0, L_IFF_ID_END, false},
        {"member id that marks a group's end", 12, L_IFF_ID_END, false},
        {"member id that marks no current chunk", 12, L_IFF_ID_NONE, false},
        {"nested member id that marks a group's end", 40, L_IFF_ID_END, false},
        {"top-level size beyond the file", 4, 43, false},
        {"member size 0xFFFFFFFF", 16, 0xFFFFFFFFu, false},
        {"member size with the top bit set", 16, 0x80000000u, false},
        {"member size one beyond its group", 16, 31, false},
        {"group shorter than its sub-id", 32, 2, false},
        {"group ending at an odd position", 32, 5, false},
        {"group member beyond its group", 44, 4, false},
        {"header cut short", 5, 0, true},
        {"file cut inside a member", 30, 0, true},
        {"sub-id cut short", 10, 0, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so that exactly one field is wrong at a time.
        Bytes bad = good;
        if (c.resize) {
            bad.resize(c.at);
        } else {
            qtools::setBE32(bad, c.at, c.value);
        }
        std::string t;
        bool outside = true;
        // The trace is printed on failure to show how far the walk got. The right code alone is
        // not enough: the sizes have to be checked before the stream is asked to read or seek, or
        // the next line fails.
        EXPECT_EQ(L_IFF_BAD_FORMAT, walkFile(bad, t, ReadMode::All, &outside)) << c.name << ": " << t;
        EXPECT_FALSE(outside) << c.name;
    }
}

TEST(IffReader, AnOversizeMemberLeavesTheRestOfItsGroupAsItsSize) {
    qtools::IffWriter w;
    w.beginGroup("FORM", "TEST");
    w.chunk("DATA", "12345678", 8);
    w.chunk("MORE", "1234", 4);
    w.endGroup();
    Bytes file = w.bytes();
    // Offset 16 is DATA's size: 12 bytes of the outer group's header and sub-identifier, then 4 of
    // DATA's own identifier.
    qtools::setBE32(file, 16, 0xFFFFFFFFu);
    WatchedStream stream(file);
    lIFFContext top, child;
    lIFFRead::OpenStream(&top, &stream);
    ASSERT_EQ(L_IFF_OK, lIFFRead::NextChunk(&top));
    ASSERT_EQ(L_IFF_OK, lIFFRead::OpenGroup(&top, &child));
    EXPECT_EQ(L_IFF_BAD_FORMAT, lIFFRead::NextChunk(&child));
    EXPECT_EQ(L_IFF_ID_NONE, child.chunkHdr.chunkId);
    // Behind DATA's header the group still holds its 8 bytes and all of MORE, 8 of header and 4 of
    // data, 20 in total.
    EXPECT_EQ(8u + 12u, child.chunkHdr.size) << "what the group holds after this header";
    // The cut-down size makes it possible to go on after the error. The skip lands on the group's
    // end, so MORE is passed over and not reported.
    EXPECT_EQ(L_IFF_DONE, lIFFRead::NextChunk(&child)) << "skipping it ends the group";
    EXPECT_FALSE(stream.outside());
}

TEST(IffReader, ErrorStrings) {
    EXPECT_STREQ("No error", lIFFGetErrorString(0));
    EXPECT_STREQ("Invalid top level chunk, must be FORM, LIST or CAT", lIFFGetErrorString(5));
    EXPECT_STREQ("Bad format IFF", lIFFGetErrorString(15));
    EXPECT_STREQ("Done", lIFFGetErrorString(255));
    // Codes between the known ones get the fallback text; 16 follows directly on the last
    // bad-format code, while 255 above has its own.
    EXPECT_STREQ("Unknown IFF error code", lIFFGetErrorString(16));
    lIFFException e(15);
    // Asks through the base class, as code that catches lException would.
    lException& base = e;
    EXPECT_STREQ("Bad format IFF", base.GetErrorString());
}

} // namespace
