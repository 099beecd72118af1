// Typed signals with connected member-function slots, single-threaded.
//
//   class Listener : public lHasSlots<> {
//   public:
//       void OnScore(int points);
//   };
//   lSignal1<int> scoreSignal;
//   scoreSignal.Connect(&listener, &Listener::OnScore);
//   scoreSignal(10);  // calls listener.OnScore(10)
//
// Raising a signal calls its connected slots in the order they were connected. Destroying
// either side removes its connections from the other, so neither is left pointing at a dead
// object. During an emission the slots may connect, disconnect, destroy receivers and destroy
// the signal itself:
// - a slot connected during an emission is first called by the next one;
// - a slot disconnected during an emission, before its turn, is still called by it;
// - a slot whose receiver is destroyed during an emission is not called by it any more;
// - when the signal is destroyed by one of its slots, the emission still calls the rest;
// - a slot may raise the same signal again: the nested emission calls the slots connected then.
#pragma once

#include <type_traits>

#include "framework/private/lsigslot_private.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

// Base of every signal: owns the signal's connections, in connection order.
template <class mt_policy = lPrivate::SigSlot::SingleThreaded>
class lSignalBase : public lPrivate::SigSlot::SignalInterface<mt_policy> {
public:
    typedef lPrivate::SigSlot::Connection<mt_policy> Connection;

    lPrivate::SigSlot::ConnectionList<mt_policy> m_connections;

    constexpr lSignalBase() = default;
    // Connections belong to one signal: a copy starts without any, and assigning leaves the
    // connections of the assigned-to signal as they are.
    lSignalBase(const lSignalBase&) : lPrivate::SigSlot::SignalInterface<mt_policy>() {}
    lSignalBase& operator=(const lSignalBase&) { return *this; }

    // Removes every connection, from the receivers' lists too. Slots are not disabled: an
    // emission of this signal that is still running goes on calling them.
    ~lSignalBase() {
        Connection* c = m_connections.m_head;
        while (c) {
            Connection* next = c->m_signalNext;
            lPrivate::SigSlot::SignalList<mt_policy>::Unlink(m_connections, c);
            if (c->m_target) lPrivate::SigSlot::SlotsList<mt_policy>::Unlink(c->m_target->m_connections, c);
            c->m_method->ReleaseFromConnection(c->m_target);
            delete c;
            c = next;
        }
    }

    // The signal's side of removing a connection of a receiver that is being destroyed; the
    // receiver clears its own list.
    void SlotDisconnect(Connection* c) override {
        lPrivate::SigSlot::SignalList<mt_policy>::Unlink(m_connections, c);
        c->m_method->ReleaseFromConnection(c->m_target);
        delete c;
    }
};

namespace lPrivate {
namespace SigSlot {

// The operations every signal has, for its argument types.
template <class mt_policy, typename... Args>
class SignalT : public lSignalBase<mt_policy> {
public:
    typedef lPrivate::SigSlot::Connection<mt_policy> Connection;
    typedef SlotsMethodArgsBase<Args...> Slot;

    constexpr SignalT() = default;

    // Connects a member function of a receiver; nothing happens when that receiver and member
    // function are connected already. The receiver derives from lHasSlots and is not null.
    //
    // The slot is kept as the member's own class (Owner) and the receiver seen as that class,
    // not as the pointer type the caller happened to hold: one object and one member are one
    // slot whether they were named through a base or a derived pointer, so they are neither
    // connected twice nor missed by Disconnect.
    template <class Dest, class Owner>
    void Connect(Dest* receiver, void (Owner::*method)(Args...)) {
        static_assert(std::is_base_of<lHasSlots<mt_policy>, Dest>::value, "a receiver must derive from lHasSlots");
        lAssertReport(receiver != nullptr, "Connect", "lsigslot.h", __LINE__,
                      "!( \"lSignal::Connect: Cannot connect a null receiver\" )");

        SlotsMethodT<Owner, Args...>* slot = new SlotsMethodT<Owner, Args...>(receiver, method);
        slot->AddRef();
        bool bConnected = false;
        for (Connection* c = this->m_connections.m_head; c; c = c->m_signalNext) {
            if (c->m_method->IsEqualTo(slot)) {
                bConnected = true;
                break;
            }
        }
        if (!bConnected) {
            lHasSlots<mt_policy>* target = receiver;
            Connection* c = new Connection(target, this, slot);
            slot->AddRef();
            SignalList<mt_policy>::Append(this->m_connections, c);
            SlotsList<mt_policy>::Append(target->m_connections, c);
        }
        slot->Release();
    }

    // Removes the connection of that receiver and member function, if there is one. A running
    // emission still calls it.
    template <class Dest, class Owner>
    void Disconnect(Dest* receiver, void (Owner::*method)(Args...)) {
        SlotsMethodT<Owner, Args...> probe(receiver, method);
        for (Connection* c = this->m_connections.m_head; c; c = c->m_signalNext) {
            if (c->m_method->IsEqualTo(&probe)) {
                SignalList<mt_policy>::Unlink(this->m_connections, c);
                SlotsList<mt_policy>::Unlink(c->m_target->m_connections, c);
                c->m_method->ReleaseFromConnection(c->m_target);
                delete c;
                return;
            }
        }
    }

    // Emits: calls every connected, enabled slot in connection order. The slots are taken
    // from a snapshot made first, so that nothing a slot does to this signal (even destroying
    // it) disturbs the emission.
    void operator()(Args... args) {
        int count = 0;
        for (Connection* c = this->m_connections.m_head; c; c = c->m_signalNext) ++count;
        if (count == 0) return;

        const int kLocalSlots = 8;
        Slot* local[kLocalSlots];
        Slot** snapshot = count <= kLocalSlots ? local : new Slot*[count];
        int n = 0;
        for (Connection* c = this->m_connections.m_head; c; c = c->m_signalNext) {
            snapshot[n] = static_cast<Slot*>(c->m_method);
            snapshot[n]->AddRef();
            ++n;
        }

        // From here on only the snapshot is touched: the signal may be gone.
        for (int i = 0; i < n; ++i) snapshot[i]->Invoke(args...);
        for (int i = 0; i < n; ++i) snapshot[i]->Release();
        if (snapshot != local) delete[] snapshot;
    }
};

} // namespace SigSlot
} // namespace lPrivate

template <class mt_policy = lPrivate::SigSlot::SingleThreaded>
class lSignal0 final : public lPrivate::SigSlot::SignalT<mt_policy> {
public:
    constexpr lSignal0() = default;
};

template <typename A1, class mt_policy = lPrivate::SigSlot::SingleThreaded>
class lSignal1 final : public lPrivate::SigSlot::SignalT<mt_policy, A1> {
public:
    constexpr lSignal1() = default;
};

template <typename A1, typename A2, class mt_policy = lPrivate::SigSlot::SingleThreaded>
class lSignal2 final : public lPrivate::SigSlot::SignalT<mt_policy, A1, A2> {
public:
    constexpr lSignal2() = default;
};

template <typename A1, typename A2, typename A3, class mt_policy = lPrivate::SigSlot::SingleThreaded>
class lSignal3 final : public lPrivate::SigSlot::SignalT<mt_policy, A1, A2, A3> {
public:
    constexpr lSignal3() = default;
};

// Base of every receiver: the connections whose slots belong to it, in connection order.
// Destroying it removes them from their signals.
template <class mt_policy>
class lHasSlots : public mt_policy {
public:
    typedef lPrivate::SigSlot::Connection<mt_policy> Connection;

    lPrivate::SigSlot::ConnectionList<mt_policy> m_connections;

    constexpr lHasSlots() = default;
    // Connections belong to one receiver: a copy starts without any, and assigning leaves the
    // connections of the assigned-to receiver as they are.
    lHasSlots(const lHasSlots&) : mt_policy() {}
    lHasSlots& operator=(const lHasSlots&) { return *this; }

    ~lHasSlots() {
        Connection* c = m_connections.m_head;
        while (c) {
            Connection* next = c->m_slotsNext;
            c->m_method->m_bEnabled = false;
            c->m_signal->SlotDisconnect(c);
            c = next;
        }
        m_connections.m_head = nullptr;
        m_connections.m_tail = nullptr;
        // Slots disconnected earlier in an emission that is still running must not be called
        // on this receiver either.
        lPrivate::SigSlot::SlotsMethodBase::DisableDetached(static_cast<const void*>(this));
    }
};

} // namespace Tarko_lib
