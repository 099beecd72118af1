// The program's game: it owns the one game world.
#pragma once
#include "game/lgame.h"

namespace Tarko_lib {

class QLGameWorld;

class QLGame : public lGame {
public:
    // Makes the world through its class record.
    QLGame();
    // Destroys the world, then the clients still in the game are removed.
    ~QLGame() override;

    lGameWorld* GetWorld() override;
    QLGameWorld* GetGameWorld() const { return m_world; }

    QLGameWorld* m_world;
};

} // namespace Tarko_lib
