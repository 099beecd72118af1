// Stand-in for the title screen (see qltitle.h).
#include "qltitle.h"

#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

bool s_bOpen = false;

} // namespace

void QLTitle::Init() {
    lLogFmt("QLTitle::Init (stand-in): closes at its first tick\n");
    s_bOpen = true;
}

void QLTitle::Deinit() { s_bOpen = false; }

bool QLTitle::IsOpen() { return s_bOpen; }

void QLTitle::Tick(float) {
    if (!s_bOpen) return;
    lLogFmt("QLTitle: closed\n");
    s_bOpen = false;
}

void QLTitle::Render() {}

} // namespace Tarko_lib
