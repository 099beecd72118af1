// Sprites: frame timing in every play mode, normalised coordinates, what Render hands the
// renderer, and hit tests against boxes and collision masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lsprite.h"
#include "framework/lspritemanager.h"
#include "render_scenes.h"
#include "report_capture.h"
#include "sprite_fixtures.h"

namespace {

using namespace Tarko_lib;
using spritefixtures::buildBank;
using spritefixtures::compass;
using spritefixtures::flat;

constexpr float kRate = 7.5f;
constexpr float kLast = 7 / kRate;  // the time of the last of 8 frames

PlayController controller(PlayMode mode, bool playing, unsigned frames = 8) {
    PlayController c;
    c.m_numFrames = frames;
    c.m_playMode = mode;
    c.m_bIsPlaying = playing;
    return c;
}

class FinishCounter : public lHasSlots<> {
public:
    void OnFinished() { ++count; }
    int count = 0;
};

TEST(SpriteTiming, TimesBecomeFrames) {
    struct Case {
        const char* name;
        PlayMode mode;
        bool playing;
        float time;
        float expectTime;
        unsigned frame, loops;
        float direction;
    } cases[] = {
        {"0.1 s is frame 1 (floor of 0.25 + 0.75)", PLAY_ONCE, false, 0.1f, 0.1f, 1, 0, 1},
        {"0.09 s is frame 0", PLAY_ONCE, false, 0.09f, 0.09f, 0, 0, 1},
        {"exactly the last frame's time stays", PLAY_LOOP, true, kLast, kLast, 7, 0, 1},
        {"not playing, 2.5 periods wrap twice", PLAY_ONCE, false, 2.5f * kLast, 0.5f * kLast, 3, 2, 1},
        {"looping, 2.5 periods wrap twice", PLAY_LOOP, true, 2.5f * kLast, 0.5f * kLast, 3, 2, 1},
        {"looping backwards from before 0", PLAY_LOOP_REVERSE, true, -0.2f, kLast - 0.2f, 5, 0, 1},
        {"negative, wrapped, then mirrored", PLAY_LOOP, true, -1.25f * kLast, 0.75f * kLast, 5, 1, 1},
        {"ping-pong past the end turns back", PLAY_LOOP_PINGPONG, true, 1.25f * kLast, 0.75f * kLast, 5, 1, -1},
        {"ping-pong before 0 turns forwards", PLAY_LOOP_PINGPONG, true, -0.4f, 0.4f, 3, 0, 1},
        {"one-shot ping-pong past the end turns back", PLAY_ONCE_PINGPONG, true, 1.5f * kLast, 0.5f * kLast, 3, 1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayController p = controller(c.mode, c.playing);
        p.SetTime(c.time);
        EXPECT_NEAR(p.m_currentTime, c.expectTime, 1e-5);
        EXPECT_EQ(p.m_currentFrame, c.frame);
        EXPECT_EQ(p.m_currentLoop, c.loops);
        EXPECT_EQ(p.m_playDirection, c.direction);
    }

    // Frames wrap by the frame count: 9 of 8 is frame 1 at 1/7.5 s.
    PlayController p = controller(PLAY_LOOP, false);
    p.SetFrame(9);
    EXPECT_FLOAT_EQ(p.m_currentTime, 1 / kRate);
    EXPECT_EQ(p.m_currentFrame, 1u);
    // One frame, or no frame rate: always frame 0 at time 0.
    PlayController one = controller(PLAY_LOOP, true, 1);
    one.SetTime(3.0f);
    EXPECT_EQ(one.m_currentTime, 0.0f);
    EXPECT_EQ(one.m_currentFrame, 0u);
    PlayController still = controller(PLAY_LOOP, true);
    still.m_frameRate = 0;
    still.SetFrame(3);
    EXPECT_EQ(still.m_currentFrame, 0u);
    // A timer holds the time.
    PlayController held = controller(PLAY_LOOP, false);
    held.SetTime(0.3f);
    held.m_timer = reinterpret_cast<lTimer*>(&held);
    held.SetTime(0.6f);
    EXPECT_FLOAT_EQ(held.m_currentTime, 0.3f);
    EXPECT_EQ(held.m_currentFrame, 2u);
}

TEST(SpriteTiming, AOneShotRunStopsAtItsEndAndSaysSo) {
    FinishCounter counter;
    PlayController p = controller(PLAY_ONCE, true);
    p.SignalFinished.Connect(&counter, &FinishCounter::OnFinished);
    p.SetTime(0.5f);
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(p.m_bIsPlaying);
    p.SetTime(1.3f);
    EXPECT_FLOAT_EQ(p.m_currentTime, kLast);
    EXPECT_EQ(p.m_currentFrame, 7u);
    EXPECT_FALSE(p.m_bIsPlaying);
    EXPECT_EQ(counter.count, 1);
    // No longer playing, the same time wraps instead.
    p.SetTime(1.3f);
    EXPECT_EQ(counter.count, 1);
    EXPECT_NEAR(p.m_currentTime, 1.3f - kLast, 1e-5);
    EXPECT_EQ(p.m_currentLoop, 1u);

    // Backwards past the start: stopped at frame 0, unpaused, loops forgotten.
    for (PlayMode mode : {PLAY_ONCE_REVERSE, PLAY_ONCE_PINGPONG}) {
        PlayController r = controller(mode, true);
        r.m_bIsPaused = true;
        r.m_currentLoop = 3;
        r.SetTime(-0.2f);
        EXPECT_EQ(r.m_currentTime, 0.0f) << mode;
        EXPECT_EQ(r.m_currentFrame, 0u);
        EXPECT_FALSE(r.m_bIsPlaying);
        EXPECT_FALSE(r.m_bIsPaused);
        EXPECT_EQ(r.m_currentLoop, 0u);
    }
}

// A slot that starts the run again when it ends: the frame follows the time it sets.
class Restarter : public lHasSlots<> {
public:
    explicit Restarter(PlayController& p) : m_p(p) {}
    void OnFinished() {
        m_p.m_bIsPlaying = true;
        m_p.SetTime(0.0f);
    }
    PlayController& m_p;
};

TEST(SpriteTiming, AFinishedSlotMayStartTheRunAgain) {
    PlayController p = controller(PLAY_ONCE, true);
    Restarter restarter(p);
    p.SignalFinished.Connect(&restarter, &Restarter::OnFinished);
    p.SetTime(2.0f);
    EXPECT_TRUE(p.m_bIsPlaying);
    EXPECT_EQ(p.m_currentTime, 0.0f);
    EXPECT_EQ(p.m_currentFrame, 0u);
}

// Hit-test fixture: a 32 x 16 frame with a transparent hole at x 8..15, y 4..11 and a mask;
// one without a mask; a 6 x 8 frame solid only in its top half (one mask column); a 3 x 8
// frame whose mask index is set but which is too thin to have one.
lSharedPtr<lSpriteBank> hitBank() {
    qtools::Image holed = flat(32, 16, 0xFF808080);
    for (unsigned y = 4; y < 12; ++y)
        for (unsigned x = 8; x < 16; ++x) holed.at(x, y)[3] = 0;
    qtools::Image narrow = flat(6, 8, 0xFF808080);
    for (unsigned y = 4; y < 8; ++y)
        for (unsigned x = 0; x < 6; ++x) narrow.at(x, y)[3] = 0;
    std::vector<qtools::SpriteSource> sprites = {
        {"holed", 0, 0, true, {{holed, 0, 0, 0, 0, true}, {holed, 0, 0, 0, 0, false}}, {}},
        {"narrow", 0, 0, true, {{narrow, 0, 0, 0, 0, true}}, {}},
        {"thin", 0, 0, true, {{flat(3, 8, 0xFF808080)}}, {}},
        {"clear", 0, 0, true, {{flat(8, 8, 0), 0, 0, 0, 0, true}}, {}},
        {"placed", 40, 20, true, {{holed, 5, 3, 0, 0, true}}, {}},
    };
    qtools::SpriteBankRecords r = qtools::buildSpriteBank(sprites);
    // The thin frame points at the clear frame's mask, which is all zeros.
    r.frames[3].collisionIndex = r.frames[4].collisionIndex;
    return spritefixtures::loadBank(qtools::writeSpriteBankFile(r));
}

lSprite* make(const lSharedPtr<lSpriteBank>& bank, const char* name, float x, float y) {
    lSprite* s = lSprite::Create(bank, name);
    if (s) s->SetPosition(x, y);
    return s;
}

TEST(SpriteHit, BoxesAndMasks) {
    const lSharedPtr<lSpriteBank> bank = hitBank();
    ASSERT_FALSE(bank->IsEmpty());
    lSprite* holed = make(bank, "holed", 100, 50);
    lSprite* narrow = make(bank, "narrow", 200, 50);
    lSprite* thin = make(bank, "thin", 300, 50);
    lSprite* placed = make(bank, "placed", 400, 50);
    ASSERT_TRUE(holed && narrow && thin && placed);
    struct Case {
        const char* name;
        lSprite* sprite;
        float x, y;
        bool hit;
    } plain[] = {
        {"solid", holed, 101, 51, true},
        {"the hole", holed, 110, 58, false},
        {"left edge (u = 0)", holed, 100, 55, true},
        {"right edge (u = 1)", holed, 132, 55, false},
        {"just inside the right edge", holed, 131.9f, 55, true},
        {"above", holed, 110, 49.9f, false},
        {"one column: its right end", narrow, 205.5f, 51, true},
        {"one column: the clear half", narrow, 205.5f, 55, false},
        {"thin: no mask, its box", thin, 301, 55, true},
        {"thin: beyond its box", thin, 303.5f, 55, false},
        // The frame offset (5, 3) counts unscaled, and the frame is read across the sprite's
        // 40 x 20 box: the hole is at 415..425, 58..68.
        {"placed: the hole", placed, 415, 60, false},
        {"placed: solid before the offset's hole", placed, 410, 60, true},
    };
    for (const Case& c : plain) EXPECT_EQ(c.sprite->MouseHit(c.x, c.y, false), c.hit) << c.name;

    // The second frame has no mask: its hole counts.
    holed->SetFrame(1);
    EXPECT_TRUE(holed->MouseHit(110, 58, false));
    // A frame past the last reads the last.
    holed->m_currentFrame = 9;
    EXPECT_TRUE(holed->MouseHit(110, 58, false));
    holed->m_currentFrame = 0;

    // Mirrored, the hole moves to x 116..123.
    holed->m_flipFlags = 1;
    EXPECT_TRUE(holed->MouseHit(110, 58, false));
    EXPECT_FALSE(holed->MouseHit(120, 58, false));
    holed->m_flipFlags = 2;  // the hole's rows 4..11 of 16 stay where they are
    EXPECT_FALSE(holed->MouseHit(110, 58, false));
    holed->m_flipFlags = 0;

    // Scaled twice about a hot spot in the middle: the box is 68..132 by 34..66.
    holed->m_scaleX = holed->m_scaleY = 2;
    holed->m_hotspotX = holed->m_hotspotY = 0.5f;
    EXPECT_TRUE(holed->MouseHit(68, 34, false));
    EXPECT_FALSE(holed->MouseHit(67.9f, 34, false));
    EXPECT_FALSE(holed->MouseHit(68 + 20, 34 + 10, false)) << "the hole, scaled";
    EXPECT_TRUE(holed->MouseHit(131, 65, false));
    // Ignoring the scale: the unscaled box about the hot spot, 84..116 by 42..58.
    EXPECT_FALSE(holed->MouseHit(70, 40, true));
    EXPECT_TRUE(holed->MouseHit(85, 43, true));
    EXPECT_FALSE(holed->MouseHit(95, 50, true)) << "the hole";

    // Normalised: the point is a fraction of the display too.
    holed->m_scaleX = holed->m_scaleY = 1;
    holed->m_hotspotX = holed->m_hotspotY = 0;
    holed->SetNormalCoordinates(true);
    EXPECT_TRUE(holed->MouseHit(101.0f / 640, 51.0f / 480, false));
    EXPECT_FALSE(holed->MouseHit(110.0f / 640, 58.0f / 480, false));
    delete holed;
    delete narrow;
    delete thin;
    delete placed;
}

TEST(SpriteHit, ASpriteTheBankLacksIsNotMade) {
    const lSharedPtr<lSpriteBank> bank = hitBank();
    ReportCapture report;
    EXPECT_EQ(lSprite::Create(lSharedPtr<lSpriteBank>(), "holed"), nullptr);
    EXPECT_EQ(report.text(), "");
    EXPECT_EQ(lSprite::Create(bank, "Missing"), nullptr);
    EXPECT_EQ(report.text().substr(0, 33), "Couldn't find 'missing' from 'Unk");
    EXPECT_NE(report.text().find("--> placed\nFailed to find sprite 'Missing'\n"), std::string::npos) << report.text();

    lSprite* s = lSprite::Create(bank, "PLACED");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBank(), bank.Get());
    EXPECT_EQ(s->m_numFrames, 1u);
    EXPECT_EQ(s->GetWidth(), 40.0f);
    EXPECT_EQ(s->GetHeight(), 20.0f);
    EXPECT_EQ(s->m_frameRate, 7.5f);
    EXPECT_EQ(s->m_playMode, PLAY_ONCE);
    EXPECT_EQ(s->m_colour, 0xFFFFFFFFu);
    EXPECT_TRUE(s->m_transparent && s->m_bAlpha);
    delete s;
}

class SpriteDrawing : public testing::Test {
protected:
    void SetUp() override { renderscene::start(0x000000); }
    void TearDown() override {
        lSpriteManager::SetHackScaleNTSC(false);
        lRender::Deinit();
    }
    static u32 pixel(int x, int y) { return renderscene::screenPixel(x, y); }
};

TEST_F(SpriteDrawing, NormalisedCoordinatesFollowTheDisplay) {
    const lSharedPtr<lSpriteBank> bank = hitBank();
    lSprite* s = lSprite::Create(bank, "holed");
    ASSERT_NE(s, nullptr);
    s->SetNormalCoordinates(true);
    s->SetX(0.5f);
    s->SetY(0.25f);
    s->SetWidth(0.1f);
    s->SetHeight(0.5f);
    EXPECT_EQ(s->m_x, 320.0f);
    EXPECT_EQ(s->m_y, 120.0f);
    EXPECT_EQ(s->m_width, 64.0f);
    EXPECT_EQ(s->m_height, 240.0f);
    EXPECT_EQ(s->GetX(), 0.5f);
    // The display grows to 496 rows: what is stored stays, what is read changes.
    lSpriteManager::SetHackScaleNTSC(true);
    EXPECT_EQ(s->m_y, 120.0f);
    EXPECT_FLOAT_EQ(s->GetY(), 120.0f / 496);
    EXPECT_FLOAT_EQ(s->GetHeight(), 240.0f / 496);
    s->SetNormalCoordinates(false);
    EXPECT_EQ(s->GetY(), 120.0f);
    delete s;
}

TEST_F(SpriteDrawing, RenderPlacesTheHotSpotAndSetsTheAlpha) {
    const lSharedPtr<lSpriteBank> bank = buildBank({{"compass", 0, 0, true, {{compass(32, 32)}}, {}}});
    lSprite* s = lSprite::Create(bank, "compass");
    ASSERT_NE(s, nullptr);
    // The middle of the box, scaled twice, sits at (200, 200): the box is 168..232.
    s->SetPosition(200, 200);
    s->m_hotspotX = s->m_hotspotY = 0.5f;
    s->m_scaleX = s->m_scaleY = 2;
    s->Render();
    EXPECT_EQ(pixel(168, 190), 0xFFFFFFu);
    EXPECT_EQ(pixel(167, 190), 0u);
    EXPECT_EQ(pixel(231, 190), 0xFFFFFFu);
    EXPECT_EQ(pixel(232, 190), 0u);

    // m_alpha replaces the colour's alpha: a colour of alpha 0 still draws opaque red.
    s->m_scaleX = s->m_scaleY = 1;
    s->m_hotspotX = s->m_hotspotY = 0;
    s->SetPosition(300, 100);
    s->SetColour(0x00FF0000);
    s->Render();
    EXPECT_EQ(pixel(306, 112), 0xE00000u) << "red times the red quarter";
    EXPECT_EQ(pixel(325, 112), 0x200000u) << "red times the blue quarter";
    // Without the switch the colour is drawn opaque; with it, a half alpha.
    s->SetPosition(350, 100);
    s->m_bAlpha = false;
    s->SetColour(0x00FFFFFF);
    s->Render();
    EXPECT_EQ(pixel(356, 112), 0xE02020u);
    s->SetPosition(400, 100);
    s->m_bAlpha = true;
    s->SetAlpha(128);
    s->Render();
    EXPECT_NEAR((double)(pixel(406, 112) >> 16), 0xE0 / 2.0, 1.0);
    // An alpha past the end counts as the end instead of wrapping to clear.
    s->SetPosition(450, 100);
    s->SetAlpha(256);
    s->Render();
    EXPECT_EQ(pixel(456, 112), 0xE02020u);
    delete s;
}

} // namespace
