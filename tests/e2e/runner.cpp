/*
 * Turns a text scenario into runs of a headless program and gathers what those runs leave into an
 * Outcome. Parsing fills a list of steps; playing cuts that list at each restart, turns each piece
 * into one input script, runs it, and then judges the checks of that piece. Steps that depend on
 * what is on screen are placed either by a probe run up to that point or by a guess from an
 * earlier probe, which is verified afterwards. The storage folder carries over from one piece to
 * the next, so pieces must be played in order. Layout dumps are searched by the functions at the
 * end.
 */
#include "runner.h"

#include <ctype.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "golden.h"
#include "save_fields.h"
#include "solver.h"

namespace e2e {

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file. Callers that
// must tell the two apart test the stream themselves first; the save check relies on the empty
// result to report that there is no save.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<unsigned char> readBytes(const std::string& path) {
    const std::string text = readFile(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

// True only for exit status 0, so commands joined with && succeed only as a whole.
bool shell(const std::string& command) { return system(command.c_str()) == 0; }

// Wraps the path in single quotes, inside which the shell expands nothing. A quote within the path
// has to close the string, add an escaped quote and reopen it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& path) {
    std::string q = "'";
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Splits on whitespace of any length, so runs of blanks vanish. Steps whose text must keep its
// inner blanks take it from the raw line instead.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Accepts a whole decimal word, sign included: "-3" passes, "12x" fails because strtol stops at
// the x. On that failure *value has already been overwritten with 12, so callers must look at the
// result before using it.
bool number(const std::string& word, long* value) {
    if (word.empty()) return false;
    char* end = nullptr;
    *value = strtol(word.c_str(), &end, 10);
    return *end == '\0';
}

// The frames an input-script line moves time on by (sdk/include/sdk/input_script.h): wait N,
// a click 2, a drag N + 2.
long framesOf(const std::string& line) {
    // Anything from '#' on is dropped first, so "wait 5 # settle" counts 5 frames. This matters
    // for script files, whose lines are passed through unparsed.
    const std::vector<std::string> w = words(line.substr(0, line.find('#')));
    long n = 0;
    if (w.size() == 2 && w[0] == "wait" && number(w[1], &n)) return n;
    if (w.size() == 3 && w[0] == "click") return 2;
    if (w.size() == 6 && w[0] == "drag" && number(w[5], &n)) return n + 2;
    // Lines such as point, press and release take no time. A line form that does move time must be
    // added here as well, or the frame counts of the steps after it would lag behind the program.
    return 0;
}

// kRestart splits the list and never reaches the switch in play(). The kExpect kinds fall into
// that switch's default, so a new kind that should produce input needs its own case there;
// otherwise it is queued as a check and does nothing.
enum StepKind {
    kInput, kClickText, kType, kSolve, kFail, kCheckpoint, kExpectSave, kExpectLog, kExpectNoLog, kExpectText, kExpectLayers,
    kRestart
};

// The layer lines of the last frame of a layout dump at or before `frame`.
std::string layersAt(const std::string& layoutDump, int frame) {
    // Relies on the frame blocks being in ascending order, as it stops at the first later one.
    // With blocks 3 and 8, asking for frame 7 gives the layers of block 3; asking for 2 gives an
    // empty string.
    std::istringstream in(layoutDump);
    std::string layers;
    for (std::string line; std::getline(in, line);) {
        long n = 0;
        const std::vector<std::string> w = words(line);
        if (w.size() == 2 && w[0] == "frame" && number(w[1], &n)) {
            if (n > frame) break;
            layers.clear();
        } else if (!w.empty() && w[0] == "layer") {
            layers += line + "\n";
        }
    }
    return layers;
}

// One parsed step. Which fields count depends on the kind; the others keep their defaults. Playing
// only reads the steps, so checks can keep pointers into the list.
struct Step {
    Step(StepKind k, const std::string& w) : kind(k), where(w) {}
    StepKind kind;
    std::string where;  // FILE:LINE
    std::string script;  // kInput: input-script lines
    long frames = 0;     // kInput: how far they move time
    std::string a, b;    // the step's words: checkpoint name, field and value, log text
    long id = 0, nth = 0;
};

// What a run of the program left: its log and where it wrote.
struct Run {
    std::string log;
    std::string nand;
    std::string frames;
    std::string layout;
};

// Holds one scenario from parsing to the last check. The settings are kept by reference and the
// outcome by pointer, so both must outlive it. parse() comes first, and play() is meant for a list
// that parsed without errors.
class Player {
public:
    Player(const Settings& settings, Outcome* outcome) : m_settings(settings), m_out(outcome) {}

    bool parse(const std::string& text, const std::string& name, const std::string& dir, int depth);
    void play();

private:
    void fail(const std::string& where, const std::string& what) { m_out->failures.push_back(where + ": " + what); }
    bool parseLine(const std::string& line, const std::string& where, const std::string& dir, int depth);
    // Adds input lines as one step, summing the frames of each line. "point 5 6", "wait 2", "click
    // 5 6" makes a single step of 4 frames.
    void input(const std::string& where, const std::string& script) {
        Step s(kInput, where);
        s.script = script;
        std::istringstream in(script);
        for (std::string l; std::getline(in, l);) s.frames += framesOf(l);
        m_steps.push_back(s);
    }
    // Runs the program on a copy of the storage folder as the current run found it (or on that
    // folder itself when `live`), for `frames` frames of the script; on `disc` when one is given.
    // `dumpAt` lists the frames to dump ("N,N,...", all of them when empty).
    bool run(const std::string& script, long frames, bool live, bool dumpFrames, bool dumpLayout, Run* out,
             const std::string& where, const std::string& disc = "", const std::string& dumpAt = "");

    // A run up to the end of the script so far (`frames` frames), with its layout dump; runs at
    // the same point are made once.
    const Run* probe(const std::string& script, long frames, const std::string& where);
    bool mustLook(size_t step) const {
        for (size_t s : m_mustLook)
            if (s == step) return true;
        return false;
    }

    const Settings& m_settings;
    Outcome* m_out;
    // A finished run up to some point, known by the script's length and frame count rather than by
    // its text.
    struct Probe {
        size_t scriptSize;
        long frames;
        Run run;
    };
    std::vector<Probe> m_probeRuns;  // of the current run of the scenario
    std::map<std::string, std::pair<std::string, std::string>> m_layers;  // expect-layers: name -> where, layers
    // A layout to guess from: the latest probe at or before `frames` (null when none).
    const Probe* latestProbe(long frames) const {
        const Probe* best = nullptr;
        for (const Probe& p : m_probeRuns)
            if (p.frames <= frames && (!best || p.frames > best->frames)) best = &p;
        return best;
    }
    // Steps (by index) whose targets must be looked up by a run up to them, a guess having failed.
    std::vector<size_t> m_mustLook;
    std::vector<Step> m_steps;
    // Numbers the run folders and is not reset at a restart, so the logs, frames and layouts of
    // earlier runs stay in place for the failure messages that name them.
    int m_runs = 0;    // runs of the program so far
    int m_probes = 0;  // of them, runs to see a point within a run
};

// Goes on after a bad line so that one attempt reports all of them. Included files come through
// here too, and their steps land in the same list at the place of the include.
bool Player::parse(const std::string& text, const std::string& name, const std::string& dir, int depth) {
    std::istringstream in(text);
    int lineNo = 0;
    bool ok = true;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!parseLine(line, name + ":" + std::to_string(lineNo), dir, depth)) ok = false;
    }
    return ok;
}

bool Player::parseLine(const std::string& rawLine, const std::string& where, const std::string& dir, int depth) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    // '#' starts a comment only at the beginning of a scenario line. After a step it counts as
    // further words, so "wait 5 # settle" is refused here although an input-script file may
    // contain it.
    if (start == std::string::npos || line[start] == '#') return true;
    line = line.substr(start);
    const std::vector<std::string> w = words(line);
    const std::string& op = w[0];
    // The rest of the line after the step's name, as it stands.
    const std::string rest = line.size() > op.size() ? line.substr(line.find_first_not_of(" \t", op.size())) : "";
    long n[5] = {};
    // Demands exactly `count` words after the step's name, each a whole number. As the word count
    // is tested first, trying one count and then another, as click-text does, leaves nothing
    // behind from the first try.
    auto numbers = [&](size_t count) {
        if (w.size() != count + 1) return false;
        for (size_t i = 0; i < count; ++i)
            if (!number(w[i + 1], &n[i])) return false;
        return true;
    };
    auto bad = [&](const char* usage) {
        fail(where, std::string("bad step \"") + line + "\" (" + usage + ")");
        return false;
    };
    if (op == "wait") {
        if (!numbers(1) || n[0] < 0) return bad("wait N");
        input(where, line + "\n");
    } else if (op == "point") {
        if (!numbers(2)) return bad("point X Y");
        input(where, line + "\n");
    } else if (op == "press" || op == "release") {
        if (w.size() != 2) return bad("press BUTTON, release BUTTON");
        input(where, line + "\n");
    } else if (op == "click") {
        if (!numbers(2)) return bad("click X Y");
        // The pointer is moved and given 2 frames to settle before the button goes down, so the
        // step takes 4 frames: 2 for the wait and 2 for the click. play() builds its clicks in the
        // same shape.
        input(where, "point " + w[1] + " " + w[2] + "\nwait 2\n" + line + "\n");
    } else if (op == "drag") {
        if (!numbers(5)) return bad("drag X1 Y1 X2 Y2 N");
        // Takes N + 4 frames: 2 for the wait, then N + 2 for the drag itself. "drag 0 0 50 0 10"
        // moves time on by 14.
        input(where, "point " + w[1] + " " + w[2] + "\nwait 2\n" + line + "\n");
    } else if (op == "key") {
        if (w.size() != 2) return bad("key BUTTON");
        // Holds the button for 2 frames. The release takes no time, so whatever the next step does
        // falls in the same frame as it.
        input(where, "press " + w[1] + "\nwait 2\nrelease " + w[1] + "\n");
    } else if (op == "script") {
        if (w.size() != 2) return bad("script FILE");
        const std::string path = m_settings.scriptDir + "/" + w[1];
        std::ifstream f(path);
        // Tested here because readFile() gives the same empty string for a missing file as for an
        // empty one.
        if (!f.good()) {
            fail(where, "cannot read the input script " + path);
            return false;
        }
        // The added newline keeps a file without a final one from running into the next step's
        // first line. The script's own lines are not checked here; they only have their frames
        // counted.
        input(where, readFile(path) + "\n");
    } else if (op == "include") {
        if (w.size() != 2) return bad("include FILE");
        // The scenario itself is at depth 0, so includes can go nine deep. This is also what ends
        // a file that includes itself.
        if (depth > 8) return bad("includes nested too deep");
        const std::string path = dir + "/" + w[1];
        std::ifstream f(path);
        if (!f.good()) {
            fail(where, "cannot read " + path);
            return false;
        }
        // `dir` is handed on unchanged, so an include inside an included file is looked up from
        // the top scenario's folder, not from the folder of the file that names it. Failures carry
        // the included name as it was written.
        return parse(readFile(path), w[1], dir, depth + 1);
    } else if (op == "click-text") {
        if (!(numbers(1) || numbers(2))) return bad("click-text ID [N]");
        Step s(kClickText, where);
        s.id = n[0];
        // Counts from 0, so "click-text 40" and "click-text 40 0" choose the same component, and
        // "click-text 40 1" the second match.
        s.nth = w.size() > 2 ? n[1] : 0;
        m_steps.push_back(s);
    } else if (op == "type") {
        if (rest.empty()) return bad("type TEXT");
        Step s(kType, where);
        s.a = rest;
        m_steps.push_back(s);
    } else if (op == "solve" || op == "fail") {
        if (w.size() != 1) return bad("solve, fail");
        m_steps.push_back(Step(op == "solve" ? kSolve : kFail, where));
    } else if (op == "checkpoint") {
        if (w.size() != 2) return bad("checkpoint NAME");
        Step s(kCheckpoint, where);
        s.a = w[1];
        m_steps.push_back(s);
    } else if (op == "expect-save") {
        if (w.size() < 2) return bad("expect-save FIELD VALUE");
        Step s(kExpectSave, where);
        s.a = w[1];
        // The value is the rest of the line with its inner blanks: "expect-save name Foo  Bar"
        // gives field "name" and value "Foo  Bar". With no value given, the field is expected to
        // be empty.
        const size_t at = rest.find_first_of(" \t");
        s.b = at == std::string::npos ? "" : rest.substr(rest.find_first_not_of(" \t", at));
        m_steps.push_back(s);
    } else if (op == "expect-log" || op == "expect-no-log") {
        // The text is kept as written, inner blanks included, since it is searched for literally
        // in the log.
        if (rest.empty()) return bad("expect-log TEXT, expect-no-log TEXT");
        Step s(op == "expect-log" ? kExpectLog : kExpectNoLog, where);
        s.a = rest;
        m_steps.push_back(s);
    } else if (op == "expect-text") {
        if (!numbers(1)) return bad("expect-text ID");
        Step s(kExpectText, where);
        s.id = n[0];
        m_steps.push_back(s);
    } else if (op == "expect-layers") {
        if (w.size() != 2) return bad("expect-layers NAME");
        Step s(kExpectLayers, where);
        s.a = w[1];
        m_steps.push_back(s);
    } else if (op == "restart") {
        if (w.size() != 1) return bad("restart");
        m_steps.push_back(Step(kRestart, where));
    } else if (op == "label") {
        // For CTest only (read when the build is configured).
    } else {
        return bad("unknown step");
    }
    return true;
}

bool Player::run(const std::string& script, long frames, bool live, bool dumpFrames, bool dumpLayout, Run* out,
                 const std::string& where, const std::string& disc, const std::string& dumpAt) {
    const std::string dir = m_settings.workDir + "/run" + std::to_string(m_runs++);
    // A live run writes straight into the scenario's storage. Other runs work on a fresh copy of
    // nand_start, so they can be repeated without changing what later runs find.
    out->nand = live ? m_settings.workDir + "/nand" : dir + "/nand";
    if (!shell("rm -rf " + shellQuoted(dir) + " && mkdir -p " + shellQuoted(dir)) ||
        (!live && !shell("cp -a " + shellQuoted(m_settings.workDir + "/nand_start") + " " + shellQuoted(out->nand)))) {
        fail(where, "cannot make " + dir);
        return false;
    }
    if (!live) ++m_probes;
    const std::string scriptPath = dir + "/input.txt";
    std::ofstream(scriptPath) << script;
    // The program runs for at least 4 frames even when the script is shorter, as with a scenario
    // that has no steps.
    std::vector<std::string> args = {m_settings.exe, "--headless", "--disc", disc.empty() ? m_settings.disc : disc,
                                     "--nand", out->nand, "--input", scriptPath, "--frames",
                                     std::to_string(frames < 4 ? 4 : frames)};
    if (dumpFrames) {
        out->frames = dir + "/frames";
        args.insert(args.end(), {"--dump-frames", out->frames});
        // Without this argument every frame is dumped; an empty list means all frames, not none.
        if (!dumpAt.empty()) args.insert(args.end(), {"--dump-frames-at", dumpAt});
    }
    if (dumpLayout) {
        out->layout = dir + "/layout.txt";
        args.insert(args.end(), {"--dump-layout", out->layout});
    }
    const std::string logPath = dir + "/log.txt";
    // Made before the fork: the child allocates nothing, as another thread of a program that
    // plays scenarios side by side may hold the allocator's lock at that moment.
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so nothing may be added to or changed in it
    // from here until the exec.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        // The log is the program's standard error; its standard output is thrown away.
        dup2(err, 2);
        execv(argv[0], argv.data());
        // Reached only when the exec fails. _exit skips the exit handlers and stream buffers that
        // the child inherited from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        fail(where, "cannot run " + m_settings.exe);
        return false;
    }
    out->log = readFile(logPath);
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // `status` is the raw wait status, not the exit code: exit code 1 shows as 256, and a program
    // that could not be started (127) as 32512.
    if (!ok) fail(where, "quorlin ended with status " + std::to_string(status) + " (log: " + logPath + ")");
    // Searched even after a clean exit, because a fault can be reported without changing the exit
    // status. Each kind found adds a failure of its own.
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:", "ThreadSanitizer"}) {
        if (out->log.find(fault) != std::string::npos) {
            fail(where, std::string("quorlin reported \"") + fault + "\" (log: " + logPath + ")");
            ok = false;
        }
    }
    return ok;
}

// Null means the run failed and run() has already reported it; such a run is not remembered. The
// pointer is into m_probeRuns, so a later probe can invalidate it.
const Run* Player::probe(const std::string& script, long frames, const std::string& where) {
    for (const Probe& p : m_probeRuns)
        if (p.scriptSize == script.size() && p.frames == frames) return &p.run;
    Probe p{script.size(), frames, Run()};
    if (!run(script, frames, false, false, true, &p.run, where)) return nullptr;
    m_probeRuns.push_back(p);
    return &m_probeRuns.back().run;
}

void Player::play() {
    const std::string nand = m_settings.workDir + "/nand";
    // Clears everything a previous play left under workDir, so scenarios played side by side each
    // need a folder of their own.
    if (!shell("rm -rf " + shellQuoted(m_settings.workDir) + " && mkdir -p " + shellQuoted(nand))) {
        fail(m_settings.workDir, "cannot make the scenario's folder");
        return;
    }
    size_t first = 0;
    // The second condition lets a scenario without steps still make one run. A restart as the last
    // step starts no further run, since `first` is then already past the end.
    while (first < m_steps.size() || first == 0) {
        size_t end = first;
        while (end < m_steps.size() && m_steps[end].kind != kRestart) ++end;
        const std::string where = first < m_steps.size() ? m_steps[first].where : "(empty scenario)";
        // Probes and failed guesses belong to one piece between restarts: the next piece starts
        // from other storage and an empty script.
        m_probeRuns.clear();
        m_mustLook.clear();
    retry:
        // The storage as this run finds it, for the runs that look at a point within it.
        if (!shell("rm -rf " + shellQuoted(m_settings.workDir + "/nand_start") + " && cp -a " + shellQuoted(nand) + " " +
                   shellQuoted(m_settings.workDir + "/nand_start"))) {
            fail(where, "cannot copy the storage folder");
            return;
        }
        // The script, with the steps that need to see the game turned into input; each check
        // keeps the script's length and the frame it looks at.
        std::string script;
        long frame = 0;
        bool dumpFrames = false;
        struct Check {
            const Step* step;
            size_t scriptSize;
            long frame;
        };
        std::vector<Check> checks;
        struct Guess {
            size_t step;
            long frame;
            std::string typed;  // type: the text, whose keys are checked; click-text: empty
            int x, y;
        };
        std::vector<Guess> guesses;
        for (size_t i = first; i < end; ++i) {
            const Step& s = m_steps[i];
            switch (s.kind) {
                case kInput:
                    script += s.script;
                    frame += s.frames;
                    break;
                case kClickText: {
                    int x = 0, y = 0;
                    std::string error;
                    // A guess from the latest look at the layout, checked once the run is made.
                    const Probe* latest = mustLook(i) ? nullptr : latestProbe(frame);
                    // Only a probe from an earlier frame is a guess; at the same frame the exact
                    // probe below is asked for instead, and made once. A text that is not in the
                    // old layout also falls through to it.
                    if (latest && latest->frames < frame &&
                        findText(readFile(latest->run.layout), (int)latest->frames, (int)s.id, (int)s.nth, &x, &y, &error)) {
                        guesses.push_back({i, frame, "", x, y});
                        const std::string at = std::to_string(x) + " " + std::to_string(y);
                        script += "point " + at + "\nwait 2\nclick " + at + "\n";
                        // 2 frames of wait and 2 of click, matching the lines just added. Every
                        // change to the script must move `frame` by the same amount, or later
                        // probes and checks would look at the wrong moment.
                        frame += 4;
                        break;
                    }
                    const Run* seen = probe(script, frame, s.where);
                    if (!seen) return;
                    if (!findText(readFile(seen->layout), frame, (int)s.id, (int)s.nth, &x, &y, &error)) {
                        fail(s.where, "click-text " + std::to_string(s.id) + " at frame " + std::to_string(frame) +
                                          ": " + error + " (layout: " + seen->layout + ")");
                        // Without a target the rest of the input would mean nothing, so the
                        // scenario ends here and the checks of this piece are not judged.
                        return;
                    }
                    const std::string at = std::to_string(x) + " " + std::to_string(y);
                    script += "point " + at + "\nwait 2\nclick " + at + "\n";
                    frame += 4;
                    break;
                }
                case kType: {
                    // The keys from the latest look at the layout when it shows them all (checked
                    // once the run is made), else from a look now.
                    const Probe* latest = mustLook(i) ? nullptr : latestProbe(frame);
                    bool guessed = latest != nullptr && latest->frames < frame;
                    const std::string guessLayout = guessed ? readFile(latest->run.layout) : "";
                    // The old layout is used only if it shows every key of the text; one missing
                    // key drops the guess for the whole step.
                    for (char ch : s.a) {
                        const std::string key = ch == '<' ? "DEL" : ch == ' ' ? "SPACE" : std::string(1, (char)toupper(ch));
                        int x = 0, y = 0;
                        std::string error;
                        guessed = guessed && findKey(guessLayout, (int)latest->frames, key, &x, &y, &error);
                    }
                    // probe() may move the stored runs and leave `latest` dangling, so from here
                    // `latest` is used only when the guess holds and no probe was made.
                    const Run* seen = guessed ? &latest->run : probe(script, frame, s.where);
                    if (!seen) return;
                    const long at = guessed ? latest->frames : frame;
                    if (guessed) guesses.push_back({i, frame, s.a, 0, 0});
                    const std::string layout = guessed ? guessLayout : readFile(seen->layout);
                    for (char ch : s.a) {
                        const std::string key = ch == '<' ? "DEL" : ch == ' ' ? "SPACE" : std::string(1, (char)toupper(ch));
                        int x = 0, y = 0;
                        std::string error;
                        if (!findKey(layout, (int)at, key, &x, &y, &error)) {
                            fail(s.where, "type " + s.a + " at frame " + std::to_string(frame) + ": " + error +
                                              " (layout: " + seen->layout + ")");
                            return;
                        }
                        const std::string at = std::to_string(x) + " " + std::to_string(y);
                        script += "point " + at + "\nwait 2\nclick " + at + "\nwait 4\n";
                        // Each key costs 8 frames: 2 of wait, 2 of click and 4 of wait. "ab<"
                        // therefore takes 24. All the keys are placed from one layout, so the
                        // keyboard has to stay put while the text is typed.
                        frame += 8;
                    }
                    break;
                }
                case kSolve:
                case kFail: {
                    // The solver works from the log up to this point, so these steps need an exact
                    // probe and are never guessed.
                    const Run* seen = probe(script, frame, s.where);
                    if (!seen) return;
                    std::vector<std::string> lines;
                    std::string error;
                    if (!puzzleSteps(m_settings.disc, seen->log, s.kind == kFail, &lines, &error)) {
                        fail(s.where, std::string(s.kind == kSolve ? "solve" : "fail") + " at frame " +
                                          std::to_string(frame) + ": " + error);
                        return;
                    }
                    for (const std::string& l : lines) {
                        script += l + "\n";
                        frame += framesOf(l);
                    }
                    break;
                }
                case kCheckpoint:
                    dumpFrames = true;
                    checks.push_back({&s, script.size(), frame});
                    break;
                default: checks.push_back({&s, script.size(), frame}); break;
            }
        }
        // The frames the checkpoints look at (frame N shows what the input of frame N did, so the
        // frame before the next step's input is the one before the checkpoint's frame): only
        // they are dumped, unless every frame is asked for.
        std::string dumpAt;
        long lastShown = 0;
        int shots = 0;
        for (const Check& c : checks) {
            if (c.step->kind != kCheckpoint) continue;
            // Clamped to frame 1 for a checkpoint before any time has passed. Checkpoints at
            // frames 10 and 25 give "9,24" and a lastShown of 24.
            const long shown = c.frame - 1 < 1 ? 1 : c.frame - 1;
            dumpAt += (dumpAt.empty() ? "" : ",") + std::to_string(shown);
            lastShown = std::max(lastShown, shown);
            ++shots;
        }
        if (m_settings.dumpFrames || shots > 64) dumpAt.clear();
        Run whole;
        // Live only when nothing was guessed. A wrong click could have changed the storage, so a
        // guessed run works on a copy, which is kept only after its guesses prove right.
        if (!run(script, frame, guesses.empty(), dumpFrames || m_settings.dumpFrames, true, &whole, where, "", dumpAt))
            return;
        // The guesses against what the run showed just before each step's input: a wrong one is
        // looked up by a run up to it, and the whole run made again.
        if (!guesses.empty()) {
            const std::string layout = readFile(whole.layout);
            bool right = true;
            for (const Guess& g : guesses) {
                const Step& s = m_steps[g.step];
                int x = 0, y = 0;
                std::string error;
                bool same = true;
                if (g.typed.empty()) {
                    // The text must be found at the very spot that was clicked; having moved
                    // counts as a wrong guess. An empty `typed` marks click-text reliably, since
                    // parsing refuses a type step without text.
                    same = findText(layout, (int)g.frame - 1, (int)s.id, (int)s.nth, &x, &y, &error) && x == g.x && y == g.y;
                } else {
                    // The keys' places do not change while the keyboard is up.
                    const std::string probeLayout = readFile(latestProbe(g.frame)->run.layout);
                    for (char ch : g.typed) {
                        const std::string key = ch == '<' ? "DEL" : ch == ' ' ? "SPACE" : std::string(1, (char)toupper(ch));
                        int gx = 0, gy = 0;
                        same = same && findKey(layout, (int)g.frame - 1, key, &x, &y, &error) &&
                               findKey(probeLayout, (int)latestProbe(g.frame)->frames, key, &gx, &gy, &error) && x == gx &&
                               y == gy;
                    }
                }
                if (!same) {
                    m_mustLook.push_back(g.step);
                    right = false;
                }
            }
            // The retry ends in time: a step in m_mustLook is no longer guessed, so each round
            // adds at least one new step. The storage is as it was, because the guessed run had
            // its own copy.
            if (!right) goto retry;
            // The run was made on a copy of the storage: it is the storage now.
            if (!shell("rm -rf " + shellQuoted(nand) + " && cp -a " + shellQuoted(whole.nand) + " " + shellQuoted(nand))) {
                fail(where, "cannot keep the run's storage folder");
                return;
            }
        }
        // These three lists gain one entry per finished run, before its checks are judged. A run
        // without dumped frames adds an empty folder name, and one without a save an empty string.
        m_out->logs.push_back(whole.log);
        m_out->framesDirs.push_back(whole.frames);
        m_out->saves.push_back(readFile(whole.nand + "/title/quorlin/data/save.dat"));
        // The same run on the other discs, as far as its last checkpoint.
        std::vector<std::string> otherFrames;
        for (const std::string& disc : m_settings.alsoOn) {
            if (!shots) break;
            Run other;
            // Starts from nand_start, the storage as it was before the main run, so the other
            // discs begin under the same conditions although a live run has changed the folder
            // since.
            if (!run(script, lastShown, false, true, false, &other, where, disc, dumpAt)) return;
            otherFrames.push_back(other.frames);
        }
        // Where the last matched text ended. Log checks therefore follow the scenario's order:
        // with the log "A B", expecting B and then A fails. It starts over with each run.
        size_t logAt = 0;
        for (const Check& c : checks) {
            const Step& s = *c.step;
            if (s.kind == kCheckpoint) {
                // Frame N shows what the input of frame N did, so the frame before the next step's
                // input is the one before the checkpoint's frame.
                const long shown = c.frame - 1 < 1 ? 1 : c.frame - 1;
                char name[32];
                snprintf(name, sizeof name, "/frame_%06ld.png", shown);
                // The main disc's picture comes first, then one for each further disc in the order
                // of the settings. The shot is recorded even when no goldens are compared.
                Shot shot{s.a, s.where, shown, {whole.frames + name}};
                for (const std::string& other : otherFrames) shot.pictures.push_back(other + name);
                m_out->checkpoints.push_back(shot);
                if (!m_settings.compareGoldens) continue;
                golden::Image image;
                if (!golden::readPng(whole.frames + name, image)) {
                    fail(s.where, "checkpoint " + s.a + ": no frame " + whole.frames + name);
                    continue;
                }
                const ::testing::AssertionResult same =
                    golden::matchesIn(m_settings.goldenDir, "e2e/" + s.a, image, golden::kRasterisedArt);
                if (!same) fail(s.where, "checkpoint " + s.a + " (frame " + std::to_string(shown) + "): " + same.message());
            } else if (s.kind == kExpectLayers) {
                // As for a checkpoint: the frame before the next step's input.
                const std::string layers = layersAt(readFile(whole.layout), (int)(c.frame - 1 < 0 ? 0 : c.frame - 1));
                const auto known = m_layers.find(s.a);
                if (layers.empty()) {
                    fail(s.where, "expect-layers " + s.a + ": no layers in the layout at frame " + std::to_string(c.frame));
                } else if (known == m_layers.end()) {
                    // The first use of a name only records the layers; later uses must match them
                    // exactly. The map outlives a restart, so a scenario can compare the screen
                    // before and after one.
                    m_layers[s.a] = {s.where, layers};
                } else if (known->second.second != layers) {
                    fail(s.where, "expect-layers " + s.a + ": the layers at frame " + std::to_string(c.frame) + " are\n" +
                                      layers + "where " + known->second.first + " saw\n" + known->second.second);
                }
            } else if (s.kind == kExpectLog) {
                const size_t at = whole.log.find(s.a, logAt);
                if (at == std::string::npos) {
                    fail(s.where, "the log does not show \"" + s.a + "\"" +
                                      (whole.log.find(s.a) != std::string::npos ? " after the lines expected before it" : ""));
                } else {
                    logAt = at + s.a.size();
                }
            } else if (s.kind == kExpectNoLog) {
                // Looks from the last matched text to the end of the run's log, not just up to
                // this step's frame. It leaves logAt alone, so several of these in a row search
                // the same stretch.
                if (whole.log.find(s.a, logAt) != std::string::npos)
                    fail(s.where, "the log shows \"" + s.a + "\" after the lines expected before it");
            } else if (s.kind == kExpectText) {
                // What the run showed just before the next step's input.
                const std::string layout = whole.layout;
                std::string error;
                if (!showsText(readFile(layout), (int)(c.frame - 1), (int)s.id, &error))
                    fail(s.where, "expect-text " + std::to_string(s.id) + ": " + error + " (layout: " + layout + ")");
            } else if (s.kind == kExpectSave) {
                std::string saveNand = whole.nand;
                // The whole run's save shows only its end. For an earlier point, the script is cut
                // to its length at that step and run that far; a probe already made there is used
                // again.
                if (c.frame < frame) {
                    const Run* seen = probe(script.substr(0, c.scriptSize), c.frame, s.where);
                    if (!seen) continue;
                    saveNand = seen->nand;
                }
                const std::string path = saveNand + "/title/quorlin/data/save.dat";
                const std::vector<unsigned char> block = readBytes(path);
                std::string value, error;
                if (block.empty()) {
                    fail(s.where, "expect-save " + s.a + ": no save at frame " + std::to_string(c.frame) + " (" + path + ")");
                } else if (!saveField(block, s.a, &value, &error)) {
                    fail(s.where, "expect-save " + s.a + ": " + error);
                } else if (value != s.b) {
                    fail(s.where, "expect-save " + s.a + ": the save holds \"" + value + "\", expected \"" + s.b +
                                      "\" (frame " + std::to_string(c.frame) + ", " + path + ")");
                }
            }
        }
        if (end >= m_steps.size()) break;
        // Steps over the restart itself.
        first = end + 1;
    }
}

} // namespace

namespace {

// A component line of a layout dump: KIND X Y W H enabled=E visible=V ids=A,B "TEXT".
struct Component {
    std::string kind;
    long x = 0, y = 0, w = 0, h = 0;
    bool enabled = false, visible = false;
    std::vector<std::string> ids;
    std::string text;
    std::string line;
};

bool parseComponent(const std::string& line, Component* c) {
    const std::vector<std::string> w = words(line);
    // Eight words is the least a component has: kind, four numbers and the three attributes. The
    // quoted text is optional, and lines that do not fit are passed over by lastFrame().
    if (w.size() < 8 || !number(w[1], &c->x) || !number(w[2], &c->y) || !number(w[3], &c->w) || !number(w[4], &c->h))
        return false;
    c->kind = w[0];
    c->line = line;
    for (size_t i = 5; i < w.size(); ++i) {
        if (w[i] == "enabled=1") c->enabled = true;
        if (w[i] == "visible=1") c->visible = true;
        if (w[i].rfind("ids=", 0) == 0) {
            std::istringstream ids(w[i].substr(4));
            for (std::string id; std::getline(ids, id, ',');) c->ids.push_back(id);
        }
    }
    // Runs from the first quote to the last, so blanks and quotes inside the text survive, which
    // splitting into words would lose.
    const size_t open = line.find('"'), close = line.rfind('"');
    if (open != std::string::npos && close > open) c->text = line.substr(open + 1, close - open - 1);
    return true;
}

// The components of the last frame of the dump at or before `frame`.
bool lastFrame(const std::string& layoutDump, int frame, std::vector<Component>* components, long* blockFrame,
               std::string* error) {
    std::istringstream in(layoutDump);
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        long n = 0;
        const std::vector<std::string> w = words(line);
        if (w.size() == 2 && w[0] == "frame" && number(w[1], &n)) {
            if (n > frame) break;
            *blockFrame = n;
            any = true;
            components->clear();
            continue;
        }
        Component c;
        if (parseComponent(line, &c)) components->push_back(c);
    }
    if (!any) *error = "the layout dump has no frame up to " + std::to_string(frame);
    return any;
}

} // namespace

// Gives the centre of the nth match, counting from 0 over enabled, visible components that are not
// keys. A component at x 10 with width 5 gives 12. The last labelled one that was passed over is
// named in the error, to tell a disabled target from an absent one.
bool findText(const std::string& layoutDump, int frame, int textId, int nth, int* x, int* y, std::string* error) {
    std::vector<Component> components;
    long blockFrame = -1;
    if (!lastFrame(layoutDump, frame, &components, &blockFrame, error)) return false;
    int found = 0;
    std::string seen;
    for (const Component& c : components) {
        bool labelled = false;
        for (const std::string& id : c.ids) labelled = labelled || id == std::to_string(textId);
        if (!labelled || c.kind == "key") continue;
        if (!c.enabled || !c.visible) {
            seen = " (labelled, but " + std::string(!c.enabled ? "disabled" : "hidden") + ": " + c.line + ")";
            continue;
        }
        if (found++ == nth) {
            *x = (int)(c.x + c.w / 2);
            *y = (int)(c.y + c.h / 2);
            return true;
        }
    }
    *error = "no enabled component labelled " + std::to_string(textId) + (nth ? " (#" + std::to_string(nth) + ")" : "") +
             " in frame " + std::to_string(blockFrame) + seen;
    return false;
}

// Looser than findText(): a disabled component counts, as long as it is visible, because this asks
// what can be read and not what can be clicked.
bool showsText(const std::string& layoutDump, int frame, int textId, std::string* error) {
    std::vector<Component> components;
    long blockFrame = -1;
    if (!lastFrame(layoutDump, frame, &components, &blockFrame, error)) return false;
    std::string shown;
    for (const Component& c : components) {
        for (const std::string& id : c.ids)
            if (id == std::to_string(textId) && c.visible) return true;
        if (!c.text.empty() && c.kind != "key") shown += " \"" + c.text + "\"";
    }
    *error = "the top screen shows no text " + std::to_string(textId) + " in frame " + std::to_string(blockFrame) +
             " (it shows" + (shown.empty() ? std::string(" nothing labelled") : shown) + ")";
    return false;
}

// Compares the key's text exactly, so callers pass letters in upper case and the names DEL and
// SPACE. The first match is taken without regard to its enabled or visible state.
bool findKey(const std::string& layoutDump, int frame, const std::string& key, int* x, int* y, std::string* error) {
    std::vector<Component> components;
    long blockFrame = -1;
    if (!lastFrame(layoutDump, frame, &components, &blockFrame, error)) return false;
    for (const Component& c : components) {
        if (c.kind == "key" && c.text == key) {
            *x = (int)(c.x + c.w / 2);
            *y = (int)(c.y + c.h / 2);
            return true;
        }
    }
    *error = "no keyboard key \"" + key + "\" in frame " + std::to_string(blockFrame);
    return false;
}

// A scenario with even one bad line is not played at all; the outcome then holds just the parse
// failures.
Outcome runScenario(const std::string& text, const std::string& name, const std::string& dir, const Settings& settings) {
    Outcome outcome;
    Player player(settings, &outcome);
    if (player.parse(text, name, dir, 0)) player.play();
    return outcome;
}

Outcome runScenarioFile(const std::string& path, const Settings& settings) {
    const size_t slash = path.rfind('/');
    // "a/b/c.txt" gives folder "a/b" for includes and name "c.txt" for failure messages. A bare
    // file name gives ".", while a file in the root gives an empty folder, which still works as
    // includes add the slash.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::ifstream in(path);
    // Checked first because an unreadable file would read as empty text, which is a valid scenario
    // that makes one run.
    if (!in.good()) {
        Outcome outcome;
        outcome.failures.push_back(path + ": cannot read the scenario");
        return outcome;
    }
    return runScenario(readFile(path), name, dir, settings);
}

} // namespace e2e
