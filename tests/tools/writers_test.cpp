// The writers: IFF layout, the LZSS encoder's promises to the decoder, and byte order.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "qtools/byte_order.h"
#include "qtools/iff_writer.h"
#include "qtools/lzss_encoder.h"

namespace {

using qtools::Bytes;

TEST(ByteOrder, PutsAndGetsEachOrder) {
    Bytes b;
    qtools::putBE32(b, 0x01020304);
    qtools::putLE32(b, 0x01020304);
    qtools::putBE16(b, 0x0A0B);
    qtools::putLE16(b, 0x0A0B);
    EXPECT_EQ((Bytes{1, 2, 3, 4, 4, 3, 2, 1, 0x0A, 0x0B, 0x0B, 0x0A}), b);
    EXPECT_EQ(0x01020304u, qtools::getBE32(&b[0]));
    EXPECT_EQ(0x01020304u, qtools::getLE32(&b[4]));
    EXPECT_EQ(0x0A0B, qtools::getBE16(&b[8]));
    EXPECT_EQ(0x0A0B, qtools::getLE16(&b[10]));
    // Bytes 8 to 11 become AA BB CC DD, replacing both 16-bit values, so the low byte has to land
    // at offset 8.
    qtools::setLE32(b, 8, 0xDDCCBBAA);
    EXPECT_EQ(0xAA, b[8]);
    // A four-byte store at offset 10 would need bytes 10 to 13 of a 12-byte buffer.
    EXPECT_THROW(qtools::setBE32(b, 10, 0), std::out_of_range);
    EXPECT_THROW(qtools::setLE32(b, SIZE_MAX - 1, 0), std::out_of_range);  // offset + 3 wraps round
    // Offset 10 is the last that a two-byte store fits. The final comparison also shows that the
    // refused stores left the buffer unchanged.
    qtools::setBE16(b, 10, 0x1234);
    EXPECT_THROW(qtools::setBE16(b, 11, 0), std::out_of_range);
    EXPECT_EQ((Bytes{1, 2, 3, 4, 4, 3, 2, 1, 0xAA, 0xBB, 0x12, 0x34}), b);
}

TEST(IffWriter, WritesBigEndianHeadersPadsAndGroupSizes) {
    qtools::IffWriter w;
    w.beginGroup("FORM", "TEST");
    w.chunk("NAME", "hello", 5);  // odd: one pad byte, not counted
    w.beginChunk("DATA");
    w.write("ab", 2);
    w.write("cd", 2);
    w.endChunk();
    w.beginGroup("LIST", "SUBS");
    // Groups close innermost first: this ends LIST, whose size of 4 covers just its type, and the
    // next call ends FORM.
    w.endGroup();
    w.endGroup();
    ASSERT_TRUE(w.complete());

    const Bytes expected = {
        'F', 'O', 'R', 'M', 0, 0, 0, 42, 'T', 'E', 'S', 'T',          // 4 + 14 + 12 + 12
        'N', 'A', 'M', 'E', 0, 0, 0, 5,  'h', 'e', 'l', 'l', 'o', 0,  // padded to 14
        'D', 'A', 'T', 'A', 0, 0, 0, 4,  'a', 'b', 'c', 'd',          // 12
        'L', 'I', 'S', 'T', 0, 0, 0, 4,  'S', 'U', 'B', 'S',          // 12
    };
    EXPECT_EQ(expected, w.bytes());
}

// The refused calls must leave the writer's state alone, since the same object goes on to open and
// close a chunk normally and finishes complete.
TEST(IffWriter, RefusesMisuse) {
    qtools::IffWriter w;
    EXPECT_THROW(w.beginGroup("DATA", "TEST"), std::logic_error);
    EXPECT_THROW(w.beginGroup("FORM", "TOOLONG"), std::logic_error);
    EXPECT_THROW(w.chunk("ABC", "x", 1), std::logic_error);
    EXPECT_THROW(w.beginChunk("FORM"), std::logic_error);
    EXPECT_THROW(w.endGroup(), std::logic_error);
    w.beginChunk("DATA");
    EXPECT_THROW(w.beginChunk("MORE"), std::logic_error);
    EXPECT_THROW(w.endGroup(), std::logic_error);
    EXPECT_FALSE(w.complete());
    // The open chunk has to be reported as misuse, a logic_error, not as a failure to open the
    // path.
    EXPECT_THROW(w.save("/nonexistent/never"), std::logic_error);
    w.endChunk();
    EXPECT_TRUE(w.complete());
}

// Walks an encoded stream as the decoder would and checks the encoder's promises: every 0xFF
// flag has its eight literals, no reference is cut short, and no reference reads a window byte
// that has not been written (positions 4078-4095 before output reaches them). Answers the
// decoded length, or -1 with a failure recorded.
long checkStream(const Bytes& s) {
    bool valid[4096];
    for (int i = 0; i < 4096; ++i) valid[i] = i < 4078;
    // Writing starts at 4078, which is 4096 - 18, and 18 is the longest reference: 15 + 3.
    unsigned w = 4078;
    long produced = 0;
    size_t i = 0;
    while (i < s.size()) {
        unsigned flag = s[i++];
        if (flag == 0xFF && s.size() - i < 8) {
            ADD_FAILURE() << "0xFF flag with " << s.size() - i << " literals";
            return -1;
        }
        // Flag bits are used lowest first. Input may run out in mid-group, which ends the walk
        // normally unless the flag was 0xFF.
        for (int bit = 0; bit < 8 && i < s.size(); ++bit) {
            if (flag & (1u << bit)) {
                ++i;
                valid[w] = true;
                w = (w + 1) & 4095;
                ++produced;
                continue;
            }
            if (s.size() - i < 2) {
                ADD_FAILURE() << "reference cut by the end of the stream";
                return -1;
            }
            // The position is 12 bits: the first byte, then the high nibble of the second. Bytes
            // EE F1 give position 0xFEE = 4078 and length 1 + 3 = 4.
            unsigned pos = s[i] | ((s[i + 1] & 0xF0) << 4);
            unsigned len = (s[i + 1] & 0x0F) + 3;
            i += 2;
            for (unsigned k = 0; k < len; ++k) {
                // Checked byte by byte, before the write position is marked, so a reference may
                // overlap its own output, but may not read a byte it has yet to produce.
                if (!valid[pos]) {
                    ADD_FAILURE() << "reference to unwritten window byte " << pos;
                    return -1;
                }
                pos = (pos + 1) & 4095;
                valid[w] = true;
                w = (w + 1) & 4095;
                ++produced;
            }
        }
    }
    return produced;
}

TEST(LzssEncoder, KeepsTheDecodersRules) {
    // The fixed seed keeps the data the same on each run. The cases share one generator, so
    // reordering the draws changes the later data.
    std::mt19937 rng(7);
    struct Case {
        std::string name;
        Bytes data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // Seven literals fill less than a flag group, so the unused eighth bit must stay clear; a flag
    // of 0xFF here would fail checkStream.
    cases.push_back({"seven literals", {1, 2, 3, 4, 5, 6, 7}});
    cases.push_back({"eight literals", {1, 2, 3, 4, 5, 6, 7, 8}});
    cases.push_back({"zeros", Bytes(10000, 0)});
    cases.push_back({"0xFF run from the prefill", Bytes(5000, 0xFF)});
    Bytes random(20000);
    for (auto& b : random) b = (std::uint8_t)rng();
    cases.push_back({"random", random});
    Bytes periodic(3 * 4096 + 100);
    // Each byte after the first 4096 repeats the one a full window back, so a match at that
    // distance starts at the very position about to be overwritten.
    for (size_t i = 0; i < periodic.size(); ++i) periodic[i] = i < 4096 ? (std::uint8_t)rng() : periodic[i - 4096];
    cases.push_back({"period 4096", periodic});
    Bytes smallAlphabet(9000);
    for (auto& b : smallAlphabet) b = (std::uint8_t)(rng() % 3);
    cases.push_back({"three symbols", smallAlphabet});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes encoded = qtools::lzssEncode(c.data);
        EXPECT_EQ((long)c.data.size(), checkStream(encoded));
        EXPECT_EQ(encoded, qtools::lzssEncode(c.data)) << "deterministic";
    }
    // At 18 bytes per reference, 10000 zeros need about 556 references, 1112 bytes, plus some 70
    // flag bytes: near 1182.
    EXPECT_LT(qtools::lzssEncode(Bytes(10000, 0)).size(), 1300u);
    // The first 4096 bytes are allowed as literals with 512 flags. The other 8292 need about 461
    // references and 58 flags, some 980 bytes, which fits the 1200 only if the full-window matches
    // are found.
    EXPECT_LT(qtools::lzssEncode(periodic).size(), 4096u + 4096u / 8 + 1200u) << "matches at distance 4096";
}

} // namespace
