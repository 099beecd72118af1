// Seeds of input_script_fuzz: scripts as a person writes them, recordings made of them (one
// across a RESET, as a program that has not yet seen the window's mouse goes on with it, the
// button's press written before it), and a script idle for longer than one wait may say.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "sdk/input_script.h"
#include "seed_writer.h"

namespace {

// The recording of the script's states and resets, the program restarted before frame reset (0:
// never) by a press of RESET in the frame before.
std::string recordingOf(const std::string& script, u64 reset = 0) {
    char error[256];
    sdkhost::InputScript* s = sdkhost::inputScriptParse(script.data(), script.size(), "seed", error, sizeof error);
    if (!s) {
        fprintf(stderr, "seeds: %s\n", error);
        exit(1);
    }
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    sdkhost::InputRecorder recorder;
    sdkhost::inputRecordStart(&recorder, out);
    for (u64 f = 0; f <= sdkhost::inputScriptEnd(s) + 1; ++f) {
        if (reset && f == reset) {
            sdkhost::inputRecordReset(&recorder, f - 1);
            sdkhost::inputRecordPause(&recorder, f);
            sdkhost::inputRecordResume(&recorder, out, f);
        }
        if (sdkhost::inputScriptResets(s, f, f)) sdkhost::inputRecordReset(&recorder, f);
        sdkhost::inputRecordFrame(&recorder, f, sdkhost::inputScriptStateAt(s, f));
    }
    sdkhost::inputRecordEnd(&recorder, 0);
    fclose(out);
    std::string result(text, size);
    free(text);
    sdkhost::inputScriptFree(s);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string scripts[] = {
        "# Through the menus\r\nwait 120\nclick 320 240\nwait 30\nclick 100 400 # back\n",
        "wait 5\npoint 10 20\npress B\nwait 1\nrelease b\ndrag 0 0 639 479 12\npress UP\npress home\nwait 3\n"
        "release UP\nrelease HOME\n",
        "\tpress PLUS\t\nwait 2\nrelease plus\npress MINUS\nwait 1\nrelease MINUS\npress 1\npress 2\nwait 1\n"
        "release 1\nrelease 2\nclick 639 0\nclick 0 479\npress LEFT\npress RIGHT\npress DOWN\nwait 100000000\n",
        "wait 2\npoint 100 50\nwait 2\npoint nowhere\nwait 2\nclick 100 50\npress B\nwait 1\npoint NOWHERE\n",
        "wait 3\nreset\nwait 40\npoint 5 5\nRESET\nreset\nwait 1\nclick 5 5\nreset\n",
    };
    bool ok = true;
    int n = 0;
    for (const std::string& script : scripts) {
        ok &= quorlinfuzz::writeSeed(argv[1], "script" + std::to_string(n), script);
        ok &= quorlinfuzz::writeSeed(argv[1], "recording" + std::to_string(n++), recordingOf(script));
    }
    ok &= quorlinfuzz::writeSeed(argv[1], "recording_reset", recordingOf(scripts[3], 4));
    // Idle for longer than one wait may say, then a press.
    ok &= quorlinfuzz::writeSeed(argv[1], "long_idle", "press A\nwait 1\nrelease A\nwait 100000000\nwait 100000000\n"
                                                      "wait 50000000\npress A\n");
    return ok ? 0 : 1;
}
