// The view a client is given when it joins a game; the game owns it.
#pragma once
#include "tarko/object/lobject.h"

namespace Tarko_lib {

class lGameClient;

class lGameClientView
    : public lRTTI<lGameClientView, lObject, lCLSID<0xE6EB3E38u, 0xFA94, 0x4A48, (s64)0xB4761A743B84548Eull>, 0> {
public:
    lGameClientView();

    lGameClient* GetClient() const { return m_client; }

    lGameClient* m_client;
};

} // namespace Tarko_lib
