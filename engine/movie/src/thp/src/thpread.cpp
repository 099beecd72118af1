// The reader thread: reads the frames one after another into the free read buffers, each frame
// telling the size of the next, and hands them on in order.
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "thpinternal.h"

namespace {

THPWorker ReadThread;

OSMessageQueue FreeReadBufferQueue;
OSMessageQueue ReadedBufferQueue;
OSMessageQueue ReadedBufferQueue2;
OSMessage FreeReadBufferMessage[THP_READ_BUFFERS];
OSMessage ReadedBufferMessage[THP_READ_BUFFERS];
OSMessage ReadedBufferMessage2[THP_READ_BUFFERS];

// A read that cannot be whole (a size no frame can have, or bytes past the end of the file)
// fails like a short read.
bool ReadFrame(THPReadBuffer* buffer, u32 offset, u32 size) {
    THPPlayer& p = ActivePlayer;
    if (size < THPMinFrameSize() || size > p.header.bufSize) return false;
    if ((u64)offset + size > p.fileInfo.length) return false;
    return DVDReadPrio(&p.fileInfo, buffer->ptr, (s32)size, (s32)offset, 2) == (s32)size;
}

void* Reader(void*) {
    THPPlayer& p = ActivePlayer;
    u32 offset = (u32)p.initOffset;
    u32 size = (u32)p.initReadSize;
    for (long i = 0;; ++i) {
        OSMessage msg = nullptr;
        OSReceiveMessage(&FreeReadBufferQueue, &msg, OS_MESSAGE_BLOCK);
        THPReadBuffer* buffer = (THPReadBuffer*)msg;
        if (!ReadFrame(buffer, offset, size)) {
            THPSetShared(p.dvdError, -1L);
            if (i == 0) PrepareReady(FALSE);
            THPWorkerStop(&ReadThread);
        }
        buffer->frameNumber = i;
        buffer->size = size;
        OSSendMessage(&ReadedBufferQueue, buffer, OS_MESSAGE_BLOCK);
        offset += size;
        size = THPBE32(buffer->ptr);
        if (THPIsLastFrame(i)) {
            if (!(p.playFlag & 1)) THPWorkerStop(&ReadThread);
            offset = p.header.movieDataOffsets;
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

BOOL CreateReadThread(s32 priority) {
    if (!THPWorkerCreate(&ReadThread, Reader, nullptr, priority, "read")) return FALSE;
    OSInitMessageQueue(&FreeReadBufferQueue, FreeReadBufferMessage, THP_READ_BUFFERS);
    OSInitMessageQueue(&ReadedBufferQueue, ReadedBufferMessage, THP_READ_BUFFERS);
    OSInitMessageQueue(&ReadedBufferQueue2, ReadedBufferMessage2, THP_READ_BUFFERS);
    return TRUE;
}

void ReadThreadStart(void) {
    THPWorkerStart(&ReadThread);
}

void ReadThreadCancel(void) {
    THPWorkerCancel(&ReadThread);
}

void PushFreeReadBuffer(THPReadBuffer* buffer) { OSSendMessage(&FreeReadBufferQueue, buffer, OS_MESSAGE_BLOCK); }

THPReadBuffer* PopReadedBuffer(void) {
    OSMessage msg = nullptr;
    OSReceiveMessage(&ReadedBufferQueue, &msg, OS_MESSAGE_BLOCK);
    return (THPReadBuffer*)msg;
}

void PushReadedBuffer2(THPReadBuffer* buffer) { OSSendMessage(&ReadedBufferQueue2, buffer, OS_MESSAGE_BLOCK); }

THPReadBuffer* PopReadedBuffer2(void) {
    OSMessage msg = nullptr;
    OSReceiveMessage(&ReadedBufferQueue2, &msg, OS_MESSAGE_BLOCK);
    return (THPReadBuffer*)msg;
}

} // extern "C"
