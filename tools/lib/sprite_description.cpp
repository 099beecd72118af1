/*
 * Reads the text forms that sprite banks are described in and produces the sources they are built
 * from. Each expanded statement becomes a Statement, whose words are taken from left to right and
 * whose fail reports an error at that line and does not return. parseBankDescription loads
 * pictures and builds font sprites as it goes, with frame and hotspot lines adding to the nearest
 * sprite line above them. parseFontList reads lines that give each bank one font and only records
 * the specifications. Both share parseFontStatement, so the font options are the same in either
 * form.
 */
#include "qtools/sprite_description.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "qtools/font_builder.h"
#include "statements.h"
#include "qtools/template_text.h"
#include "qtools/text_table.h"

namespace qtools {

namespace {

// Goes by the ending alone, in all lower or all upper case; a name like "a.Svg" is loaded as an
// ordinary picture.
bool isSvg(const std::string& file) {
    return file.size() > 4 && (file.compare(file.size() - 4, 4, ".svg") == 0 || file.compare(file.size() - 4, 4, ".SVG") == 0);
}

std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// An SVG picture whose text holds "{{...}}" is a template: it is filled with the frame's values
// (XML-escaped) and its size in pixels, "width" and "height", before it is rendered.
Image loadFramePicture(const std::string& file, unsigned width, unsigned height, const TemplateValues& values,
                       Statement& st) {
    if (!isSvg(file)) {
        // Values that nothing could use are an error here, and again below for an SVG without
        // "{{", so a mistyped line does not pass silently.
        if (!values.empty()) st.fail("only an SVG picture takes values");
        return loadPicture(file, width, height);
    }
    std::string svg = readTextFile(file);
    if (svg.find("{{") == std::string::npos) {
        if (!values.empty()) st.fail(file + ": the picture has no {{...}} to take the values");
        return renderSvg(file, width, height);
    }
    TemplateValues filled;
    // A width of 0 means no size was given, and then the template gets neither name.
    if (width) {
        filled.emplace_back("width", std::to_string(width));
        filled.emplace_back("height", std::to_string(height));
    }
    // Escaping keeps a value containing "<" or a quote as plain text, so it cannot break the SVG's
    // markup. The names are passed on as they are.
    for (const auto& v : values) filled.emplace_back(v.first, xmlEscaped(v.second));
    svg = fillTemplate(svg, filled, [&](const std::string& message) { st.fail(file + ": " + message); });
    try {
        return renderSvgText(svg, width, height);
    } catch (const std::exception& e) {
        st.fail(file + ": " + e.what());
    }
}

// A word of characters, in UTF-8, as the font's bytes (ISO-8859-1).
std::string fontCharacters(Statement& st, const char* what) {
    // Fails the statement when the word cannot be converted, so the font options never receive
    // partly converted text.
    std::string bytes, problem;
    if (!utf8ToLatin1(st.word(what), bytes, problem)) st.fail(problem);
    return bytes;
}

// Takes all the words left in the statement, starting at the font's name. Options may come in any
// order, and a repeated one replaces its earlier value.
FontSpec parseFontStatement(Statement& st, const std::string& baseDir) {
    FontSpec font;
    font.name = st.word("font name");
    while (!st.done()) {
        const std::string& option = st.word("option");
        if (option == "face") {
            // Beside the description first, then as findFontFace looks.
            font.face = st.word("face file");
            std::string local = joinPath(baseDir, font.face);
            // Opening the file is the test for its existence; if that fails, the name stays as
            // written for the later search.
            if (std::ifstream(local)) font.face = local;
        } else if (option == "size") {
            font.size = st.number("size");
        } else if (option == "height") {
            font.height = st.number("height");
        } else if (option == "bold") {
            font.bold = true;
        } else if (option == "italic") {
            font.italic = true;
        } else if (option == "ink") {
            const std::string& colour = st.word("ink colour");
            // Six hex digits without a '#', which would start a comment.
            const bool hex = colour.size() == 6 && colour.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            // Checked before the conversion because stoul is laxer: it would accept "0x12AB" or a
            // sign, and stop quietly at the first wrong character. FF8000 passes and becomes
            // 0xFF8000.
            if (!hex) st.fail("an ink is a colour RRGGBB, six hex digits");
            font.ink = (std::uint32_t)std::stoul(colour, nullptr, 16);
        } else if (option == "halo") {
            const std::string& colour = st.word("halo colour");
            const bool hex = colour.size() == 6 && colour.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (!hex) st.fail("a halo is a colour RRGGBB, six hex digits");
            font.halo = (std::uint32_t)std::stoul(colour, nullptr, 16);
        } else if (option == "bare") {
            font.bare = fontCharacters(st, "characters without the halo");
        } else if (option == "nodescent") {
            font.nodescent = fontCharacters(st, "characters kept above the baseline");
        } else if (option == "capheight") {
            font.capheight = fontCharacters(st, "characters kept within a capital's height");
        } else {
            st.fail("unknown font option '" + option + "'");
        }
    }
    // Checked after the loop, since face and size may stand anywhere among the options.
    if (font.face.empty()) st.fail("a font needs a face");
    if (!font.size) st.fail("a font needs a size");
    return font;
}

SpriteSource buildFontStatement(Statement& st, const std::string& baseDir) {
    // Kept outside the try: a parse failure already names its line and would otherwise be reported
    // through fail a second time.
    FontSpec font = parseFontStatement(st, baseDir);
    try {
        return buildFontSprite(font);
    } catch (const std::exception& e) {
        st.fail(e.what());
    }
}

} // namespace

BankDescription parseBankDescription(const std::string& text, const std::string& baseDir,
                                     const std::string& sourceName) {
    BankDescription bank;
    // The sprite that frame and hot-spot lines add to (an index: the table grows).
    std::size_t spriteAt = SIZE_MAX;
    // The current sprite's default for its frames, reset by each sprite line so that a mask option
    // does not carry over to the next sprite.
    bool spriteMask = false;
    for (ExpandedStatement& expanded : expandStatements(text, sourceName)) {
        Statement st(std::move(expanded.words), expanded.where);
        const std::string keyword = st.word("keyword");

        if (keyword == "page") {
            // Applies to the whole bank wherever the line stands; the last page line wins.
            bank.options.maxPageSize = st.number("page side");
            unsigned v = bank.options.maxPageSize;
            // v & (v - 1) clears the lowest set bit, so it is 0 only for a power of two: 64 & 63
            // is 0, while 96 & 95 is 64 and is refused.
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
            // SIZE_MAX means no sprite is open, either because none has been read yet or because a
            // font line closed the last one.
            if (spriteAt == SIZE_MAX) st.fail("a frame needs a sprite line above it");
            SpriteSource* sprite = &bank.sprites[spriteAt];
            std::string file = joinPath(baseDir, st.word("picture file"));
            FrameSource frame;
            // Starts from the sprite's setting; the frame's own mask option can turn the mask on
            // but there is none to turn it off.
            frame.mask = spriteMask;
            unsigned width = 0, height = 0;
            TemplateValues values;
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
                } else if (option == "with") {
                    // Takes every word to the end of the line, so other options must stand before
                    // "with"; after it, "mask" would be rejected as a pair without "=".
                    while (!st.done()) {
                        const std::string& pair = st.word("value");
                        // Splits at the first "=", so "label=a=b" gives the name "label" and the
                        // value "a=b". An empty value is allowed, an empty name is not.
                        std::size_t eq = pair.find('=');
                        if (eq == 0 || eq == std::string::npos) st.fail("'with' takes NAME=VALUE pairs, not '" + pair + "'");
                        values.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
                    }
                } else {
                    st.fail("unknown frame option '" + option + "'");
                }
            }
            // Only an SVG falls back to the sprite's size, as it can be rendered at any size;
            // other pictures pass on just the size the frame line gives.
            if (isSvg(file) && !width) {
                width = sprite->width;
                height = sprite->height;
            }
            try {
                frame.image = loadFramePicture(file, width, height, values, st);
            } catch (const std::runtime_error& e) {
                // Statement failures already name the line; the pictures' own name their file.
                const std::string what = e.what();
                // rfind with position 0 tests for a prefix: a message that begins with the
                // statement's position came from fail and is rethrown unchanged, while any other
                // gets the position added.
                if (what.rfind(st.where(), 0) == 0) throw;
                st.fail(what);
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
            // The font arrives as a finished sprite with its frames, and takes its place in the
            // bank in the order of the lines.
            bank.sprites.push_back(buildFontStatement(st, baseDir));
            // Frames and hot spots belong to sprite lines only.
            spriteAt = SIZE_MAX;
        } else {
            st.fail("unknown statement '" + keyword + "'");
        }
    }
    // Can only be checked at the end, since a sprite's frames come on later lines; the error
    // therefore names the sprite rather than a line.
    for (const SpriteSource& s : bank.sprites)
        if (s.frames.empty()) throw std::runtime_error(sourceName + ": sprite '" + s.name + "' has no frames");
    return bank;
}

BankDescription loadBankDescription(const std::string& path) {
    // Picture and face files are looked up from the description's own folder, and the path doubles
    // as the source name in errors.
    return parseBankDescription(readTextFile(path), folderOf(path), path);
}

// Reads one bank per line and builds no font, so a face that cannot be used is not noticed here.
std::vector<FontBankSource> parseFontList(const std::string& text, const std::string& baseDir,
                                          const std::string& sourceName) {
    std::vector<FontBankSource> fonts;
    for (ExpandedStatement& expanded : expandStatements(text, sourceName)) {
        Statement st(std::move(expanded.words), expanded.where);
        if (st.word("keyword") != "bank") st.fail("a line reads: bank BANK font NAME face FILE size PX [height PX] [bold] [italic] [ink RRGGBB] [halo RRGGBB] [bare CHARS] [nodescent CHARS] [capheight CHARS]");
        FontBankSource source;
        source.bank = st.word("bank name");
        if (source.bank.empty() || source.bank.find_first_of("/\\") != std::string::npos)
            st.fail("a bank name is a file name without folders");
        // Names are compared exactly, so two that differ only in case count as different banks.
        for (const FontBankSource& other : fonts)
            if (other.bank == source.bank) st.fail("the bank '" + source.bank + "' is listed twice");
        // Consumes the word "font", leaving the statement at the font's name, where
        // parseFontStatement starts.
        if (!st.accept("font")) st.fail("after the bank comes its font: font NAME face FILE size PX");
        source.font = parseFontStatement(st, baseDir);
        // Keeps the line's position with the specification, because the statement itself is gone
        // once the loop moves on.
        source.where = st.where();
        fonts.push_back(std::move(source));
    }
    return fonts;
}

} // namespace qtools
