// A new player's first visit, end to end: quorlin plays tests/scripts/profile_options.txt
// headless on a fixture disc and a fresh storage folder, from the title through a new profile
// "ANNA" to the main menu's options page, where both volumes change, and back. The run must end
// well, pass the screens in their order, and leave in "save.dat" the profile in the first slot
// with the volumes set. The frames stay in <build>/profile_options_frames for a person to look at.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backdrop_fixture.h"
#include "fixture_disc.h"
#include "qllanguage.h"
#include "qlsavedata.h"
#include "run_quorlin.h"
#include "savedata_fixtures.h"
#include "temp_nand.h"
#include "ui_fixture.h"

namespace {

// The script's volumes, both away from the defaults (effects 5, music 3) and from each other.
constexpr int kSoundVolume = 2;
constexpr int kMusicVolume = 4;

TEST(ProfileOptions, ANewProfileKeepsTheVolumesSetOnTheOptionsPage) {
    FixtureDisc disc;
    disc.addStartUp();
    disc.addCues();
    std::vector<std::string> sprites = {"fe_keyboard_key_01", "fe_keyboard_key_02", "fe_keyboard_key_03", "wii_keyboard"};
    for (const std::string& s : backdropfixture::titleSprites()) sprites.push_back(s);
    // The splash bank holds the title's pictures as well as the logo image.
    sprites.push_back("nintendo");
    uifixture::addUi(disc, sprites);
    TempNand nand;

    const std::string frames = QUORLIN_PROFILE_OPTIONS_FRAMES;
    ASSERT_EQ(0, system(("rm -rf " + frames).c_str()));
    std::string err;
    const int status = runQuorlin("--headless --disc " + disc.root() + " --nand " + nand.root() +
                                      " --input " QUORLIN_PROFILE_OPTIONS_SCRIPT " --frames 530 --dump-frames " + frames,
                                  &err);
    ASSERT_EQ(0, status) << err;
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(std::string::npos, err.find(fault)) << fault << "\n" << err;

    // The screens in the script's order.
    size_t at = 0;
    for (const char* line : {"Game play started", "PushUI: Activating profile_menu\n",
                             "PushUI: Activating main_menu\n", "Saving as we were on options menu\n",
                             "Game play ended"}) {
        const size_t next = err.find(line, at);
        ASSERT_NE(std::string::npos, next) << "'" << line << "' in its turn\n" << err;
        at = next;
    }

    const std::vector<u8> save = TempNand::read(nand.home("save.dat"));
    ASSERT_GE(save.size(), (size_t)QL_SAVE_SIZE);
    QLSaveData block{};
    QLSaveDataFromImage(save.data(), block);
    const QLSaveProfileData& anna = block.profile[0];
    EXPECT_TRUE(anna.bUsed);
    EXPECT_STREQ("ANNA", anna.name);
    EXPECT_EQ(kSoundVolume, anna.soundVolume);
    EXPECT_EQ(kMusicVolume, anna.musicVolume);

    // Nothing else moved: the first boot's block (made before the texts were loaded, its empty
    // slots without a Quick Blast name), in the region's English, with the profile made (a fresh
    // record, its Quick Blast name the text table's default, text 430) and chosen.
    QLSaveData expected = savefixtures::defaultBlock("");
    expected.global.language = Tarko_lib::QL_LANGUAGE_US_ENGLISH;
    expected.global.lastPlayerProfile = 0;
    QLSaveProfileData& made = expected.profile[0];
    QLSaveProfileDefaults(made, FixtureDisc::text(430).c_str());
    made.bUsed = true;
    snprintf(made.name, sizeof made.name, "ANNA");
    made.soundVolume = kSoundVolume;
    made.musicVolume = kMusicVolume;
    const std::vector<u8> want = savefixtures::image(expected), got(save.begin(), save.begin() + QL_SAVE_SIZE);
    const auto differ = std::mismatch(want.begin(), want.end(), got.begin());
    EXPECT_TRUE(differ.first == want.end()) << "first difference at byte " << differ.first - want.begin();

    EXPECT_EQ(530u, framesIn(frames).size());
}

} // namespace
