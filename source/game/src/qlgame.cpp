// The program's game and its world.
#include "qlgame.h"

#include "qlgameworld.h"

namespace Tarko_lib {

QLGame::QLGame() : m_world(new QLGameWorld) {}

QLGame::~QLGame() { delete m_world; }

lGameWorld* QLGame::GetWorld() { return m_world; }

} // namespace Tarko_lib
