// Links between the two remote services.
#pragma once

namespace sdkhost::internal {

// Runs the completions of the information requests made before (WPADGetInfoAsync). Called at
// the start of every poll of the remotes (WPADProbe, KPADRead), so that a completion always
// comes after its request has returned.
void wpadDeliverPending();

} // namespace sdkhost::internal
