// The engine's string: an owned, NUL-terminated byte string of two words.
//
// Storage is always exact: a non-empty string owns a heap buffer of size + 1 bytes (memory
// category 1) and every change reallocates. Every empty string that owns nothing points at one
// shared static byte holding NUL, so empty strings cost no allocation. A fixed string wraps a
// buffer that belongs to someone else (its owner sets m_string, m_size and m_bFixed by hand);
// it may be read and changed in place but never re-created, destroyed or appended to.
#pragma once
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "tarko/platform/lplatform.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lString {
public:
    constexpr lString() : m_string(s_emptyString), m_bFixed(0), m_size(0) {}

    lString(const char* text) : m_string(nullptr), m_bFixed(0), m_size(0) {
        u32 n = text ? (u32)strlen(text) : 0;
        create(n);
        if (n) memcpy(m_string, text, n + 1);
    }

    lString(const lString& other) : m_string(nullptr), m_bFixed(0), m_size(0) {
        // Constructing a string from itself has nothing valid to copy from.
        if (&other == this) {
            create(0);
            return;
        }
        u32 n = other.m_size;
        create(n);
        if (n) memcpy(m_string, other.m_string, n + 1);
    }

    // One character, even NUL, makes a string of size 1 in its own two-byte buffer.
    lString(char c) : m_string(nullptr), m_bFixed(0), m_size(1) {
        m_string = (char*)lPlatform_ReleaseAlloc(L_MEM_STRING, 2);
        m_string[0] = c;
        m_string[1] = '\0';
    }

    // A fixed string keeps its buffer: it belongs to whoever set the string up.
    ~lString() {
        if (!m_bFixed && m_string && m_string != s_emptyString) lPlatform_ReleaseFree(m_string);
    }

    lString& operator=(const lString& other) {
        if (&other == this) return *this;
        u32 fixed = m_bFixed;
        destroy();
        u32 n = other.m_size;
        create(n);
        if (n) memcpy(m_string, other.m_string, n + 1);
        m_bFixed = fixed;
        return *this;
    }

    // The text may be this string's own (s = s.CStr(), s = s(2)): the new buffer is built from
    // it before the old buffer goes.
    lString& operator=(const char* text) {
        if (m_bFixed) failDestroyFixed();
        u32 n = text ? (u32)strlen(text) : 0;
        char* buffer = n ? (char*)lPlatform_ReleaseAlloc(L_MEM_STRING, n + 1) : s_emptyString;
        if (n) memcpy(buffer, text, n + 1);
        u32 fixed = m_bFixed;
        destroy();
        m_string = buffer;
        m_size = n;
        m_bFixed = fixed;
        return *this;
    }

    lString operator+(const lString& other) const {
        u32 left = m_size, right = other.m_size;
        lString result;
        result.create(left + right);
        if (left + right) {
            memcpy(result.m_string, m_string, left);
            memcpy(result.m_string + left, other.m_string, right + 1);
        }
        return result;
    }

    lString operator+=(const lString& other) {
        if (m_bFixed)
            lPlatform_FailAssert("__apl", "lstring.h", 185, "!( \"lString::operator+=: Cannot add a fixed string\" )");
        u32 left = m_size, right = other.m_size;
        u32 n = left + right;
        if (n) {
            // Both parts are copied before the old buffer goes, so s += s works.
            char* buffer = (char*)lPlatform_ReleaseAlloc(L_MEM_STRING, n + 1);
            memcpy(buffer, m_string, left);
            memcpy(buffer + left, other.m_string, right + 1);
            if (m_string != s_emptyString) lPlatform_ReleaseFree(m_string);
            m_string = buffer;
            m_size = n;
        }
        return *this;
    }

    // Formats into a 1024-byte buffer (at most 1023 characters are kept) and takes the result.
    [[gnu::format(printf, 2, 3)]] void Format(const char* format, ...) {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        buffer[sizeof(buffer) - 1] = '\0';
        destroy();
        u32 n = (u32)strlen(buffer);
        create(n);
        if (n) memcpy(m_string, buffer, n + 1);
    }

    // The first min(size, n) characters, n taken as unsigned: a negative n keeps everything.
    lString Left(int n) const {
        u32 size = m_size;
        u32 count = (u32)n < size ? (u32)n : size;
        return fromRange(m_string, count);
    }

    // The last min(size, n) characters, n taken as unsigned.
    lString Right(int n) const {
        u32 size = m_size;
        u32 count = (u32)n < size ? (u32)n : size;
        return fromRange(m_string + (size - count), count);
    }

    // The characters from start up to, not including, end; both clamped to 0..size.
    lString SubStr(int start, int end) const {
        int size = (int)m_size;
        start = start < 0 ? 0 : (start > size ? size : start);
        end = end < 0 ? 0 : (end > size ? size : end);
        if (end <= start) return lString();
        return fromRange(m_string + start, (u32)(end - start));
    }

    // ASCII only: bytes outside a..z (those above 127 included) are left as they are.
    void ToUpper() {
        for (u32 i = 0, size = m_size; i < size; ++i) {
            char c = m_string[i];
            if (c >= 'a' && c <= 'z') m_string[i] = (char)(c - 'a' + 'A');
        }
    }

    char* operator()(int i) { return m_string + i; }
    const char* operator()(int i) const { return m_string + i; }

    int Size() const { return (int)m_size; }
    const char* CStr() const { return m_string; }
    operator const char*() const { return m_string; }

    char* m_string;
    // One word: the flag in the low bit, the size above it (word = size * 2 + flag). The
    // compiler gives the first bit field the lowest bits.
    u32 m_bFixed : 1;
    u32 m_size : 31;

    // The buffer every empty string shares; it only ever holds NUL.
    static inline char s_emptyString[1] = {'\0'};

private:
    void create(u32 n) {
        if (m_bFixed)
            lPlatform_FailAssert("create", "lstring.h", 728, "!( \"lString::create: Cannot create a fixed string\" )");
        m_string = n ? (char*)lPlatform_ReleaseAlloc(L_MEM_STRING, n + 1) : s_emptyString;
        if (n) m_string[0] = '\0';
        m_size = n;
    }

    void destroy() {
        if (m_bFixed) failDestroyFixed();
        if (m_string && m_string != s_emptyString) lPlatform_ReleaseFree(m_string);
        m_string = nullptr;
        m_size = 0;
    }

    [[noreturn]] static void failDestroyFixed() {
        lPlatform_FailAssert("destroy", "lstring.h", 751, "!( \"lString::destroy: Cannot destroy a fixed string\" )");
    }

    static lString fromRange(const char* text, u32 count) {
        lString result;
        result.create(count);
        if (count) {
            memcpy(result.m_string, text, count);
            result.m_string[count] = '\0';
        }
        return result;
    }
};

static_assert(sizeof(lString) <= 2 * sizeof(void*), "a string is a pointer and one word");

} // namespace Tarko_lib
