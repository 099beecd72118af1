/*
 * Builds an IFF file in memory from nested groups and data chunks, then saves it. Opening a chunk
 * pushes its header position on a stack; closing it pops that position and fills in the size.
 * Calls must therefore nest, and only the innermost chunk can be ended or written to.
 */
#include "qtools/iff_writer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qtools {

namespace {
bool isGroupId(const char* id) {
    return !std::strcmp(id, "FORM") || !std::strcmp(id, "LIST") || !std::strcmp(id, "CAT ") || !std::strcmp(id, "PROP");
}
} // namespace

std::uint32_t iffId(const char* id) {
    if (!id || std::strlen(id) != 4) throw std::logic_error("IFF identifiers have exactly 4 characters");
    return getBE32((const std::uint8_t*)id);
}

void IffWriter::beginAny(const char* id, bool group) {
    std::uint32_t value = iffId(id);
    if (!m_open.empty() && !m_open.back().group) throw std::logic_error("IFF: a data chunk is still open");
    m_open.push_back(Open{m_out.size(), group});
    putBE32(m_out, value);
    putBE32(m_out, 0);  // size, set when the chunk ends
}

void IffWriter::endAny(bool group) {
    if (m_open.empty() || m_open.back().group != group)
        throw std::logic_error(group ? "IFF: no group to end" : "IFF: no data chunk to end");
    std::size_t header = m_open.back().header;
    m_open.pop_back();
    // The 8 header bytes don't count. A 5-byte data chunk at offset 12 ends at 25, so its size is
    // 25 - 12 - 8 = 5.
    std::size_t size = m_out.size() - header - 8;
    if (size >= 0xFFFFFFFFu) throw std::logic_error("IFF: chunk too large");
    setBE32(m_out, header + 4, (std::uint32_t)size);
    // IFF chunks start on even offsets. The pad byte is added after the size is set, so it counts
    // in the enclosing group's size but not in this one.
    if (size & 1) m_out.push_back(0);
}

void IffWriter::beginGroup(const char* groupId, const char* subId) {
    if (!groupId || !isGroupId(groupId)) throw std::logic_error("IFF: not a group identifier");
    // Checked before beginAny so that a bad sub-identifier leaves the output and the stack
    // untouched.
    std::uint32_t sub = iffId(subId);
    beginAny(groupId, true);
    putBE32(m_out, sub);
}

void IffWriter::endGroup() { endAny(true); }

void IffWriter::beginChunk(const char* id) {
    if (id && isGroupId(id)) throw std::logic_error("IFF: group identifiers need beginGroup");
    beginAny(id, false);
}

void IffWriter::write(const void* data, std::size_t size) {
    if (m_open.empty() || m_open.back().group) throw std::logic_error("IFF: no data chunk open");
    const std::uint8_t* p = (const std::uint8_t*)data;
    m_out.insert(m_out.end(), p, p + size);
}

void IffWriter::endChunk() { endAny(false); }

void IffWriter::chunk(const char* id, const void* data, std::size_t size) {
    beginChunk(id);
    write(data, size);
    endChunk();
}

const Bytes& IffWriter::bytes() const { return m_out; }

bool IffWriter::save(const std::string& path) const {
    if (!complete()) throw std::logic_error("IFF: chunks are still open");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = m_out.empty() || std::fwrite(m_out.data(), 1, m_out.size(), f) == m_out.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace qtools
