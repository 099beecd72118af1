// Every text of a whole run against what lies under it: the boot and the play after it
// (tests/scripts/boot.txt, then play.txt) on the sample disc, played three times alike, with the
// disc's fonts bare, faint and as grounds (text_contrast.h), each run's
// frames dumped and compared frame by frame. Time is virtual and the fonts keep their metrics,
// so the three runs show the same screens at the same frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "golden.h"
#include "run_quorlin.h"
#include "script_frames.h"
#include "temp_dir.h"
#include "text_contrast.h"

namespace {

namespace fs = std::filesystem;
using textcontrast::Fonts;

constexpr int kFrames = 2000;

// The sample disc with its font banks as `fonts` has them, in `dir`.
void makeDisc(const std::string& dir, Fonts fonts) { writeDiscWith(QUORLIN_SAMPLE_DISC, dir, textcontrast::fontBanks(fonts)); }

TEST(BootContrast, EveryTextOfTheBootAndPlayStandsAtLeast45To1OnWhatIsUnderIt) {
    TempDir work;
    const std::string played = readFile(QUORLIN_BOOT_SCRIPT) + readFile(QUORLIN_PLAY_SCRIPT);
    const std::string script = work / "boot_and_play.txt";
    std::ofstream(script) << played;
    // While the home-button menu is up it veils the game: the game's black texts stay black under
    // the veil, on a ground darkened past reading, which the player is not meant to read. Its
    // frames run from the press of HOME to the end of the wait after the B that closes it, and a
    // few more while the veil fades.
    const std::string kClose = "release B\nwait 60\n";
    const size_t home = played.find("press HOME\n"), closed = played.find(kClose, home);
    ASSERT_NE(std::string::npos, closed) << "the play no longer opens and closes the home-button menu";
    std::string why;
    const long veilFrom = scriptFrames(played.substr(0, home), &why);
    const long veilTo = scriptFrames(played.substr(0, closed + kClose.size()), &why) + 4;
    ASSERT_GT(veilFrom, 0) << why;

    const Fonts variants[3] = {Fonts::Bare, Fonts::Faint, Fonts::Ground};
    const char* names[3] = {"text", "faint", "ground"};
    for (int v = 0; v < 3; ++v) {
        makeDisc(work / names[v] + std::string("_disc"), variants[v]);
        fs::create_directories(work / names[v] + std::string("_frames"));
    }
    // The three runs at once, each on a storage folder of its own that starts empty.
    std::string errs[3];
    int status[3];
    {
        std::vector<std::thread> runs;
        for (int v = 0; v < 3; ++v)
            runs.emplace_back([&, v] {
                const std::string name = names[v];
                status[v] = runQuorlin("--headless --disc " + work / name + "_disc --nand " + work / name + "_nand --input " +
                                           script + " --frames " + std::to_string(kFrames) + " --dump-frames " + work / name +
                                           "_frames",
                                       &errs[v]);
            });
        for (std::thread& run : runs) run.join();
    }
    for (int v = 0; v < 3; ++v) {
        ASSERT_EQ(0, status[v]) << names[v] << "\n" << errs[v];
        ASSERT_EQ("", faultIn(errs[v])) << names[v] << "\n" << errs[v];
    }

    // The help button's label is printed before the list menus draw the button over it: it shows
    // through the button's glass, veiled, never exactly a text colour; named so that nobody takes
    // it for measured.
    const std::vector<textcontrast::Exemption> exempt = {{532, 420, 620, 460, "the help button's label, under the button"}};
    // The findings, a line for each run of frames that found the same.
    std::string report, last;
    int lastFrom = 0, measured = 0, shown = 0;
    auto flush = [&](int to) {
        if (!last.empty()) report += "frames " + std::to_string(lastFrom) + "-" + std::to_string(to) + last;
    };
    for (int frame = 1; frame <= kFrames; ++frame) {
        char name[32];
        snprintf(name, sizeof name, "/frame_%06d.png", frame);
        golden::Image text, ground, under;
        ASSERT_TRUE(golden::readPng(work / "text_frames" + name, text)) << name;
        ASSERT_TRUE(golden::readPng(work / "faint_frames" + name, ground)) << name;
        ASSERT_TRUE(golden::readPng(work / "ground_frames" + name, under)) << name;
        int counted = 0;
        const bool veiled = frame >= veilFrom && frame <= veilTo;
        const std::string found = veiled ? textcontrast::lowContrast(text, ground, under, "", exempt, counted, {0xFFFFFF, 0xFFFF00})
                                         : textcontrast::lowContrast(text, ground, under, "", exempt, counted);
        if (found != last) {
            flush(frame - 1);
            last = found, lastFrom = frame;
        }
        measured += counted;
        shown += counted > 0;
    }
    flush(kFrames);
    // Most of the run's frames show a text.
    EXPECT_GT(shown, kFrames / 2);
    EXPECT_GT(measured, 100000);
    EXPECT_EQ("", report);
}

} // namespace
