// The disc is a folder on the host, named by the configuration.
#include "sdk/dvd.h"

extern "C" {

void DVDInit(void) {}

} // extern "C"
