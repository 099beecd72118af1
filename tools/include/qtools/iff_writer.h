// Writes IFF chunk files as the engine's reader takes them: 4-character identifiers, 4-byte
// big-endian sizes that count neither the header nor the pad byte, a zero pad byte after data of
// odd length, and groups (FORM, LIST, "CAT ", PROP) whose data is a sub-identifier followed by
// their member chunks. Misuse (an unclosed chunk, a bad identifier) throws std::logic_error.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

class IffWriter {
public:
    // Opens a group: groupId is FORM, LIST, "CAT " or PROP.
    void beginGroup(const char* groupId, const char* subId);
    void endGroup();

    // A whole data chunk.
    void chunk(const char* id, const void* data, std::size_t size);
    void chunk(const char* id, const Bytes& data) { chunk(id, data.data(), data.size()); }

    // A data chunk written in pieces.
    void beginChunk(const char* id);
    void write(const void* data, std::size_t size);
    void write(const Bytes& data) { write(data.data(), data.size()); }
    void endChunk();

    // The file so far; complete once every group and chunk is closed.
    const Bytes& bytes() const;
    bool complete() const { return m_open.empty(); }
    // Writes the complete file. Answers false when the file cannot be written.
    bool save(const std::string& path) const;

private:
    struct Open {
        std::size_t header;  // offset of the chunk header
        bool group;
    };
    void beginAny(const char* id, bool group);
    void endAny(bool group);

    Bytes m_out;
    std::vector<Open> m_open;
};

// The 4 characters of an identifier as one big-endian number (throws unless exactly 4 bytes).
std::uint32_t iffId(const char* id);

} // namespace qtools
