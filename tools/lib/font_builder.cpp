#include "qtools/font_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qtools {

namespace {

constexpr unsigned kGlyphs = 256;

// Windows-1252 at 0x80 to 0x9F; 0 where it leaves a hole. The per-mille sign is left out: no
// text needs it, and at one and a half ems it would be the widest glyph, which sets the
// width of a space.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0,      0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

struct Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

struct Glyph {
    bool present = false;
    int left = 0;  // ink left of the pen, pixels
    int top = 0;   // ink top above the baseline
    unsigned width = 0, rows = 0;
    int advance = 0;
    Bytes coverage;  // width x rows
};

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Lays a ground of the halo's colour around the glyph drawn in `image` (ink, coverage as alpha):
// fully opaque on every pixel outside the letter within one pixel (eight ways) of its ink, and
// under the inked pixels that touch the outside, so that the letter's outline stands on the
// halo. Counters (blank pixels the ink encloses) stay clear: a halo there would fill the small
// holes of a dark-tinted 8 or e. The glyph is composited over it.
void addHalo(Image& image, std::uint32_t ink, std::uint32_t halo) {
    const unsigned w = image.width, h = image.height;
    auto coverage = [&](unsigned x, unsigned y) { return (unsigned)image.pixels[((std::size_t)y * w + x) * 4 + 3]; };
    // Blank pixels reachable from the cell's border without crossing ink.
    std::vector<std::uint8_t> outside((std::size_t)w * h, 0);
    std::vector<std::pair<unsigned, unsigned>> todo;
    auto reach = [&](unsigned x, unsigned y) {
        if (x < w && y < h && !outside[(std::size_t)y * w + x] && coverage(x, y) == 0) {
            outside[(std::size_t)y * w + x] = 1;
            todo.emplace_back(x, y);
        }
    };
    for (unsigned x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
    for (unsigned y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
    std::vector<std::uint8_t> ground((std::size_t)w * h, 0);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            bool inkNear = false, outsideNear = false;
            for (unsigned ny = y ? y - 1 : 0; ny <= std::min(y + 1, h - 1); ++ny)
                for (unsigned nx = x ? x - 1 : 0; nx <= std::min(x + 1, w - 1); ++nx) {
                    inkNear = inkNear || coverage(nx, ny) > 0;
                    outsideNear = outsideNear || outside[(std::size_t)ny * w + nx];
                }
            const bool isOutside = outside[(std::size_t)y * w + x];
            if (inkNear && (isOutside || (coverage(x, y) > 0 && outsideNear))) ground[(std::size_t)y * w + x] = 255;
        }
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const unsigned c = coverage(x, y), g = ground[(std::size_t)y * w + x];
            const unsigned a = c + g * (255 - c) / 255;
            if (!a || a == c) continue;
            std::uint8_t* p = image.at(x, y);
            for (int k = 0; k < 3; ++k) {
                const unsigned inkC = (ink >> (16 - 8 * k)) & 0xFF, haloC = (halo >> (16 - 8 * k)) & 0xFF;
                p[k] = (std::uint8_t)((inkC * c + haloC * (a - c) + a / 2) / a);
            }
            p[3] = (std::uint8_t)a;
        }
}

} // namespace

unsigned fontGlyphByte(unsigned glyph) { return 0x21 + 16 * (glyph % 16) + glyph / 16; }

std::uint32_t fontByteCharacter(unsigned byte) {
    if (byte < 0x20 || byte == 0x7F || byte > 0xFF) return 0;
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

std::string findFontFace(const std::string& face) {
    if (fileExists(face)) return face;
    if (face.find('/') == std::string::npos) {
        std::string system = std::string(kSystemFontDir) + "/" + face;
        if (fileExists(system)) return system;
    }
    throw std::runtime_error(face + ": no such font file");
}

SpriteSource buildFontSprite(const FontSpec& desc) {
    if (desc.size < 4 || desc.size > 256) throw std::invalid_argument("font '" + desc.name + "': size must be 4 to 256 pixels");
    const unsigned height = desc.height ? desc.height : desc.size;
    if (height < 4 || height > 256) throw std::invalid_argument("font '" + desc.name + "': height must be 4 to 256 pixels");
    const std::string path = findFontFace(desc.face);
    Library ft;
    if (FT_Init_FreeType(&ft.lib)) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(ft.lib, path.c_str(), 0, &ft.face) || !FT_IS_SCALABLE(ft.face))
        throw std::runtime_error(path + ": not a TrueType font");
    if (FT_Set_Pixel_Sizes(ft.face, desc.size, height)) throw std::runtime_error(path + ": cannot be set to that size");
    const bool embolden = desc.bold && !(ft.face->style_flags & FT_STYLE_FLAG_BOLD);
    const bool slant = desc.italic && !(ft.face->style_flags & FT_STYLE_FLAG_ITALIC);
    const FT_Int32 loadFlags = FT_LOAD_TARGET_LIGHT | (embolden || slant ? FT_LOAD_NO_BITMAP : 0);
    // The glyph of a character as the face draws it at the size set now; false when it has none.
    auto render = [&](FT_UInt index, Glyph& g) {
        if (FT_Load_Glyph(ft.face, index, loadFlags)) return false;
        FT_GlyphSlot slot = ft.face->glyph;
        if (slant) FT_GlyphSlot_Oblique(slot);
        if (embolden) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
        g.present = true;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = slot->bitmap.width;
        g.rows = slot->bitmap.rows;
        g.advance = (int)((slot->advance.x + 32) >> 6);
        g.coverage.resize((std::size_t)g.width * g.rows);
        for (unsigned y = 0; y < g.rows; ++y)
            std::copy_n(slot->bitmap.buffer + (std::ptrdiff_t)y * slot->bitmap.pitch, g.width, &g.coverage[(std::size_t)y * g.width]);
        return true;
    };

    std::vector<Glyph> glyphs(256);
    for (unsigned byte = 0x21; byte <= 0xFF; ++byte) {
        std::uint32_t ch = fontByteCharacter(byte);
        FT_UInt index = ch ? FT_Get_Char_Index(ft.face, ch) : 0;
        Glyph& g = glyphs[byte];
        if (!index || !render(index, g)) continue;
        if ((int)g.rows <= g.top || desc.nodescent.find((char)byte) == std::string::npos) continue;
        // Ink below the baseline that is to keep above it: shorter, until it fits between the
        // row where it starts and the baseline; its top stays on that row, its advance the face's.
        bool fits = false;
        for (unsigned shorter = height - 1; shorter >= 4 && g.top > 0 && !fits; --shorter) {
            Glyph fitted;
            if (FT_Set_Pixel_Sizes(ft.face, desc.size, shorter) || !render(index, fitted)) break;
            fits = (int)fitted.rows <= g.top;
            if (!fits) continue;
            fitted.top = g.top;
            fitted.advance = g.advance;
            g = std::move(fitted);
        }
        if (!fits) throw std::invalid_argument("font '" + desc.name + "': '" + std::string(1, (char)byte) + "' cannot keep above the baseline");
        if (FT_Set_Pixel_Sizes(ft.face, desc.size, height)) throw std::runtime_error(path + ": cannot be set to that size");
    }

    // One line box for every glyph: from the highest ink (or the face's ascent) to the lowest.
    int ascent = (int)((ft.face->size->metrics.ascender + 63) >> 6);
    int descent = (int)((-ft.face->size->metrics.descender + 63) >> 6);
    for (const Glyph& g : glyphs) {
        if (!g.present || !g.rows) continue;
        ascent = std::max(ascent, g.top);
        descent = std::max(descent, (int)g.rows - g.top);
    }
    const unsigned lineHeight = (unsigned)(ascent + descent);

    SpriteSource sprite;
    sprite.name = desc.name;
    sprite.trim = false;
    sprite.height = lineHeight;
    for (unsigned index = 0; index < kGlyphs; ++index) {
        FrameSource frame;
        unsigned byte = fontGlyphByte(index);
        if (byte <= 0xFF && glyphs[byte].present) {
            const Glyph& g = glyphs[byte];
            int x0 = std::min(0, g.left);
            int x1 = std::max(g.advance - 1, g.left + (int)g.width);
            if (x1 > x0) {
                frame.image = Image((unsigned)(x1 - x0), lineHeight);
                for (std::size_t i = 0; i < frame.image.pixels.size(); i += 4) {
                    frame.image.pixels[i] = (std::uint8_t)(desc.ink >> 16);
                    frame.image.pixels[i + 1] = (std::uint8_t)(desc.ink >> 8);
                    frame.image.pixels[i + 2] = (std::uint8_t)desc.ink;
                }
                for (unsigned y = 0; y < g.rows; ++y)
                    for (unsigned x = 0; x < g.width; ++x)
                        frame.image.at((unsigned)(g.left - x0) + x, (unsigned)(ascent - g.top) + y)[3] =
                            g.coverage[(std::size_t)y * g.width + x];
                if (desc.halo && desc.bare.find((char)byte) == std::string::npos) addHalo(frame.image, desc.ink, *desc.halo);
            }
        }
        sprite.width = std::max(sprite.width, frame.image.width);
        sprite.frames.push_back(std::move(frame));
    }
    return sprite;
}

} // namespace qtools
