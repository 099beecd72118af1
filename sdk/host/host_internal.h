// Links between the host services that are not part of any console interface.
#pragma once
#include "sdk/os.h"

namespace sdkhost::internal {

// Moves the virtual time base on (called once per retrace).
void advanceVirtualClock(OSTime ticks);

// Waits until every thread made with OSCreateThread is waiting with nothing left to react to
// (or has ended). With the virtual clock each retrace does this first, so the worker threads
// (the movie's decoders) are as fast as the display needs, whatever the machine, and the same
// run gives the same frames.
void settleThreads();

// The console's RESET and POWER buttons on the host: the reset key, the close button and the
// termination signals make requests, and the frame's event poll delivers them to the OS
// callbacks on the main thread. Requests made while no callback is installed are dropped.
void requestReset();
void requestPower();
// Runs the callbacks of the requests made since the last call. Answers true when a power
// request found no power callback: the program should then end in order.
bool deliverButtonRequests();

// SIGTERM and SIGINT across a restart, so that one that comes meanwhile still ends the run in
// order. Before the program is run again: both are blocked (a blocked signal waits through the
// exec), and one the handler took but the program has not answered is raised again to wait
// with them. In the program run again, first of all: the handlers installed, then both
// unblocked, so that one waiting is taken as a power request.
void holdSignalsForRestart();
void takeSignalsBack();

// Keeps the storage folder's hold (sdkhost::claimNandRoot) through the exec of a restart, for
// the program started again in this process to take up. Called last before the exec.
void keepStorageForRestart();

// The picture VI shows now (the frame buffer last committed with VIFlush), as RGBA bytes, or
// null when none has been committed or nothing was copied to it.
const u8* shownFrame(int* width, int* height);

// Presents one frame of width x height RGBA pixels (bytes R, G, B, A), row after row.
void present(const u8* rgba, int width, int height);

} // namespace sdkhost::internal
