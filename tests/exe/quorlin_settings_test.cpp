// The quorlin program's settings: a value the program does not take stops it before it starts,
// with a message naming the setting, whether it came from the command line or the environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run_quorlin.h"
#include "temp_dir.h"

namespace {

// Every number, on the command line or in the environment, is plain digits: a sign or a space
// is refused as any other bad value is.
TEST(QuorlinSettings, ABadSettingStopsTheProgramBeforeItStarts) {
    struct Case {
        std::string args, env, message;
        bool dumping = true;  // with --dump-frames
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
        {"--dump-frames-at 5", "", "--dump-frames-at wants --dump-frames DIR beside it: 5", false},
        // Numbers are digits alone.
        {"--mem1 ' 9'", "", "--mem1 wants " + mem1 + ":  9"},
        {"--mem1 +9", "", "--mem1 wants " + mem1 + ": +9"},
        {"--mem2 99999999999999999999", "", "--mem2 wants " + mem2 + ": 99999999999999999999"},
        {"", "QUORLIN_MEM2_MIB=+24", "QUORLIN_MEM2_MIB wants " + mem2 + ": +24"},
        {"--frames +5", "", "--frames wants 1 to 100000000 frames: +5"},
        {"--frames '5 '", "", "--frames wants 1 to 100000000 frames: 5 "},
        {"", "QUORLIN_FRAMES=' 5'", "QUORLIN_FRAMES wants 1 to 100000000 frames:  5"},
        {"--tv-format +0", "", "--tv-format wants " + tvFormats + ": +0"},
        {"", "QUORLIN_SOUND_MODE=+1", "QUORLIN_SOUND_MODE wants 0 (mono), 1 (stereo) or 2 (surround): +1"},
        {"--dump-frames-at ' 5'", "", "--dump-frames-at " + frameList + ":  5"},
        {"--dump-frames-at 3,+5", "", "--dump-frames-at " + frameList + ": 3,+5"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string frames = dir / "frames";
        std::string err;
        const std::string dump = c.dumping ? " --dump-frames " + frames : "";
        int status = runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 5" + dump + " " + c.args, &err,
                                c.env);
        EXPECT_EQ(status, 2) << c.message << "\n" << err;
        EXPECT_NE(err.find("quorlin: " + c.message + "\n"), std::string::npos) << err;
        EXPECT_TRUE(framesIn(frames).empty()) << "frames were shown";
    }
}

// A storage folder that is not one, cannot be made, read or written stops the program before it
// starts or makes anything (no frames' folder, no recording), with the folder named, whether it
// came from the command line or the environment.
TEST(QuorlinSettings, AStorageFolderThatCannotBeUsedStopsTheProgramBeforeItStarts) {
    TempDir dir;
    const std::string file = dir / "file", unwritable = dir / "unwritable", unreadable = dir / "unreadable";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    ASSERT_EQ(0, mkdir(unwritable.c_str(), 0555));
    ASSERT_EQ(0, mkdir(unreadable.c_str(), 0333));
    // Where permissions hold, root's too.
    const std::string unprivileged = geteuid() == 0 ? "setpriv --inh-caps=-all --bounding-set=-all " QUORLIN_EXE : QUORLIN_EXE;
    const struct {
        std::string args, env, folder, why, exe = QUORLIN_EXE;
    } cases[] = {
        {"--nand " + file, "", file, "Not a directory"},
        {"", "QUORLIN_NAND=" + file, file, "Not a directory"},
        {"--nand " + file + "/nand", "", file + "/nand", "Not a directory"},
        {"--nand " + unwritable, "", unwritable, "Permission denied", unprivileged},
        {"", "QUORLIN_NAND=" + unreadable, unreadable, "Permission denied", unprivileged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TempDir out;
        const std::string frames = out / "frames", recording = out / "recording.txt";
        std::string err;
        int status = runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 5 --dump-frames " + frames +
                                    " --record-input " + recording + " " + c.args,
                                &err, c.env, c.exe);
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find("quorlin: cannot use " + c.folder + " as the storage folder: " + c.why + "\n"), std::string::npos)
            << err;
        EXPECT_NE(0, access(frames.c_str(), F_OK)) << "the frames' folder was made";
        EXPECT_NE(0, access(recording.c_str(), F_OK)) << "the recording was made";
    }
    chmod(unreadable.c_str(), 0755);
}

// The files under a folder with their bytes, by path: what a program left there.
std::map<std::string, std::string> filesUnder(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        files[e.path().string()] = e.is_regular_file() ? readFile(e.path().string()) : "(folder)";
    return files;
}

// One program uses a storage folder at a time: a second one started on the folder of one that
// runs, however it names the folder (the default one, --nand, QUORLIN_NAND, a link to it), headless
// or in a window, is refused with the folder named before it writes or empties anything (its
// recording, its frames' folder, the first one's saves or the log a window writes there). Once the
// first is killed, the next program takes the folder: a killed program leaves no hold behind.
TEST(QuorlinSettings, ASecondProgramOnAStorageFolderInUseIsRefused) {
    TempDir top;
    const std::string data = top / "data", storage = data + "/quorlin", link = top / "link";
    QuorlinProcess first({"--headless", "--disc", QUORLIN_SAMPLE_DISC, "--frames", "100000000"},
                         {"QUORLIN_NAND=", "XDG_DATA_HOME=" + data});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitForText("Start-up 28: ")) << first.err();
    std::ofstream(storage + "/quorlin.log") << "the log of a program in a window\n";
    ASSERT_EQ(0, symlink(storage.c_str(), link.c_str()));
    const std::map<std::string, std::string> before = filesUnder(storage);
    ASSERT_NE(before.end(), before.find(storage + "/title/quorlin/data/save.dat")) << "the first program's boot saved";

    const std::string inAWindow = "QUORLIN_HEADLESS=0 DISPLAY=:9999 SDL_VIDEODRIVER=dummy ";
    const struct {
        const char* what;
        std::string args, env;
    } cases[] = {
        {"the default folder", "--headless", "QUORLIN_NAND= XDG_DATA_HOME=" + data},
        {"--nand", "--headless --nand " + storage, ""},
        {"QUORLIN_NAND", "--headless", "QUORLIN_NAND=" + storage},
        {"a link to it", "--headless --nand " + link, ""},
        {"in a window", "--nand " + storage, inAWindow},
    };
    const std::string refused = "quorlin: cannot use " + std::filesystem::canonical(storage).string() +
                                " as the storage folder: another program uses it";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string frames = dir / "frames", recording = dir / "recording.txt";
        std::string err;
        EXPECT_EQ(2, runQuorlin("--disc " QUORLIN_SAMPLE_DISC " --frames 8 --dump-frames " + frames + " --record-input " +
                                    recording + " " + c.args,
                                &err, c.env))
            << err;
        EXPECT_EQ(0u, err.find(refused)) << err;
        EXPECT_NE(0, access(frames.c_str(), F_OK)) << "the frames' folder was made";
        EXPECT_NE(0, access(recording.c_str(), F_OK)) << "the recording was made";
        EXPECT_TRUE(before == filesUnder(storage)) << "the storage folder changed";
    }

    first.signal(SIGKILL);
    EXPECT_EQ(-1, first.wait());
    std::string err;
    EXPECT_EQ(0, runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 8 --nand " + storage, &err)) << err;
}

// Every check at start runs before anything is made or emptied: whichever refuses, a recording and
// a log an earlier run left are as they were, and the refusal is the one line on standard error
// (no line of the engine's start-up before it). The run is in a window, whose log is quorlin.log.
TEST(QuorlinSettings, ARefusalAtStartLeavesTheRecordingAndTheLogAsTheyWere) {
    TempDir top;
    const std::string window = inAWindow(top), file = top / "file", empty = top / "empty", bad = top / "bad.txt",
                      nowhere = top / "no/such/folder";
    std::ofstream(file) << "a file\n";
    std::ofstream(bad) << "bogus\n";
    ASSERT_EQ(0, mkdir(empty.c_str(), 0755));
    const struct {
        const char* what;
        std::string args, message;
        int status;
        bool held = false;  // the storage folder is another program's
    } cases[] = {
        {"a folder that is no disc", "--disc " + empty, " as the game disc (--disc): ", 2},
        {"the storage folder in use", "", "as the storage folder: another program uses it", 2, true},
        {"a bad input script", "--input " + bad, bad + " line 1: unknown command \"bogus\"", 2},
        {"a recording in no folder", "--record-input " + nowhere + "/recording.txt",
         "cannot write the input recording " + nowhere + "/recording.txt: No such file or directory", 2},
        {"a frames' folder in a file", "--dump-frames " + file + "/frames", "cannot make " + file + "/frames: Not a directory", 1},
        {"a sound dump in no folder", "--dump-audio " + nowhere + "/sound.wav",
         "cannot write " + nowhere + "/sound.wav: No such file or directory", 1},
        {"a layout dump in no folder", "--dump-layout " + nowhere + "/layout.txt",
         "cannot write " + nowhere + "/layout.txt: No such file or directory", 1},
    };
    const std::string keptRecording = "# a session kept\nwait 5\n", keptLog = "the log of an earlier run\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string nand = dir / "nand", recording = dir / "recording.txt", log = nand + "/quorlin.log";
        ASSERT_EQ(0, mkdir(nand.c_str(), 0755));
        std::ofstream(recording) << keptRecording;
        std::ofstream(log) << keptLog;
        const int hold = c.held ? open(nand.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        if (c.held) {
            ASSERT_EQ(0, flock(hold, LOCK_EX | LOCK_NB));
        }
        std::string err;
        // The case's options come last: a second --disc or --record-input is the one taken.
        EXPECT_EQ(c.status, runQuorlin("--disc " QUORLIN_SAMPLE_DISC " --frames 5 --nand " + nand + " --record-input " +
                                           recording + " " + c.args,
                                       &err, window));
        if (hold >= 0) close(hold);
        EXPECT_EQ(0u, err.find("quorlin: ")) << err;
        EXPECT_NE(std::string::npos, err.find(c.message)) << err;
        EXPECT_EQ(1, QuorlinProcess::occurrences(err, "\n")) << "one line\n" << err;
        EXPECT_EQ(keptRecording, readFile(recording));
        EXPECT_EQ(keptLog, readFile(log));
    }
}

TEST(QuorlinSettings, GoodSettingsFromTheEnvironmentAreTaken) {
    TempDir dir;
    std::string err;
    EXPECT_EQ(0, runQuorlin("--dump-frames " + dir / "frames", &err,
                            "QUORLIN_HEADLESS=1 QUORLIN_FRAMES=12 QUORLIN_TV_FORMAT=0 QUORLIN_MEM1_MIB=9 "
                            "QUORLIN_MEM2_MIB=24 QUORLIN_SOUND_MODE=2 QUORLIN_DISC=" QUORLIN_SAMPLE_DISC))
        << err;
    EXPECT_NE(err.find("-->NTSC"), std::string::npos) << err;
    EXPECT_EQ(framesIn(dir / "frames").size(), 12u);
}

// Without --disc the program plays the disc the build makes beside it, found from its own path;
// a program with none beside it, or one beside it that is not whole, or a --disc that is no
// folder, stops before it starts, in a window as headless, and says so, naming --disc.
TEST(QuorlinSettings, WithoutADiscTheOneBesideTheProgramIsPlayed) {
    std::string err;
    EXPECT_EQ(0, runQuorlin("--headless --frames 8", &err, "QUORLIN_DISC=")) << err;
    EXPECT_NE(std::string::npos, err.find("lSpriteBank::Construct: wii/splash.LSB")) << err;

    TempDir dir, other;
    const std::string alone = dir / "quorlin", besideAnEmptyFolder = other / "quorlin";
    ASSERT_EQ(0, system(("cp " QUORLIN_EXE " " + alone + " && cp " QUORLIN_EXE " " + besideAnEmptyFolder).c_str()));
    ASSERT_EQ(0, mkdir((other / "disc").c_str(), 0755));
    const std::string inAWindow = "QUORLIN_HEADLESS=0 DISPLAY=:9999 SDL_VIDEODRIVER=dummy ";
    const struct {
        const char* what;
        std::string args, env, message, exe;
    } cases[] = {
        {"headless", "--headless", "QUORLIN_DISC=", "no game disc: there is none beside the program (" + dir / "disc" + ")", alone},
        {"a window", "", inAWindow + "QUORLIN_DISC=", "no game disc: there is none beside the program (" + dir / "disc" + ")", alone},
        {"a file", "--disc " + alone, inAWindow, "cannot use " + alone + " as the game disc (--disc): Not a directory", alone},
        {"an empty folder beside it", "--headless", "QUORLIN_DISC=",
         "cannot use the disc beside the program (" + other / "disc" + "): it lacks 56 of the 56 files every disc has",
         besideAnEmptyFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string frames = dir / "frames";
        EXPECT_EQ(2, runQuorlin(c.args + " --frames 8 --dump-frames " + frames, &err, c.env, c.exe)) << err;
        EXPECT_NE(std::string::npos, err.find("quorlin: " + c.message)) << err;
        EXPECT_NE(std::string::npos, err.find("--disc")) << err;
        EXPECT_TRUE(framesIn(frames).empty()) << "frames were shown";
    }
}

// A folder of links to the sample disc's files, those of `files` only (paths on the disc).
void linkDisc(const std::string& dir, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const std::filesystem::path to = dir + "/" + file;
        std::filesystem::create_directories(to.parent_path());
        ASSERT_EQ(0, symlink((QUORLIN_SAMPLE_DISC "/" + file).c_str(), to.c_str())) << to;
    }
}

// The sample disc's files (paths on the disc), its list among them, sorted.
std::vector<std::string> sampleFiles() {
    std::vector<std::string> files;
    if (FILE* find = popen("cd " QUORLIN_SAMPLE_DISC " && find . -type f | cut -c3- | LC_ALL=C sort", "r")) {
        char line[1200];
        while (fgets(line, sizeof line, find)) files.push_back(std::string(line, strcspn(line, "\n")));
        pclose(find);
    }
    return files;
}

// A folder that is not a whole disc stops the program before anything starts or is made (no
// frame, no storage folder), named with where it was named (--disc or QUORLIN_DISC), what it
// lacks, and --disc: the disc's sources, an empty folder, and copies of the sample disc cut
// short, any half of its files or all but one. A copy without the list of its files, as a disc
// made by other means, is held to the files every disc has, and plays.
TEST(QuorlinSettings, AFolderThatIsNotAWholeDiscStopsTheProgramBeforeItStarts) {
    const std::vector<std::string> files = sampleFiles();
    ASSERT_NE(files.end(), std::find(files.begin(), files.end(), "contents.txt"));
    const size_t n = files.size();
    auto pick = [&](auto keep) {
        std::vector<std::string> kept;
        for (size_t i = 0; i < n; ++i)
            if (keep(i, files[i])) kept.push_back(files[i]);
        return kept;
    };
    const std::string listed = "files its list contents.txt names: ", everyDisc = "files every disc has: ";
    const bool evenHasTheList = (std::find(files.begin(), files.end(), "contents.txt") - files.begin()) % 2 == 0;
    const struct {
        const char* what;
        std::vector<std::string> files;  // linked from the sample disc; "" : the folder given below
        std::string folder, via, lacks;  // lacks: "" when it plays
    } cases[] = {
        {"the disc's sources", {}, QUORLIN_SOURCE_DIR "/disc", "--disc", "it lacks 56 of the 56 " + everyDisc},
        {"an empty folder", {}, "", "QUORLIN_DISC", "it lacks 56 of the 56 " + everyDisc},
        {"the first half", pick([&](size_t i, auto&) { return i < n / 2; }), "", "--disc", "of the " + std::to_string(n - 1) + " " + listed},
        {"the second half", pick([&](size_t i, auto&) { return i >= n / 2; }), "", "QUORLIN_DISC", everyDisc},
        {"every other file", pick([&](size_t i, auto&) { return i % 2 == 0; }), "", "--disc", evenHasTheList ? listed : everyDisc},
        {"the others", pick([&](size_t i, auto&) { return i % 2 == 1; }), "", "--disc", evenHasTheList ? everyDisc : listed},
        {"all but the front end's bank", pick([&](size_t, auto& f) { return f != "wii/fe.LSB"; }), "", "--disc",
         "it lacks 1 of the " + std::to_string(n - 1) + " " + listed + "wii/fe.LSB;"},
        {"no list and an effect short", pick([&](size_t, auto& f) { return f != "contents.txt" && f != "wii/audio/frontend/FE_Done.dsp"; }),
         "", "--disc", "it lacks 1 of the 56 " + everyDisc + "wii/audio/frontend/FE_Done.dsp;"},
        {"no list", pick([&](size_t, auto& f) { return f != "contents.txt"; }), "", "--disc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string folder = c.folder;
        if (folder.empty()) {
            folder = dir / "disc";
            mkdir(folder.c_str(), 0755);
            ASSERT_NO_FATAL_FAILURE(linkDisc(folder, c.files));
        }
        const std::string frames = dir / "frames", nand = dir / "nand";
        const std::string args = "--headless --frames 8 --nand " + nand + " --dump-frames " + frames;
        const bool flag = c.via == "--disc";
        std::string err;
        const int status = runQuorlin(args + (flag ? " --disc " + folder : ""), &err, flag ? "" : "QUORLIN_DISC=" + folder);
        if (c.lacks.empty()) {
            EXPECT_EQ(0, status) << err;
            EXPECT_EQ(8u, framesIn(frames).size());
            continue;
        }
        EXPECT_EQ(2, status) << err;
        const std::string said = "quorlin: cannot use " + folder + " as the game disc (" + c.via + "): it lacks ";
        EXPECT_EQ(0u, err.find(said)) << err;
        EXPECT_NE(std::string::npos, err.find(c.lacks)) << err;
        EXPECT_NE(std::string::npos, err.find("name it with --disc DIR\n")) << err;
        EXPECT_NE(0, access(nand.c_str(), F_OK)) << "the storage folder was made";
        EXPECT_NE(0, access(frames.c_str(), F_OK)) << "the frames' folder was made";
    }
}

// A copy of the sample disc that holds every file but not as its list gives them, or whose list
// is damaged, stops the program before anything starts or is made, with the fault named: a file
// cut short or emptied (the game would play with texts, buttons or puzzles missing) or grown (told
// as larger, not as cut), a list that is empty, cut short inside a line or after one, of another
// form, or not a file (a pipe, which must not hold the program up), a folder or a file that cannot
// be read. The folder is named by its real path however it was given, and so is the disc the
// build makes. A copy whose names differ from the list's only in case plays, as the disc's reader
// finds its files so.
TEST(QuorlinSettings, ACopyThatIsNotAsItsListGivesStopsTheProgramBeforeItStarts) {
    namespace fs = std::filesystem;
    const std::vector<std::string> files = sampleFiles();
    ASSERT_NE(files.end(), std::find(files.begin(), files.end(), "contents.txt"));
    const std::string count = std::to_string(files.size() - 1);
    const std::string list = readFile(QUORLIN_SAMPLE_DISC "/contents.txt");
    auto size = [](const std::string& file) { return std::to_string(fs::file_size(QUORLIN_SAMPLE_DISC "/" + file)); };
    // The file at `path` on the disc in `folder` made a copy of its first `bytes` bytes, and more.
    auto rewrite = [](const std::string& folder, const std::string& path, long bytes, const std::string& more = "") {
        std::string whole = readFile(folder + "/" + path);
        fs::remove(folder + "/" + path);
        std::ofstream(folder + "/" + path, std::ios::binary) << whole.substr(0, (size_t)bytes) + more;
    };
    const std::string text = "wii/us_english.txz", bank = "wii/fe.LSB", puzzles = "wii/puz_usen.lql";
    const long halfText = (long)fs::file_size(QUORLIN_SAMPLE_DISC "/" + text) / 2;
    const std::string atSize = "it holds 1 of the " + count +
                               " files its list contents.txt names at a size other than the list's, as a copy cut short does: ";
    const size_t cutInALine = list.find('\n', list.size() / 2) - 5, cutAfterALine = list.find('\n', list.size() / 2) + 1;
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        std::function<void(const std::string& folder)> change;
        std::string why;  // "" : it plays
        bool unprivileged = false;  // run where a folder's permissions hold, root's too
    } cases[] = {
        {"a text table halved", [&](auto& f) { rewrite(f, text, halfText); },
         atSize + text + " " + std::to_string(halfText) + " bytes, not " + size(text) + ";"},
        {"the front end's bank emptied", [&](auto& f) { rewrite(f, bank, 0); }, atSize + bank + " 0 bytes, not " + size(bank) + ";"},
        {"a puzzle bank grown", [&](auto& f) { rewrite(f, puzzles, 1 << 30, "more"); },
         "it holds 1 of the " + count + " files its list contents.txt names at a size larger than the list's: " + puzzles + " " +
             std::to_string(std::stol(size(puzzles)) + 4) + " bytes, not " + size(puzzles) + ";"},
        {"the list empty", [&](auto& f) { rewrite(f, "contents.txt", 0); }, "its list contents.txt is damaged: it is empty;"},
        {"the list cut inside a line", [&](auto& f) { rewrite(f, "contents.txt", (long)cutInALine); },
         "its list contents.txt is damaged: it is cut short: its last line, line "},
        {"the list cut after a line", [&](auto& f) { rewrite(f, "contents.txt", (long)cutAfterALine); },
         "its list contents.txt is damaged: it is cut short: it has no end line"},
        {"a list of names alone",
         [&](auto& f) {
             fs::remove(f + "/contents.txt");
             std::ofstream out(f + "/contents.txt");
             for (const std::string& file : files) out << file << "\n";
         },
         "its list contents.txt is damaged: line 1: not a file's size in bytes, a space and its path;"},
        {"the list a pipe",
         [&](auto& f) {
             fs::remove(f + "/contents.txt");
             ASSERT_EQ(0, mkfifo((f + "/contents.txt").c_str(), 0644));
         },
         "its list contents.txt is not a file;"},
        {"the folder unreadable", [&](auto& f) { ASSERT_EQ(0, chmod(f.c_str(), 0)); }, "it cannot be read: Permission denied;", true},
        {"a folder on it unreadable", [&](auto& f) { ASSERT_EQ(0, chmod((f + "/wii").c_str(), 0)); },
         "it holds " + std::to_string(std::count_if(files.begin(), files.end(), [](auto& f) { return f.rfind("wii/", 0) == 0; })) +
             " of the " + count + " files its list contents.txt names that cannot be read: ",
         true},
        {"a file unreadable",
         [&](auto& f) {
             rewrite(f, bank, 1 << 30);
             ASSERT_EQ(0, chmod((f + "/" + bank).c_str(), 0));
         },
         "it holds 1 of the " + count + " files its list contents.txt names that cannot be read: " + bank +
             " (Permission denied);",
         true},
        {"the names in another case",
         [&](auto& f) {
             fs::rename(f + "/" + bank, f + "/wii/FE.lsb");
             fs::rename(f + "/wii", f + "/Wii");
         },
         ""},
    };
    const std::string besideTheProgram = fs::canonical(QUORLIN_SAMPLE_DISC).string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir / "disc", frames = dir / "frames", nand = dir / "nand";
        ASSERT_NO_FATAL_FAILURE(linkDisc(folder, files));
        ASSERT_NO_FATAL_FAILURE(c.change(folder));
        // Given by a path that is not the folder's own: through a link, and with a "." part.
        const std::string given = dir / "named/.";
        ASSERT_EQ(0, symlink("disc", given.substr(0, given.size() - 2).c_str()));
        const std::string exe = c.unprivileged && root ? "setpriv --inh-caps=-all --bounding-set=-all " QUORLIN_EXE : QUORLIN_EXE;
        std::string err;
        const int status =
            runQuorlin("--headless --frames 8 --nand " + nand + " --dump-frames " + frames + " --disc " + given, &err, "", exe);
        chmod(folder.c_str(), 0755);
        chmod((folder + "/wii").c_str(), 0755);
        if (c.why.empty()) {
            EXPECT_EQ(0, status) << err;
            EXPECT_EQ(8u, framesIn(frames).size());
            continue;
        }
        EXPECT_EQ(2, status) << err;
        const std::string said = "quorlin: cannot use " + fs::canonical(folder).string() + " as the game disc (--disc): " + c.why;
        EXPECT_EQ(0u, err.find(said)) << err;
        EXPECT_NE(std::string::npos, err.find("(the build makes one beside this program, " + besideTheProgram + "): name it with --disc DIR\n"))
            << err;
        EXPECT_NE(0, access(nand.c_str(), F_OK)) << "the storage folder was made";
        EXPECT_NE(0, access(frames.c_str(), F_OK)) << "the frames' folder was made";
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
    const std::string window = inAWindow(top);
    const struct {
        const char* what;
        std::string args, env;
        bool script, toFile, toStderr;
    } cases[] = {
        {"a window", "", window, false, true, false},
        {"a window, verbose", "--verbose", window, false, true, true},
        {"a window with a script", "", window, true, false, true},
        {"headless", "--headless --verbose", "", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string args = "--disc " QUORLIN_SAMPLE_DISC " --frames 8 --nand " + dir / "nand" + " " + c.args;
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
    EXPECT_EQ(0, runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --frames 12 --dump-frames " + dir / "frames" +
                                " --dump-frames-at 12,3,40,5",
                            &err))
        << err;
    EXPECT_EQ(std::vector<std::string>({"frame_000003.png", "frame_000005.png", "frame_000012.png"}), framesIn(dir / "frames"));
}

} // namespace
