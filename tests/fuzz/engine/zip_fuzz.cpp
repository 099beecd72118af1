// The zip stream on any bytes, both ways, against zlib's own inflate. The first byte of an input
// picks the staging buffer's size and the size of each read or write; the rest is the data.
//
// Inflating, the rest is taken as a zlib stream. What the zip stream reads must be what zlib's
// inflate makes of the same bytes: all of it when the stream ends, and then the underlying
// stream must stand right after the compressed data; a prefix of it, with the codec's error
// code, when the data is corrupt or cut short.
//
// With the first byte's top bit set, the rest is also deflated through the zip stream, and
// zlib's inflate must give it back unchanged.
#include <stdint.h>
#include <string.h>
#include <zlib.h>

#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/io/lzipiostream.h"

namespace {

using namespace Tarko_lib;
using quorlinfuzz::expect;

// Enough to compare; a stream that inflates further is compared up to here.
constexpr size_t kMaxOutput = 1 << 20;

struct Inflated {
    std::vector<uint8_t> bytes;
    int result;     // zlib's last answer
    size_t usedIn;  // compressed bytes taken
};

// zlib's inflate over the whole input at once, the output capped at kMaxOutput.
Inflated zlibInflate(const uint8_t* data, size_t size) {
    Inflated out;
    out.bytes.resize(kMaxOutput);
    z_stream z;
    memset(&z, 0, sizeof z);
    inflateInit(&z);
    z.next_in = (Bytef*)data;
    z.avail_in = (uInt)size;
    z.next_out = out.bytes.data();
    z.avail_out = (uInt)kMaxOutput;
    do {
        out.result = inflate(&z, Z_NO_FLUSH);
    } while (out.result == Z_OK && z.avail_out != 0);
    out.bytes.resize(kMaxOutput - z.avail_out);
    out.usedIn = z.total_in;
    inflateEnd(&z);
    return out;
}

void checkInflating(const uint8_t* data, size_t size, u32 bufferSize, u32 step) {
    quorlinfuzz::InputStream input(data, size);
    lMemoryIOStream& source = input.stream();
    std::vector<uint8_t> got;
    {
        lZipIOStream zip(&source, L_IO_ACCESS_READ, bufferSize);
        expect(zip.Reading(), "a zip stream over a readable stream cannot read");
        std::unique_ptr<uint8_t[]> piece(new uint8_t[step]);
        while (got.size() < kMaxOutput) {
            u32 want = (u32)std::min<size_t>(step, kMaxOutput - got.size());
            u32 n = zip.Read(piece.get(), want);
            expect(n <= want, "a read gave more than was asked");
            got.insert(got.end(), piece.get(), piece.get() + n);
            if (n < want) break;
        }
        Inflated expected = zlibInflate(input.data(), size);
        expect(got.size() <= expected.bytes.size() && std::equal(got.begin(), got.end(), expected.bytes.begin()),
               "the zip stream read other bytes than zlib's inflate makes");
        if (expected.result == Z_STREAM_END) {
            expect(got.size() == expected.bytes.size(), "the zip stream read less than the whole stream");
            expect(zip.GetErrorCode() == L_CODEC_OK, "a whole stream read with an error");
            expect((size_t)source.Tell() == expected.usedIn, "the source does not stand after the compressed data");
        } else if (expected.result != Z_OK) {
            expect(zip.GetErrorCode() == L_CODEC_ERROR, "corrupt or cut data read without the codec's error");
        }
    }
}

void checkDeflating(const uint8_t* data, size_t size, u32 bufferSize, u32 step) {
    std::vector<uint8_t> packed(compressBound((uLong)size) + 64);
    lMemoryIOStream sink(packed.data(), (u32)packed.size(), L_IO_ACCESS_WRITE);
    {
        lZipIOStream zip(&sink, L_IO_ACCESS_WRITE, bufferSize);
        for (size_t at = 0; at < size; at += step) {
            u32 n = (u32)std::min<size_t>(step, size - at);
            expect(zip.Write(data + at, n) == n, "the zip stream took less than it was given");
        }
        expect(zip.FinishStream() == L_CODEC_ENDED, "the deflated stream did not end");
    }
    Inflated back = zlibInflate(packed.data(), (size_t)sink.Tell());
    expect(back.result == Z_STREAM_END && back.bytes.size() == size && (size == 0 || memcmp(back.bytes.data(), data, size) == 0),
           "zlib's inflate does not give back what the zip stream deflated");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The zip stream logs its allocations.
    quorlinfuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 24)) return 0;
    quorlinfuzz::ArenaLeakCheck leaks;
    const u32 kBuffers[] = {1, 2, 7, 64, 512, 4096, 65536, 3};
    const u32 kSteps[] = {1, 3, 16, 100, 1000, 4096, 65536, 17};
    u32 bufferSize = kBuffers[data[0] & 7], step = kSteps[data[0] >> 3 & 7];
    checkInflating(data + 1, size - 1, bufferSize, step);
    if (data[0] & 0x80) checkDeflating(data + 1, size - 1, bufferSize, step);
    return 0;
}
