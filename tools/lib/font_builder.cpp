#include "qtools/font_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>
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

// The contours of `outline` (a loaded glyph's, in 26.6 pixels) that `keep` picks, drawn as the
// face's own glyph would be, into `g`, cut to the rows they ink; false when they ink none.
bool drawContours(FT_Library lib, const FT_Outline& outline, const std::vector<bool>& keep, Glyph& g) {
    std::vector<FT_Vector> points;
    std::vector<std::remove_pointer_t<decltype(outline.tags)>> tags;
    std::vector<std::remove_pointer_t<decltype(outline.contours)>> ends;
    for (int c = 0, first = 0; c < (int)outline.n_contours; first = (int)outline.contours[c++] + 1) {
        if (!keep[(std::size_t)c]) continue;
        points.insert(points.end(), outline.points + first, outline.points + outline.contours[c] + 1);
        tags.insert(tags.end(), outline.tags + first, outline.tags + outline.contours[c] + 1);
        ends.push_back((std::remove_pointer_t<decltype(outline.contours)>)(points.size() - 1));
    }
    if (points.empty()) return false;
    FT_Outline part = {};
    part.n_contours = (decltype(part.n_contours))ends.size();
    part.n_points = (decltype(part.n_points))points.size();
    part.points = points.data();
    part.tags = tags.data();
    part.contours = ends.data();
    part.flags = outline.flags;
    FT_BBox box;
    FT_Outline_Get_CBox(&part, &box);
    const FT_Pos x0 = box.xMin & -64, y0 = box.yMin & -64, x1 = (box.xMax + 63) & -64, y1 = (box.yMax + 63) & -64;
    Bytes coverage((std::size_t)((x1 - x0) >> 6) * (std::size_t)((y1 - y0) >> 6));
    FT_Bitmap bitmap = {};
    bitmap.width = (unsigned)((x1 - x0) >> 6);
    bitmap.rows = (unsigned)((y1 - y0) >> 6);
    bitmap.pitch = (int)bitmap.width;
    bitmap.buffer = coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Translate(&part, -x0, -y0);
    if (!bitmap.width || !bitmap.rows || FT_Outline_Get_Bitmap(lib, &part, &bitmap)) return false;
    // The control points' box can hold rows and columns the curves do not reach.
    unsigned top = bitmap.rows, bottom = 0, left = bitmap.width, right = 0;
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x)
            if (coverage[(std::size_t)y * bitmap.width + x])
                top = std::min(top, y), bottom = std::max(bottom, y + 1), left = std::min(left, x), right = std::max(right, x + 1);
    if (top >= bottom) return false;
    g.present = true;
    g.left = (int)(x0 >> 6) + (int)left;
    g.top = (int)(y1 >> 6) - (int)top;
    g.width = right - left;
    g.rows = bottom - top;
    g.coverage.resize((std::size_t)g.width * g.rows);
    for (unsigned y = 0; y < g.rows; ++y)
        std::copy_n(&coverage[(std::size_t)(top + y) * bitmap.width + left], g.width, &g.coverage[(std::size_t)y * g.width]);
    return true;
}

// `part` laid into `g`, its top row `top` rows above the baseline; where both ink, the darker.
void addInk(Glyph& g, const Glyph& part, int top) {
    const int left = std::min(g.left, part.left), right = std::max(g.left + (int)g.width, part.left + (int)part.width);
    const int high = std::max(g.top, top), low = std::min(g.top - (int)g.rows, top - (int)part.rows);
    Glyph both = g;
    both.left = left;
    both.top = high;
    both.width = (unsigned)(right - left);
    both.rows = (unsigned)(high - low);
    both.coverage.assign((std::size_t)both.width * both.rows, 0);
    auto lay = [&](const Glyph& from, int fromTop) {
        for (unsigned y = 0; y < from.rows; ++y)
            for (unsigned x = 0; x < from.width; ++x) {
                std::uint8_t& c = both.coverage[(std::size_t)(high - fromTop + (int)y) * both.width + (std::size_t)(from.left - left + (int)x)];
                c = std::max(c, from.coverage[(std::size_t)y * from.width + x]);
            }
    };
    lay(g, g.top);
    lay(part, top);
    g = std::move(both);
}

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
    const bool embolden = desc.bold && !(ft.face->style_flags & FT_STYLE_FLAG_BOLD);
    const bool slant = desc.italic && !(ft.face->style_flags & FT_STYLE_FLAG_ITALIC);
    const FT_Int32 loadFlags = FT_LOAD_TARGET_LIGHT | (embolden || slant ? FT_LOAD_NO_BITMAP : 0);
    auto setHeight = [&](unsigned down) {
        if (FT_Set_Pixel_Sizes(ft.face, desc.size, down)) throw std::runtime_error(path + ": cannot be set to that size");
    };
    setHeight(height);
    // Loads a character's glyph at the size set now, as the face is to be drawn.
    auto load = [&](FT_UInt index, FT_Int32 flags) {
        if (FT_Load_Glyph(ft.face, index, flags)) return false;
        if (slant) FT_GlyphSlot_Oblique(ft.face->glyph);
        if (embolden) FT_GlyphSlot_Embolden(ft.face->glyph);
        return true;
    };
    // Its outline, in 26.6 pixels; null when it has none.
    auto outline = [&](FT_UInt index) -> const FT_Outline* {
        if (!load(index, loadFlags | FT_LOAD_NO_BITMAP) || ft.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
        return &ft.face->glyph->outline;
    };
    // The glyph of a character as the face draws it at the size set now; false when it has none.
    auto render = [&](FT_UInt index, Glyph& g) {
        if (!load(index, loadFlags)) return false;
        FT_GlyphSlot slot = ft.face->glyph;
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
    auto refuse = [&](unsigned byte, const std::string& why) {
        throw std::invalid_argument("font '" + desc.name + "': '" + std::string(1, (char)byte) + "' " + why);
    };
    for (char c : desc.capheight)
        if (desc.nodescent.find(c) != std::string::npos) refuse((unsigned char)c, "is listed both to keep above the baseline and within a capital's height");

    // One line box for every glyph, as the face draws it (a glyph drawn shorter below moves no
    // line): from the highest ink (or the face's ascent) to the lowest.
    int ascent = (int)((ft.face->size->metrics.ascender + 63) >> 6);
    int descent = (int)((-ft.face->size->metrics.descender + 63) >> 6);
    std::vector<Glyph> glyphs(256);
    std::vector<FT_UInt> indices(256, 0);
    for (unsigned byte = 0x21; byte <= 0xFF; ++byte) {
        std::uint32_t ch = fontByteCharacter(byte);
        FT_UInt index = indices[byte] = ch ? FT_Get_Char_Index(ft.face, ch) : 0;
        Glyph& g = glyphs[byte];
        if (!index || !render(index, g)) continue;
        if (g.rows) ascent = std::max(ascent, g.top), descent = std::max(descent, (int)g.rows - g.top);
        if ((int)g.rows <= g.top || desc.nodescent.find((char)byte) == std::string::npos) continue;
        // Ink below the baseline that is to keep above it: shorter, until it fits between the
        // row where it starts and the baseline; its top stays on that row, its advance the face's.
        bool fits = false;
        for (unsigned shorter = height - 1; shorter >= 4 && g.top > 0 && !fits; --shorter) {
            Glyph fitted;
            setHeight(shorter);
            if (!render(index, fitted)) break;
            fits = (int)fitted.rows <= g.top;
            if (!fits) continue;
            fitted.top = g.top;
            fitted.advance = g.advance;
            g = std::move(fitted);
        }
        if (!fits) refuse(byte, "cannot keep above the baseline");
        setHeight(height);
    }

    // Ink that is to keep within a capital's height, from the baseline to an H's top row: an
    // accent over a capital. The contours wholly above the H are the accent; the rest, the letter,
    // is drawn shorter (as wide) until a row is left over it for the accent and a clear one
    // between them, and the accent then as tall as the rows left let it be, one clear row over
    // the letter. A glyph that has no accent apart from its letter is drawn shorter whole.
    if (!desc.capheight.empty()) {
        const Glyph& capital = glyphs['H'];
        const FT_Outline* h = capital.present ? outline(indices['H']) : nullptr;
        if (!h) throw std::invalid_argument("font '" + desc.name + "': no H to measure a capital's height by");
        FT_BBox capitalBox;
        FT_Outline_Get_CBox(h, &capitalBox);
        for (char c : desc.capheight) {
            const unsigned byte = (unsigned char)c;
            Glyph& g = glyphs[byte];
            if (!g.present || g.top <= capital.top) continue;
            const FT_Outline* own = outline(indices[byte]);
            if (!own) refuse(byte, "has no outline to draw within a capital's height");
            std::vector<bool> accent;
            for (int k = 0, first = 0; k < (int)own->n_contours; first = (int)own->contours[k++] + 1) {
                FT_Pos low = own->points[first].y;
                for (int p = first; p <= (int)own->contours[k]; ++p) low = std::min(low, own->points[p].y);
                accent.push_back(low > capitalBox.yMax);
            }
            std::vector<bool> letter(accent.size());
            std::transform(accent.begin(), accent.end(), letter.begin(), [](bool a) { return !a; });
            // An accent drawn so short that it only greys a row (an acute or a tilde in one row)
            // does not read: it keeps at least three quarters of the darkest ink the face gives it.
            Glyph faceAccent;
            const bool accented = drawContours(ft.lib, *own, accent, faceAccent);
            const unsigned darkest = accented ? *std::max_element(faceAccent.coverage.begin(), faceAccent.coverage.end()) : 0;
            Glyph fitted;
            for (unsigned shorter = height - 1; shorter >= 4 && !fitted.present; --shorter) {
                Glyph body;
                setHeight(shorter);
                const FT_Outline* drawn = outline(indices[byte]);
                if (!drawn || !drawContours(ft.lib, *drawn, letter, body)) break;
                if (!accented) {
                    if (body.top <= capital.top) fitted = std::move(body);
                    continue;
                }
                const int room = capital.top - body.top - 1;  // rows over the letter and its clear row
                for (unsigned tall = height; tall >= 4 && room > 0 && !fitted.present; --tall) {
                    Glyph mark;
                    setHeight(tall);
                    drawn = outline(indices[byte]);
                    if (!drawn || !drawContours(ft.lib, *drawn, accent, mark)) break;
                    if ((int)mark.rows > room || 4u * *std::max_element(mark.coverage.begin(), mark.coverage.end()) < 3u * darkest) continue;
                    addInk(body, mark, body.top + 1 + (int)mark.rows);
                    fitted = std::move(body);
                }
            }
            if (!fitted.present) refuse(byte, "cannot keep within a capital's height");
            fitted.advance = g.advance;
            g = std::move(fitted);
            setHeight(height);
        }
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
