// Memory heaps: the expanded heap (first fit) and allocators over it.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MEMiHeapHead* MEMHeapHandle;
#define MEM_HEAP_INVALID_HANDLE ((MEMHeapHandle)0)

struct MEMAllocator;
typedef void* (*MEMFuncAllocatorAlloc)(struct MEMAllocator* allocator, u32 size);
typedef void (*MEMFuncAllocatorFree)(struct MEMAllocator* allocator, void* block);

typedef struct MEMAllocatorFunc {
    MEMFuncAllocatorAlloc pfAlloc;
    MEMFuncAllocatorFree pfFree;
} MEMAllocatorFunc;

typedef struct MEMAllocator {
    const MEMAllocatorFunc* pFunc;
    void* pHeap;
    u32 heapParam1;
    u32 heapParam2;
} MEMAllocator;

// Creates a heap over [start, start + size). Answers MEM_HEAP_INVALID_HANDLE when the range
// cannot hold the heap's own record and one minimal block, or runs past the end of the
// address space.
MEMHeapHandle MEMCreateExpHeapEx(void* start, u32 size, u16 opt);
// Allocates size bytes aligned to align (a power of two; 32 at the least). Null when no free
// block fits.
void* MEMAllocFromExpHeapEx(MEMHeapHandle heap, u32 size, int align);
void MEMFreeToExpHeap(MEMHeapHandle heap, void* block);
// Usable size of an allocated block (at least what was asked, rounded up to 32).
u32 MEMGetSizeForMBlockExpHeap(const void* block);
// Sum of the usable sizes of every free block.
u32 MEMGetTotalFreeSizeForExpHeap(MEMHeapHandle heap);
u32 MEMGetAllocatableSizeForExpHeapEx(MEMHeapHandle heap, int align);

void MEMInitAllocatorForExpHeap(MEMAllocator* allocator, MEMHeapHandle heap, int align);
void* MEMAllocFromAllocator(MEMAllocator* allocator, u32 size);
void MEMFreeToAllocator(MEMAllocator* allocator, void* block);

#ifdef __cplusplus
}
#endif
