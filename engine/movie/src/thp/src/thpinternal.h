// What the player's sources share: the worker threads, their queues, and the frame layout.
#pragma once
#include <atomic>

#include "sdk/os.h"
#include "thpplayer.h"

// A field of ActivePlayer that a worker thread and the main thread (or a callback) both touch
// without a queue between them: dvdError, videoError, curVideoNumber.
template <class T>
inline T THPShared(T& field) {
    return std::atomic_ref<T>(field).load(std::memory_order_relaxed);
}
template <class T>
inline void THPSetShared(T& field, T value) {
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

inline u32 THPBE32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

// Where a frame's components stand, checked against the frame's size. A sound component
// occupies its size word once per track.
struct THPFrameLayout {
    const u8* data[16];
    u32 size[16];
};
bool THPGetFrameLayout(const THPReadBuffer* buffer, THPFrameLayout* layout);
// The smallest frame: the two size words and one size word per component.
u32 THPMinFrameSize(void);
// In-memory mode: moves a read-buffer record from frame frameNumber to the next (back to the
// first after the last). False when the next frame's size is not one a frame can have or it
// does not lie inside the movie data.
bool THPNextFrameInMemory(THPReadBuffer* buffer, long frameNumber);
// True when the frame (numbered from the first frame played) is the movie's last.
bool THPIsLastFrame(long frameNumber);

// One worker thread: created parked with a stack of its own, started, and cancelled (which
// returns once the thread has ended).
struct THPWorker {
    OSThread thread;
    u8 stack[4096];
    bool created;
};
bool THPWorkerCreate(THPWorker* worker, OSThreadFunc entry, void* arg, s32 priority, const char* name);
void THPWorkerStart(THPWorker* worker);
void THPWorkerCancel(THPWorker* worker);
// The calling worker stops until it is cancelled.
inline void THPWorkerStop(THPWorker* worker) { OSSuspendThread(&worker->thread); }

extern "C" {

extern OSMessageQueue UsedTextureSetQueue;

BOOL CreateReadThread(s32 priority);
void ReadThreadStart(void);
void ReadThreadCancel(void);

BOOL CreateVideoDecodeThread(s32 priority, u8* memory);
void VideoDecodeThreadStart(void);
void VideoDecodeThreadCancel(void);

BOOL CreateAudioDecodeThread(s32 priority, u8* memory);
void AudioDecodeThreadStart(void);
void AudioDecodeThreadCancel(void);

void PushFreeReadBuffer(THPReadBuffer* buffer);
THPReadBuffer* PopReadedBuffer(void);
void PushReadedBuffer2(THPReadBuffer* buffer);
THPReadBuffer* PopReadedBuffer2(void);

void PushFreeTextureSet(THPTextureSet* set);
THPTextureSet* PopDecodedTextureSet(s32 flags);

void PushFreeAudioBuffer(THPAudioBuffer* buffer);
THPAudioBuffer* PopDecodedAudioBuffer(s32 flags);

void PrepareReady(int ok);

// The next THPGXYuv2RgbDraw shows the planes the last one drew, unchanged since: their textures
// are loaded as they were instead of being declared again, which would make the graphics
// processor decode them again.
void THPGXSamePlanes(void);

} // extern "C"
