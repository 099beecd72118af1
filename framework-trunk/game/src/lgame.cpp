// The game: its client list and the tick order.
#include "game/lgame.h"

#include "game/lgameclient.h"
#include "game/lgameclientview.h"
#include "game/lgameworld.h"

namespace Tarko_lib {

lGame::lGame() {}

lGame::~lGame() {
    while (m_clientList.Size() > 0) RemoveClient(m_clientList(0));
}

void lGame::Tick(float dt) {
    for (int i = 0; i < m_clientList.Size(); ++i) m_clientList(i)->Tick(dt);
    if (lGameWorld* world = GetWorld()) world->Tick(dt);
}

void lGame::AddClient(lGameClient* client) {
    for (int i = 0; i < m_clientList.Size(); ++i)
        if (m_clientList(i) == client) return;

    client->m_game = this;
    lGameClientView* view = new lGameClientView;
    client->m_view = view;
    view->m_client = client;
    m_clientList.Push(client);
    client->ClientInit();
}

void lGame::RemoveClient(lGameClient* client) {
    int index = -1;
    for (int i = 0; i < m_clientList.Size(); ++i) {
        if (m_clientList(i) == client) {
            index = i;
            break;
        }
    }
    if (index < 0) return;

    client->ClientDeinit();
    if (client->m_view) delete client->m_view;
    client->m_view = nullptr;
    client->m_game = nullptr;
    m_clientList.Remove(index, 1);
}

} // namespace Tarko_lib
