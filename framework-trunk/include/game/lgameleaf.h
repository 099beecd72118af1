// The common base of things that live in the game world and are ticked and drawn (widgets
// among them).
#pragma once
#include "tarko/object/lobject.h"

namespace Tarko_lib {

class lGameLeaf : public lRTTI<lGameLeaf, lObject, lCLSID<0xE529B555u, 0xCC6C, 0x4FFE, (s64)0xA505F1F5ACDC055Cull>, 0> {
public:
    lGameLeaf();
};

} // namespace Tarko_lib
