// What drawing through the renderer costs, on one core: the background's 3D gradient over the
// whole screen (the one perspective draw of the game), sprites through the 2D batch (the
// batch's own work on top of the rasteriser's), and the busiest game screen drawn through the
// sprite renderer and the fonts, page cache included. Not part of the test command:
//   cmake --build --preset release --target render_bench && build/release/tests/render_bench
#include <benchmark/benchmark.h>

#include <math.h>

#include <algorithm>

#include "framework/lfont.h"
#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "render_scenes.h"
#include "sdk/host.h"
#include "sprite_fixtures.h"

namespace {

using namespace Tarko_lib;
using namespace renderscene;

// The sprite banks are built here by the tools, whose LZSS encoder alone wants 8 bytes of
// working memory per page byte; the game's default first arena is too small for that beside
// the renderer. The setting is made before anything allocates (the first allocation starts the
// platform), from the pre-initialisation array.
void enlargeFirstArena(int, char**, char**) {
    sdkhost::Config& c = sdkhost::config();
    if (c.mem1Bytes < (128u << 20)) c.mem1Bytes = 128u << 20;
}
__attribute__((section(".preinit_array"), used)) void (*const s_enlargeFirstArena)(int, char**, char**) =
    enlargeFirstArena;

void report(benchmark::State& state, double pixelsPerIteration) {
    state.counters["pixels/s"] =
        benchmark::Counter(pixelsPerIteration * (double)state.iterations(), benchmark::Counter::kIsRate);
}

// (d) The background gradient: 640x480 pixels, colours interpolated with perspective.
void backgroundGradient(benchmark::State& state) {
    start(0x000000);
    for (auto _ : state) {
        drawGradient(0.3f, -0.4f, 0xFF1E3C78, 0xFFE08030);
        benchmark::DoNotOptimize(frame());
    }
    report(state, (double)kWidth * kHeight);
    lRender::Deinit();
}

// 2000 alpha-blended 32x32 sprites of one page, 1:1 on pixel positions, through the batch;
// with the argument 1 they lie outside the screen, which leaves the cost of the batch and the
// vertex path without the pixels.
void batchedSprites(benchmark::State& state) {
    start(0x000000);
    const RcPtr<lrTextureResourceWII> page = makeTexture(L_IMAGE_ARGB_8888, 32, 32, testPicture(32, 32, 0xC0));
    const float away = state.range(0) ? 2000.0f : 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) {
            const float x = (float)((i * 37) % 608) + away, y = (float)((i * 53) % 448);
            lrDrawHelp::DrawSubBitmap(LR_DRAW_PIXELS, page, x, y, x + 32, y, x, y + 32, x + 32, y + 32, 0, 0, 1, 0, 0,
                                      1, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
        }
        lrDrawHelp::Flush();
    }
    state.SetLabel(state.range(0) ? "outside the screen" : "on the screen");
    if (!state.range(0)) report(state, 2000.0 * 32 * 32);
    lRender::Deinit();
}

// A picture with a soft round-cornered edge and a light gradient: what panels, cells and
// buttons look like.
qtools::Image panel(unsigned w, unsigned h, u32 rgb, u8 alpha, unsigned radius) {
    qtools::Image im(w, h);
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            const float dx = (float)std::max(0, (int)radius - (int)std::min(x, w - 1 - x));
            const float dy = (float)std::max(0, (int)radius - (int)std::min(y, h - 1 - y));
            const float cover = radius == 0 ? 1.0f : std::clamp((float)radius - sqrtf(dx * dx + dy * dy), 0.0f, 1.0f);
            u8* p = im.at(x, y);
            const float shade = 0.8f + 0.2f * (float)y / (float)h;
            p[0] = (u8)((float)((rgb >> 16) & 0xFF) * shade);
            p[1] = (u8)((float)((rgb >> 8) & 0xFF) * shade);
            p[2] = (u8)((float)(rgb & 0xFF) * shade);
            p[3] = (u8)((float)alpha * cover);
        }
    }
    return im;
}

// (e) The busiest game screen, a Sudoku in play: the backdrop over the whole screen, the grid
// panel, 81 cells each with its digit (with the automatic shadow) or up to nine pencil marks,
// the side panel with its texts and buttons, and the pointer; all 1:1 on pixels, as the game
// draws them, through the sprite renderer and the fonts. The pixels it covers are counted.
void busiestGameScreen(benchmark::State& state) {
    start(0x000000);
    using spritefixtures::buildBank;
    qtools::Image backdrop = panel(640, 480, 0x305070, 255, 0);
    const lSharedPtr<lSpriteBank> ui = buildBank({{"backdrop", 0, 0, true, {{backdrop}}, {}},
                                                  {"grid", 0, 0, true, {{panel(420, 420, 0x202838, 200, 12)}}, {}},
                                                  {"cell", 0, 0, true, {{panel(44, 44, 0xE8E8F0, 235, 6)}}, {}},
                                                  {"side", 0, 0, true, {{panel(180, 300, 0x202838, 200, 12)}}, {}},
                                                  {"button", 0, 0, true, {{panel(160, 40, 0x4080C0, 255, 10)}}, {}},
                                                  {"pointer", 0, 0, true, {{panel(48, 48, 0xFFFFFF, 255, 24)}}, {}}});
    lFont digits(spritefixtures::fontBank("digits", 30, true), "digits");
    lFont marks(spritefixtures::fontBank("marks", 11), "marks");
    lFont text(spritefixtures::fontBank("text", 18, true), "text");
    lFont::SetAutoShadow(true);
    auto make = [&](const char* name) { return lSprite::Create(ui, name); };
    lSprite* backdropSprite = make("backdrop");
    lSprite* grid = make("grid");
    lSprite* cell = make("cell");
    lSprite* side = make("side");
    lSprite* button = make("button");
    lSprite* pointer = make("pointer");
    // The first pass counts the pixels: each sprite's box, each text's bounds (twice with
    // a shadow).
    double pixels = 0;
    bool counted = false;
    auto draw = [&](lSprite* s, float x, float y) {
        s->SetPosition(x, y);
        s->Render();
        if (!counted) pixels += (double)s->m_width * s->m_height;
    };
    auto print = [&](lFont& font, int x, int y, const char* text) {
        font.Print(x, y, text);
        int w = 0, h = 0;
        font.GetStringBound(w, h, text);
        if (!counted) pixels += (font.m_bShadow ? 2.0 : 1.0) * w * h;
    };
    char digit[2] = {0, 0};
    const char* pencil[3] = {"1 2 3", "4 5 6", "7 8 9"};
    for (auto _ : state) {
        draw(backdropSprite, 0, 0);
        draw(grid, 20, 30);
        for (int i = 0; i < 81; ++i) {
            const float x = 24.0f + (float)(i % 9) * 46.0f, y = 34.0f + (float)(i / 9) * 46.0f;
            draw(cell, x, y);
            if (i % 3) {
                digit[0] = (char)('1' + i % 9);
                digits.SetColour(i % 4 ? 0xFF000000 : 0xFFC86464);
                print(digits, (int)x + 13, (int)y + 4, digit);
            } else {
                marks.SetColour(0xFF7F7F7F);
                for (int row = 0; row < 3; ++row) print(marks, (int)x + 5, (int)y + 3 + row * 13, pencil[row]);
            }
        }
        draw(side, 450, 30);
        text.SetColour(0xFFFFFFFF);
        print(text, 470, 50, "Sudoku\nTime 12:34\nScore 4560");
        for (int b = 0; b < 3; ++b) draw(button, 460, 180 + 50.0f * (float)b);
        text.SetColour(0xFFFFFF00);
        print(text, 480, 190, "Hint");
        print(text, 480, 240, "Pause");
        print(text, 480, 290, "Quit");
        draw(pointer, 300, 200);
    counted = true;
        lrDrawHelp::Flush();
    }
    state.counters["pixels"] = pixels;
    report(state, pixels);
    for (lSprite* s : {backdropSprite, grid, cell, side, button, pointer}) delete s;
    lFont::SetAutoShadow(false);
    lRender::Deinit();
}

// (f) 2000 alpha-blended 32x32 sprites through the sprite renderer (one page), as (b) draws
// them straight into the batch; and 2000 glyphs of an 18-pixel font, without shadow.
void managedSprites(benchmark::State& state) {
    start(0x000000);
    const lSharedPtr<lSpriteBank> bank =
        spritefixtures::buildBank({{"ball", 0, 0, false, {{panel(32, 32, 0xE0A040, 0xC0, 16)}}, {}}});
    lSprite* ball = lSprite::Create(bank, "ball");
    lFont font(spritefixtures::fontBank("text", 18), "text");
    font.SetColour(0xFFFFFFFF, true);
    const char* line = "Quorlin Collection 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (int i = 0; i < 2000; ++i) {
                ball->SetPosition((float)((i * 37) % 608), (float)((i * 53) % 448));
                ball->Render();
            }
        } else {
            int glyphs = 0;
            for (int row = 0; glyphs < 2000; ++row) {
                font.Print(4, (row * 22) % 460, line);
                glyphs += 79;
            }
        }
        lrDrawHelp::Flush();
    }
    state.SetLabel(state.range(0) ? "glyphs" : "sprites");
    if (!state.range(0)) report(state, 2000.0 * 32 * 32);
    delete ball;
    lRender::Deinit();
}

BENCHMARK(backgroundGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(busiestGameScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(managedSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(batchedSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
