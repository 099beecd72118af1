// Signals and slots: emission order and arguments, disconnection, destruction of either side,
// and everything a slot may do to the signal and its receivers while an emission runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/lsigslot.h"
#include "tarko/platform/lmemory.h"

using namespace Tarko_lib;

namespace {

int LiveBlocks() { return memStats.numAllocs; }

// A connection is linked into two lists at once, its signal's and its receiver's. This walks the
// signal's, through m_signalNext; CountReceiverLinks walks the other, through m_slotsNext.
template <class List>
int CountSignalLinks(const List& list) {
    int n = 0;
    for (auto* c = list.m_head; c; c = c->m_signalNext) ++n;
    return n;
}

template <class List>
int CountReceiverLinks(const List& list) {
    int n = 0;
    for (auto* c = list.m_head; c; c = c->m_slotsNext) ++n;
    return n;
}

// Records every call with its arguments.
class Recorder : public lHasSlots<> {
public:
    explicit Recorder(std::string* log, const char* name) : m_log(log), m_name(name) {}

    void On0() { Add("0"); }
    void On1(int a) { Add("1(" + std::to_string(a) + ")"); }
    void Other1(int a) { Add("other(" + std::to_string(a) + ")"); }
    void On2(int a, int b) { Add("2(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    void On3(float a, int b, int c) {
        Add("3(" + std::to_string((int)(a * 10)) + "," + std::to_string(b) + "," + std::to_string(c) + ")");
    }
    void OnFlags(bool a, bool b, bool c) { Add(std::string("flags(") + (a ? "T" : "F") + (b ? "T" : "F") + (c ? "T" : "F") + ")"); }

private:
    void Add(const std::string& what) {
        if (!m_log->empty()) *m_log += " ";
        *m_log += m_name + "." + what;
    }
    // Not owned, and it has to outlive the recorder. Recorders of one test share the string, which
    // is how the order of calls across receivers becomes visible.
    std::string* m_log;
    std::string m_name;
};

// Tests that call AllFreed put their signals and receivers in an inner block and call it after
// that block, when the destructors have finished. A connection still allocated then shows as a
// difference from m_baseBlocks.
class SigSlotTest : public ::testing::Test {
protected:
    void SetUp() override { m_baseBlocks = LiveBlocks(); }
    bool AllFreed() const { return LiveBlocks() == m_baseBlocks; }
    int m_baseBlocks = 0;
};

TEST_F(SigSlotTest, EmitsToSlotsInConnectionOrderForEveryArity) {
    {
        std::string log;
        Recorder a(&log, "a");
        Recorder b(&log, "b");

        lSignal0<> s0;
        lSignal1<int> s1;
        lSignal2<int, int> s2;
        lSignal3<float, int, int> s3;
        lSignal3<bool, bool, bool> flags;

        // Nothing connected: nothing called, nothing allocated.
        const int before = LiveBlocks();
        s1(5);
        EXPECT_EQ(before, LiveBlocks());
        EXPECT_EQ("", log);

        // b goes first although a was constructed first, so the log proves connection order, not
        // order of construction.
        s0.Connect(&b, &Recorder::On0);
        s0.Connect(&a, &Recorder::On0);
        s1.Connect(&a, &Recorder::On1);
        s1.Connect(&b, &Recorder::On1);   // same member, another receiver
        s1.Connect(&a, &Recorder::Other1);  // another member, same receiver
        s1.Connect(&a, &Recorder::On1);   // duplicate: ignored
        s2.Connect(&a, &Recorder::On2);
        s3.Connect(&b, &Recorder::On3);
        flags.Connect(&a, &Recorder::OnFlags);
        EXPECT_EQ(3, CountSignalLinks(s1.m_connections));
        // One each on s0, s2 and flags and two on s1; the duplicate adds no link, and s3 is
        // connected to b.
        EXPECT_EQ(5, CountReceiverLinks(a.m_connections));

        s0();
        s1(7);
        s2(1, 2);
        s3(1.5f, 3, 4);
        flags(true, false, true);
        EXPECT_EQ("b.0 a.0 a.1(7) b.1(7) a.other(7) a.2(1,2) b.3(15,3,4) a.flags(TFT)", log);

        // Emitting many slots (more than fit in a small snapshot) keeps the order too.
        std::vector<Recorder*> many;
        lSignal1<int> wide;
        std::string wideLog;
        std::string expected;
        for (int i = 0; i < 20; ++i) {
            many.push_back(new Recorder(&wideLog, ("r" + std::to_string(i)).c_str()));
            wide.Connect(many.back(), &Recorder::On1);
            expected += (i ? " r" : "r") + std::to_string(i) + ".1(9)";
        }
        wide(9);
        EXPECT_EQ(expected, wideLog);
        // The receivers die while wide is alive, so each must unlink itself from it before wide is
        // destroyed at the end of the block.
        for (Recorder* r : many) delete r;
    }
    EXPECT_TRUE(AllFreed());
}

TEST_F(SigSlotTest, DisconnectRemovesOnlyThatSlot) {
    {
        std::string log;
        Recorder a(&log, "a");
        Recorder b(&log, "b");
        Recorder stranger(&log, "x");
        lSignal1<int> s;
        s.Connect(&a, &Recorder::On1);
        s.Connect(&a, &Recorder::Other1);
        s.Connect(&b, &Recorder::On1);

        s.Disconnect(&a, &Recorder::On1);
        s.Disconnect(&stranger, &Recorder::On1);  // never connected: nothing changes
        s.Disconnect(&b, &Recorder::Other1);
        s(1);
        EXPECT_EQ("a.other(1) b.1(1)", log);
        EXPECT_EQ(1, CountReceiverLinks(a.m_connections));
        EXPECT_EQ(2, CountSignalLinks(s.m_connections));

        // A disconnected slot can be connected again; it goes to the end.
        s.Connect(&a, &Recorder::On1);
        log.clear();
        s(2);
        EXPECT_EQ("a.other(2) b.1(2) a.1(2)", log);
    }
    EXPECT_TRUE(AllFreed());
}

TEST_F(SigSlotTest, DestroyingEitherSideRemovesItsConnections) {
    {
        std::string log;
        lSignal1<int> s1;
        lSignal0<> s0;
        Recorder keep(&log, "k");
        s1.Connect(&keep, &Recorder::On1);
        {
            Recorder gone(&log, "g");
            s1.Connect(&gone, &Recorder::On1);
            s1.Connect(&gone, &Recorder::Other1);
            s0.Connect(&gone, &Recorder::On0);
            // keep joins s0 after gone, so gone's destruction removes the head there, while in s1
            // it removes the two links behind keep.
            s0.Connect(&keep, &Recorder::On0);
        }
        EXPECT_EQ(1, CountSignalLinks(s1.m_connections));
        EXPECT_EQ(1, CountSignalLinks(s0.m_connections));
        s1(3);
        s0();
        EXPECT_EQ("k.1(3) k.0", log);

        Recorder late(&log, "l");
        {
            lSignal2<int, int> temporary;
            temporary.Connect(&late, &Recorder::On2);
            temporary.Connect(&keep, &Recorder::On2);
            EXPECT_EQ(3, CountReceiverLinks(keep.m_connections));
        }
        // The receivers lost exactly the dead signal's connections; destroying them later
        // touches nothing of it.
        EXPECT_EQ(nullptr, late.m_connections.m_head);
        // A tail still pointing at the freed connection would not show in a walk from the head.
        EXPECT_EQ(nullptr, late.m_connections.m_tail);
        EXPECT_EQ(2, CountReceiverLinks(keep.m_connections));
    }
    EXPECT_TRUE(AllFreed());
}

// A receiver whose slots are declared in its base, with another base in front so that the
// receiver's address and its base's differ.
struct Padding {
    virtual ~Padding() {}
    int m_padding = 0;
};
class Screen : public Padding, public Recorder {
public:
    explicit Screen(std::string* log) : Recorder(log, "s") {}
    // Adds 100 so that the shared On1 text tells the two slots apart: 1 is logged as 101.
    void Own1(int a) { On1(a + 100); }
};

TEST_F(SigSlotTest, OneReceiverAndMemberMakeOneSlotWhateverPointerNamesThem) {
    {
        std::string log;
        Screen screen(&log);
        Recorder* base = &screen;
        // Checks the premise of this test. Without the casts to void*, &screen would convert to
        // Recorder* and the two would compare equal.
        ASSERT_NE(static_cast<void*>(base), static_cast<void*>(&screen));
        lSignal1<int> s;

        s.Connect(&screen, &Recorder::On1);
        s.Connect(base, &Recorder::On1);
        s.Connect(&screen, &Screen::Own1);
        s(1);
        EXPECT_EQ("s.1(1) s.1(101)", log);
        EXPECT_EQ(2, CountSignalLinks(s.m_connections));

        // Disconnected through the other pointer type, in either direction.
        s.Disconnect(base, &Recorder::On1);
        log.clear();
        s(2);
        EXPECT_EQ("s.1(102)", log);
        s.Connect(base, &Recorder::On1);
        s.Disconnect(&screen, &Recorder::On1);
        log.clear();
        s(3);
        EXPECT_EQ("s.1(103)", log);
        EXPECT_EQ(1, CountReceiverLinks(screen.m_connections));
    }
    EXPECT_TRUE(AllFreed());
}

// Connections belong to one signal and one receiver: copies start without any.
TEST_F(SigSlotTest, CopiesStartUnconnected) {
    {
        std::string log;
        Recorder original(&log, "o");
        lSignal1<int> s;
        s.Connect(&original, &Recorder::On1);
        {
            Recorder copy(original);
            EXPECT_EQ(nullptr, copy.m_connections.m_head);
            lSignal1<int> signalCopy(s);
            EXPECT_EQ(nullptr, signalCopy.m_connections.m_head);
            signalCopy.Connect(&copy, &Recorder::On1);
            // Assignment must neither drop the connection s has nor take over signalCopy's. The
            // count of 1 would also fit a takeover; the emission after the block settles it,
            // because copy is gone by then and original alone can answer.
            s = signalCopy;
            EXPECT_EQ(1, CountSignalLinks(s.m_connections));
        }
        s(4);
        EXPECT_EQ("o.1(4)", log);
    }
    EXPECT_TRUE(AllFreed());
}

TEST_F(SigSlotTest, ConnectingANullReceiverAsserts) {
    lSignal0<> s;
    Recorder* none = nullptr;
    // EXPECT_DEATH runs the statement in a child process and matches its error output against the
    // text, so the assertion does not end the test run.
    EXPECT_DEATH(s.Connect(none, &Recorder::On0), "Cannot connect a null receiver");
}

// Re-entrancy: a signal with four connections, r0.A, r1.A, r1.B, r2.A, whose slots may act on
// the signal and the receivers while an emission runs.
struct Harness;

// A receiver whose slot A can be made to act in mid-emission. The action is kept in the harness,
// outside the actor, so it stays valid while it deletes the actor that called it.
class Actor : public lHasSlots<> {
public:
    Actor(Harness* harness, int id) : m_harness(harness), m_id(id) {}
    void A(int value);
    void B(int value);

private:
    Harness* m_harness;
    int m_id;
};

// Owns the signal and the actors through raw pointers, so that an action can delete either at a
// chosen moment of the emission. A deleted one is set to null: that lets the destructor, or an
// action that runs a second time, delete again without effect.
struct Harness {
    lSignal1<int>* signal = new lSignal1<int>;
    Actor* actors[3];
    std::string log;
    std::function<void(Harness&, int value)> onA[3];

    Harness() {
        for (int i = 0; i < 3; ++i) actors[i] = new Actor(this, i);
        signal->Connect(actors[0], &Actor::A);
        signal->Connect(actors[1], &Actor::A);
        signal->Connect(actors[1], &Actor::B);
        signal->Connect(actors[2], &Actor::A);
    }
    ~Harness() {
        delete signal;
        for (Actor* a : actors) delete a;
    }
    void Note(int id, const char* slot) {
        if (!log.empty()) log += " ";
        log += std::to_string(id) + slot;
    }
    void DestroyActor(int i) {
        delete actors[i];
        actors[i] = nullptr;
    }
    void DestroySignal() {
        delete signal;
        signal = nullptr;
    }
};

// Nothing of the receiver is touched after the action: it may have destroyed it.
void Actor::A(int value) {
    Harness* harness = m_harness;
    int id = m_id;
    harness->Note(id, "A");
    if (harness->onA[id]) harness->onA[id](*harness, value);
}

void Actor::B(int) { m_harness->Note(m_id, "B"); }

// One action, installed for both emissions of a fresh harness; the first passes 1, the second 3.
// The two strings are the logs expected from them.
struct ReentrancyCase {
    const char* name;
    int actor;  // whose slot A acts
    std::function<void(Harness&, int value)> action;
    const char* firstEmission;
    const char* secondEmission;  // null when the signal is gone
};

TEST_F(SigSlotTest, SlotsMayChangeConnectionsAndDestroyEitherSideDuringEmission) {
    // The expected logs hold these rules: an emission calls the slots connected when it began, so
    // a slot added meanwhile waits for the next one and a removed one is still called this time. A
    // destroyed receiver is skipped, whichever slots it had left. Destroying the signal does not
    // stop the emission that is running.
    const ReentrancyCase cases[] = {
        {"connect another slot", 0, [](Harness& h, int) { h.signal->Connect(h.actors[2], &Actor::B); },
         "0A 1A 1B 2A", "0A 1A 1B 2A 2B"},
        {"disconnect itself", 1, [](Harness& h, int) { h.signal->Disconnect(h.actors[1], &Actor::A); },
         "0A 1A 1B 2A", "0A 1B 2A"},
        {"disconnect a later slot", 0, [](Harness& h, int) { h.signal->Disconnect(h.actors[1], &Actor::B); },
         "0A 1A 1B 2A", "0A 1A 2A"},
        {"destroy a later receiver", 0, [](Harness& h, int) { h.DestroyActor(1); }, "0A 2A", "0A 2A"},
        {"destroy its own receiver", 1, [](Harness& h, int) { h.DestroyActor(1); }, "0A 1A 2A", "0A 2A"},
        {"destroy an earlier receiver", 2, [](Harness& h, int) { h.DestroyActor(0); }, "0A 1A 1B 2A", "1A 1B 2A"},
        {"destroy the signal", 0, [](Harness& h, int) { h.DestroySignal(); }, "0A 1A 1B 2A", nullptr},
        {"emit again", 0,
         [](Harness& h, int value) {
             // The inner emission runs in full before the outer goes on with 1A. The test for 1
             // stops the recursion, since the inner call passes 2, and keeps the second emission,
             // with 3, from nesting.
             if (value == 1) (*h.signal)(2);
         },
         "0A 0A 1A 1B 2A 1A 1B 2A", "0A 1A 1B 2A"},
        {"disconnect a later slot, then destroy its receiver", 0,
         [](Harness& h, int) {
             // Once disconnected, the slot is no longer in the receiver's list, yet the running
             // emission must still learn that the receiver died; otherwise 1B would be called on a
             // deleted object.
             h.signal->Disconnect(h.actors[1], &Actor::B);
             h.DestroyActor(1);
         },
         "0A 2A", "0A 2A"},
        {"destroy the signal, then a later receiver", 0,
         [](Harness& h, int) {
             // With the signal gone, the receiver has no connections left when it dies, and 1A and
             // 1B must be skipped all the same.
             h.DestroySignal();
             h.DestroyActor(1);
         },
         "0A 2A", nullptr},
        {"connect another slot, then destroy its receiver", 0,
         [](Harness& h, int) {
             // The action runs again in the second emission, when actor 2 is gone, and Connect
             // asserts on a null receiver.
             if (!h.actors[2]) return;
             h.signal->Connect(h.actors[2], &Actor::B);
             h.DestroyActor(2);
         },
         "0A 1A 1B", "0A 1A 1B"},
    };

    for (const ReentrancyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first;
        std::string second = "(no signal)";
        // The logs are copied in between the two counts, and with room for 64 characters that copy
        // needs no new block; the longest one expected has 23.
        first.reserve(64);  // allocated before counting
        second.reserve(64);
        bool receiversUnlinked = true;
        const int before = LiveBlocks();
        {
            Harness h;
            h.onA[c.actor] = c.action;
            (*h.signal)(1);
            first = h.log;
            h.log.clear();
            if (h.signal) {
                (*h.signal)(3);
                second = h.log;
            } else {
                // Without a signal, surviving receivers must have empty lists; a link left here
                // would belong to the dead signal.
                for (Actor* a : h.actors)
                    if (a && a->m_connections.m_head) receiversUnlinked = false;
            }
        }
        // Read after the harness is destroyed and before the checks, which may allocate for their
        // messages.
        const int after = LiveBlocks();
        EXPECT_EQ(c.firstEmission, first);
        EXPECT_EQ(c.secondEmission ? c.secondEmission : "(no signal)", second);
        EXPECT_TRUE(receiversUnlinked);
        // Every connection, slot object and snapshot is gone with the signal and receivers.
        EXPECT_EQ(before, after);
    }
}

} // namespace
