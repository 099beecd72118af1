// A stream over a disc file (read whole at open by the platform layer).
#pragma once
#include "tarko/io/liostream.h"

namespace Tarko_lib {

class lFileIOStream : public lIOStreamSeekable {
public:
    lFileIOStream() = default;
    explicit lFileIOStream(const char* path, L_IO_ACCESS access = L_IO_ACCESS_READ,
                           L_IO_OPEN openMode = L_IO_OPEN_DEFAULT)
        : m_hnd(lPlatform_FileOpen(path, access, openMode)) {}
    lFileIOStream(const lFileIOStream&) = delete;
    lFileIOStream& operator=(const lFileIOStream&) = delete;
    // Does not close: a stream still holding its file says so in the log.
    ~lFileIOStream() override;

    bool IsValid() const { return m_hnd != nullptr; }

    bool Reading() override { return (lPlatform_FileGetAccessMode(m_hnd) & L_IO_ACCESS_READ) != 0; }
    bool Writing() override { return (lPlatform_FileGetAccessMode(m_hnd) & L_IO_ACCESS_WRITE) != 0; }
    u32 Read(void* data, u32 size) override { return lPlatform_FileRead(m_hnd, data, size); }
    u32 Write(const void* data, u32 size) override { return lPlatform_FileWrite(m_hnd, data, size); }
    // END adds the offset to the length; nothing is clamped.
    int Seek(int offset, L_IO_SEEK origin) override { return lPlatform_FileSeek(m_hnd, offset, origin); }
    int Tell() override { return lPlatform_FileTell(m_hnd); }
    u32 Length() override { return lPlatform_FileLength(m_hnd); }

    void Close() {
        lPlatform_FileClose(m_hnd);
        m_hnd = nullptr;
    }
    // Lets go of the handle without closing it.
    void Detach() { m_hnd = nullptr; }

    void* m_hnd = nullptr;
};

} // namespace Tarko_lib
