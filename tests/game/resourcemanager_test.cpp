// The resource manager over a fixture disc: one bank for every spelling of its name while it is
// held, read again after its last holder let go (the dead entry dropped by the next look-up),
// the "wii_" sprites preferred, fonts made per request, and the one default font.
#include <gtest/gtest.h>

#include <string>

#include "fixture_disc.h"
#include "qlresourcemanager.h"
#include "report_capture.h"
#include "tarko/platform/lplatform.h"

using namespace Tarko_lib;

namespace {

// How often the log says a bank file was read.
size_t Reads(const std::string& log, const std::string& path) {
    size_t n = 0;
    const std::string line = "lSpriteBank::Construct: " + path + " ";
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        disc.addSpriteBank("splash", {{"nintendo", 8, 8, 0xFF102030}});
        disc.addSpriteBank("icons", {{"wii_button", 20, 10, 0xFFFF0000},
                                     {"button", 30, 15, 0xFF00FF00},
                                     {"plain", 12, 6, 0xFF0000FF},
                                     {"wii_only", 16, 4, 0xFFFFFFFF}});
        disc.addFont("fonts", "face", 12);
    }
    FixtureDisc disc;
};

} // namespace

TEST_F(ResourceManagerTest, ABankIsSharedByEverySpellingWhileItIsHeld) {
    ReportCapture log;
    const int cached = QLResourceManager::GetCachedBankCount();
    {
        lSharedPtr<lSpriteBank> a = QLResourceManager::GetSpriteBank("Splash");
        lSharedPtr<lSpriteBank> b = QLResourceManager::GetSpriteBank("splash");
        lSharedPtr<lSpriteBank> c = QLResourceManager::GetSpriteBank("SPLASH");
        ASSERT_NE(nullptr, a.Get());
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_EQ(a.Get(), c.Get());
        EXPECT_STREQ("splash", a->m_name.CStr());
        EXPECT_EQ(1u, Reads(log.text(), "wii/splash.LSB")) << log.text();
        EXPECT_NE(nullptr, a->FindSprite("nintendo"));
        EXPECT_EQ(cached + 1, QLResourceManager::GetCachedBankCount());
    }
    // Released: the entry waits for the next look-up, which drops it and reads the file again.
    EXPECT_EQ(cached + 1, QLResourceManager::GetCachedBankCount());
    lSharedPtr<lSpriteBank> again = QLResourceManager::GetSpriteBank("splash");
    EXPECT_EQ(2u, Reads(log.text(), "wii/splash.LSB"));
    EXPECT_EQ(cached + 1, QLResourceManager::GetCachedBankCount()) << "the dead entry is gone";

    // A dead entry ahead of a live one is dropped and the walk goes on to the live one.
    {
        lSharedPtr<lSpriteBank> icons = QLResourceManager::GetSpriteBank("icons");
        EXPECT_EQ(cached + 2, QLResourceManager::GetCachedBankCount());
    }
    again = lSharedPtr<lSpriteBank>();
    lSharedPtr<lSpriteBank> icons = QLResourceManager::GetSpriteBank("icons");
    EXPECT_EQ(2u, Reads(log.text(), "wii/icons.LSB"));
    EXPECT_EQ(cached + 1, QLResourceManager::GetCachedBankCount());

    EXPECT_EQ(nullptr, QLResourceManager::GetSpriteBank(nullptr).Get());
    EXPECT_EQ(nullptr, QLResourceManager::GetSpriteBank("").Get());
}

TEST_F(ResourceManagerTest, TheWiiSpriteIsPreferred) {
    struct Case {
        const char* asked;
        float width;  // of the sprite given, 0 for none
    };
    const Case cases[] = {
        {"button", 20},    // wii_button
        {"plain", 12},     // no wii_plain
        {"wii_only", 16},  // already prefixed: never wii_wii_only
        {"missing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        ReportCapture log;
        lSharedPtr<lSprite> sprite = QLResourceManager::GetSprite("icons", c.asked);
        if (c.width == 0) {
            EXPECT_EQ(nullptr, sprite.Get());
            EXPECT_NE(std::string::npos, log.text().find("Failed to find sprite 'missing'"));
            continue;
        }
        ASSERT_NE(nullptr, sprite.Get());
        EXPECT_EQ(c.width, sprite->GetWidth());
        EXPECT_EQ(std::string::npos, log.text().find("wii_wii_")) << log.text();
    }
    lSharedPtr<lSprite> a = QLResourceManager::GetSprite("icons", "plain");
    lSharedPtr<lSprite> b = QLResourceManager::GetSprite("icons", "plain");
    EXPECT_NE(a.Get(), b.Get()) << "a new sprite each time";
    EXPECT_EQ(nullptr, QLResourceManager::GetSprite("nosuchbank", "button").Get());
}

TEST_F(ResourceManagerTest, FontsAreMadePerRequestTheDefaultOnce) {
    lFont::SetAutoShadow(false);
    lSharedPtr<lFont> a = QLResourceManager::GetFont("fonts", "face");
    lSharedPtr<lFont> b = QLResourceManager::GetFont("Fonts", "face");
    ASSERT_NE(nullptr, a.Get());
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(a->m_spriteBank.Get(), b->m_spriteBank.Get()) << "over one bank";
    EXPECT_TRUE(a->HasSprite());
    EXPECT_TRUE(lFont::GetAutoShadow());

    disc.addFont(QLResourceManager::kDefaultFontBank, QLResourceManager::kDefaultFontName, 14);
    lSharedPtr<lFont> first = QLResourceManager::GetDefaultFont();
    lSharedPtr<lFont> second = QLResourceManager::GetDefaultFont();
    ASSERT_NE(nullptr, first.Get());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_TRUE(first->HasSprite());
}
