/*
 * Builds a view with no client until lGame::AddClient links the two.
 */
#include "game/lgameclientview.h"

namespace Tarko_lib {

lGameClientView::lGameClientView() : m_client(nullptr) {}

L_REGISTER_CLASS(lGameClientView);

} // namespace Tarko_lib
