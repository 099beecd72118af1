// Records the sound effects the game asked QLSound to play, in order, whether or not they had a
// sound to play, while it is in scope. It reads them from the log (QLSound names each request
// there), so it captures the log as ReportCapture does and serves in its place.
#pragma once
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "report_capture.h"

class EffectRecorder {
public:
    // The effect ids asked for since the recorder began or was last cleared.
    std::vector<int> ids() const {
        static const char kRequest[] = "QLSound::PlaySoundEffect no.";
        std::vector<int> found;
        const std::string& log = m_log.text();
        for (size_t at = log.find(kRequest); at != std::string::npos; at = log.find(kRequest, at + 1))
            found.push_back(atoi(log.c_str() + at + strlen(kRequest)));
        return found;
    }
    const std::string& text() const { return m_log.text(); }
    void clear() { m_log.clear(); }

private:
    ReportCapture m_log;
};
