// The title screen: closed only by A, whose press it uses up; the prompt's flash phase and
// colours; repeated Deinits; and its picture.
#include <gtest/gtest.h>

#include "backdrop_fixture.h"
#include "qltitle.h"
#include "screen_driver.h"
#include "tarko/input/linput.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        uifixture::addListed(driver.disc, backdropfixture::titleSprites());
        driver.disc.addTexts();
        driver.start();
        QLTitle::Init();
    }
    void TearDown() override { QLTitle::Deinit(); }

    // A frame of the title alone, as the client draws it while the title is open.
    void Draw() {
        lRender::BufferClear(0x000000);
        QLTitle::Render();
    }

    // Moves the flash phase on to `phase` (0 to 2) with one tick.
    static void TickTo(float phase) {
        float dt = (phase - QLTitle::GetFlash()) / 3.0f;
        if (dt < 0.0f) dt += 2.0f / 3.0f;
        QLTitle::Tick(dt);
    }

    ScreenDriver driver;
};

TEST_F(TitleTest, OnlyAClosesItAndThePressIsUsedUp) {
    ASSERT_TRUE(QLTitle::IsOpen());
    driver.play("press B\n");
    QLTitle::Tick(1.0f / 60);
    EXPECT_TRUE(QLTitle::IsOpen()) << "B is not A";

    // A held before the title looks: the first tick closes it and takes the press.
    driver.play("wait 1\nrelease B\npress A\n");
    ASSERT_NE(0.0f, lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0));
    QLTitle::Tick(1.0f / 60);
    EXPECT_FALSE(QLTitle::IsOpen());
    EXPECT_EQ(0.0f, lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0)) << "the screen behind does not see it";

    // Closed for good: releasing Deinit, ticking and drawing change nothing.
    QLTitle::Deinit();
    QLTitle::Deinit();
    QLTitle::Tick(1.0f / 60);
    EXPECT_FALSE(QLTitle::IsOpen());
    Draw();
    EXPECT_EQ(0x000000u, ScreenDriver::pixel(320, 240)) << "nothing is left to draw";
}

TEST_F(TitleTest, ThePromptFlashesWhiteAndYellowEveryThirdOfASecond) {
    // The phase moves 3 a second and loses 2 once it passes 2.
    TickTo(1.9f);
    QLTitle::Tick(0.05f);
    EXPECT_NEAR(0.05f, QLTitle::GetFlash(), 1e-4f);
    // (phase, colour): an odd integer part is yellow.
    const struct {
        float phase;
        unsigned int colour;
    } table[] = {{0.0f, 0xFFFFFFFFu}, {0.99f, 0xFFFFFFFFu}, {1.0f, 0xFFFFFF00u}, {1.98f, 0xFFFFFF00u}};
    for (const auto& row : table) EXPECT_EQ(row.colour, QLTitle::PromptColour(row.phase)) << row.phase;

    // Drawn: the prompt (centred, 345 from the top) loses its blue while yellow.
    const int x = 320, y = 365;
    TickTo(0.5f);
    Draw();
    const u32 white = ScreenDriver::pixel(x, y);
    TickTo(1.5f);
    Draw();
    const u32 yellow = ScreenDriver::pixel(x, y);
    EXPECT_NE(0u, white & 0xFF);
    EXPECT_EQ(0u, yellow & 0xFF);
    EXPECT_EQ(white & 0xFFFF00, yellow & 0xFFFF00);
}

TEST_F(TitleTest, Picture) {
    TickTo(0.5f);
    Draw();
    EXPECT_TRUE(driver.matchesGolden("game/title"));
}

} // namespace
