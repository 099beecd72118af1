// What the software GX costs on one core. Not part of the test command:
//   cmake --build --preset release --target gx_bench && build/release/tests/gx_bench
// (a) an empty frame: the display copy with its clear, and a headless present; and (a2) the
//     same after one opaque full-screen rectangle, so that the clear rewrites every pixel;
// (b) 2000 alpha-blended 32x32 sprites on pixel positions, sent as the 2D batch sends them;
// (c) four full-screen textured, alpha-blended quads scaled from a 256x256 texture, bilinear;
// (d) a faint 360x360 grid (lines of alpha 77 every 40 texels, transparent between) turned by
//     30 degrees about its corner at (220, 90), bilinear, as the puzzle screens' backdrop turns
//     its grid.
// Each reports the time per frame and the pixels drawn per second.
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "gx_internal.h"
#include "host_internal.h"
#include "sdk/gx.h"

namespace {

u8 s_fifo[256];
u8 s_buffers[2][16];

// GX as the renderer leaves it for 2D: screen-space clip positions, an orthographic
// projection, no depth, source-alpha blending, one modulating stage.
void start2D() {
    setenv("QUORLIN_HEADLESS", "1", 1);
    GXInit(s_fifo, sizeof s_fifo);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    GXSetScissor(0, 0, 640, 480);
    GXSetDispCopySrc(0, 0, 640, 480);
    GXSetCopyClear(GXColor{0, 0, 0, 0}, GX_MAX_Z24);
    Mtx44 p = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, -1}, {0, 0, 0, 1}};
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    Mtx m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXSetZMode(FALSE, GX_LEQUAL, FALSE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
    GXSetCullMode(GX_CULL_NONE);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
    GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
}

// The 2D batch's vertex: position, colour bytes R, G, B, A, texture coordinate.
struct Vertex {
    f32 x, y, z;
    u8 rgba[4];
    f32 u, v;
};

struct Batch {
    std::vector<Vertex> verts;
    std::vector<u16> index;
    void add(f32 x0, f32 y0, f32 x1, f32 y1, u32 rgba) {
        const f32 corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        add(corners, 1, 1, rgba);
    }
    // A quad of the given corners (top left, top right, bottom left, bottom right on the
    // texture) showing texture coordinates 0 to u1 and 0 to v1.
    void add(const f32 (&corners)[4][2], f32 u1, f32 v1, u32 rgba) {
        u16 base = (u16)verts.size();
        auto cx = [](f32 x) { return x / 640.0f * 2 - 1; };
        auto cy = [](f32 y) { return -(y / 480.0f * 2 - 1); };
        u8 c[4] = {(u8)(rgba >> 24), (u8)(rgba >> 16), (u8)(rgba >> 8), (u8)rgba};
        const f32 uv[4][2] = {{0, 0}, {u1, 0}, {0, v1}, {u1, v1}};
        for (int k = 0; k < 4; ++k) {
            const f32 x = cx(corners[k][0]), y = cy(corners[k][1]);
            verts.push_back(Vertex{x, y, 0, {c[0], c[1], c[2], c[3]}, uv[k][0], uv[k][1]});
        }
        for (int k : {0, 1, 3, 0, 3, 2}) index.push_back((u16)(base + k));
    }
    // Drawn in runs of at most 1000 quads, as the batch flushes.
    void draw() const {
        for (size_t q0 = 0; q0 < verts.size() / 4; q0 += 1000) {
            size_t quads = std::min<size_t>(1000, verts.size() / 4 - q0);
            const Vertex* v = &verts[q0 * 4];
            GXSetArray(GX_VA_POS, &v->x, sizeof(Vertex));
            GXSetArray(GX_VA_CLR0, v->rgba, sizeof(Vertex));
            GXSetArray(GX_VA_TEX0, &v->u, sizeof(Vertex));
            GXBegin(GX_TRIANGLES, GX_VTXFMT0, (u16)(quads * 6));
            for (size_t i = 0; i < quads * 6; ++i) {
                u16 k = (u16)(index[q0 * 6 + i] - q0 * 4);
                GXPosition1x16(k);
                GXColor1x16(k);
                GXTexCoord1x16(k);
            }
            GXEnd();
        }
    }
};

// An RGBA8 texture of w x h in 4x4 tiles: a soft disc whose alpha falls off to the edge.
std::vector<u8> discTexture(int w, int h) {
    std::vector<u8> tiles((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            f32 dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            f32 d = 1 - 2 * sqrtf(dx * dx + dy * dy);
            u8 a = (u8)(d < 0 ? 0 : (d > 1 ? 255 : d * 255));
            u8* t = &tiles[((size_t)(y / 4) * (w / 4) + x / 4) * 64];
            int k = (y % 4) * 4 + x % 4;
            t[2 * k] = a;
            t[2 * k + 1] = (u8)(x * 255 / w);
            t[32 + 2 * k] = (u8)(y * 255 / h);
            t[32 + 2 * k + 1] = 160;
        }
    return tiles;
}

void present(int frame) {
    GXCopyDisp(s_buffers[frame & 1], TRUE);
    int w = 0, h = 0;
    const u8* px = sdkhost::internal::displayBuffer(s_buffers[frame & 1], &w, &h);
    sdkhost::internal::present(px, w, h);
}

// Frames of the batch, each copied out and presented; `pixels` drawn per frame.
void drawFrames(benchmark::State& state, const Batch& batch, double pixels) {
    int frame = 0;
    for (auto _ : state) {
        batch.draw();
        present(frame++);
    }
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
}

void EmptyFrame(benchmark::State& state) {
    start2D();
    int frame = 0;
    for (auto _ : state) present(frame++);
    state.counters["pixels/s"] = benchmark::Counter(640.0 * 480, benchmark::Counter::kIsIterationInvariantRate);
}

void FullScreenRectangle(benchmark::State& state) {
    start2D();
    GXSetNumTexGens(0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    Batch batch;
    batch.add(0, 0, 640, 480, 0x336699FF);
    drawFrames(state, batch, 640.0 * 480);
}

// A disc texture of size x size bound to map 0, kept alive by the caller.
std::vector<u8> bindDisc(int size) {
    std::vector<u8> tex = discTexture(size, size);
    GXTexObj obj;
    GXInitTexObj(&obj, tex.data(), (u16)size, (u16)size, GX_TF_RGBA8, GX_REPEAT, GX_REPEAT, GX_FALSE);
    GXInitTexObjLOD(&obj, GX_LIN_MIP_LIN, GX_LINEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    return tex;
}

void Sprites(benchmark::State& state) {
    start2D();
    std::vector<u8> tex = bindDisc(32);
    std::mt19937 rng(1);
    Batch batch;
    for (int i = 0; i < 2000; ++i) {
        f32 x = (f32)(rng() % (640 - 32)), y = (f32)(rng() % (480 - 32));
        batch.add(x, y, x + 32, y + 32, i % 4 ? 0xFFFFFFFF : 0xFFFFFF80);
    }
    drawFrames(state, batch, 2000.0 * 32 * 32);
}

void ScaledQuads(benchmark::State& state) {
    start2D();
    std::vector<u8> tex = bindDisc(256);
    Batch batch;
    for (int i = 0; i < 4; ++i) batch.add(0, 0, 640, 480, 0xFFFFFFC0);
    drawFrames(state, batch, 4.0 * 640 * 480);
}

void TurnedGrid(benchmark::State& state) {
    start2D();
    // The grid in the top left 360x360 of a 512x512 page, white lines two texels wide.
    constexpr int kPage = 512, kSize = 360;
    std::vector<u8> tiles((size_t)kPage * kPage * 4);
    for (int y = 0; y < kPage; ++y)
        for (int x = 0; x < kPage; ++x) {
            const bool line = x < kSize && y < kSize && (x % 40 < 2 || y % 40 < 2);
            u8* t = &tiles[((size_t)(y / 4) * (kPage / 4) + x / 4) * 64];
            const int k = (y % 4) * 4 + x % 4;
            t[2 * k] = line ? 77 : 0;
            t[2 * k + 1] = t[32 + 2 * k] = t[32 + 2 * k + 1] = 255;
        }
    GXTexObj obj;
    GXInitTexObj(&obj, tiles.data(), kPage, kPage, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    const f32 c = cosf(0.5236f), s = sinf(0.5236f);
    f32 corners[4][2];
    for (int k = 0; k < 4; ++k) {
        const f32 x = (k & 1) ? kSize : 0, y = (k & 2) ? kSize : 0;
        corners[k][0] = 220 + x * c - y * s;
        corners[k][1] = 90 + x * s + y * c;
    }
    Batch batch;
    batch.add(corners, (f32)kSize / kPage, (f32)kSize / kPage, 0xFFFFFFFF);
    drawFrames(state, batch, (double)kSize * kSize);
}

} // namespace

BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScreenRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK(Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(ScaledQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(TurnedGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
