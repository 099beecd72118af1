// The sprite renderer and its page cache.
//
// Every cell becomes one quad of the 2D batch; cells of one page share its texture, so a run
// of them is drawn in one go. Pages are decoded straight into their texture's level 0 (the
// bank holds them already tiled for the GPU) on first use and kept in a most-recently-used
// list of at most 101 entries; an entry recycled for another page keeps its texture when the
// new page has the same shape, so its old picture is overwritten in place.
#include "framework/lspritemanager.h"

#include <math.h>

#include "framework/lspritebank.h"
#include "framework/lzssdecode.h"
#include "tarko/platform/llog.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"
#include "tarko/render/lrtexture.h"

namespace Tarko_lib {

float lSpriteManager::s_hackOffsetx = 0.0f;
float lSpriteManager::s_hackOffsety = 0.0f;
float lSpriteManager::s_hackOffsetx2 = 0.0f;
float lSpriteManager::s_hackOffsety2 = 0.0f;

namespace {

// Pixel bias: a small step up and left, so that edges on whole pixels fall inside.
constexpr float kBiasX = -0.0015625f;
constexpr float kBiasY = -0.002016129f;
// Cells wholly beyond these (before rotation and the NTSC squeeze) are not drawn.
constexpr float kCullRight = 640.0f;
constexpr float kCullBottom = 496.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// One cached page, in the intrusive most-recently-used list.
struct PageCacheBase {
    const lSpriteBank* bank = nullptr;
    int pageIndex = 0;
    // Null when the page could not be decoded: its cells are not drawn, and it is not tried
    // again while the entry lasts.
    RcPtr<lrTextureResourceWII> texture;
    PageCacheBase* ListNext = nullptr;
    PageCacheBase** ListPrevLink = nullptr;  // the link that points at this entry

    void Unlink() {
        *ListPrevLink = ListNext;
        if (ListNext) ListNext->ListPrevLink = ListPrevLink;
        ListNext = nullptr;
        ListPrevLink = nullptr;
    }
};

PageCacheBase* s_pageCacheHead = nullptr;
int s_pageCacheCount = 0;
u32 s_pageUploads = 0;
bool s_bHackScaleNTSC = false;

void LinkFirst(PageCacheBase* e) {
    e->ListNext = s_pageCacheHead;
    e->ListPrevLink = &s_pageCacheHead;
    if (s_pageCacheHead) s_pageCacheHead->ListPrevLink = &e->ListNext;
    s_pageCacheHead = e;
}

// Fills the entry's texture with the page: the texture is made (or remade, when the entry's
// old one has another shape) and the page's LZSS stream decoded into its level 0. A page that
// does not decode to exactly that size is refused.
void UploadTexture(PageCacheBase& entry, int pageIndex) {
    const lSpriteBankPage& page = *entry.bank->GetPage(pageIndex);
    const lIMAGE_TYPE type = (lIMAGE_TYPE)page.type;
    if (entry.texture) {
        lrTextureResourceWII& t = *entry.texture;
        if (t.GetWidth() != page.width || t.GetHeight() != page.height ||
            (int)t.GetGPUFormat() != lrTextureResourceWII::WiiFormat(type)) {
            lLogFmt("Size mismatch\n");
            lLogFmt("level %d, %d\n", (int)t.GetWidth(), (int)t.GetHeight());
            lLogFmt("page %d, %d\n", (int)page.width, (int)page.height);
            entry.texture = nullptr;
        }
    }
    if (!entry.texture) {
        entry.texture = lrTextureResourceWII::CreateTexture(page.width, page.height, 1, type);
        if (!entry.texture) {
            lLogFmt("lSpriteManager: no texture for page %d of %s (%ux%u, type %u)\n", pageIndex,
                    entry.bank->m_name.CStr(), page.width, page.height, page.type);
            return;
        }
        entry.texture->preswizzled = true;
    }
    lrTextureResourceLevel level;
    entry.texture->GetMipMapLevel(0, level);
    const unsigned written = LZSSDecode(level.data, level.dataSize, entry.bank->GetPageData(pageIndex), page.size);
    ++s_pageUploads;
    if (written != level.dataSize) {
        lLogFmt("lSpriteManager: page %d of %s decodes to %u bytes, not %u; not drawn\n", pageIndex,
                entry.bank->m_name.CStr(), written, level.dataSize);
        entry.texture = nullptr;
        return;
    }
    entry.texture->Dirty();
}

// The page's texture, decoded on first use; the entry moves to the front of the list. Null
// for a page that cannot be drawn.
RcPtr<lrTextureResourceWII> CachePage(const lSpriteBank* bank, int pageIndex) {
    int count = 0;
    PageCacheBase* last = nullptr;
    for (PageCacheBase* e = s_pageCacheHead; e; e = e->ListNext) {
        ++count;
        if (e->bank == bank && e->pageIndex == pageIndex) {
            if (e != s_pageCacheHead) {
                e->Unlink();
                LinkFirst(e);
            }
            return e->texture;
        }
        last = e;
    }
    PageCacheBase* entry;
    if (count < lSpriteManager::kPageCacheSize) {
        entry = new PageCacheBase;
        ++s_pageCacheCount;
    } else {
        // The least recently used, with its texture.
        entry = last;
        entry->Unlink();
    }
    entry->bank = bank;
    entry->pageIndex = pageIndex;
    LinkFirst(entry);
    UploadTexture(*entry, pageIndex);
    return entry->texture;
}

} // namespace

void lSpriteManager::Render(const lSpriteBank* bank, const lSpriteBankSprite* sprite, const SpriteState* state) {
    if (!bank || !sprite || !state) return;
    u32 f = state->frameIndex;
    if (f >= sprite->numFrames) f = sprite->numFrames - 1;
    const lSpriteBankFrame& frame = *bank->GetFrame((int)(sprite->frameIndex + f));
    if (frame.numCells == 0) return;
    const float k = s_bHackScaleNTSC ? kNTSCScale : 1.0f;
    const bool flipX = (state->flipFlags & 1) != 0;
    const bool flipY = (state->flipFlags & 2) != 0;

    // The frame's scale and base point; the cells hang off the base point.
    const float sx = state->w / (float)frame.width;
    const float sy = state->h / (float)frame.height;
    float ox = (float)frame.offsetx;
    if (flipX && frame.totalw != 0) ox = (float)frame.totalw - (float)frame.width - (float)frame.offsetx;
    const float oy = (float)frame.offsety;
    float bx = state->x + ox * sx + kBiasX;
    float by = state->y + oy * sy + kBiasY;
    float c = 1.0f, s = 0.0f;
    if (state->rotation != 0.0f) {
        const float theta = state->rotation * kDegreesToRadians;
        c = cosf(theta);
        s = sinf(theta);
        const float hx = s_hackOffsetx, hy = s_hackOffsety;
        bx += hx * c - hy * s - hx;
        by += hx * s + hy * c - hy;
    }
    const float shiftX = s_hackOffsetx2 * sx, shiftY = s_hackOffsety2 * sy;

    for (u32 i = 0; i < frame.numCells; ++i) {
        const lSpriteBankCell& cell = *bank->GetCell((int)(frame.cellIndex + i));
        if (cell.pageIndex == L_SPRITEBANK_NO_PAGE) continue;
        const lSpriteBankPage& page = *bank->GetPage(cell.pageIndex);
        const float pw = (float)page.width, ph = (float)page.height;

        float lx = flipX ? ((float)frame.width - (float)cell.w - (float)cell.offsetX) * sx : (float)cell.offsetX * sx;
        lx += shiftX;
        const float ty = (float)cell.offsetY * sy + shiftY;
        const float rx = lx + (float)cell.w * sx;
        const float bb = ty + (float)cell.h * sy;
        if (bx + lx > kCullRight || by + ty > kCullBottom || bx + rx < 0.0f || by + bb < 0.0f) continue;

        float s0 = (float)cell.x / pw, t0 = (float)cell.y / ph;
        float s1 = (float)(cell.x + cell.w) / pw, t1 = (float)(cell.y + cell.h) / ph;
        if (flipX) {
            const float tmp = s0;
            s0 = s1;
            s1 = tmp;
        }
        if (flipY) {
            const float tmp = t0;
            t0 = t1;
            t1 = tmp;
        }
        // The width fraction applies to what is left after the left cut.
        s0 += state->clipX * (s1 - s0);
        s1 = s0 + state->clipW * (s1 - s0);
        t0 += state->clipY * (t1 - t0);
        t1 = t0 + state->clipH * (t1 - t0);

        const RcPtr<lrTextureResourceWII> texture = CachePage(bank, cell.pageIndex);
        if (!texture) continue;
        const float x0 = bx + lx * c - ty * s, y0 = (by + lx * s + ty * c) * k;
        const float x1 = bx + rx * c - ty * s, y1 = (by + rx * s + ty * c) * k;
        const float x2 = bx + lx * c - bb * s, y2 = (by + lx * s + bb * c) * k;
        const float x3 = bx + rx * c - bb * s, y3 = (by + rx * s + bb * c) * k;
        const u32 colour = state->colour;
        lrDrawHelp::DrawSubBitmap(LR_DRAW_PIXELS, texture, x0, y0, x1, y1, x2, y2, x3, y3, s0, t0, s1, t0, s0, t1, s1,
                                  t1, colour, colour, colour, colour);
    }
}

void lSpriteManager::SetScreenFade(int alpha) {
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    lrDrawHelp::DrawRect(0, 0.0f, 0.0f, 1.0f, 1.0f, (u32)alpha << 24);
}

void lSpriteManager::DrawRect2(unsigned x, unsigned y, unsigned w, unsigned h, unsigned colour) {
    const float k = s_bHackScaleNTSC ? kNTSCScale : 1.0f;
    lrDrawHelp::DrawRect(LR_DRAW_PIXELS, (float)x, (float)y * k, (float)w, (float)h, colour);
}

int lSpriteManager::GetDisplayWidth() {
    const lrSurface* surface = lRender::SurfaceGetCurrent();
    if (!surface || surface->GetDesc().xRes == 0) return kScreenWidth;
    return (int)surface->GetDesc().xRes;
}

int lSpriteManager::GetDisplayHeight() {
    if (s_bHackScaleNTSC) return kNTSCDisplayHeight;
    const lrSurface* surface = lRender::SurfaceGetCurrent();
    if (!surface || surface->GetDesc().yRes == 0) return kScreenHeight;
    return (int)surface->GetDesc().yRes;
}

void lSpriteManager::SetHackScaleNTSC(bool on) { s_bHackScaleNTSC = on; }

float lSpriteManager::GetHackScaleNTSCValue() { return s_bHackScaleNTSC ? kNTSCScale : 1.0f; }

void lSpriteManager::FreeCacheForBank(const lSpriteBank* bank) {
    PageCacheBase* e = s_pageCacheHead;
    while (e) {
        PageCacheBase* next = e->ListNext;
        if (e->bank == bank) {
            e->Unlink();
            delete e;
            --s_pageCacheCount;
        }
        e = next;
    }
}

int lSpriteManager::GetPageCacheCount() { return s_pageCacheCount; }

u32 lSpriteManager::GetPageUploadCount() { return s_pageUploads; }

} // namespace Tarko_lib
