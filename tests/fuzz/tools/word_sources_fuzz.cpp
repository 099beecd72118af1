// Fuzz target: the readers of the word puzzles' hand-written sources: a theme, a clue list, a
// spell-out list and the blocklist. The first byte picks the reader and the language. Any input
// gives entries or problems naming the file and its line, never a crash or a hang; what a reader
// gives keeps the rules word_lists.h states, and the blocklist it gives finds and refuses its own
// words. The blocklist's text is read too as blockforms reads it (word_forms.h): in its
// sections (with its slurs' near spellings), its generated part and its foreign readings, as the
// ordinary forms, as the record of the dictionaries, as a public list and its decisions, and line
// by line as a dictionary's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_common.h"
#include "qtools/blocklist.h"
#include "qtools/text_table.h"
#include "qtools/word_forms.h"
#include "qtools/word_lists.h"

namespace {

// Lengths are counted in bytes, and the words are held as ISO-8859-1, so one byte is one letter. A
// negative language skips the letter test and leaves only the lengths; the blocklist's words are
// checked that way because they belong to no single game language.
void expectWord(const std::string& word, std::size_t least, std::size_t most, int language) {
    quorlinfuzz::expect(word.size() >= least && word.size() <= most, "a word of its lengths");
    for (unsigned char c : word) quorlinfuzz::expect(language < 0 || qtools::isWordLetter(c, language), "only keyboard letters");
}

// A line of 0 passes, so a problem need not point at a particular line, but the file name and a
// message are required.
void expectProblemsNamed(const std::vector<qtools::WordListProblem>& problems) {
    for (const qtools::WordListProblem& p : problems)
        quorlinfuzz::expect(p.file == "fuzz.txt" && p.line >= 0 && !p.message.empty(), "a problem names the file");
}

} // namespace

// No try block surrounds the readers: bad input must come back as entries in a problem list, and
// an exception that escaped would end the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no byte to pick a reader, and size - 1 would wrap round.
    if (size < 1) return 0;
    const std::string text((const char*)data + 1, size - 1);
    // The low two bits pick the reader and the next three the language; the top three are ignored.
    // A first byte of 14 gives reader 14 % 4 = 2, the spell-outs, and language 14 >> 2 = 3. The
    // blocklist case does not use the language.
    const int language = (data[0] >> 2) % 8;
    // Gathers the complaints of the chosen case's main readers, which are checked together once
    // after the switch.
    std::vector<qtools::WordListProblem> problems;
    std::set<std::string> seen;
    switch (data[0] % 4) {
    case 0: {
        const qtools::WordTheme theme = qtools::readWordTheme(text, "fuzz.txt", language, problems);
        quorlinfuzz::expect(theme.title.size() <= qtools::kMaxTitleBytes, "a title that fits");
        for (const std::string& w : theme.words) {
            expectWord(w, qtools::kMinWordLetters, qtools::kMaxWordLetters, language);
            quorlinfuzz::expect(seen.insert(w).second, "a word once");
        }
        break;
    }
    case 1:
        for (const qtools::ClueEntry& c : qtools::readClueList(text, "fuzz.txt", language, problems)) {
            expectWord(c.answer, qtools::kMinAnswerLetters, qtools::kMaxAnswerLetters, language);
            quorlinfuzz::expect(!c.clue.empty() && c.clue.size() <= qtools::kMaxClueBytes, "a clue of its lengths");
            // The bar parts the answer from the clue in a source line, as in "CAT | A pet that
            // purrs", so one inside a clue would make the line ambiguous.
            quorlinfuzz::expect(c.clue.find('|') == std::string::npos, "no bar in a clue");
            quorlinfuzz::expect(!qtools::clueGivesAway(c.clue, c.answer), "a clue that keeps its answer");
            quorlinfuzz::expect(seen.insert(c.answer).second, "an answer once");
        }
        break;
    case 2:
        for (const std::string& w : qtools::readSpellouts(text, "fuzz.txt", language, problems)) {
            expectWord(w, qtools::kMinSpelloutLetters, qtools::kMaxSpelloutLetters, language);
            quorlinfuzz::expect(seen.insert(w).second, "a spell-out once");
        }
        break;
    default: {
        const std::vector<std::string> words = qtools::readBlocklist(text, "fuzz.txt", problems);
        const std::vector<std::string> foreign = qtools::readForeignReadings(text, "fuzz.txt", problems);
        for (const std::string& w : foreign) expectWord(w, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);
        std::vector<std::string> flattened;
        std::vector<qtools::WordListProblem> lineProblems;
        // This second reading of the same text keeps its problems in a list of its own, so that
        // they do not repeat those readBlocklist has already added.
        for (const qtools::BlocklistLine& line : qtools::readBlocklistLines(text, "fuzz.txt", lineProblems)) {
            quorlinfuzz::expect(!line.words.empty() && line.line > 0, "a line of words");
            flattened.insert(flattened.end(), line.words.begin(), line.words.end());
        }
        // Comparing whole vectors holds both readers to the same order and the same treatment of
        // repeated words, not just to the same set.
        quorlinfuzz::expect(flattened == words, "a list's words are its lines' words");
        const qtools::Blocklist blocklist(words, foreign);
        for (const std::string& w : words) {
            expectWord(w, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);
            // A word must be found backwards as well as forwards: with RATS on the list, STAR
            // shows it too.
            quorlinfuzz::expect(blocklist.shows(w) && blocklist.shows(std::string(w.rbegin(), w.rend())), "a blocked word is found");
            // Both values of the flag are tried, since a word on the list itself must be refused
            // either way.
            quorlinfuzz::expect(blocklist.blocks(w) && blocklist.refuses(w, false) && blocklist.refuses(w, true), "a blocked word is refused");
        }
        // The raw text is searched, line breaks and stray bytes included, so a match's place and
        // length must count bytes of the text as it was given.
        for (const qtools::Blocklist::Match& m : blocklist.matchesIn(text))
            quorlinfuzz::expect(m.at + m.length <= text.size() && m.length >= qtools::kMinBlockedLetters, "a match inside the line");

        const qtools::BlocklistSource source = qtools::readBlocklistSource(text, "fuzz.txt", problems);
        for (const qtools::BlocklistSource::Entry& e : source.entries) {
            expectWord(e.word, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);
            for (const std::string& f : e.forms) expectWord(f, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);
            quorlinfuzz::expect(e.language.empty() || e.language == e.reads, "a dictionary's words are read in its language");
            if (!e.slur) continue;
            // A slur's near spellings: words a list takes, each one letter more, less or other.
            const std::string folded = qtools::foldLetters(e.word);
            for (const std::string& s : qtools::spellingsOneLetterAway(folded)) {
                expectWord(s, qtools::kMinNearSpellingLetters, qtools::kMaxBlockedLetters, -1);
                // The sizes are compared by adding one rather than subtracting, which would wrap
                // on an empty word. For a folded word of 4 letters, spellings of 3 to 5 pass.
                quorlinfuzz::expect(s != folded && s.size() + 1 >= folded.size() && s.size() <= folded.size() + 1, "one letter away");
            }
        }
        for (const std::string& w : source.foreign) expectWord(w, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);

        // The public lists' readers: a list's words as a blocklist writes them, each once; the
        // decisions' words the same, each once, with banks of the eight.
        std::vector<qtools::WordListProblem> publicProblems;
        const qtools::PublicList list = qtools::readPublicList(text, "fuzz", "fuzz.txt", publicProblems);
        std::set<std::string> listed;
        for (const auto& [w, line] : list.words) {
            // Words are held as ISO-8859-1 while blocklistSpelling reads UTF-8, hence the
            // conversion first. Getting the same word back shows that it was already in its final
            // spelling.
            quorlinfuzz::expect(qtools::blocklistSpelling(qtools::latin1ToUtf8(w)) == w && line > 0, "a public word as a blocklist writes it");
            quorlinfuzz::expect(listed.insert(w).second, "a public word once");
        }
        quorlinfuzz::expect(list.words.size() <= list.given, "no more words than entries");
        // Kept apart from the listed words, because a decision may name a word that the list holds
        // as well.
        std::set<std::string> decided;
        for (const qtools::PublicDecision& d : qtools::readPublicDecisions(text, "fuzz.txt", publicProblems)) {
            quorlinfuzz::expect(qtools::blocklistSpelling(qtools::latin1ToUtf8(d.word)) == d.word, "a decided word as a blocklist writes it");
            quorlinfuzz::expect(d.banks <= qtools::kEveryBank && decided.insert(d.word).second, "a decision once, of the eight banks");
        }
        expectProblemsNamed(publicProblems);
        for (const std::string& w : source.generated) expectWord(w, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);
        // A hand-written part longer than the text fails too, since compare stops at the text's
        // end and then finds the lengths unequal.
        quorlinfuzz::expect(text.compare(0, source.handText.size(), source.handText) == 0, "the hand-written part is the text's start");
        // Text that already starts with a mark is left out: after adding another, the old one
        // would no longer stand at the head.
        if (text.compare(0, 3, "\xEF\xBB\xBF") != 0) {
            // A byte-order mark at the head changes no entry, section or form.
            std::vector<qtools::WordListProblem> marked;
            const qtools::BlocklistSource withMark = qtools::readBlocklistSource("\xEF\xBB\xBF" + text, "fuzz.txt", marked);
            // The sizes are compared first so that the loop can index both lists alike. Line
            // numbers must agree as well, so the mark may not count as a line.
            bool same = withMark.entries.size() == source.entries.size() && withMark.generated == source.generated;
            for (std::size_t i = 0; same && i < source.entries.size(); ++i)
                same = withMark.entries[i].word == source.entries[i].word && withMark.entries[i].language == source.entries[i].language &&
                       withMark.entries[i].line == source.entries[i].line && withMark.entries[i].slur == source.entries[i].slur;
            quorlinfuzz::expect(same, "a byte-order mark changes nothing read");
        }
        const std::string rewritten = qtools::withGeneratedForms(source, source.generated);
        quorlinfuzz::expect(rewritten.compare(0, source.handText.size(), source.handText) == 0, "a rewrite keeps the hand-written part");
        for (const std::string& form : qtools::readOrdinaryForms(text, "fuzz.txt", problems))
            quorlinfuzz::expect(qtools::blocklistSpelling(qtools::latin1ToUtf8(form)) == form, "an ordinary form as a list writes it");
        std::vector<qtools::WordListProblem> recordProblems;
        const std::vector<qtools::DictionaryRecord> records = qtools::readDictionaryRecord(text, "fuzz.txt", recordProblems);
        expectProblemsNamed(recordProblems);
        std::vector<qtools::WordListProblem> again;
        // Whatever was wrong with the input, the records kept from it must be written in a form
        // that reads back with no problem at all, so this list has to stay empty.
        const std::vector<qtools::DictionaryRecord> reread = qtools::readDictionaryRecord(qtools::writeDictionaryRecord(records), "fuzz.txt", again);
        bool same = again.empty() && reread.size() == records.size();
        for (std::size_t i = 0; same && i < records.size(); ++i)
            same = reread[i].name == records[i].name && reread[i].package == records[i].package && reread[i].dicSha256 == records[i].dicSha256 &&
                   reread[i].affSha256 == records[i].affSha256;
        quorlinfuzz::expect(same && records.size() <= 8, "a record written reads back as it was");
        quorlinfuzz::expect(qtools::dictionaryDifferences(records, records).empty(), "a record differs from nothing in itself");
        for (std::size_t at = 0; at < text.size();) {
            // Without a last line feed, find gives npos and min brings it back to the text's end.
            // For "AB\nC" the lines are 0 to 2 and 3 to 4, then at becomes 5 and the loop ends.
            const std::size_t lf = std::min(text.find('\n', at), text.size());
            const std::string_view word = qtools::dictionaryWord(std::string_view(text).substr(at, lf - at));
            quorlinfuzz::expect(word.size() <= lf - at, "a dictionary word inside its line");
            const std::string spelled = qtools::blocklistSpelling(word);
            // An empty spelling means the word has no form that a blocklist could hold, so there
            // is nothing more to check.
            if (!spelled.empty()) {
                expectWord(spelled, qtools::kMinBlockedLetters, qtools::kMaxBlockedLetters, -1);
                quorlinfuzz::expect(qtools::blocklistSpelling(qtools::latin1ToUtf8(spelled)) == spelled, "a spelling spelled again is itself");
                std::vector<qtools::WordListProblem> none;
                // The spelling is read as a whole one-line blocklist and must give exactly that
                // word and no problem; otherwise a generated form could be rejected when the list
                // is next read.
                quorlinfuzz::expect(qtools::readBlocklist(qtools::latin1ToUtf8(spelled), "fuzz.txt", none) == std::vector<std::string>{spelled} &&
                                        none.empty(),
                                    "a list takes back every form blockforms may write");
            }
            at = lf + 1;
        }
        break;
    }
    }
    expectProblemsNamed(problems);
    return 0;
}
