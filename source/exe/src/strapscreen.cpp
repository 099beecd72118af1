// Stand-in for the strap (health warning) screen until it lands: nothing is shown.
#include "qlmain.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

void DoStrapScreen() { lLogFmt("DoStrapScreen (stand-in): no strap screen yet\n"); }

} // namespace Tarko_lib
