// The sprite-bank loader on any bytes. A bank it keeps must hold together by checks made here
// independently of its own: every name, frame range, hot spot, cell, page, page stream and mask
// inside its table, and every sprite found again by its name. Then it is used as the game uses
// banks: frames drawn through the sprite renderer (its pages decoded into textures through the
// page cache; with no screen the quads go no further than the batch), sprites made and hit
// tested against their masks, and a font made of each sprite, measured and printed. Nothing may
// read outside the input or the tables, and nothing may stay allocated.
#include <stdint.h>
#include <string.h>

#include <memory>

#include <algorithm>

#include "framework/lfont.h"
#include "framework/lsprite.h"
#include "framework/lspritebank.h"
#include "framework/lspritemanager.h"
#include "framework/lzssdecode.h"
#include "fuzz_support.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/io/lmemoryiostream.h"
#include "tarko/render/lrdrawhelp.h"

namespace {

using namespace Tarko_lib;
using quorlinfuzz::expect;

bool within(u64 start, u64 count, u64 size) { return start <= size && count <= size - start; }

void checkBank(const lSpriteBank& bank) {
    const int names = bank.m_nameTable.Size();
    auto nameOk = [&](u32 index) {
        return index < (u32)names && memchr(bank.m_nameTable.Data() + index, 0, names - index) != nullptr;
    };
    for (int i = 0; i < bank.m_spriteList.Size(); ++i) {
        const lSpriteBankSprite& s = bank.m_spriteList(i);
        expect(nameOk(s.nameIndex), "a sprite name runs outside the name table");
        expect(s.numFrames > 0 && within(s.frameIndex, s.numFrames, bank.m_frameList.Size()),
               "a sprite's frames lie outside the frame table");
        expect(within(s.hotSpotIndex, s.numHotSpots, bank.m_hotSpotList.Size()), "hot spots outside their table");
        const lSpriteBankSprite* found = bank.FindSprite(bank.GetName(s.nameIndex));
        expect(found && found <= &s, "a sprite is not found by its own name");
    }
    for (int i = 0; i < bank.m_hotSpotList.Size(); ++i)
        expect(nameOk(bank.m_hotSpotList(i).nameIndex), "a hot-spot name runs outside the name table");
    for (int f = 0; f < bank.m_frameList.Size(); ++f) {
        const lSpriteBankFrame& frame = *bank.GetFrame(f);
        expect(within(frame.cellIndex, frame.numCells, bank.m_cellList.Size()), "a frame's cells lie outside");
        expect(!frame.numCells || (frame.width && frame.height), "a frame with cells has an empty box");
        if (const unsigned char* mask = bank.GetFrameCollisionData(f)) {
            u64 bytes = (u64)(frame.height / 4) * ((frame.width / 4 + 7) / 8);
            const unsigned char* data = bank.m_collisionData.Data();
            expect(bytes > 0, "a mask without rows");
            expect(mask >= data && within((u64)(mask - data), bytes, bank.m_collisionData.Size()),
                   "a mask runs outside the collision data");
        }
    }
    for (int c = 0; c < bank.m_cellList.Size(); ++c) {
        u16 page = bank.GetCell(c)->pageIndex;
        expect(page == L_SPRITEBANK_NO_PAGE || page < bank.m_pageList.Size(), "a cell's page is outside the page table");
    }
    for (int p = 0; p < bank.m_pageList.Size(); ++p) {
        const lSpriteBankPage& page = *bank.GetPage(p);
        expect(page.width >= 4 && page.width <= 1024 && !(page.width & (page.width - 1)) && page.height >= 4 &&
                   page.height <= 1024 && !(page.height & (page.height - 1)),
               "a page of a size no texture has");
        const char* stream = bank.GetPageData(p);
        expect(within((u64)(stream - bank.m_pageData.Data()), page.size, bank.m_pageData.Size()),
               "a page stream runs outside the page data");
        // Decode small pages as the renderer will, into exactly the level-0 size.
        u32 bytes = page.width * page.height * (page.type == 5 ? 2 : 4);
        if (bytes <= 65536) {
            std::unique_ptr<unsigned char[]> pixels(new unsigned char[bytes]);
            expect(LZSSDecode(pixels.get(), bytes, stream, page.size) <= bytes, "a page decoded past its size");
        }
    }
}

// The first sprites and frames (and one frame past each sprite's last), drawn, hit and printed.
void useBank(const lSharedPtr<lSpriteBank>& bank) {
    const int sprites = std::min(bank->m_spriteList.Size(), 16);
    for (int i = 0; i < sprites; ++i) {
        const lSpriteBankSprite& record = bank->m_spriteList(i);
        const u32 frames = std::min(record.numFrames, 4u) + 1;
        const float w = (float)record.width, h = (float)record.height;
        for (u32 f = 0; f < frames; ++f) {
            const SpriteState state{0, 0, w, h, 0.25f * (float)(f & 1), 0, 0.5f, 1, f == 2 ? 30.0f : 0.0f, f & 3, f,
                                    0xFFFFFFFF, 1};
            lSpriteManager::Render(bank.Get(), &record, &state);
        }
        const char* name = bank->GetName(record.nameIndex);
        lSprite* sprite = lSprite::Create(bank, name);
        expect(sprite != nullptr, "a sprite of the bank is not made by its name");
        for (u32 f = 0; f < frames; ++f) {
            sprite->SetFrame(f);
            sprite->m_flipFlags = f & 3;
            for (float u : {0.0f, 0.3f, 0.7f, 0.999f}) {
                sprite->MouseHit(u * w, u * h, false);
                sprite->MouseHit(u * w, (1 - u) * h, true);
            }
            sprite->Render();
        }
        delete sprite;
        lFont font(bank, name);
        int tw = 0, th = 0;
        const char* text = "Az 09\n\xe9\x81\xff\t!";
        font.GetStringBound(tw, th, text);
        font.Print(0, 0, text, 1, 15.0f);
        font.PrintCenterX(10, text);
    }
    lrDrawHelp::Flush();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quorlinfuzz::quietReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF) return 0;
    quorlinfuzz::ArenaLeakCheck leaks;
    quorlinfuzz::InputStream input(data, size);
    lSharedPtr<lSpriteBank> bank(new lSpriteBank(&input.stream()));
    checkBank(*bank.Get());
    useBank(bank);
    bank = lSharedPtr<lSpriteBank>();
    expect(lSpriteManager::GetPageCacheCount() == 0, "a destroyed bank left pages in the cache");
    return 0;
}
