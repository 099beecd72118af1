// The quorlin program's settings: a value the program does not take stops it before it starts,
// with a message naming the setting, whether it came from the command line or the environment.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "run_quorlin.h"
#include "temp_dir.h"

namespace {

TEST(QuorlinSettings, ABadSettingStopsTheProgramBeforeItStarts) {
    struct Case {
        std::string args, env, message;
    };
    const std::string tvFormats = "0 (NTSC), 1 (PAL), 2 (MPAL) or 5 (PAL60)";
    const std::string frameList = "wants up to 64 frame numbers, 1 to 100000000, with commas between";
    const std::string mem1 = "9 to 1024 MiB, the least the game runs in";
    const std::string mem2 = "24 to 1024 MiB, the least the game runs in";
    std::string many = "1";  // 65 frames, one too many
    for (int n = 2; n <= 65; ++n) many += ",1";
    const Case cases[] = {
        {"--tv-format 3", "", "--tv-format wants " + tvFormats + ": 3"},
        {"", "QUORLIN_TV_FORMAT=7", "QUORLIN_TV_FORMAT wants " + tvFormats + ": 7"},
        // Below what the game runs in, though the host would take it.
        {"--mem1 1", "", "--mem1 wants " + mem1 + ": 1"},
        {"--mem1 8", "", "--mem1 wants " + mem1 + ": 8"},
        {"", "QUORLIN_MEM1_MIB=4", "QUORLIN_MEM1_MIB wants " + mem1 + ": 4"},
        {"--mem2 23", "", "--mem2 wants " + mem2 + ": 23"},
        {"", "QUORLIN_MEM2_MIB=23", "QUORLIN_MEM2_MIB wants " + mem2 + ": 23"},
        {"", "QUORLIN_MEM2_MIB=4096", "QUORLIN_MEM2_MIB wants " + mem2 + ": 4096"},
        {"--sound-mode 5", "", "--sound-mode wants 0 (mono), 1 (stereo) or 2 (surround): 5"},
        {"", "QUORLIN_SOUND_MODE=surround", "QUORLIN_SOUND_MODE wants 0 (mono), 1 (stereo) or 2 (surround): surround"},
        {"", "QUORLIN_FRAMES=-5", "QUORLIN_FRAMES wants 1 to 100000000 frames: -5"},
        {"", "QUORLIN_HEADLESS=yes", "QUORLIN_HEADLESS wants 0 or 1: yes"},
        {"", "QUORLIN_DISC=" + std::string(1100, 'd'), "QUORLIN_DISC is longer than 1023 characters"},
        {"--dump-frames-at 3,0", "", "--dump-frames-at " + frameList + ": 3,0"},
        {"--dump-frames-at 3,,4", "", "--dump-frames-at " + frameList + ": 3,,4"},
        {"--dump-frames-at 3,", "", "--dump-frames-at " + frameList + ": 3,"},
        {"--dump-frames-at " + many, "", "--dump-frames-at " + frameList + ": " + many},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string frames = dir / "frames";
        std::string err;
        int status = runQuorlin("--headless --frames 5 --dump-frames " + frames + " " + c.args, &err, c.env);
        EXPECT_EQ(status, 2) << c.message << "\n" << err;
        EXPECT_NE(err.find("quorlin: " + c.message + "\n"), std::string::npos) << err;
        EXPECT_TRUE(framesIn(frames).empty()) << "frames were shown";
    }
}

// A storage folder that is not one, or cannot be made, stops the program before it starts, with
// the folder named, whether it came from the command line or the environment.
TEST(QuorlinSettings, AStorageFolderThatCannotBeUsedStopsTheProgramBeforeItStarts) {
    TempDir dir;
    const std::string file = dir / "file";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    const struct {
        std::string args, env, folder;
    } cases[] = {
        {"--nand " + file, "", file},
        {"", "QUORLIN_NAND=" + file, file},
        {"--nand " + file + "/nand", "", file + "/nand"},
    };
    for (const auto& c : cases) {
        std::string frames = dir / "frames";
        std::string err;
        int status = runQuorlin("--headless --frames 5 --dump-frames " + frames + " " + c.args, &err, c.env);
        EXPECT_EQ(status, 2) << c.folder << "\n" << err;
        EXPECT_NE(err.find("quorlin: cannot use " + c.folder + " as the storage folder: Not a directory\n"),
                  std::string::npos)
            << err;
        EXPECT_TRUE(framesIn(frames).empty()) << "frames were shown";
    }
}

TEST(QuorlinSettings, GoodSettingsFromTheEnvironmentAreTaken) {
    TempDir dir;
    std::string err;
    EXPECT_EQ(0, runQuorlin("--dump-frames " + dir / "frames", &err,
                            "QUORLIN_HEADLESS=1 QUORLIN_FRAMES=12 QUORLIN_TV_FORMAT=0 QUORLIN_MEM1_MIB=9 "
                            "QUORLIN_MEM2_MIB=24 QUORLIN_SOUND_MODE=2"))
        << err;
    EXPECT_NE(err.find("-->NTSC"), std::string::npos) << err;
    EXPECT_EQ(framesIn(dir / "frames").size(), 12u);
}

// Without --disc the program plays the disc the build makes beside it, found from its own path;
// a program with none beside it, or a --disc that is no folder, stops before it starts, in a
// window as headless, and says so, naming --disc.
TEST(QuorlinSettings, WithoutADiscTheOneBesideTheProgramIsPlayed) {
    std::string err;
    EXPECT_EQ(0, runQuorlin("--headless --frames 8", &err, "QUORLIN_DISC=")) << err;
    EXPECT_NE(std::string::npos, err.find("lSpriteBank::Construct: wii/splash.LSB")) << err;

    TempDir dir;
    const std::string alone = dir / "quorlin";
    ASSERT_EQ(0, system(("cp " QUORLIN_EXE " " + alone).c_str()));
    const std::string inAWindow = "QUORLIN_HEADLESS=0 DISPLAY=:9999 SDL_VIDEODRIVER=dummy ";
    const struct {
        const char* what;
        std::string args, env, message;
    } cases[] = {
        {"headless", "--headless", "QUORLIN_DISC=", "no game disc: there is none beside the program (" + dir / "disc" + ")"},
        {"a window", "", inAWindow + "QUORLIN_DISC=", "no game disc: there is none beside the program (" + dir / "disc" + ")"},
        {"a file", "--disc " + alone, inAWindow, "cannot use " + alone + " as the game disc (--disc): Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string frames = dir / "frames";
        EXPECT_EQ(2, runQuorlin(c.args + " --frames 8 --dump-frames " + frames, &err, c.env, alone)) << err;
        EXPECT_NE(std::string::npos, err.find("quorlin: " + c.message)) << err;
        EXPECT_NE(std::string::npos, err.find("--disc")) << err;
        EXPECT_TRUE(framesIn(frames).empty()) << "frames were shown";
    }
}

// The help names the files a user is sent to read; each is where it says, in the source tree.
TEST(QuorlinSettings, TheHelpSendsItsReaderToFilesThatExist) {
    std::string help;
    if (FILE* out = popen(QUORLIN_EXE " --help", "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) help.append(buf, n);
        EXPECT_EQ(0, pclose(out));
    }
    int named = 0;
    for (size_t at = help.find("(see "); at != std::string::npos; at = help.find("(see ", at + 1)) {
        const size_t end = help.find(')', at);
        ASSERT_NE(std::string::npos, end) << help;
        const std::string path = help.substr(at + 5, end - at - 5);
        EXPECT_EQ(0, access((QUORLIN_SOURCE_DIR "/" + path).c_str(), R_OK)) << path << " is not in the source tree";
        ++named;
    }
    EXPECT_GE(named, 1) << help;
}

// In a window played with the mouse and keyboard the log goes to quorlin.log in the storage
// folder, and to standard error as well only with --verbose; with an input script, and headless,
// it stays on standard error. The window is SDL's dummy display's; SDL's D-Bus connection keeps
// a block to the end, which the leak checker would count against us.
TEST(QuorlinSettings, TheLogGoesToAFileInAWindowAndToStandardErrorOtherwise) {
    TempDir top;
    const std::string suppressions = top / "lsan.supp";
    if (FILE* f = fopen(suppressions.c_str(), "w")) {
        fputs("leak:libdbus-1.so\n", f);
        fclose(f);
    }
    const std::string inAWindow =
        "QUORLIN_HEADLESS=0 DISPLAY=:9999 SDL_VIDEODRIVER=dummy LSAN_OPTIONS=suppressions=" + suppressions;
    const struct {
        const char* what;
        std::string args, env;
        bool script, toFile, toStderr;
    } cases[] = {
        {"a window", "", inAWindow, false, true, false},
        {"a window, verbose", "--verbose", inAWindow, false, true, true},
        {"a window with a script", "", inAWindow, true, false, true},
        {"headless", "--headless --verbose", "", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string args = "--frames 8 --nand " + dir / "nand" + " " + c.args;
        if (c.script) {
            FILE* f = fopen((dir / "input.txt").c_str(), "w");
            ASSERT_NE(nullptr, f);
            fclose(f);
            args += " --input " + dir / "input.txt";
        }
        std::string err;
        EXPECT_EQ(0, runQuorlin(args, &err, c.env)) << err;
        const std::string log = readFile(dir / "nand/quorlin.log");
        // The log from the start-up's first step to the exit order's last.
        for (const char* line : {"Start-up 1: ", "Deinitialising audio"}) {
            EXPECT_EQ(c.toFile, log.find(line) != std::string::npos) << line << "\n" << log;
            EXPECT_EQ(c.toStderr, err.find(line) != std::string::npos) << line << "\n" << err;
        }
        EXPECT_EQ("", faultIn(err)) << err;
    }
}

// Only the frames asked for are written, numbered as when every frame is.
TEST(QuorlinSettings, DumpFramesAtWritesOnlyTheFramesListed) {
    TempDir dir;
    std::string err;
    EXPECT_EQ(0, runQuorlin("--headless --frames 12 --dump-frames " + dir / "frames" + " --dump-frames-at 12,3,40,5", &err))
        << err;
    EXPECT_EQ(std::vector<std::string>({"frame_000003.png", "frame_000005.png", "frame_000012.png"}), framesIn(dir / "frames"));
}

} // namespace
