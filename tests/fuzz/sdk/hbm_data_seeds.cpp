// Seeds of hbm_data_fuzz: message tables and configurations a person would write, and sound
// archives from the tools' writer; each tagged with the file it is given as.
#include "qtools/home_sounds.h"
#include "seed_writer.h"

namespace {

// Puts how in front of the text as the byte by which the fuzz target picks the file: 0 for the
// table, 1 for the configuration.
std::vector<unsigned char> text(unsigned char how, const std::string& s) {
    return quorlinfuzz::tagged(how, std::vector<unsigned char>(s.begin(), s.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    using quorlinfuzz::writeSeed;
    bool ok = true;
    // The literal is split before "ck" because a hex escape takes in every hex digit after it, and
    // c is one. The quoted cell holds a comma.
    ok &= writeSeed(argv[1], "table", text(0, "# texts\nid,en,de,fr\nclose,Close,Zur\xC3\xBC" "ck,Fermer\n"
                                             "menu,Console Menu,Konsolenmen\xC3\xBC,\"Menu, console\"\n"
                                             "reset,Reset,Neustart,R\xC3\xA9initialiser\n"
                                             "notice,Unsaved progress is lost.\n"));
    ok &= writeSeed(argv[1], "table_crlf", text(0, "id,ja,en\r\nclose,\xE9\x96\x89,Back\r\n"));
    ok &= writeSeed(argv[1], "config", text(1, "# menu\nfade_frames = 12\nvolume = 80\n"));
    // Both values sit on the limits the target accepts, 0 for volume and 120 for fade_frames, and
    // the last line has no newline.
    ok &= writeSeed(argv[1], "config_tight", text(1, "volume=0\r\nfade_frames=120"));
    std::vector<qtools::HomeSound> all;
    // Even events get 16000 and odd ones 32000; event 3 holds 64 samples of 2700.
    for (std::uint16_t e = 0; e < 4; ++e)
        all.push_back(
            {e, (std::uint16_t)(16000 * (e % 2 + 1)), std::vector<std::int16_t>(64, (std::int16_t)(e * 900))});
    ok &= writeSeed(argv[1], "sounds", quorlinfuzz::tagged(2, qtools::writeHomeSounds(all)));
    ok &= writeSeed(argv[1], "one_sound", quorlinfuzz::tagged(2, qtools::writeHomeSounds({{2, 8000, {1, -1, 2, -2}}})));
    return ok ? 0 : 1;
}
