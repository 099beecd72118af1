/*
 * Keeps a sprite bank's name table and turns the bank's record tables into the bytes of an IFF
 * file. Records hold no pointers: they reach names by byte offset and other records by index, so
 * the writers below keep table order and emit each record field by field. writeSpriteBankFile
 * walks the layout's chunk list, gets each payload from the records or a writer, and wraps them
 * all in one FORM group of type LSPB.
 */
#include "qtools/sprite_bank.h"

#include <cstring>
#include <stdexcept>

#include "qtools/iff_writer.h"

namespace qtools {

// Compares whole entries, so equal names share one offset while a name that is only the tail of
// another gets its own entry. Adding "ab" and then "cd" gives offsets 0 and 3; adding "ab" again
// answers 0. A NUL inside a name would split it into two entries, so it is refused.
std::uint32_t SpriteBankRecords::addName(const std::string& name) {
    if (name.find('\0') != std::string::npos) throw std::invalid_argument("sprite-bank names cannot hold NUL");
    for (std::size_t at = 0; at < nameTable.size();) {
        const char* existing = (const char*)&nameTable[at];
        // Bounded by the bytes left, so a last entry without its NUL is not read past the table's
        // end.
        std::size_t len = strnlen(existing, nameTable.size() - at);
        if (len == name.size() && !std::memcmp(existing, name.data(), len)) return (std::uint32_t)at;
        at += len + 1;
    }
    std::uint32_t offset = (std::uint32_t)nameTable.size();
    nameTable.insert(nameTable.end(), name.begin(), name.end());
    nameTable.push_back(0);
    return offset;
}

std::string SpriteBankRecords::nameAt(std::uint32_t offset) const {
    if (offset >= nameTable.size()) return "";
    const char* p = (const char*)&nameTable[offset];
    return std::string(p, strnlen(p, nameTable.size() - offset));
}

BankHeader SpriteBankRecords::header() const {
    BankHeader h;
    h.nameTableSize = (std::uint32_t)nameTable.size();
    h.numSprites = (std::uint32_t)sprites.size();
    h.numFrames = (std::uint32_t)frames.size();
    h.numCells = (std::uint32_t)cells.size();
    h.numHotSpots = (std::uint32_t)hotSpots.size();
    h.numPages = (std::uint32_t)pages.size();
    h.pageDataSize = (std::uint32_t)pageData.size();
    h.collisionDataSize = (std::uint32_t)collisionData.size();
    return h;
}

namespace {

// Throws rather than keep the low 16 bits, which would turn 65536 into 0.
void putCell16(Bytes& out, std::uint32_t v) {
    if (v > 0xFFFF) throw std::logic_error("sprite bank: a cell field does not fit in 16 bits");
    putLE16(out, (std::uint16_t)v);
}

Bytes headerBytes(const BankHeader& h, bool version1) {
    Bytes out;
    putLE32(out, version1 ? 1 : h.version);
    // Version 1 has neither field: its header is 9 words (36 bytes) against 11 words (44 bytes)
    // otherwise.
    if (!version1) {
        putLE32(out, h.platform);
        putLE32(out, h.flags);
    }
    for (std::uint32_t v : {h.nameTableSize, h.numSprites, h.numFrames, h.numCells, h.numHotSpots, h.numPages,
                            h.pageDataSize, h.collisionDataSize})
        putLE32(out, v);
    return out;
}

Bytes spriteBytes(const SpriteBankRecords& r) {
    Bytes out;
    for (const BankSprite& s : r.sprites)
        for (std::uint32_t v : {s.nameIndex, s.numFrames, s.width, s.height, s.frameIndex, s.hotSpotIndex, s.numHotSpots})
            putLE32(out, v);
    return out;
}

Bytes frameBytes(const SpriteBankRecords& r, bool old) {
    Bytes out;
    for (const BankFrame& f : r.frames) {
        for (std::uint32_t v : {f.numCells, f.cellIndex, f.width, f.height, f.offsetX, f.offsetY}) putLE32(out, v);
        if (!old) {
            putLE32(out, f.totalW);
            putLE32(out, f.totalH);
        }
        putLE32(out, f.collisionIndex);
    }
    return out;
}

// Both forms hold the same seven fields, in 28 bytes a cell when old and in 14 otherwise.
Bytes cellBytes(const SpriteBankRecords& r, bool old) {
    Bytes out;
    for (const BankCell& c : r.cells)
        for (std::uint32_t v : {c.pageIndex, c.offsetX, c.offsetY, c.x, c.y, c.w, c.h}) old ? putLE32(out, v) : putCell16(out, v);
    return out;
}

Bytes hotSpotBytes(const SpriteBankRecords& r) {
    Bytes out;
    for (const BankHotSpot& h : r.hotSpots)
        for (std::uint32_t v : {h.nameIndex, h.x, h.y}) putLE32(out, v);
    return out;
}

Bytes pageBytes(const SpriteBankRecords& r) {
    Bytes out;
    for (const BankPage& p : r.pages)
        for (std::uint32_t v : {p.type, p.width, p.height, p.flags, p.size, p.dataIndex}) putLE32(out, v);
    return out;
}

} // namespace

Bytes writeSpriteBankFile(const SpriteBankRecords& records, const BankFileLayout& layout) {
    // A header given in the layout is written as it stands, even where its counts differ from the
    // tables.
    const BankHeader header = layout.header ? *layout.header : records.header();
    IffWriter iff;
    iff.beginGroup("FORM", "LSPB");
    for (const std::string& id : layout.chunks) {
        if (id == "HDR ") {
            iff.chunk("HDR ", headerBytes(header, layout.version1Header));
        } else if (id == "NAMT") {
            iff.chunk("NAMT", records.nameTable);
        } else if (id == "SPRI") {
            iff.chunk("SPRI", spriteBytes(records));
        } else if (id == "FRA2") {
            // The layout lists this table as FRA2 in either form; oldFrames picks both the tag and
            // the record size, so the two agree.
            iff.chunk(layout.oldFrames ? "FRAM" : "FRA2", frameBytes(records, layout.oldFrames));
        } else if (id == "CEL2") {
            iff.chunk(layout.oldCells ? "CELL" : "CEL2", cellBytes(records, layout.oldCells));
        } else if (id == "HOTS") {
            iff.chunk("HOTS", hotSpotBytes(records));
        } else if (id == "PAGE") {
            iff.chunk("PAGE", pageBytes(records));
        } else if (id == "PDAT") {
            iff.chunk("PDAT", records.pageData);
        } else if (id == "CDAT") {
            iff.chunk("CDAT", records.collisionData);
        } else {
            iff.chunk(id.c_str(), "unknown", 7);
        }
    }
    iff.endGroup();
    return iff.bytes();
}

} // namespace qtools
