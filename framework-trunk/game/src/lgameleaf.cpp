/*
 * Gives the class an empty constructor and registers it through L_REGISTER_CLASS.
 */
#include "game/lgameleaf.h"

namespace Tarko_lib {

lGameLeaf::lGameLeaf() {}

L_REGISTER_CLASS(lGameLeaf);

} // namespace Tarko_lib
