/*
 * Constructs and registers the world, which lGame::Tick ticks after the clients.
 */
#include "game/lgameworld.h"

namespace Tarko_lib {

lGameWorld::lGameWorld() {}

L_REGISTER_CLASS(lGameWorld);

} // namespace Tarko_lib
