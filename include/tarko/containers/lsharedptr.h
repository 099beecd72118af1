// Reference-counted owning (lSharedPtr) and non-owning (lWeakPtr) pointers.
//
// The counts live in a separate handle that also knows how to destroy the pointee and itself:
// - every shared pointer holds one strong reference;
// - all the shared pointers of one object together hold one weak reference;
// - every weak pointer holds one weak reference.
// The pointee lives while the strong count is above 0, the handle while the weak count is
// above 0, so a weak pointer that outlives its object can still ask whether it is alive.
//
// Counts are plain integers: one thread at a time. Both pointers are two plain pointers and
// survive being moved in memory as raw bytes (lArray relies on that).
#pragma once

namespace Tarko_lib {

namespace lPrivate {

// The shared counts of one object.
class lRefHandle {
public:
    int m_strongRefCount;
    int m_weakRefCount;

    // A new handle is held by its first shared pointer: one strong reference, plus the weak
    // reference that all the shared pointers hold together.
    lRefHandle() : m_strongRefCount(1), m_weakRefCount(1) {}
    virtual ~lRefHandle() {}

    // Destroys the pointee.
    virtual void DestroyObject() = 0;
    // Destroys the handle itself.
    virtual void Destroy() = 0;

    lRefHandle(const lRefHandle&) = delete;
    lRefHandle& operator=(const lRefHandle&) = delete;

    void AddStrong() { ++m_strongRefCount; }
    void AddWeak() { ++m_weakRefCount; }

    // Drops one weak reference; the last one frees the handle.
    void ReleaseWeak() {
        if (--m_weakRefCount == 0) Destroy();
    }

    // Drops one strong reference; the last one destroys the pointee, then drops the weak
    // reference the shared pointers held together.
    void ReleaseStrong() {
        if (--m_strongRefCount == 0) {
            DestroyObject();
            ReleaseWeak();
        }
    }
};

template <typename T>
class lRefHandleT : public lRefHandle {
public:
    T* m_object;

    explicit lRefHandleT(T* object) : m_object(object) {}

    void DestroyObject() override {
        static_assert(sizeof(T) > 0, "lSharedPtr needs the complete type to destroy its pointee");
        T* object = m_object;
        m_object = nullptr;
        delete object;
    }

    // Kept out of line: inlined, the compiler follows the delete into callers' paths on which
    // the count cannot reach zero and warns of a use after free that never happens.
    __attribute__((noinline)) void Destroy() override { delete this; }
};

} // namespace lPrivate

template <typename T>
class lSharedPtr {
public:
    T* m_pointee;
    lPrivate::lRefHandle* m_pRefHandle;

    lSharedPtr() : m_pointee(nullptr), m_pRefHandle(nullptr) {}

    // Takes ownership of a raw pointer: a new handle with strong 1 and weak 1 (made even for a
    // null pointer). The handle deletes the object through the type it was given as. The
    // second argument is accepted and ignored.
    template <typename U>
    explicit lSharedPtr(U* pointee, const void* /*unused*/ = nullptr)
        : m_pointee(pointee), m_pRefHandle(new lPrivate::lRefHandleT<U>(pointee)) {}

    lSharedPtr(const lSharedPtr& other) : m_pointee(other.m_pointee), m_pRefHandle(other.m_pRefHandle) {
        if (m_pRefHandle) m_pRefHandle->AddStrong();
    }

    ~lSharedPtr() { Release(); }

    lSharedPtr& operator=(const lSharedPtr& other) {
        // Read the source first: releasing our reference may destroy the object that holds it.
        T* pointee = other.m_pointee;
        lPrivate::lRefHandle* handle = other.m_pRefHandle;
        if (handle != m_pRefHandle) {
            if (handle) handle->AddStrong();
            lPrivate::lRefHandle* old = m_pRefHandle;
            m_pRefHandle = handle;
            if (old) old->ReleaseStrong();
        }
        m_pointee = pointee;
        return *this;
    }

    T* operator->() const { return m_pointee; }
    T* Get() const { return m_pointee; }

private:
    void Release() {
        lPrivate::lRefHandle* handle = m_pRefHandle;
        if (handle) handle->ReleaseStrong();
    }
};

template <typename T>
class lWeakPtr {
public:
    T* m_pointee;
    lPrivate::lRefHandle* m_pRefHandle;

    lWeakPtr() : m_pointee(nullptr), m_pRefHandle(nullptr) {}

    lWeakPtr(const lSharedPtr<T>& shared) : m_pointee(shared.m_pointee), m_pRefHandle(shared.m_pRefHandle) {
        if (m_pRefHandle) m_pRefHandle->AddWeak();
    }

    // A copy holds a weak reference of its own, so each copy releases exactly one.
    lWeakPtr(const lWeakPtr& other) : m_pointee(other.m_pointee), m_pRefHandle(other.m_pRefHandle) {
        if (m_pRefHandle) m_pRefHandle->AddWeak();
    }

    ~lWeakPtr() {
        if (m_pRefHandle) m_pRefHandle->ReleaseWeak();
    }

    lWeakPtr& operator=(const lSharedPtr<T>& shared) {
        Take(shared.m_pointee, shared.m_pRefHandle);
        return *this;
    }

    lWeakPtr& operator=(const lWeakPtr& other) {
        Take(other.m_pointee, other.m_pRefHandle);
        return *this;
    }

    // A shared pointer to the object while it lives; an empty one when this pointer is empty
    // or the object is gone.
    lSharedPtr<T> Lock() const {
        lSharedPtr<T> result;
        if (m_pRefHandle && m_pRefHandle->m_strongRefCount > 0) {
            m_pRefHandle->AddStrong();
            result.m_pointee = m_pointee;
            result.m_pRefHandle = m_pRefHandle;
        }
        return result;
    }

private:
    // Drops the reference this pointer holds before holding the new handle; a handle shared
    // with the source keeps its count.
    void Take(T* pointee, lPrivate::lRefHandle* handle) {
        if (handle != m_pRefHandle) {
            if (handle) handle->AddWeak();
            lPrivate::lRefHandle* old = m_pRefHandle;
            m_pRefHandle = handle;
            if (old) old->ReleaseWeak();
        }
        m_pointee = pointee;
    }
};

} // namespace Tarko_lib
