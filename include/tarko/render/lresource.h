// Engine resources and the intrusive counting pointer that shares them.
#pragma once
#include "tarko/platform/lplatform.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

enum : u32 {
    // The resource is owned by its references (destroyed when the count drops to 0) and owns
    // its memory blocks.
    L_RESOURCE_OWNED = 1u,
};

class lResource {
public:
    lResource() = default;
    lResource(const lResource&) = delete;
    lResource& operator=(const lResource&) = delete;
    virtual ~lResource() {
        if (m_name) lPlatform_ReleaseFree(m_name);
        m_name = nullptr;
    }

    u32 m_refCount = 0;
    u32 m_flags = 0;
    char* m_name = nullptr;  // optional; from the engine allocator
    u32 systemTableOffset = 0, systemTableSize = 0;
    u32 contiguousTableOffset = 0, contiguousTableSize = 0;
    u32 importTableOffset = 0, importTableSize = 0;
};

// Shares a resource through its m_refCount. Dropping the last reference sets the count to 0
// and destroys the resource when it is owned by its references (L_RESOURCE_OWNED); otherwise
// the resource stays alive with no references.
template <class T>
class RcPtr {
public:
    RcPtr() : pointee(nullptr) {}
    RcPtr(T* p) : pointee(p) { Acquire(); }
    RcPtr(const RcPtr& other) : pointee(other.pointee) { Acquire(); }
    ~RcPtr() { Release(); }

    RcPtr& operator=(const RcPtr& other) { return Assign(other.pointee); }
    RcPtr& operator=(T* p) { return Assign(p); }

    T* operator->() const { return pointee; }
    T& operator*() const { return *pointee; }
    T* Get() const { return pointee; }
    explicit operator bool() const { return pointee != nullptr; }
    bool operator==(const RcPtr& other) const { return pointee == other.pointee; }
    bool operator==(const T* p) const { return pointee == p; }

    T* pointee;

private:
    RcPtr& Assign(T* p) {
        if (p == pointee) return *this;
        // Take the new reference first: the old pointee may own the new one.
        T* old = pointee;
        pointee = p;
        Acquire();
        if (old) Drop(old);
        return *this;
    }
    void Acquire() {
        if (pointee) ++pointee->m_refCount;
    }
    void Release() {
        if (pointee) Drop(pointee);
        pointee = nullptr;
    }
    static void Drop(T* p) {
        if (p->m_refCount > 1) {
            --p->m_refCount;
            return;
        }
        p->m_refCount = 0;
        if (p->m_flags & L_RESOURCE_OWNED) delete p;
    }
};

} // namespace Tarko_lib
