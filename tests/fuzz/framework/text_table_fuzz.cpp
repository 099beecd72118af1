// The text-table loader on any bytes. A table that loads answers every text id without reading
// outside its block; a plain table has one entry per CR byte of its body and is refused only
// when it has more lines than a table may; a refused table leaves nothing loaded. Every block
// is freed by Reset.
#include <stdint.h>
#include <string.h>

#include "framework/ltext.h"
#include "fuzz_support.h"
#include "tarko/io/lmemoryiostream.h"

using namespace Tarko_lib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader logs every table.
    quorlinfuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    const char* invalid = "INVALID SCRIPT ID";

    // The header runs to the first LF, without its CR bytes; "ZZ" at its start marks a
    // compressed body.
    const uint8_t* lf = (const uint8_t*)memchr(data, '\n', size);
    size_t bodyAt = lf ? (size_t)(lf - data) + 1 : size;
    char first[2] = {};
    int named = 0;
    for (size_t i = 0; i < bodyAt && named < 2; ++i) {
        if (data[i] != '\r' && data[i] != '\n') first[named++] = (char)data[i];
    }
    bool compressed = named == 2 && first[0] == 'Z' && first[1] == 'Z';
    int crs = 0;
    for (size_t i = bodyAt; i < size; ++i) crs += data[i] == '\r';

    lMemoryIOStream stream((void*)data, (u32)size, L_IO_ACCESS_READ);
    bool loaded = lText::Load(&stream);
    if (!loaded) {
        quorlinfuzz::expect(strcmp(lText::Text(0), "SCRIPT NOT LOADED") == 0, "a refused table left texts");
        quorlinfuzz::expect(compressed || crs > lText::kMaxEntries, "a plain table was refused");
    } else {
        int entries = compressed ? lText::kMaxEntries + 1 : crs;
        for (int id = 0; id < entries; ++id) {
            const char* text = lText::Text(id);
            if (compressed && strcmp(text, invalid) == 0) break;
            quorlinfuzz::expect(strchr(text, '\r') == nullptr, "a text holds a CR");
        }
        if (!compressed) quorlinfuzz::expect(strcmp(lText::Text(crs), invalid) == 0, "more entries than CR bytes");
        quorlinfuzz::expect(strcmp(lText::Text(-1), invalid) == 0, "a negative id answered");
    }
    lText::Reset();
    return 0;
}
