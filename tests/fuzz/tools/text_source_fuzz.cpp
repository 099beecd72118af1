// Fuzz target: the text-table source reader and the catalogue reader, which take files that
// translators edit by hand. Any input must give entries or problems, never a crash; the entries
// must make a table that the game's loader splits back into the same identifiers and texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qtools/text_ids.h"
#include "qtools/text_table.h"

namespace {

// The game's reading of a plain table: a header line, then lines `ID "text"` CR LF.
void checkRoundTrip(const qtools::Bytes& table, const std::vector<qtools::TextEntry>& entries) {
    std::string_view s((const char*)table.data(), table.size());
    std::size_t at = s.find('\n');
    if (at == std::string_view::npos) std::abort();
    s.remove_prefix(at + 1);
    for (const qtools::TextEntry& e : entries) {
        std::size_t end = s.find("\r\n");
        if (end == std::string_view::npos) std::abort();
        std::string_view line = s.substr(0, end);
        std::size_t space = line.find(' ');
        if (space == std::string_view::npos || line.substr(0, space) != e.id) std::abort();
        if (line.size() < space + 3 || line[space + 1] != '"' || line.back() != '"') std::abort();
        if (line.substr(space + 2, line.size() - space - 3) != e.text) std::abort();
        s.remove_prefix(end + 2);
    }
    if (!s.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input((const char*)data, size);

    qtools::TextSource src = qtools::readTextSource(input);
    qtools::checkNumberedIds(src.entries);
    qtools::Bytes table = qtools::writeTextTable("FRENCH", src.entries, qtools::TextBody::Plain);
    checkRoundTrip(table, src.entries);

    qtools::TextIdList ids = qtools::readTextIds(input);
    qtools::checkTextLanguage(ids, src.entries, "GERMAN", &src.entries);
    return 0;
}
