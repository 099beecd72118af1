// Leaving for the console's menu.
#include <stdlib.h>

#include "sdk/host.h"
#include "sdk/os.h"

extern "C" void OSReturnToMenu(void) {
    sdkhost::shutdown();
    exit(0);
}
