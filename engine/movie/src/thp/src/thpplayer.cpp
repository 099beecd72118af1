// The movie player's life cycle (open, prepare, play, pause, stop, close) and its output side:
// the play control at every retrace and the mixing of the movie's sound into the audio output.
#include "thpplayer.h"

#include <math.h>
#include <string.h>

#include "sdk/ai.h"
#include "sdk/dvd.h"
#include "sdk/os.h"
#include "sdk/thp.h"
#include "sdk/vi.h"
#include "tarko/platform/lplatform.h"
#include "thpinternal.h"

// Runs one movie at a time, with its whole state in ActivePlayer. The calls go in order: init,
// open, set the buffer, prepare, play, stop, close, quit. Prepare starts worker threads that fill
// queues of decoded pictures and sound; PlayControl takes pictures at retraces, MixAudio takes
// sound at audio blocks, and comparing their two counters keeps picture and sound together. A
// replaced picture passes through UsedTextureSetQueue and goes back to the decoder only once
// drawing is done. Play, pause and stop change the state under the interrupt lock because both
// callbacks read it.
THPPlayer ActivePlayer;

namespace {

bool Initialized = false;
// Scratch for the small reads in open and prepare, 48 bytes at most. Each read overwrites the
// last, so values are copied out before the next one.
u8 WorkBuffer[64] __attribute__((aligned(32)));

// Carries the one answer THPPlayerPrepare waits for: nonzero when the first frame is ready, 0 when
// it failed.
OSMessageQueue PrepareReadyQueue;
OSMessage PrepareReadyMessage;
// One slot per texture set, so the non-blocking send at a retrace always finds room.
OSMessage UsedTextureSetMessage[THP_TEXTURE_SETS];

// The sound output.
long AudioSystem = 0;
// The callback that was registered before ours. It is called from ours when AudioSystem is not 0,
// and put back on quit.
AIDCallback OldAIDCallback = nullptr;
// Two halves of 96 pairs. The audio interface reads physical addresses, which on the host lie
// in the arenas, so the buffer comes from the engine's heap instead of static memory.
s16* SoundBuffer = nullptr;
// The half, 0 or 1, written last. Each callback flips it first, so mixing goes into the half that
// was not handed over last time.
long SoundBufferIndex = 0;
// Used when AudioSystem is 1: the other library's block seen at the previous callback, which is
// mixed one callback later.
const s16* LastAudioBuffer = nullptr;
const s16* CurAudioBuffer = nullptr;
VIRetraceCallback OldVIPostCallback = nullptr;
// Counts the changes of the picture on display (a picture put up, the display emptied), and
// the count at the last draw: a draw of the same picture tells the drawing side that the
// planes are as they were, so that the graphics processor keeps what it decoded of them.
long DisplayChanges = 0;
// Starts at -1 while DisplayChanges starts at 0, so the first draw never passes for a repeat.
long DrawnAtChange = -1;

constexpr u32 kSoundHalfBytes = AI_BLOCK_BYTES;
constexpr u32 kSoundHalfPairs = AI_BLOCK_PAIRS;

// VolumeTable[i] = floor(32768 i^2 / 127^2).
struct VolumeTableData {
    u16 v[128];
    // Entry 127 is 32768, so after the shift by 15 in MixAudio full volume leaves a sample
    // unchanged; entry 64 is 8321, about a quarter. 32768 fits u16 but would not fit s16.
    constexpr VolumeTableData() : v() {
        for (u32 i = 0; i < 128; ++i) v[i] = (u16)(32768u * i * i / (127u * 127u));
    }
};
constexpr VolumeTableData VolumeTable;

// Rounds up to a multiple of 32, so 33 becomes 64 and 64 stays. It works in 64 bits so that sizes
// from the file cannot wrap.
inline u64 R32(u64 n) { return (n + 31) & ~(u64)31; }

const char* KindName(u8 kind) { return kind == THP_VIDEO_COMP ? "video" : "audio"; }

// Waits for a read of the open file, as the disc layer does for whole files: drive errors are
// logged and reported to the disc-error callback, and waited out, and the host's requests are
// delivered on every pass; when the host asks the program to end, the read is given up.
bool DoRead(void* buffer, u32 length, u32 offset) {
    THPPlayer& p = ActivePlayer;
    // The sum is taken in 64 bits, so a large offset from the file cannot wrap round and pass as
    // inside the file.
    if ((u64)offset + length > p.fileInfo.length) return false;
    if (!DVDReadAsyncPrio(&p.fileInfo, buffer, (s32)length, (s32)offset, nullptr, 2)) return false;
    for (;;) {
        s32 status = DVDGetCommandBlockStatus(&p.fileInfo.cb);
        // Tested before the host is asked, so a read that has finished counts even when the
        // program is ending.
        if (status == DVD_STATE_END) return true;
        if (!lPlatform_Process()) {
            OSReport("THP: read given up - the program is ending\n");
            DVDCancel(&p.fileInfo.cb);
            return false;
        }
        bool error = true;
        switch (status) {
        case DVD_STATE_RETRY: OSReport("Retry error\n"); break;
        case DVD_STATE_FATAL_ERROR: OSReport("Fatal error\n"); break;
        case DVD_STATE_NO_DISK: OSReport("No disk\n"); break;
        case DVD_STATE_WRONG_DISK: OSReport("Wrong disk\n"); break;
        default: error = false; break;
        }
        // Called on every waiting pass, also with false, so the callback learns when the drive has
        // recovered.
        if (void (*callback)(bool) = lPlatformWii_Temp_GetIOCallback()) callback(error);
        OSYieldThread();
    }
}

// Closes the file on every refusal after DVDOpen has succeeded; its false lets THPPlayerOpen
// return the refusal in one statement.
bool Refuse(const char* fileName, const char* why) {
    OSReport("THP: %s: %s\n", fileName, why);
    DVDClose(&ActivePlayer.fileInfo);
    return false;
}

// Bytes the caller must supply, or 0 while no movie is open. THPPlayerSetBuffer hands out the same
// parts with the same rounding, so a change here needs the same change there. For 640x480 one
// texture set takes 307200 + 2 * 76800 = 460800 bytes.
u64 NeedMemory() {
    const THPPlayer& p = ActivePlayer;
    if (!p.open) return 0;
    u64 pixels = (u64)p.videoInfo.xSize * p.videoInfo.ySize;
    u64 need = p.onMemory ? R32(p.header.movieDataSize) : THP_READ_BUFFERS * R32(p.header.bufSize);
    need += THP_TEXTURE_SETS * (R32(pixels) + 2 * R32(pixels / 4));
    // A sample pair is two s16, hence 4 bytes.
    if (p.audioExist) need += THP_AUDIO_BUFFERS * R32((u64)p.header.audioMaxSamples * 4);
    return need + THP_WORK_SIZE;
}

void CancelThreads() {
    if (!ActivePlayer.onMemory) {
        // A read in progress is cancelled before the thread that uses it. In-memory mode has no
        // read thread.
        DVDCancel(&ActivePlayer.fileInfo.cb);
        ReadThreadCancel();
    }
    VideoDecodeThreadCancel();
    AudioDecodeThreadCancel();
}

// ---- Play control ---------------------------------------------------------------------------

bool RightField() {
    const u32 type = ActivePlayer.videoInfo.videoType;
    if (type & 1) return VIGetNextField() == 0;
    if (type & 2) return VIGetNextField() == 1;
    return true;
}

// Movies tied to a field change picture on each matching field, whatever their frame rate. Others
// change when the frame count derived from the retraces moves on: at 25 frames per second on PAL,
// retraces 1, 2, 3, 4 give 2500 * n / 5000 = 0, 1, 1, 2, so a picture is due at every second one.
bool ProperTimingForGettingNextFrame() {
    THPPlayer& p = ActivePlayer;
    if (p.videoInfo.videoType & 3) return RightField();
    const s64 rate = (s64)(p.header.frameRate * 100.0f);
    // Fields per second times 100, the same scale as rate, so the division stays in integers.
    const s64 fields = VIGetTvFormat() == VI_PAL ? 5000 : 5994;
    p.curCount = (long)(p.retraceCount * rate / fields);
    if (p.curCount == p.prevCount) return false;
    p.prevCount = p.curCount;
    return true;
}

// Sets what callers see and what MixAudio obeys together. The two differ only around the start of
// play, when internalState reaches PLAY later than state.
void SetState(u8 state) {
    ActivePlayer.state = state;
    ActivePlayer.internalState = state;
}

// Takes the next decoded picture when it may be shown. Answers it, or null.
THPTextureSet* TakePicture(bool firstRetrace) {
    THPPlayer& p = ActivePlayer;
    if (!p.audioExist) return PopDecodedTextureSet(OS_MESSAGE_NOBLOCK);
    // With sound, a picture may lead the sound by one frame, no more.
    if (THPShared(p.curVideoNumber) - p.curAudioNumber <= 1) {
        THPTextureSet* set = PopDecodedTextureSet(OS_MESSAGE_NOBLOCK);
        // Counts up even when no decoded picture was ready, so the number follows the pictures due
        // and not the pictures shown.
        THPSetShared(p.curVideoNumber, THPShared(p.curVideoNumber) + 1);
        return set;
    }
    // The picture is held because it is ahead of the sound, for example video 5 against audio 3.
    // On the first retrace the sound is released at once, since curAudioNumber only grows while
    // MixAudio plays.
    if (firstRetrace) p.internalState = THP_PLAYER_PLAY;
    return nullptr;
}

// Runs after each retrace. It passes errors found by the workers into the state, swaps in the next
// picture when one is due, and detects the end of the movie.
void PlayControl(u32 retraceCount) {
    if (OldVIPostCallback) OldVIPostCallback(retraceCount);
    THPPlayer& p = ActivePlayer;
    if (!p.open || p.state != THP_PLAYER_PLAY) return;
    if (THPShared(p.dvdError) || THPShared(p.videoError)) {
        SetState(THP_PLAYER_ERROR);
        return;
    }
    ++p.retraceCount;
    bool tried = false;
    THPTextureSet* set = nullptr;
    // THPPlayerPlay sets the count to -1, so the first retrace after it is number 0. If the field
    // is wrong, the count returns to -1 and the next retrace tries again.
    if (p.retraceCount == 0) {
        if (RightField()) {
            tried = true;
            set = TakePicture(true);
        } else {
            p.retraceCount = -1;
        }
    } else {
        // Sound normally starts here, one retrace after the first picture was asked for.
        if (p.retraceCount == 1) p.internalState = THP_PLAYER_PLAY;
        if (ProperTimingForGettingNextFrame()) {
            tried = true;
            set = TakePicture(false);
        }
    }
    if (set) {
        // The old picture is not given straight to the decoder, because the graphics processor may
        // still be reading it. THPPlayerDrawDone passes it on.
        if (p.dispTextureSet) OSSendMessage(&UsedTextureSetQueue, p.dispTextureSet, OS_MESSAGE_NOBLOCK);
        p.dispTextureSet = set;
        ++DisplayChanges;
    }
    // With bit 0 set the movie repeats, so it never reaches PLAYED.
    if (p.playFlag & 1) return;
    const long numFrames = (long)p.header.numFrames;
    if (!p.audioExist) {
        long shown = p.dispTextureSet ? p.dispTextureSet->frameNumber + p.initReadFrame : p.initReadFrame - 1;
        // The last picture stays up until a further picture was due and none came. In a movie of
        // 100 frames started at frame 90, that picture has frameNumber 9, and 9 + 90 = 99.
        if (shown == numFrames - 1 && tried && !set) SetState(THP_PLAYER_PLAYED);
    } else if (p.curAudioNumber + p.initReadFrame >= numFrames && !p.playAudioBuffer) {
        SetState(THP_PLAYER_PLAYED);
    }
}

// ---- Sound ----------------------------------------------------------------------------------

inline s16 Clamp16(s32 v) { return (s16)(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// Writes count pairs to destination: the movie's sound at its volume over the source (the
// other library's block), or the source alone (or silence) when no movie sound is due.
void MixAudio(s16* destination, const s16* source, u32 count) {
    THPPlayer& p = ActivePlayer;
    // Copies or silences n pairs and moves both pointers on, so it can also finish a block that
    // movie sound has partly filled.
    auto passThrough = [&](u32 n) {
        if (source) {
            memcpy(destination, source, (size_t)n * 4);
            source += 2 * n;
        } else {
            memset(destination, 0, (size_t)n * 4);
        }
        destination += 2 * n;
    };
    if (!p.open || p.internalState != THP_PLAYER_PLAY || !p.audioExist) {
        passThrough(count);
        return;
    }
    while (count > 0) {
        if (!p.playAudioBuffer) {
            p.playAudioBuffer = PopDecodedAudioBuffer(OS_MESSAGE_NOBLOCK);
            if (!p.playAudioBuffer) {
                // The decoder has fallen behind, so the rest of the block goes out without movie
                // sound. curAudioNumber stands still meanwhile, which makes TakePicture hold the
                // pictures back too.
                passThrough(count);
                return;
            }
            ++p.curAudioNumber;
        }
        THPAudioBuffer* b = p.playAudioBuffer;
        // A block may span several buffers: with 96 pairs wanted and 40 left, 40 are mixed, the
        // buffer is returned, and the loop takes the next for the other 56.
        u32 n = count < b->validSample ? count : b->validSample;
        for (u32 i = 0; i < n; ++i) {
            // The ramp moves one step per pair. Once it runs out the volume is set to the target
            // itself, so rounding in the steps leaves no remainder.
            if (p.rampCount) {
                --p.rampCount;
                p.curVolume += p.deltaVolume;
            } else {
                p.curVolume = p.targetVolume;
            }
            int index = (int)p.curVolume;
            index = index < 0 ? 0 : index > 127 ? 127 : index;
            const s32 v = VolumeTable.v[index];
            for (int side = 0; side < 2; ++side) {
                // The product is at most 2^30 in size and fits s32. The sum with the source can
                // leave the s16 range, so it is clamped afterwards: 30000 + 10000 gives 32767.
                s32 out = (v * b->curPtr[side]) >> 15;
                if (source) out += source[side];
                destination[side] = Clamp16(out);
            }
            destination += 2;
            if (source) source += 2;
            b->curPtr += 2;
        }
        count -= n;
        b->validSample -= n;
        // An empty buffer (a frame without sound) goes straight back as well.
        if (b->validSample == 0) {
            PushFreeAudioBuffer(b);
            p.playAudioBuffer = nullptr;
        }
    }
}

const s16* BlockOf(u32 physical) { return physical ? (const s16*)OSPhysicalToCached(physical) : nullptr; }

// At every audio DMA block, under the interrupt lock. The host mixes with the lock held: the
// other library's block is complete by then and nothing else runs meanwhile.
void THPAudioMixCallback() {
    // No other library feeds the output here, so the movie's sound is mixed over silence and this
    // callback alone keeps the DMA supplied.
    if (AudioSystem == 0) {
        SoundBufferIndex ^= 1;
        s16* half = SoundBuffer + SoundBufferIndex * kSoundHalfPairs * 2;
        AIInitDMA(OSCachedToPhysical(half), kSoundHalfBytes);
        MixAudio(half, nullptr, kSoundHalfPairs);
        DCFlushRange(half, kSoundHalfBytes);
        return;
    }
    if (AudioSystem == 1) {
        if (LastAudioBuffer) CurAudioBuffer = LastAudioBuffer;
        // The other library's callback sets the DMA to its own block. Its address is read back
        // afterwards to find the source, and the AIInitDMA at the end puts our mixed half in its
        // place, so this order must stay.
        if (OldAIDCallback) OldAIDCallback();
        LastAudioBuffer = BlockOf(AIGetDMAStartAddr());
    } else {
        if (OldAIDCallback) OldAIDCallback();
        CurAudioBuffer = BlockOf(AIGetDMAStartAddr());
    }
    SoundBufferIndex ^= 1;
    s16* half = SoundBuffer + SoundBufferIndex * kSoundHalfPairs * 2;
    // Drops stale cache lines so that the mix reads the block as it stands in memory.
    if (CurAudioBuffer) DCInvalidateRange((void*)CurAudioBuffer, kSoundHalfBytes);
    MixAudio(half, CurAudioBuffer, kSoundHalfPairs);
    // The audio interface reads memory and not the cache, so the mixed half is written out before
    // it is handed over.
    DCFlushRange(half, kSoundHalfBytes);
    AIInitDMA(OSCachedToPhysical(half), kSoundHalfBytes);
}

} // namespace

// ---- Worker threads ---------------------------------------------------------------------------

bool THPWorkerCreate(THPWorker* worker, OSThreadFunc entry, void* arg, s32 priority, const char* name) {
    // The stack grows downwards, so its upper end is passed. The thread is created suspended and
    // runs only after THPWorkerStart.
    if (!OSCreateThread(&worker->thread, entry, arg, worker->stack + sizeof worker->stack, sizeof worker->stack,
                        priority, OS_THREAD_ATTR_DETACH)) {
        OSReport("Can't create %s thread\n", name);
        return false;
    }
    worker->created = true;
    return true;
}

void THPWorkerStart(THPWorker* worker) {
    if (worker->created) OSResumeThread(&worker->thread);
}

void THPWorkerCancel(THPWorker* worker) {
    // The flag makes it harmless to cancel a worker that was never created or is already
    // cancelled, as when prepare fails halfway.
    if (worker->created) {
        OSCancelThread(&worker->thread);
        worker->created = false;
    }
}

// ---- Frame layout -----------------------------------------------------------------------------

u32 THPMinFrameSize(void) { return 8 + 4 * ActivePlayer.compInfo.numComponents; }

bool THPIsLastFrame(long frameNumber) {
    const long numFrames = (long)ActivePlayer.header.numFrames;
    // Frame numbers keep growing when the movie repeats, hence the remainder: with 100 frames
    // started at 90, frames 9 and 109 both give 99.
    return (frameNumber + ActivePlayer.initReadFrame) % numFrames == numFrames - 1;
}

bool THPGetFrameLayout(const THPReadBuffer* buffer, THPFrameLayout* layout) {
    const THPPlayer& p = ActivePlayer;
    const u32 n = p.compInfo.numComponents;
    // The size words must lie inside the buffer before they are read below.
    if (buffer->size < THPMinFrameSize()) return false;
    u64 pos = THPMinFrameSize();
    for (u32 c = 0; c < n; ++c) {
        u32 size = THPBE32(buffer->ptr + 8 + 4 * c);
        // The layout keeps one track's size, but all tracks are skipped. With two components and a
        // 1000-byte frame, a 600-byte picture starts at 16 and the sound at 616; two tracks of 192
        // bytes end exactly at 1000. The 64-bit product cannot wrap.
        u64 occupied = (u64)size * (p.compInfo.frameComp[c] == THP_AUDIO_COMP ? p.audioInfo.sndNumTracks : 1);
        if (pos + occupied > buffer->size) return false;
        layout->data[c] = buffer->ptr + pos;
        layout->size[c] = size;
        pos += occupied;
    }
    return true;
}

bool THPNextFrameInMemory(THPReadBuffer* buffer, long frameNumber) {
    const THPPlayer& p = ActivePlayer;
    // Each frame's first word is the size of the frame that follows, and it is used for the step
    // back to the first frame too. The buffer record changes only after both checks pass.
    u32 next = THPBE32(buffer->ptr);
    u8* ptr = THPIsLastFrame(frameNumber) ? p.movieData : buffer->ptr + buffer->size;
    if (next < THPMinFrameSize() || next > p.header.bufSize) return false;
    if ((u64)(ptr - p.movieData) + next > p.header.movieDataSize) return false;
    buffer->ptr = ptr;
    buffer->size = next;
    return true;
}

extern "C" {

OSMessageQueue UsedTextureSetQueue;

// Called to release THPPlayerPrepare, which blocks until this message arrives.
void PrepareReady(int ok) { OSSendMessage(&PrepareReadyQueue, (OSMessage)(intptr_t)ok, OS_MESSAGE_BLOCK); }

BOOL THPPlayerInit(long audioSystem) {
    if (Initialized) {
        // A second start without a quit: leave the first one behind properly.
        THPPlayerStop();
        THPPlayerClose();
        THPPlayerQuit();
    }
    memset(&ActivePlayer, 0, sizeof ActivePlayer);
    LCEnable();
    OSInitMessageQueue(&UsedTextureSetQueue, UsedTextureSetMessage, THP_TEXTURE_SETS);
    if (!THPInit()) return FALSE;
    // An earlier start that failed may have left the buffer allocated, in which case it is used
    // again.
    if (!SoundBuffer) SoundBuffer = (s16*)lPlatform_ReleaseAlloc(L_MEM_AUDIO, 2 * kSoundHalfBytes);
    {
        OSInterruptGuard lock;
        AudioSystem = audioSystem;
        SoundBufferIndex = 0;
        LastAudioBuffer = nullptr;
        CurAudioBuffer = nullptr;
        memset(SoundBuffer, 0, 2 * kSoundHalfBytes);
        OldAIDCallback = AIRegisterDMACallback(THPAudioMixCallback);
        // Any system but 0 mixes over another library's blocks, so without that library's callback
        // already in place there is nothing to chain to.
        if (!OldAIDCallback && audioSystem != 0) {
            AIRegisterDMACallback(nullptr);
            return FALSE;
        }
    }
    if (audioSystem == 0) {
        DCFlushRange(SoundBuffer, 2 * kSoundHalfBytes);
        // Starts the DMA on the silent first half; the first callback then flips to the second.
        AIInitDMA(OSCachedToPhysical(SoundBuffer), kSoundHalfBytes);
        AIStartDMA();
    }
    Initialized = true;
    return TRUE;
}

void THPPlayerQuit(void) {
    LCDisable();
    {
        OSInterruptGuard lock;
        // Only our own callback is taken out; one chained after ours stays.
        AIDCallback current = AIRegisterDMACallback(OldAIDCallback);
        if (current != THPAudioMixCallback) AIRegisterDMACallback(current);
        // With AudioSystem 0 the DMA may still point into the sound buffer, so it is reset before
        // the buffer is freed below.
        if (AudioSystem == 0 && SoundBuffer && BlockOf(AIGetDMAStartAddr()) >= SoundBuffer &&
            BlockOf(AIGetDMAStartAddr()) < SoundBuffer + 2 * kSoundHalfPairs * 2) {
            AIInitDMA(0, 0);
        }
        OldAIDCallback = nullptr;
        LastAudioBuffer = CurAudioBuffer = nullptr;
    }
    if (SoundBuffer) lPlatform_ReleaseFree(SoundBuffer);
    SoundBuffer = nullptr;
    Initialized = false;
}

BOOL THPPlayerOpen(const char* fileName, int onMemory) {
    THPPlayer& p = ActivePlayer;
    if (!Initialized) {
        OSReport("THP: the player is not initialised\n");
        return FALSE;
    }
    if (p.open) {
        OSReport("THP: a movie is already open\n");
        return FALSE;
    }
    memset(&p.videoInfo, 0, sizeof p.videoInfo);
    memset(&p.audioInfo, 0, sizeof p.audioInfo);
    if (!fileName || !DVDOpen(fileName, &p.fileInfo)) {
        OSReport("THP: cannot open %s\n", fileName ? fileName : "(null)");
        return FALSE;
    }
    if (!DoRead(WorkBuffer, 48, 0)) return Refuse(fileName, "too short for a header");
    THPHeader& h = p.header;
    memcpy(h.magic, WorkBuffer, 4);
    u32* fields[] = {&h.version, &h.bufSize, &h.audioMaxSamples, nullptr, &h.numFrames, &h.firstFrameSize,
                     &h.movieDataSize, &h.compInfoDataOffsets, &h.offsetDataOffsets, &h.movieDataOffsets,
                     &h.finalFrameDataOffsets};
    // The eleven words after the magic are big-endian. The null entry at index 3, bytes 16 to 19,
    // is the frame rate, whose bits are copied into a float instead of being converted as a
    // number.
    for (int i = 0; i < 11; ++i) {
        u32 v = THPBE32(WorkBuffer + 4 + 4 * i);
        if (fields[i]) {
            *fields[i] = v;
        } else {
            memcpy(&h.frameRate, &v, 4);
        }
    }
    // Four bytes are compared, so the zero after the letters has to match as well.
    if (memcmp(h.magic, "THP", 4) != 0) return Refuse(fileName, "not a THP file");
    if (h.version != 0x00011000) return Refuse(fileName, "a version this player does not read");

    if (!DoRead(WorkBuffer, 20, h.compInfoDataOffsets)) return Refuse(fileName, "the component record is missing");
    p.compInfo.numComponents = THPBE32(WorkBuffer);
    memcpy(p.compInfo.frameComp, WorkBuffer + 4, 16);
    // Limits the count to the 16 entries of frameComp before it is used as a loop bound.
    if (p.compInfo.numComponents == 0 || p.compInfo.numComponents > 16) {
        return Refuse(fileName, "a component count outside 1 to 16");
    }
    p.audioExist = FALSE;
    // The component records follow the 20-byte list without gaps, 12 bytes for pictures and 16 for
    // sound. With pictures first, they stand at +20 and +32.
    u32 offset = h.compInfoDataOffsets + 20, videos = 0;
    for (u32 c = 0; c < p.compInfo.numComponents; ++c) {
        u8 kind = p.compInfo.frameComp[c];
        if (kind != THP_VIDEO_COMP && kind != THP_AUDIO_COMP) return Refuse(fileName, "a component of unknown kind");
        if ((kind == THP_VIDEO_COMP && videos) || (kind == THP_AUDIO_COMP && p.audioExist)) {
            OSReport("THP: %s: a second %s component\n", fileName, KindName(kind));
            return Refuse(fileName, "more components than the player plays");
        }
        const u32 size = kind == THP_VIDEO_COMP ? 12 : 16;
        if (!DoRead(WorkBuffer, size, offset)) return Refuse(fileName, "a component record is missing");
        u32* info = kind == THP_VIDEO_COMP ? &p.videoInfo.xSize : &p.audioInfo.sndChannels;
        // Fills consecutive u32 members from xSize or sndChannels on, so the order of the members
        // in both structures must match the file.
        for (u32 i = 0; i < size / 4; ++i) info[i] = THPBE32(WorkBuffer + 4 * i);
        if (kind == THP_VIDEO_COMP) {
            ++videos;
        } else {
            p.audioExist = TRUE;
        }
        offset += size;
    }
    if (!videos) return Refuse(fileName, "no picture component");
    if (h.numFrames == 0) return Refuse(fileName, "no frames");
    // Written as a negated comparison so that NaN is refused too.
    if (!(h.frameRate > 0.0f) || !isfinite(h.frameRate)) return Refuse(fileName, "a frame rate that is not a positive number");
    const THPVideoInfo& v = p.videoInfo;
    // These limits make the pixel count a multiple of 128, so the quarter-size planes are
    // multiples of 32 bytes, and the sizes fit the s16 arguments used for drawing.
    if (!v.xSize || !v.ySize || v.xSize % 16 || v.ySize % 8 || v.xSize > 4096 || v.ySize > 4096) {
        return Refuse(fileName, "a picture size of 0 or not a multiple of 16x8 up to 4096x4096");
    }
    if (p.audioExist && p.audioInfo.sndNumTracks == 0) return Refuse(fileName, "a sound component without tracks");
    if (h.bufSize < 8 + 4 * p.compInfo.numComponents) return Refuse(fileName, "a largest frame too small for a frame");

    p.onMemory = onMemory;
    // Set before the memory check because NeedMemory answers 0 for a closed movie, and taken back
    // if the check fails.
    p.open = TRUE;
    if (NeedMemory() > THP_MAX_NEED_MEMORY) {
        p.open = FALSE;
        return Refuse(fileName, "needs more than 16 MB to play");
    }
    p.state = p.internalState = THP_PLAYER_STOP;
    p.playFlag = 0;
    p.curVolume = p.targetVolume = 127.0f;
    p.rampCount = 0;
    return TRUE;
}

BOOL THPPlayerClose(void) {
    THPPlayer& p = ActivePlayer;
    // Only a stopped movie can be closed, so THPPlayerStop comes first once it has been prepared.
    if (!p.open || p.state != THP_PLAYER_STOP) return FALSE;
    p.open = FALSE;
    DVDClose(&p.fileInfo);
    return TRUE;
}

u32 THPPlayerCalcNeedMemory(void) { return (u32)NeedMemory(); }

// Hands out the caller's memory, which must hold THPPlayerCalcNeedMemory bytes, between open and
// prepare. As each part is rounded to 32 bytes, a buffer that starts on a 32-byte boundary keeps
// every part on one.
void THPPlayerSetBuffer(u8* buffer) {
    THPPlayer& p = ActivePlayer;
    if (!p.open || p.state != THP_PLAYER_STOP || !buffer) return;
    u8* ptr = buffer;
    if (p.onMemory) {
        p.movieData = ptr;
        ptr += R32(p.header.movieDataSize);
    } else {
        for (THPReadBuffer& b : p.readBuffer) {
            b.ptr = ptr;
            ptr += R32(p.header.bufSize);
        }
    }
    const u64 pixels = (u64)p.videoInfo.xSize * p.videoInfo.ySize;
    for (THPTextureSet& t : p.textureSet) {
        t.ytexture = ptr;
        // Discards cache lines left from the memory's earlier use, which could otherwise be
        // written back over the picture later.
        DCInvalidateRange(ptr, (u32)pixels);
        ptr += R32(pixels);
        t.utexture = ptr;
        DCInvalidateRange(ptr, (u32)(pixels / 4));
        ptr += R32(pixels / 4);
        t.vtexture = ptr;
        DCInvalidateRange(ptr, (u32)(pixels / 4));
        ptr += R32(pixels / 4);
    }
    if (p.audioExist) {
        for (THPAudioBuffer& a : p.audioBuffer) {
            a.buffer = (s16*)ptr;
            a.curPtr = a.buffer;
            a.validSample = 0;
            ptr += R32((u64)p.header.audioMaxSamples * 4);
        }
    }
    p.thpWork = ptr;
}

BOOL THPPlayerPrepare(long frameNum, long playFlag, long audioTrack) {
    THPPlayer& p = ActivePlayer;
    if (!p.open || p.state != THP_PLAYER_STOP) return FALSE;
    const THPHeader& h = p.header;
    if (frameNum < 1) {
        frameNum = 0;
        p.initOffset = h.movieDataOffsets;
        p.initReadSize = h.firstFrameSize;
    } else {
        if (!h.offsetDataOffsets || (u64)frameNum >= h.numFrames) {
            OSReport("THP: cannot start at frame %ld\n", frameNum);
            return FALSE;
        }
        // Entry n of the table is the end of frame n, counted from the start of the movie data.
        // For frame 3, entries 2 and 3 are read: 5000 and 7200 give a start at 5000 and a size of
        // 2200.
        if (!DoRead(WorkBuffer, 8, h.offsetDataOffsets + (u32)(frameNum - 1) * 4)) {
            OSReport("THP: the frame-offset table is cut short\n");
            return FALSE;
        }
        u32 e0 = THPBE32(WorkBuffer), e1 = THPBE32(WorkBuffer + 4);
        p.initOffset = (long)h.movieDataOffsets + e0;
        // Entries that do not increase give size 0, which the check against the smallest frame
        // refuses.
        p.initReadSize = e1 > e0 ? (long)(e1 - e0) : 0;
    }
    p.initReadFrame = frameNum;
    if (p.initReadSize < (long)THPMinFrameSize() || p.initReadSize > (long)h.bufSize) {
        OSReport("THP: the first frame's size %ld does not fit the largest frame %u\n", p.initReadSize, h.bufSize);
        return FALSE;
    }
    if (p.onMemory && (u64)(p.initOffset - h.movieDataOffsets) + (u64)p.initReadSize > h.movieDataSize) {
        OSReport("THP: the first frame lies outside the movie data\n");
        return FALSE;
    }
    if (p.audioExist) {
        if (audioTrack < 0 || (u64)audioTrack >= p.audioInfo.sndNumTracks) {
            OSReport("THP: no sound track %ld\n", audioTrack);
            return FALSE;
        }
        p.curAudioTrack = audioTrack;
    }
    p.playFlag = (u8)(playFlag & 1);
    p.videoDecodeCount = 0;
    THPSetShared(p.dvdError, 0L);
    THPSetShared(p.videoError, 0L);

    bool created = true;
    if (p.onMemory) {
        // The movie is loaded before the decode threads are created, since they are given a
        // pointer into it.
        if (!DoRead(p.movieData, h.movieDataSize, h.movieDataOffsets)) {
            OSReport("THP: the movie data is cut short\n");
            return FALSE;
        }
        u8* start = p.movieData + (p.initOffset - h.movieDataOffsets);
        created = CreateVideoDecodeThread(20, start) && (!p.audioExist || CreateAudioDecodeThread(12, start));
    } else {
        // A lower number means a higher priority, so reading goes before sound decoding and sound
        // before pictures. Creation stops at the first failure, and CancelThreads clears up what
        // exists.
        created = CreateVideoDecodeThread(20, nullptr) && (!p.audioExist || CreateAudioDecodeThread(12, nullptr)) &&
                  CreateReadThread(8);
    }
    if (!created) {
        CancelThreads();
        return FALSE;
    }
    // The workers are still parked here, so the counters, the free buffers and the ready queue are
    // all in place before any of them runs.
    THPSetShared(p.curVideoNumber, -1L);
    p.curAudioNumber = 0;
    if (!p.onMemory) {
        for (THPReadBuffer& b : p.readBuffer) PushFreeReadBuffer(&b);
    }
    for (THPTextureSet& t : p.textureSet) PushFreeTextureSet(&t);
    if (p.audioExist) {
        for (THPAudioBuffer& a : p.audioBuffer) PushFreeAudioBuffer(&a);
    }
    OSInitMessageQueue(&PrepareReadyQueue, &PrepareReadyMessage, 1);
    VideoDecodeThreadStart();
    AudioDecodeThreadStart();
    ReadThreadStart();

    OSMessage ok = nullptr;
    OSReceiveMessage(&PrepareReadyQueue, &ok, OS_MESSAGE_BLOCK);
    if (!ok) {
        // The first frame could not be read or decoded: no thread is left behind.
        CancelThreads();
        THPSetShared(p.dvdError, 0L);
        THPSetShared(p.videoError, 0L);
        OSReport("THP: the first frame cannot be played\n");
        return FALSE;
    }
    {
        // The mixing callback may already be running, so the state and the pointers it uses change
        // together.
        OSInterruptGuard lock;
        p.state = THP_PLAYER_PREPARE;
        p.internalState = THP_PLAYER_STOP;
        p.dispTextureSet = nullptr;
        ++DisplayChanges;
        p.playAudioBuffer = nullptr;
    }
    // The state is PREPARE, so until THPPlayerPlay is called PlayControl only passes retraces on
    // to the older callback.
    OldVIPostCallback = VISetPostRetraceCallback(PlayControl);
    return TRUE;
}

BOOL THPPlayerPlay(void) {
    THPPlayer& p = ActivePlayer;
    OSInterruptGuard lock;
    if (!p.open || (p.state != THP_PLAYER_PREPARE && p.state != THP_PLAYER_PAUSE)) return FALSE;
    // Only state changes here; PlayControl sets internalState later to let the sound in. The
    // picture and sound counters are kept, so play after a pause goes on where it was.
    p.state = THP_PLAYER_PLAY;
    p.prevCount = p.curCount = 0;
    p.retraceCount = -1;
    return TRUE;
}

BOOL THPPlayerPause(void) {
    THPPlayer& p = ActivePlayer;
    OSInterruptGuard lock;
    if (!p.open || p.state != THP_PLAYER_PLAY) return FALSE;
    // Also stops the mixing at the next block. A partly played sound buffer stays in
    // playAudioBuffer and continues on resume.
    SetState(THP_PLAYER_PAUSE);
    return TRUE;
}

void THPPlayerStop(void) {
    THPPlayer& p = ActivePlayer;
    if (!p.open || p.state == THP_PLAYER_STOP) return;
    {
        OSInterruptGuard lock;
        SetState(THP_PLAYER_STOP);
        VIRetraceCallback current = VISetPostRetraceCallback(OldVIPostCallback);
        // If another callback was installed after ours, it is put back instead of being removed.
        if (current != PlayControl) VISetPostRetraceCallback(current);
        OldVIPostCallback = nullptr;
    }
    // Done outside the lock, because cancelling waits for the threads to end.
    CancelThreads();
    OSMessage msg = nullptr;
    // Emptied without returning the sets: the next prepare hands every texture set to the decoder
    // again, and one left here would then be handed over twice.
    while (OSReceiveMessage(&UsedTextureSetQueue, &msg, OS_MESSAGE_NOBLOCK)) {
    }
    OSInterruptGuard lock;
    // An unfinished volume ramp jumps to its target.
    p.curVolume = p.targetVolume;
    p.rampCount = 0;
    p.dispTextureSet = nullptr;
    ++DisplayChanges;
    p.playAudioBuffer = nullptr;
    THPSetShared(p.dvdError, 0L);
    THPSetShared(p.videoError, 0L);
}

BOOL THPPlayerGetVideoInfo(THPVideoInfo* videoInfo) {
    if (!ActivePlayer.open || !videoInfo) return FALSE;
    *videoInfo = ActivePlayer.videoInfo;
    return TRUE;
}

BOOL THPPlayerGetAudioInfo(THPAudioInfo* audioInfo) {
    if (!ActivePlayer.open || !audioInfo) return FALSE;
    *audioInfo = ActivePlayer.audioInfo;
    return TRUE;
}

u8 THPPlayerGetState(void) {
    OSInterruptGuard lock;
    return ActivePlayer.state;
}

void THPPlayerDrawDone(void) {
    // Waits for the graphics processor first, so no set in the queue is still being read when the
    // decoder gets it back. Without regular calls the decoder runs out of free sets.
    GXDrawDone();
    if (!Initialized) return;
    OSMessage msg = nullptr;
    while (OSReceiveMessage(&UsedTextureSetQueue, &msg, OS_MESSAGE_NOBLOCK)) PushFreeTextureSet((THPTextureSet*)msg);
}

long THPPlayerDrawCurrentFrame(const GXRenderModeObj* mode, u32 x, u32 y, u32 polygonW, u32 polygonH) {
    THPPlayer& p = ActivePlayer;
    THPTextureSet* set = nullptr;
    long change = 0;
    {
        OSInterruptGuard lock;
        if (!p.open || p.state == THP_PLAYER_STOP || !p.dispTextureSet) return -1;
        // The picture and its change count are taken under one lock so that they belong together.
        // The set remains usable afterwards, because a retrace only moves it to the used queue.
        set = p.dispTextureSet;
        change = DisplayChanges;
    }
    if (change == DrawnAtChange) THPGXSamePlanes();
    DrawnAtChange = change;
    THPGXYuv2RgbSetup(mode);
    THPGXYuv2RgbDraw(set->ytexture, set->utexture, set->vtexture, (s16)x, (s16)y, (s16)p.videoInfo.xSize,
                     (s16)p.videoInfo.ySize, (s16)polygonW, (s16)polygonH);
    THPGXRestore();
    // The remainder gives the frame's place in the movie even after it has repeated; -1 above
    // means there was nothing to draw.
    return (set->frameNumber + p.initReadFrame) % (long)p.header.numFrames;
}

} // extern "C"
