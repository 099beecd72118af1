// The game's simulation: initialised, played, ticked once a frame, and drawn into a client's
// view. The game derives its own world from this class.
#pragma once
#include "tarko/object/lobject.h"

namespace Tarko_lib {

class lGameClientView;
class lrCamera;

class lGameWorld
    : public lAbstractRTTI<lGameWorld, lObject, lCLSID<0x886B5F1Bu, 0x2D3C, 0x4C6D, (s64)0xB6847767788F3326ull>, 0> {
public:
    lGameWorld();

    virtual void Init() = 0;
    virtual void Deinit() = 0;
    virtual void BeginPlay() = 0;
    virtual void EndPlay() = 0;
    virtual void Tick(float dt) = 0;
    virtual void RenderClientView(lGameClientView* view, unsigned int flags, lrCamera* camera) = 0;
};

} // namespace Tarko_lib
