// OS threads and message queues: threads start parked, queues keep order and bound their
// depth, and cancelling wakes a thread out of any wait and returns only once it has ended.
#include <gtest/gtest.h>

#include <atomic>

#include "sdk/os.h"

namespace {

struct Counter {
    std::atomic<int> runs{0};
    std::atomic<int> unwound{0};
};

// Counts an unwinding through its destructor.
struct UnwindMark {
    explicit UnwindMark(Counter* c) : m_c(c) {}
    ~UnwindMark() { ++m_c->unwound; }
    Counter* m_c;
};

void* countRun(void* arg) {
    ++((Counter*)arg)->runs;
    return (void*)0x1234;
}

TEST(OSThread, CreatedParkedUntilResumedAndJoinGivesTheResult) {
    Counter c;
    OSThread t = {};
    ASSERT_TRUE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 20, 0));
    EXPECT_EQ(OSGetThreadPriority(&t), 20);
    for (int i = 0; i < 50; ++i) OSYieldThread();
    EXPECT_EQ(c.runs.load(), 0);
    EXPECT_FALSE(OSIsThreadTerminated(&t));
    EXPECT_EQ(OSResumeThread(&t), 1);
    void* val = nullptr;
    ASSERT_TRUE(OSJoinThread(&t, &val));
    EXPECT_EQ(val, (void*)0x1234);
    EXPECT_EQ(c.runs.load(), 1);
    EXPECT_TRUE(OSIsThreadTerminated(&t));
    // The record can be used again.
    ASSERT_TRUE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 8, 0));
    OSResumeThread(&t);
    ASSERT_TRUE(OSJoinThread(&t, nullptr));
    EXPECT_EQ(c.runs.load(), 2);
}

TEST(OSThread, RefusesBadArgumentsAndALiveRecord) {
    Counter c;
    OSThread t = {};
    EXPECT_FALSE(OSCreateThread(&t, nullptr, &c, nullptr, 4096, 8, 0));
    EXPECT_FALSE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 32, 0));
    EXPECT_FALSE(OSCreateThread(&t, countRun, &c, nullptr, 4096, -1, 0));
    ASSERT_TRUE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 8, 0));
    EXPECT_FALSE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 8, 0));
    OSCancelThread(&t);
    EXPECT_EQ(c.runs.load(), 0) << "a thread cancelled while parked never runs its function";
    OSThread never = {};
    EXPECT_FALSE(OSJoinThread(&never, nullptr));
    OSCancelThread(&never);  // nothing to do
}

TEST(OSMessageQueue, KeepsOrderAndBoundsItsDepthWithoutBlocking) {
    OSMessage ring[3];
    OSMessageQueue q;
    OSInitMessageQueue(&q, ring, 3);
    OSMessage m = nullptr;
    EXPECT_FALSE(OSReceiveMessage(&q, &m, OS_MESSAGE_NOBLOCK));
    for (intptr_t i = 1; i <= 3; ++i) EXPECT_TRUE(OSSendMessage(&q, (OSMessage)i, OS_MESSAGE_NOBLOCK));
    EXPECT_FALSE(OSSendMessage(&q, (OSMessage)4, OS_MESSAGE_NOBLOCK));
    // Around the ring's end several times.
    for (intptr_t i = 1; i <= 10; ++i) {
        ASSERT_TRUE(OSReceiveMessage(&q, &m, OS_MESSAGE_NOBLOCK));
        EXPECT_EQ((intptr_t)m, i);
        EXPECT_TRUE(OSSendMessage(&q, (OSMessage)(i + 3), OS_MESSAGE_NOBLOCK));
    }
}

struct Pipe {
    OSMessage ring[2];
    OSMessageQueue q;
    int count = 0;
};

struct Producer {
    Pipe* pipe;
    intptr_t base;
};

void* produce(void* arg) {
    Producer* p = (Producer*)arg;
    for (intptr_t i = 1; i <= p->pipe->count; ++i) OSSendMessage(&p->pipe->q, (OSMessage)(p->base + i), OS_MESSAGE_BLOCK);
    return nullptr;
}

TEST(OSMessageQueue, BlockingSendAndReceiveCarryEveryMessageInOrderBetweenThreads) {
    Pipe p;
    p.count = 2000;
    OSInitMessageQueue(&p.q, p.ring, 2);
    OSThread threads[2] = {};
    Producer producers[2] = {{&p, 0}, {&p, 100000}};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(OSCreateThread(&threads[k], produce, &producers[k], nullptr, 4096, 8, 0));
        OSResumeThread(&threads[k]);
    }
    // Two producers: each one's messages arrive in its own order, and all of them arrive.
    intptr_t last[2] = {0, 0};
    for (int i = 0; i < 2 * p.count; ++i) {
        OSMessage m = nullptr;
        ASSERT_TRUE(OSReceiveMessage(&p.q, &m, OS_MESSAGE_BLOCK));
        intptr_t v = (intptr_t)m;
        int k = v > 100000 ? 1 : 0;
        ASSERT_EQ(v - producers[k].base, last[k] + 1);
        last[k] = v - producers[k].base;
    }
    for (OSThread& t : threads) EXPECT_TRUE(OSJoinThread(&t, nullptr));
    EXPECT_EQ(last[0], p.count);
    EXPECT_EQ(last[1], p.count);
    OSMessage m = nullptr;
    EXPECT_FALSE(OSReceiveMessage(&p.q, &m, OS_MESSAGE_NOBLOCK));
}

// Waits in one of the ways a worker can wait, with a mark that counts the unwinding.
struct Waiter {
    Counter c;
    OSMessage ring[1];
    OSMessageQueue q;
    int how = 0;
};

void* waitSomehow(void* arg) {
    Waiter* w = (Waiter*)arg;
    UnwindMark mark(&w->c);
    ++w->c.runs;
    OSMessage m = nullptr;
    switch (w->how) {
    case 0: OSReceiveMessage(&w->q, &m, OS_MESSAGE_BLOCK); break;
    case 1:
        OSSendMessage(&w->q, (OSMessage)1, OS_MESSAGE_BLOCK);
        OSSendMessage(&w->q, (OSMessage)2, OS_MESSAGE_BLOCK);
        break;
    case 2: OSSuspendThread(OSGetCurrentThread()); break;
    case 3:
        // Busy: leaves at its next call.
        for (;;) OSYieldThread();
    case 4: OSCancelThread(OSGetCurrentThread()); break;
    }
    // Reached only when the wait ended some other way.
    w->c.runs += 100;
    return nullptr;
}

TEST(OSThread, CancelWakesEveryKindOfWaitUnwindsAndReturnsOnceTheThreadHasEnded) {
    const char* kinds[] = {"blocking receive", "blocking send", "self-suspend", "busy", "self-cancel"};
    for (int how = 0; how < 5; ++how) {
        SCOPED_TRACE(kinds[how]);
        Waiter w;
        w.how = how;
        OSInitMessageQueue(&w.q, w.ring, 1);
        OSThread t = {};
        ASSERT_TRUE(OSCreateThread(&t, waitSomehow, &w, nullptr, 4096, 12, OS_THREAD_ATTR_DETACH));
        OSResumeThread(&t);
        while (w.c.runs.load() == 0) OSYieldThread();
        for (int i = 0; i < 20; ++i) OSYieldThread();
        OSCancelThread(&t);
        // Nothing of the thread runs any more: its stack was unwound before the call returned.
        EXPECT_EQ(w.c.unwound.load(), 1);
        EXPECT_EQ(w.c.runs.load(), 1);
        EXPECT_TRUE(OSIsThreadTerminated(&t));
        EXPECT_EQ(t.host, nullptr);
    }
}

TEST(OSThread, ADetachedThreadThatReturnsIsGoneByItself) {
    Counter c;
    OSThread t = {};
    ASSERT_TRUE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 8, OS_THREAD_ATTR_DETACH));
    OSResumeThread(&t);
    EXPECT_FALSE(OSJoinThread(&t, nullptr));
    while (!OSIsThreadTerminated(&t)) OSYieldThread();
    EXPECT_EQ(c.runs.load(), 1);
    OSCancelThread(&t);  // ended already: nothing to do
    ASSERT_TRUE(OSCreateThread(&t, countRun, &c, nullptr, 4096, 8, 0));
    OSDetachThread(&t);
    OSResumeThread(&t);
    while (!OSIsThreadTerminated(&t)) OSYieldThread();
    EXPECT_EQ(c.runs.load(), 2);
}

void* resumeOther(void* arg) {
    // Resumed only by the main thread; parks again itself, then runs once more.
    Counter* c = (Counter*)arg;
    ++c->runs;
    OSSuspendThread(OSGetCurrentThread());
    ++c->runs;
    return nullptr;
}

TEST(OSThread, ASuspendedThreadRunsOnWhenResumed) {
    Counter c;
    OSThread t = {};
    ASSERT_TRUE(OSCreateThread(&t, resumeOther, &c, nullptr, 4096, 8, 0));
    OSResumeThread(&t);
    // Resuming answers the count before: 1 once the thread has parked itself.
    while (OSResumeThread(&t) != 1) OSYieldThread();
    EXPECT_TRUE(OSJoinThread(&t, nullptr));
    EXPECT_EQ(c.runs.load(), 2);
}

} // namespace

namespace {

struct Shared {
    long counter = 0;  // guarded by the interrupt lock alone
    int rounds = 0;
};

void* countUnderTheLock(void* arg) {
    Shared* s = (Shared*)arg;
    for (int i = 0; i < s->rounds; ++i) {
        BOOL outer = OSDisableInterrupts();
        BOOL inner = OSDisableInterrupts();  // nested, as callbacks under the lock do
        ++s->counter;
        OSRestoreInterrupts(inner);
        OSRestoreInterrupts(outer);
    }
    return nullptr;
}

TEST(OSThread, TheInterruptLockExcludesEveryOtherThread) {
    Shared s;
    s.rounds = 20000;
    OSThread threads[3] = {};
    for (OSThread& t : threads) {
        ASSERT_TRUE(OSCreateThread(&t, countUnderTheLock, &s, nullptr, 4096, 8, 0));
        OSResumeThread(&t);
    }
    countUnderTheLock(&s);
    for (OSThread& t : threads) ASSERT_TRUE(OSJoinThread(&t, nullptr));
    EXPECT_EQ(s.counter, 4L * s.rounds);
}

} // namespace
