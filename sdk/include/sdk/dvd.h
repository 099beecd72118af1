// Disc: the game disc is a folder on the host.
#pragma once
#include "sdk/types.h"

#ifdef __cplusplus
extern "C" {
#endif

void DVDInit(void);

#ifdef __cplusplus
}
#endif
