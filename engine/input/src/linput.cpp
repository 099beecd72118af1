// The input table and the selection of the input system.
#include "tarko/input/linput.h"

namespace Tarko_lib {

lInputSystemBase* lInput = nullptr;

lInputSystemBase::lInputSystemBase() = default;
lInputSystemBase::~lInputSystemBase() = default;

void lInputSystemBase::Select(lInputSystemBase* system) {
    if (system == lInput) return;
    if (lInput) lInput->GlobalFocus(false);
    lInput = system;
    if (system) system->GlobalFocus(true);
}

} // namespace Tarko_lib
