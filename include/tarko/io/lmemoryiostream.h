// A stream over a caller's block of fixed size: never copied, never grown, never freed.
#pragma once
#include <string.h>

#include "tarko/io/liostream.h"

namespace Tarko_lib {

class lMemoryIOStream : public lIOStreamSeekable {
public:
    lMemoryIOStream(void* data, u32 size, L_IO_ACCESS access)
        : m_data((char*)data), m_dataSize(size), m_access(access), m_index(0) {}
    ~lMemoryIOStream() override {}

    bool Reading() override { return (m_access & L_IO_ACCESS_READ) != 0; }
    bool Writing() override { return (m_access & L_IO_ACCESS_WRITE) != 0; }

    u32 Read(void* data, u32 size) override {
        lAssertReport(Reading(), "lMemoryIOStream::Read", "lmemoryiostream", __LINE__, "Reading()");
        if (size == 0) return 0;
        u32 n = m_dataSize - (u32)m_index;
        if (size < n) n = size;
        if (n) memcpy(data, m_data + m_index, n);
        m_index += (int)n;
        return n;
    }

    // Bytes beyond the end of the block are dropped; the short count tells the caller.
    u32 Write(const void* data, u32 size) override {
        lAssertReport(Writing(), "lMemoryIOStream::Write", "lmemoryiostream", __LINE__, "Writing()");
        if (size == 0) return 0;
        u32 n = m_dataSize - (u32)m_index;
        if (size < n) n = size;
        if (n) memcpy(m_data + m_index, data, n);
        m_index += (int)n;
        return n;
    }

    // END counts the offset back from the end. The position is clamped into the block.
    int Seek(int offset, L_IO_SEEK origin) override {
        s64 pos = m_index;
        switch (origin) {
        case L_IO_SEEK_SET: pos = offset; break;
        case L_IO_SEEK_CUR: pos += offset; break;
        case L_IO_SEEK_END: pos = (s64)m_dataSize - offset; break;
        default: break;
        }
        if (pos < 0) pos = 0;
        if (pos > (s64)m_dataSize) pos = m_dataSize;
        m_index = (int)pos;
        return m_index;
    }
    int Tell() override { return m_index; }
    u32 Length() override { return m_dataSize; }

    virtual void Flush() {}
    virtual void Reset() { m_index = 0; }
    virtual u32 AvailableRead() { return m_dataSize - (u32)m_index; }

    char* m_data;
    u32 m_dataSize;
    L_IO_ACCESS m_access;
    int m_index;
};

} // namespace Tarko_lib
