// The pointer: the first remote's pointer, as the input system leaves it in the mouse axes of
// pad 0, turned into a screen position, as fractions of the screen for drawing the pointer and
// in whole pixels of the current render surface for hit tests. Every query recomputes from the
// current table, so the answer always matches the latest input update.
//
// The axes are the remote library's centred coordinates: x from -1.35 (left edge) to 1.35
// (right edge); y from -0.6 (top) to 1.0 (bottom) with the sensor bar below the screen, from
// -1.0 to 0.6 with it above. With the NTSC correction on (lSpriteManager's scale s = 0.903226)
// the main loop has scaled y by s already, and y may reach 1/s before it is clamped.
//
// Until the first remote's last reading has its pointer on the screen (the pointer camera is off
// until play starts; a window's mouse may not have been over it yet), the pointer is nowhere: it
// answers a place a whole screen above and to the left of the screen (-1 as a fraction, minus the
// surface's size in pixels), where nothing is hit and its sprite is not seen.
#pragma once

namespace Tarko_lib {

class lUIMouse {
public:
    lUIMouse() = delete;

    // 0 (left) to 1 (right).
    static float GetX();
    // 0 (top) to 1 (bottom), the NTSC scale taken out again.
    static float GetY();
    // Pixels of the current render surface: 0 to its width (the right edge included); 0 with no
    // surface.
    static int GetPixelX();
    // 0 to its height, or to height / s with the NTSC correction on (y is not scaled back).
    static int GetPixelY();
    static int GetIntX() { return GetPixelX(); }
    static int GetIntY() { return GetPixelY(); }
    static void Tick(float dt);
};

} // namespace Tarko_lib
