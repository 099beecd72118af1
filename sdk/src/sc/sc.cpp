// Console settings come from the host configuration.
#include "sdk/sc.h"

#include "sdk/host.h"

extern "C" {

void SCInit(void) {}
u32 SCCheckStatus(void) { return SC_STATUS_READY; }
u8 SCGetLanguage(void) { return sdkhost::config().language; }
u8 SCGetAspectRatio(void) { return sdkhost::config().aspectRatio; }
u8 SCGetSoundMode(void) { return sdkhost::config().soundMode; }

} // extern "C"
