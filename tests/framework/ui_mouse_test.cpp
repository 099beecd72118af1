// The pointer: the remote's centred coordinates mapped to fractions of the screen and to pixels
// of the render surface, for either sensor-bar position and with the NTSC correction.
#include <gtest/gtest.h>

#include "framework/lspritemanager.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/kpad.h"
#include "sdk/vi.h"
#include "sdk/wpad.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"
#include "ui/luimouse.h"

using namespace Tarko_lib;

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        lInputSystemBase::Select(&m_input);
    }
    void TearDown() override {
        lInputSystemBase::Select(nullptr);
        lSpriteManager::SetHackScaleNTSC(false);
        sdkhost::config().sensorBarPosition = WPAD_SENSOR_BAR_BOTTOM;
        lRender::Deinit();
    }
    void Raw(float x, float y) {
        lInputSystemWII::s_lastStatus[0].pointerValid = 1;  // as a reading that points would say
        m_input.SetInputState(LI_MOUSE_X_AXIS, x, 0);
        m_input.SetInputState(LI_MOUSE_Y_AXIS, y, 0);
    }
    static void StartScreen() {
        lRender::Init();
        lRender::SurfaceCreate(lrSurfaceDesc());
    }

    lInputSystemWII m_input;
};

} // namespace

// First in the file: the renderer is not started yet when the suite runs in one process.
TEST_F(MouseTest, WithoutASurfaceOrAnInputSystem) {
    Raw(1.35f, 1.0f);
    EXPECT_FLOAT_EQ(lUIMouse::GetX(), 1.0f);
    EXPECT_EQ(lUIMouse::GetPixelX(), 0) << "no surface, no pixels";
    EXPECT_EQ(lUIMouse::GetPixelY(), 0);
    lInputSystemBase::Select(nullptr);
    EXPECT_FLOAT_EQ(lUIMouse::GetX(), -1.0f) << "no input system: the pointer is nowhere on the screen";
    EXPECT_FLOAT_EQ(lUIMouse::GetY(), -1.0f);
    EXPECT_LT(lUIMouse::GetPixelX(), 0);
}

TEST_F(MouseTest, MappingTable) {
    StartScreen();
    struct Case {
        u8 sensorBar;
        bool ntsc;
        float rawX, rawY;
        float x, y;  // GetX, GetY
        int px, py;  // GetPixelX, GetPixelY
    };
    const Case cases[] = {
        // Sensor bar below: x from -1.35 to 1.35, y from -0.6 to 1.0, clamped beyond.
        {WPAD_SENSOR_BAR_BOTTOM, false, -1.35f, -0.6f, 0.0f, 0.0f, 0, 0},
        {WPAD_SENSOR_BAR_BOTTOM, false, 1.35f, 1.0f, 1.0f, 1.0f, 640, 480},
        {WPAD_SENSOR_BAR_BOTTOM, false, 0.0f, 0.2f, 0.5f, 0.5f, 320, 240},
        {WPAD_SENSOR_BAR_BOTTOM, false, 2.0f, 3.0f, 1.0f, 1.0f, 640, 480},
        {WPAD_SENSOR_BAR_BOTTOM, false, -2.0f, -1.0f, 0.0f, 0.0f, 0, 0},
        // Sensor bar above: y from -1.0 to 0.6.
        {WPAD_SENSOR_BAR_TOP, false, 0.0f, -1.0f, 0.5f, 0.0f, 320, 0},
        {WPAD_SENSOR_BAR_TOP, false, 0.0f, 0.6f, 0.5f, 1.0f, 320, 480},
        // NTSC: y may reach 1/0.903226 before it is clamped; GetY takes the scale out again,
        // the pixel row does not.
        {WPAD_SENSOR_BAR_BOTTOM, true, 0.0f, 2.0f, 0.5f, 1.0f, 320, 531},
        {WPAD_SENSOR_BAR_BOTTOM, true, 0.0f, 1.0f, 0.5f, 0.903226f, 320, 480},
        {WPAD_SENSOR_BAR_BOTTOM, true, 0.0f, -0.6f, 0.5f, 0.0f, 320, 0},
    };
    for (const Case& c : cases) {
        sdkhost::config().sensorBarPosition = c.sensorBar;
        lSpriteManager::SetHackScaleNTSC(c.ntsc);
        Raw(c.rawX, c.rawY);
        const std::string where = std::to_string(c.rawX) + ", " + std::to_string(c.rawY) + " bar " +
                                  std::to_string(c.sensorBar) + (c.ntsc ? " ntsc" : "");
        EXPECT_FLOAT_EQ(lUIMouse::GetX(), c.x) << where;
        EXPECT_FLOAT_EQ(lUIMouse::GetY(), c.y) << where;
        EXPECT_EQ(lUIMouse::GetPixelX(), c.px) << where;
        EXPECT_EQ(lUIMouse::GetPixelY(), c.py) << where;
        EXPECT_EQ(lUIMouse::GetIntX(), c.px) << where;
        EXPECT_EQ(lUIMouse::GetIntY(), c.py) << where;
    }
}

TEST_F(MouseTest, EveryQueryReadsTheLatestTable) {
    StartScreen();
    Raw(0.0f, 0.2f);
    EXPECT_EQ(lUIMouse::GetPixelX(), 320);
    Raw(1.35f, 0.2f);
    lUIMouse::Tick(0.016f);
    EXPECT_EQ(lUIMouse::GetPixelX(), 640);
    // The centre of every pixel, as the remote library reports it, maps back to that pixel.
    for (int x = 0; x < 640; x += 7) {
        for (int y = 0; y < 480; y += 11) {
            Raw(((float)x + 0.5f) / 640.0f * 2.7f - 1.35f, ((float)y + 0.5f) / 480.0f * 1.6f - 0.6f);
            ASSERT_EQ(lUIMouse::GetPixelX(), x) << x << ", " << y;
            ASSERT_EQ(lUIMouse::GetPixelY(), y) << x << ", " << y;
        }
    }
}

// The pointer is where the first remote's last reading puts it only when that reading points at
// the screen: not while its camera is off (until play starts), nor before a window's mouse or a
// script has pointed. Until then it is a screen's width and height off the screen, where nothing
// is hit, rather than on the place the remote's centred (0, 0) maps to, (320, 180).
TEST_F(MouseTest, UntilARemoteReadingPointsAtTheScreenThePointerIsNowhere) {
    StartScreen();
    ASSERT_TRUE(m_input.Init(nullptr));
    const struct {
        bool camera;
        const char* script;
        int px, py;
    } cases[] = {
        {false, "point 100 50\n", -640, -480},
        {true, "press A\n", -640, -480},
        {true, "point 100 50\n", 100, 50},
        {false, "point 100 50\n", -640, -480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.camera ? "camera on" : "camera off"));
        char error[256];
        ASSERT_TRUE(sdkhost::setInputScript(c.script, error, sizeof error)) << error;
        if (c.camera) {
            KPADEnableDPD(0);
        } else {
            KPADDisableDPD(0);
        }
        VIWaitForRetrace();
        m_input.Update();
        EXPECT_EQ(lUIMouse::GetPixelX(), c.px);
        EXPECT_EQ(lUIMouse::GetPixelY(), c.py);
        EXPECT_EQ(lUIMouse::GetX() < 0.0f, c.px < 0);
    }
    sdkhost::setInputScript(nullptr, nullptr, 0);
    KPADEnableDPD(0);
}
