#include "qtools/word_forms.h"

#include <algorithm>
#include <map>

#include "qtools/text_table.h"
#include "source_lines.h"

namespace qtools {

const char* const kFormLanguages[6] = {"en", "fr", "it", "de", "es", "nl"};

// uken, fr, it, de, es, nl, usen, caen
const BankDictionary kBankDictionaries[8] = {{"en", "en_GB"}, {"fr", "fr"},    {"it", "it_IT"}, {"de", "de_DE"},
                                             {"es", "es_ES"}, {"nl", "nl"},    {"en", "en_US"}, {"en", "en_CA"}};

const char* bankFormLanguage(int gameLanguage) { return gameLanguage >= 0 && gameLanguage < 8 ? kBankDictionaries[gameLanguage].language : ""; }

std::vector<std::string> dictionariesOf(std::string_view language) {
    std::vector<std::string> names;
    for (const BankDictionary& d : kBankDictionaries)
        if (language == d.language && std::find(names.begin(), names.end(), d.name) == names.end()) names.push_back(d.name);
    return names;
}

namespace {

// The next code point of UTF-8 text, or -1 for a byte that starts none.
long nextCodePoint(std::string_view s, std::size_t& i) {
    const unsigned char c = (unsigned char)s[i];
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || i + (std::size_t)more >= s.size() + (more == 0)) {
        ++i;
        return -1;
    }
    long cp = more ? c & (0x3F >> more) : c;
    for (int k = 1; k <= more; ++k) {
        const unsigned char d = (unsigned char)s[i + (std::size_t)k];
        if ((d & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = cp << 6 | (d & 0x3F);
    }
    i += (std::size_t)more + 1;
    return cp;
}

bool isKeptLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF || c == 0xD1; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string blocklistSpelling(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = nextCodePoint(utf8, i);
        if (cp == 0x152 || cp == 0x153) out += "OE";
        else if (cp == 0xC6 || cp == 0xE6) out += "AE";
        else if (cp == 0x132 || cp == 0x133) out += "IJ";
        else if (cp == 0xDF) out += '\xDF';
        else if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) out += (char)(cp & ~0x20);
        else if (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7) {
            // Capitals first (the small letters are 0x20 above them; ÿ has no capital in
            // ISO-8859-1), then the letters a blocklist keeps stay, the others lose their accent.
            const unsigned char capital = cp == 0xFF ? 'Y' : (unsigned char)(cp >= 0xE0 ? cp - 0x20 : cp);
            const unsigned char kept = isKeptLetter(capital) ? capital : (unsigned char)baseLetter(capital);
            if (!isKeptLetter(kept)) return "";
            out += (char)kept;
        } else {
            return "";
        }
    }
    return out.size() >= kMinBlockedLetters && out.size() <= kMaxBlockedLetters ? out : "";
}

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += (char)c;
        } else {
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string_view dictionaryWord(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && line[end] != '/' && line[end] != ' ' && line[end] != '\t' && line[end] != '|' && line[end] != '\r') ++end;
    return line.substr(0, end);
}

BlocklistSource readBlocklistSource(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    BlocklistSource source;
    // A byte-order mark at the head is no part of the first line (the list's reader drops it
    // too), but the hand-written part keeps it, as the file has it.
    const std::size_t head = startsWith(utf8, kByteOrderMark) ? std::string_view(kByteOrderMark).size() : 0;
    // The generated part starts at the marker's line.
    std::size_t cut = utf8.size();
    for (std::size_t at = head; at < utf8.size();) {
        std::size_t lf = utf8.find('\n', at);
        if (startsWith(utf8.substr(at), kGeneratedMarker)) {
            cut = at;
            break;
        }
        at = lf == std::string_view::npos ? utf8.size() : lf + 1;
    }
    const std::string_view hand = utf8.substr(head, cut - head), generated = utf8.substr(cut);
    source.handText = std::string(utf8.substr(0, cut));
    const int handLines = (int)std::count(hand.begin(), hand.end(), '\n');

    std::vector<WordListProblem> found;
    const std::vector<std::string> words = readBlocklist(hand, file, found);
    // The entries' sections, line by line: the reader skips comments, so the words come in the
    // order of their lines.
    std::map<int, std::string> sectionAt;  // line of a directive, its language
    int lineNo = 0;
    for (std::string_view rest = hand; !rest.empty();) {
        ++lineNo;
        const std::size_t lf = rest.find('\n');
        const std::string_view line = trimmed(rest.substr(0, lf));
        rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        if (!startsWith(line, kFormsDirective)) continue;
        const std::string_view language = trimmed(line.substr(std::string_view(kFormsDirective).size()));
        const bool known = language == "none" ||
                           std::find(std::begin(kFormLanguages), std::end(kFormLanguages), language) != std::end(kFormLanguages);
        if (!known) found.push_back({file, lineNo, "\"" + std::string(line) + "\" names no dictionary language (en, fr, it, de, es, nl or none)"});
        sectionAt[lineNo] = language == "none" || !known ? "" : std::string(language);
    }
    std::size_t next = 0;
    forEachSourceLine(hand, [&](int at, std::string_view line) {
        std::string text, problem;
        if (next >= words.size() || !utf8ToLatin1(trimmed(line), text, problem) || text != words[next]) return;  // a refused line
        auto section = sectionAt.upper_bound(at);
        const std::string language = section == sectionAt.begin() ? "" : std::prev(section)->second;
        source.entries.push_back({words[next++], language, at});
    });
    std::vector<WordListProblem> generatedProblems;
    source.generated = readBlocklist(generated, file, generatedProblems);
    for (WordListProblem& p : generatedProblems)
        if (p.line) p.line += handLines;
    found.insert(found.end(), generatedProblems.begin(), generatedProblems.end());
    std::stable_sort(found.begin(), found.end(), [](const WordListProblem& a, const WordListProblem& b) { return a.line < b.line; });
    problems.insert(problems.end(), found.begin(), found.end());
    return source;
}

std::vector<std::string> readOrdinaryForms(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    std::vector<std::string> forms;
    std::set<std::string> seen;
    if (startsWith(utf8, kByteOrderMark)) utf8.remove_prefix(std::string_view(kByteOrderMark).size());
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        const std::size_t bar = line.find('|');
        const std::string_view form = trimmed(line.substr(0, bar));
        std::string text, problem;
        if (bar == std::string_view::npos || trimmed(line.substr(bar + 1)).empty())
            problems.push_back({file, lineNo, "\"" + std::string(trimmed(line)) + "\" must be FORM | why it stays"});
        else if (!utf8ToLatin1(form, text, problem) || blocklistSpelling(latin1ToUtf8(text)) != text)
            problems.push_back({file, lineNo, "\"" + std::string(form) + "\" is not a form as a blocklist writes it"});
        else if (!seen.insert(text).second)
            problems.push_back({file, lineNo, "\"" + std::string(form) + "\" is listed twice"});
        else
            forms.push_back(text);
    });
    return forms;
}

GeneratedForms generateForms(const FormSources& sources, const FormExpander& expand, const WordKnower& knows) {
    auto foldedSet = [](const std::vector<std::string>& words) {
        std::set<std::string> out;
        for (const std::string& w : words) out.insert(foldLetters(w));
        return out;
    };
    auto entryWords = [](const BlocklistSource& s) {
        std::vector<std::string> out;
        for (const BlocklistSource::Entry& e : s.entries) out.push_back(e.word);
        return out;
    };
    // Each list's forms, folded, with their spelling (the first in byte order where two fold
    // alike) and the languages of the entries they come from (CAGO is Spanish and Italian).
    struct Form {
        std::string spelling;
        std::set<std::string> languages;
    };
    using Forms = std::map<std::string, Form>;
    auto formsOf = [&](const BlocklistSource& s) {
        Forms forms;
        std::map<std::string, std::vector<std::string>> byLanguage;
        for (const BlocklistSource::Entry& e : s.entries)
            if (!e.language.empty()) byLanguage[e.language].push_back(e.word);
        for (const auto& [language, entries] : byLanguage)
            for (const std::string& spelling : expand(language, entries)) {
                auto [it, fresh] = forms.insert({foldLetters(spelling), {spelling, {}}});
                if (!fresh && spelling < it->second.spelling) it->second.spelling = spelling;
                it->second.languages.insert(language);
            }
        return forms;
    };

    const std::set<std::string> handShared = foldedSet(entryWords(sources.shared));
    const std::set<std::string> ordinary = foldedSet(sources.ordinary);
    std::set<std::string> handOwn[8], answers[8];
    for (int b = 0; b < 8; ++b) handOwn[b] = foldedSet(entryWords(sources.own[b])), answers[b] = foldedSet(sources.answers[b]);

    const Forms shared = formsOf(sources.shared);
    Forms own[8];
    for (int b = 0; b < 8; ++b) own[b] = formsOf(sources.own[b]);

    // What each bank's dictionary knows of every form, asked once.
    std::set<std::string> all;
    for (const auto& f : shared) all.insert(f.first);
    for (const Forms& o : own)
        for (const auto& f : o) all.insert(f.first);
    std::set<std::string> known[8];
    for (int b = 0; b < 8; ++b) known[b] = knows(b, all);
    // A bank reads a form as an ordinary word when it is one of its answers, or a word its
    // dictionary knows in a language the form does not come from.
    auto ordinaryIn = [&](int bank, const std::string& folded, const Form& form) {
        return answers[bank].count(folded) || (!form.languages.count(bankFormLanguage(bank)) && known[bank].count(folded));
    };

    std::set<std::string> usedOrdinary;
    std::map<std::string, std::string> sharedOut, ownOut[8];  // folded, spelling
    for (const auto& [folded, form] : shared) {
        if (handShared.count(folded)) continue;
        if (ordinary.count(folded)) {
            usedOrdinary.insert(folded);
            continue;
        }
        bool anywhere = false;
        for (int b = 0; b < 8; ++b) anywhere |= ordinaryIn(b, folded, form);
        if (!anywhere) {
            sharedOut.insert({folded, form.spelling});
            continue;
        }
        for (int b = 0; b < 8; ++b)
            if (!ordinaryIn(b, folded, form) && !handOwn[b].count(folded)) ownOut[b].insert({folded, form.spelling});
    }
    for (int b = 0; b < 8; ++b)
        for (const auto& [folded, form] : own[b]) {
            if (handShared.count(folded) || handOwn[b].count(folded) || sharedOut.count(folded)) continue;
            if (ordinary.count(folded)) {
                usedOrdinary.insert(folded);
                continue;
            }
            if (!ordinaryIn(b, folded, form)) ownOut[b].insert({folded, form.spelling});
        }

    GeneratedForms out;
    auto sorted = [](const std::map<std::string, std::string>& m) {
        std::vector<std::string> v;
        for (const auto& f : m) v.push_back(f.second);
        std::sort(v.begin(), v.end());
        return v;
    };
    out.shared = sorted(sharedOut);
    for (int b = 0; b < 8; ++b) out.own[b] = sorted(ownOut[b]);
    for (const std::string& form : sources.ordinary)
        if (!usedOrdinary.count(foldLetters(form))) out.unusedOrdinary.push_back(form);
    return out;
}

std::string withGeneratedForms(const BlocklistSource& source, const std::vector<std::string>& forms) {
    std::string text = source.handText;
    if (forms.empty()) return text;
    // A blank line between the two parts, which then belongs to the hand-written one.
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (!text.empty() && text.compare(text.size() - std::min<std::size_t>(text.size(), 2), 2, "\n\n") != 0) text += '\n';
    text += std::string(kGeneratedMarker) +
            " by tools/bin/blockforms: every form the dictionaries give of the entries above, one a line; made again, not edited\n";
    for (const std::string& form : forms) text += latin1ToUtf8(form) + "\n";
    return text;
}

std::map<std::string, std::vector<int>> leavingForms(const FormSources& sources, const GeneratedForms& generated) {
    auto add = [](std::set<std::string>& to, const std::vector<std::string>& words) {
        for (const std::string& w : words) to.insert(foldLetters(w));
    };
    auto addEntries = [](std::set<std::string>& to, const BlocklistSource& s) {
        for (const BlocklistSource::Entry& e : s.entries) to.insert(foldLetters(e.word));
    };
    std::map<std::string, std::vector<int>> out;
    for (int b = 0; b < 8; ++b) {
        std::set<std::string> after;
        addEntries(after, sources.shared);
        addEntries(after, sources.own[b]);
        add(after, generated.shared);
        add(after, generated.own[b]);
        std::set<std::string> told;
        for (const std::vector<std::string>* held : {&sources.shared.generated, &sources.own[b].generated})
            for (const std::string& form : *held)
                if (!after.count(foldLetters(form)) && told.insert(form).second) out[form].push_back(b);
    }
    return out;
}

namespace {

bool isDigest(std::string_view s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::vector<DictionaryRecord> readDictionaryRecord(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    std::vector<DictionaryRecord> records;
    if (startsWith(utf8, kByteOrderMark)) utf8.remove_prefix(std::string_view(kByteOrderMark).size());
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        std::vector<std::string_view> fields;
        for (std::size_t at = 0;;) {
            const std::size_t bar = line.find('|', at);
            fields.push_back(trimmed(line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at)));
            if (bar == std::string_view::npos) break;
            at = bar + 1;
        }
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        if (fields.size() != 4 || fields[1].empty())
            return bad("\"" + std::string(trimmed(line)) + "\" must be NAME | PACKAGE VERSION | SHA-256 of NAME.dic | SHA-256 of NAME.aff");
        const auto known = std::find_if(std::begin(kBankDictionaries), std::end(kBankDictionaries),
                                        [&](const BankDictionary& d) { return fields[0] == d.name; });
        if (known == std::end(kBankDictionaries)) return bad("\"" + std::string(fields[0]) + "\" is no dictionary of the banks");
        if (!isDigest(fields[2]) || !isDigest(fields[3])) return bad("a SHA-256 is 64 hex digits, 0-9 and a-f");
        if (std::any_of(records.begin(), records.end(), [&](const DictionaryRecord& r) { return r.name == fields[0]; }))
            return bad("\"" + std::string(fields[0]) + "\" is recorded twice");
        records.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), std::string(fields[3])});
    });
    return records;
}

std::string writeDictionaryRecord(const std::vector<DictionaryRecord>& records) {
    std::string text =
        "# The hunspell dictionaries the blocklists' generated forms were made from, written by\n"
        "# tools/bin/blockforms: NAME | its Debian package and version | SHA-256 of NAME.dic | of NAME.aff.\n"
        "# blockforms --check compares the lists with the dictionaries only where these are installed.\n";
    for (const DictionaryRecord& r : records) text += r.name + " | " + r.package + " | " + r.dicSha256 + " | " + r.affSha256 + "\n";
    return text;
}

std::vector<std::string> dictionaryDifferences(const std::vector<DictionaryRecord>& recorded, const std::vector<DictionaryRecord>& installed) {
    std::vector<std::string> out;
    for (const DictionaryRecord& now : installed) {
        const auto then = std::find_if(recorded.begin(), recorded.end(), [&](const DictionaryRecord& r) { return r.name == now.name; });
        if (then == recorded.end()) {
            out.push_back(now.name + " (not recorded; installed " + now.package + ")");
            continue;
        }
        const bool dic = then->dicSha256 != now.dicSha256, aff = then->affSha256 != now.affSha256;
        if (!dic && !aff) continue;
        out.push_back(now.name + " (made from " + then->package + ", installed " + now.package + "; " +
                      (dic && aff ? "its .dic and .aff differ" : dic ? "its .dic differs" : "its .aff differs") + ")");
    }
    return out;
}

} // namespace qtools
