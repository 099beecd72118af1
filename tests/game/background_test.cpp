// The animated backdrop and its screen: the icons made at construction, the spawn rules and the
// order of the random draws (checked against a copy of the game's generator), the swap of icons
// when the look changes, the gradient's anchors and its seven vertices as the vertex stream
// holds them, and pictures of looks 0 and 1.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>

#include "backdrop_fixture.h"
#include "framework/lspritemanager.h"
#include "game_random.h"
#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlresourcemanager.h"
#include "screen_driver.h"

using namespace Tarko_lib;

namespace {

using Generator = lmRandomMersenneTwister;

// The name the bank holds the icon's sprite under, e.g. "wii_7_256".
std::string SpriteName(const QLBackgroundIcon* icon) {
    const lSprite* sprite = icon->sprite.Get();
    if (!sprite || !sprite->m_sprite) return "";
    return sprite->GetBank()->GetName(sprite->m_sprite->nameIndex);
}

int Count(const QLBackgroundWidget& w, int type) {
    int n = 0;
    for (int i = 0; i < w.m_iconList.Size(); ++i) n += w.m_iconList(i)->type == type;
    return n;
}

void ClearIcons(QLBackgroundWidget& w) {
    for (int i = 0; i < w.m_iconList.Size(); ++i) delete w.m_iconList(i);
    w.m_iconList.Clear();
}

// An icon of the bank "fe" placed by hand.
QLBackgroundIcon* MakeIcon(const char* sprite, int type, int size, float x, float y, float vx, float vy) {
    QLBackgroundIcon* icon = new QLBackgroundIcon;
    icon->sprite = QLResourceManager::GetSprite("fe", sprite);
    icon->sprite->SetPosition(x, y);
    icon->type = type;
    icon->size = size;
    icon->vectorX = vx;
    icon->vectorY = vy;
    return icon;
}

// Moves the game's generator on, one draw at a time, until the draws that follow satisfy
// `wanted` (tried on a copy); answers false if that never happens within a million draws.
bool AdvanceUntil(const std::function<bool(Generator&)>& wanted) {
    Generator& game = QLProfile::GetRandomGen();
    for (int i = 0; i < 1000000; ++i) {
        Generator copy = game;
        if (wanted(copy)) return true;
        game.randU32();
    }
    return false;
}

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        backdropfixture::addBackdropBank(driver.disc);
        driver.disc.addTexts();
        driver.start();
        seedGameRandom(1234);
        widget = std::make_unique<QLBackgroundWidget>();
        W = lSpriteManager::GetDisplayWidth();
        H = lSpriteManager::GetDisplayHeight();
    }

    // A tick that moves nothing; the list below ten and a spawn allowed.
    void SpawnTick() {
        widget->m_bSpawnedLastTick = false;
        widget->Tick(0.0f);
    }

    // Before the driver, so that the driver takes it off its layer and out of the registry first.
    QLBackgroundUI screen;
    ScreenDriver driver;
    std::unique_ptr<QLBackgroundWidget> widget;
    int W = 0, H = 0;
};

TEST_F(BackgroundTest, ConstructionMakesTenIconsFromTheDrawsInOrder) {
    // The same draws on a copy of the generator as it stood before construction.
    seedGameRandom(99);
    Generator draws = QLProfile::GetRandomGen();
    QLBackgroundWidget w;

    ASSERT_EQ(10, w.m_iconList.Size());
    EXPECT_TRUE(w.m_bSpawnedLastTick);
    EXPECT_EQ(0, w.m_mode);
    const int sizes[6] = {32, 48, 64, 96, 128, 256};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QLBackgroundIcon* icon = w.m_iconList(i);
        int s = draws.randInt(6);
        if (s >= 6) s = 0;
        const bool letter = (i & 1) != 0;
        const int pick = draws.randInt(letter ? 12 : 10);
        const char c = letter ? "abcdefhknqst"[pick] : "0123456789"[pick];
        EXPECT_EQ(letter ? QLBackgroundIcon::TYPE_LETTER : QLBackgroundIcon::TYPE_NUMBER, icon->type);
        EXPECT_EQ(s, icon->size);
        EXPECT_EQ("wii_" + std::string(1, c) + "_" + std::to_string(sizes[s]), SpriteName(icon));
        EXPECT_EQ((float)draws.randInt(W), icon->sprite->GetX());
        EXPECT_EQ((float)draws.randInt(H), icon->sprite->GetY());
        if (draws.randInt(2) == 1) {
            EXPECT_EQ((float)(8 + draws.randInt(W / 8 - 8)), icon->vectorX);
            EXPECT_EQ(0.0f, icon->vectorY);
        } else {
            EXPECT_EQ(0.0f, icon->vectorX);
            EXPECT_EQ((float)(8 + draws.randInt(H / 8 - 8)), icon->vectorY);
        }
        // Never left or up, never still.
        EXPECT_GE(icon->vectorX, 0.0f);
        EXPECT_GE(icon->vectorY, 0.0f);
        EXPECT_GE(icon->vectorX + icon->vectorY, 8.0f);
    }
    EXPECT_EQ(draws.randU32(), QLProfile::GetRandomGen().randU32()) << "no other draw";

    // The first tick creates nothing.
    w.Tick(0.0f);
    EXPECT_EQ(10, w.m_iconList.Size());
    EXPECT_FALSE(w.m_bSpawnedLastTick);
}

TEST_F(BackgroundTest, ADrawOfNItselfCountsAsZero) {
    // The generator's output 0xFFFFFFC9 rounds to 2^32 in single precision, so randInt(6) gives 6:
    // seed 508205 gives it at its 36th draw.
    seedGameRandom(508205);
    for (int i = 0; i < 35; ++i) QLProfile::GetRandomGen().randU32();
    Generator copy = QLProfile::GetRandomGen();
    ASSERT_EQ(6, copy.randInt(6));
    QLBackgroundWidget w;
    EXPECT_EQ(0, w.m_iconList(0)->size);
    EXPECT_EQ(32.0f, w.m_iconList(0)->sprite->GetWidth());
}

TEST_F(BackgroundTest, AFullListDrawsNothingAndAllowsTheNextSpawn) {
    ASSERT_EQ(10, widget->m_iconList.Size());
    Generator before = QLProfile::GetRandomGen();
    SpawnTick();
    EXPECT_EQ(10, widget->m_iconList.Size());
    EXPECT_FALSE(widget->m_bSpawnedLastTick);
    EXPECT_EQ(before.randU32(), QLProfile::GetRandomGen().randU32()) << "no draw for a full list";
}

TEST_F(BackgroundTest, AnIconIsMadeOnADrawOfOneOnlyAfterATickWithout) {
    ClearIcons(*widget);
    auto drawOf = [](int wanted) { return AdvanceUntil([&](Generator& g) { return g.randInt(100) == wanted; }); };
    widget->m_bSpawnedLastTick = false;
    // (draw, icons after the tick, spawned flag after it)
    struct Step {
        int draw, icons;
        bool spawned;
    } steps[] = {{2, 0, false}, {1, 1, true}, {1, 1, false}, {1, 2, true}, {0, 2, false}, {1, 3, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "draw " << step.draw << " to " << step.icons << " icons");
        ASSERT_TRUE(drawOf(step.draw));
        widget->Tick(0.0f);
        EXPECT_EQ(step.icons, widget->m_iconList.Size());
        EXPECT_EQ(step.spawned, widget->m_bSpawnedLastTick);
    }
}

TEST_F(BackgroundTest, LargeIconsAreRationed) {
    // (size drawn, icons of that size present, size given)
    struct Case {
        int drawn, present, expected;
    } cases[] = {{5, 0, 5}, {5, 1, 0}, {4, 2, 4}, {4, 3, 0}, {3, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawn " << c.drawn << " with " << c.present << " present");
        ClearIcons(*widget);
        for (int i = 0; i < c.present; ++i)
            widget->m_iconList.Push(MakeIcon("hex_32", QLBackgroundIcon::TYPE_SHAPE, c.drawn, 100, 100, 8, 0));
        ASSERT_TRUE(AdvanceUntil([&](Generator& g) { return g.randInt(100) == 1 && g.randInt(6) == c.drawn; }));
        SpawnTick();
        ASSERT_EQ(c.present + 1, widget->m_iconList.Size());
        EXPECT_EQ(c.expected, widget->m_iconList(c.present)->size);
    }
}

TEST_F(BackgroundTest, ASpawnedIconEntersAtItsEdgeWithAtLeastTheLeastSpeed) {
    // (edge drawn, speed draw wanted slow or fast)
    struct Case {
        int edge;
        bool slow;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << (c.slow ? " slow" : " fast"));
        ClearIcons(*widget);
        widget->SetMode(1);  // digits only: a character icon draws randInt(10)
        const bool across = c.edge >= 2;
        const int span = across ? W : H;
        ASSERT_TRUE(AdvanceUntil([&](Generator& g) {
            if (g.randInt(100) != 1) return false;
            g.randInt(6);
            if (g.randInt(3) == 1) return false;  // a shape, not wanted here
            g.randInt(10);
            if (g.randInt(4) != c.edge) return false;
            g.randInt(across ? H : W);  // the place along the edge
            return (g.randInt(span) < 64) == c.slow;
        }));
        Generator draws = QLProfile::GetRandomGen();
        SpawnTick();
        ASSERT_EQ(1, widget->m_iconList.Size());
        const QLBackgroundIcon* icon = widget->m_iconList(0);
        const lSprite* sprite = icon->sprite.Get();
        for (int i = 0; i < 5; ++i) draws.randU32();
        const float along = (float)draws.randInt(across ? H : W);
        const float speed = (float)draws.randInt(span) * 0.125f;
        const float expected = c.slow ? 8.0f : speed;
        switch (c.edge) {
        case 0:
            EXPECT_EQ(-sprite->GetHeight(), sprite->GetY());
            EXPECT_EQ(along, sprite->GetX());
            EXPECT_EQ(expected, icon->vectorY);
            break;
        case 1:
            EXPECT_EQ((float)H, sprite->GetY());
            EXPECT_EQ(along, sprite->GetX());
            EXPECT_EQ(-expected, icon->vectorY);
            break;
        case 2:
            EXPECT_EQ(-sprite->GetWidth(), sprite->GetX());
            EXPECT_EQ(along, sprite->GetY());
            EXPECT_EQ(expected, icon->vectorX);
            break;
        case 3:
            EXPECT_EQ((float)W, sprite->GetX());
            EXPECT_EQ(along, sprite->GetY());
            EXPECT_EQ(-expected, icon->vectorX);
            break;
        }
        EXPECT_EQ(0.0f, across ? icon->vectorY : icon->vectorX) << "straight across";
        EXPECT_EQ(0xFFFFFFFFu, sprite->m_colour);
        EXPECT_EQ(255, sprite->m_alpha);
        EXPECT_TRUE(sprite->m_transparent);
    }
}

TEST_F(BackgroundTest, IconsLeaveOnlyPastTheEdgeTheyTravelTowards) {
    ClearIcons(*widget);
    const float w = (float)W, h = (float)H;
    // Each sprite is 32 square; one tick of 1 s moves it by its velocity.
    struct Case {
        float x, y, vx, vy;
        bool gone;
    } cases[] = {
        {w - 10, 100, 20, 0, true},   {w - 30, 100, 20, 0, false}, {-20, 100, -20, 0, true},
        {-10, 100, -20, 0, false},    {100, h - 5, 0, 10, true},   {100, -25, 0, -10, true},
        {100, -20, 0, -10, false},    {-100, 100, 20, 0, false},   // off the left but moving right
    };
    for (const Case& c : cases) widget->m_iconList.Push(MakeIcon("0_32", QLBackgroundIcon::TYPE_NUMBER, 0, c.x, c.y, c.vx, c.vy));
    // An icon whose sprite the disc lacks has no place: it is dropped rather than followed.
    widget->m_iconList.Push(new QLBackgroundIcon);
    widget->m_bSpawnedLastTick = true;  // no new icon this tick
    widget->Tick(1.0f);
    int kept = 0;
    for (const Case& c : cases) {
        if (c.gone) continue;
        ASSERT_LT(kept, widget->m_iconList.Size());
        const lSprite* sprite = widget->m_iconList(kept)->sprite.Get();
        EXPECT_EQ(c.x + c.vx, sprite->GetX());
        EXPECT_EQ(c.y + c.vy, sprite->GetY());
        ++kept;
    }
    EXPECT_EQ(kept, widget->m_iconList.Size());
}

TEST_F(BackgroundTest, ALookWithoutLettersSwapsThemForDigitsInPlace) {
    // Velocities with fractions, and a shape that no look swaps.
    for (int i = 0; i < widget->m_iconList.Size(); ++i) {
        widget->m_iconList(i)->vectorX = 10.75f;
        widget->m_iconList(i)->vectorY = -3.5f;
    }
    widget->m_iconList.Push(MakeIcon("star_64", QLBackgroundIcon::TYPE_SHAPE, 2, 30, 40, 9.5f, 0));
    const QLBackgroundIcon* shape = widget->m_iconList(10);

    // Mode 2: letters only. Each digit, in list order, draws its letter.
    Generator draws = QLProfile::GetRandomGen();
    std::vector<std::string> before;
    std::vector<std::pair<float, float>> places;
    for (int i = 0; i < widget->m_iconList.Size(); ++i) {
        before.push_back(SpriteName(widget->m_iconList(i)));
        places.emplace_back(widget->m_iconList(i)->sprite->GetX(), widget->m_iconList(i)->sprite->GetY());
    }
    widget->SetMode(2);
    const int sizes[6] = {32, 48, 64, 96, 128, 256};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const QLBackgroundIcon* icon = widget->m_iconList(i);
        EXPECT_EQ(QLBackgroundIcon::TYPE_LETTER, icon->type);
        EXPECT_EQ(places[i].first, icon->sprite->GetX());
        EXPECT_EQ(places[i].second, icon->sprite->GetY());
        if (i % 2 == 0) {
            const char c = "abcdefhknqst"[draws.randInt(12)];
            EXPECT_EQ("wii_" + std::string(1, c) + "_" + std::to_string(sizes[icon->size]), SpriteName(icon));
            EXPECT_EQ(10.0f, icon->vectorX) << "truncated toward zero";
            EXPECT_EQ(-3.0f, icon->vectorY);
        } else {
            EXPECT_EQ(before[i], SpriteName(icon)) << "letters stay";
            EXPECT_EQ(10.75f, icon->vectorX);
        }
    }
    EXPECT_EQ(shape, widget->m_iconList(10));
    EXPECT_EQ(9.5f, shape->vectorX);
    EXPECT_TRUE(widget->m_bShowGrid);
    EXPECT_FALSE(widget->m_bNumberIcons);
    EXPECT_EQ(0xFFE4008Cu, widget->m_gradientColour1);
    ASSERT_NE(nullptr, widget->m_gridSprite.Get());
    EXPECT_STREQ("wii_bg_grid_fitword", widget->m_gridSprite->GetBank()->GetName(widget->m_gridSprite->m_sprite->nameIndex));
    EXPECT_EQ(220.0f, widget->m_gridSprite->GetX());
    EXPECT_EQ(90.0f, widget->m_gridSprite->GetY());

    // Mode 1, digits only: the letters turn to digits, and no letter is ever made.
    widget->SetMode(1);
    EXPECT_EQ(0, Count(*widget, QLBackgroundIcon::TYPE_LETTER));
    EXPECT_EQ(10, Count(*widget, QLBackgroundIcon::TYPE_NUMBER));
    for (int tick = 0; tick < 2000; ++tick) {
        widget->Tick(0.05f);
        ASSERT_EQ(0, Count(*widget, QLBackgroundIcon::TYPE_LETTER)) << "tick " << tick;
    }

    // A look outside 0 to 8 keeps the last look.
    widget->SetMode(9);
    EXPECT_EQ(9, widget->m_mode);
    EXPECT_FALSE(widget->m_bLetterIcons);
    EXPECT_TRUE(widget->m_bNumberIcons);
    EXPECT_EQ(0xFF779100u, widget->m_gradientColour1);
    EXPECT_EQ(0xFFC9B900u, widget->m_gradientColour2);
}

TEST_F(BackgroundTest, AnchorsAndGridMoveAtTheirRatesAndTurnAtTheBounds) {
    QLBackgroundWidget& w = *widget;
    w.m_bSpawnedLastTick = true;
    w.Tick(1.0f);
    EXPECT_FLOAT_EQ(0.2f, w.m_fGradientOffset1);
    EXPECT_FLOAT_EQ(-0.23f, w.m_fGradientOffset2) << "anchor 2 falls faster";

    // (offset, rising, dt) -> (offset, rising) for each anchor.
    struct Case {
        int anchor;
        float offset;
        bool rising;
        float dt;
        float expected;
        bool expectedRising;
    } cases[] = {
        {1, 0.95f, true, 0.5f, 1.0f, false},  {1, 1.0f, false, 0.5f, 0.9f, false},
        {1, -0.9f, false, 1.0f, -1.0f, true}, {2, 0.9f, true, 1.0f, 1.0f, false},
        {2, -0.9f, false, 1.0f, -1.0f, true}, {2, -1.0f, true, 1.0f, -0.8f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " from " << c.offset);
        float& offset = c.anchor == 1 ? w.m_fGradientOffset1 : w.m_fGradientOffset2;
        bool& rising = c.anchor == 1 ? w.m_bGradientDirection1 : w.m_bGradientDirection2;
        offset = c.offset;
        rising = c.rising;
        w.m_bSpawnedLastTick = true;
        w.Tick(c.dt);
        EXPECT_FLOAT_EQ(c.expected, offset);
        EXPECT_EQ(c.expectedRising, rising);
    }

    // The grid turns a degree a second and wraps by subtracting 360.
    w.SetMode(1);
    w.m_fGridRotation = 359.5f;
    w.Tick(1.0f);
    EXPECT_FLOAT_EQ(0.5f, w.m_fGridRotation);
    EXPECT_FLOAT_EQ(0.5f, w.m_gridSprite->m_rotation);
}

TEST_F(BackgroundTest, TheGradientsSevenVerticesAsTheStreamHoldsThem) {
    QLBackgroundWidget& w = *widget;
    w.m_fGradientOffset1 = -0.4f;  // anchor A on the left edge
    w.m_fGradientOffset2 = 0.7f;   // anchor B on the bottom edge
    lrVertexStruct v[7];
    memset(v, 0xAB, sizeof v);
    w.BuildGradientVertices(v);
    unsigned char bytes[7 * 36];
    memcpy(bytes, v, sizeof bytes);

    struct Expected {
        float x, y;
        unsigned char rgba[4];
    } expected[7] = {
        {-11.5f, -10.0f, {137, 25, 144, 255}},  // bottom-left, blended
        {1.5f, 0.0f, {149, 22, 143, 255}},      // centre, blended
        {14.5f, 10.0f, {141, 24, 144, 255}},    // top-right, blended
        {-11.5f, 10.0f, {0x2A, 0x35, 0x95, 0xFF}},           // A1: the top-left corner, colour 1
        {-11.5f, 10.0f - 13.0f * 0.4f, {0x2A, 0x35, 0x95, 0xFF}},  // A2 on the left edge
        {14.5f - 0.7f * 16.9f, -10.0f, {0xE4, 0x00, 0x8C, 0xFF}},  // B1 on the bottom edge, colour 2
        {14.5f, -10.0f, {0xE4, 0x00, 0x8C, 0xFF}},           // B2: the bottom-right corner
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const unsigned char* vertex = bytes + 36 * i;
        float f[3];
        memcpy(f, vertex, sizeof f);
        EXPECT_FLOAT_EQ(expected[i].x, f[0]);
        EXPECT_FLOAT_EQ(expected[i].y, f[1]);
        EXPECT_EQ(11.0f, f[2]);
        for (int k = 12; k < 24; ++k) EXPECT_EQ(0, vertex[k]) << "the normal is zero";
        for (int k = 0; k < 4; ++k) EXPECT_EQ(expected[i].rgba[k], vertex[24 + k]) << "colour byte " << k;
        for (int k = 28; k < 36; ++k) EXPECT_EQ(0, vertex[k]) << "u and v are zero";
    }
}

TEST_F(BackgroundTest, TheScreenOwnsOneBackdropMadeThroughItsClassRecord) {
    EXPECT_EQ(nullptr, screen.GetScreen());
    driver.push("bg", "menu_bg", &screen);
    ASSERT_NE(nullptr, screen.GetBackground());
    EXPECT_EQ(screen.GetScreen(), screen.GetBackground());
    EXPECT_STREQ("QLBackgroundWidget", screen.GetBackground()->Class()->m_className);
    EXPECT_EQ(lUIWidget::StaticClass(), screen.GetBackground()->Class()->m_superClass);

    // The screen's tick is the widget's.
    const float offset = screen.GetBackground()->m_fGradientOffset1;
    screen.Tick(0.5f);
    EXPECT_FLOAT_EQ(offset + 0.1f, screen.GetBackground()->m_fGradientOffset1);

    driver.layer("bg")->RemoveUI(&screen);
    screen.Deinit();
    EXPECT_EQ(nullptr, screen.GetScreen());
    screen.Deinit();  // harmless again
    EXPECT_EQ(nullptr, screen.GetBackground());
    screen.Tick(0.5f);  // and a tick without a backdrop does nothing
}

// Pictures: look 0 (the menus: no grid, letters and digits) and look 1 (Sudoku: the grid and
// digits), half a second after the backdrop was made from a known seed.
TEST_F(BackgroundTest, Looks0And1) {
    widget.reset();
    seedGameRandom(2024);
    driver.push("bg", "menu_bg", &screen);
    driver.run(30);
    EXPECT_TRUE(driver.matchesGolden("game/background_look0"));

    screen.GetBackground()->SetMode(1);
    driver.run(30);
    EXPECT_TRUE(driver.matchesGolden("game/background_look1"));
}

} // namespace
