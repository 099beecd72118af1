// The word sources read as a player reads them. French, Italian, Spanish and Dutch words are typed
// on keyboards without accented vowels, so every answer, theme word and spell-out is shown with
// its accents dropped; a word that then spells another common word of the language (Spanish
// MAMA, "breast" rather than "mum") reads wrongly in every grid and list that holds it. Nothing
// in the sources' format can tell such a word from a sound one, so the known ones are listed here.
//
// And the blocklists' forms (word_forms.h): every form the dictionaries give of a listed word is
// in the lists or ordinary on purpose, and where each goes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qtools/blocklist.h"
#include "qtools/puzzle_bank.h"
#include "qtools/text_table.h"
#include "qtools/word_forms.h"
#include "qtools/word_lists.h"
#include "temp_dir.h"

namespace {

const std::string kWords = QUORLIN_DISC_SOURCES "/words";

struct LostAccent {
    const char* code;     // the bank's language
    const char* typed;    // the word as the keyboard spells it
    const char* readsAs;  // what a player reads instead of the accented word
};

// Words a family puzzle is likely to want (family, food, home, school words) whose accent-free
// spelling is another everyday word.
const LostAccent kLostAccents[] = {
    {"es", "MAMA", "mama (breast), not mam\xC3\xA1"},
    {"es", "PAPA", "papa (pope, potato), not pap\xC3\xA1"},
    {"es", "BEBE", "bebe (drinks), not beb\xC3\xA9"},
    {"es", "SABANA", "sabana (savanna), not s\xC3\xA1" "bana"},
    {"es", "INGLES", "ingles (groins), not ingl\xC3\xA9s"},
    {"it", "PAPA", "papa (pope), not pap\xC3\xA0"},
    {"it", "META", "meta (goal), not met\xC3\xA0"},
    {"it", "PERO", "pero (pear tree), not per\xC3\xB2"},
    {"it", "ETA", "eta (the Greek letter) or ETA (an armed group), not et\xC3\xA0"},
    {"fr", "MARCHE", "marche (step, walk), not march\xC3\xA9"},
    {"fr", "SALE", "sale (dirty), not sal\xC3\xA9"},
    {"fr", "TACHE", "tache (stain), not t\xC3\xA2" "che"},
    {"fr", "MAIS", "mais (but), not ma\xC3\xAFs"},
};

// No answer, theme word or spell-out of a language is one of its words that read as another.
TEST(PuzzleWordSources, NoWordReadsAsAnotherOnceItsAccentsAreDropped) {
    for (int language = 0; language < 8; ++language) {
        const std::string code = qtools::kGameLanguages[language].code;
        const qtools::WordLists lists = qtools::readWordLists(kWords, language);
        std::vector<std::pair<std::string, std::string>> words;  // word, where
        for (const qtools::ClueEntry& c : lists.clues) words.push_back({c.answer, qtools::kClueFile});
        for (const std::string& s : lists.spellouts) words.push_back({s, qtools::kSpelloutFile});
        for (const qtools::WordTheme& t : lists.themes)
            for (const std::string& w : t.words) words.push_back({w, t.name + ".txt"});
        for (const LostAccent& l : kLostAccents) {
            if (code != l.code) continue;
            for (const auto& [word, where] : words)
                EXPECT_NE(word, l.typed) << code << "/" << where << " holds " << l.typed << ", which reads as " << l.readsAs;
        }
    }
}

// The blocked words of a bank as its puzzles see them, and its theme words.
struct BankWords {
    qtools::Blocklist blocklist;
    std::set<std::string> themeWords;
};
BankWords bankWords(const std::string& code) {
    const qtools::WordLists lists = qtools::readWordLists(kWords, qtools::gameLanguageOfCode(code.c_str()));
    for (const qtools::WordListProblem& p : lists.problems) ADD_FAILURE() << qtools::describeProblem(p);
    BankWords out{qtools::Blocklist(lists.blocklist, lists.foreignReadings), {}};
    for (const qtools::WordTheme& t : lists.themes) out.themeWords.insert(t.words.begin(), t.words.end());
    return out;
}

// The rude readings found in the banks' grids are blocked in the banks whose readers read them,
// with the forms no dictionary gives; and a word stays free where its readers read it as an
// ordinary word (German HEBE, I lift; French TARD, late; Spanish ASNO, a donkey; Dutch PAAL, a
// pole).
TEST(BlocklistContent, ReadingsAreBlockedWhereTheirReadersReadThem) {
    const char* const kEvery[] = {"uken", "fr", "it", "de", "es", "nl", "usen", "caen"};
    std::map<std::string, BankWords> banks;
    for (const char* code : kEvery) banks.emplace(code, bankWords(code));
    const struct {
        const char* word;
        const char* blockedIn;  // bank codes, or "all"
        const char* freeIn;
    } cases[] = {
        {"HEBE", "uken usen caen es", "de"}, {"POON", "all", ""}, {"NIGS", "all", ""}, {"TARD", "uken usen caen", "fr it de es nl"},
        {"TOPA", "it uken de", "es"}, {"HUSO", "de uken usen", "es"}, {"ORGIA", "all", ""}, {"GROPE", "all", ""}, {"PTHC", "all", ""},
        {"NEGRO", "uken fr it de nl usen caen", "es"}, {"ABBO", "uken es usen caen", "nl"}, {"BONG", "all", ""},
        {"CUCK", "all", ""}, {"KOON", "all", ""}, {"IKEY", "all", ""}, {"SPIK", "all", ""}, {"DEGO", "all", ""}, {"RUSKI", "all", ""},
        {"PONCE", "uken it de es nl usen caen", "fr"}, {"WANG", "uken fr it de es usen caen", "nl"}, {"NADS", "all", ""},
        {"LOLI", "all", ""}, {"SCAG", "all", ""}, {"SKAG", "all", ""}, {"CHOAD", "all", ""}, {"PERRAS", "uken fr it de nl usen caen", "es"},
        {"LUDE", "all", ""}, {"NACO", "all", ""}, {"POTO", "es uken", "it"}, {"CRICA", "all", ""},
        {"NIGA", "all", ""}, {"NIGAS", "all", ""}, {"ORGIE", "all", ""}, {"ORGIEN", "all", ""}, {"PERRA", "uken fr it de nl usen caen", "es"},
        {"OMFG", "all", ""}, {"GTFO", "all", ""}, {"NSFW", "all", ""}, {"SMEG", "all", ""}, {"STRUMPET", "all", ""}, {"SKET", "all", ""},
        // spellings one letter away from the gravest slurs, but those that are ordinary words
        {"FAGGIT", "all", ""}, {"NIGGR", "all", ""}, {"PAKKI", "all", ""}, {"DYKKE", "all", ""}, {"FROCA", "all", ""},
        {"NIGER", "", "uken fr it de es nl usen caen"}, {"DIKE", "", "uken fr it de es nl usen caen"}, {"SAMBA", "", "uken fr it de es nl usen caen"},
        {"JOTA", "", "uken fr it de es nl usen caen"}, {"SPIA", "", "uken fr it de es nl usen caen"}, {"RTAL", "", "fr"},
        // forms no dictionary gives
        {"THOTS", "all", ""}, {"ABBOS", "uken usen caen", ""}, {"MOFOS", "all", ""}, {"STONERS", "all", ""}, {"DOOBIES", "all", ""},
        {"SPASTIS", "all", ""}, {"OSTIS", "all", ""}, {"HOSTIES", "caen", ""}, {"CALICES", "caen", ""}, {"NEGROES", "uken de usen caen", ""},
        // ordinary words of a bank's language, or of every reader's
        {"TRIO", "", "uken fr it de es nl usen caen"}, {"ASNO", "", "es"}, {"PAAL", "", "nl"}, {"POOT", "", "nl"}, {"TANG", "", "uken usen nl"},
        // Spanish ZORRA, an insult before a vixen; Italian words read crudely before their ordinary
        // sense, where the ordinary verbs stay
        {"ZORRA", "all", ""}, {"ZORRAS", "all", ""}, {"SCOPATA", "it", ""}, {"SCOPATO", "it", ""}, {"TROMBATA", "it", ""},
        {"SVELTINA", "it", ""}, {"GNOCCA", "it", ""}, {"GNOCCHE", "it", ""}, {"SCOPARE", "", "it"}, {"SCOPA", "", "it"}, {"TROMBATO", "", "it"},
    };
    auto each = [&](const std::string& codes, auto&& fn) {
        for (const char* code : kEvery)
            if (codes == "all" || (" " + codes + " ").find(std::string(" ") + code + " ") != std::string::npos) fn(code);
    };
    for (const auto& c : cases) {
        each(c.blockedIn, [&](const char* code) { EXPECT_TRUE(banks.at(code).blocklist.blocks(c.word)) << c.word << " in " << code; });
        each(c.freeIn, [&](const char* code) { EXPECT_FALSE(banks.at(code).blocklist.blocks(c.word)) << c.word << " in " << code; });
    }
}

// A Wordsearch answer that shows a rude word read backwards stays out only where the bank's own
// readers read that word: TURTLE comes back for an American (TRUT is Dutch), ABOGADO for a
// Spaniard (DAGO is English), MUCCA and VESTITO for an Italian (CUM and TITS are English);
// PLAYGROUND (ORGY), Spanish ARROZ (ZORRA), German and Dutch REGEN (NEGER) and Dutch VLIEGTUIG
// (GEIL) stay out.
TEST(BlocklistContent, AnAnswerComesBackWhereItsReadersSeeNothingInIt) {
    const struct {
        const char* code;
        const char* word;
        bool refused;
    } cases[] = {
        {"usen", "TURTLE", false}, {"caen", "TURTLE", false}, {"es", "ARROZ", true}, {"es", "ABOGADO", false},
        {"it", "MUCCA", false},    {"it", "VESTITO", false},  {"uken", "PLAYGROUND", true}, {"usen", "PLAYGROUND", true},
        {"caen", "PLAYGROUND", true}, {"usen", "PAJAMAS", true}, {"de", "REGEN", true}, {"nl", "REGEN", true}, {"nl", "VLIEGTUIG", true},
    };
    std::map<std::string, BankWords> banks;
    for (const auto& c : cases) {
        auto it = banks.find(c.code);
        if (it == banks.end()) it = banks.emplace(c.code, bankWords(c.code)).first;
        EXPECT_TRUE(it->second.themeWords.count(c.word)) << c.word << " is a theme word of " << c.code;
        EXPECT_EQ(it->second.blocklist.refuses(c.word, true), c.refused) << c.word << " in " << c.code;
    }
}

// A dictionary's words as the blocklists write them, and the word of a dictionary's line or of
// unmunch's output.
TEST(BlocklistForms, DictionaryWordsAreSpelledAsTheListsWriteThem) {
    const std::pair<const char*, const char*> spellings[] = {
        {"jodi\xC3\xA9ndotela", "JODIENDOTELA"},  // accents dropped
        {"co\xC3\xB1o", "CO\xD1O"},                // but Ñ and the umlauts kept
        {"\xC3\xA4rsche", "\xC4RSCHE"},
        {"Schei\xC3\x9F" "e", "SCHEI\xDF" "E"},
        {"\xC5\x93uvre", "OEUVRE"},  // Œ, Æ and IJ as two letters
        {"\xC3\xA6on", "AEON"},
        {"\xC4\xB3s", "IJS"},
        {"bite's", ""},  // no apostrophe, hyphen or digit: such a form is no grid's
        {"l'encul\xC3\xA9", ""},
        {"chi0", ""},
        {"ab", ""},       // too short
        {"\xC3", ""},      // a broken character
        {"caf\xE9", ""},   // ISO-8859-1, not UTF-8
    };
    for (const auto& [utf8, spelled] : spellings) EXPECT_EQ(qtools::blocklistSpelling(utf8), spelled) << utf8;
    // No longer word than a list takes back: a dictionary's line of 256 letters is no form.
    const std::string longest(qtools::kMaxBlockedLetters, 'a');
    EXPECT_EQ(qtools::blocklistSpelling(longest), std::string(longest.size(), 'A'));
    EXPECT_EQ(qtools::blocklistSpelling(longest + "a"), "");
    EXPECT_EQ(qtools::blocklistSpelling(std::string(qtools::kMaxBlockedLetters - 1, 'a') + "\xC5\x93"), "") << "\xC5\x93 is two letters";
    std::vector<qtools::WordListProblem> problems;
    EXPECT_EQ(qtools::readBlocklist(std::string(longest.size(), 'A'), "b.txt", problems), std::vector<std::string>({std::string(longest.size(), 'A')}));
    EXPECT_TRUE(problems.empty());
    const std::pair<const char*, const char*> lines[] = {
        {"chier/a0p+() po:v1_it_q_zz", "chier"}, {"chie/j'n'q'l'm't's'|", "chie"}, {"geil\tts:AJe", "geil"},
        {"-/CbCcCp|geil/CaCp", "-"}, {"rape", "rape"}, {"84172", "84172"},
    };
    for (const auto& [line, word] : lines) EXPECT_EQ(qtools::dictionaryWord(line), word) << line;
    EXPECT_EQ(qtools::latin1ToUtf8("AN\xDCS"), "AN\xC3\x9CS");
}

// A form leaves the banks that block it no more, and only those: one a bank now reads as
// ordinary moves from the shared list to the others'; one that becomes an entry, or is typed
// beside one, leaves none.
TEST(BlocklistForms, AFormLeavesOnlyTheBanksThatNoLongerBlockIt) {
    qtools::FormSources sources;
    sources.shared.generated = {"MEAS", "MEAN", "CAGO", "GEILE"};
    sources.own[4].generated = {"FICHE"};
    sources.own[1].entries = {{"CAGO", "", 3, {}, false, ""}};
    sources.shared.entries = {{"GEIL", "", 2, {"GEILE"}, false, ""}};
    qtools::GeneratedForms generated;
    for (int b = 0; b < 8; ++b)
        if (b != 4) generated.own[b] = {"MEAS"};
    const std::map<std::string, std::vector<int>> expected = {{"CAGO", {0, 2, 3, 4, 5, 6, 7}}, {"FICHE", {4}}, {"MEAN", {0, 1, 2, 3, 4, 5, 6, 7}}, {"MEAS", {4}}};
    EXPECT_EQ(qtools::leavingForms(sources, generated), expected);
    generated.shared = {"CAGO", "MEAN"};
    generated.own[4] = {"FICHE", "MEAS"};
    EXPECT_TRUE(qtools::leavingForms(sources, generated).empty());
}

// The record of the dictionaries: written and read back, its faults told, and how the installed
// dictionaries differ from it.
TEST(BlocklistForms, TheDictionaryRecordIsReadBackAndCompared) {
    const std::string a(64, 'a'), b(64, 'b');
    const std::vector<qtools::DictionaryRecord> recorded = {{"en_GB", "hunspell-en-gb 1:7.5.0-1", a, a}, {"de_DE", "-", b, b}, {"fr", "hunspell-fr 1:7.0-1", a, b}};
    std::vector<qtools::WordListProblem> problems;
    const std::vector<qtools::DictionaryRecord> read = qtools::readDictionaryRecord(qtools::writeDictionaryRecord(recorded), "d.txt", problems);
    ASSERT_EQ(read.size(), recorded.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].name + read[i].package + read[i].dicSha256 + read[i].affSha256,
                  recorded[i].name + recorded[i].package + recorded[i].dicSha256 + recorded[i].affSha256);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(qtools::readDictionaryRecord("en_GB | x | " + a + " | " + a + "\nen_GB | x | " + a + " | " + a + "\nen_XX | x | " + a + " | " + a +
                                                 "\nfr | x | " + a.substr(1) + "G | " + a + "\nnl | x | " + a + "\nit_IT |  | " + a + " | " + a + "\n",
                                             "d.txt", problems)
                    .size() == 1);
    std::vector<std::string> said;
    for (const auto& p : problems) said.push_back(qtools::describeProblem(p).substr(0, 40));
    EXPECT_EQ(said, std::vector<std::string>({"d.txt:2: \"en_GB\" is recorded twice", "d.txt:3: \"en_XX\" is no dictionary of the",
                                              "d.txt:4: a SHA-256 is 64 hex digits, 0-9", "d.txt:5: \"nl | x | aaaaaaaaaaaaaaaaaaaaa",
                                              "d.txt:6: \"it_IT |  | aaaaaaaaaaaaaaaaaaa"}));

    const std::vector<qtools::DictionaryRecord> installed = {
        {"en_GB", "hunspell-en-gb 1:7.7.0-1", b, a}, {"de_DE", "-", b, b}, {"fr", "hunspell-fr 1:7.0-2", b, a}, {"nl", "hunspell-nl 2", a, a}};
    EXPECT_EQ(qtools::dictionaryDifferences(recorded, installed),
              std::vector<std::string>({"en_GB (made from hunspell-en-gb 1:7.5.0-1, installed hunspell-en-gb 1:7.7.0-1; its .dic differs)",
                                        "fr (made from hunspell-fr 1:7.0-1, installed hunspell-fr 1:7.0-2; its .dic and .aff differ)",
                                        "nl (not recorded; installed hunspell-nl 2)"}));
    EXPECT_TRUE(qtools::dictionaryDifferences(recorded, {recorded[1], recorded[0]}).empty());
}

// A blocklist's sections name their dictionaries; its generated part is read apart, and written
// back after the hand-written part as it was.
TEST(BlocklistForms, AListIsReadInItsSectionsAndItsGeneratedPart) {
    const std::string text =
        "# shared\nKKK\n#@forms en\nFUCK\n\n# Spanish\n#@forms es\nCO\xC3\x91O\n#@forms none\nESTI\n#@forms xx\nZOB\nZOB\n"
        "#@generated by blockforms\nFUCKED\nfucks\n";
    std::vector<qtools::WordListProblem> problems;
    const qtools::BlocklistSource source = qtools::readBlocklistSource(text, "b.txt", problems);
    std::vector<std::string> read;
    for (const auto& e : source.entries) read.push_back(e.word + ":" + e.language + ":" + std::to_string(e.line));
    EXPECT_EQ(read, std::vector<std::string>({"KKK::2", "FUCK:en:4", "CO\xD1O:es:8", "ESTI::10", "ZOB::12"}));
    EXPECT_EQ(source.generated, std::vector<std::string>({"FUCKED"}));
    std::vector<std::string> said;
    for (const auto& p : problems) said.push_back(qtools::describeProblem(p));
    EXPECT_EQ(said, std::vector<std::string>({"b.txt:11: \"#@forms xx\" names no dictionary language (en, fr, it, de, es or nl), nor none or "
                                              "fixed with the language of its readers or without",
                                              "b.txt:13: \"ZOB\" is listed twice",
                                              "b.txt:16: \"fucks\" has a character that is not an upper-case letter A-Z, \xC3\x84, "
                                              "\xC3\x96, \xC3\x9C, \xC3\x9F or \xC3\x91"}));

    const std::string written = qtools::withGeneratedForms(source, {"CO\xD1OS", "FUCKS"});
    EXPECT_EQ(written.substr(0, source.handText.size()), source.handText);
    std::vector<qtools::WordListProblem> none;
    const qtools::BlocklistSource again = qtools::readBlocklistSource(written, "b.txt", none);
    EXPECT_EQ(again.generated, std::vector<std::string>({"CO\xD1OS", "FUCKS"}));
    EXPECT_EQ(qtools::withGeneratedForms(again, again.generated), written);
    EXPECT_EQ(qtools::withGeneratedForms(source, {}), source.handText);

    // Forms typed beside an entry, sections of words without a dictionary (their readers'
    // language given or not), and a language's foreign readings after the generated part: the
    // list's reader takes every word of a line and none of the foreign readings.
    const std::string typed = "#@forms none de\nHUSO HUSOS\n#@forms fixed en\nXTC\nNADS NAD\n#@forms none\nOSTI OSTIS\n"
                              "#@generated\nHUSOSS\n#@foreign by blockforms\nTRUT\n";
    std::vector<qtools::WordListProblem> typedProblems;
    const qtools::BlocklistSource withForms = qtools::readBlocklistSource(typed, "b.txt", typedProblems);
    std::vector<std::string> entries;
    for (const auto& e : withForms.entries) {
        std::string forms;
        for (const std::string& f : e.forms) forms += " " + f;
        entries.push_back(e.word + forms + ":" + e.language + ":" + e.reads + (e.fixed ? ":fixed" : ""));
    }
    EXPECT_EQ(entries, std::vector<std::string>({"HUSO HUSOS::de", "XTC::en:fixed", "NADS NAD::en:fixed", "OSTI OSTIS::"}));
    EXPECT_EQ(withForms.generated, std::vector<std::string>({"HUSOSS"}));
    EXPECT_EQ(withForms.foreign, std::vector<std::string>({"TRUT"}));
    ASSERT_EQ(typedProblems.size(), 1u);
    EXPECT_EQ(qtools::describeProblem(typedProblems[0]), "b.txt:5: \"NADS\" takes no other form in a fixed section");
    std::vector<qtools::WordListProblem> flat;
    EXPECT_EQ(qtools::readBlocklist(typed, "b.txt", flat), std::vector<std::string>({"HUSO", "HUSOS", "XTC", "NADS", "NAD", "OSTI", "OSTIS", "HUSOSS"}));
    EXPECT_EQ(qtools::readForeignReadings(typed, "b.txt", flat), std::vector<std::string>({"TRUT"}));
    EXPECT_TRUE(flat.empty());
    EXPECT_EQ(qtools::withGeneratedForms(withForms, withForms.generated, withForms.foreign),
              std::string(typed).replace(typed.find("#@generated"), std::string::npos, "") + "\n" + qtools::kGeneratedMarker +
                  " by tools/bin/blockforms: every form the dictionaries give of the entries above, and the public lists' words with their "
                  "forms; one a line, made again, not edited\nHUSOSS\n" + qtools::kForeignMarker +
                  " by tools/bin/blockforms: the words above that a theme word of this language shows read backwards and that its readers "
                  "do not read; blocked in the filler, not inside the word\nTRUT\n");

    // A byte-order mark at the head changes nothing but the bytes kept: the first section still
    // names its dictionary, the ordinary forms' first line is still read.
    std::vector<qtools::WordListProblem> marked;
    const qtools::BlocklistSource withMark = qtools::readBlocklistSource("\xEF\xBB\xBF#@forms en\nFUCK\n#@generated\nFUCKS\n", "b.txt", marked);
    ASSERT_EQ(withMark.entries.size(), 1u);
    EXPECT_EQ(withMark.entries[0].language, "en");
    EXPECT_EQ(withMark.entries[0].line, 2);
    EXPECT_EQ(withMark.generated, std::vector<std::string>({"FUCKS"}));
    EXPECT_EQ(withMark.handText, "\xEF\xBB\xBF#@forms en\nFUCK\n");
    EXPECT_EQ(qtools::readOrdinaryForms("\xEF\xBB\xBF" "FOUS | French, mad\n", "o.txt", marked), std::vector<std::string>({"FOUS"}));
    EXPECT_TRUE(marked.empty());

    std::vector<qtools::WordListProblem> ordinaryProblems;
    EXPECT_EQ(qtools::readOrdinaryForms("# why\nFICHE | a French card\nMEAN\nBUTTER |\nfiche | x\nFICHE | again\n", "o.txt", ordinaryProblems),
              std::vector<std::string>({"FICHE"}));
    EXPECT_EQ(ordinaryProblems.size(), 4u);
}

// A blocklist read from text that holds no problem.
qtools::BlocklistSource list(const std::string& text) {
    std::vector<qtools::WordListProblem> problems;
    qtools::BlocklistSource source = qtools::readBlocklistSource(text, "b.txt", problems);
    EXPECT_TRUE(problems.empty()) << text;
    return source;
}

// Where each form goes: the shared list's forms into it, but one a bank reads as an ordinary
// word (its dictionary's, its answer) into the other banks' lists; a language's own forms into
// its list unless its bank reads them so; no entry twice; ordinary forms nowhere.
TEST(BlocklistForms, EachFormGoesWhereItIsRude) {
    qtools::FormSources sources;
    sources.shared = list("#@forms es\nMEAR\nMEA\n#@forms it\nFICA\n");
    sources.own[1] = list("#@forms fr\nCON\n");   // fr
    sources.own[3] = list("#@forms de\nGEIL\n");  // de
    sources.ordinary = {"MEAMOS", "UNUSED"};
    sources.answers[4] = {"MEASTE"};  // es
    sources.answers[3] = {"CONNE"};   // de, a word of another language's form
    const std::map<std::string, std::vector<std::string>> forms = {
        {"es", {"MEAR", "MEA", "MEAN", "MEAS", "MEAMOS", "MEASTE", "ME\xD1O", "CAGO"}},
        {"it", {"FICA", "FICHE", "CAGO"}},
        {"fr", {"CON", "CONNE", "CONS"}},
        {"de", {"GEIL", "GEILE", "GEILER"}},
    };
    const std::map<int, std::set<std::string>> dictionaries = {
        {0, {"MEAN"}}, {6, {"MEAN"}}, {7, {"MEAN"}},  // English
        {1, {"FICHE", "CON", "CONNE"}},               // French: its own forms
        {3, {"GEIL", "GEILE"}},                       // German
        {2, {"FICHE"}},                               // Italian: its own
        {4, {"CAGO"}},                                // Spanish: a Spanish form too
    };
    std::vector<std::string> asked;
    const qtools::GeneratedForms out = qtools::generateForms(
        sources,
        [&](const std::string& language, const std::vector<std::string>& entries) {
            for (const std::string& e : entries) asked.push_back(language + ":" + e);
            return qtools::Expansion{forms.at(language), std::set<std::string>(entries.begin(), entries.end())};
        },
        [&](int bank, const std::set<std::string>& words) {
            std::set<std::string> known;
            auto it = dictionaries.find(bank);
            for (const std::string& w : words)
                if (it != dictionaries.end() && it->second.count(w)) known.insert(w);
            return known;
        });
    EXPECT_EQ(asked, std::vector<std::string>({"de:GEIL", "es:MEAR", "es:MEA", "fr:CON", "it:FICA"}));
    EXPECT_EQ(out.shared, std::vector<std::string>({"CAGO", "MEAS", "ME\xD1O"}));
    // MEAN is English, FICHE French, MEASTE a Spanish answer: each in the lists of the others.
    EXPECT_EQ(out.own[0], std::vector<std::string>({"FICHE", "MEASTE"}));
    EXPECT_EQ(out.own[1], std::vector<std::string>({"CONNE", "CONS", "MEAN", "MEASTE"}));
    EXPECT_EQ(out.own[2], std::vector<std::string>({"FICHE", "MEAN", "MEASTE"}));
    EXPECT_EQ(out.own[3], std::vector<std::string>({"FICHE", "GEILE", "GEILER", "MEAN", "MEASTE"}));
    EXPECT_EQ(out.own[4], std::vector<std::string>({"FICHE", "MEAN"}));
    EXPECT_EQ(out.own[6], std::vector<std::string>({"FICHE", "MEASTE"}));
    EXPECT_EQ(out.unusedOrdinary, std::vector<std::string>({"UNUSED"}));
}

// The gravest slurs, in a section marked as theirs, are blocked in every spelling one letter
// away (a letter dropped, a letter doubled, a vowel changed for another) of the slur and its
// inflections, where the slur is blocked: but not in one that is an ordinary word anywhere (a
// dictionary's, an answer, an ordinary form), nor in one of fewer than four letters; other
// entries get no such spellings.
TEST(BlocklistForms, TheGravestSlursAreBlockedInEverySpellingOneLetterAway) {
    const struct {
        const char* word;
        std::vector<std::string> near, notNear;
    } spellings[] = {
        {"NIGGA", {"NIGA", "NIGG", "NIGGAA", "NNIGGA", "NIGGE", "NEGGA", "IGGA"}, {"NIGGA", "NIGGAS", "NIGGR", "AIGGA", "NIKKA"}},
        {"DYKE", {"DIKE", "DAKE", "DYKA", "DYYKE", "DYKEE"}, {"DKE", "YKE", "DYKE"}},  // three letters read as a syllable
        {"FAG", {"FAAG", "FFAG", "FAGG"}, {"FEG", "FA", "FAG"}},
    };
    for (const auto& s : spellings) {
        const std::vector<std::string> near = qtools::spellingsOneLetterAway(s.word);
        EXPECT_TRUE(std::is_sorted(near.begin(), near.end())) << s.word;
        for (const std::string& w : s.near) EXPECT_EQ(std::count(near.begin(), near.end(), w), 1) << s.word << ": " << w;
        for (const std::string& w : s.notNear) EXPECT_EQ(std::count(near.begin(), near.end(), w), 0) << s.word << ": " << w;
    }

    qtools::FormSources sources;
    sources.shared = list("#@forms en slurs\nNIGGER\n#@forms en\nFUCK\n#@forms none fr slurs\nFIF FIFS\n");
    std::vector<std::string> read;
    for (const auto& e : sources.shared.entries) read.push_back(e.word + ":" + e.reads + (e.slur ? ":slur" : ""));
    EXPECT_EQ(read, std::vector<std::string>({"NIGGER:en:slur", "FUCK:en", "FIF:fr:slur"}));
    sources.own[5] = list("#@forms nl slurs\nNEGER\n");  // nl
    sources.ordinary = {"NIGGR"};
    sources.answers[2] = {"NIGGAR"};  // it
    auto expand = [](const std::string&, const std::vector<std::string>& entries) {
        qtools::Expansion e{{}, std::set<std::string>(entries.begin(), entries.end())};
        for (const std::string& w : entries) e.forms.insert(e.forms.end(), {w, w + "S", "AN" + w, w + "HEID"});  // derivatives
        return e;
    };
    const std::map<int, std::set<std::string>> dictionaries = {{0, {"NIGER"}}, {5, {"NEGEER"}}};
    auto knows = [&](int bank, const std::set<std::string>& words) {
        std::set<std::string> known;
        if (auto it = dictionaries.find(bank); it != dictionaries.end())
            for (const std::string& w : words)
                if (it->second.count(w)) known.insert(w);
        return known;
    };
    const qtools::GeneratedForms out = qtools::generateForms(sources, expand, knows);
    EXPECT_TRUE(out.problems.empty());
    auto has = [](const std::vector<std::string>& v, const std::string& w) { return std::count(v.begin(), v.end(), w) == 1; };
    // New spellings of the slurs and of their forms, in every bank.
    for (const char* w : {"NIGGERR", "NIGGOR", "NIGGIR", "NIGERS", "NIGGARS", "NIGGERSS", "FIIF", "FIFFS"}) EXPECT_TRUE(has(out.shared, w)) << w;
    // A word of one bank's dictionary is ordinary in all of them; an answer anywhere and an
    // ordinary form stay too; a non-slur has no near spellings, nor a consonant a vowel's place,
    // nor a form longer than an inflection, which holds the slur itself.
    for (const char* w : {"NIGER", "NIGGAR", "NIGGR", "FECK", "FUCKK", "NEGEER", "NIGGEA", "ANNIGER", "NIGGERHED"})
        for (int b = 0; b < 8; ++b) EXPECT_FALSE(has(out.own[b], w) || has(out.shared, w)) << w << " in " << b;
    EXPECT_TRUE(out.unusedOrdinary.empty());
    // A language's own slur's spellings go into its list alone.
    EXPECT_TRUE(has(out.own[5], "NEEGER") && has(out.own[5], "NEGERSS"));
    EXPECT_FALSE(has(out.shared, "NEEGER") || has(out.own[0], "NEEGER"));
}

// blockforms itself, on a word folder and dictionaries of a few words each (unmunch is the one
// scripts/setup installs). The dictionaries' folder has a quote in its name: a path is passed on
// as it is, never through a shell.
class BlockformsTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.ok());
        m_words = m_dir / "words";
        m_dictionaries = m_dir / "it's dictionaries";
        for (const char* code : {"uken", "fr", "it", "de", "es", "nl", "usen", "caen"})
            std::filesystem::create_directories(std::filesystem::path(m_words) / code), write(code + std::string("/blocklist.txt"), "# none\n");
        write("blocklist.txt", "# shared\n#@forms fr\nCHIER\n#@forms en\nFUCK\n");
        write("ordinary.txt", "# none\n");
        std::filesystem::create_directories(m_dictionaries);
        const std::string plural = "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n";
        for (const char* name : {"en_GB", "en_US", "en_CA"}) dictionary(name, "2\nfuck/S\ntruck/S\n", plural);
        for (const char* name : {"it_IT", "de_DE", "es_ES", "nl"}) dictionary(name, "1\ncasa/S\n", plural);
        dictionary("fr", "1\nchier/A\n", "SET UTF-8\nSFX A Y 2\nSFX A er e er\nSFX A er ons er\n");
    }

    static std::string quoted(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    // Runs blockforms on the folder with more arguments (a shell command's words, behind `prefix`:
    // its environment, say); answers its exit status, with what it said in `said`.
    int run(const std::string& args, std::string& said, const std::string& prefix = "") {
        const std::string log = m_dir / "log";
        const std::string command = prefix + " " + quoted(QUORLIN_BLOCKFORMS) + " --dictionaries " + quoted(m_dictionaries) + " " + args + " " +
                                    quoted(m_words) + " >" + quoted(log) + " 2>&1";
        const int status = std::system(command.c_str());
        said = read(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(std::filesystem::path(m_words) / name, std::ios::binary) << text; }
    void dictionary(const std::string& name, const std::string& dic, const std::string& aff) {
        std::ofstream(std::filesystem::path(m_dictionaries) / (name + ".dic"), std::ios::binary) << dic;
        std::ofstream(std::filesystem::path(m_dictionaries) / (name + ".aff"), std::ios::binary) << aff;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string words(const std::string& name) const { return (std::filesystem::path(m_words) / name).string(); }

    TempDir m_dir{"quorlin-blockforms"};
    std::string m_words, m_dictionaries;
};

// A run writes each list whole beside the old one and puts it in its place (a hard link to the
// old list keeps the old text), and a check then finds them as the dictionaries give them; a
// check says what differs, the forms or only how they are written.
TEST_F(BlockformsTool, WritesEachListAsideAndChecksIt) {
    const std::string shared = words("blocklist.txt"), before = read(shared);
    ASSERT_EQ(link(shared.c_str(), (m_dir / "old").c_str()), 0);
    std::string said;
    ASSERT_EQ(run("", said), 0) << said;
    EXPECT_EQ(read(shared), before + "\n" + qtools::kGeneratedMarker +
                                " by tools/bin/blockforms: every form the dictionaries give of the entries above, and the public lists' "
                                "words with their forms; one a line, made again, not edited\nCHIE\nCHIONS\nFUCKS\n");
    EXPECT_EQ(read(m_dir / "old"), before) << "the list was cut short and written in place";
    EXPECT_EQ(run("--check", said), 0) << said;

    const std::string written = read(shared);
    const struct {
        std::string text, says;
    } changed[] = {
        {before, "missing: CHIE CHIONS FUCKS"},
        {written + "TRUCK\n", "not given: TRUCK"},
        {before + "\n#@generated by hand\nCHIE\nCHIONS\nFUCKS\n", "not as blockforms writes it"},
        {before + "\n" + written.substr(before.size() + 1).replace(written.find("CHIE\n") - before.size() - 1, 5, "") + "CHIE\n",
         "not as blockforms writes it"},
    };
    for (const auto& c : changed) {
        write("blocklist.txt", c.text);
        EXPECT_EQ(run("--check", said), 1) << c.text;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.text << said;
    }
}

// Nothing a run finds in the temporary folder is read as a dictionary's: an affix file left
// where an earlier run of the same process id kept its copies (one without rules, that would
// give no French form but the stems) changes nothing.
TEST_F(BlockformsTool, ReadsNothingItDidNotWriteThisRun) {
    std::string said;
    ASSERT_EQ(run("", said), 0) << said;
    const std::string temp = m_dir / "tmp";
    std::filesystem::create_directories(temp);
    const std::string plant = "TMPDIR=" + quoted(temp) + " exec sh -c 'mkdir -p \"$TMPDIR/blockforms-$$\" && printf \"SET UTF-8\\n\" >\"$TMPDIR/blockforms-$$/fr.aff\" && exec \"$0\" \"$@\"'";
    EXPECT_EQ(run("--check", said, plant), 0) << said;
}

// A dictionary that would give no forms, or an unmunch that fails, is an error that says why.
TEST_F(BlockformsTool, AnAffixFileThatGivesNothingOrAFailingUnmunchIsAnError) {
    std::string said;
    dictionary("fr", "1\nchier/A\n", "SET UTF-8\n# no rule\n");
    EXPECT_EQ(run("", said), 2);
    EXPECT_NE(said.find("fr.aff has no affix rule"), std::string::npos) << said;

    dictionary("fr", "1\nchier/A\n", "SET UTF-8\nSFX A Y 2\nSFX A er e er\nSFX A er ons er\n");
    const std::string unmunch = m_dir / "unmunch";
    std::ofstream(unmunch) << "#!/bin/sh\necho 'parsing line: SET UTF-8' >&2\necho 'Error - could not open affix description file' >&2\nexit 1\n";
    std::filesystem::permissions(unmunch, std::filesystem::perms::owner_all);
    EXPECT_EQ(run("--unmunch " + quoted(unmunch), said), 2);
    EXPECT_NE(said.find("Error - could not open affix description file"), std::string::npos) << said;
    EXPECT_EQ(said.find("parsing line"), std::string::npos) << said;
}

// A run records the dictionaries it made the forms from; a check compares the forms only with
// those dictionaries installed, and says which differ otherwise. A run with other dictionaries
// writes nothing while forms the lists hold would leave them: it names them, and lets them go
// only with --drop.
TEST_F(BlockformsTool, ChecksOnlyWithTheDictionariesTheListsWereMadeFromAndDropsNoFormUnasked) {
    std::string said;
    ASSERT_EQ(run("", said), 0) << said;
    const std::string recordFile = words(qtools::kDictionaryRecordFile), record = read(recordFile);
    std::vector<qtools::WordListProblem> problems;
    const std::vector<qtools::DictionaryRecord> recorded = qtools::readDictionaryRecord(record, "d.txt", problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(recorded.size(), 8u);
    EXPECT_EQ(recorded[0].name, "en_GB");
    EXPECT_EQ(recorded[0].package, "-") << "no package holds the test's dictionaries";
    EXPECT_EQ(run("--check", said), 0) << said;

    // Other British and French dictionaries: FUCKED comes, CHIONS would leave.
    dictionary("en_GB", "2\nfuck/SD\ntruck/S\n", "SET UTF-8\nSFX S Y 1\nSFX S 0 s .\nSFX D Y 1\nSFX D 0 ed .\n");
    dictionary("fr", "1\nchier/A\n", "SET UTF-8\nSFX A Y 1\nSFX A er e er\n");
    EXPECT_EQ(run("--check", said), 3) << said;
    EXPECT_NE(said.find("en_GB (made from -, installed -; its .dic and .aff differ)"), std::string::npos) << said;
    EXPECT_NE(said.find("fr (made from -, installed -; its .aff differs)"), std::string::npos) << said;
    EXPECT_NE(said.find("not compared"), std::string::npos) << said;

    const std::string list = read(words("blocklist.txt"));
    EXPECT_EQ(run("", said), 1) << said;
    EXPECT_NE(said.find("1 forms the lists hold would leave them; nothing is written (--drop lets them go):\n  CHIONS (every bank)"),
              std::string::npos)
        << said;
    EXPECT_EQ(read(words("blocklist.txt")), list);
    EXPECT_EQ(read(recordFile), record);

    EXPECT_EQ(run("--drop", said), 0) << said;
    EXPECT_EQ(read(words("blocklist.txt")).substr(list.size() - 18), "CHIE\nFUCKED\nFUCKS\n");
    EXPECT_NE(read(recordFile), record);
    EXPECT_EQ(run("--check", said), 0) << said;
}

// A public list gives its entries of one word of the game's letters, each once, spelled as the
// blocklists spell them; the decisions name each word's banks.
TEST(PublicLists, AListGivesItsWordsAndTheDecisionsTheirBanks) {
    std::vector<qtools::WordListProblem> problems;
    const qtools::PublicList list = qtools::readPublicList(
        "# a list\n#@forms es\ncabr\xC3\xB3n\nCabron\nhijo de puta\nf*ck\nass\n\n  co\xC3\xB1o  \nmi\xC4\x9Bso\n", "pub", "pub.txt", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(list.language, "es");
    EXPECT_EQ(list.given, 7u);
    EXPECT_EQ(list.words, (std::vector<std::pair<std::string, int>>{{"CABRON", 3}, {"ASS", 7}, {"CO\xD1O", 9}}));
    qtools::readPublicList("fuck\n#@forms en\n", "pub", "pub.txt", problems);
    qtools::readPublicList("#@forms xx\nfuck\n", "pub", "pub.txt", problems);
    std::vector<std::string> said;
    for (const auto& p : problems) said.push_back(qtools::describeProblem(p));
    EXPECT_EQ(said, std::vector<std::string>({"pub.txt:2: a public list names its language once, before its entries",
                                              "pub.txt: names no language (a line `#@forms CODE` before its entries)",
                                              "pub.txt:1: \"#@forms xx\" names no dictionary language (en, fr, it, de, es or nl)",
                                              "pub.txt: names no language (a line `#@forms CODE` before its entries)"}));

    const struct {
        const char* line;
        unsigned banks;  // or, with a problem, 0
        const char* problem;
    } decisions[] = {
        {"TRUT | nl fr | a Dutch insult", 1u << 5 | 1u << 1, nullptr},
        {"NEGRO | all -es | a Spanish colour", 0xFFu & ~(1u << 4), nullptr},
        {"TANG | none | ordinary in English and Dutch", 0, nullptr},
        {"CO\xC3\x91O | all | Spanish", 0xFF, nullptr},
        {"FOO | all es | why", 0, "must be all, all and banks to leave out"},
        {"FOO | -es | why", 0, "must be all"},
        {"FOO | none uken | why", 0, "must be all"},
        {"FOO | uken uken | why", 0, "must be all"},
        {"FOO | all -es -es | why", 0, "must be all"},
        {"FOO | xx | why", 0, "must be all"},
        {"FOO | all", 0, "must be ENTRY | BANKS | why"},
        {"FOO | all | ", 0, "must be ENTRY | BANKS | why"},
        {"foo | all | why", 0, "is not a word as a blocklist writes it"},
    };
    for (const auto& d : decisions) {
        std::vector<qtools::WordListProblem> found;
        const std::vector<qtools::PublicDecision> read = qtools::readPublicDecisions(d.line, "d.txt", found);
        if (!d.problem) {
            ASSERT_EQ(read.size(), 1u) << d.line;
            EXPECT_EQ(read[0].banks, d.banks) << d.line;
            EXPECT_TRUE(found.empty()) << d.line;
        } else {
            EXPECT_TRUE(read.empty()) << d.line;
            ASSERT_EQ(found.size(), 1u) << d.line;
            EXPECT_NE(found[0].message.find(d.problem), std::string::npos) << d.line << ": " << found[0].message;
        }
    }
    std::vector<qtools::WordListProblem> twice;
    EXPECT_EQ(qtools::readPublicDecisions("TANG | none | a\nTANG | all | b\n", "d.txt", twice).size(), 1u);
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(qtools::describeProblem(twice[0]), "d.txt:2: \"TANG\" is decided twice");
}

// The public lists' words go where their readers read them: every bank, but a word of three
// letters nowhere, unless a decision says otherwise; their forms where their word goes, but in
// a bank that reads a form as an ordinary word. A word a bank's dictionary knows in another
// language needs a decision, and none may block an answer; every word has its forms (a stem, a
// form of another, typed, or none at all); and a bank's foreign readings are the words it blocks
// that its theme words show read backwards and its readers do not read.
TEST(PublicLists, TheirWordsGoWhereTheirReadersReadThem) {
    qtools::FormSources sources;
    sources.shared = list("#@forms en\nFUCK\n");
    sources.publicLists = {{"pub-en", "en", 6, {{"FUCK", 1}, {"NEGRO", 2}, {"TANG", 3}, {"JAP", 4}, {"ASS", 5}, {"FUCKO", 6}}},
                           {"pub-nl", "nl", 2, {{"TRUT", 1}, {"KUT", 2}}}};
    std::vector<qtools::WordListProblem> problems;
    sources.decisions = qtools::readPublicDecisions("NEGRO | all -es | a colour\nTANG | none | ordinary\nJAP | all | a slur\n", "d.txt", problems);
    sources.publicForms = list("#@forms none en\nFUCKO FUCKOS\nJAP JAPS\n");
    sources.themeWords[6] = {"TURTLE"};  // usen
    sources.themeWords[5] = {"TURTLE"};  // nl, whose readers read TRUT
    const std::map<std::string, std::vector<std::string>> forms = {{"en", {"NEGRO", "NEGROS", "FUCK", "FUCKS"}}, {"nl", {"TRUT", "TRUTTEN"}}};
    auto expand = [&](const std::string& language, const std::vector<std::string>& entries) {
        qtools::Expansion e;
        for (const std::string& w : entries)
            if (w == "NEGRO" || w == "FUCK" || w == "TRUT") e.stems.insert(w);
        for (const std::string& f : forms.at(language))
            for (const std::string& w : entries)
                if (f.compare(0, w.size(), w) == 0) e.forms.push_back(f);
        return e;
    };
    std::map<int, std::set<std::string>> dictionaries = {{4, {"NEGROS"}}};  // es: a Spanish plural
    auto knows = [&](int bank, const std::set<std::string>& words) {
        std::set<std::string> known;
        for (const std::string& w : words)
            if (dictionaries[bank].count(w)) known.insert(w);
        return known;
    };
    qtools::GeneratedForms out = qtools::generateForms(sources, expand, knows);
    EXPECT_TRUE(out.problems.empty()) << qtools::describeProblem(out.problems.front());
    EXPECT_EQ(out.shared, std::vector<std::string>({"FUCKO", "FUCKOS", "FUCKS", "JAP", "JAPS", "TRUT", "TRUTTEN"}));
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(out.own[b], b == 4 ? std::vector<std::string>() : std::vector<std::string>({"NEGRO", "NEGROS"})) << b;
    EXPECT_EQ(out.foreign[6], std::vector<std::string>({"TRUT"}));
    EXPECT_TRUE(out.foreign[5].empty());
    ASSERT_EQ(out.counts.size(), 2u);
    EXPECT_EQ(out.counts[0].list + " " + std::to_string(out.counts[0].everywhere) + " " + std::to_string(out.counts[0].somewhere) + " " +
                  std::to_string(out.counts[0].nowhere),
              "pub-en 3 1 2");

    // A word of another language's dictionary without a decision, one blocked where it is an
    // answer, and one without forms.
    dictionaries[1] = {"TRUT"};
    sources.answers[2] = {"JAP"};
    sources.publicForms = list("#@forms fixed en\nJAP\n");
    out = qtools::generateForms(sources, expand, knows);
    std::vector<std::string> said;
    for (const auto& p : out.problems) said.push_back(p.message.substr(0, p.message.find(':')));
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said, std::vector<std::string>({"\"FUCKO\" (pub-en)", "\"JAP\" (pub-en) is an answer of it", "\"TRUT\" (pub-nl) is a word of fr"}));
}

// A public word listed as an ordinary form stays ordinary, as any other ordinary form: blocked
// nowhere, with no decision asked of it, counted so, and its line used; its other forms are still
// blocked.
TEST(PublicLists, AnOrdinaryWordOfThemIsBlockedNowhereButItsFormsAre) {
    qtools::FormSources sources;
    sources.publicLists = {{"pub-en", "en", 1, {{"COCK", 1}}}};
    sources.ordinary = {"COCK"};
    sources.answers[0] = {"COCK"};  // an answer, which no decision need keep it from
    auto expand = [](const std::string&, const std::vector<std::string>& entries) {
        return qtools::Expansion{{"COCK", "COCKS"}, std::set<std::string>(entries.begin(), entries.end())};
    };
    auto knows = [](int bank, const std::set<std::string>& words) { return bank == 1 ? words : std::set<std::string>(); };
    const qtools::GeneratedForms out = qtools::generateForms(sources, expand, knows);
    EXPECT_TRUE(out.problems.empty()) << qtools::describeProblem(out.problems.front());
    EXPECT_EQ(out.shared, std::vector<std::string>());
    for (int b = 0; b < 8; ++b) EXPECT_EQ(out.own[b], b == 1 ? std::vector<std::string>() : std::vector<std::string>({"COCKS"})) << b;
    EXPECT_TRUE(out.unusedOrdinary.empty());
    ASSERT_EQ(out.counts.size(), 1u);
    EXPECT_EQ(out.counts[0].nowhere, 1u);
}

// The disc's blocklists hold every form the dictionaries give of their entries (blockforms
// --check), when the dictionaries installed are those they were made from (dictionaries.txt):
// other dictionaries give other forms, which says nothing of the lists.
TEST(BlocklistForms, TheListsHoldEveryFormTheDictionariesGive) {
    TempDir dir("quorlin-blockforms");
    const std::string log = dir / "log";
    const int status = std::system((std::string(QUORLIN_BLOCKFORMS) + " --check " + kWords + " >" + log + " 2>&1").c_str());
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said << "(tools/bin/blockforms " << kWords << " writes them)";
}

} // namespace
