// The engine's growable array.
//
// Unlike the usual doubling vector it keeps no spare room: the reserve grows by exactly the
// number of elements added and shrinks back to the size after every removal, so each change
// costs one reallocation and memory use stays minimal. Storage comes from the tracked
// allocator with the trait's memory category and is moved as raw bytes when it is
// reallocated, so element types must survive being moved in memory.
//
// With FixedMemArrayTrait the elements live in a buffer inside the array object; such an
// array never touches the allocator and asserts when asked to grow beyond that buffer.
#pragma once
#include <stddef.h>
#include <string.h>

#include <new>
#include <type_traits>

#include "tarko/platform/lplatform.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Heap storage in memory category Category. The first three arguments are part of the type
// for compatibility with existing declarations; the exact-size policy does not use them.
template <int Param0, int Param1, int Param2, u32 Category>
class TArrayTrait {
public:
    static constexpr bool kFixedMemory = false;
    static constexpr u32 kMemCategory = Category;
    static constexpr int kFixedBytes = 0;

protected:
    void* FixedStorage() { return nullptr; }
};

// Storage of Bytes bytes inside the array object; no heap.
template <int Bytes>
class FixedMemArrayTrait {
public:
    static constexpr bool kFixedMemory = true;
    static constexpr u32 kMemCategory = 0;
    static constexpr int kFixedBytes = Bytes;

    alignas(max_align_t) u8 m_data[Bytes];

protected:
    void* FixedStorage() { return m_data; }
};

namespace lPrivate {
namespace lArrayDetail {

// Element types with constructors and destructors; each operation works on [from, to).
template <class T>
struct ArrayTypeTraitComplex {
    static void Construct(T* block, int from, int to) {
        for (int i = from; i < to; ++i) new ((void*)(block + i)) T();
    }
    static void Destruct(T* block, int from, int to) {
        for (int i = from; i < to; ++i) block[i].~T();
    }
    static void CopyConstruct(T* dst, const T* src, int from, int to) {
        for (int i = from; i < to; ++i) new ((void*)(dst + i)) T(src[i]);
    }
    static void Assign(T* dst, const T* src, int from, int to) {
        for (int i = from; i < to; ++i) dst[i] = src[i];
    }
};

// Plain values: copied as bytes, never constructed or destroyed; new elements stay
// uninitialised.
template <class T>
struct ArrayTypeTraitPlain {
    static void Construct(T*, int, int) {}
    static void Destruct(T*, int, int) {}
    static void CopyConstruct(T* dst, const T* src, int from, int to) {
        if (to > from) memcpy((void*)(dst + from), (const void*)(src + from), (size_t)(to - from) * sizeof(T));
    }
    static void Assign(T* dst, const T* src, int from, int to) { CopyConstruct(dst, src, from, to); }
};

template <class T>
using ArrayTypeTrait = std::conditional_t<std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                                          ArrayTypeTraitPlain<T>, ArrayTypeTraitComplex<T>>;

} // namespace lArrayDetail
} // namespace lPrivate

template <class T, class Trait = TArrayTrait<3, 8, 16, 0>>
class lArray : public Trait {
    using Ops = lPrivate::lArrayDetail::ArrayTypeTrait<T>;

public:
    constexpr lArray() : m_array(nullptr), m_size(0), m_reservedSize(0), m_bFixed(false) {}

    lArray(const lArray& other) : Trait(), m_array(nullptr), m_size(0), m_reservedSize(0), m_bFixed(false) {
        if (other.m_size > 0) {
            CheckReserveGrow(other.m_size);
            Ops::CopyConstruct(m_array, other.m_array, 0, other.m_size);
            m_size = other.m_size;
        }
    }

    ~lArray() {
        if (m_array) Ops::Destruct(m_array, 0, m_size);
        if (!IsFixed() && m_array) lPlatform_ReleaseFree(m_array);
        m_array = nullptr;
        m_size = 0;
        m_reservedSize = 0;
    }

    lArray& operator=(const lArray& other) {
        if (&other == this) return *this;
        int oldSize = m_size;
        int newSize = other.m_size;
        if (oldSize < newSize) {
            SetReserve(newSize);
            Ops::Assign(m_array, other.m_array, 0, oldSize);
            Ops::CopyConstruct(m_array, other.m_array, oldSize, newSize);
        } else {
            Ops::Assign(m_array, other.m_array, 0, newSize);
            Ops::Destruct(m_array, newSize, oldSize);
            SetReserve(newSize);
        }
        m_size = newSize;
        return *this;
    }

    void Push(const T& value) {
        // The value may be one of our own elements, which growing would move: find it again
        // in the new storage.
        int alias = IndexOf(&value);
        CheckReserveGrow(1);
        const T* source = alias >= 0 ? m_array + alias : &value;
        Ops::CopyConstruct(m_array + m_size, source, 0, 1);
        ++m_size;
    }

    // Returns the index of the first new element.
    int Add(int count) {
        CheckReserveGrow(count);
        int first = m_size;
        Ops::Construct(m_array, first, first + count);
        m_size += count;
        return first;
    }

    int AddUniqueElement(const T& value) {
        for (int i = 0; i < m_size; ++i)
            if (m_array[i] == value) return i;
        Push(value);
        return m_size - 1;
    }

    // Removed elements are destructed before the later ones move down.
    void Remove(int index, int count) {
        Ops::Destruct(m_array, index, index + count);
        int tail = m_size - index - count;
        if (tail > 0)
            memmove((void*)(m_array + index), (const void*)(m_array + index + count), (size_t)tail * sizeof(T));
        m_size -= count;
        Shrink();
    }

    // Removes every element equal to value; answers how many went.
    int RemoveElement(const T& value) {
        if (IndexOf(&value) >= 0) {
            // The value is one of ours and is about to move or go: compare against a copy.
            T copy(value);
            return RemoveEqual(copy);
        }
        return RemoveEqual(value);
    }

    void SetSize(int n) {
        if (n == m_size) return;
        if (n == 0) {
            Ops::Destruct(m_array, 0, m_size);
            m_size = 0;
            SetReserve(0);
        } else if (n > m_size) {
            SetReserve(n);
            Add(n - m_size);
        } else {
            Remove(n, m_size - n);
            SetReserve(n);
        }
    }

    void SetReserve(int n) {
        if (IsFixed())
            lPlatform_FailAssert("SetReserve", "larray.h", 391,
                                 "!( \"lArray::SetReserve: Cannot set reserve of a fixed memory array\" )");
        Reallocate(n);
    }

    void Empty(int reserve) {
        if (m_array) Ops::Destruct(m_array, 0, m_size);
        m_size = 0;
        if (!IsFixed()) Reallocate(reserve);
    }

    void Clear() {
        if (m_array) Ops::Destruct(m_array, 0, m_size);
        m_size = 0;
    }

    T& operator()(int i) { return m_array[i]; }
    const T& operator()(int i) const { return m_array[i]; }
    T& Last() { return m_array[m_size - 1]; }
    const T& Last() const { return m_array[m_size - 1]; }
    int Size() const { return m_size; }
    T* Data() { return m_array; }
    const T* Data() const { return m_array; }
    int NumBytes() const { return m_size * (int)sizeof(T); }

    T* m_array;
    int m_size;
    int m_reservedSize;
    bool m_bFixed;

private:
    // A fixed-memory array counts as fixed even before its first growth binds the buffer.
    bool IsFixed() const { return m_bFixed || Trait::kFixedMemory; }

    int IndexOf(const T* element) const {
        if (m_size > 0 && element >= m_array && element < m_array + m_size) return (int)(element - m_array);
        return -1;
    }

    int RemoveEqual(const T& value) {
        int removed = 0;
        for (int i = 0; i < m_size;) {
            if (m_array[i] == value) {
                Remove(i, 1);
                ++removed;
            } else {
                ++i;
            }
        }
        return removed;
    }

    void CheckReserveGrow(int count) {
        int needed = m_size + count;
        if (needed <= m_reservedSize) return;
        if constexpr (Trait::kFixedMemory) {
            if (!m_array) {
                static_assert(Trait::kFixedBytes / (int)sizeof(T) > 0, "the fixed buffer cannot hold one element");
                m_array = (T*)this->FixedStorage();
                m_reservedSize = Trait::kFixedBytes / (int)sizeof(T);
                m_bFixed = true;
                if (needed <= m_reservedSize) return;
            }
        }
        if (m_bFixed)
            lPlatform_FailAssert("CheckReserveGrow", "larray.h", 347,
                                 "!( \"lArray::CheckReserveGrow: Cannot grow a fixed memory array\" )");
        Reallocate(needed);
    }

    // After a removal the reserve comes back down to the size.
    void Shrink() {
        if (!IsFixed() && m_reservedSize > m_size) Reallocate(m_size);
    }

    // Storage of exactly n elements; none (and no block) for 0.
    void Reallocate(int n) {
        if (n == m_reservedSize && (n > 0 || !m_array)) return;
        if (n == 0) {
            lPlatform_ReleaseFree(m_array);
            m_array = nullptr;
        } else {
            m_array = (T*)lPlatform_ReleaseRealloc(Trait::kMemCategory, (void*)m_array, (u32)n * (u32)sizeof(T));
        }
        m_reservedSize = n;
    }
};

} // namespace Tarko_lib
