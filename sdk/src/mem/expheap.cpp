// The expanded heap: first fit over an address-ordered free list, blocks aligned to 32 bytes,
// free neighbours merged. Each block carries a 32-byte header just in front of its payload.
//
// Under AddressSanitizer the heap poisons everything but the payloads it hands out, so that
// reads and writes outside a live block are caught even though the memory is our own arena.
#include "sdk/mem.h"

#include <pthread.h>
#include <stdint.h>
#include <string.h>

#include "sdk/os.h"

#if defined(QUORLIN_ASAN)
#include <sanitizer/asan_interface.h>
#define HEAP_NO_ASAN __attribute__((no_sanitize_address))
#define POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define HEAP_NO_ASAN
#define POISON(p, n) ((void)0)
#define UNPOISON(p, n) ((void)0)
#endif

namespace {

constexpr u32 kAlign = 32;
constexpr u32 kUsedMagic = 0x55444D42;  // "UDMB"
constexpr u32 kFreeMagic = 0x46524D42;  // "FRMB"
constexpr u32 kHeapMagic = 0x45585048;  // "EXPH"

struct BlockHead {
    u32 magic;
    u32 reserved;
    u64 size;  // payload bytes (a multiple of 32)
    BlockHead* prev;
    BlockHead* next;
};
static_assert(sizeof(BlockHead) == 32, "block headers keep payloads 32-byte aligned");

constexpr u32 kHeadSize = sizeof(BlockHead);

inline u8* payloadOf(BlockHead* b) { return (u8*)b + kHeadSize; }
inline BlockHead* headOf(const void* payload) { return (BlockHead*)((u8*)payload - kHeadSize); }
inline uintptr_t roundUp(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }

} // namespace

struct MEMiHeapHead {
    u32 magic;
    u16 opt;
    pthread_mutex_t lock;
    u8* start;  // first block
    u8* end;
    BlockHead* freeList;  // address order
};

namespace {

struct Locked {
    explicit Locked(MEMiHeapHead* h) : heap(h) { pthread_mutex_lock(&heap->lock); }
    ~Locked() { pthread_mutex_unlock(&heap->lock); }
    MEMiHeapHead* heap;
};

HEAP_NO_ASAN void unlinkFree(MEMiHeapHead* heap, BlockHead* b) {
    if (b->prev) b->prev->next = b->next; else heap->freeList = b->next;
    if (b->next) b->next->prev = b->prev;
    b->prev = b->next = nullptr;
}

// Inserts a free block in address order and merges it with adjacent free neighbours.
HEAP_NO_ASAN void insertFree(MEMiHeapHead* heap, BlockHead* b) {
    b->magic = kFreeMagic;
    BlockHead* prev = nullptr;
    BlockHead* next = heap->freeList;
    while (next && next < b) {
        prev = next;
        next = next->next;
    }
    b->prev = prev;
    b->next = next;
    if (prev) prev->next = b; else heap->freeList = b;
    if (next) next->prev = b;

    if (next && payloadOf(b) + b->size == (u8*)next) {
        b->size += kHeadSize + next->size;
        b->next = next->next;
        if (b->next) b->next->prev = b;
        next->magic = 0;
    }
    if (prev && payloadOf(prev) + prev->size == (u8*)b) {
        prev->size += kHeadSize + b->size;
        prev->next = b->next;
        if (prev->next) prev->next->prev = prev;
        b->magic = 0;
    }
}

// Cuts a free block so that a block of `size` payload bytes starts `gap` bytes into it.
HEAP_NO_ASAN BlockHead* carve(MEMiHeapHead* heap, BlockHead* b, uintptr_t gap, u64 size) {
    unlinkFree(heap, b);
    u8* blockEnd = payloadOf(b) + b->size;
    if (gap > 0) {
        // The leading gap stays free as a block of its own.
        BlockHead* lead = b;
        b = (BlockHead*)((u8*)b + gap);
        lead->size = gap - kHeadSize;
        insertFree(heap, lead);
    }
    b->size = (u64)(blockEnd - payloadOf(b));
    if (b->size >= size + kHeadSize + kAlign) {
        BlockHead* rest = (BlockHead*)(payloadOf(b) + size);
        rest->size = b->size - size - kHeadSize;
        b->size = size;
        insertFree(heap, rest);
    }
    b->magic = kUsedMagic;
    b->prev = b->next = nullptr;
    return b;
}

} // namespace

extern "C" {

HEAP_NO_ASAN MEMHeapHandle MEMCreateExpHeapEx(void* start, u32 size, u16 opt) {
    if (!start) return MEM_HEAP_INVALID_HANDLE;
    // The range, its head and its first block must lie below the end of the address space.
    if ((uintptr_t)start > UINTPTR_MAX - size - 2 * kAlign - sizeof(MEMiHeapHead)) return MEM_HEAP_INVALID_HANDLE;
    uintptr_t lo = roundUp((uintptr_t)start, kAlign);
    uintptr_t hi = ((uintptr_t)start + size) & ~(uintptr_t)(kAlign - 1);
    uintptr_t first = roundUp(lo + sizeof(MEMiHeapHead), kAlign);
    if (hi <= first || hi - first < kHeadSize + kAlign) return MEM_HEAP_INVALID_HANDLE;

    MEMiHeapHead* heap = (MEMiHeapHead*)lo;
    UNPOISON(heap, sizeof *heap);
    memset(heap, 0, sizeof *heap);
    heap->magic = kHeapMagic;
    heap->opt = opt;
    pthread_mutex_init(&heap->lock, nullptr);
    heap->start = (u8*)first;
    heap->end = (u8*)hi;
    POISON(heap->start, heap->end - heap->start);

    BlockHead* b = (BlockHead*)first;
    b->size = hi - first - kHeadSize;
    b->prev = b->next = nullptr;
    b->magic = kFreeMagic;
    heap->freeList = b;
    return heap;
}

HEAP_NO_ASAN void* MEMAllocFromExpHeapEx(MEMHeapHandle heap, u32 size, int align) {
    if (!heap) return nullptr;
    uintptr_t a = align < 0 ? (uintptr_t)-align : (uintptr_t)align;
    if (a < kAlign) a = kAlign;
    if (a & (a - 1)) return nullptr;
    u64 want = roundUp(size == 0 ? kAlign : size, kAlign);

    Locked lock(heap);
    for (BlockHead* b = heap->freeList; b; b = b->next) {
        uintptr_t payload = (uintptr_t)payloadOf(b);
        uintptr_t aligned = roundUp(payload, a);
        // A leading gap must be able to hold a free block of its own (header and 32 bytes).
        while (aligned != payload && aligned - payload < kHeadSize + kAlign) aligned += a;
        uintptr_t gap = aligned - payload;
        if (payload + b->size < aligned || payload + b->size - aligned < want) continue;
        BlockHead* used = carve(heap, b, gap, want);
        UNPOISON(payloadOf(used), used->size);
        return payloadOf(used);
    }
    return nullptr;
}

HEAP_NO_ASAN void MEMFreeToExpHeap(MEMHeapHandle heap, void* block) {
    if (!heap || !block) return;
    BlockHead* b = headOf(block);
    if (b->magic != kUsedMagic) {
        OSPanic("expheap", __LINE__, "MEMFreeToExpHeap: %p is not a live block of this heap\n", block);
    }
    Locked lock(heap);
    POISON(payloadOf(b), b->size);
    insertFree(heap, b);
}

HEAP_NO_ASAN u32 MEMGetSizeForMBlockExpHeap(const void* block) {
    return block ? (u32)headOf(block)->size : 0;
}

HEAP_NO_ASAN u32 MEMGetTotalFreeSizeForExpHeap(MEMHeapHandle heap) {
    if (!heap) return 0;
    Locked lock(heap);
    u64 total = 0;
    for (BlockHead* b = heap->freeList; b; b = b->next) total += b->size;
    return (u32)total;
}

HEAP_NO_ASAN u32 MEMGetAllocatableSizeForExpHeapEx(MEMHeapHandle heap, int align) {
    if (!heap) return 0;
    uintptr_t a = align < 0 ? (uintptr_t)-align : (uintptr_t)align;
    if (a < kAlign) a = kAlign;
    Locked lock(heap);
    u64 best = 0;
    for (BlockHead* b = heap->freeList; b; b = b->next) {
        uintptr_t payload = (uintptr_t)payloadOf(b);
        uintptr_t aligned = roundUp(payload, a);
        while (aligned != payload && aligned - payload < kHeadSize + kAlign) aligned += a;
        if (payload + b->size > aligned && payload + b->size - aligned > best)
            best = payload + b->size - aligned;
    }
    return (u32)best;
}

static void* allocForExpHeap(MEMAllocator* allocator, u32 size) {
    return MEMAllocFromExpHeapEx((MEMHeapHandle)allocator->pHeap, size, (int)allocator->heapParam1);
}

static void freeForExpHeap(MEMAllocator* allocator, void* block) {
    MEMFreeToExpHeap((MEMHeapHandle)allocator->pHeap, block);
}

static const MEMAllocatorFunc s_expHeapAllocatorFunc = {allocForExpHeap, freeForExpHeap};

void MEMInitAllocatorForExpHeap(MEMAllocator* allocator, MEMHeapHandle heap, int align) {
    allocator->pFunc = &s_expHeapAllocatorFunc;
    allocator->pHeap = heap;
    allocator->heapParam1 = (u32)align;
    allocator->heapParam2 = 0;
}

void* MEMAllocFromAllocator(MEMAllocator* allocator, u32 size) {
    return allocator->pFunc->pfAlloc(allocator, size);
}

void MEMFreeToAllocator(MEMAllocator* allocator, void* block) {
    allocator->pFunc->pfFree(allocator, block);
}

} // extern "C"
