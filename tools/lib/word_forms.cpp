/*
 * Works out which words each of the eight language banks must block, from hand-written lists,
 * public lists and dictionaries. The readers turn UTF-8 text into entries and collect problems as
 * they go; generateForms takes the results as FormSources, asks its two callbacks for the words'
 * forms and for the words each bank's dictionary knows, and sorts the outcome into a shared list
 * and one per bank. withGeneratedForms writes them after the hand-written part that
 * readBlocklistSource kept. The last functions record which dictionary files were used and tell
 * when the installed ones differ.
 */
#include "qtools/word_forms.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "qtools/blocklist.h"
#include "qtools/puzzle_bank.h"
#include "qtools/text_table.h"
#include "source_lines.h"

namespace qtools {

const char* const kFormLanguages[6] = {"en", "fr", "it", "de", "es", "nl"};

// uken, fr, it, de, es, nl, usen, caen
const BankDictionary kBankDictionaries[8] = {{"en", "en_GB"}, {"fr", "fr"},    {"it", "it_IT"}, {"de", "de_DE"},
                                             {"es", "es_ES"}, {"nl", "nl"},    {"en", "en_US"}, {"en", "en_CA"}};

// A bank outside 0 to 7 gives an empty code, which names no dictionary language.
const char* bankFormLanguage(int gameLanguage) { return gameLanguage >= 0 && gameLanguage < 8 ? kBankDictionaries[gameLanguage].language : ""; }

std::vector<std::string> dictionariesOf(std::string_view language) {
    std::vector<std::string> names;
    // Walks the banks in order and drops repeats, so en gives en_GB, en_US and en_CA, and an
    // unknown language gives an empty list.
    for (const BankDictionary& d : kBankDictionaries)
        if (language == d.language && std::find(names.begin(), names.end(), d.name) == names.end()) names.push_back(d.name);
    return names;
}

bool bankReads(int gameLanguage, std::string_view language) {
    // uken, fr, it, de, es, nl, usen, caen
    static const char* const kReaders[8][3] = {{"en"}, {"fr", "nl"}, {"it"}, {"de"}, {"es"}, {"nl", "fr"}, {"en", "es"}, {"en", "fr"}};
    if (gameLanguage < 0 || gameLanguage >= 8) return false;
    // Rows with fewer than three codes end in null pointers, which the test skips. Bank 6, for
    // one, reads en and es.
    for (const char* code : kReaders[gameLanguage])
        if (code && language == code) return true;
    return false;
}

namespace {

// The next code point of UTF-8 text, or -1 for a byte that starts none.
long nextCodePoint(std::string_view s, std::size_t& i) {
    const unsigned char c = (unsigned char)s[i];
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A single byte passes, as i is within the text; a longer sequence must have its last byte
    // inside. At i = 4 of 5 bytes, a two-byte lead gives 5 >= 5 and is refused.
    if (more < 0 || i + (std::size_t)more >= s.size() + (more == 0)) {
        ++i;
        return -1;
    }
    // The mask keeps the lead byte's value bits: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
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

// In ISO-8859-1: the plain capitals and Ä, Ö, Ü, ß and Ñ, which a blocklist keeps as letters of
// their own.
bool isKeptLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF || c == 0xD1; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// Answers the word in the capitals a blocklist uses, or an empty string when it holds anything but
// letters, such as a hyphen, a digit or malformed UTF-8, or when its length is outside the limits.
// The readers below compare the answer with their input to learn whether a word is already spelled
// this way.
std::string blocklistSpelling(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = nextCodePoint(utf8, i);
        // A ligature becomes two letters, and the length test at the end counts both.
        if (cp == 0x152 || cp == 0x153) out += "OE";
        else if (cp == 0xC6 || cp == 0xE6) out += "AE";
        else if (cp == 0x132 || cp == 0x133) out += "IJ";
        else if (cp == 0xDF) out += '\xDF';
        else if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) out += (char)(cp & ~0x20);
        else if (cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7) {
            // Capitals first (the small letters are 0x20 above them; ÿ has no capital in
            // ISO-8859-1), then the letters a blocklist keeps stay, the others lose their accent.
            const unsigned char capital = cp == 0xFF ? 'Y' : (unsigned char)(cp >= 0xE0 ? cp - 0x20 : cp);
            // ü (0xFC) becomes 0xDC and stays; a capital that is not kept goes through baseLetter,
            // and the next line gives up on the word if the answer still is no kept letter.
            const unsigned char kept = isKeptLetter(capital) ? capital : (unsigned char)baseLetter(capital);
            if (!isKeptLetter(kept)) return "";
            out += (char)kept;
        } else {
            return "";
        }
    }
    return out.size() >= kMinBlockedLetters && out.size() <= kMaxBlockedLetters ? out : "";
}

// Cuts a hunspell dictionary line before its affix flags or fields: walk/DGS gives walk. A line
// that starts with one of the stops gives an empty word.
std::string_view dictionaryWord(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && line[end] != '/' && line[end] != ' ' && line[end] != '\t' && line[end] != '|' && line[end] != '\r') ++end;
    return line.substr(0, end);
}

namespace {

// A `#@forms` line's section: its dictionary language, whether its words take no other form,
// the language of their readers, whether they are the gravest slurs; false when it names none of
// these.
bool readSection(std::string_view text, std::string& language, bool& fixed, std::string& reads, bool& slurs) {
    auto isLanguage = [](std::string_view code) {
        return std::find(std::begin(kFormLanguages), std::end(kFormLanguages), code) != std::end(kFormLanguages);
    };
    // The slurs mark counts only as the last word after another; alone it stays as the first word
    // and is refused below. The text comes in trimmed, so the last blank has a word behind it.
    const std::size_t last = text.find_last_of(" \t");
    slurs = last != std::string_view::npos && text.substr(last + 1) == kSlursMark;
    if (slurs) text = trimmed(text.substr(0, last));
    const std::size_t blank = text.find_first_of(" \t");
    const std::string_view first = text.substr(0, blank);
    const std::string_view second = blank == std::string_view::npos ? std::string_view() : trimmed(text.substr(blank));
    language.clear();
    reads.clear();
    fixed = first == "fixed";
    // A section "de" sets language and reads to de. "fixed fr" leaves language empty, so nothing
    // is expanded, and sets reads to fr. "none" alone leaves both empty, and empty reads later
    // stands for words that every reader reads.
    if (isLanguage(first) && second.empty()) {
        language = reads = std::string(first);
        return true;
    }
    if ((first != "none" && first != "fixed") || (!second.empty() && !isLanguage(second))) return false;
    reads = std::string(second);
    return true;
}

} // namespace

// Splits the file at its first marker and reads the two parts by different rules: hand-written
// entries take on the section they stand in, the generated part is read as plain words and foreign
// readings. New problems are appended to those already in the list.
BlocklistSource readBlocklistSource(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    BlocklistSource source;
    // A byte-order mark at the head is no part of the first line (the list's reader drops it
    // too), but the hand-written part keeps it, as the file has it.
    const std::size_t head = startsWith(utf8, kByteOrderMark) ? std::string_view(kByteOrderMark).size() : 0;
    // The generated part starts at the first marker's line.
    const std::size_t cut = head + std::min(markerStart(utf8.substr(head), kGeneratedMarker), markerStart(utf8.substr(head), kForeignMarker));
    const std::string_view hand = utf8.substr(head, cut - head), generated = utf8.substr(cut);
    source.handText = std::string(utf8.substr(0, cut));
    const int handLines = (int)std::count(hand.begin(), hand.end(), '\n');

    std::vector<WordListProblem> found;
    const std::vector<BlocklistLine> lines = readBlocklistLines(hand, file, found);
    // The entries' sections, line by line.
    struct Section {
        std::string language, reads;
        bool fixed = false, slurs = false;
    };
    std::map<int, Section> sectionAt;  // line of a directive, its section
    forEachLine(hand, [&](int lineNo, std::string_view line) {
        line = trimmed(line);
        if (!startsWith(line, kFormsDirective)) return;
        Section section;
        if (!readSection(trimmed(line.substr(std::string_view(kFormsDirective).size())), section.language, section.fixed, section.reads,
                         section.slurs))
            found.push_back({file, lineNo, "\"" + std::string(line) + "\" names no dictionary language (en, fr, it, de, es or nl), nor none or fixed "
                                           "with the language of its readers or without"});
        // Stored even when the directive is wrong, with its language left empty, so the entries
        // below it do not slip into the section before.
        sectionAt[lineNo] = section;
    });
    for (const BlocklistLine& line : lines) {
        auto at = sectionAt.upper_bound(line.line);
        const Section section = at == sectionAt.begin() ? Section() : std::prev(at)->second;
        if (section.fixed && line.words.size() > 1)
            found.push_back({file, line.line, "\"" + latin1ToUtf8(line.words[0]) + "\" takes no other form in a fixed section"});
        source.entries.push_back({line.words[0], section.language, line.line, std::vector<std::string>(line.words.begin() + 1, line.words.end()),
                                  section.fixed, section.reads, section.slurs});
    }
    std::vector<WordListProblem> generatedProblems;
    source.generated = readBlocklist(generated, file, generatedProblems);
    source.foreign = readForeignReadings(generated, file, generatedProblems);
    for (WordListProblem& p : generatedProblems)
        if (p.line) p.line += handLines;
    found.insert(found.end(), generatedProblems.begin(), generatedProblems.end());
    // Stable, so problems of one line keep the order they were found in; those of earlier calls
    // are not sorted in.
    std::stable_sort(found.begin(), found.end(), [](const WordListProblem& a, const WordListProblem& b) { return a.line < b.line; });
    problems.insert(problems.end(), found.begin(), found.end());
    return source;
}

// Drops a letter, doubles a letter or changes one vowel, at each place. CAT gives AT, CT, CA,
// CCAT, CAAT, CATT, CET, CIT, COT and CUT, before the length limits are applied. A Y is changed
// into the other vowels but is not put in for them.
std::vector<std::string> spellingsOneLetterAway(std::string_view folded) {
    std::set<std::string> near;
    const std::string word(folded);
    for (std::size_t i = 0; i < word.size(); ++i) {
        near.insert(word.substr(0, i) + word.substr(i + 1));
        near.insert(word.substr(0, i + 1) + word.substr(i));
        if (std::string_view("AEIOUY").find(word[i]) == std::string_view::npos) continue;
        for (char vowel : {'A', 'E', 'I', 'O', 'U'}) {
            std::string changed = word;
            changed[i] = vowel;
            near.insert(changed);
        }
    }
    // Putting a vowel in its own place gives the word again, which is not a near spelling.
    near.erase(word);
    std::vector<std::string> out;
    for (const std::string& s : near)
        if (s.size() >= kMinNearSpellingLetters && s.size() <= kMaxBlockedLetters) out.push_back(s);
    return out;
}

std::vector<std::string> readOrdinaryForms(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    std::vector<std::string> forms;
    std::set<std::string> seen;
    if (startsWith(utf8, kByteOrderMark)) utf8.remove_prefix(std::string_view(kByteOrderMark).size());
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        const std::size_t bar = line.find('|');
        const std::string_view form = trimmed(line.substr(0, bar));
        // The chain below tests the shape, then the spelling, then repetition, and keeps a form
        // that passes all three. The spelling test wants blocklistSpelling to give the form back
        // unchanged, so small letters or an accent that a blocklist drops are reported, not
        // corrected.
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

PublicList readPublicList(std::string_view utf8, const std::string& name, const std::string& file, std::vector<WordListProblem>& problems) {
    PublicList list;
    list.name = name;
    if (startsWith(utf8, kByteOrderMark)) utf8.remove_prefix(std::string_view(kByteOrderMark).size());
    std::set<std::string> seen;
    forEachLine(utf8, [&](int lineNo, std::string_view line) {
        line = trimmed(line);
        if (startsWith(line, kFormsDirective)) {
            // The language must be known before the first entry: a second directive, or one after
            // an entry, is reported and changes nothing.
            const std::string_view code = trimmed(line.substr(std::string_view(kFormsDirective).size()));
            if (!list.language.empty() || list.given)
                problems.push_back({file, lineNo, "a public list names its language once, before its entries"});
            else if (std::find(std::begin(kFormLanguages), std::end(kFormLanguages), code) == std::end(kFormLanguages))
                problems.push_back({file, lineNo, "\"" + std::string(line) + "\" names no dictionary language (en, fr, it, de, es or nl)"});
            else
                list.language = std::string(code);
            return;
        }
        if (line.empty() || line[0] == '#') return;
        // Counted before the word is judged, so given also covers entries that have no blocklist
        // spelling or repeat another, while words holds the usable ones once each.
        ++list.given;
        const std::string word = blocklistSpelling(line);
        if (!word.empty() && seen.insert(word).second) list.words.push_back({word, lineNo});
    });
    if (list.language.empty()) problems.push_back({file, 0, "names no language (a line `#@forms CODE` before its entries)"});
    return list;
}

std::vector<PublicDecision> readPublicDecisions(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    std::vector<PublicDecision> decisions;
    std::set<std::string> seen;
    if (startsWith(utf8, kByteOrderMark)) utf8.remove_prefix(std::string_view(kByteOrderMark).size());
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        // Only the first two bars split the line, so the reason may hold more of them.
        const std::size_t bar = line.find('|'), second = bar == std::string_view::npos ? bar : line.find('|', bar + 1);
        if (second == std::string_view::npos || trimmed(line.substr(second + 1)).empty())
            return bad("\"" + std::string(trimmed(line)) + "\" must be ENTRY | BANKS | why");
        const std::string_view entry = trimmed(line.substr(0, bar)), banks = trimmed(line.substr(bar + 1, second - bar - 1));
        PublicDecision decision;
        std::string problem;
        if (!utf8ToLatin1(entry, decision.word, problem) || blocklistSpelling(latin1ToUtf8(decision.word)) != decision.word)
            return bad("\"" + std::string(entry) + "\" is not a word as a blocklist writes it");
        std::vector<std::string_view> codes;
        for (std::size_t at = 0; at < banks.size();) {
            const std::size_t end = std::min(banks.find(' ', at), banks.size());
            if (end > at) codes.push_back(banks.substr(at, end - at));
            at = end + 1;
        }
        auto bankOf = [](std::string_view code) {
            for (int b = 0; b < 8; ++b)
                if (code == kGameLanguages[b].code) return b;
            return -1;
        };
        const std::string told = "\"" + std::string(banks) + "\" must be all, all and banks to leave out (all -es), none, or banks' codes";
        if (codes.empty()) return bad(told);
        if (codes[0] == "none") {
            if (codes.size() > 1) return bad(told);
        } else if (codes[0] == "all") {
            // Starts from every bank and clears one bit for each code after a minus. A code left
            // out twice finds its bit already clear and is refused, as is one without the minus.
            decision.banks = kEveryBank;
            for (std::size_t i = 1; i < codes.size(); ++i) {
                const int b = codes[i][0] == '-' ? bankOf(codes[i].substr(1)) : -1;
                if (b < 0 || !(decision.banks & 1u << b)) return bad(told);
                decision.banks &= ~(1u << b);
            }
        } else {
            for (std::string_view code : codes) {
                const int b = bankOf(code);
                // An unknown code and a repeated one, whose bit is already set, are refused alike.
                if (b < 0 || decision.banks & 1u << b) return bad(told);
                decision.banks |= 1u << b;
            }
        }
        // Tested last, so a line refused above does not count as a decision for its word.
        if (!seen.insert(decision.word).second) return bad("\"" + std::string(entry) + "\" is decided twice");
        decision.line = lineNo;
        decisions.push_back(std::move(decision));
    });
    return decisions;
}

namespace {

// The words of a list's hand-written part (folded): its entries and the forms typed beside them,
// all of which the list blocks.
std::set<std::string> handWords(const BlocklistSource& s) {
    std::set<std::string> set;
    for (const BlocklistSource::Entry& e : s.entries) {
        set.insert(foldLetters(e.word));
        for (const std::string& f : e.forms) set.insert(foldLetters(f));
    }
    return set;
}

// Whether a form (folded) is an inflection of one of the words: all but its last letter kept,
// two letters added at most (a plural, a gender: NIGGERS, MARICONES, TERRONI), rather than a
// longer derivative, or a compound a dictionary's rules make of it, which holds the word itself.
bool isInflection(const std::string& form, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        // GATTO allows GATTI, as the last letter is free, and whatever starts with GATT and has at
        // most seven letters; GATTOPARDO has ten and fails.
        const std::string w = foldLetters(word);
        return form.size() <= w.size() + 2 && form.compare(0, w.size() - 1, w, 0, w.size() - 1) == 0;
    });
}

} // namespace

// Works in steps that build on each other: public words get their banks, slurs their near
// spellings, entries are grouped and expanded, the dictionaries are asked about all words found,
// and only then are banks settled for forms, public words and near spellings, in that order. Bank
// sets are bit masks with bit b for bank b. Problems are collected and do not stop the run; a
// public word in question is still placed.
GeneratedForms generateForms(const FormSources& sources, const FormExpander& expand, const WordKnower& knows) {
    GeneratedForms out;
    auto foldedSet = [](const std::vector<std::string>& words) {
        std::set<std::string> set;
        for (const std::string& w : words) set.insert(foldLetters(w));
        return set;
    };
    // Folded words are the keys of the sets and maps that banks are settled with, so spellings
    // that fold alike are treated as one word; the spelling to print is kept beside the key.
    const std::set<std::string> handShared = handWords(sources.shared), ordinary = foldedSet(sources.ordinary);
    std::set<std::string> handOwn[8], answers[8];
    for (int b = 0; b < 8; ++b) handOwn[b] = handWords(sources.own[b]), answers[b] = foldedSet(sources.answers[b]);

    // The public words, from every list that gives them: their spelling (the first in byte order
    // where two fold alike), languages, lists, and the banks their decision or their length gives.
    struct Public {
        std::string spelling;
        std::set<std::string> languages, lists;
        unsigned banks = kEveryBank;
        bool decided = false;
    };
    std::map<std::string, Public> publicWords;
    for (const PublicList& list : sources.publicLists)
        for (const auto& [word, line] : list.words) {
            auto [it, fresh] = publicWords.insert({foldLetters(word), {word, {}, {}}});
            if (!fresh && word < it->second.spelling) it->second.spelling = word;
            it->second.languages.insert(list.language);
            it->second.lists.insert(list.name);
        }
    for (auto& [folded, p] : publicWords)
        if (p.spelling.size() <= kMinBlockedLetters) p.banks = 0;  // three letters: only a decided slur
    // Comes after the length rule, so a decision can give a short word its banks, and it replaces
    // the banks rather than adding to them.
    for (const PublicDecision& d : sources.decisions) {
        auto it = publicWords.find(foldLetters(d.word));
        if (it == publicWords.end()) {
            out.problems.push_back({sources.decisionsFile, d.line, "\"" + latin1ToUtf8(d.word) + "\" is the word of no public list"});
            continue;
        }
        it->second.banks = d.banks;
        it->second.decided = true;
    }
    // The forms typed for the public words.
    std::map<std::string, const BlocklistSource::Entry*> publicTyped;
    // Keeps pointers to the entries, which belong to sources and must not move meanwhile. If two
    // entries fold alike, the later one is used.
    for (const BlocklistSource::Entry& e : sources.publicForms.entries) {
        if (!publicWords.count(foldLetters(e.word)))
            out.problems.push_back({sources.publicFormsFile, e.line, "\"" + latin1ToUtf8(e.word) + "\" is the word of no public list"});
        else
            publicTyped[foldLetters(e.word)] = &e;
    }

    // The spellings one letter away from the slurs (folded), with the banks and the readers'
    // languages of the slurs they come from.
    struct Near {
        unsigned banks = 0;
        std::set<std::string> languages;
    };
    std::map<std::string, Near> nearSlurs;
    // A spelling near several slurs gathers the banks and languages of all of them.
    auto addNear = [&](const std::string& word, const std::string& language, unsigned banks) {
        for (const std::string& s : spellingsOneLetterAway(foldLetters(word))) {
            nearSlurs[s].banks |= banks;
            nearSlurs[s].languages.insert(language);
        }
    };

    // The entries to expand, by dictionary language, the banks their forms go to and whether
    // they are slurs, each once.
    std::map<std::tuple<std::string, unsigned, bool>, std::vector<std::string>> groups;
    // List 0 is the shared one and reaches every bank; list n is the own list of bank n - 1, so
    // list 5 gives the mask 1 << 4 = 16.
    for (int list = 0; list < 9; ++list)
        for (const BlocklistSource::Entry& e : (list ? sources.own[list - 1] : sources.shared).entries) {
            const unsigned banks = list ? 1u << (list - 1) : kEveryBank;
            // An entry without a language is not expanded, but as a slur it still gives near
            // spellings, of itself and of the forms typed beside it.
            if (!e.language.empty()) groups[{e.language, banks, e.slur}].push_back(e.word);
            if (!e.slur) continue;
            addNear(e.word, e.reads, banks);
            for (const std::string& f : e.forms) addNear(f, e.reads, banks);
        }
    // Grouped as no slurs, so the expansion of public words adds no near spellings. A word with no
    // banks is not expanded.
    for (const auto& [folded, p] : publicWords)
        if (p.banks)
            for (const std::string& language : p.languages) groups[{language, p.banks, false}].push_back(p.spelling);

    // Every form, with where it comes from: a language and the banks of its entry.
    struct Form {
        std::string spelling;
        std::vector<std::pair<std::string, unsigned>> sources;
    };
    std::map<std::string, Form> forms;
    // One form can come from several entries; each origin is kept, as the banks are judged origin
    // by origin below.
    auto addForm = [&](const std::string& spelling, const std::string& language, unsigned banks) {
        auto [it, fresh] = forms.insert({foldLetters(spelling), {spelling, {}}});
        if (!fresh && spelling < it->second.spelling) it->second.spelling = spelling;
        it->second.sources.push_back({language, banks});
    };
    std::map<std::string, std::set<std::string>> stems;  // language, the entries (folded) its dictionary has
    std::set<std::string> given;                         // every form (folded) a dictionary or a hand gives
    for (const auto& [group, entries] : groups) {
        const auto& [language, banks, slurs] = group;
        // One call serves a whole group, so the forms that come back are tied to the group's
        // language and banks, not to a single entry.
        const Expansion expansion = expand(language, entries);
        stems[language].insert(expansion.stems.begin(), expansion.stems.end());
        for (const std::string& form : expansion.forms) {
            addForm(form, language, banks);
            given.insert(foldLetters(form));
            // Near spellings are taken from close inflections alone, and not from a form listed as
            // ordinary. This still fills nearSlurs, so it must be done before the dictionaries are
            // asked.
            if (slurs && isInflection(foldLetters(form), entries) && !ordinary.count(foldLetters(form))) addNear(form, language, banks);
        }
    }
    // These forms already stand in the hand-written text, so they are noted for the coverage check
    // but not added to the output.
    for (const BlocklistSource* list : {&sources.shared, &sources.own[0], &sources.own[1], &sources.own[2], &sources.own[3], &sources.own[4],
                                        &sources.own[5], &sources.own[6], &sources.own[7]})
        for (const BlocklistSource::Entry& e : list->entries)
            for (const std::string& f : e.forms) given.insert(foldLetters(f));
    for (const auto& [folded, typed] : publicTyped) {
        const Public& p = publicWords.at(folded);
        for (const std::string& f : typed->forms) {
            given.insert(foldLetters(f));
            if (p.banks)
                for (const std::string& language : p.languages) addForm(f, language, p.banks);
        }
    }

    // What each bank's dictionary knows of every form and public word, asked once.
    std::set<std::string> all;
    // Forms, public words and near spellings go into one set, so knows is called once for each
    // bank and the passes below just look words up.
    for (const auto& f : forms) all.insert(f.first);
    for (const auto& p : publicWords) all.insert(p.first);
    for (const auto& n : nearSlurs) all.insert(n.first);
    std::set<std::string> known[8];
    for (int b = 0; b < 8; ++b) known[b] = knows(b, all);

    // The banks of every word: a form's, those of the entries it comes from, but where a bank reads
    // it as an ordinary word (one of its answers, or a word its dictionary knows when the form
    // comes from no entry of the bank's language); a public word's, its own.
    std::map<std::string, unsigned> banksOf;
    std::map<std::string, std::string> spellingOf;
    std::set<std::string> usedOrdinary;
    for (const auto& [folded, form] : forms) {
        // Marked as used before it is skipped, so that unusedOrdinary ends up with the forms that
        // met no word.
        if (ordinary.count(folded)) {
            usedOrdinary.insert(folded);
            continue;
        }
        unsigned banks = 0;
        // One origin that passes is enough. A form from an Italian entry for every bank is left
        // out where the Spanish dictionary knows it, unless a Spanish entry gives it too; an
        // answer is left out of its bank whatever the origin.
        for (const auto& [language, from] : form.sources)
            for (int b = 0; b < 8; ++b)
                if (from & 1u << b && !answers[b].count(folded) && (language == bankFormLanguage(b) || !known[b].count(folded))) banks |= 1u << b;
        banksOf[folded] |= banks;
        spellingOf[folded] = form.spelling;
    }
    // A public word is blocked only where a decision or its length puts it, and nowhere when it
    // is an ordinary form (its other forms are blocked all the same); no decision may put it
    // where it is an answer, and one that a bank's dictionary knows in another language needs a
    // decision.
    for (const auto& [folded, p] : publicWords) {
        if (!p.banks || handShared.count(folded)) continue;  // blocked everywhere by hand already
        if (ordinary.count(folded)) {
            usedOrdinary.insert(folded);
            continue;
        }
        // An answer is reported even for a decided word, a dictionary word only for an undecided
        // one.
        std::string answerOf, wordOf;
        for (int b = 0; b < 8; ++b) {
            if (!(p.banks & 1u << b)) continue;
            if (answers[b].count(folded)) answerOf += std::string(answerOf.empty() ? "" : ", ") + kGameLanguages[b].code;
            if (!p.decided && !p.languages.count(bankFormLanguage(b)) && known[b].count(folded) &&
                wordOf.find(kBankDictionaries[b].name) == std::string::npos)
                wordOf += std::string(wordOf.empty() ? "" : ", ") + kBankDictionaries[b].name;
        }
        const std::string named = "\"" + latin1ToUtf8(p.spelling) + "\" (" + *p.lists.begin() + ")";
        if (!answerOf.empty()) out.problems.push_back({sources.decisionsFile, 0, named + " is an answer of " + answerOf + ": decide where it is blocked"});
        if (!wordOf.empty()) out.problems.push_back({sources.decisionsFile, 0, named + " is a word of " + wordOf + ": decide where it is blocked"});
        // Joined with the banks the same word got as a form; of the two spellings the first in
        // byte order wins.
        banksOf[folded] |= p.banks;
        auto [it, fresh] = spellingOf.insert({folded, p.spelling});
        if (!fresh && p.spelling < it->second) it->second = p.spelling;
    }
    // A slur's near spelling is blocked where the slur is, but where it is an ordinary word
    // anywhere: a word of a bank's dictionary (NIGER, DIKE), an answer, an ordinary form. One
    // that is a word of the lists already is placed as that word.
    for (const auto& [folded, n] : nearSlurs) {
        // Being listed anywhere, in whatever bank, is enough to leave the word to its own rules,
        // even if these give it fewer banks.
        bool listed = handShared.count(folded) || forms.count(folded) || publicWords.count(folded), ordinaryWord = false;
        for (int b = 0; b < 8; ++b) {
            listed = listed || handOwn[b].count(folded);
            ordinaryWord = ordinaryWord || answers[b].count(folded) || known[b].count(folded);
        }
        if (listed) continue;
        // Asked before the dictionary test, so an ordinary form counts as used even when a
        // dictionary would have ruled the word out.
        if (ordinary.count(folded)) {
            usedOrdinary.insert(folded);
            continue;
        }
        if (ordinaryWord) continue;
        banksOf[folded] |= n.banks;
        spellingOf[folded] = folded;
    }

    // Where each goes.
    std::map<std::string, std::string> sharedOut, ownOut[8];  // folded, spelling
    // A word for every bank goes once to the shared list; otherwise it goes to each of its banks
    // whose hand-written list does not have it already.
    for (const auto& [folded, banks] : banksOf) {
        if (!banks || handShared.count(folded)) continue;
        if (banks == kEveryBank) {
            sharedOut.insert({folded, spellingOf[folded]});
            continue;
        }
        for (int b = 0; b < 8; ++b)
            if (banks & 1u << b && !handOwn[b].count(folded)) ownOut[b].insert({folded, spellingOf[folded]});
    }
    // Sorted again by spelling, as the maps are ordered by the folded key.
    auto sorted = [](const std::map<std::string, std::string>& m) {
        std::vector<std::string> v;
        for (const auto& f : m) v.push_back(f.second);
        std::sort(v.begin(), v.end());
        return v;
    };
    out.shared = sorted(sharedOut);
    for (int b = 0; b < 8; ++b) out.own[b] = sorted(ownOut[b]);
    // Must follow the three passes above, as these mark the ordinary forms that were used.
    for (const std::string& form : sources.ordinary)
        if (!usedOrdinary.count(foldLetters(form))) out.unusedOrdinary.push_back(form);

    // Every entry has its forms.
    auto coverage = [&](const BlocklistSource::Entry& e, const std::set<std::string>& languages, const std::string& file, const std::string& where) {
        // An entry is covered when it is fixed, has typed forms, is itself a form given elsewhere,
        // or is a stem that a dictionary of its languages has. An entry without a language has no
        // dictionary to fall back on.
        const std::string folded = foldLetters(e.word);
        if (e.fixed || !e.forms.empty() || given.count(folded) || publicTyped.count(folded)) return;
        for (const std::string& language : languages)
            if (stems[language].count(folded)) return;
        out.problems.push_back({file, e.line, "\"" + latin1ToUtf8(e.word) + "\"" + where +
                                                  ": no dictionary gives its forms; type them beside it, or put it in a fixed section if it takes none"});
    };
    for (const BlocklistSource* list : {&sources.shared, &sources.own[0], &sources.own[1], &sources.own[2], &sources.own[3], &sources.own[4],
                                        &sources.own[5], &sources.own[6], &sources.own[7]})
        for (const BlocklistSource::Entry& e : list->entries) {
            // The distance from own[0] is the bank's index, as the pointer stands in the own array
            // here.
            const std::string file = list == &sources.shared ? std::string(kBlocklistFile)
                                                             : std::string(kGameLanguages[list - &sources.own[0]].code) + "/" + kBlocklistFile;
            coverage(e, e.language.empty() ? std::set<std::string>() : std::set<std::string>{e.language}, file, "");
        }
    for (const auto& [folded, p] : publicWords) {
        // A word of a hand-written list has its forms there.
        bool hand = handShared.count(folded);
        for (const std::set<std::string>& own : handOwn) hand = hand || own.count(folded);
        if (!p.banks || hand) continue;
        auto typed = publicTyped.find(folded);
        BlocklistSource::Entry e = typed != publicTyped.end() ? *typed->second : BlocklistSource::Entry{p.spelling, "", 0, {}, false, ""};
        coverage(e, p.languages, sources.publicFormsFile, " (" + *p.lists.begin() + ")");
    }

    // The foreign readings: each bank's blocked words that one of its theme words shows read
    // backwards and that come from no language its readers read ("" for a word every reader reads).
    for (int b = 0; b < 8; ++b) {
        std::map<std::string, std::set<std::string>> readers;  // a reading, the languages of its words
        auto read = [&](const std::string& word, const std::string& language) {
            for (const std::string& spelling : blockedSpellings(word)) readers[spelling].insert(language);
        };
        // Hand-written words bring the language of their section's readers; the generated ones
        // below bring the languages of each origin that reaches this bank.
        for (const BlocklistSource* list : {&sources.shared, &sources.own[b]})
            for (const BlocklistSource::Entry& e : list->entries) {
                read(e.word, e.reads);
                for (const std::string& f : e.forms) read(f, e.reads);
            }
        std::vector<std::string> words;
        for (const auto& [folded, banks] : banksOf) {
            if (!(banks & 1u << b)) continue;
            words.push_back(spellingOf[folded]);
            // One word can be both a form and a public word, so the lookups are made one after
            // another and their languages add up.
            if (auto form = forms.find(folded); form != forms.end())
                for (const auto& [language, from] : form->second.sources)
                    if (from & 1u << b) read(spellingOf[folded], language);
            if (auto p = publicWords.find(folded); p != publicWords.end() && p->second.banks & 1u << b)
                for (const std::string& language : p->second.languages) read(spellingOf[folded], language);
            if (auto n = nearSlurs.find(folded); n != nearSlurs.end() && n->second.banks & 1u << b)
                for (const std::string& language : n->second.languages) read(spellingOf[folded], language);
        }
        for (const auto& [spelling, languages] : readers) words.push_back(spelling);
        const Blocklist blocklist(words);
        std::set<std::string> foreign;
        for (const std::string& theme : sources.themeWords[b]) {
            // The theme word is turned round, so a match in it is a word seen when reading from
            // the end.
            const std::string reading = readingLetters(theme), backwards(reading.rbegin(), reading.rend());
            for (const Blocklist::Match& m : blocklist.matchesIn(backwards)) {
                const std::string text = backwards.substr(m.at, m.length);
                // A word that is the same both ways, such as OTTO, shows forwards too and is not a
                // matter of reading backwards.
                if (std::equal(text.begin(), text.end(), text.rbegin())) continue;
                // The empty code, for words that every reader reads, keeps a word out of the
                // foreign list, as does one language the bank's readers read. A match without a
                // language counts as foreign.
                const std::set<std::string>& languages = readers[text];
                if (!languages.count("") && std::none_of(languages.begin(), languages.end(), [&](const std::string& l) { return bankReads(b, l); }))
                    foreign.insert(text);
            }
        }
        out.foreign[b].assign(foreign.begin(), foreign.end());
    }

    // How many words of each public list are blocked in every bank, in some, in none.
    for (const PublicList& list : sources.publicLists) {
        GeneratedForms::Count count{list.name, list.given, list.words.size(), 0, 0, 0};
        for (const auto& [word, line] : list.words) {
            const std::string folded = foldLetters(word);
            // The ordinary rule is applied here again, since the pass above skips an ordinary word
            // without clearing its banks. A word of the shared hand-written list is exempt, as it
            // is blocked all the same.
            const unsigned banks = ordinary.count(folded) && !handShared.count(folded) ? 0 : publicWords.at(folded).banks;
            ++(banks == kEveryBank ? count.everywhere : banks ? count.somewhere : count.nowhere);
        }
        out.counts.push_back(count);
    }
    return out;
}

std::string withGeneratedForms(const BlocklistSource& source, const std::vector<std::string>& forms, const std::vector<std::string>& foreign) {
    std::string text = source.handText;
    if (forms.empty() && foreign.empty()) return text;
    // A blank line between the two parts, which then belongs to the hand-written one.
    if (!text.empty() && text.back() != '\n') text += '\n';
    // Ends the hand text with a blank line. On the next read that line belongs to the hand part,
    // and as the text then ends in two line ends, nothing more is added, so repeated runs do not
    // make it grow. min covers a text of one character.
    if (!text.empty() && text.compare(text.size() - std::min<std::size_t>(text.size(), 2), 2, "\n\n") != 0) text += '\n';
    if (!forms.empty()) {
        text += std::string(kGeneratedMarker) +
                " by tools/bin/blockforms: every form the dictionaries give of the entries above, and the public lists' words with "
                "their forms; one a line, made again, not edited\n";
        for (const std::string& form : forms) text += latin1ToUtf8(form) + "\n";
    }
    if (!foreign.empty()) {
        text += std::string(kForeignMarker) +
                " by tools/bin/blockforms: the words above that a theme word of this language shows read backwards and that its "
                "readers do not read; blocked in the filler, not inside the word\n";
        for (const std::string& word : foreign) text += latin1ToUtf8(word) + "\n";
    }
    return text;
}

std::map<std::string, std::vector<int>> leavingForms(const FormSources& sources, const GeneratedForms& generated) {
    auto add = [](std::set<std::string>& to, const std::vector<std::string>& words) {
        for (const std::string& w : words) to.insert(foldLetters(w));
    };
    std::map<std::string, std::vector<int>> out;
    for (int b = 0; b < 8; ++b) {
        // Collects what the bank will block: hand-written and new generated words, shared and own.
        // A form that moves from the shared list to some banks' own lists is then told only for
        // the banks that lose it.
        std::set<std::string> after = handWords(sources.shared);
        after.merge(handWords(sources.own[b]));
        add(after, generated.shared);
        add(after, generated.own[b]);
        std::set<std::string> told;
        // told stops a form that is in both old lists from naming the bank twice.
        for (const std::vector<std::string>* held : {&sources.shared.generated, &sources.own[b].generated})
            for (const std::string& form : *held)
                if (!after.count(foldLetters(form)) && told.insert(form).second) out[form].push_back(b);
    }
    return out;
}

namespace {

bool isDigest(std::string_view s) {
    // Small hex letters only, so two digests of the same bytes compare equal as text in
    // dictionaryDifferences.
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::vector<DictionaryRecord> readDictionaryRecord(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    std::vector<DictionaryRecord> records;
    if (startsWith(utf8, kByteOrderMark)) utf8.remove_prefix(std::string_view(kByteOrderMark).size());
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        std::vector<std::string_view> fields;
        // The loop ends after the piece with no bar behind it, so there is at least one field, and
        // a bar at the end of the line gives an empty last one.
        for (std::size_t at = 0;;) {
            const std::size_t bar = line.find('|', at);
            fields.push_back(trimmed(line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at)));
            if (bar == std::string_view::npos) break;
            at = bar + 1;
        }
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        // The version is tested for emptiness here; an empty name or digest fails the tests that
        // follow.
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
    // Goes by the installed dictionaries, so one that is recorded but not installed is passed
    // over.
    for (const DictionaryRecord& now : installed) {
        const auto then = std::find_if(recorded.begin(), recorded.end(), [&](const DictionaryRecord& r) { return r.name == now.name; });
        if (then == recorded.end()) {
            out.push_back(now.name + " (not recorded; installed " + now.package + ")");
            continue;
        }
        const bool dic = then->dicSha256 != now.dicSha256, aff = then->affSha256 != now.affSha256;
        // A new package version with the same two files is no difference.
        if (!dic && !aff) continue;
        out.push_back(now.name + " (made from " + then->package + ", installed " + now.package + "; " +
                      (dic && aff ? "its .dic and .aff differ" : dic ? "its .dic differs" : "its .aff differs") + ")");
    }
    return out;
}

} // namespace qtools
