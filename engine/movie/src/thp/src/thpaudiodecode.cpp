// The audio thread: decodes each frame's sound (the track being played) into a free sound
// buffer before the frame goes on to the video thread.
#include "sdk/os.h"
#include "sdk/thp.h"
#include "thpinternal.h"

namespace {

THPWorker AudioDecodeThread;

OSMessageQueue FreeAudioBufferQueue;
OSMessageQueue DecodedAudioBufferQueue;
OSMessage FreeAudioBufferMessage[THP_AUDIO_BUFFERS];
OSMessage DecodedAudioBufferMessage[THP_AUDIO_BUFFERS];

// Every frame passes a sound buffer on, so that the mixer's count of buffers stays the count
// of frames: a frame without sound, or whose components overrun it, passes an empty one (the
// latter also ends the movie with a decode error).
void AudioDecode(const THPReadBuffer* buffer) {
    THPPlayer& p = ActivePlayer;
    OSMessage msg = nullptr;
    OSReceiveMessage(&FreeAudioBufferQueue, &msg, OS_MESSAGE_BLOCK);
    THPAudioBuffer* audio = (THPAudioBuffer*)msg;
    audio->validSample = 0;
    THPFrameLayout layout;
    if (!THPGetFrameLayout(buffer, &layout)) {
        THPSetShared(p.videoError, (long)THP_VIDEO_ERROR_DATA);
    } else {
        for (u32 c = 0; c < p.compInfo.numComponents; ++c) {
            if (p.compInfo.frameComp[c] != THP_AUDIO_COMP) continue;
            const u8* track = layout.data[c] + (size_t)layout.size[c] * p.curAudioTrack;
            audio->validSample = THPAudioDecode(audio->buffer, track, layout.size[c], p.header.audioMaxSamples, 0);
            break;
        }
    }
    audio->curPtr = audio->buffer;
    OSSendMessage(&DecodedAudioBufferQueue, audio, OS_MESSAGE_BLOCK);
}

void* AudioDecoder(void*) {
    for (;;) {
        THPReadBuffer* buffer = PopReadedBuffer();
        AudioDecode(buffer);
        PushReadedBuffer2(buffer);
    }
    return nullptr;
}

void* AudioDecoderForOnMemory(void* start) {
    THPPlayer& p = ActivePlayer;
    THPReadBuffer buffer = {(u8*)start, 0, 1, (u32)p.initReadSize};
    for (long i = 0;; ++i) {
        buffer.frameNumber = i;
        AudioDecode(&buffer);
        if (THPIsLastFrame(i) && !(p.playFlag & 1)) THPWorkerStop(&AudioDecodeThread);
        if (!THPNextFrameInMemory(&buffer, i)) {
            THPSetShared(p.videoError, (long)THP_VIDEO_ERROR_DATA);
            THPWorkerStop(&AudioDecodeThread);
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

BOOL CreateAudioDecodeThread(s32 priority, u8* memory) {
    OSThreadFunc entry = memory ? AudioDecoderForOnMemory : AudioDecoder;
    if (!THPWorkerCreate(&AudioDecodeThread, entry, memory, priority, "audio decode")) return FALSE;
    OSInitMessageQueue(&FreeAudioBufferQueue, FreeAudioBufferMessage, THP_AUDIO_BUFFERS);
    OSInitMessageQueue(&DecodedAudioBufferQueue, DecodedAudioBufferMessage, THP_AUDIO_BUFFERS);
    return TRUE;
}

void AudioDecodeThreadStart(void) {
    THPWorkerStart(&AudioDecodeThread);
}

void AudioDecodeThreadCancel(void) {
    THPWorkerCancel(&AudioDecodeThread);
}

void PushFreeAudioBuffer(THPAudioBuffer* buffer) { OSSendMessage(&FreeAudioBufferQueue, buffer, OS_MESSAGE_NOBLOCK); }

THPAudioBuffer* PopDecodedAudioBuffer(s32 flags) {
    OSMessage msg = nullptr;
    return OSReceiveMessage(&DecodedAudioBufferQueue, &msg, flags) ? (THPAudioBuffer*)msg : nullptr;
}

} // extern "C"
