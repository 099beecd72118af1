// Drawing the movie's picture with the graphics processor.
// PLACEHOLDER until the GX rasteriser's interface lands.
#include "thpplayer.h"

extern "C" {
void THPGXYuv2RgbSetup(const GXRenderModeObj*) {}
void THPGXYuv2RgbDraw(u8*, u8*, u8*, s16, s16, s16, s16, s16, s16) {}
void THPGXRestore(void) {}
}
