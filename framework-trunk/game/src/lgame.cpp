// The game: its client list and the tick order.
#include "game/lgame.h"

#include "game/lgameclient.h"
#include "game/lgameclientview.h"
#include "game/lgameworld.h"

namespace Tarko_lib {

namespace {

int indexOf(const lArray<lGameClient*>& clients, const lGameClient* client) {
    for (int i = 0; i < clients.Size(); ++i)
        if (clients(i) == client) return i;
    return -1;
}

} // namespace

lGame::lGame() {}

lGame::~lGame() {
    while (m_clientList.Size() > 0) RemoveClient(m_clientList(0));
}

void lGame::Tick(float dt) {
    // A client's tick may take clients out of the game, itself included, which moves the list
    // under a walk by index. So the walk goes over the clients present when the tick starts, and
    // ticks each one that is still in the game when its turn comes, once.
    const int count = m_clientList.Size();
    const int kLocalClients = 8;
    lGameClient* local[kLocalClients];
    lGameClient** present = count <= kLocalClients ? local : new lGameClient*[count];
    for (int i = 0; i < count; ++i) present[i] = m_clientList(i);
    for (int i = 0; i < count; ++i)
        if (indexOf(m_clientList, present[i]) >= 0) present[i]->Tick(dt);
    if (present != local) delete[] present;
    if (lGameWorld* world = GetWorld()) world->Tick(dt);
}

void lGame::AddClient(lGameClient* client) {
    if (indexOf(m_clientList, client) >= 0) return;

    client->m_game = this;
    lGameClientView* view = new lGameClientView;
    client->m_view = view;
    view->m_client = client;
    m_clientList.Push(client);
    client->ClientInit();
}

void lGame::RemoveClient(lGameClient* client) {
    int index = indexOf(m_clientList, client);
    if (index < 0) return;

    client->ClientDeinit();
    if (client->m_view) delete client->m_view;
    client->m_view = nullptr;
    client->m_game = nullptr;
    m_clientList.Remove(index, 1);
}

} // namespace Tarko_lib
