// The scenario runner: plays a scenario (tests/e2e/README.md describes the language) on the
// quorlin program, headless, on a storage folder of its own, and checks what the scenario asks:
// frames against golden images, the save's fields, the log.
//
// How it runs: the scenario's input steps become an input script; `restart` ends one run of
// the program and starts the next on the same storage folder. Steps that need to know what the
// game showed so far (click-text, solve, fail) and saves checked before the end of a run are
// answered by running the program up to that frame (time is virtual, so a run repeats the same
// frames, log and saves), each time from a copy of the storage folder as that run found it.
#pragma once
#include <string>
#include <vector>

namespace e2e {

struct Settings {
    std::string exe;        // the quorlin program
    std::string disc;       // the built sample disc
    std::string goldenDir;  // tests/golden
    std::string scriptDir;  // tests/scripts: where `script` finds its files
    std::string workDir;    // the scenario's own folder (made afresh): runs, frames, logs, storage
    bool dumpFrames = false;  // every run dumps its frames, checkpoints or not
    bool compareGoldens = true;  // checkpoints compared with their goldens (else only kept, in Outcome)
    // Discs each run with a checkpoint is played on again, up to its last checkpoint, as it was
    // played on `disc` (the same script on a copy of the storage as that run found it): discs
    // that differ from it only in what they draw, so that the same steps show the same screens.
    std::vector<std::string> alsoOn;
};

// A checkpoint's frame as the runs showed it: its picture on the scenario's disc, then on each
// disc of Settings::alsoOn in order.
struct Shot {
    std::string name;   // the checkpoint's
    std::string where;  // FILE:LINE of its step
    long frame = 0;     // in its run
    std::vector<std::string> pictures;  // PNG files
};

struct Outcome {
    std::vector<std::string> failures;  // each "FILE:LINE: what went wrong"
    std::vector<std::string> logs;      // each run's log (stderr), in order
    std::vector<std::string> framesDirs;  // each run's dumped frames (empty when it dumped none)
    std::vector<std::string> saves;       // the save file each run left (empty when none)
    std::vector<Shot> checkpoints;        // every checkpoint, in order
    bool passed() const { return failures.empty(); }
};

// Plays the scenario in the file; its includes are found beside it.
Outcome runScenarioFile(const std::string& path, const Settings& settings);
// Plays a scenario given as text (name: what failures call it; includes are found in dir).
Outcome runScenario(const std::string& text, const std::string& name, const std::string& dir,
                    const Settings& settings);

// The last frame of a layout dump (the file quorlin --dump-layout writes) that is at or before
// `frame`, and in it the first enabled component labelled with text id `textId` (the n-th such
// when several are, counting from 0): its centre in pixels. False with the reason in *error.
bool findText(const std::string& layoutDump, int frame, int textId, int nth, int* x, int* y, std::string* error);

// Whether that frame's top screen shows a visible component labelled with text id `textId`,
// enabled or not; false with what it shows instead in *error.
bool showsText(const std::string& layoutDump, int frame, int textId, std::string* error);

// The same as findText for the on-screen keyboard's key with that text (a letter, "DEL" or "SPACE").
bool findKey(const std::string& layoutDump, int frame, const std::string& key, int* x, int* y, std::string* error);

} // namespace e2e
