// Where a disc keeps its files, for the rigs that write discs, and a disc made from another with
// some of its files changed.
#pragma once
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "qtools/byte_order.h"
#include "qtools/disc_builder.h"

// A sprite bank's file: "wii/" and the bank's name in lower case, with ".LSB".
inline std::string discBankPath(const std::string& bank) {
    std::string lower = bank;
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    return "wii/" + lower + ".LSB";
}

// The disc at `from` (the built sample disc, say) again in the new folder `dir`, with the files of
// `changed` (paths on the disc and their bytes) in place of its own: its other files are links to
// `from`'s, which stays as it was, and its list of its files is written again with the tools'
// writer, so that the game takes the copy whole as it takes the disc it came from. Throws
// std::runtime_error when a file cannot be written.
inline void writeDiscWith(const std::string& from, const std::string& dir,
                          const std::vector<std::pair<std::string, qtools::Bytes>>& changed) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        const fs::path to = dir / fs::relative(e.path(), from);
        if (e.is_directory()) fs::create_directories(to);
        else fs::create_symlink(e.path(), to);
    }
    for (const auto& [path, bytes] : changed) {
        const fs::path to = dir + "/" + path;
        fs::create_directories(to.parent_path());
        fs::remove(to);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
        if (!out.good()) throw std::runtime_error("cannot write " + to.string());
    }
    qtools::writeDiscContents(dir);
}
