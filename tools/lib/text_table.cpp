/*
 * Reads text tables from UTF-8 source lines of the form ID "text" and writes them out in
 * ISO-8859-1, plain or packed with zlib. readTextSource collects entries and problems line by
 * line, so one bad line does not hide the others; parseEntry splits a line and utf8ToLatin1
 * converts its text. From there on entry texts are held as ISO-8859-1 bytes, and latin1ToUtf8 is
 * the way back. writeTextTable can be given entries that were not parsed here, so textTableBody
 * checks each one again and throws instead of collecting.
 */
#include "qtools/text_table.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "source_lines.h"

namespace qtools {

// The index is the language id that textLanguageId answers, so the order matters and its loop
// bound must follow the array's length.
const char* const kTextLanguageNames[9] = {
    "NONE", "UK_ENGLISH", "US_ENGLISH", "CANADIAN_ENGLISH", "FRENCH", "ITALIAN", "GERMAN", "SPANISH", "DUTCH",
};

namespace {

bool isControl(unsigned c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A blank would end the identifier early in parseEntry, so it is left out along with double
// quotes, control characters and non-ASCII bytes.
bool isIdChar(unsigned char c) { return c > 0x20 && c < 0x7F && c != '"'; }

std::string codePointName(unsigned cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// Decodes one UTF-8 sequence at s[i]; answers the code point and advances i, or answers -1
// (and advances one byte) for a malformed sequence: a stray continuation byte, a cut sequence,
// an overlong form, a surrogate or a value past U+10FFFF.
long decodeUtf8(std::string_view s, std::size_t& i) {
    unsigned char c = (unsigned char)s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra;
    unsigned cp;
    // The lead byte's high bits tell how many bytes follow, and its low bits start the value: C3
    // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
    else {
        ++i;
        return -1;
    }
    // Stops a cut sequence before the loop reads past the end, as with a three-byte lead that has
    // two bytes left.
    if (s.size() - i < (std::size_t)extra + 1) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = (unsigned char)s[i + k];
        if ((d & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest value that needs each length, indexed by the count of following bytes; C0 80
    // decodes to 0, below 0x80, and is refused as overlong.
    static const unsigned kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return (long)cp;
}

// One entry line (no line end): `ID "text"`.
bool parseEntry(std::string_view line, TextEntry& entry, std::string& problem) {
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        problem = "expected `ID \"text\"`: no blank after the identifier";
        return false;
    }
    std::string_view id = line.substr(0, space);
    bool idOk = !id.empty();
    for (unsigned char c : id) idOk = idOk && isIdChar(c);
    if (!idOk) {
        problem = "the identifier must be printable ASCII other than blanks and double quotes";
        return false;
    }
    if (space + 1 >= line.size() || line[space + 1] != '"') {
        problem = "expected a double quote right after the one blank that follows the identifier";
        return false;
    }
    // In `A "` the opening quote is also the last character; without the length test it would pass
    // for the closing one.
    if (line.size() < space + 3 || line.back() != '"') {
        problem = "the text must end with a double quote at the end of the line";
        return false;
    }
    // Drops identifier, blank and both outer quotes: `A "hi"` has 6 characters and its blank at 1,
    // so 2 are taken from position 3. Double quotes inside the text stay, since only the last one
    // closes it.
    std::string_view text = line.substr(space + 2, line.size() - space - 3);
    entry.id = std::string(id);
    return utf8ToLatin1(text, entry.text, problem);
}

void checkEntry(const TextEntry& e) {
    if (e.id.empty()) throw std::invalid_argument("text table: empty identifier");
    for (unsigned char c : e.id)
        if (!isIdChar(c)) throw std::invalid_argument("text table: bad identifier \"" + e.id + "\"");
    for (unsigned char c : e.text)
        if (isControl(c))
            throw std::invalid_argument("text table: control character in the text of \"" + e.id + "\"");
}

} // namespace

bool utf8ToLatin1(std::string_view utf8, std::string& out, std::string& problem) {
    // On failure out keeps the part converted so far, so a caller must look at the result before
    // using it.
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        long cp = decodeUtf8(utf8, i);
        if (cp < 0) {
            problem = "invalid UTF-8 at byte " + std::to_string(start + 1) + " of the text";
            return false;
        }
        // Tested on the code point, so U+0080 to U+009F are refused although they would fit in one
        // byte.
        if (isControl((unsigned)cp)) {
            problem = "control character " + codePointName((unsigned)cp) + " in the text";
            return false;
        }
        if (cp > 0xFF) {
            problem = "\"" + std::string(utf8.substr(start, i - start)) + "\" (" + codePointName((unsigned)cp) +
                      ") has no ISO-8859-1 form";
            return false;
        }
        out.push_back((char)(unsigned char)cp);
    }
    return true;
}

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += (char)c;
        } else {
            // A byte from 0x80 up takes two: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TextSource readTextSource(std::string_view utf8) {
    TextSource src;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    forEachSourceLine(utf8, [&src](int lineNo, std::string_view line) {
        if (line.find('\r') != std::string_view::npos) {
            src.problems.push_back({lineNo, "carriage return inside the line"});
            return;
        }
        TextEntry entry;
        entry.line = lineNo;
        std::string problem;
        if (parseEntry(line, entry, problem)) src.entries.push_back(std::move(entry));
        else src.problems.push_back({lineNo, problem});
    });
    return src;
}

std::vector<TextProblem> checkNumberedIds(const std::vector<TextEntry>& entries) {
    std::vector<TextProblem> problems;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Compared as text, so "07" does not pass for 7.
        if (entries[i].id != std::to_string(i))
            problems.push_back({entries[i].line, "identifier \"" + entries[i].id + "\" stands where text id " +
                                                     std::to_string(i) + " belongs"});
    }
    return problems;
}

std::string describeProblem(std::string_view name, const TextProblem& problem) {
    std::string s(name);
    if (problem.line > 0) s += ":" + std::to_string(problem.line);
    return s + ": " + problem.message;
}

int textLanguageId(std::string_view name) {
    // Small ASCII letters in the name match the capitals of the table, so "french" gives 4. An
    // unknown name gives 0, the same as NONE.
    for (int id = 0; id < 9; ++id) {
        std::string_view known = kTextLanguageNames[id];
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char a = name[i], b = known[i];
            if (a >= 'a' && a <= 'z') a = (char)(a - 'a' + 'A');
            same = a == b;
        }
        if (same) return id;
    }
    return 0;
}

std::string textTableBody(const std::vector<TextEntry>& entries) {
    std::string body;
    for (const TextEntry& e : entries) {
        checkEntry(e);
        body += e.id;
        body += " \"";
        body += e.text;
        body += "\"\r\n";
    }
    return body;
}

Bytes writeTextTable(std::string_view language, const std::vector<TextEntry>& entries, TextBody kind) {
    for (unsigned char c : language)
        if (isControl(c)) throw std::invalid_argument("text table: control character in the language name");
    // The leading ZZ is what marks a packed table, so a plain one must not begin with it.
    if (kind == TextBody::Plain && language.substr(0, 2) == "ZZ")
        throw std::invalid_argument("text table: a plain table's name cannot start with \"ZZ\"");

    // Counted before the body is built, with the 5 bytes textTableBody adds to each entry, so an
    // oversized table is refused before its text is joined.
    std::size_t size = 0;
    for (const TextEntry& e : entries) size += e.id.size() + e.text.size() + 5;  // blank, quotes, CR LF
    if (size > kMaxTextBody) throw std::invalid_argument("text table: body larger than 16 MiB");
    std::string body = textTableBody(entries);

    Bytes out;
    auto append = [&out](std::string_view s) { out.insert(out.end(), s.begin(), s.end()); };
    if (kind == TextBody::Compressed) append("ZZ");
    append(language);
    append("\r\n");
    if (kind == TextBody::Plain) {
        append(body);
        return out;
    }

    putLE32(out, (std::uint32_t)body.size());
    // compressBound gives the largest size the packed data can take; compress2 then puts the real
    // size in packedSize, and the second resize cuts off the rest.
    uLongf packedSize = compressBound((uLong)body.size());
    std::size_t at = out.size();
    out.resize(at + packedSize);
    int rc = compress2(out.data() + at, &packedSize, (const Bytef*)body.data(), (uLong)body.size(), Z_BEST_COMPRESSION);
    if (rc != Z_OK) throw std::runtime_error("text table: zlib compression failed");
    out.resize(at + packedSize);
    return out;
}

} // namespace qtools
