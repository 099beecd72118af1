// The title screen: shown by the client after the start-up splash sequence and before play
// begins, a full-screen picture with a prompt that flashes white and yellow every third of a
// second, closed by the first remote's A button (the press is consumed, so the screen behind
// does not see it). Once closed it never opens again.
#pragma once

namespace Tarko_lib {

class QLTitle {
public:
    // Loads the picture and the prompt ("wii_eng" and "press_a_eng" of the bank "splash") and
    // the font, and opens the title.
    static void Init();
    // Releases the sprites and the font; harmless when repeated (the client calls it every
    // frame once the title has closed).
    static void Deinit();
    static bool IsOpen();
    // Closes on A and moves the flash on.
    static void Tick(float dt);
    static void Render();

    // The flash phase, 0 up to 2 (odd integer part: yellow prompt).
    static float GetFlash();
    // The prompt's colour in the phase: 0xFFFFFF00 for an odd integer part, else 0xFFFFFFFF.
    static unsigned int PromptColour(float flash);
};

} // namespace Tarko_lib
