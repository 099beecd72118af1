// Console bring-up: the render mode, the frame buffers and heaps, and the frame calls.
#pragma once
#include "sdk/gx.h"
#include "sdk/mem.h"
#include "tarko/platform/ltypes.h"

extern "C" {

extern bool s_bDEMOInit;
// The only mode held by value here; Rmode and s_curMode are pointers, so writing through either
// changes the object it points at.
extern GXRenderModeObj Rmodeobj;
extern GXRenderModeObj* Rmode;
extern GXRenderModeObj* s_curMode;
extern void* MyDemoFifoBuffer;
extern GXFifoObj* MyDemoFifoObj;
// GX display copies need a 32-byte aligned destination, so frame buffer addresses must keep that
// alignment.
extern void* MyDemoFrameBuffer1;
extern void* MyDemoFrameBuffer2;
extern void* MyDemoCurrentBuffer;
extern u32 allocatedFrameBufferSize;
extern bool MyDemoFirstFrame;
extern bool MyDemoUseMEMHeap;
extern MEMHeapHandle MyDemoHeap1;
extern MEMHeapHandle MyDemoHeap2;
// A MEMAllocator refers to the heap it draws from, so it is usable only while that heap exists.
extern MEMAllocator MyDemoAllocator1;
extern MEMAllocator MyDemoAllocator2;

void MyDemoSetRenderMode(const GXRenderModeObj* mode);
void MyDemoConfigureMem(void);
void MyDemoInitGX(void);
u32 MyDemoGetWidth(void);
u32 MyDemoGetHeight(void);
int MyDemoGetFormat(void);
void MyDemoBeforeRender(void);
void MyDemoDoneRender(void);
void MyDemoReInit(const GXRenderModeObj* mode);

} // extern "C"
