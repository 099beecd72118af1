// Textures: texture and palette objects, and the cache of decoded images. A texture is
// decoded once from the console's tiled big-endian layout into linear RGBA8 words and kept
// until its memory is declared again (GXInitTexObj, GXInitTlutObj over the same bytes, or a
// GXCopyTex into it); decoding never happens per pixel.
#include <string.h>

#include <memory>
#include <vector>

#include "gx_private.h"
#include "host_alloc.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdkgx {
namespace {

struct Entry : sdkhost::HostHeap {
    const u8* image;
    u32 format;
    int width, height;
    size_t size;  // bytes of the source image
    const u8* lut;
    u32 lutFormat;
    u16 lutEntries;
    TexImage decoded;
    sdkhost::HostVector<u32> texels;
    sdkhost::HostVector<u16> alphaSums;  // empty until asked for
    u64 lastUse;
};

sdkhost::HostVector<std::unique_ptr<Entry>> s_cache;
size_t s_cachedBytes = 0;
u64 s_useCounter = 0;
constexpr size_t kCacheBudget = 64u << 20;  // decoded bytes kept before the least used go

// The texel buffers of the images last forgotten, for the next ones decoded: an image replaced
// by another of its size (a movie's next picture, a sprite page recycled) then takes memory
// that is already there instead of new memory the system must first clear and map.
sdkhost::HostVector<sdkhost::HostVector<u32>> s_spare;
constexpr size_t kMaxSpare = 4;

void keepSpare(sdkhost::HostVector<u32>&& texels) {
    if (s_spare.size() == kMaxSpare) s_spare.erase(s_spare.begin());
    s_spare.push_back(std::move(texels));
}

// A buffer of n texels, their values not to be relied on.
sdkhost::HostVector<u32> texelBuffer(size_t n) {
    for (size_t i = s_spare.size(); i-- > 0;) {
        if (s_spare[i].size() != n) continue;
        sdkhost::HostVector<u32> v = std::move(s_spare[i]);
        s_spare.erase(s_spare.begin() + (long)i);
        return v;
    }
    return sdkhost::HostVector<u32>(n);
}

inline u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
inline u16 be16(const u8* p) { return (u16)(p[0] << 8 | p[1]); }
inline u32 expand5(u32 v) { return v << 3 | v >> 2; }
inline u32 expand6(u32 v) { return v << 2 | v >> 4; }
inline u32 expand4(u32 v) { return v * 17; }
inline u32 expand3(u32 v) { return v << 5 | v << 2 | v >> 1; }

u32 fromRGB565(u16 w) { return rgba(expand5(w >> 11), expand6((w >> 5) & 63), expand5(w & 31), 255); }

u32 fromRGB5A3(u16 w) {
    if (w & 0x8000) return rgba(expand5((w >> 10) & 31), expand5((w >> 5) & 31), expand5(w & 31), 255);
    return rgba(expand4((w >> 8) & 15), expand4((w >> 4) & 15), expand4(w & 15), expand3((w >> 12) & 7));
}

u32 fromIA8(u16 w) {
    u32 i = w & 0xFF;
    return rgba(i, i, i, w >> 8);
}

bool isPow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

int log2Exact(int v) {
    if (!isPow2(v)) return -1;
    int l = 0;
    while ((1 << l) < v) ++l;
    return l;
}

bool formatSupported(u32 format) {
    return format == GX_TF_RGBA8 || format == GX_TF_RGB565 || format == GX_TF_I8 || format == GX_TF_C8;
}

// Tile size of a format in texels.
void tileSize(u32 format, int* tw, int* th) {
    *tw = format == GX_TF_RGBA8 || format == GX_TF_RGB565 ? 4 : 8;
    *th = 4;
}

// Walks the tiles of an image: fn(x, y, tile byte offset, k) for every texel inside the image,
// k being the texel's index inside its tile (for RGBA8, inside each of the AR and GB halves).
template <typename Fn>
void forEachTexel(u32 format, int width, int height, Fn fn) {
    int tw, th;
    tileSize(format, &tw, &th);
    size_t tileBytes = format == GX_TF_RGBA8 ? 64 : 32;
    size_t tile = 0;
    for (int y0 = 0; y0 < height; y0 += th) {
        for (int x0 = 0; x0 < width; x0 += tw, tile += tileBytes) {
            for (int iy = 0; iy < th && y0 + iy < height; ++iy)
                for (int ix = 0; ix < tw && x0 + ix < width; ++ix) fn(x0 + ix, y0 + iy, tile, iy * tw + ix);
        }
    }
}

// I8: the intensity in every channel, eight texels (a tile's row) at a time where the row is
// whole.
void decodeI8(const u8* src, int width, int height, u32* out) {
#if defined(__SSE2__)
    if (width % 8 == 0 && vectorLevel() >= 1) {
        const int tilesX = width / 8;
        for (int y = 0; y < height; ++y) {
            const u8* tileRow = src + (size_t)(y / 4) * tilesX * 32 + (size_t)(y % 4) * 8;
            u32* o = out + (size_t)y * width;
            for (int tx = 0; tx < tilesX; ++tx, o += 8) {
                const __m128i b = _mm_loadl_epi64((const __m128i*)(tileRow + (size_t)tx * 32));
                const __m128i pairs = _mm_unpacklo_epi8(b, b);
                _mm_storeu_si128((__m128i*)o, _mm_unpacklo_epi16(pairs, pairs));
                _mm_storeu_si128((__m128i*)(o + 4), _mm_unpackhi_epi16(pairs, pairs));
            }
        }
        return;
    }
#endif
    forEachTexel(GX_TF_I8, width, height, [&](int x, int y, size_t tile, int k) {
        u32 i = src[tile + k];
        out[(size_t)y * width + x] = rgba(i, i, i, i);
    });
}

void decode(Entry& e) {
    // Every texel is written below.
    e.texels = texelBuffer((size_t)e.width * e.height);
    u32* out = e.texels.data();
    const u8* src = e.image;
    int w = e.width;
    switch (e.format) {
    case GX_TF_RGBA8:
        forEachTexel(e.format, e.width, e.height, [&](int x, int y, size_t tile, int k) {
            const u8* t = src + tile;
            out[(size_t)y * w + x] = rgba(t[2 * k + 1], t[32 + 2 * k], t[32 + 2 * k + 1], t[2 * k]);
        });
        break;
    case GX_TF_RGB565:
        forEachTexel(e.format, e.width, e.height, [&](int x, int y, size_t tile, int k) {
            out[(size_t)y * w + x] = fromRGB565(be16(src + tile + 2 * k));
        });
        break;
    case GX_TF_I8:
        decodeI8(src, e.width, e.height, out);
        break;
    case GX_TF_C8: {
        u32 palette[256];
        for (int i = 0; i < 256; ++i) {
            if (i >= e.lutEntries) {
                palette[i] = 0;
                continue;
            }
            u16 word = be16(e.lut + 2 * i);
            palette[i] = e.lutFormat == GX_TL_RGB5A3 ? fromRGB5A3(word)
                       : e.lutFormat == GX_TL_RGB565 ? fromRGB565(word)
                                                     : fromIA8(word);
        }
        forEachTexel(e.format, e.width, e.height, [&](int x, int y, size_t tile, int k) {
            out[(size_t)y * w + x] = palette[src[tile + k]];
        });
        break;
    }
    }
    e.decoded = TexImage{e.texels.data(), e.width, e.height, log2Exact(e.width), log2Exact(e.height), nullptr};
}

size_t entryBytes(const Entry& e) { return e.texels.size() * 4 + e.alphaSums.size() * 2; }

void makeAlphaSums(Entry& e) {
    const int w = e.width, h = e.height;
    const size_t stride = (size_t)w + 1;
    e.alphaSums.assign(stride * ((size_t)h + 1), 0);
    u16* sums = e.alphaSums.data();
    for (int y = 0; y < h; ++y) {
        const u32* row = e.texels.data() + (size_t)y * w;
        const u16* above = sums + (size_t)y * stride;
        u16* out = sums + (size_t)(y + 1) * stride;
        u16 inRow = 0;
        for (int x = 0; x < w; ++x) {
            inRow = (u16)(inRow + (row[x] >> 24 != 0));
            out[x + 1] = (u16)(above[x + 1] + inRow);
        }
    }
    s_cachedBytes += e.alphaSums.size() * 2;
    e.decoded.alphaSums = sums;
}

bool overlaps(const u8* a, size_t asize, const u8* b, size_t bsize) {
    return a < b + bsize && b < a + asize;
}

void evict() {
    while (s_cachedBytes > kCacheBudget && !s_cache.empty()) {
        size_t oldest = 0;
        for (size_t i = 1; i < s_cache.size(); ++i)
            if (s_cache[i]->lastUse < s_cache[oldest]->lastUse) oldest = i;
        // Images drawn with in the current draw stay.
        if (s_cache[oldest]->lastUse == s_useCounter) return;
        s_cachedBytes -= entryBytes(*s_cache[oldest]);
        keepSpare(std::move(s_cache[oldest]->texels));
        s_cache.erase(s_cache.begin() + (long)oldest);
    }
}

} // namespace

size_t textureSourceSize(u32 format, int width, int height) {
    int tw, th;
    tileSize(format, &tw, &th);
    size_t tiles = (size_t)((width + tw - 1) / tw) * (size_t)((height + th - 1) / th);
    return tiles * (format == GX_TF_RGBA8 ? 64 : 32);
}

void textureForget(const void* addr, size_t size) {
    const u8* p = (const u8*)addr;
    for (size_t i = 0; i < s_cache.size();) {
        Entry& e = *s_cache[i];
        if (overlaps(e.image, e.size, p, size) || (e.lut && overlaps(e.lut, (size_t)e.lutEntries * 2, p, size))) {
            s_cachedBytes -= entryBytes(e);
            keepSpare(std::move(e.texels));
            s_cache.erase(s_cache.begin() + (long)i);
        } else {
            ++i;
        }
    }
}

const u16* textureAlphaSums(const TexImage& img) {
    if (img.alphaSums) return img.alphaSums;
    for (auto& ep : s_cache) {
        if (&ep->decoded != &img) continue;
        makeAlphaSums(*ep);
        return img.alphaSums;
    }
    return nullptr;
}

void textureReset() {
    s_cache.clear();
    s_spare.clear();
    s_cachedBytes = 0;
}

// Called once per draw before its textures are looked up: images used by the draw share one
// use count, so that looking up the second cannot evict the first.
void textureBeginDraw() { ++s_useCounter; }

const TexImage* textureFor(const GXTexObj& obj) {
    if (!obj.valid) {
        refuse("a texture whose format, size or wrap mode cannot be drawn");
        return nullptr;
    }
    const u8* lut = nullptr;
    u32 lutFormat = 0;
    u16 lutEntries = 0;
    if (obj.format == GX_TF_C8) {
        if (obj.tlut >= (u32)kNumTlut || !g_state.tlutLoaded[obj.tlut] || !g_state.tlut[obj.tlut].lut) {
            refuse("a paletted texture without its palette loaded");
            return nullptr;
        }
        const GXTlutObj& t = g_state.tlut[obj.tlut];
        lut = (const u8*)t.lut;
        lutFormat = t.format;
        lutEntries = t.numEntries > 256 ? 256 : t.numEntries;
    }
    for (auto& ep : s_cache) {
        Entry& e = *ep;
        if (e.image == obj.image && e.format == obj.format && e.width == obj.width && e.height == obj.height &&
            e.lut == lut && e.lutFormat == lutFormat && e.lutEntries == lutEntries) {
            e.lastUse = s_useCounter;
            return &e.decoded;
        }
    }
    auto e = std::make_unique<Entry>();
    e->image = (const u8*)obj.image;
    e->format = obj.format;
    e->width = obj.width;
    e->height = obj.height;
    e->size = textureSourceSize(obj.format, obj.width, obj.height);
    e->lut = lut;
    e->lutFormat = lutFormat;
    e->lutEntries = lutEntries;
    e->lastUse = s_useCounter;
    decode(*e);
    s_cachedBytes += entryBytes(*e);
    s_cache.push_back(std::move(e));
    const TexImage* result = &s_cache.back()->decoded;
    evict();
    return result;
}

} // namespace sdkgx

using namespace sdkgx;

extern "C" {

static void initTexObj(GXTexObj* obj, void* image, u16 width, u16 height, u32 format, GXTexWrapMode wrapS,
                       GXTexWrapMode wrapT, u32 tlut) {
    if (!obj) return;
    memset(obj, 0, sizeof *obj);
    obj->image = image;
    obj->width = width;
    obj->height = height;
    obj->format = format;
    obj->wrapS = (u8)(wrapS == GX_CLAMP ? GX_CLAMP : GX_REPEAT);
    obj->wrapT = (u8)(wrapT == GX_CLAMP ? GX_CLAMP : GX_REPEAT);
    obj->minFilter = GX_LINEAR;
    obj->magFilter = GX_LINEAR;
    obj->tlut = tlut;
    bool sizeOk = width >= 1 && height >= 1 && width <= kMaxTexSize && height <= kMaxTexSize;
    bool wrapOk = (obj->wrapS == GX_CLAMP || isPow2(width)) && (obj->wrapT == GX_CLAMP || isPow2(height));
    obj->valid = image && sizeOk && wrapOk && formatSupported(format);
    if (image && sizeOk && formatSupported(format)) textureForget(image, textureSourceSize(format, width, height));
}

void GXInitTexObj(GXTexObj* obj, void* image, u16 width, u16 height, GXTexFmt format, GXTexWrapMode wrapS,
                  GXTexWrapMode wrapT, GXBool) {
    initTexObj(obj, image, width, height, (u32)format, wrapS, wrapT, 0);
}

void GXInitTexObjCI(GXTexObj* obj, void* image, u16 width, u16 height, GXCITexFmt format, GXTexWrapMode wrapS,
                    GXTexWrapMode wrapT, GXBool, u32 tlutName) {
    initTexObj(obj, image, width, height, (u32)format, wrapS, wrapT, tlutName);
}

void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter minFilt, GXTexFilter magFilt, f32, f32, f32, GXBool, GXBool,
                     GXAnisotropy) {
    if (!obj) return;
    obj->minFilter = (u8)minFilt;
    obj->magFilter = (u8)magFilt;
}

} // extern "C"
