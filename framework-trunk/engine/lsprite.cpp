// Sprites and their frame timing.
#include "framework/lsprite.h"

#include <math.h>

#include "framework/lspritemanager.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

// Wraps the frame number, turns it into a time and leaves the rest to SetTime: with 5 frames at 10
// per second, frame 7 becomes 2, so 0.2 seconds. With no frames the modulo would divide by zero,
// hence the early exit.
void PlayController::SetFrame(unsigned int frame) {
    if (m_numFrames == 0) {
        SetTime(0.0f);
        return;
    }
    SetTime((float)(frame % m_numFrames) / m_frameRate);
}

void PlayController::SetTime(float t) {
    // While m_timer is set the call changes nothing, so SetFrame has no effect either.
    if (m_timer) return;
    m_currentTime = t;
    // Must come before d is worked out: with no frames the unsigned m_numFrames - 1 would wrap,
    // and a zero rate would divide by zero.
    if (m_frameRate == 0.0f || m_numFrames <= 1) {
        m_currentTime = 0.0f;
        m_currentFrame = 0;
        return;
    }
    // The time of the last frame.
    const float d = (float)(m_numFrames - 1) / m_frameRate;
    // A one-shot stops at its ends only while playing; once stopped, the same mode wraps
    // out-of-range times like a loop.
    const bool oneShot = m_bIsPlaying && (m_playMode == PLAY_ONCE || m_playMode == PLAY_ONCE_REVERSE);
    // With 5 frames at 10 per second d is 0.4. A looping time of 0.5 wraps to 0.1, and -0.1
    // becomes 0.3; the ping-pong modes reflect 0.5 to 0.3 and turn the direction backwards.
    if (!oneShot) {
        if (t < 0.0f) {
            m_currentTime = fabsf(t);
            while (m_currentTime > d) {
                ++m_currentLoop;
                m_currentTime -= d;
            }
            if (m_playMode == PLAY_LOOP_PINGPONG) {
                m_playDirection = 1.0f;
            } else if (m_playMode == PLAY_ONCE_PINGPONG) {
                m_currentTime = 0.0f;
                if (m_bIsPaused && m_bIsPlaying) m_bIsPaused = false;
                m_bIsPlaying = false;
                m_currentLoop = 0;
                SetTime(0.0f);
            } else {
                m_currentTime = d - m_currentTime;
            }
        } else if (t > d) {
            while (m_currentTime > d) {
                ++m_currentLoop;
                m_currentTime -= d;
            }
            if (m_playMode == PLAY_LOOP_PINGPONG || m_playMode == PLAY_ONCE_PINGPONG) {
                m_currentTime = d - m_currentTime;
                m_playDirection = -1.0f;
            }
        }
    } else if (t < 0.0f) {
        m_currentTime = 0.0f;
        if (m_bIsPaused && m_bIsPlaying) m_bIsPaused = false;
        m_bIsPlaying = false;
        m_currentLoop = 0;
        SetTime(0.0f);
    } else if (t > d) {
        m_currentTime = d;
        // Cleared before the signal, so that a slot which starts the controller again is not
        // undone afterwards.
        m_bIsPlaying = false;
        SignalFinished();
    }
    // From the time as it stands now: a finished slot may have set it again.
    const float frame = floorf(0.25f + m_currentTime * m_frameRate);
    // The negated test also sends a NaN to frame 0. The quarter frame added above absorbs
    // rounding, so a time just under 0.2 at 10 per second still gives frame 2.
    if (!(frame >= 0.0f))
        m_currentFrame = 0;
    else if (frame >= (float)(m_numFrames - 1))
        m_currentFrame = m_numFrames - 1;
    else
        m_currentFrame = (unsigned int)frame;
}

// Returns a new sprite that the caller owns, or null without a bank or a matching record. The
// record lies inside the bank's own table, so the sprite keeps a shared pointer to the bank beside
// it.
lSprite* lSprite::Create(lSharedPtr<lSpriteBank> bank, const char* name) {
    if (!bank.Get()) return nullptr;
    const lSpriteBankSprite* record = bank->FindSprite(name);
    if (!record) {
        lLogFmt("Failed to find sprite '%s'\n", name ? name : "");
        return nullptr;
    }
    lSprite* sprite = new lSprite();
    sprite->m_bank = bank;
    sprite->m_sprite = record;
    sprite->m_numFrames = record->numFrames;
    sprite->m_width = (float)record->width;
    sprite->m_height = (float)record->height;
    return sprite;
}

lSprite::~lSprite() {}

void lSprite::SetPosition(float x, float y) {
    SetX(x);
    SetY(y);
}

// Positions and sizes are stored in pixels in either mode; m_bNormal only makes the setters and
// getters convert. On a 640-pixel display, 0.5 is stored as 320.
void lSprite::SetX(float x) { m_x = m_bNormal ? x * (float)lSpriteManager::GetDisplayWidth() : x; }
void lSprite::SetY(float y) { m_y = m_bNormal ? y * (float)lSpriteManager::GetDisplayHeight() : y; }
void lSprite::SetWidth(float w) { m_width = m_bNormal ? w * (float)lSpriteManager::GetDisplayWidth() : w; }
void lSprite::SetHeight(float h) { m_height = m_bNormal ? h * (float)lSpriteManager::GetDisplayHeight() : h; }
float lSprite::GetX() const { return m_bNormal ? m_x / (float)lSpriteManager::GetDisplayWidth() : m_x; }
float lSprite::GetY() const { return m_bNormal ? m_y / (float)lSpriteManager::GetDisplayHeight() : m_y; }
float lSprite::GetWidth() const { return m_bNormal ? m_width / (float)lSpriteManager::GetDisplayWidth() : m_width; }
float lSprite::GetHeight() const { return m_bNormal ? m_height / (float)lSpriteManager::GetDisplayHeight() : m_height; }

void lSprite::Render() {
    SpriteState state;
    // The hot spot is a fraction of the scaled size: at x 100, width 40, scale 2 and hot spot 0.5,
    // the sprite starts at 60 and is 80 wide.
    state.x = m_x - m_scaleX * m_hotspotX * m_width;
    state.y = m_y - m_scaleY * m_hotspotY * m_height;
    state.w = m_width * m_scaleX;
    state.h = m_height * m_scaleY;
    state.clipX = m_clipX;
    state.clipY = m_clipY;
    state.clipW = m_clipW;
    state.clipH = m_clipH;
    state.rotation = m_rotation;
    state.flipFlags = m_flipFlags;
    state.frameIndex = m_currentFrame;
    state.transparent = m_transparent;
    if (m_bAlpha) {
        // An alpha past either end counts as that end rather than wrapping round.
        const u32 alpha = m_alpha < 0 ? 0u : m_alpha > 255 ? 255u : (u32)m_alpha;
        state.colour = (m_colour & 0x00FFFFFFu) | alpha << 24;
    } else {
        state.colour = m_colour | 0xFF000000u;
    }
    if (m_rotationCenterX == 0.0f && m_rotationCenterY == 0.0f) {
        lSpriteManager::Render(m_bank.Get(), m_sprite, &state);
        return;
    }
    // These are globals read by the renderer, so they are zeroed after the call; otherwise a later
    // rotated sprite without a centre of its own would turn about this one's.
    lSpriteManager::s_hackOffsetx = -(m_width * m_rotationCenterX);
    lSpriteManager::s_hackOffsety = -(m_height * m_rotationCenterY);
    lSpriteManager::Render(m_bank.Get(), m_sprite, &state);
    lSpriteManager::s_hackOffsetx = 0.0f;
    lSpriteManager::s_hackOffsety = 0.0f;
}

bool lSprite::MouseHit(float x, float y, bool bIgnoreScale) {
    if (!m_bank.Get() || !m_sprite) return false;
    if (m_bNormal) {
        x *= (float)lSpriteManager::GetDisplayWidth();
        y *= (float)lSpriteManager::GetDisplayHeight();
    }
    const float sx = bIgnoreScale ? 1.0f : m_scaleX;
    const float sy = bIgnoreScale ? 1.0f : m_scaleY;
    u32 f = m_currentFrame;
    if (f >= m_sprite->numFrames) f = m_sprite->numFrames - 1;
    const int frameIndex = (int)(m_sprite->frameIndex + f);
    const lSpriteBankFrame& frame = *m_bank->GetFrame(frameIndex);
    // The frame offset counts unscaled; rotation does not count.
    float u = (x - ((float)frame.offsetx + m_x - sx * m_hotspotX * m_width)) / (m_width * sx);
    float v = (y - ((float)frame.offsety + m_y - sy * m_hotspotY * m_height)) / (m_height * sy);
    // Being a negated test, it also rejects the NaN that a zero size can produce.
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) return false;
    // Frames without a mask, and frames too small to have one, are hit by their box.
    const unsigned char* mask = m_bank->GetFrameCollisionData(frameIndex);
    if (!mask) return true;
    if (m_flipFlags & 1) u = 1.0f - u;
    if (m_flipFlags & 2) v = 1.0f - v;
    const u32 px = (u32)(u * (float)frame.width);
    const u32 py = (u32)(v * (float)frame.height);
    u32 column = px / 4, row = py / 4;
    // Odd widths and flips can land one past the end: width 42 has 10 columns, and pixel 41 gives
    // column 10, which becomes 9. A non-null mask means both sides are at least 4, so the
    // subtraction cannot wrap.
    if (column > frame.width / 4 - 1) column = frame.width / 4 - 1;
    if (row > frame.height / 4 - 1) row = frame.height / 4 - 1;
    const u32 rowBytes = (frame.width / 4 + 7) / 8;
    // The highest bit is the leftmost column: column 9 is bit 6 of the row's second byte.
    return (mask[row * rowBytes + column / 8] >> (7 - column % 8)) & 1;
}

} // namespace Tarko_lib
