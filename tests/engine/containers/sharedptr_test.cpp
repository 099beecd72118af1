// Shared and weak pointers: reference counts, destruction of the object and of its handle,
// and weak pointers kept in an lArray the way the resource manager keeps its bank cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/platform/lmemory.h"

using namespace Tarko_lib;

namespace {

// Counts the destructions of its instances.
struct Tracked {
    static int s_destroyed;
    int value;
    explicit Tracked(int v) : value(v) {}
    ~Tracked() { ++s_destroyed; }
};
int Tracked::s_destroyed = 0;

int LiveBlocks() { return memStats.numAllocs; }

int Strong(const lSharedPtr<Tracked>& p) { return p.m_pRefHandle->m_strongRefCount; }
int Weak(const lSharedPtr<Tracked>& p) { return p.m_pRefHandle->m_weakRefCount; }

class SharedPtrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracked::s_destroyed = 0;
        m_baseBlocks = LiveBlocks();
    }
    // Everything the test made is gone: objects and handles.
    bool AllFreed() const { return LiveBlocks() == m_baseBlocks; }

    int m_baseBlocks = 0;
};

TEST_F(SharedPtrTest, CopiesAndAssignmentsCountStrongReferences) {
    {
        lSharedPtr<Tracked> a(new Tracked(1));
        EXPECT_EQ(1, Strong(a));
        EXPECT_EQ(1, Weak(a));
        EXPECT_EQ(1, a->value);

        lSharedPtr<Tracked> b(a);
        lSharedPtr<Tracked> c;
        c = b;
        EXPECT_EQ(3, Strong(a));
        EXPECT_EQ(1, Weak(a));  // all shared pointers together hold one weak reference
        EXPECT_EQ(a.m_pRefHandle, c.m_pRefHandle);
        EXPECT_EQ(a.Get(), c.Get());

        // Assigning a pointer to itself, or another pointer of the same handle, changes nothing.
        const lSharedPtr<Tracked>& self = a;
        a = self;
        b = c;
        EXPECT_EQ(3, Strong(a));

        // Assigning another object releases the old reference and takes the new one.
        lSharedPtr<Tracked> other(new Tracked(2));
        b = other;
        EXPECT_EQ(2, Strong(a));
        EXPECT_EQ(2, Strong(other));
        EXPECT_EQ(2, b->value);

        // Assigning an empty pointer releases, and the last release destroys the object.
        a = lSharedPtr<Tracked>();
        c = lSharedPtr<Tracked>();
        EXPECT_EQ(1, Tracked::s_destroyed);
        EXPECT_EQ(nullptr, c.Get());
        EXPECT_EQ(nullptr, c.m_pRefHandle);
    }
    EXPECT_EQ(2, Tracked::s_destroyed);
    EXPECT_TRUE(AllFreed());
}

TEST_F(SharedPtrTest, LastOfThreeCopiesDestroysObjectAndHandleTogether) {
    int order[3] = {0, 1, 2};
    do {
        Tracked::s_destroyed = 0;
        std::optional<lSharedPtr<Tracked>> copies[3];
        copies[0].emplace(new Tracked(7));
        copies[1].emplace(*copies[0]);
        copies[2].emplace(*copies[1]);
        const int withAll = LiveBlocks();

        copies[order[0]].reset();
        copies[order[1]].reset();
        EXPECT_EQ(0, Tracked::s_destroyed) << order[0] << order[1] << order[2];
        EXPECT_EQ(withAll, LiveBlocks());
        copies[order[2]].reset();
        EXPECT_EQ(1, Tracked::s_destroyed) << order[0] << order[1] << order[2];
        EXPECT_TRUE(AllFreed()) << order[0] << order[1] << order[2];
    } while (std::next_permutation(order, order + 3));
}

TEST_F(SharedPtrTest, NullPointerStillGetsAHandle) {
    {
        lSharedPtr<Tracked> p((Tracked*)nullptr);
        ASSERT_NE(nullptr, p.m_pRefHandle);
        EXPECT_EQ(1, Strong(p));
        EXPECT_EQ(nullptr, p.Get());
    }
    EXPECT_EQ(0, Tracked::s_destroyed);
    EXPECT_TRUE(AllFreed());
}

TEST_F(SharedPtrTest, WeakPointerOutlivesObjectAndFreesHandleLast) {
    std::optional<lSharedPtr<Tracked>> shared;
    shared.emplace(new Tracked(3));
    std::optional<lWeakPtr<Tracked>> weak;
    weak.emplace(*shared);
    lPrivate::lRefHandle* handle = shared->m_pRefHandle;
    EXPECT_EQ(1, handle->m_strongRefCount);
    EXPECT_EQ(2, handle->m_weakRefCount);

    {
        lSharedPtr<Tracked> locked = weak->Lock();
        EXPECT_EQ(3, locked->value);
        EXPECT_EQ(2, handle->m_strongRefCount);
    }

    shared.reset();
    EXPECT_EQ(1, Tracked::s_destroyed);
    // The handle survives for the weak pointer, which now locks to nothing.
    EXPECT_EQ(0, handle->m_strongRefCount);
    EXPECT_EQ(1, handle->m_weakRefCount);
    lSharedPtr<Tracked> expired = weak->Lock();
    EXPECT_EQ(nullptr, expired.Get());
    EXPECT_EQ(nullptr, expired.m_pRefHandle);

    weak.reset();
    EXPECT_TRUE(AllFreed());
}

TEST_F(SharedPtrTest, LockedPointerKeepsObjectAlive) {
    lWeakPtr<Tracked> weak;
    {
        lSharedPtr<Tracked> locked;
        {
            lSharedPtr<Tracked> original(new Tracked(4));
            weak = original;
            locked = weak.Lock();
        }
        EXPECT_EQ(0, Tracked::s_destroyed);
        EXPECT_EQ(4, locked->value);
        EXPECT_EQ(1, Strong(locked));
        EXPECT_EQ(2, Weak(locked));
    }
    EXPECT_EQ(1, Tracked::s_destroyed);
    EXPECT_EQ(nullptr, weak.Lock().Get());
}

TEST_F(SharedPtrTest, EmptyWeakPointersLockToEmpty) {
    lWeakPtr<Tracked> unset;
    lSharedPtr<Tracked> emptyShared;
    lWeakPtr<Tracked> fromEmpty(emptyShared);
    lWeakPtr<Tracked> copyOfEmpty(unset);
    for (const lWeakPtr<Tracked>* w : {&unset, &fromEmpty, &copyOfEmpty}) {
        lSharedPtr<Tracked> locked = w->Lock();
        EXPECT_EQ(nullptr, locked.Get());
        EXPECT_EQ(nullptr, locked.m_pRefHandle);
    }
}

// A copied weak pointer holds a reference of its own: copies and assignments between weak
// pointers keep the weak count exact, so the handle is freed once, by the last holder.
TEST_F(SharedPtrTest, WeakCopiesAndAssignmentsHoldTheirOwnReference) {
    {
        lSharedPtr<Tracked> a(new Tracked(1));
        lSharedPtr<Tracked> b(new Tracked(2));
        lWeakPtr<Tracked> wa(a);
        lWeakPtr<Tracked> copy(wa);
        EXPECT_EQ(3, Weak(a));

        lWeakPtr<Tracked> assigned;
        assigned = copy;
        EXPECT_EQ(4, Weak(a));
        const lWeakPtr<Tracked>& selfWeak = assigned;
        assigned = selfWeak;
        assigned = wa;  // same handle: no change
        EXPECT_EQ(4, Weak(a));

        // Re-pointing a weak pointer releases its old reference.
        assigned = b;
        EXPECT_EQ(3, Weak(a));
        EXPECT_EQ(2, Weak(b));
        copy = lWeakPtr<Tracked>(b);
        EXPECT_EQ(2, Weak(a));
        EXPECT_EQ(3, Weak(b));
        EXPECT_EQ(2, copy.Lock()->value);
    }
    EXPECT_EQ(2, Tracked::s_destroyed);
    EXPECT_TRUE(AllFreed());

    // The last holder of a handle can be a weak copy whose object is long gone.
    {
        lWeakPtr<Tracked> survivor;
        {
            lSharedPtr<Tracked> s(new Tracked(5));
            lWeakPtr<Tracked> w(s);
            survivor = w;
        }
        EXPECT_EQ(3, Tracked::s_destroyed);
        EXPECT_EQ(1, survivor.m_pRefHandle->m_weakRefCount);
        lWeakPtr<Tracked> copy(survivor);
        EXPECT_EQ(nullptr, copy.Lock().Get());
    }
    EXPECT_TRUE(AllFreed());
}

// The sprite-bank cache: weak pointers pushed into an lArray (which copies and moves them),
// read back out, copied with the array, and purged when their object is gone.
TEST_F(SharedPtrTest, WeakPointersInAnArrayAreFreedOnce) {
    {
        std::optional<lSharedPtr<Tracked>> banks[3];
        for (int i = 0; i < 3; ++i) banks[i].emplace(new Tracked(10 + i));

        lArray<lWeakPtr<Tracked>> cache;
        for (int i = 0; i < 3; ++i) cache.Push(lWeakPtr<Tracked>(*banks[i]));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(2, Weak(*banks[i]));

        {
            lArray<lWeakPtr<Tracked>> copy(cache);
            lArray<lWeakPtr<Tracked>> assigned;
            assigned.Push(cache(2));
            assigned = cache;
            lWeakPtr<Tracked> out = copy(1);
            EXPECT_EQ(11, out.Lock()->value);
            EXPECT_EQ(5, Weak(*banks[1]));
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(2, Weak(*banks[i]));

        // The middle bank goes; its entry still holds the handle until it is purged.
        banks[1].reset();
        EXPECT_EQ(1, Tracked::s_destroyed);
        lWeakPtr<Tracked> expired = cache(1);
        EXPECT_EQ(2, expired.m_pRefHandle->m_weakRefCount);
        for (int i = 0; i < cache.Size();) {
            if (!cache(i).m_pRefHandle || cache(i).m_pRefHandle->m_strongRefCount == 0) {
                cache.Remove(i, 1);
            } else {
                ++i;
            }
        }
        ASSERT_EQ(2, cache.Size());
        EXPECT_EQ(1, expired.m_pRefHandle->m_weakRefCount);
        EXPECT_EQ(10, cache(0).Lock()->value);
        EXPECT_EQ(12, cache(1).Lock()->value);
    }
    EXPECT_EQ(3, Tracked::s_destroyed);
    EXPECT_TRUE(AllFreed());
}

} // namespace
