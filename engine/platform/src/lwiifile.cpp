// Disc files: a file is read whole at open, polling the drive and reporting its errors to the
// installed callback, and then served from that memory copy. Nothing can be written.
#include <string.h>

#include "sdk/dvd.h"
#include "sdk/mem.h"
#include "sdk/os.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

namespace {

struct SysFileHandle {
    DVDFileInfo hFile;
    L_IO_ACCESS accessMode;
    L_IO_OPEN openMode;
    u32 bufferSize;  // bytes of file data held (the file's length)
    u32 bufferPos;   // read position; may stand beyond the end after a seek
    u8* buffer;      // the whole file, from the second heap; null for an empty file
    u32 fileSize;
};

void (*s_callback)(bool error) = nullptr;

SysFileHandle* handleOf(void* handle, const char* operation) {
    if (!handle) lLogFmt("%s: Invalid file handle (NULL)\n", operation);
    return (SysFileHandle*)handle;
}

// Waits for the whole-file read, telling the callback on every pass whether the drive is in
// an error state. A drive error holds the load until the drive recovers. Every pass also lets
// the host deliver its requests, as a frame does: POWER and RESET reach the game, whose callback
// leaves from there; when the host asks the program to end (a closed window with no power
// handling, the frame budget spent) the read is given up. Answers whether the read completed.
bool waitForRead(SysFileHandle* h) {
    for (;;) {
        s32 status = DVDGetCommandBlockStatus(&h->hFile.cb);
        bool error = false;
        switch (status) {
        case DVD_STATE_RETRY: lLogFmt("Retry error\n"); error = true; break;
        case DVD_STATE_FATAL_ERROR: lLogFmt("Fatal error\n"); error = true; break;
        case DVD_STATE_NO_DISK: lLogFmt("No disk\n"); error = true; break;
        case DVD_STATE_WRONG_DISK: lLogFmt("Wrong disk\n"); error = true; break;
        default: break;
        }
        if (status == DVD_STATE_END) return true;
        if (!lPlatform_Process()) {
            DVDCancel(&h->hFile.cb);
            return false;
        }
        if (s_callback) s_callback(error);
        OSYieldThread();
    }
}

// Undoes a partly done open: the file, its buffer and the handle go.
void* abandonOpen(SysFileHandle* h) {
    DVDClose(&h->hFile);
    if (h->buffer) MEMFreeToAllocator(&MyDemoAllocator2, h->buffer);
    lPlatform_ReleaseFree(h);
    return nullptr;
}

} // namespace

extern "C" {

void lPlatformWii_Temp_SetIOCallback(void (*callback)(bool error)) { s_callback = callback; }
void (*lPlatformWii_Temp_GetIOCallback(void))(bool error) { return s_callback; }

void* lPlatform_FileOpen(const char* path, L_IO_ACCESS access, L_IO_OPEN openMode) {
    if (!path || !(access & L_IO_ACCESS_READ)) return nullptr;
    s32 entry = DVDConvertPathToEntrynum(path);
    if (entry == -1) return nullptr;
    DVDFileInfo info;
    if (!DVDFastOpen(entry, &info)) return nullptr;

    SysFileHandle* h = (SysFileHandle*)lPlatform_ReleaseAlloc(L_MEM_STRING, sizeof(SysFileHandle));
    h->hFile = info;
    h->accessMode = access;
    h->openMode = openMode;
    h->bufferPos = 0;
    h->buffer = nullptr;
    h->bufferSize = h->fileSize = info.length;
    if (h->fileSize == 0) return h;

    u32 readLength = (h->fileSize + 31) & ~31u;
    if (readLength < h->fileSize) readLength = 0;  // a length within 31 of 4 GiB cannot be rounded
    if (readLength) h->buffer = (u8*)MEMAllocFromAllocator(&MyDemoAllocator2, readLength);
    if (!h->buffer) {
        // Not enough memory for the whole file: the open fails rather than read into nothing.
        lLogFmt("lPlatform_FileOpen: no memory to read %s (%u bytes)\n", path, h->fileSize);
        return abandonOpen(h);
    }
    if (!DVDReadAsyncPrio(&h->hFile, h->buffer, (s32)readLength, 0, nullptr, 2)) {
        lLogFmt("lPlatform_FileOpen: cannot read %s\n", path);
        return abandonOpen(h);
    }
    // The command block's own state: asking the drive would be a poll, which the host counts
    // against its fault script and which can complete the read before the wait sees it.
    lLogFmt("Reading %d - status %d\n", (int)readLength, (int)h->hFile.cb.state);
    if (!waitForRead(h)) {
        lLogFmt("lPlatform_FileOpen: %s not read - the program is ending\n", path);
        return abandonOpen(h);
    }
    if (h->hFile.cb.transferredSize != readLength) {
        // The host disc ends a read it cannot do short rather than report a fatal drive: the
        // open fails, and the caller goes on as for a missing file.
        lLogFmt("lPlatform_FileOpen: cannot read %s\n", path);
        return abandonOpen(h);
    }
    lLogFmt("Read done\n");
    return h;
}

void lPlatform_FileClose(void* handle) {
    SysFileHandle* h = handleOf(handle, "lPlatform_FileClose");
    if (!h) return;
    DVDClose(&h->hFile);
    if (h->buffer) MEMFreeToAllocator(&MyDemoAllocator2, h->buffer);
    lPlatform_ReleaseFree(h);
}

u32 lPlatform_FileRead(void* handle, void* dest, u32 count) {
    SysFileHandle* h = handleOf(handle, "lPlatform_FileRead");
    if (!h || !dest || !count) return 0;
    if (h->bufferPos >= h->bufferSize) return 0;
    u32 n = h->bufferSize - h->bufferPos;
    if (count < n) n = count;
    memcpy(dest, h->buffer + h->bufferPos, n);
    h->bufferPos += n;
    return n;
}

u32 lPlatform_FileWrite(void* handle, const void* src, u32 count) {
    (void)handle;
    (void)src;
    (void)count;
    return 0;
}

int lPlatform_FileSeek(void* handle, int offset, L_IO_SEEK origin) {
    SysFileHandle* h = handleOf(handle, "lPlatform_FileSeek");
    if (!h) return 0;
    switch (origin) {
    case L_IO_SEEK_SET: h->bufferPos = (u32)offset; break;
    case L_IO_SEEK_CUR: h->bufferPos += (u32)offset; break;
    case L_IO_SEEK_END: h->bufferPos = h->fileSize + (u32)offset; break;
    default: break;
    }
    return (int)h->bufferPos;
}

int lPlatform_FileTell(void* handle) {
    SysFileHandle* h = handleOf(handle, "lPlatform_FileTell");
    return h ? (int)h->bufferPos : 0;
}

u32 lPlatform_FileLength(void* handle) {
    SysFileHandle* h = handleOf(handle, "lPlatform_FileLength");
    return h ? h->fileSize : 0;
}

L_IO_ACCESS lPlatform_FileGetAccessMode(void* handle) {
    SysFileHandle* h = handleOf(handle, "lPlatform_FileGetAccessMode");
    return h ? h->accessMode : (L_IO_ACCESS)0;
}

} // extern "C"
