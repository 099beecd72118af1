// The movie player: one THP movie at a time, read from the disc by a reader thread, decoded by
// a video and an audio thread, shown in time with the display's retrace and mixed into the
// audio output. Plain C-linkage code over one global record, ActivePlayer.
//
// Calling order: THPPlayerInit, THPPlayerOpen, THPPlayerCalcNeedMemory, THPPlayerSetBuffer,
// THPPlayerPrepare, then THPPlayerPlay / THPPlayerPause / THPPlayerStop with
// THPPlayerDrawCurrentFrame and THPPlayerDrawDone every frame, THPPlayerClose after a stop,
// THPPlayerQuit last.
//
// Files are checked before anything in them is trusted: THPPlayerOpen refuses a file whose
// magic or version is wrong, whose component count is 0 or above 16, that has not exactly one
// picture component and at most one sound component, a component of another kind, no frames,
// a frame rate that is not a positive number, a picture size of 0 or not a multiple of 16x8,
// no sound track, or that would need more than 16 MB of work memory. A frame whose size is 0,
// larger than the largest frame, or reaches past the end of the file or of the movie data ends
// the movie with a read error; a frame whose component sizes overrun it, or whose picture does
// not decode, ends it with a decode error. Either way the state becomes 5 at the next retrace.
#pragma once
#include "sdk/dvd.h"
#include "sdk/gx.h"
#include "sdk/types.h"

extern "C" {

// The file header, 48 bytes at offset 0.
typedef struct THPHeader {
    char magic[4];
    u32 version;
    u32 bufSize;
    u32 audioMaxSamples;
    f32 frameRate;
    u32 numFrames;
    u32 firstFrameSize;
    u32 movieDataSize;
    u32 compInfoDataOffsets;
    u32 offsetDataOffsets;
    u32 movieDataOffsets;
    u32 finalFrameDataOffsets;
} THPHeader;

#define THP_VIDEO_COMP 0
#define THP_AUDIO_COMP 1

typedef struct THPFrameCompInfo {
    u32 numComponents;
    u8 frameComp[16];
} THPFrameCompInfo;

typedef struct THPVideoInfo {
    u32 xSize;
    u32 ySize;
    u32 videoType;  // bit 0: show on the first field; bit 1: on the second
} THPVideoInfo;

typedef struct THPAudioInfo {
    u32 sndChannels;
    u32 sndFrequency;
    u32 sndNumSamples;
    u32 sndNumTracks;
} THPAudioInfo;

typedef struct THPReadBuffer {
    u8* ptr;
    long frameNumber;  // counted from the first frame played, 0 up
    int isValid;       // not used
    u32 size;          // bytes of the frame held
} THPReadBuffer;

typedef struct THPTextureSet {
    u8* ytexture;
    u8* utexture;
    u8* vtexture;
    long frameNumber;
} THPTextureSet;

typedef struct THPAudioBuffer {
    s16* buffer;
    s16* curPtr;
    u32 validSample;
} THPAudioBuffer;

// Player states.
#define THP_PLAYER_STOP 0
#define THP_PLAYER_PREPARE 1
#define THP_PLAYER_PLAY 2
#define THP_PLAYER_PLAYED 3
#define THP_PLAYER_PAUSE 4
#define THP_PLAYER_ERROR 5

#define THP_READ_BUFFERS 10
#define THP_TEXTURE_SETS 3
#define THP_AUDIO_BUFFERS 6
#define THP_WORK_SIZE 4096
// The most work memory a movie may need.
#define THP_MAX_NEED_MEMORY (16u * 1024 * 1024)

typedef struct THPPlayer {
    DVDFileInfo fileInfo;
    THPHeader header;
    THPFrameCompInfo compInfo;
    THPVideoInfo videoInfo;
    THPAudioInfo audioInfo;
    void* thpWork;
    int open;
    u8 state;
    u8 internalState;
    u8 playFlag;
    u8 audioExist;
    long dvdError;    // written by the worker threads: read with THPShared
    long videoError;  // likewise
    int onMemory;
    u8* movieData;
    long initOffset;
    long initReadSize;
    long initReadFrame;
    s64 retraceCount;
    long prevCount;
    long curCount;
    long videoDecodeCount;
    f32 curVolume;
    f32 targetVolume;
    f32 deltaVolume;
    long rampCount;
    long curAudioTrack;
    long curVideoNumber;  // read by the video thread: written with THPShared
    long curAudioNumber;
    THPTextureSet* dispTextureSet;
    THPAudioBuffer* playAudioBuffer;
    THPReadBuffer readBuffer[THP_READ_BUFFERS];
    THPTextureSet textureSet[THP_TEXTURE_SETS];
    THPAudioBuffer audioBuffer[THP_AUDIO_BUFFERS];
} THPPlayer;

extern THPPlayer ActivePlayer;

BOOL THPPlayerInit(long audioSystem);
void THPPlayerQuit(void);
BOOL THPPlayerOpen(const char* fileName, int onMemory);
BOOL THPPlayerClose(void);
u32 THPPlayerCalcNeedMemory(void);
void THPPlayerSetBuffer(u8* buffer);
BOOL THPPlayerPrepare(long frameNum, long playFlag, long audioTrack);
BOOL THPPlayerPlay(void);
BOOL THPPlayerPause(void);
void THPPlayerStop(void);
BOOL THPPlayerGetVideoInfo(THPVideoInfo* videoInfo);
BOOL THPPlayerGetAudioInfo(THPAudioInfo* audioInfo);
u8 THPPlayerGetState(void);

// Drawing (main thread): the picture on display at (x, y), polygonW x polygonH pixels. Answers
// its frame number, or -1 when nothing is on display.
long THPPlayerDrawCurrentFrame(const GXRenderModeObj* mode, u32 x, u32 y, u32 polygonW, u32 polygonH);
// Waits for the graphics processor and gives the pictures it has finished with back.
void THPPlayerDrawDone(void);

void THPGXYuv2RgbSetup(const GXRenderModeObj* mode);
void THPGXYuv2RgbDraw(u8* yData, u8* uData, u8* vData, s16 x, s16 y, s16 textureWidth, s16 textureHeight,
                      s16 polygonWidth, s16 polygonHeight);
void THPGXRestore(void);

} // extern "C"
