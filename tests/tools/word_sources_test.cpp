// The word sources read as a player reads them. French, Italian, Spanish and Dutch words are typed
// on keyboards without accented vowels, so every answer, theme word and spell-out is shown with
// its accents dropped; a word that then spells another common word of the language (Spanish
// MAMA, "breast" rather than "mum") reads wrongly in every grid and list that holds it. Nothing
// in the sources' format can tell such a word from a sound one, so the known ones are listed here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "qtools/puzzle_bank.h"
#include "qtools/word_lists.h"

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

} // namespace
