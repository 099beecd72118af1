// Vertex assembly: GXBegin, the attribute calls and GXEnd. Each vertex's attributes arrive in
// GXAttr order; a finished vertex is transformed at once and kept in a buffer, and the
// primitive is drawn at GXEnd.
#include <string.h>

#include <vector>

#include "gx_private.h"
#include "host_alloc.h"

namespace sdkgx {
namespace {

// State of the one primitive being assembled. GXBegin resets it, the attribute calls fill index,
// pos, color or tex one attribute at a time, finishVertex turns them into an entry of verts, and
// GXEnd hands verts to drawAssembled. All the calls share a single instance, so primitives cannot
// nest: a second GXBegin discards whatever was not yet drawn.
struct Assembly {
    bool open = false;
    bool broken = false;     // nothing is drawn at GXEnd
    bool refused = false;    // and the reason has been reported
    GXPrimitive prim = GX_TRIANGLES;
    int fmt = 0;
    int expected = 0;
    // the attributes each vertex sends, in order
    u8 attrs[GX_VA_MAX_ATTR];
    int numAttrs = 0;
    // Position in attrs of the attribute the next call must fill. It is 0 between vertices, which
    // is how GXEnd tells that no vertex was left half sent.
    int cursor = 0;
    // the vertex being sent: indices of indexed attributes, values of direct ones
    u16 index[GX_VA_MAX_ATTR];
    f32 pos[3];
    bool hasColor[2];
    u8 color[2][4];
    f32 tex[8][2];
    bool hasTex[8];
    // Taken at GXBegin, so a matrix or viewport change before GXEnd does not reach this primitive.
    Transform xf;
    sdkhost::HostVector<Vertex> verts;
    // Vertices whose every attribute is indexed, by their indices: an index list names most
    // vertices more than once (each quad of the 2D batch sends two of its four twice).
    bool allIndexed = false;
    struct Cached {
        bool valid;
        u16 key[GX_VA_MAX_ATTR];
        Vertex v;
    };
    // Direct-mapped by the low four bits of the position index: indices 3 and 19 share slot 3, and
    // the later one replaces the earlier.
    Cached cache[16];
};

Assembly s_asm;

// The rasterised colour of channel i (0, 1) from the vertex's colours and the channel set-up.
void channelColor(const Assembly& a, int i, f32 out[4]) {
    const State& s = g_state;
    // A channel beyond the enabled count is zero in all four components, whatever colour the
    // vertex sent.
    if (s.numChans <= i) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    static const u8 white[4] = {255, 255, 255, 255};
    const u8* vtx = a.hasColor[i] ? a.color[i] : white;
    const GXColor& mat = s.matColor[i];
    const GXColor& amb = s.ambColor[i];
    const u8 matc[4] = {mat.r, mat.g, mat.b, mat.a};
    const u8 ambc[4] = {amb.r, amb.g, amb.b, amb.a};
    for (int c = 0; c < 4; ++c) {
        // Colour and alpha have separate controls: entries 0 and 1 hold the colour of the two
        // channels, entries 2 and 3 their alpha.
        const ChanCtrl& ctl = s.chan[c < 3 ? i : 2 + i];
        int m = ctl.matSrc == GX_SRC_VTX ? vtx[c] : matc[c];
        if (ctl.enable) {
            int am = ctl.ambSrc == GX_SRC_VTX ? vtx[c] : ambc[c];
            // Adding the top bit stretches 255 to 256, so a full ambient leaves the material
            // unchanged: 200 * 256 >> 8 is 200. An ambient of 128 becomes 129 and gives 100.
            m = (m * (am + (am >> 7))) >> 8;
        }
        out[c] = (f32)m;
    }
}

bool fetch(int attr, u32 index);

// Runs when the last attribute has arrived. An all-indexed vertex is first looked up in the cache;
// otherwise its arrays are read, the position transformed and the colours and coordinates
// resolved. Both paths must set cursor back to 0 for the next vertex.
void finishVertex(Assembly& a) {
    Assembly::Cached* slot = nullptr;
    if (a.allIndexed) {
        slot = &a.cache[a.index[GX_VA_POS] & 15];
        // The whole index array is compared, including attributes the vertex does not send. Those
        // stay at the zero GXBegin gave them, so they cannot cause a false mismatch.
        if (slot->valid && !memcmp(slot->key, a.index, sizeof a.index)) {
            a.verts.push_back(slot->v);
            a.cursor = 0;
            // The hasColor and hasTex flags need no clearing here: with every attribute indexed
            // only fetch sets them, and it has not run for this vertex.
            return;
        }
    }
    const State& s = g_state;
    for (int k = 0; k < a.numAttrs; ++k) {
        int attr = a.attrs[k];
        // Direct attributes were stored by their own calls. The result can be ignored because
        // indexCall breaks the primitive when an array is not set.
        if (s.vtxDesc[attr] == GX_INDEX8 || s.vtxDesc[attr] == GX_INDEX16) fetch(attr, a.index[attr]);
    }
    Vertex v;
    transformPosition(a.xf, a.pos, v);
    channelColor(a, 0, v.col[0]);
    channelColor(a, 1, v.col[1]);
    for (int i = 0; i < GX_MAX_TEXCOORD; ++i) {
        // Unused coordinates are zeroed too, because drawAssembled compares whole vertices byte by
        // byte and leftover values would hide equal ones.
        v.tex[i][0] = v.tex[i][1] = 0.0f;
        if (i >= s.numTexGens) continue;
        int src = s.texGen[i].src - GX_TG_TEX0;
        if (src >= 0 && src < 8 && a.hasTex[src]) {
            v.tex[i][0] = a.tex[src][0];
            v.tex[i][1] = a.tex[src][1];
        }
    }
    a.verts.push_back(v);
    if (slot) {
        slot->valid = true;
        memcpy(slot->key, a.index, sizeof a.index);
        slot->v = v;
    }
    a.cursor = 0;
    // Only the flags are reset. Old colours and coordinates stay in memory but are not read until
    // their flag is set again.
    memset(a.hasColor, 0, sizeof a.hasColor);
    memset(a.hasTex, 0, sizeof a.hasTex);
}

// The attribute the next call must fill, or -1 (and the primitive broken) when it does not
// match what the vertex description expects.
int nextAttr(int first, int last, bool indexed) {
    // A call outside GXBegin and GXEnd is ignored and leaves the state alone.
    Assembly& a = s_asm;
    if (!a.open) return -1;
    // Catches a vertex too many, such as a fifth after GXBegin announced four, and a description
    // with no attributes at all.
    if (a.cursor >= a.numAttrs || (int)a.verts.size() >= a.expected) {
        a.broken = true;
        return -1;
    }
    int attr = a.attrs[a.cursor];
    u8 type = g_state.vtxDesc[attr];
    // The range lets one entry point serve several attributes: with two colours per vertex, the
    // first colour call fills GX_VA_CLR0 and the second GX_VA_CLR1. Both index widths count as
    // indexed, so an 8-bit call also satisfies a GX_INDEX16 attribute.
    if (attr < first || attr > last || (indexed != (type == GX_INDEX8 || type == GX_INDEX16))) {
        a.broken = true;
        return -1;
    }
    return attr;
}

void advance() {
    Assembly& a = s_asm;
    if (++a.cursor == a.numAttrs) finishVertex(a);
}

// Integers are fixed point with frac fractional bits: an s16 of 384 with frac 8 reads as 1.5.
// Floats ignore frac. Wider values are copied with memcpy since p may be unaligned, and are taken
// in host byte order, unlike the big-endian texture data.
f32 readComponent(const u8* p, u8 type, u8 frac) {
    f32 scale = 1.0f / (f32)(1u << (frac & 31));
    switch (type) {
    case GX_U8: return (f32)p[0] * scale;
    case GX_S8: return (f32)(s8)p[0] * scale;
    case GX_U16: { u16 v; memcpy(&v, p, 2); return (f32)v * scale; }
    case GX_S16: { s16 v; memcpy(&v, p, 2); return (f32)v * scale; }
    default: { f32 v; memcpy(&v, p, 4); return v; }
    }
}

int componentSize(u8 type) { return type == GX_U8 || type == GX_S8 ? 1 : (type == GX_F32 ? 4 : 2); }

// Reads an indexed attribute from its array; false when no array is set.
bool fetch(int attr, u32 index) {
    Assembly& a = s_asm;
    const State& s = g_state;
    const u8* base = s.arrayBase[attr];
    if (!base) return false;
    const u8* p = base + (size_t)index * s.arrayStride[attr];
    const VtxAttrFmt& f = s.vtxFmt[a.fmt][attr];
    if (attr == GX_VA_POS && f.type == GX_F32) {
        memcpy(a.pos, p, f.cnt == GX_POS_XY ? 8 : 12);
        if (f.cnt == GX_POS_XY) a.pos[2] = 0.0f;
    } else if (attr == GX_VA_POS) {
        int n = f.cnt == GX_POS_XY ? 2 : 3, sz = componentSize(f.type);
        for (int i = 0; i < n; ++i) a.pos[i] = readComponent(p + i * sz, f.type, f.frac);
        if (n == 2) a.pos[2] = 0.0f;
    } else if (attr == GX_VA_NRM) {
        // Normals are read but lighting is not computed.
    } else if (attr == GX_VA_CLR0 || attr == GX_VA_CLR1) {
        u8* c = a.color[attr - GX_VA_CLR0];
        u16 w;
        switch (f.type) {
        case GX_RGB565:
            memcpy(&w, p, 2);
            // Scales by division, rounding down: a 5-bit 16 becomes 16 * 255 / 31 = 131, whereas
            // the bit replication used for textures gives 132.
            c[0] = (u8)(((w >> 11) & 31) * 255 / 31), c[1] = (u8)(((w >> 5) & 63) * 255 / 63);
            c[2] = (u8)((w & 31) * 255 / 31), c[3] = 255;
            break;
        case GX_RGB8: c[0] = p[0], c[1] = p[1], c[2] = p[2], c[3] = 255; break;
        case GX_RGBX8: c[0] = p[0], c[1] = p[1], c[2] = p[2], c[3] = 255; break;
        case GX_RGBA4:
            memcpy(&w, p, 2);
            c[0] = (u8)((w >> 12) * 17), c[1] = (u8)(((w >> 8) & 15) * 17);
            c[2] = (u8)(((w >> 4) & 15) * 17), c[3] = (u8)((w & 15) * 17);
            break;
        case GX_RGBA6: {
            // Four 6-bit fields packed from the top of 24 bits, read at shifts 18, 12, 6 and 0.
            // Bytes FC 00 3F give red 255, green 0, blue 0 and alpha 255.
            u32 v = (u32)p[0] << 16 | (u32)p[1] << 8 | p[2];
            for (int i = 0; i < 4; ++i) c[i] = (u8)(((v >> (18 - 6 * i)) & 63) * 255 / 63);
            break;
        }
        default: memcpy(c, p, 4); break;
        }
        // The component count wins over the storage type: a format that stores alpha still comes
        // out opaque when declared RGB. colorCall applies the same rule.
        if (f.cnt == GX_CLR_RGB) c[3] = 255;
        a.hasColor[attr - GX_VA_CLR0] = true;
    } else {
        int t = attr - GX_VA_TEX0, sz = componentSize(f.type);
        a.tex[t][0] = readComponent(p, f.type, f.frac);
        a.tex[t][1] = f.cnt == GX_TEX_S ? 0.0f : readComponent(p + sz, f.type, f.frac);
        a.hasTex[t] = true;
    }
    return true;
}

// Indexed values are fetched when the vertex is complete (or found among the recent ones).
void indexCall(int first, int last, u32 index) {
    int attr = nextAttr(first, last, true);
    if (attr < 0) return;
    // Refused here, before the index is stored, so that GXEnd reports the primitive instead of
    // drawing vertices with stale values.
    if (!g_state.arrayBase[attr]) {
        s_asm.broken = true;
        return;
    }
    s_asm.index[attr] = (u16)index;
    advance();
}

void positionCall(f32 x, f32 y, f32 z) {
    if (nextAttr(GX_VA_POS, GX_VA_POS, false) < 0) return;
    s_asm.pos[0] = x, s_asm.pos[1] = y, s_asm.pos[2] = z;
    advance();
}

// Uses the format chosen by the latest GXBegin; with frac 4 the factor is 1/16.
f32 fracScale(int attr) { return 1.0f / (f32)(1u << (g_state.vtxFmt[s_asm.fmt][attr].frac & 31)); }

void colorCall(u8 r, u8 g, u8 b, u8 al) {
    int attr = nextAttr(GX_VA_CLR0, GX_VA_CLR1, false);
    if (attr < 0) return;
    u8* c = s_asm.color[attr - GX_VA_CLR0];
    c[0] = r, c[1] = g, c[2] = b, c[3] = al;
    if (g_state.vtxFmt[s_asm.fmt][attr].cnt == GX_CLR_RGB) c[3] = 255;
    s_asm.hasColor[attr - GX_VA_CLR0] = true;
    advance();
}

void texCall(f32 sv, f32 tv, bool integer) {
    int attr = nextAttr(GX_VA_TEX0, GX_VA_TEX7, false);
    if (attr < 0) return;
    f32 k = integer ? fracScale(attr) : 1.0f;
    int t = attr - GX_VA_TEX0;
    s_asm.tex[t][0] = sv * k;
    s_asm.tex[t][1] = tv * k;
    s_asm.hasTex[t] = true;
    advance();
}

void drawAssembled(Assembly& a) {
    DrawConfig cfg;
    // Set up once for the whole primitive; on failure nothing is drawn.
    if (!prepareDraw(cfg)) return;
    const Vertex* v = a.verts.data();
    int n = (int)a.verts.size();
    const Transform& t = a.xf;
    switch (a.prim) {
    case GX_TRIANGLES:
        for (int i = 0; i + 5 < n; i += 6) {
            // Two triangles (a, b, c), (a, c, d) of one quad: drawn as one quad when they are.
            const Vertex* q = v + i;
            // The order a, b, c, a, c, d makes q[3] repeat q[0] and q[4] repeat q[2], which leaves
            // q[5] as the fourth corner. The match must be exact to the byte; otherwise the two
            // triangles are drawn separately.
            if (!memcmp(&q[0], &q[3], sizeof(Vertex)) && !memcmp(&q[2], &q[4], sizeof(Vertex))) {
                const Vertex quad[4] = {q[0], q[1], q[2], q[5]};
                drawQuad(cfg, t, quad);
            } else {
                drawTriangle(cfg, t, q[0], q[1], q[2]);
                drawTriangle(cfg, t, q[3], q[4], q[5]);
            }
        }
        // The loop takes six vertices at a time, so an odd triangle may remain: with n = 9 it is
        // vertices 6, 7 and 8. One or two vertices beyond a whole triangle are dropped.
        if (n % 6 >= 3) drawTriangle(cfg, t, v[n - n % 6], v[n - n % 6 + 1], v[n - n % 6 + 2]);
        break;
    case GX_TRIANGLESTRIP:
        for (int i = 0; i + 2 < n; ++i) {
            // Odd triangles swap their first two vertices so that the whole strip keeps one
            // winding.
            if (i & 1) drawTriangle(cfg, t, v[i + 1], v[i], v[i + 2]);
            else drawTriangle(cfg, t, v[i], v[i + 1], v[i + 2]);
        }
        break;
    case GX_TRIANGLEFAN:
        for (int i = 1; i + 1 < n; ++i) drawTriangle(cfg, t, v[0], v[i], v[i + 1]);
        break;
    case GX_QUADS:
        for (int i = 0; i + 3 < n; i += 4) drawQuad(cfg, t, v + i);
        break;
    case GX_LINES:
        for (int i = 0; i + 1 < n; i += 2) drawLine(cfg, t, v[i], v[i + 1]);
        break;
    case GX_LINESTRIP:
        for (int i = 0; i + 1 < n; ++i) drawLine(cfg, t, v[i], v[i + 1]);
        break;
    default:
        refuse("points are not drawn");
        break;
    }
}

} // namespace
} // namespace sdkgx

using namespace sdkgx;

extern "C" {

void GXBegin(GXPrimitive type, GXVtxFmt vtxfmt, u16 nverts) {
    Assembly& a = s_asm;
    a.open = true;
    a.broken = false;
    a.prim = type;
    // An unknown format is refused below, but attribute calls may still follow and index vtxFmt
    // with this value, so it falls back to 0.
    a.fmt = (unsigned)vtxfmt < GX_MAX_VTXFMT ? vtxfmt : 0;
    a.expected = nverts;
    a.numAttrs = 0;
    a.cursor = 0;
    a.verts.clear();
    if (a.verts.capacity() < nverts) a.verts.reserve(nverts);
    memset(a.hasColor, 0, sizeof a.hasColor);
    memset(a.hasTex, 0, sizeof a.hasTex);
    a.allIndexed = true;
    for (int attr = 0; attr < GX_VA_MAX_ATTR; ++attr) {
        u8 type = g_state.vtxDesc[attr];
        if (type == GX_NONE) continue;
        a.attrs[a.numAttrs++] = (u8)attr;
        if (type != GX_INDEX8 && type != GX_INDEX16) a.allIndexed = false;
    }
    memset(a.index, 0, sizeof a.index);
    // Cached vertices hold already transformed and coloured results, and the arrays, matrices or
    // channel set-up may have changed since the last primitive.
    for (auto& c : a.cache) c.valid = false;
    const char* why = !g_state.initialised ? "drawing before GXInit"
                    : g_state.vtxDesc[GX_VA_POS] == GX_NONE ? "a vertex description without a position"
                    : (unsigned)vtxfmt >= GX_MAX_VTXFMT ? "an unknown vertex format"
                                                        : nullptr;
    a.refused = why != nullptr;
    a.broken = a.refused;
    if (why) refuse(why);
    loadTransform(a.xf);
}

void GXEnd(void) {
    Assembly& a = s_asm;
    if (!a.open) return;
    a.open = false;
    // GXBegin has already reported the reason, so a second message is avoided.
    if (a.refused) return;
    if (a.broken || (int)a.verts.size() != a.expected || a.cursor != 0) {
        refuse("a primitive whose vertices do not match GXBegin or the vertex description");
        return;
    }
    drawAssembled(a);
}

void GXPosition3f32(f32 x, f32 y, f32 z) { positionCall(x, y, z); }
void GXPosition2f32(f32 x, f32 y) { positionCall(x, y, 0.0f); }
void GXPosition3s16(s16 x, s16 y, s16 z) {
    f32 k = fracScale(GX_VA_POS);
    positionCall(x * k, y * k, z * k);
}
void GXPosition2s16(s16 x, s16 y) {
    f32 k = fracScale(GX_VA_POS);
    positionCall(x * k, y * k, 0.0f);
}
void GXPosition3u16(u16 x, u16 y, u16 z) {
    f32 k = fracScale(GX_VA_POS);
    positionCall(x * k, y * k, z * k);
}
void GXPosition1x16(u16 index) { indexCall(GX_VA_POS, GX_VA_POS, index); }
void GXPosition1x8(u8 index) { indexCall(GX_VA_POS, GX_VA_POS, index); }

void GXNormal3f32(f32, f32, f32) {
    // The value is dropped, but the cursor must still move on or the next attribute call would not
    // match.
    if (nextAttr(GX_VA_NRM, GX_VA_NRM, false) >= 0) advance();
}
void GXNormal1x16(u16 index) { indexCall(GX_VA_NRM, GX_VA_NRM, index); }
void GXNormal1x8(u8 index) { indexCall(GX_VA_NRM, GX_VA_NRM, index); }

void GXColor4u8(u8 r, u8 g, u8 b, u8 a) { colorCall(r, g, b, a); }
void GXColor3u8(u8 r, u8 g, u8 b) { colorCall(r, g, b, 255); }
// Red is in the top byte and alpha in the lowest: 0xFF8000FF is red 255, green 128, blue 0, alpha
// 255.
void GXColor1u32(u32 c) { colorCall((u8)(c >> 24), (u8)(c >> 16), (u8)(c >> 8), (u8)c); }
void GXColor1x16(u16 index) { indexCall(GX_VA_CLR0, GX_VA_CLR1, index); }
void GXColor1x8(u8 index) { indexCall(GX_VA_CLR0, GX_VA_CLR1, index); }

void GXTexCoord2f32(f32 s, f32 t) { texCall(s, t, false); }
void GXTexCoord2s16(s16 s, s16 t) { texCall(s, t, true); }
void GXTexCoord2u16(u16 s, u16 t) { texCall(s, t, true); }
void GXTexCoord1x16(u16 index) { indexCall(GX_VA_TEX0, GX_VA_TEX7, index); }
void GXTexCoord1x8(u8 index) { indexCall(GX_VA_TEX0, GX_VA_TEX7, index); }

} // extern "C"
