// Memory for what the host keeps on behalf of a console device (decoded textures, vertex
// lists): it comes from the C library's heap, not from the game's arenas, since the console's
// devices hold such data in memory of their own and the game's budget must not pay for it.
#pragma once
#include <stdlib.h>

#include <new>
#include <vector>

namespace sdkhost {

template <class T>
struct HostAllocator {
    using value_type = T;
    HostAllocator() = default;
    template <class U>
    HostAllocator(const HostAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > (size_t)-1 / sizeof(T)) throw std::bad_alloc();
        void* p = malloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return (T*)p;
    }
    void deallocate(T* p, size_t) { free(p); }
    template <class U>
    bool operator==(const HostAllocator<U>&) const { return true; }
};

template <class T>
using HostVector = std::vector<T, HostAllocator<T>>;

// For classes kept on the host's heap: `struct X : HostHeap {...}` makes `new X` use malloc.
struct HostHeap {
    static void* operator new(size_t n) {
        void* p = malloc(n);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { free(p); }
};

} // namespace sdkhost
