// The sound written to a WAV file for one test, in a folder made fresh for it: installed as the
// dump (sdkhost::config().audioDumpFile) while it is in scope. The file is fixed when the sound
// starts, so the test starts the sound after making the dump; finish() ends the host's sound as
// the program's end does, which completes the file, and answers it. Going out of scope ends the
// sound too, and puts the setting back, so that the next test starts afresh.
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

#include "sdk/host.h"
#include "temp_dir.h"

class AudioDump {
public:
    AudioDump() : m_dir("quorlin-audio"), m_path(m_dir / "sound.wav") {
        snprintf(m_previous, sizeof m_previous, "%s", sdkhost::config().audioDumpFile);
        snprintf(sdkhost::config().audioDumpFile, sizeof sdkhost::config().audioDumpFile, "%s", m_path.c_str());
    }
    ~AudioDump() {
        sdkhost::shutdown();
        snprintf(sdkhost::config().audioDumpFile, sizeof sdkhost::config().audioDumpFile, "%s", m_previous);
    }
    AudioDump(const AudioDump&) = delete;
    AudioDump& operator=(const AudioDump&) = delete;

    // The whole file, its 44-byte header first; empty when none was written.
    std::vector<unsigned char> finish() {
        sdkhost::shutdown();
        return TempDir::readAll(m_path);
    }

private:
    TempDir m_dir;
    std::string m_path;
    char m_previous[1024] = {};
};
