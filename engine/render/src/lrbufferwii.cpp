// The frame: its clear colour and the swap that ends it.
#include "sdk/gx.h"
#include "tarko/platform/lwiisupport.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"

namespace Tarko_lib {

void lRender::BufferClear(u32 colour) {
    GXSetCopyClear(GXColor{(u8)(colour >> 16), (u8)(colour >> 8), (u8)colour, 0}, GX_MAX_Z24);
}

void lRender::BufferSwap() {
    lrDrawHelp::Flush();
    MyDemoDoneRender();
    lRenderWII_Private::m_dynamicPos = 0;
    MyDemoBeforeRender();
}

} // namespace Tarko_lib
