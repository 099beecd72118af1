// The video thread: decodes each frame's picture into a free texture set, and drops frames
// when the display has gone further than the decoder (only with sound, which sets the pace).
#include "sdk/os.h"
#include "sdk/thp.h"
#include "thpinternal.h"

namespace {

THPWorker VideoDecodeThread;
bool First = false;

OSMessageQueue FreeTextureSetQueue;
OSMessageQueue DecodedTextureSetQueue;
OSMessage FreeTextureSetMessage[THP_TEXTURE_SETS];
OSMessage DecodedTextureSetMessage[THP_TEXTURE_SETS];

// A decode failure stops the thread; before the first picture it also answers the prepare.
void Fail(long error) {
    THPSetShared(ActivePlayer.videoError, error);
    if (First) {
        PrepareReady(FALSE);
        First = false;
    }
    THPWorkerStop(&VideoDecodeThread);
}

// Decodes one frame's picture; answers how many frames to drop before the next.
long VideoDecode(const THPReadBuffer* buffer) {
    THPPlayer& p = ActivePlayer;
    OSMessage msg = nullptr;
    OSReceiveMessage(&FreeTextureSetQueue, &msg, OS_MESSAGE_BLOCK);
    THPTextureSet* set = (THPTextureSet*)msg;

    THPFrameLayout layout;
    if (!THPGetFrameLayout(buffer, &layout)) Fail(THP_VIDEO_ERROR_DATA);
    long skip = 0;
    for (u32 c = 0; c < p.compInfo.numComponents; ++c) {
        if (p.compInfo.frameComp[c] != THP_VIDEO_COMP) continue;
        long error = THPVideoDecode(layout.data[c], layout.size[c], set->ytexture, set->utexture, set->vtexture,
                                    p.videoInfo.xSize, p.videoInfo.ySize, p.thpWork);
        if (error != THP_VIDEO_OK) Fail(error);
        set->frameNumber = buffer->frameNumber;
        OSSendMessage(&DecodedTextureSetQueue, set, OS_MESSAGE_BLOCK);
        long behind = THPShared(p.curVideoNumber) + 1 - p.videoDecodeCount;
        skip = behind > 0 ? behind : 0;
        ++p.videoDecodeCount;
    }
    if (First) {
        PrepareReady(TRUE);
        First = false;
    }
    return skip;
}

// The last frame of a play-once movie is always shown.
bool MustDecode(long frameNumber) { return THPIsLastFrame(frameNumber) && !(ActivePlayer.playFlag & 1); }

void* VideoDecoder(void*) {
    THPPlayer& p = ActivePlayer;
    long skip = 0;
    for (;;) {
        THPReadBuffer* buffer = nullptr;
        if (p.audioExist) {
            for (; skip > 0; --skip) {
                buffer = PopReadedBuffer2();
                if (MustDecode(buffer->frameNumber)) break;
                ++p.videoDecodeCount;
                PushFreeReadBuffer(buffer);
                buffer = nullptr;
            }
        }
        if (!buffer) buffer = p.audioExist ? PopReadedBuffer2() : PopReadedBuffer();
        skip = VideoDecode(buffer);
        PushFreeReadBuffer(buffer);
    }
    return nullptr;
}

// The whole movie is in memory: a read-buffer record of the thread's own walks it.
void* VideoDecoderForOnMemory(void* start) {
    THPPlayer& p = ActivePlayer;
    THPReadBuffer buffer = {(u8*)start, 0, 1, (u32)p.initReadSize};
    long skip = 0;
    for (long i = 0;; ++i) {
        if (p.audioExist) {
            for (; skip > 0 && !MustDecode(i); --skip, ++i) {
                ++p.videoDecodeCount;
                if (!THPNextFrameInMemory(&buffer, i)) Fail(THP_VIDEO_ERROR_DATA);
            }
        }
        buffer.frameNumber = i;
        skip = VideoDecode(&buffer);
        if (THPIsLastFrame(i) && !(p.playFlag & 1)) THPWorkerStop(&VideoDecodeThread);
        if (!THPNextFrameInMemory(&buffer, i)) Fail(THP_VIDEO_ERROR_DATA);
    }
    return nullptr;
}

} // namespace

extern "C" {

BOOL CreateVideoDecodeThread(s32 priority, u8* memory) {
    OSThreadFunc entry = memory ? VideoDecoderForOnMemory : VideoDecoder;
    if (!THPWorkerCreate(&VideoDecodeThread, entry, memory, priority, "video decode")) return FALSE;
    OSInitMessageQueue(&FreeTextureSetQueue, FreeTextureSetMessage, THP_TEXTURE_SETS);
    OSInitMessageQueue(&DecodedTextureSetQueue, DecodedTextureSetMessage, THP_TEXTURE_SETS);
    First = true;
    return TRUE;
}

void VideoDecodeThreadStart(void) {
    THPWorkerStart(&VideoDecodeThread);
}

void VideoDecodeThreadCancel(void) {
    THPWorkerCancel(&VideoDecodeThread);
}

void PushFreeTextureSet(THPTextureSet* set) { OSSendMessage(&FreeTextureSetQueue, set, OS_MESSAGE_NOBLOCK); }

THPTextureSet* PopDecodedTextureSet(s32 flags) {
    OSMessage msg = nullptr;
    return OSReceiveMessage(&DecodedTextureSetQueue, &msg, flags) ? (THPTextureSet*)msg : nullptr;
}

} // extern "C"
