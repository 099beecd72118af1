// Seeds of disc_contents_fuzz: lists mkdisc's writer makes, for the sample disc's sources (at
// sizes of its own: the disc is not built here), and for the files of the fuzz target's folder:
// whole, with a file it lacks, with a file at another size, with a name twice in two cases, and
// cut short inside a line.
#include <string>
#include <vector>

#include "qtools/disc_builder.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<qtools::DiscFile> sample;
    for (const qtools::DiscStep& step : qtools::discSteps(QUORLIN_DISC_SOURCES)) sample.push_back({step.output, 1000});
    const std::string whole = qtools::discContentsText({{"wii/title.lsb", 5}, {"wii/audio/a.dsp", 3}});
    bool ok = quorlinfuzz::writeSeed(argv[1], "sample", qtools::discContentsText(sample));
    ok &= quorlinfuzz::writeSeed(argv[1], "whole", whole);
    ok &= quorlinfuzz::writeSeed(argv[1], "lacks", qtools::discContentsText({{"wii/audio/a.dsp", 3}, {"wii/fe.LSB", 9}}));
    ok &= quorlinfuzz::writeSeed(argv[1], "size", qtools::discContentsText({{"wii/title.lsb", 2}, {"wii/audio/a.dsp", 3}}));
    ok &= quorlinfuzz::writeSeed(argv[1], "twice",
                                 qtools::discContentsText({{"wii/title.lsb", 5}, {"WII/Title.LSB", 5}, {"wii/audio/a.dsp", 3}}));
    ok &= quorlinfuzz::writeSeed(argv[1], "cut", whole.substr(0, whole.size() - 12));
    return ok ? 0 : 1;
}
