// The quorlin program from start to play on a fixture disc and a fresh storage: every start-up
// step in its order, play begun once A closes the title, the first boot's save of the defaults,
// and the frames shown (the strap screen, the logo image, the title, the front end).
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixture_disc.h"
#include "golden.h"
#include "qllanguage.h"
#include "run_quorlin.h"
#include "savedata_fixtures.h"
#include "temp_dir.h"
#include "temp_nand.h"

namespace {

// The colour at the middle of a dumped frame, 0xRRGGBB.
uint32_t Middle(const std::string& png) {
    golden::Image image;
    if (!golden::readPng(png, image)) return 0xFFFFFFFFu;
    const uint8_t* p = &image.rgba[((size_t)(image.height / 2) * image.width + image.width / 2) * 4];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

TEST(QuorlinStartUp, FromStartToPlayOnAFixtureDisc) {
    FixtureDisc disc;
    disc.addStartUp();
    TempNand nand;
    TempDir out;
    // A is held through the strap screen, which then leaves as soon as it may; A closes the title
    // once the logo image (2 s) is over.
    const std::string script = out / "input.txt";
    FILE* file = fopen(script.c_str(), "w");
    ASSERT_NE(nullptr, file);
    fputs("press A\nwait 100\nrelease A\nwait 330\npress A\nwait 2\nrelease A\n", file);
    fclose(file);
    std::string err;
    ASSERT_EQ(0, runQuorlin("--headless --disc " + disc.root() + " --nand " + nand.root() + " --input " + script +
                                " --frames 600 --dump-frames " + out / "frames",
                            &err))
        << err;

    size_t at = 0;
    for (int step = 1; step <= 28; ++step) {
        const size_t next = err.find("Start-up " + std::to_string(step) + ": ", at);
        ASSERT_NE(std::string::npos, next) << "step " << step << " in its place\n" << err;
        at = next;
    }
    EXPECT_NE(std::string::npos, err.find("Game play started", at)) << err;
    EXPECT_NE(std::string::npos, err.find("Game play ended", at)) << "the exit order ran";

    // The first boot wrote the defaults, made before any text table is loaded: the empty slots
    // have no Quick Blast name yet (making a profile gives it one). The front end's first
    // showing then saved the region's English, US English in North-American mode.
    const std::vector<u8> save = TempNand::read(nand.home("save.dat"));
    ASSERT_EQ(5984u, save.size());
    QLSaveData block = savefixtures::defaultBlock("");
    block.global.language = Tarko_lib::QL_LANGUAGE_US_ENGLISH;
    std::vector<u8> expected = savefixtures::image(block);
    expected.resize(5984, 0);
    EXPECT_TRUE(save == expected);

    const std::vector<std::string> frames = framesIn(out / "frames");
    ASSERT_EQ(600u, frames.size());
    EXPECT_EQ(0x000000u, Middle(out / ("frames/" + frames.front())));
    int logo = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (Middle(out / ("frames/" + frames[i])) == (FixtureDisc::kSplashColour & 0xFFFFFF)) ++logo;
    EXPECT_GE(logo, 55) << "a second of the logo at full strength";
    EXPECT_LE(logo, 62);
    EXPECT_NE(0x000000u, Middle(out / ("frames/" + frames.back()))) << "the front end's backdrop";
}

} // namespace
