/*
 * Builds clients outside any game; lGame::AddClient sets both pointers and RemoveClient nulls
 * them.
 */
#include "game/lgameclient.h"

namespace Tarko_lib {

lGameClient::lGameClient() : m_game(nullptr), m_view(nullptr) {}

// Deletes no view here: lGame::RemoveClient does that.
lGameClient::~lGameClient() {}

} // namespace Tarko_lib
