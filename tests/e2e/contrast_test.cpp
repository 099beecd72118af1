// Every text of the whole game against what lies under it: every checkpoint of every end-to-end
// scenario (tests/e2e/scenarios: every mode, every puzzle type, the Anagram, the menus, results,
// histories and turn screens) played on the sample disc with its fonts bare, with them faint and
// with them as grounds, and with the marks read as texts alike (text_contrast.h tells how the
// three pictures are measured); the pointer is all but clear on all three. Time is virtual and
// the fonts keep their metrics, so the three discs show the same screens at the same frames; the
// runner plays each scenario once on the first disc, with its looks at the layout and its
// solutions, and its runs with checkpoints again on the other two. What they leave stays in
// <build>/e2e_contrast/<scenario>.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "golden.h"
#include "runner.h"
#include "temp_dir.h"
#include "text_contrast.h"

namespace {

namespace fs = std::filesystem;
using textcontrast::Exemption;
using textcontrast::Fonts;

// The sample disc with its fonts and marks as `fonts` has them, in `dir`: the disc's other files
// are links to the built disc's.
void makeDisc(const std::string& dir, Fonts fonts) {
    std::vector<std::pair<std::string, qtools::Bytes>> files = textcontrast::fontBanks(fonts);
    if (fonts != Fonts::Bare) files.push_back(textcontrast::markBank(fonts));
    files.push_back(textcontrast::faintBank("ptr"));
    writeDiscWith(QUORLIN_SAMPLE_DISC, dir, files);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether the scenario, its includes with it, checks a frame.
bool hasCheckpoint(const std::string& path, int depth = 0) {
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string step, file;
        words >> step >> file;
        if (step == "checkpoint") return true;
        if (step == "include" && depth < 8 && hasCheckpoint(fs::path(path).parent_path() / file, depth + 1)) return true;
    }
    return false;
}

// Texts held to less than 4.5:1, or measured otherwise, on every checkpoint's frame, each with its
// reason. The first that fits a pixel is its rule.
const Exemption kListed[] = {
    // The list menus print the help button's label before they draw the button over it: it shows
    // through the button's light glass, its pixels no text colour.
    {.x0 = 532, .y0 = 420, .x1 = 620, .y1 = 460, .why = "the help button's label, under the button", .veiled = true},
    // The Fitword's word list prints black words and light ones on one slate panel: the light
    // ones (the headings' blue among them) on the list's own haloed face, the black ones plain, at
    // 4.1:1 on the slate, which keeps the pale blue of locked words as far from it.
    {.why = "black words on the Fitword list's slate panel", .floor = 4.1, .colour = 0x000000, .ground = 0x676F7F},
    // The Sudoku's given grey (606060) on the game's tint of a highlighted row (BDDADE, white
    // cells taking it whole): 4.27:1, the most these two colours reach.
    {.why = "the Sudoku's given numbers on a highlighted row", .floor = 4.2, .colour = 0x606060, .ground = 0xBDDADE},
    // The word puzzles' grey (808080: found words, answered clues) on white paper: 3.95:1, the most
    // it reaches on any ground that keeps the black words beside it legible.
    {.why = "found words and answered clues, grey on white", .floor = 3.9, .colour = 0x808080, .ground = 0xFFFFFF},
    // An answered clue that is selected: the game's grey on its yellow bar, 3.68:1 at most.
    {.why = "an answered clue on the selection's yellow bar", .floor = 3.65, .colour = 0x808080, .ground = 0xFFFF00},
};

TEST(WholeGameContrast, EveryTextOfEveryCheckpointStandsAtLeast45To1OnWhatIsUnderIt) {
    TempDir work;
    const Fonts variants[3] = {Fonts::Bare, Fonts::Faint, Fonts::Ground};
    // This program's first arena is made larger for the marks' bank (tests.cmake); the game's
    // runs take the default.
    unsetenv("QUORLIN_MEM1_MIB");
    std::string discs[3];
    for (int v = 0; v < 3; ++v) {
        discs[v] = work / ("disc" + std::to_string(v));
        ASSERT_NO_FATAL_FAILURE(makeDisc(discs[v], variants[v]));
    }
    std::vector<std::string> scenarios;
    for (const fs::directory_entry& e : fs::directory_iterator(QUORLIN_E2E_SCENARIOS))
        if (e.path().extension() == ".txt" && hasCheckpoint(e.path())) scenarios.push_back(e.path());
    std::sort(scenarios.begin(), scenarios.end());
    ASSERT_FALSE(scenarios.empty());

    // Four scenarios at a time, each measured as soon as it has run.
    std::mutex lock;
    std::vector<std::string> failures, reports;
    int shots = 0;
    long measuredAll = 0;
    std::atomic<size_t> next{0};
    auto play = [&] {
        for (size_t i; (i = next++) < scenarios.size();) {
            const std::string name = fs::path(scenarios[i]).stem();
            e2e::Settings settings;
            settings.exe = QUORLIN_EXE;
            settings.disc = discs[0];
            settings.alsoOn = {discs[1], discs[2]};
            settings.compareGoldens = false;
            settings.goldenDir = QUORLIN_GOLDEN_DIR;
            settings.scriptDir = QUORLIN_SCRIPTS;
            settings.workDir = std::string(QUORLIN_E2E_CONTRAST_WORK) + "/" + name;
            const e2e::Outcome outcome = e2e::runScenarioFile(scenarios[i], settings);
            std::string report;
            int measured = 0;
            std::vector<std::string> unread;
            for (const e2e::Shot& shot : outcome.checkpoints) {
                golden::Image pictures[3];
                bool read = shot.pictures.size() == 3;
                for (size_t v = 0; v < shot.pictures.size() && read; ++v) read = golden::readPng(shot.pictures[v], pictures[v]);
                if (!read) {
                    unread.push_back(shot.where + ": checkpoint " + shot.name + ": its three pictures cannot be read");
                    continue;
                }
                int counted = 0;
                report += textcontrast::lowContrast(pictures[0], pictures[1], pictures[2], shot.name + " (" + shot.where + ")",
                                                    std::vector<Exemption>(std::begin(kListed), std::end(kListed)), counted,
                                                    textcontrast::gameTextColours());
                if (counted == 0) report += shot.name + " (" + shot.where + "): no text measured\n";
                measured += counted;
            }
            std::lock_guard<std::mutex> hold(lock);
            failures.insert(failures.end(), outcome.failures.begin(), outcome.failures.end());
            failures.insert(failures.end(), unread.begin(), unread.end());
            if (!report.empty()) reports.push_back(report);
            shots += (int)outcome.checkpoints.size();
            measuredAll += measured;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(play);
    for (std::thread& t : threads) t.join();

    for (const std::string& f : failures) ADD_FAILURE() << f;
    std::sort(reports.begin(), reports.end());
    std::string all;
    for (const std::string& r : reports) all += r;
    EXPECT_EQ("", all);
    EXPECT_GT(shots, 50);
    EXPECT_GT(measuredAll, 20000);
}

} // namespace
