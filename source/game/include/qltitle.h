// Stand-in for the title screen until it lands: opened by Init, it closes at its first tick
// without drawing anything, so that play begins as soon as the splash sequence is over.
#pragma once

namespace Tarko_lib {

class QLTitle {
public:
    static void Init();
    // Harmless when repeated (the client calls it every frame once the title has closed).
    static void Deinit();
    static bool IsOpen();
    static void Tick(float dt);
    static void Render();
};

} // namespace Tarko_lib
