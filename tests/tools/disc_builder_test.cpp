// The disc builder: a disc made from a small source folder, then made again after each kind of
// change, remaking exactly the files that change asks for; strays removed; a bad recipe named.
// And the runner of the programs the tools call (mkdisc its puzzle checker): what each stream
// says, line by line, and how the program ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "qtools/disc_builder.h"
#include "qtools/file_bytes.h"
#include "qtools/run_program.h"
#include "qtools/save_banner.h"
#include "sdk/dvd.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Builds a small disc in a temporary folder, changes sources, outputs or options between builds,
// and reads the result's counts and errors to see what was remade. What one build leaves in the
// disc folder decides what the next one keeps, so the steps within a test depend on their order.
// The tests of the contents list compare its text with a walk of the folder. The program runner's
// test stands apart and runs short shell scripts, checking their lines and exit status.
class DiscBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders come first, since an ofstream does not create them and write() reports no
        // failure.
        fs::create_directories(m_dir / "src/audio/sub");
        fs::create_directories(m_dir / "src/save");
        write("audio/a.sound", "peak -6\ninstrument t sine\nnote t a4 at 0 for 0.05\n");
        write("audio/sub/b.sound", "rate 16000\npeak -6\ninstrument t triangle\nnote t e5 at 0 for 0.05\n");
        const std::string box = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' ";
        write("save/banner.svg", box + "fill='#203050'/></svg>");
        // The frame number goes into the colour, so that the frames differ: a 3 would give
        // #303030.
        write("save/icon.svg", box + "fill='#{{frame}}0{{frame}}0{{frame}}0'/></svg>");
        m_options.sources = m_dir / "src";
        m_options.output = m_dir / "disc";
        m_options.generator = "test 1";
        m_options.jobs = 2;
    }
    // Replaces the whole file; the temporary stream closes at the end of the statement, so a build
    // after it reads the complete text.
    void write(const std::string& path, const std::string& text) { std::ofstream(m_dir / ("src/" + path)) << text; }
    // Looks in "disc" whatever m_options.output says; a test that builds elsewhere spells out its
    // path.
    std::string out(const std::string& path) { return m_dir / ("disc/" + path); }
    // Uses the options as they stand, so a change a test makes to them holds for its later builds
    // too.
    qtools::DiscBuildResult build() { return qtools::buildDisc(m_options); }

    TempDir m_dir;
    qtools::DiscBuildOptions m_options;
};

TEST_F(DiscBuilder, MakesEveryFileOnceAndAgainOnlyWhatAChangeAsksFor) {
    qtools::DiscBuildResult first = build();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(first.errors.empty()) << first.errors.front();
    EXPECT_EQ(2u + 1 + 8 + 1, first.made) << "two effects, the banner, eight icon frames, the probe file";
    EXPECT_TRUE(fs::exists(out("wii/audio/a.dsp")));
    EXPECT_TRUE(fs::exists(out("wii/audio/sub/b.dsp")));
    EXPECT_EQ(qtools::kSaveIconBytes, fs::file_size(out("save/save_icon_08.tpl.bin")));
    EXPECT_TRUE(fs::is_directory(out("HomeButton")));

    qtools::DiscBuildResult again = build();
    EXPECT_EQ(0u, again.made);
    EXPECT_EQ(first.made, again.kept);

    // Only the note changes and the text keeps its length, so a comparison of sizes would miss it.
    write("audio/a.sound", "peak -6\ninstrument t sine\nnote t b4 at 0 for 0.05\n");
    EXPECT_EQ(1u, build().made) << "a changed recipe";
    fs::remove(out("wii/audio/sub/b.dsp"));
    EXPECT_EQ(1u, build().made) << "a missing file";
    // The stray and the edit are both put right by the one build below, which counts them
    // separately as removed and made.
    std::ofstream(out("wii/probe.bin")) << "stray";
    std::ofstream(out("save/save_banner.tpl.bin"), std::ios::app) << "edited";
    qtools::DiscBuildResult mended = build();
    EXPECT_EQ(1u, mended.made) << "an edited file";
    EXPECT_EQ(1u, mended.removed) << "a file no step makes";
    EXPECT_FALSE(fs::exists(out("wii/probe.bin")));
    // The appended text made the banner longer; its proper size shows that it was written anew.
    EXPECT_EQ(qtools::kSaveBannerBytes, fs::file_size(out("save/save_banner.tpl.bin")));
    // This icon no longer uses the frame number, yet all eight files are still remade from it.
    write("save/icon.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
    EXPECT_EQ(8u, build().made) << "every frame of a changed icon";

    m_options.generator = "test 2";
    EXPECT_EQ(first.made, build().made) << "another program makes everything again";
    // Nothing has changed since the build before, so without force this one would keep everything.
    m_options.force = true;
    EXPECT_EQ(first.made, build().made);
}

TEST_F(DiscBuilder, TheSameSourcesGiveTheSameBytes) {
    ASSERT_TRUE(build().errors.empty());
    qtools::Bytes a, b;
    ASSERT_TRUE(qtools::readFileBytes(out("wii/audio/a.dsp"), a));
    // A fresh folder has nothing to keep, so the sound is really encoded again, now with one job
    // instead of two: neither the folder nor the number of jobs may show in the bytes.
    m_options.output = m_dir / "disc2";
    m_options.jobs = 1;
    ASSERT_TRUE(build().errors.empty());
    ASSERT_TRUE(qtools::readFileBytes(m_dir / "disc2/wii/audio/a.dsp", b));
    EXPECT_EQ(a, b);
}

TEST_F(DiscBuilder, ABadRecipeIsNamedAndLeavesNoFileWhileTheRestAreMade) {
    ASSERT_TRUE(build().errors.empty());
    // The first build has already made b.dsp, so its absence below shows that a failed recipe also
    // deletes its earlier output.
    write("audio/sub/b.sound", "rate 16000\npeak -6\ninstrument t triangle\nnote t e5 at 0 for soon\n");
    qtools::DiscBuildResult result = build();
    ASSERT_EQ(1u, result.errors.size());
    EXPECT_NE(std::string::npos, result.errors[0].find("b.sound:4: bad length 'soon'")) << result.errors[0];
    EXPECT_FALSE(fs::exists(out("wii/audio/sub/b.dsp")));
    EXPECT_TRUE(fs::exists(out("wii/audio/a.dsp")));
    write("audio/sub/b.sound", "rate 16000\npeak -6\ninstrument t triangle\nnote t e5 at 0 for 0.1\n");
    EXPECT_TRUE(build().errors.empty());
    EXPECT_TRUE(fs::exists(out("wii/audio/sub/b.dsp")));
}

// The disc names its files and their sizes for the game to check a disc folder against: every
// file the steps make, sorted, and no other, then the end line with their count; one whose recipe
// fails stays named, since the disc lacks it.
TEST_F(DiscBuilder, ListsEveryFileItMakesForTheGameToCheck) {
    ASSERT_TRUE(build().errors.empty());
    auto text = [](const std::string& path) {
        qtools::Bytes bytes;
        return qtools::readFileBytes(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("(none)");
    };
    std::vector<qtools::DiscFile> made;
    // The walk leaves out the list itself, which does not name itself.
    for (const auto& e : fs::recursive_directory_iterator(m_dir / "disc"))
        if (e.is_regular_file() && e.path().filename() != sdkhost::kDiscContentsFile)
            made.push_back({fs::relative(e.path(), m_dir / "disc").generic_string(), e.file_size()});
    ASSERT_EQ(12u, made.size());
    EXPECT_EQ(12u, qtools::discFilesIn(m_dir / "disc").size()) << "what the folder holds, but its list";
    const std::string listed = text(out(sdkhost::kDiscContentsFile));
    // made is still in the order of the directory walk, which is unspecified, so a match shows
    // that discContentsText does the sorting.
    EXPECT_EQ(qtools::discContentsText(made), listed);
    EXPECT_EQ(qtools::discContentsText(qtools::discFilesIn(m_dir / "disc")), listed);
    EXPECT_EQ(std::string::npos, listed.find(sdkhost::kDiscContentsFile)) << listed;
    std::sort(made.begin(), made.end(), [](auto& a, auto& b) { return a.path < b.path; });
    // Skips the first two lines of the list, then compares all the rest.
    EXPECT_EQ(listed.substr(listed.find("\n", listed.find("\n") + 1) + 1), [&] {
        std::string lines;
        for (const qtools::DiscFile& file : made) lines += std::to_string(file.size) + " " + file.path + "\n";
        return lines + "end 12\n";
    }()) << "a size and a path a line, sorted, under a comment, and the count last";

    // The count stays at 12: the failed sound is still named, with size 0, and the build removes
    // this stray before it can be listed.
    std::ofstream(out("wii/stray.bin")) << "stray";
    write("audio/sub/b.sound", "rate 16000\npeak -6\ninstrument t triangle\nnote t e5 at 0 for soon\n");
    EXPECT_EQ(1u, build().errors.size());
    EXPECT_FALSE(fs::exists(out("wii/audio/sub/b.dsp")));
    const std::string failed = text(out(sdkhost::kDiscContentsFile));
    // The line breaks on both sides make the search match a whole line, not the end of a larger
    // number.
    EXPECT_NE(std::string::npos, failed.find("\n0 wii/audio/sub/b.dsp\n")) << failed;
    EXPECT_NE(std::string::npos, failed.find("\nend 12\n")) << failed;

    // A disc changed after it was made gets its list again from what it holds, a file that is a
    // link to one elsewhere listed where it lies, at its target's size.
    std::ofstream(out("wii/stray.bin")) << "stray";
    std::ofstream(m_dir / "elsewhere.bin") << "far away";
    fs::create_symlink(m_dir / "elsewhere.bin", out("wii/linked.bin"));
    qtools::writeDiscContents(m_dir / "disc");
    const std::string again = text(out(sdkhost::kDiscContentsFile));
    EXPECT_NE(std::string::npos, again.find("\n5 wii/stray.bin\n")) << again;
    EXPECT_NE(std::string::npos, again.find("\n8 wii/linked.bin\n")) << again;
    EXPECT_EQ(std::string::npos, again.find("wii/audio/sub/b.dsp")) << again;
    // Eleven files are left without b.dsp, and the stray and the link make 13.
    EXPECT_NE(std::string::npos, again.find("\nend 13\n")) << again;
}

TEST_F(DiscBuilder, BanksFromTheirFoldersAndSharedTemplatesFontsFromTheirList) {
    fs::create_directories(m_dir / "src/banks/tiles");
    fs::create_directories(m_dir / "src/templates");
    fs::create_directories(m_dir / "src/fonts");
    write("templates/tile.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='{{width}}' height='{{height}}'>"
                                "<rect width='{{width}}' height='{{height}}' fill='{{FILL}}'/></svg>");
    // The loop gives two sprites, tile_8 and tile_16, but they share one bank, so it adds one file
    // to the count. The template's path is taken from the bank's own folder.
    write("banks/tiles/bank.txt", "page 64\nfor N in 8 16\nsprite tile_{{N}} size {{N}} {{N}}\n"
                                  "frame ../../templates/tile.svg with FILL=green\nend\n");
    write("fonts/fonts.txt", "bank small font tiny face DejaVuSans.ttf size 8\n");
    qtools::DiscBuildResult first = build();
    ASSERT_TRUE(first.errors.empty()) << first.errors.front();
    EXPECT_EQ(12u + 2, first.made) << "the bank and the font's bank too";
    EXPECT_TRUE(fs::exists(out("wii/tiles.LSB")));
    EXPECT_TRUE(fs::exists(out("wii/small.LSB")));

    // The template lies outside the bank's folder, so the build has to follow the description's
    // reference to notice the change.
    write("templates/tile.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='{{width}}' height='{{height}}'>"
                                "<rect width='{{width}}' height='{{height}}' fill='{{FILL}}' rx='2'/></svg>");
    EXPECT_EQ(1u, build().made) << "a changed template remakes the banks";
    write("fonts/fonts.txt", "bank small font tiny face DejaVuSans.ttf size 9\n");
    EXPECT_EQ(1u, build().made) << "a changed font list remakes its banks";

    // A folder without its description, and a bank that two sources make.
    fs::create_directories(m_dir / "src/banks/empty");
    qtools::DiscBuildResult result = build();
    ASSERT_EQ(1u, result.errors.size());
    EXPECT_NE(std::string::npos, result.errors[0].find("banks/empty: no bank.txt")) << result.errors[0];
    // Removed so that the next build meets only the clash of names.
    fs::remove(m_dir / "src/banks/empty");
    // Both this font bank and banks/tiles would write tiles.LSB. That stops the build with an
    // exception, where a single bad source is only added to the errors.
    write("fonts/fonts.txt", "bank tiles font tiny face DejaVuSans.ttf size 9\n");
    EXPECT_THROW(build(), std::runtime_error);
}

// A program's lines come without their line ends, the last one too when it has none; its
// standard error comes among them in order when asked, else goes into its file or nowhere; a
// program killed answers -1, and one that cannot be started throws.
TEST(ProgramRunner, HandsOnTheLinesOfTheStreamsAskedForAndHowTheProgramEnded) {
    TempDir dir;
    const std::string errors = dir / "errors";
    // "three" has no line end, and the exit status is neither success nor a signal.
    const std::string talks = "echo one; echo two >&2; printf three; exit 3";
    const struct {
        std::string script;
        qtools::StandardError errors;
        std::vector<std::string> lines;
        int status;
        // Empty where the case has no error file to compare.
        std::string errorFile;
    } cases[] = {
        {talks, qtools::StandardError::intoOutput(), {"one", "two", "three"}, 3, ""},
        {talks, {}, {"one", "three"}, 3, ""},
        {talks, qtools::StandardError::into(errors), {"one", "three"}, 3, "two\n"},
        {"printf '\\n\\nlast\\n'", {}, {"", "", "last"}, 0, ""},
        {"echo before; kill -9 $$", {}, {"before"}, -1, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        EXPECT_EQ(qtools::runProgram({"sh", "-c", c.script}, c.errors, [&](const std::string& line) { lines.push_back(line); }), c.status)
            << c.script;
        EXPECT_EQ(lines, c.lines) << c.script;
        if (!c.errorFile.empty()) {
            EXPECT_EQ(TempDir::readText(errors), c.errorFile) << c.script;
        }
    }
    // Started directly, not through sh, which would itself start and answer with an exit status.
    EXPECT_THROW(qtools::runProgram({dir / "no such program"}, {}, [](const std::string&) {}), std::runtime_error);
}

} // namespace
