// What the sprite-bank front ends share: writing the bank, its page previews and a summary.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "qtools/image.h"
#include "qtools/sprite_bank.h"

// Serialises the bank once and writes those bytes first. The preview PNGs and the printed totals
// come only after the file has closed without error, and the byte count in the summary is the size
// of that same buffer.
inline void writeBankOutputs(const qtools::SpriteBankRecords& bank, const std::vector<qtools::Image>& pages,
                             const std::string& output, const std::string& previewDir) {
    qtools::Bytes file = qtools::writeSpriteBankFile(bank);
    std::ofstream out(output, std::ios::binary);
    out.write((const char*)file.data(), (std::streamsize)file.size());
    out.close();
    // Tested after close, because buffered bytes may fail only when flushed; a failed open shows
    // here too.
    if (!out) throw std::runtime_error(output + ": cannot be written");
    if (!previewDir.empty()) {
        std::filesystem::create_directories(previewDir);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            char name[32];
            // Two digits at least: index 3 gives /page_03.png, index 120 /page_120.png.
            std::snprintf(name, sizeof name, "/page_%02zu.png", i);
            qtools::savePng(pages[i], previewDir + name);
        }
    }
    std::printf("%s: %zu sprites, %zu frames, %zu cells, %zu pages, %zu bytes\n", output.c_str(), bank.sprites.size(),
                bank.frames.size(), bank.cells.size(), bank.pages.size(), file.size());
}
