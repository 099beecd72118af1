// A running game: the clients that watch and drive it, and its world. The main loop ticks the
// game once a frame, which ticks every client in the order they were added, then the world.
#pragma once
#include "tarko/containers/larray.h"

namespace Tarko_lib {

class lGameClient;
class lGameWorld;
// Passed to clients by pointer only.
class lGameRenderContext;

class lGame {
public:
    lGame();
    lGame(const lGame&) = delete;
    lGame& operator=(const lGame&) = delete;
    // Removes every client still listed, first added first.
    virtual ~lGame();

    // The world the game owns, or null.
    virtual lGameWorld* GetWorld() = 0;

    // Ticks the clients, then the world. The clients ticked are those in the game when the
    // tick starts, in the order they were added; one that leaves before its turn is skipped,
    // and no other misses its turn for it. A client that joins during the tick first ticks in
    // the next one.
    void Tick(float dt);
    // Joins the client to the game: it gets a view and its ClientInit runs. A client already
    // in the game is left alone.
    void AddClient(lGameClient* client);
    // Takes the client out of the game: its ClientDeinit runs and its view is freed. The client
    // itself stays its creator's to delete. A client not in the game is left alone.
    void RemoveClient(lGameClient* client);

    lArray<lGameClient*> m_clientList;
};

} // namespace Tarko_lib
