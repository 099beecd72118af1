// Sprites: drawable instances of the named sprites of a shared bank.
//
// A sprite knows where it stands, how large it is drawn, its colour and alpha, rotation,
// mirroring, hot spot, scale, texture clip and which animation frame it shows. Its base, the
// PlayController, turns a time in seconds into a frame by the frame rate and a play mode;
// nothing advances the time by itself: the owner sets the time or the frame.
//
// Positions and sizes are stored in pixels. With normalised coordinates they are given and read
// as fractions of the display, converted with the display size of the moment of each call.
// The fields without operations of their own (flip, hot spot, scale, clip, alpha switch,
// rotation centre, playing state) are written directly by the code that needs them.
#pragma once
#include "framework/lsigslot.h"
#include "framework/lspritebank.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

class lTimer;

enum PlayMode {
    PLAY_LOOP = 0,
    PLAY_LOOP_REVERSE = 1,
    PLAY_LOOP_PINGPONG = 2,
    PLAY_ONCE = 3,
    PLAY_ONCE_REVERSE = 4,
    PLAY_ONCE_PINGPONG = 5,
};

class PlayController : public lHasSlots<> {
public:
    PlayController() = default;

    // SetTime((frame mod the frame count) / the frame rate).
    void SetFrame(unsigned int frame);
    // Sets the time and the frame it shows. Past the last frame's time (or before 0) the time
    // wraps, or, while playing once (PLAY_ONCE, PLAY_ONCE_REVERSE), stops at the end: playing
    // stops and SignalFinished is raised. Nothing changes while m_timer is set.
    void SetTime(float seconds);

    unsigned int m_numFrames = 0;
    float m_frameRate = 7.5f;  // frames a second
    PlayMode m_playMode = PLAY_ONCE;
    float m_playDirection = 1.0f;  // 1 forwards, -1 backwards (ping-pong)
    bool m_bIsPlaying = false;
    bool m_bIsPaused = false;
    float m_currentTime = 0.0f;     // seconds
    unsigned int m_currentFrame = 0;  // the frame drawn
    unsigned int m_currentLoop = 0;   // wraps so far
    lTimer* m_timer = nullptr;
    lSignal0<> SignalFinished;  // a one-shot run passed its end
};

class lSprite : public PlayController {
public:
    // A new sprite of the bank's sprite name, which the caller owns; null for a null bank or a
    // name the bank lacks (logged).
    static lSprite* Create(lSharedPtr<lSpriteBank> bank, const char* name);
    ~lSprite();
    lSprite(const lSprite&) = delete;
    lSprite& operator=(const lSprite&) = delete;

    void SetColour(unsigned int colour) { m_colour = colour; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    // Does not touch m_bAlpha.
    void SetAlpha(int alpha) { m_alpha = alpha; }
    void SetNormalCoordinates(bool normal) { m_bNormal = normal; }

    // Pixels, or fractions of the display with normalised coordinates.
    void SetPosition(float x, float y);
    void SetX(float x);
    void SetY(float y);
    void SetWidth(float w);
    void SetHeight(float h);
    float GetX() const;
    float GetY() const;
    float GetWidth() const;
    float GetHeight() const;

    // Draws the current frame through the sprite renderer.
    void Render();

    // Whether the point (pixels, or fractions with normalised coordinates) lies on the current
    // frame's box and, when the frame has a collision mask, on a solid block of it. The scale
    // counts unless bIgnoreScale; rotation never does.
    bool MouseHit(float x, float y, bool bIgnoreScale);

    const lSpriteBank* GetBank() const { return m_bank.Get(); }

    lSharedPtr<lSpriteBank> m_bank;
    const lSpriteBankSprite* m_sprite = nullptr;
    unsigned int m_flipFlags = 0;  // bit 0 mirrors horizontally, bit 1 vertically
    unsigned int m_colour = 0xFFFFFFFF;  // ARGB
    float m_x = 0.0f, m_y = 0.0f;  // pixels, the point the hot spot sits on
    float m_width = 0.0f, m_height = 0.0f;  // pixels, unscaled
    float m_hotspotX = 0.0f, m_hotspotY = 0.0f;  // fractions of the drawn size
    int m_alpha = 255;
    bool m_bAlpha = true;  // m_alpha replaces the alpha of m_colour
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_clipX = 0.0f, m_clipY = 0.0f, m_clipW = 1.0f, m_clipH = 1.0f;
    float m_rotation = 0.0f;  // degrees
    bool m_transparent = true;
    bool m_bNormal = false;
    // The pivot of a rotation, as fractions of m_width and m_height; (0, 0): the frame's base
    // point.
    float m_rotationCenterX = 0.0f, m_rotationCenterY = 0.0f;

private:
    lSprite() = default;
};

} // namespace Tarko_lib
