// Seeds of text_table_fuzz: tables from the text-table writer, plain and compressed, and bodies
// the writer would refuse (odd line ends, lines that are not `identifier "text"`) behind a
// header line.
#include <string.h>

#include <string>
#include <vector>

#include "qtools/text_table.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<qtools::TextEntry> game;
    for (int i = 0; i < 40; ++i) game.push_back({std::to_string(i), "Text " + std::to_string(i) + "\\nsecond line"});
    std::vector<qtools::TextEntry> quoted = {{"a", "quoted \"word\" inside"}, {"b", ""}, {"c", "\\\\n caf\xE9"}};
    const std::string odd = "NOSPACE\r\nb \"open\r\nc \"x\"\rd \"\\\\n\"\r\r\n\r\ne \"\"\r\n";

    auto table = [](const char* language, const std::vector<qtools::TextEntry>& entries, qtools::TextBody kind) {
        return qtools::writeTextTable(language, entries, kind);
    };
    qtools::Bytes shortBody = table("ITALIAN", quoted, qtools::TextBody::Compressed);
    shortBody[strlen("ZZITALIAN\r\n")] += 9;  // the size field claims more than the stream holds

    bool ok = true;
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_uk", table("UK_ENGLISH", game, qtools::TextBody::Plain));
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_quoted", table("dutch", quoted, qtools::TextBody::Plain));
    ok &= quorlinfuzz::writeSeed(argv[1], "plain_odd", "GERMAN\r\n" + odd);
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_french", table("FRENCH", game, qtools::TextBody::Compressed));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_quoted", table("GERMAN", quoted, qtools::TextBody::Compressed));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_empty", table("SPANISH", {}, qtools::TextBody::Compressed));
    ok &= quorlinfuzz::writeSeed(argv[1], "zz_short", shortBody);
    ok &= quorlinfuzz::writeSeed(argv[1], "header_only", std::string("CANADIAN_ENGLISH"));
    return ok ? 0 : 1;
}
