// Connections and slot objects behind lSignal0..lSignal3 and lHasSlots (framework/lsigslot.h).
// Include lsigslot.h, not this file.
//
// A connection links one slot to one signal and sits in two intrusive lists at once: the
// signal's (which owns it) and its receiver's. A slot object is reference counted: its
// connection holds one reference and every running emission holds one more, so an emission
// can go on calling slots while connections, receivers or the signal itself go away.
#pragma once

#include <type_traits>

namespace Tarko_lib {

namespace lPrivate {
namespace SigSlot {

// The only threading policy: signals are used from one thread at a time and lock nothing.
class SingleThreaded {
public:
    ~SingleThreaded() {}
};

} // namespace SigSlot
} // namespace lPrivate

template <class mt_policy = lPrivate::SigSlot::SingleThreaded>
class lHasSlots;

namespace lPrivate {
namespace SigSlot {

class SlotsMethodBase;

// Slot objects that lost their connection while an emission still holds them (head of the
// list). This goes beyond the plain scheme on purpose. There, a receiver being destroyed
// disables only the slots it can reach through its own connections. But a slot disconnected
// earlier in a running emission stays in that emission's snapshot and is still called when its
// turn comes; if a slot in between destroys its receiver, the receiver can no longer reach it,
// and the emission would call a member function on a dead object. So such a slot is remembered
// here, against its receiver, until the emission lets it go; the receiver's destructor disables
// every slot of its own on this list. A slot disconnected during an emission is therefore still
// called by it while its receiver lives, and never once the receiver is gone.
inline SlotsMethodBase* g_detachedSlots = nullptr;

class SlotsMethodBase {
public:
    int m_refCount = 0;
    bool m_bEnabled = true;

    // Detached-slot bookkeeping (see g_detachedSlots).
    const void* m_detachedReceiver = nullptr;
    SlotsMethodBase* m_detachedPrev = nullptr;
    SlotsMethodBase* m_detachedNext = nullptr;
    bool m_bDetached = false;

    SlotsMethodBase() = default;
    SlotsMethodBase(const SlotsMethodBase&) = delete;
    SlotsMethodBase& operator=(const SlotsMethodBase&) = delete;
    virtual ~SlotsMethodBase() {}

    // Equality is handed to the other object, so that each kind of slot compares against its
    // own kind.
    virtual bool IsEqualTo(const SlotsMethodBase* other) const = 0;
    virtual bool DispatchEqualToClassMethod(const SlotsMethodBase* other) const = 0;
    virtual bool DispatchEqualToStaticMethod(const SlotsMethodBase* other) const = 0;

    void AddRef() { ++m_refCount; }

    void Release() {
        if (--m_refCount == 0) {
            Attach();
            delete this;
        }
    }

    // Drops the reference of a connection that is going away. When an emission still holds
    // the slot, it is remembered against its receiver until the emission lets it go.
    void ReleaseFromConnection(const void* receiver) {
        if (m_refCount > 1 && m_bEnabled && !m_bDetached) {
            m_detachedReceiver = receiver;
            m_detachedPrev = nullptr;
            m_detachedNext = g_detachedSlots;
            if (g_detachedSlots) g_detachedSlots->m_detachedPrev = this;
            g_detachedSlots = this;
            m_bDetached = true;
        }
        Release();
    }

    // Disables every detached slot of a receiver that is being destroyed.
    static void DisableDetached(const void* receiver) {
        SlotsMethodBase* slot = g_detachedSlots;
        while (slot) {
            SlotsMethodBase* next = slot->m_detachedNext;
            if (slot->m_detachedReceiver == receiver) {
                slot->m_bEnabled = false;
                slot->Attach();
            }
            slot = next;
        }
    }

private:
    // Takes the slot off the detached list, if it is on it.
    void Attach() {
        if (!m_bDetached) return;
        if (m_detachedPrev) {
            m_detachedPrev->m_detachedNext = m_detachedNext;
        } else {
            g_detachedSlots = m_detachedNext;
        }
        if (m_detachedNext) m_detachedNext->m_detachedPrev = m_detachedPrev;
        m_detachedPrev = nullptr;
        m_detachedNext = nullptr;
        m_detachedReceiver = nullptr;
        m_bDetached = false;
    }
};

// The slot objects of one argument list: what a signal of those argument types calls.
template <typename... Args>
class SlotsMethodArgsBase : public SlotsMethodBase {
public:
    virtual void Invoke(Args... args) = 0;
};

using SlotsMethod0Base = SlotsMethodArgsBase<>;
template <typename A1>
using SlotsMethod1Base = SlotsMethodArgsBase<A1>;
template <typename A1, typename A2>
using SlotsMethod2Base = SlotsMethodArgsBase<A1, A2>;
template <typename A1, typename A2, typename A3>
using SlotsMethod3Base = SlotsMethodArgsBase<A1, A2, A3>;

// A member function of a receiver.
template <class Dest, typename... Args>
class SlotsMethodT : public SlotsMethodArgsBase<Args...> {
public:
    typedef void (Dest::*Method)(Args...);

    Dest* m_target;
    Method m_method;

    SlotsMethodT(Dest* target, Method method) : m_target(target), m_method(method) {}

    void Invoke(Args... args) override {
        if (this->m_bEnabled) (m_target->*m_method)(args...);
    }

    bool IsEqualTo(const SlotsMethodBase* other) const override { return other->DispatchEqualToClassMethod(this); }

    // Equal when the other is a slot of the same kind on the same receiver and member function.
    bool DispatchEqualToClassMethod(const SlotsMethodBase* other) const override {
        const SlotsMethodT* same = dynamic_cast<const SlotsMethodT*>(other);
        return same && same->m_target == m_target && same->m_method == m_method;
    }

    // A member-function slot never equals a free-function slot.
    bool DispatchEqualToStaticMethod(const SlotsMethodBase*) const override { return false; }
};

template <class Dest>
using SlotsMethod0 = SlotsMethodT<Dest>;
template <class Dest, typename A1>
using SlotsMethod1 = SlotsMethodT<Dest, A1>;
template <class Dest, typename A1, typename A2>
using SlotsMethod2 = SlotsMethodT<Dest, A1, A2>;
template <class Dest, typename A1, typename A2, typename A3>
using SlotsMethod3 = SlotsMethodT<Dest, A1, A2, A3>;

template <class mt_policy>
class Connection;

// The signal as seen from a connection.
template <class mt_policy>
class SignalInterface {
public:
    // Removes one connection on the signal's side; called by a receiver being destroyed.
    virtual void SlotDisconnect(Connection<mt_policy>* connection) = 0;

protected:
    constexpr SignalInterface() = default;
    ~SignalInterface() = default;
};

template <class mt_policy>
class ConnectionList {
public:
    Connection<mt_policy>* m_head = nullptr;
    Connection<mt_policy>* m_tail = nullptr;
};

template <class mt_policy>
class Connection {
public:
    lHasSlots<mt_policy>* m_target;
    SignalInterface<mt_policy>* m_signal;
    SlotsMethodBase* m_method;  // one reference held
    Connection* m_signalPrev = nullptr;
    Connection* m_signalNext = nullptr;
    Connection* m_slotsPrev = nullptr;
    Connection* m_slotsNext = nullptr;

    Connection(lHasSlots<mt_policy>* target, SignalInterface<mt_policy>* signal, SlotsMethodBase* method)
        : m_target(target), m_signal(signal), m_method(method) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// The two intrusive lists a connection sits in, through its signal links or its slots links.
template <class mt_policy, Connection<mt_policy>* Connection<mt_policy>::*Prev,
          Connection<mt_policy>* Connection<mt_policy>::*Next>
struct ListOps {
    static void Append(ConnectionList<mt_policy>& list, Connection<mt_policy>* c) {
        c->*Prev = list.m_tail;
        c->*Next = nullptr;
        if (list.m_tail) {
            list.m_tail->*Next = c;
        } else {
            list.m_head = c;
        }
        list.m_tail = c;
    }

    static void Unlink(ConnectionList<mt_policy>& list, Connection<mt_policy>* c) {
        Connection<mt_policy>* prev = c->*Prev;
        Connection<mt_policy>* next = c->*Next;
        if (prev) {
            prev->*Next = next;
        } else {
            list.m_head = next;
        }
        if (next) {
            next->*Prev = prev;
        } else {
            list.m_tail = prev;
        }
        c->*Prev = nullptr;
        c->*Next = nullptr;
    }
};

template <class mt_policy>
using SignalList = ListOps<mt_policy, &Connection<mt_policy>::m_signalPrev, &Connection<mt_policy>::m_signalNext>;
template <class mt_policy>
using SlotsList = ListOps<mt_policy, &Connection<mt_policy>::m_slotsPrev, &Connection<mt_policy>::m_slotsNext>;

} // namespace SigSlot
} // namespace lPrivate
} // namespace Tarko_lib
