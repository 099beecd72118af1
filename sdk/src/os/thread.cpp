// OS threads and message queues on host threads. See os.h for the rules.
//
// One lock guards every thread record and every queue, and one condition variable is broadcast
// at every change that could end a wait: a handful of threads share it, and waits are rare
// (a frame's worth of messages per retrace), so the simplicity is worth more than the wake-ups.
// The interrupt lock may be held while this lock is taken (callbacks use non-blocking queue
// calls), never the other way round.
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>

#include "host_internal.h"
#include "sdk/os.h"

struct OSThreadHost {
    pthread_t thread;
    OSThreadFunc func;
    void* param;
    bool cancel;  // asked to leave
    bool ended;   // the function returned or was left
    bool joining; // someone joins the host thread; it frees this record afterwards
    bool idle;    // waiting, and nothing has changed since it began to
    OSThreadHost* next;  // in the list of live threads
};

namespace {

pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t s_changed = PTHREAD_COND_INITIALIZER;

struct Lock {
    Lock() { pthread_mutex_lock(&s_lock); }
    ~Lock() { pthread_mutex_unlock(&s_lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

// Thrown inside a cancelled thread to unwind it back to its start routine.
struct Cancelled {};

// The threads of ours whose function has not ended, and how many of them are idle: waiting,
// with nothing changed since they began to wait (see sdkhost::internal::settleThreads).
OSThreadHost* s_live = nullptr;
int s_liveCount = 0;
int s_idleCount = 0;

// Something a waiting thread may be waiting for has changed: every waiter is busy again until
// it has looked.
void notifyLocked() {
    for (OSThreadHost* h = s_live; h; h = h->next) h->idle = false;
    s_idleCount = 0;
    pthread_cond_broadcast(&s_changed);
}

void unlinkLocked(OSThreadHost* h) {
    for (OSThreadHost** link = &s_live; *link; link = &(*link)->next) {
        if (*link == h) {
            *link = h->next;
            --s_liveCount;
            if (h->idle) --s_idleCount;
            h->idle = false;
            return;
        }
    }
}

// One wait on the condition. A thread of ours counts as idle until something changes.
void condWaitLocked(OSThread* self) {
    OSThreadHost* h = self->host;
    if (h && !h->idle && !h->ended) {
        h->idle = true;
        ++s_idleCount;
        pthread_cond_broadcast(&s_changed);  // someone may be settling
    }
    pthread_cond_wait(&s_changed, &s_lock);
}

thread_local OSThread* tl_current = nullptr;
thread_local OSThread tl_default = {OS_THREAD_STATE_RUNNING, 0, 0, 16, nullptr, nullptr};

OSThread* current() { return tl_current ? tl_current : &tl_default; }

// The points where a thread of ours may be parked or made to leave. Called with the lock held.
void checkpointLocked(OSThread* self) {
    OSThreadHost* h = self->host;
    if (!h || self == &tl_default) return;
    while (self->suspend > 0 && !h->cancel) {
        self->state = OS_THREAD_STATE_READY;
        condWaitLocked(self);
    }
    self->state = OS_THREAD_STATE_RUNNING;
    if (h->cancel) throw Cancelled();
}

// Waits for a change. A thread of ours may be cancelled while it waits.
void waitLocked(OSThread* self) {
    if (self != &tl_default) self->state = OS_THREAD_STATE_WAITING;
    condWaitLocked(self);
    if (self != &tl_default) self->state = OS_THREAD_STATE_RUNNING;
    checkpointLocked(self);
}

// The record no longer stands for a host thread. Called with the lock held.
void releaseLocked(OSThread* t) {
    free(t->host);
    t->host = nullptr;
    t->state = 0;
    notifyLocked();
}

void* start(void* arg) {
    OSThread* t = (OSThread*)arg;
    tl_current = t;
    // The name shows in debuggers and lets tests count the threads still alive.
    pthread_setname_np(pthread_self(), "os-thread");
    void* val = nullptr;
    try {
        {
            Lock lock;
            checkpointLocked(t);
        }
        val = t->host->func(t->host->param);
    } catch (const Cancelled&) {
    }
    Lock lock;
    t->val = val;
    t->state = OS_THREAD_STATE_MORIBUND;
    t->host->ended = true;
    unlinkLocked(t->host);
    // A detached thread that nobody is joining is gone as soon as it ends.
    if ((t->attr & OS_THREAD_ATTR_DETACH) && !t->host->joining) {
        pthread_detach(pthread_self());
        releaseLocked(t);
    }
    notifyLocked();
    return nullptr;
}

// Waits until the record's host thread has ended and been joined. Called without the lock.
void reap(OSThread* t) {
    OSThreadHost* h = nullptr;
    {
        Lock lock;
        h = t->host;
        if (!h) return;
        if (h->joining) {
            while (t->host == h) pthread_cond_wait(&s_changed, &s_lock);
            return;
        }
        h->joining = true;
    }
    pthread_join(h->thread, nullptr);
    Lock lock;
    releaseLocked(t);
}

} // namespace

extern "C" {

BOOL OSCreateThread(OSThread* thread, OSThreadFunc func, void* param, void*, u32, s32 priority, u16 attr) {
    if (!thread || !func || priority < 0 || priority > 31) return FALSE;
    OSThreadHost* h = (OSThreadHost*)calloc(1, sizeof *h);
    if (!h) return FALSE;
    h->func = func;
    h->param = param;
    Lock lock;
    if (thread->host) {
        free(h);
        return FALSE;
    }
    thread->state = OS_THREAD_STATE_READY;
    thread->attr = attr;
    thread->suspend = 1;
    thread->priority = priority;
    thread->val = nullptr;
    thread->host = h;
    if (pthread_create(&h->thread, nullptr, start, thread) != 0) {
        thread->host = nullptr;
        thread->state = 0;
        free(h);
        return FALSE;
    }
    h->next = s_live;
    s_live = h;
    ++s_liveCount;
    return TRUE;
}

s32 OSResumeThread(OSThread* thread) {
    Lock lock;
    s32 before = thread->suspend;
    if (thread->suspend > 0 && --thread->suspend == 0) notifyLocked();
    return before;
}

s32 OSSuspendThread(OSThread* thread) {
    OSThread* self = current();
    Lock lock;
    s32 before = thread->suspend++;
    if (thread == self) checkpointLocked(self);
    return before;
}

void OSCancelThread(OSThread* thread) {
    if (!thread) return;
    if (thread == current() && thread->host) {
        Lock lock;
        thread->host->cancel = true;
        throw Cancelled();
    }
    {
        Lock lock;
        if (!thread->host) return;
        thread->host->cancel = true;
        notifyLocked();
    }
    reap(thread);
}

void OSDetachThread(OSThread* thread) {
    if (!thread) return;
    Lock lock;
    thread->attr |= OS_THREAD_ATTR_DETACH;
    OSThreadHost* h = thread->host;
    if (h && h->ended && !h->joining) {
        pthread_detach(h->thread);
        releaseLocked(thread);
    }
}

BOOL OSJoinThread(OSThread* thread, void** val) {
    if (!thread) return FALSE;
    OSThread* self = current();
    {
        Lock lock;
        if (!thread->host || (thread->attr & OS_THREAD_ATTR_DETACH)) return FALSE;
        while (thread->host && !thread->host->ended) waitLocked(self);
        if (val) *val = thread->val;
    }
    reap(thread);
    return TRUE;
}

BOOL OSIsThreadTerminated(OSThread* thread) {
    Lock lock;
    return thread->state == 0 || thread->state == OS_THREAD_STATE_MORIBUND ? TRUE : FALSE;
}

OSThread* OSGetCurrentThread(void) { return current(); }

s32 OSGetThreadPriority(OSThread* thread) {
    Lock lock;
    return thread->priority;
}

void OSYieldThread(void) {
    {
        Lock lock;
        checkpointLocked(current());
    }
    sched_yield();
}

void OSInitMessageQueue(OSMessageQueue* mq, OSMessage* msgArray, s32 msgCount) {
    Lock lock;
    mq->msgArray = msgArray;
    mq->msgCount = msgCount > 0 ? msgCount : 0;
    mq->firstIndex = 0;
    mq->usedCount = 0;
}

BOOL OSSendMessage(OSMessageQueue* mq, OSMessage msg, s32 flags) {
    OSThread* self = current();
    Lock lock;
    checkpointLocked(self);
    while (mq->usedCount >= mq->msgCount) {
        if (!(flags & OS_MESSAGE_BLOCK) || mq->msgCount == 0) return FALSE;
        waitLocked(self);
    }
    mq->msgArray[(mq->firstIndex + mq->usedCount) % mq->msgCount] = msg;
    ++mq->usedCount;
    notifyLocked();
    return TRUE;
}

BOOL OSReceiveMessage(OSMessageQueue* mq, OSMessage* msg, s32 flags) {
    OSThread* self = current();
    Lock lock;
    checkpointLocked(self);
    while (mq->usedCount == 0) {
        if (!(flags & OS_MESSAGE_BLOCK)) return FALSE;
        waitLocked(self);
    }
    if (msg) *msg = mq->msgArray[mq->firstIndex];
    mq->firstIndex = (mq->firstIndex + 1) % mq->msgCount;
    --mq->usedCount;
    notifyLocked();
    return TRUE;
}

void LCEnable(void) {}
void LCDisable(void) {}

} // extern "C"

namespace sdkhost::internal {

void settleThreads() {
    Lock lock;
    while (s_idleCount < s_liveCount) pthread_cond_wait(&s_changed, &s_lock);
}

} // namespace sdkhost::internal
