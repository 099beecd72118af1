// Seeds of text_table_fuzz: tables plain and compressed, with escapes, quotes, odd line ends and
// lines that are not `identifier "text"`.
#include <string>

#include "../../support/text_table_file.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string game;
    for (int i = 0; i < 40; ++i) game += std::to_string(i) + " \"Text " + std::to_string(i) + "\\nsecond line\"\r\n";
    const std::string odd = "a \"quoted \"word\" inside\"\r\nNOSPACE\r\nb \"open\r\nc \"x\"\rd \"\\\\n\"\r\r\n\r\ne \"\"\r\n";

    bool ok = true;
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_uk", texttable::plain("UK_ENGLISH", game));
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_odd", texttable::plain("dutch", odd));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_french", texttable::compressed("FRENCH", game));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_odd", texttable::compressed("GERMAN", odd));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_empty", texttable::compressed("SPANISH", ""));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_short", texttable::compressedClaiming("ITALIAN", odd, odd.size() + 9));
    ok &= quorlinfuzz::writeSeed(argv[1], "header_only", std::string("CANADIAN_ENGLISH"));
    return ok ? 0 : 1;
}
