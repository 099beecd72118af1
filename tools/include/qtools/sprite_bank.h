// Sprite-bank files: the record tables and the IFF file that holds them.
//
// A bank is one FORM "LSPB" with the chunks "HDR ", "NAMT", "SPRI", "FRA2" (or "FRAM"),
// "CEL2" (or "CELL"), "HOTS", "PAGE", "PDAT" and "CDAT"; chunk headers are big-endian and every
// number inside the chunks little-endian. The tables here are the file's own: indices and
// offsets are stored as they are, unchecked, so tests can also write banks that are wrong on
// purpose. Banks from pictures are made by the builder (sprite_builder.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

constexpr std::uint32_t kBankNoCollision = 0xFFFFFFFFu;
constexpr std::uint32_t kBankNoPage = 0xFFFF;

struct BankHeader {
    std::uint32_t version = 2;
    std::uint32_t platform = 0;
    std::uint32_t flags = 0;
    std::uint32_t nameTableSize = 0;
    std::uint32_t numSprites = 0;
    std::uint32_t numFrames = 0;
    std::uint32_t numCells = 0;
    std::uint32_t numHotSpots = 0;
    std::uint32_t numPages = 0;
    std::uint32_t pageDataSize = 0;
    std::uint32_t collisionDataSize = 0;
};

struct BankSprite {
    std::uint32_t nameIndex = 0;
    std::uint32_t numFrames = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frameIndex = 0;
    std::uint32_t hotSpotIndex = 0;
    std::uint32_t numHotSpots = 0;
};

struct BankFrame {
    std::uint32_t numCells = 0;
    std::uint32_t cellIndex = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t offsetX = 0;  // where the cells start within the sprite's box
    std::uint32_t offsetY = 0;
    std::uint32_t totalW = 0;  // box for horizontal mirroring; 0: none
    std::uint32_t totalH = 0;
    std::uint32_t collisionIndex = kBankNoCollision;
};

// Written as u16 in "CEL2" (values must fit) and as u32 in "CELL".
struct BankCell {
    std::uint32_t pageIndex = 0;
    std::uint32_t offsetX = 0;  // place within the frame
    std::uint32_t offsetY = 0;
    std::uint32_t x = 0;  // rectangle in the page
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
};

struct BankHotSpot {
    std::uint32_t nameIndex = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct BankPage {
    std::uint32_t type = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t flags = 0;
    std::uint32_t size = 0;       // bytes of the LZSS stream
    std::uint32_t dataIndex = 0;  // its start in the page data
};

struct SpriteBankRecords {
    Bytes nameTable;  // NUL-terminated names
    std::vector<BankSprite> sprites;
    std::vector<BankFrame> frames;
    std::vector<BankCell> cells;
    std::vector<BankHotSpot> hotSpots;
    std::vector<BankPage> pages;
    Bytes pageData;
    Bytes collisionData;

    // The offset of name in the name table, adding it unless it is there already.
    std::uint32_t addName(const std::string& name);
    // The name at a table offset (empty when the offset is outside the table).
    std::string nameAt(std::uint32_t offset) const;
    // A version-2 header whose counts and sizes are those of the tables.
    BankHeader header() const;
};

// How the file is laid out. The defaults write what the builder makes; the rest serves
// tests of the loader's older layouts and of damaged files.
struct BankFileLayout {
    bool version1Header = false;  // the 36-byte header without platform and flags
    bool oldFrames = false;       // "FRAM" records without totalW and totalH
    bool oldCells = false;        // "CELL" records of u32 fields
    // The chunks in the order written; a known id may be left out or repeated, and any other
    // id is written as a chunk of a few filler bytes. "FRA2" and "CEL2" stand for the frame
    // and cell chunks whichever layout they have.
    std::vector<std::string> chunks = {"HDR ", "NAMT", "SPRI", "FRA2", "CEL2", "HOTS", "PAGE", "PDAT", "CDAT"};
    // Written in place of records.header() (counts that disagree with the tables).
    std::optional<BankHeader> header;
};

// The whole file. Throws std::logic_error for a cell field too large for "CEL2".
Bytes writeSpriteBankFile(const SpriteBankRecords& records, const BankFileLayout& layout = {});

} // namespace qtools
