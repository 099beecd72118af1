// The menu's data files: the message table, the configuration and the sound archives (formats
// in sdk/hbm.h). Nothing read is trusted: every length, count and offset is checked before use.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "hbm_private.h"

namespace sdkhbm {
namespace {

// The three parsers share one pattern: check the size as a whole, read in file order, and stop at
// the first fault with a message in error and false as the answer. The two text formats take their
// lines from Lines, and the archive is read by byte offsets. Output is filled as reading goes on,
// so after false it may be untouched or half filled and must not be used.
constexpr size_t kMaxMessageBytes = 64 * 1024;
constexpr size_t kMaxConfigBytes = 4 * 1024;
constexpr size_t kMaxArchiveBytes = 1024 * 1024;
// Counted without the line end, so 255 characters followed by CR LF still pass.
constexpr size_t kMaxConfigLine = 255;

// A code's position is the language index used in hasColumn and texts, so reordering moves texts
// to other languages. A missing entry would be a null pointer, which strcmp in indexOf cannot
// take.
const char* const kLanguageCodes[kLanguages] = {"ja", "en", "de", "fr", "es", "it", "nl", "zh-hans", "zh-hant", "ko"};
// The position here is the first index of MessageTable's texts.
const char* const kKeys[kTextKeys] = {"close", "menu", "reset", "notice"};

// Positions 3 and 4, counted from 1, are fmt and its first argument; with them the compiler checks
// the arguments against the format.
bool fail(char* error, size_t errorSize, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// The answer is false in all cases, so a parser can report and leave in one statement. A long
// message is cut to errorSize with its terminator; with no buffer it is dropped.
bool fail(char* error, size_t errorSize, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    if (error && errorSize) vsnprintf(error, errorSize, fmt, args);
    va_end(args);
    return false;
}

// The lines of a text, without their LF or CR LF.
class Lines {
public:
    // Only the pointer is kept, so the data must outlive this object and the lines it gives out.
    Lines(const u8* data, size_t size) : m_data(data), m_size(size) {}
    // The line points into the data and has no terminator, so callers must go by the length. A
    // final LF adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives three, the
    // middle one with length 0.
    bool next(const char** line, size_t* length) {
        if (m_pos >= m_size) return false;
        size_t start = m_pos;
        const u8* lf = (const u8*)memchr(m_data + start, '\n', m_size - start);
        size_t end = lf ? (size_t)(lf - m_data) : m_size;
        m_pos = lf ? end + 1 : m_size;
        // One CR is taken off: in "ab\r\n" the LF is at 3, end drops to 2 and the length is 2.
        // Without end > start, an empty first line would read the byte before the data.
        if (end > start && m_data[end - 1] == '\r') --end;
        *line = (const char*)m_data + start;
        *length = end - start;
        ++m_number;
        return true;
    }
    // The first line is 1. Blank and comment lines count too, so the numbers in messages match a
    // text editor's.
    int number() const { return m_number; }

private:
    const u8* m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_number = 0;
};

bool blankOrComment(const char* line, size_t length) {
    size_t i = 0;
    while (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
    // The length test must come first, as line[i] lies past the line when it holds nothing but
    // blanks.
    return i == length || line[i] == '#';
}

// One UTF-8 character: its code point, or false for a malformed sequence (overlong forms,
// surrogates and values above U+10FFFF included).
bool decodeUtf8(const u8* s, size_t length, size_t* pos, u32* out) {
    // The caller must keep *pos below length, since this byte is read before any test. On failure
    // neither *pos nor *out changes.
    u8 b = s[*pos];
    // The leading bits tell how many bytes follow. A continuation byte in first place, or 0xF8 and
    // above, gives -1.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // The bytes left include the first one, so they must exceed extra: a three-byte character with
    // only two bytes left fails, as 2 <= 2.
    if (extra < 0 || length - *pos <= (size_t)extra) return false;
    u32 c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        u8 t = s[*pos + (size_t)k];
        if ((t & 0xC0) != 0x80) return false;
        // Six bits join per byte. E2 82 AC starts with c = 2, becomes 0x82 and ends as 0x20AC.
        c = c << 6 | (t & 0x3Fu);
    }
    // The least code point that needs this many extra bytes; C0 80 decodes to 0, below 0x80, and
    // is refused.
    static const u32 kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    *pos += (size_t)extra + 1;
    *out = c;
    return true;
}

// Covers DEL and 0x80 to 0x9F as well as the range below the space, so a tab inside a text is
// refused too.
bool isControl(u32 c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Splits one line of the message table into its fields (unquoted as they stand; quoted with ""
// for a quote). Answers the field count, or -1 with the reason.
struct Field {
    // A UTF-8 character takes at most four bytes, so a text of kMaxTextChars characters fits
    // whatever its script.
    char text[4 * kMaxTextChars + 1];  // UTF-8, terminated
    size_t length;
    // Set when bytes were dropped; text then holds only the beginning, perhaps cut inside a
    // character.
    bool tooLong;
};

// The line close,"a, ""b""" gives two fields, the second being a, "b" with its comma and quotes.
// Blanks are kept, so " en" is not "en". A comma opens another field even at the end of the line:
// "menu," has two, the second empty.
int splitFields(const char* line, size_t length, Field* fields, int maxFields, const char** why) {
    int count = 0;
    size_t i = 0;
    for (;;) {
        // Tested before the slot is taken, so count cannot run past the caller's array.
        if (count == maxFields) {
            *why = "more fields than the header has";
            return -1;
        }
        Field& f = fields[count++];
        f.length = 0;
        f.tooLong = false;
        auto put = [&f](char c) {
            // One byte stays free for the terminator. The scan goes on after an overflow, so
            // quoting faults further along the line are still found; toText refuses the field
            // later.
            if (f.length + 1 < sizeof f.text) {
                f.text[f.length++] = c;
            } else {
                f.tooLong = true;
            }
        };
        // Only a quote in first place opens a quoted field; after a blank it is an error in the
        // unquoted branch.
        if (i < length && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= length) {
                    *why = "a quoted field is not closed";
                    return -1;
                }
                if (line[i] == '"') {
                    // Looks one ahead to tell a doubled quote from the closing one; the length
                    // test keeps that look inside the line.
                    if (i + 1 < length && line[i + 1] == '"') {
                        put('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                put(line[i++]);
            }
            if (i < length && line[i] != ',') {
                *why = "text after a quoted field";
                return -1;
            }
        } else {
            while (i < length && line[i] != ',') {
                if (line[i] == '"') {
                    *why = "a quote inside an unquoted field";
                    return -1;
                }
                put(line[i++]);
            }
        }
        f.text[f.length] = '\0';
        if (i >= length) return count;
        ++i;  // the comma
    }
}

// A field as a text: UTF-8 without control characters, at most kMaxTextChars characters.
bool toText(const Field& f, Text* out, const char** why) {
    // Has to be asked first: the dropped bytes are gone, so counting characters below might not
    // notice them.
    if (f.tooLong) {
        *why = "a text is longer than 40 characters";
        return false;
    }
    out->length = 0;
    size_t pos = 0;
    while (pos < f.length) {
        u32 c;
        if (!decodeUtf8((const u8*)f.text, f.length, &pos, &c)) {
            *why = "malformed UTF-8";
            return false;
        }
        if (isControl(c)) {
            *why = "a control character";
            return false;
        }
        // Counts characters, not bytes, and is tested before storing so that chars cannot
        // overflow.
        if (out->length == kMaxTextChars) {
            *why = "a text is longer than 40 characters";
            return false;
        }
        out->chars[out->length++] = c;
    }
    return true;
}

int indexOf(const char* const* names, int count, const char* name) {
    for (int i = 0; i < count; ++i)
        if (strcmp(names[i], name) == 0) return i;
    return -1;
}

} // namespace

// The first line that is not blank or a comment is the header, and the rest are rows. With the
// header "id,en,fr", columnCount is 2 and columns holds 1 and 3, so the row "menu,A,B" puts A in
// texts[1][1] and B in texts[1][3].
bool parseMessageTable(const u8* data, size_t size, MessageTable* out, char* error, size_t errorSize) {
    if (size > kMaxMessageBytes) return fail(error, errorSize, "larger than 64 KiB");
    // The names are compared with strcmp, which would take "en", a NUL and more bytes for plain
    // "en".
    if (memchr(data, '\0', size)) return fail(error, errorSize, "holds a NUL byte");
    // Languages and keys that the file leaves out stay absent or empty, which is not an error.
    memset(out, 0, sizeof *out);
    int columns[kLanguages];
    int columnCount = -1;  // -1 until the header has been read
    bool keySeen[kTextKeys] = {};
    // One more than the languages, for the id column.
    Field fields[kLanguages + 1];
    Lines lines(data, size);
    const char* line;
    size_t length;
    while (lines.next(&line, &length)) {
        if (blankOrComment(line, length)) continue;
        const char* why = nullptr;
        int n = splitFields(line, length, fields, kLanguages + 1, &why);
        if (n < 0) return fail(error, errorSize, "line %d: %s", lines.number(), why);
        if (columnCount < 0) {
            if (strcmp(fields[0].text, "id") != 0)
                return fail(error, errorSize, "line %d: the header does not start with \"id\"", lines.number());
            columnCount = n - 1;
            for (int k = 0; k < columnCount; ++k) {
                int language = indexOf(kLanguageCodes, kLanguages, fields[k + 1].text);
                if (language < 0)
                    return fail(error, errorSize, "line %d: unknown language \"%.16s\"", lines.number(),
                                fields[k + 1].text);
                if (out->hasColumn[language])
                    return fail(error, errorSize, "line %d: language %s comes twice", lines.number(),
                                kLanguageCodes[language]);
                out->hasColumn[language] = true;
                columns[k] = language;
            }
            continue;
        }
        // A shorter row is taken and its missing texts stay empty. A longer one would use entries
        // of columns that were not set.
        if (n > columnCount + 1)
            return fail(error, errorSize, "line %d: more fields than the header has", lines.number());
        // A cut field cannot match by accident: it fills the whole field buffer, far longer than
        // these keys.
        int key = indexOf(kKeys, kTextKeys, fields[0].text);
        if (key < 0) return fail(error, errorSize, "line %d: unknown key \"%.16s\"", lines.number(), fields[0].text);
        if (keySeen[key]) return fail(error, errorSize, "line %d: key %s comes twice", lines.number(), kKeys[key]);
        keySeen[key] = true;
        for (int k = 1; k < n; ++k) {
            if (!toText(fields[k], &out->texts[key][columns[k - 1]], &why))
                return fail(error, errorSize, "line %d: %s", lines.number(), why);
        }
    }
    if (columnCount < 0) return fail(error, errorSize, "no header line");
    return true;
}

// Output starts from Config's defaults, so an empty file succeeds and a setting left out keeps its
// default.
bool parseConfig(const u8* data, size_t size, Config* out, char* error, size_t errorSize) {
    if (size > kMaxConfigBytes) return fail(error, errorSize, "larger than 4 KiB");
    if (memchr(data, '\0', size)) return fail(error, errorSize, "holds a NUL byte");
    *out = Config();
    // The member pointer lets one piece of code check and store whichever setting was named; a new
    // int setting needs only a row in the table.
    struct Setting {
        const char* key;
        int lo, hi;
        int Config::*field;
    };
    static const Setting kSettings[] = {{"fade_frames", 1, 120, &Config::fadeFrames},
                                        {"volume", 0, 100, &Config::volume}};
    constexpr int kCount = (int)(sizeof kSettings / sizeof kSettings[0]);
    bool seen[kCount] = {};
    Lines lines(data, size);
    const char* line;
    size_t length;
    while (lines.next(&line, &length)) {
        // Comes before the comment test, so an overlong comment is refused as well.
        if (length > kMaxConfigLine)
            return fail(error, errorSize, "line %d: longer than 255 characters", lines.number());
        if (blankOrComment(line, length)) continue;
        // blanks, key, blanks, '=', blanks, value, blanks
        size_t i = 0;
        auto skipBlanks = [&] {
            while (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
        };
        skipBlanks();
        size_t keyStart = i;
        while (i < length && (line[i] == '_' || (line[i] >= 'a' && line[i] <= 'z'))) ++i;
        size_t keyLength = i - keyStart;
        skipBlanks();
        // Keys are lower-case letters and underscores. "Volume = 5" stops at the V with keyLength
        // 0 and fails here.
        if (keyLength == 0 || i == length || line[i] != '=')
            return fail(error, errorSize, "line %d: not \"key = value\"", lines.number());
        ++i;
        skipBlanks();
        size_t valueStart = i;
        while (i < length && line[i] != ' ' && line[i] != '\t') ++i;
        size_t valueLength = i - valueStart;
        skipBlanks();
        // Nothing but blanks may follow the value, so "volume = 5 # loud" is refused: a comment
        // needs its own line.
        if (valueLength == 0 || i != length)
            return fail(error, errorSize, "line %d: not \"key = value\"", lines.number());
        // The key in the line has no terminator, so lengths are compared first; that also keeps
        // "vol" from matching "volume".
        int which = -1;
        for (int k = 0; k < kCount; ++k)
            if (strlen(kSettings[k].key) == keyLength && memcmp(kSettings[k].key, line + keyStart, keyLength) == 0)
                which = k;
        if (which < 0)
            return fail(error, errorSize, "line %d: unknown key \"%.*s\"", lines.number(),
                        (int)(keyLength > 31 ? 31 : keyLength), line + keyStart);
        const Setting& s = kSettings[which];
        if (seen[which]) return fail(error, errorSize, "line %d: %s comes twice", lines.number(), s.key);
        seen[which] = true;
        int v = 0;
        // Four digits at most keep v within 9999, so it cannot overflow. A sign is not a digit and
        // makes the value fail.
        bool number = valueLength <= 4;
        for (size_t k = 0; number && k < valueLength; ++k) {
            char c = line[valueStart + k];
            number = c >= '0' && c <= '9';
            v = v * 10 + (c - '0');
        }
        if (!number || v < s.lo || v > s.hi)
            return fail(error, errorSize, "line %d: %s wants a whole number from %d to %d", lines.number(), s.key, s.lo,
                        s.hi);
        // For "fade_frames = 30", v goes 3, 30, lies within 1 to 120 and lands in fadeFrames.
        out->*s.field = v;
    }
    return true;
}

// Eight bytes of header (mark, version, count) come before records of twelve bytes: event, rate,
// offset and sample count, big-endian. The sounds keep pointers into data, so it must stay in
// memory as long as they are used.
bool parseSoundArchive(const u8* data, size_t size, SoundArchive* out, char* error, size_t errorSize) {
    // Built from single bytes, so alignment does not matter. There is no bounds check here; size
    // must be tested before a read.
    auto be16 = [data](size_t at) { return (u32)(data[at] << 8 | data[at + 1]); };
    auto be32 = [&be16](size_t at) { return be16(at) << 16 | be16(at + 2); };
    memset(out, 0, sizeof *out);
    if (size > kMaxArchiveBytes) return fail(error, errorSize, "larger than 1 MiB");
    // The size test first keeps the mark, version and count inside the data.
    if (size < 8 || memcmp(data, "QHSE", 4) != 0) return fail(error, errorSize, "not a sound archive");
    if (be16(4) != 1) return fail(error, errorSize, "version %u is not 1", (unsigned)be16(4));
    u32 count = be16(6);
    if (count < 1 || count > (u32)kSoundEvents)
        return fail(error, errorSize, "%u sounds (1 to 4 are taken)", (unsigned)count);
    // Two sounds need 8 + 24 = 32 bytes; after this the loop can read its records without further
    // tests.
    if (size < 8 + 12 * (size_t)count) return fail(error, errorSize, "the list of sounds is cut short");
    for (u32 i = 0; i < count; ++i) {
        size_t at = 8 + 12 * (size_t)i;
        u32 event = be16(at), rate = be16(at + 2), offset = be32(at + 4), samples = be32(at + 8);
        // The event becomes an index into sounds, so it is checked before that use.
        if (event >= (u32)kSoundEvents)
            return fail(error, errorSize, "sound %u: unknown event %u", (unsigned)i, (unsigned)event);
        if (out->sounds[event].present)
            return fail(error, errorSize, "sound %u: event %u comes twice", (unsigned)i, (unsigned)event);
        if (rate < 8000 || rate > 48000)
            return fail(error, errorSize, "sound %u: rate %u Hz", (unsigned)i, (unsigned)rate);
        if (samples < 1 || samples > 48000)
            return fail(error, errorSize, "sound %u: %u samples (1 to 48000 are taken)", (unsigned)i,
                        (unsigned)samples);
        // Samples take two bytes. offset > size must come before the subtraction, which would
        // otherwise wrap. With size 1000 and offset 900 there is room for 50 samples, and 51 fail.
        if (offset % 2 != 0 || offset > size || (size - offset) / 2 < samples)
            return fail(error, errorSize, "sound %u: its samples lie outside the file", (unsigned)i);
        out->sounds[event] = ArchiveSound{true, rate, data + offset, samples};
    }
    return true;
}

} // namespace sdkhbm
