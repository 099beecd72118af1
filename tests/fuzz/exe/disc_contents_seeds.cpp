// Seeds of disc_contents_fuzz: the list mkdisc writes for the sample disc's sources, and for the
// files of the fuzz target's folder, whole and with a file it lacks.
#include <string>
#include <vector>

#include "qtools/disc_builder.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<std::string> sample;
    for (const qtools::DiscStep& step : qtools::discSteps(QUORLIN_DISC_SOURCES)) sample.push_back(step.output);
    bool ok = quorlinfuzz::writeSeed(argv[1], "sample", qtools::discContentsText(sample));
    ok &= quorlinfuzz::writeSeed(argv[1], "whole", qtools::discContentsText({"wii/title.lsb", "wii/audio/a.dsp"}));
    ok &= quorlinfuzz::writeSeed(argv[1], "short", qtools::discContentsText({"wii/audio/a.dsp", "wii/fe.LSB"}));
    return ok ? 0 : 1;
}
