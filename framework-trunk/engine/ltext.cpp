// The loaded text table and the language state.
//
// The whole body of a table lives in one block; the entries point into it. The block is split
// in place: the space after an identifier and the closing quote become NUL bytes, and the
// escapes shrink the text where it stands.
#include "framework/ltext.h"

#include <string.h>
#include <strings.h>

#include "tarko/io/lzipiostream.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

const char* const s_languageNames[L_NUM_LANGUAGES] = {
    "NONE", "UK_ENGLISH", "US_ENGLISH", "CANADIAN_ENGLISH", "FRENCH", "ITALIAN", "GERMAN", "SPANISH", "DUTCH",
};

// Lists of pointers into the text block: emptying one frees only the list's own storage.
typedef lArray<const char*> TextPointerList;

bool s_bLoaded = false;
char* s_textData = nullptr;
TextPointerList s_textList;
TextPointerList s_idList;
int s_language = L_LANGUAGE_NONE;
lArray<int> s_supportedLanguages;
lText::SystemMessageCallback s_localSystemMessageCallback = nullptr;

constexpr u32 kZipBufferSize = 2048;
constexpr u32 kMaxHeaderName = 64;  // longer names match none of the nine

void unload() {
    s_bLoaded = false;
    s_textList.Empty(0);
    s_idList.Empty(0);
    if (s_textData) lPlatform_ReleaseFree(s_textData);
    s_textData = nullptr;
}

// The header line: bytes up to the first LF (consumed), without its CR bytes. Answers the
// language id of the name and whether the body is compressed.
int readHeader(lIOStreamSeekable* stream, bool* compressed) {
    char name[kMaxHeaderName + 1];
    u32 length = 0;
    bool tooLong = false;
    char c;
    while (stream->Read(&c, 1) == 1 && c != '\n') {
        if (c == '\r') continue;
        if (length < kMaxHeaderName) {
            name[length++] = c;
        } else {
            tooLong = true;
        }
    }
    name[length] = '\0';
    const char* given = name;
    *compressed = length >= 2 && name[0] == 'Z' && name[1] == 'Z';
    if (*compressed) given += 2;
    if (tooLong) return L_LANGUAGE_NONE;
    for (int id = 0; id < L_NUM_LANGUAGES; ++id) {
        if (strcasecmp(given, s_languageNames[id]) == 0) return id;
    }
    return L_LANGUAGE_NONE;
}

// The body, read whole into a new NUL-terminated block. Answers null (and logs why) when it is
// too large or a compressed body does not inflate to its stated size.
char* readBody(lIOStreamSeekable* stream, bool compressed, u32* size) {
    if (!compressed) {
        int at = stream->Tell();
        u32 length = stream->Length();
        u32 n = at >= 0 && (u32)at < length ? length - (u32)at : 0;
        if (n > lText::kMaxBodySize) {
            lLogFmt("lText::Load: the text body of %u bytes is too large\n", (unsigned)n);
            return nullptr;
        }
        char* block = (char*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, n + 1);
        u32 got = n ? stream->Read(block, n) : 0;
        block[got] = '\0';
        *size = got;
        return block;
    }

    u8 sizeBytes[4];
    if (stream->Read(sizeBytes, 4) != 4) {
        lLogFmt("lText::Load: the compressed text has no size\n");
        return nullptr;
    }
    u32 n = (u32)sizeBytes[0] | (u32)sizeBytes[1] << 8 | (u32)sizeBytes[2] << 16 | (u32)sizeBytes[3] << 24;
    if (n > lText::kMaxBodySize) {
        lLogFmt("lText::Load: the compressed text claims %u bytes, too large\n", (unsigned)n);
        return nullptr;
    }
    char* block = (char*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, n + 1);
    u32 got = 0;
    if (n) {
        lZipIOStream zip(stream, L_IO_ACCESS_READ, kZipBufferSize);
        got = zip.Read(block, n);
    }
    if (got != n) {
        lLogFmt("lText::Load: the compressed text gave %u of its %u bytes\n", (unsigned)got, (unsigned)n);
        lPlatform_ReleaseFree(block);
        return nullptr;
    }
    block[n] = '\0';
    *size = n;
    return block;
}

// Replaces each backslash-n by a line break, shifting the rest of the text to the left.
void unescape(char* text) {
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (in[0] == '\\' && in[1] == 'n') {
            *out++ = '\n';
            ++in;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
}

// Splits the block [block, end) (with *end the NUL) into count entries, one per line. A line
// ends at CR, or at a NUL inside the body; a CR takes the LF after it along. The walk never
// leaves the block: entries that find no line left get the empty text, as do lines that are not
// an identifier and a quoted text (logged once for the table).
void split(char* block, char* end, int count) {
    static char s_empty[1] = {'\0'};
    int malformed = 0, firstMalformed = 0;
    char* p = block;
    for (int i = 0; i < count; ++i) {
        if (p >= end) {
            s_idList(i) = s_empty;
            s_textList(i) = s_empty;
            continue;
        }
        char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\0') ++lineEnd;
        char* next = lineEnd;
        if (next < end) {
            if (*next == '\r' && next + 1 < end && next[1] == '\n') ++next;
            ++next;
        }

        char* space = (char*)memchr(p, ' ', (size_t)(lineEnd - p));
        s_idList(i) = p;
        if (space && lineEnd - space >= 3 && space[1] == '"' && lineEnd[-1] == '"') {
            *space = '\0';
            lineEnd[-1] = '\0';
            s_textList(i) = space + 2;
            unescape(space + 2);
        } else {
            if (malformed++ == 0) firstMalformed = i;
            if (space) *space = '\0';
            *lineEnd = '\0';
            s_textList(i) = s_empty;
        }
        p = next;
    }
    if (malformed) {
        lLogFmt("lText::Load: %d of %d lines are not an identifier and a quoted text (the first: line %d)\n",
                malformed, count, firstMalformed);
    }
}

} // namespace

void lText::Reset() {
    lLogFmt("lText::Reset\n");
    unload();
    s_supportedLanguages.Empty(0);
}

bool lText::Load(lIOStreamSeekable* stream) {
    unload();
    if (!stream) return false;
    bool compressed = false;
    int language = readHeader(stream, &compressed);
    u32 size = 0;
    char* block = readBody(stream, compressed, &size);
    if (!block) return false;

    int count = 0;
    for (u32 i = 0; i < size; ++i) count += block[i] == '\r';
    if (count > kMaxEntries) {
        lLogFmt("lText::Load: %d lines, more than a table may have\n", count);
        lPlatform_ReleaseFree(block);
        return false;
    }

    s_language = language;
    lLogFmt("lText::Load: Language set to %s\n", s_languageNames[language]);
    s_textData = block;
    s_textList.Add(count);
    s_idList.Add(count);
    split(block, block + size, count);
    s_bLoaded = true;
    return true;
}

const char* lText::Text(int id) {
    if (!s_bLoaded) return "SCRIPT NOT LOADED";
    if (id < 0 || id >= s_textList.Size()) return "INVALID SCRIPT ID";
    return s_textList(id);
}

int lText::IdOf(const char* text) {
    if (!s_bLoaded || !text) return -1;
    for (int id = 0; id < s_textList.Size(); ++id)
        if (s_textList(id) == text) return id;
    return -1;
}

const char* lText::SystemText(int id, int language, ...) {
    lAssertReport(id >= 0 && id < L_NUM_SYSTEM_MESSAGES && language >= 0 && language < L_NUM_LANGUAGES,
                  "SystemText", "ltext", __LINE__, "!( \"lText::SystemText: No such system message\" )");
    if (s_localSystemMessageCallback) return s_localSystemMessageCallback(language, id);
    return SYSTEM_MESSAGES[(size_t)(language * L_NUM_SYSTEM_MESSAGES + id)];
}

void lText::SetLocalSystemMessageCallback(SystemMessageCallback callback) { s_localSystemMessageCallback = callback; }

void lText::SetLanguage(int language) {
    if (language >= L_LANGUAGE_UK_ENGLISH && language <= L_LANGUAGE_DUTCH) s_language = language;
}

int lText::GetLanguage() { return s_language; }

void lText::SetSupportedLanguages(lArray<int> list) { s_supportedLanguages = list; }

lArray<int> lText::GetSupportedLanguages() { return s_supportedLanguages; }

void SplitTime(int seconds, int* secondsOut, int* minutesOut, int* hoursOut) {
    if (secondsOut) *secondsOut = seconds % 60;
    if (hoursOut) *hoursOut = seconds / 3600;
    if (minutesOut) *minutesOut = hoursOut ? seconds / 60 % 60 : seconds / 60;
}

} // namespace Tarko_lib
