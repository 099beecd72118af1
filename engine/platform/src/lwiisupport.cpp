// Console bring-up: the disc, the video mode, the carving of main memory into the graphics
// FIFO, two display buffers and two heaps, and the calls that open and close every frame.
//
// Start-up can run inside the program's first allocation, before main: everything here is
// plain data and nothing allocates through the tracked allocator.
#include "tarko/platform/lwiisupport.h"

#include "sdk/dvd.h"
#include "sdk/gx.h"
#include "sdk/host.h"
#include "sdk/mem.h"
#include "sdk/os.h"
#include "sdk/vi.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

extern "C" {
bool s_bDEMOInit = false;
GXRenderModeObj Rmodeobj;
GXRenderModeObj* Rmode = nullptr;
GXRenderModeObj* s_curMode = nullptr;
void* MyDemoFifoBuffer = nullptr;
GXFifoObj* MyDemoFifoObj = nullptr;
void* MyDemoFrameBuffer1 = nullptr;
void* MyDemoFrameBuffer2 = nullptr;
void* MyDemoCurrentBuffer = nullptr;
u32 allocatedFrameBufferSize = 0;
bool MyDemoFirstFrame = true;
bool MyDemoUseMEMHeap = true;
MEMHeapHandle MyDemoHeap1 = nullptr;
MEMHeapHandle MyDemoHeap2 = nullptr;
MEMAllocator MyDemoAllocator1;
MEMAllocator MyDemoAllocator2;
}

namespace {

constexpr u32 kFifoSize = 0x40000;

inline u8* roundUp32(void* p) { return (u8*)(((uintptr_t)p + 31) & ~(uintptr_t)31); }

u32 frameBufferSize(const GXRenderModeObj* mode) {
    return (u32)((mode->fbWidth + 15) & 0xFFF0) * mode->xfbHeight * 2;
}

// The first display copy and the display's set-up for the mode in use.
void configureDisplay() {
    VIConfigure(Rmode);
    VISetNextFrameBuffer(MyDemoFrameBuffer1);
    MyDemoCurrentBuffer = MyDemoFrameBuffer2;
    VIFlush();
    VIWaitForRetrace();
    if (Rmode->viTVmode & 1) VIWaitForRetrace();
}

MEMHeapHandle createHeap(void* lo, void* hi, const char* name, int failLine, MEMAllocator* allocator) {
    OSReport("%s: %x -> %x\n", name, OSCachedToPhysical(lo), OSCachedToPhysical(hi));
    // An arena too small for what was carved out of it ends with its low end above its high
    // end; its size would wrap round to nearly 4 GiB and the heap overlap what lies beyond.
    MEMHeapHandle heap = hi < lo ? MEM_HEAP_INVALID_HANDLE : MEMCreateExpHeapEx(lo, (u32)((u8*)hi - (u8*)lo), 0);
    if (!heap) OSPanic("lwiisupport", failLine, "%s heap allocation error.\n", name);
    MEMInitAllocatorForExpHeap(allocator, heap, 32);
    OSReport("%s freesize: %d\n", name, (int)MEMGetTotalFreeSizeForExpHeap(heap));
    return heap;
}

} // namespace

extern "C" {

void lPlatform_Init(void) {
    if (s_bDEMOInit) return;
    // The program is not to run with a setting other than the one it was given.
    if (const char* refused = sdkhost::configError()) OSPanic("lwiisupport", __LINE__, "%s\n", refused);
    DVDInit();
    VIInit();
    MyDemoSetRenderMode(nullptr);
    MyDemoConfigureMem();
    MyDemoFifoObj = GXInit(MyDemoFifoBuffer, kFifoSize);
    MyDemoInitGX();
    configureDisplay();
    s_bDEMOInit = true;
}

// On the host the program ends when its window is closed or its frame budget is spent; the
// main loop then shuts down in its usual order.
int lPlatform_Process(void) { return sdkhost::pumpEvents() ? 0 : 1; }

void MyDemoSetRenderMode(const GXRenderModeObj* mode) {
    if (mode) {
        Rmodeobj = *mode;
        Rmode = &Rmodeobj;
        s_curMode = Rmode;
        return;
    }
    u32 format = VIGetTvFormat();
    switch (format) {
    case VI_NTSC: lLogFmt("-------------------------->NTSC\n"); break;
    case VI_PAL: lLogFmt("-------------------------->PAL\n"); break;
    case VI_MPAL: lLogFmt("-------------------------->MPAL\n"); break;
    case VI_EURGB60: lLogFmt("-------------------------->PAL60\n"); break;
    default: OSPanic("lwiisupport", 182, "MyDemoInit: invalid TV format\n");
    }
    const GXRenderModeObj* base = format == VI_NTSC ? &GXNtsc480IntDf : &GXPal528IntDf;
    GXAdjustForOverscan(base, &Rmodeobj, 0, 16);
    Rmode = &Rmodeobj;
    if (format != VI_NTSC) {
        Rmodeobj.xfbHeight = 526;
        Rmodeobj.viYOrigin = 24;
        Rmodeobj.viHeight = 526;
    }
    s_curMode = Rmode;
}

void MyDemoConfigureMem(void) {
    u8* lo = roundUp32(OSGetMEM1ArenaLo());
    MyDemoFifoBuffer = lo;
    allocatedFrameBufferSize = frameBufferSize(Rmode);
    MyDemoFrameBuffer1 = lo + kFifoSize;
    MyDemoFrameBuffer2 = roundUp32((u8*)MyDemoFrameBuffer1 + allocatedFrameBufferSize);
    OSSetMEM1ArenaLo(roundUp32((u8*)MyDemoFrameBuffer2 + allocatedFrameBufferSize));

    MyDemoHeap1 = createHeap(OSGetMEM1ArenaLo(), OSGetMEM1ArenaHi(), "MEM1", 272, &MyDemoAllocator1);
    OSSetMEM1ArenaLo(OSGetMEM1ArenaHi());
    MyDemoHeap2 = createHeap(OSGetMEM2ArenaLo(), OSGetMEM2ArenaHi(), "MEM2", 289, &MyDemoAllocator2);
    OSSetMEM2ArenaLo(OSGetMEM2ArenaHi());
}

void MyDemoInitGX(void) {
    GXSetViewport(0.0f, 0.0f, Rmode->fbWidth, Rmode->efbHeight, 0.0f, 1.0f);
    GXSetScissor(0, 0, Rmode->fbWidth, Rmode->efbHeight);
    lLogFmt("InitGX: %d x %d - aa %d\n", Rmode->fbWidth, Rmode->efbHeight, Rmode->aa);
    GXSetDispCopySrc(0, 0, Rmode->fbWidth, Rmode->efbHeight);
    f32 scale = GXGetYScaleFactor(Rmode->efbHeight, Rmode->xfbHeight);
    u32 lines = GXSetDispCopyYScale(scale);
    lLogFmt("EFB %d XFB %d SCALE %f\n", Rmode->efbHeight, (int)lines, (double)scale);
    GXSetDispCopyDst(Rmode->fbWidth, (u16)lines);
    GXSetCopyFilter(Rmode->aa, Rmode->sample_pattern, TRUE, Rmode->vfilter);
    GXSetDispCopyGamma(1.0f);
    GXSetPixelFmt(Rmode->aa ? GX_PF_RGB565_Z16 : GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    GXSetCopyClear(GXColor{0, 0, 0, 0}, GX_MAX_Z24);
    GXCopyDisp(MyDemoFrameBuffer2, TRUE);
}

u32 MyDemoGetWidth(void) { return Rmode->fbWidth; }
u32 MyDemoGetHeight(void) { return Rmode->efbHeight; }
int MyDemoGetFormat(void) { return Rmode->aa ? 2 : 0; }

void MyDemoBeforeRender(void) {
    if (Rmode->field_rendering) {
        GXSetViewportJitter(0.0f, 0.0f, Rmode->fbWidth, Rmode->efbHeight, 0.0f, 1.0f, VIGetNextField());
    } else {
        GXSetViewport(0.0f, 0.0f, Rmode->fbWidth, Rmode->efbHeight, 0.0f, 1.0f);
    }
    GXInvalidateVtxCache();
    GXInvalidateTexAll();
}

void MyDemoDoneRender(void) {
    GXSetZMode(TRUE, GX_LEQUAL, TRUE);
    GXSetColorUpdate(TRUE);
    GXCopyDisp(MyDemoCurrentBuffer, TRUE);
    GXDrawDone();
    VISetNextFrameBuffer(MyDemoCurrentBuffer);
    if (MyDemoFirstFrame) {
        VISetBlack(FALSE);
        MyDemoFirstFrame = false;
    }
    VIFlush();
    VIWaitForRetrace();
    MyDemoCurrentBuffer = MyDemoCurrentBuffer == MyDemoFrameBuffer1 ? MyDemoFrameBuffer2 : MyDemoFrameBuffer1;
}

void MyDemoReInit(const GXRenderModeObj* mode) {
    GXFifoObj* fifo = GXGetCPUFifo();
    void* base = GXGetFifoBase(fifo);
    u32 size = GXGetFifoSize(fifo);
    GXAbortFrame();
    // The frame buffers were laid out for the start-up mode and are not laid out again.
    if (mode) {
        lAssertReport(frameBufferSize(mode) <= allocatedFrameBufferSize, "MyDemoReInit", "lwiisupport", __LINE__,
                      "!( \"MyDemoReInit: the new mode needs larger frame buffers\" )");
    }
    MyDemoSetRenderMode(mode);
    MyDemoFifoObj = GXInit(base, size);
    MyDemoInitGX();
    configureDisplay();
}

} // extern "C"
