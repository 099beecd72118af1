#include "qtools/sprite_description.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "qtools/font_builder.h"
#include "statements.h"

namespace qtools {

BankDescription parseBankDescription(const std::string& text, const std::string& baseDir,
                                     const std::string& sourceName) {
    BankDescription bank;
    // The sprite that frame and hot-spot lines add to (an index: the table grows).
    std::size_t spriteAt = SIZE_MAX;
    bool spriteMask = false;
    forEachStatement(text, sourceName, [&](Statement& st) {
        const std::string keyword = st.word("keyword");

        if (keyword == "page") {
            bank.options.maxPageSize = st.number("page side");
            unsigned v = bank.options.maxPageSize;
            if (v < 16 || v > 1024 || (v & (v - 1))) st.fail("the page side must be a power of two from 16 to 1024");
        } else if (keyword == "sprite") {
            spriteAt = bank.sprites.size();
            bank.sprites.emplace_back();
            SpriteSource* sprite = &bank.sprites.back();
            sprite->name = st.word("sprite name");
            spriteMask = false;
            while (!st.done()) {
                const std::string& option = st.word("option");
                if (option == "size") {
                    sprite->width = st.number("width");
                    sprite->height = st.number("height");
                    if (!sprite->width || !sprite->height) st.fail("a sprite's size cannot be 0");
                } else if (option == "notrim") {
                    sprite->trim = false;
                } else if (option == "mask") {
                    spriteMask = true;
                } else {
                    st.fail("unknown sprite option '" + option + "'");
                }
            }
        } else if (keyword == "frame") {
            if (spriteAt == SIZE_MAX) st.fail("a frame needs a sprite line above it");
            SpriteSource* sprite = &bank.sprites[spriteAt];
            std::string file = joinPath(baseDir, st.word("picture file"));
            FrameSource frame;
            frame.mask = spriteMask;
            unsigned width = 0, height = 0;
            while (!st.done()) {
                const std::string& option = st.word("option");
                if (option == "size") {
                    width = st.number("width");
                    height = st.number("height");
                    if (!width || !height) st.fail("a frame's size cannot be 0");
                } else if (option == "at") {
                    frame.offsetX = st.number("x");
                    frame.offsetY = st.number("y");
                } else if (option == "total") {
                    frame.totalW = st.number("width");
                    frame.totalH = st.number("height");
                } else if (option == "mask") {
                    frame.mask = true;
                } else {
                    st.fail("unknown frame option '" + option + "'");
                }
            }
            bool svg = file.size() > 4 && (file.compare(file.size() - 4, 4, ".svg") == 0 ||
                                           file.compare(file.size() - 4, 4, ".SVG") == 0);
            if (svg && !width) {
                width = sprite->width;
                height = sprite->height;
            }
            try {
                frame.image = loadPicture(file, width, height);
            } catch (const std::exception& e) {
                st.fail(e.what());
            }
            sprite->frames.push_back(std::move(frame));
        } else if (keyword == "hotspot") {
            if (spriteAt == SIZE_MAX) st.fail("a hot spot needs a sprite line above it");
            SpriteSource* sprite = &bank.sprites[spriteAt];
            HotSpotSource spot;
            spot.name = st.word("hot-spot name");
            spot.x = st.number("x");
            spot.y = st.number("y");
            if (!st.done()) st.fail("a hot spot has a name, x and y only");
            sprite->hotSpots.push_back(spot);
        } else if (keyword == "font") {
            FontSpec font;
            font.name = st.word("font name");
            while (!st.done()) {
                const std::string& option = st.word("option");
                if (option == "face") {
                    // Beside the description first, then as findFontFace looks.
                    font.face = st.word("face file");
                    std::string local = joinPath(baseDir, font.face);
                    if (std::ifstream(local)) font.face = local;
                } else if (option == "size") {
                    font.size = st.number("size");
                } else if (option == "bold") {
                    font.bold = true;
                } else if (option == "italic") {
                    font.italic = true;
                } else {
                    st.fail("unknown font option '" + option + "'");
                }
            }
            if (font.face.empty()) st.fail("a font needs a face");
            if (!font.size) st.fail("a font needs a size");
            try {
                bank.sprites.push_back(buildFontSprite(font));
            } catch (const std::exception& e) {
                st.fail(e.what());
            }
            // Frames and hot spots belong to sprite lines only.
            spriteAt = SIZE_MAX;
        } else {
            st.fail("unknown statement '" + keyword + "'");
        }
    });
    for (const SpriteSource& s : bank.sprites)
        if (s.frames.empty()) throw std::runtime_error(sourceName + ": sprite '" + s.name + "' has no frames");
    return bank;
}

BankDescription loadBankDescription(const std::string& path) {
    return parseBankDescription(readTextFile(path), folderOf(path), path);
}

} // namespace qtools
