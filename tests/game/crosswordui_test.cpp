// The Crossword screen the game modes drive: what it forwards and re-emits, the keyboards of the
// eight languages (and of a puzzle for any language) typed on through the screen, and a German
// Crossword read from a bank file and played to its game over by an input script alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossword_screen.h"
#include "qtools/file_bytes.h"
#include "screen_signals.h"
#include "temp_dir.h"

using namespace Tarko_lib;

namespace {

// Solves the Crossword of that id (-1: the first) for German in a bank file by an input script
// derived from the record alone (clue lines and keys from the keyboard's layout), from the intro
// to the game over. Point it at the built sample disc's "wii/puz_de.lql" to play one of its own.
// Whether a Crossword's answers type both A umlaut and sharp s.
bool typesAUmlautAndSharpS(const CrosswordData& data) {
    bool umlaut = false, sharpS = false;
    for (int w = 0; w < data.words.Size(); ++w)
        for (const char* c = data.words(w).word; *c; ++c) {
            umlaut = umlaut || (unsigned char)*c == QLKeyboard::kAUmlaut;
            sharpS = sharpS || (unsigned char)*c == QLKeyboard::kSharpS;
        }
    return umlaut && sharpS;
}

void solveGermanBankCrossword(const std::string& bankFile, int id) {
    const CrosswordData data = readBankCrossword(bankFile, id, QL_LANGUAGE_GERMAN);
    ASSERT_TRUE(typesAUmlautAndSharpS(data)) << "a Crossword that types A umlaut and sharp s";

    CrosswordScreen cw(data);
    ASSERT_EQ(QL_LANGUAGE_GERMAN, cw.keyboard()->m_language);
    ScreenSignals signals(cw.screen);
    cw.closeIntro();
    cw.play(cw.solveScript() + "point 620 470\n", 6 * 60);
    EXPECT_EQ(std::string((size_t)data.words.Size(), 'V') + "G", signals.got);
    EXPECT_EQ(4, cw.screen.GetState());
    EXPECT_EQ(0, cw.screen.GetNumErrors());
}

} // namespace

// The sample disc's own German bank: the first of its Crosswords that types both letters.
TEST(CrosswordUI, AGermanCrosswordOfTheSampleDiscIsPlayedToItsGameOverByScriptAlone) {
    const std::string bank = QUORLIN_SAMPLE_DISC "/wii/puz_de.lql";
    for (int id : bankCrosswordIds(bank, QL_LANGUAGE_GERMAN))
        if (typesAUmlautAndSharpS(readBankCrossword(bank, id, QL_LANGUAGE_GERMAN))) {
            SCOPED_TRACE("Crossword " + std::to_string(id));
            solveGermanBankCrossword(bank, id);
            return;
        }
    FAIL() << "no German Crossword of the sample disc types both A umlaut and sharp s";
}

TEST(CrosswordUI, AGermanCrosswordFromABankIsPlayedToItsGameOverByScriptAlone) {
    TempDir dir;
    const std::string bank = dir / "puz_de.lql";
    qtools::CrosswordRecord german = cwfixture::german();
    german.spellout = qtools::SpelloutRecord{"RUB", {3, 6, 1}};
    ASSERT_TRUE(qtools::writeFileBytes(bank, qtools::writePuzzleBank({{1510, QL_LANGUAGE_GERMAN, 1, puzzlefixtures::sudoku(6, {0})},
                                                                       {12, QL_LANGUAGE_GERMAN, 1, german}})));
    solveGermanBankCrossword(bank, -1);
}

// The keyboard of each game language and of a puzzle for any language (-1): its keys, the
// extra letters' places in the list, German's Y and Z drawn in each other's place; and a press
// on each key through the screen types its letter, backspace taking it out again.
TEST(CrosswordUI, EveryKeyOfEveryLanguagesKeyboardTypesItsLetter) {
    struct Case {
        int language;
        int keys;
        std::vector<std::pair<unsigned char, int>> extras;  // letter, key index
    };
    const std::vector<std::pair<unsigned char, int>> none;
    const std::vector<std::pair<unsigned char, int>> german = {
        {QLKeyboard::kUUmlaut, 27}, {QLKeyboard::kOUmlaut, 28}, {QLKeyboard::kAUmlaut, 29}, {QLKeyboard::kSharpS, 30}};
    const Case cases[] = {
        {0, 27, none}, {1, 27, none}, {2, 27, none}, {3, 31, german},           {4, 28, {{QLKeyboard::kNTilde, 27}}},
        {5, 27, none}, {6, 27, none}, {7, 27, none}, {PUZZLE_ANY_LANGUAGE, 27, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        CrosswordScreen cw(cwfixture::batRoads(), QL_GAMEMODE_SIMPLYPUZZLE, c.language);
        QLKeyboard* kb = cw.keyboard();
        ASSERT_EQ(c.keys, kb->GetNumKeys());
        EXPECT_EQ(26, kb->GetKeyIndex(QLKeyboard::kBackspace));
        EXPECT_EQ('\0', kb->GetLetter(c.keys)) << "no key past the last";
        EXPECT_EQ('\0', kb->GetLetter(-1));
        for (auto [letter, index] : c.extras) EXPECT_EQ(index, kb->GetKeyIndex((char)letter)) << (int)letter;
        // Y (key 5) and Z (key 19) keep their indices; German draws each where the other would be.
        const QLKeyboard::QLKey &y = kb->GetKey(5), &z = kb->GetKey(19), &t = kb->GetKey(4), &x = kb->GetKey(20);
        ASSERT_EQ('Y', y.letter);
        ASSERT_EQ('Z', z.letter);
        const bool qwertz = c.language == QL_LANGUAGE_GERMAN;
        EXPECT_EQ(qwertz ? x.y : t.y, y.y) << "Y's row";
        EXPECT_EQ(qwertz ? t.y : x.y, z.y) << "Z's row";
        EXPECT_EQ(qwertz, z.x > t.x && z.x < kb->GetKey(6).x) << "Z between T and U";

        cw.closeIntro();
        cw.play(CrosswordScreen::clickLine(0));  // BAT's answer
        ASSERT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
        std::string script;
        for (int i = 0; i < kb->GetNumKeys(); ++i) {
            const char letter = kb->GetLetter(i);
            if (letter == QLKeyboard::kBackspace) continue;
            cw.play(cw.type(std::string(1, letter)));
            EXPECT_EQ(letter, kb->GetString()[0]) << "key " << i;
            cw.play(cw.type("\b"));
            EXPECT_STREQ("   ", kb->GetString()) << "key " << i;
        }
    }
}

TEST(CrosswordUI, AWrongAnswerReachesTheModeInTheFrameOfTheRelease) {
    CrosswordScreen cw(cwfixture::batRoads());
    // The frame the signal came in, counted from the driver's first.
    struct FrameOfSignal : lHasSlots<> {
        ScreenDriver* driver;
        long frame = -1;
        void Invalid() { frame = driver->frames(); }
    } heard;
    heard.driver = &cw.driver;
    cw.screen.InvalidEntrySignal.Connect(&heard, &FrameOfSignal::Invalid);
    cw.closeIntro();
    cw.play(CrosswordScreen::clickLine(0) + cw.type("BAX"));
    cw.play("point " + std::to_string(CrosswordScreen::confirmX()) + " " + std::to_string(CrosswordScreen::boxY()) + "\npress A\n", 0);
    EXPECT_EQ(-1, heard.frame);
    // A held for a frame, then let go in the last frame the driver runs.
    cw.play("wait 1\nrelease A\n", 0);
    EXPECT_EQ(cw.driver.frames() - 1, heard.frame);
    EXPECT_EQ(1, cw.screen.GetNumErrors());
}

TEST(CrosswordUI, ResetKeepsTheTimeAndHintedLettersAndClearsTheErrors) {
    CrosswordScreen cw(cwfixture::batRoads(), QL_GAMEMODE_TOURNAMENT);
    cw.closeIntro();
    cw.driver.run(600);
    // ROADS: a hinted R, then a wrong answer.
    cw.game()->SelectClue(3);
    cw.play(CrosswordScreen::click(CrosswordScreen::resolveX(), CrosswordScreen::resolveY()) +
            CrosswordScreen::click(CrosswordScreen::hintX(), CrosswordScreen::buttonsY()) + cw.type("OAMS") +
            CrosswordScreen::clickConfirm());
    ASSERT_EQ(1, cw.screen.GetNumErrors());
    ASSERT_EQ("ROAMS", std::string(1, cw.game()->GetUserLetter(10)) + cw.game()->GetUserLetter(11) +
                           cw.game()->GetUserLetter(12) + cw.game()->GetUserLetter(13) + cw.game()->GetUserLetter(14));
    cw.play(CrosswordScreen::click(CrosswordScreen::resolveX(), CrosswordScreen::resolveY()));
    ASSERT_EQ(QLCrosswordWidget::STATE_ANSWER, cw.widget()->GetState());
    const float time = cw.screen.GetTime();
    EXPECT_GT(time, 10.0f);

    cw.screen.Reset();
    EXPECT_EQ(time, cw.screen.GetTime());
    EXPECT_EQ(0, cw.screen.GetNumErrors());
    EXPECT_EQ('R', cw.game()->GetUserLetter(10));
    EXPECT_TRUE(cw.game()->IsCellLocked(10));
    EXPECT_EQ(' ', cw.game()->GetUserLetter(11));
    EXPECT_EQ(QLCrosswordWidget::STATE_PLAY, cw.widget()->GetState()) << "back to the clue list, not the intro";
    EXPECT_FALSE(cw.screen.IsContinueScreenOpen());
    EXPECT_EQ(1, cw.screen.GetState());
}

TEST(CrosswordUI, ForwardsTheModesCalls) {
    CrosswordScreen cw(cwfixture::batRoads(), QL_GAMEMODE_QUICKBLAST);
    EXPECT_EQ(1, cw.screen.GetState());
    EXPECT_EQ(1, cw.screen.GetPuzzleId());
    EXPECT_TRUE(cw.screen.IsContinueScreenOpen());
    EXPECT_EQ(cw.widget(), cw.screen.GetScreen());
    EXPECT_EQ(20 + 4 + 6, cw.screen.SavePuzzleState(nullptr, 0));

    cw.game()->PlaceWord("BAT", 0, DIR_HORIZONTAL);
    std::vector<u8> block(210, 0);
    const int size = cw.screen.SavePuzzleState(block.data(), 210);
    ASSERT_EQ(30, size);
    EXPECT_EQ(0, cw.screen.SavePuzzleState(block.data(), 29));
    EXPECT_FALSE(cw.screen.IsGridFull());

    SpelloutData spellout = {};
    snprintf(spellout.word, sizeof spellout.word, "TAB");
    spellout.cells.Push(3);
    cw.screen.SetSpellout(&spellout);
    EXPECT_TRUE(cw.game()->IsSpelloutCell(2));
    cw.screen.SetSpellout(nullptr);
    EXPECT_FALSE(cw.game()->IsSpelloutCell(2));

    cw.game()->PlaceWord("BAX", 0, DIR_HORIZONTAL);
    EXPECT_EQ(1, cw.screen.LoadPuzzleState(block.data(), 210));
    EXPECT_EQ('T', cw.game()->GetUserLetter(2));
    cw.game()->PlaceWord("BAX", 0, DIR_HORIZONTAL);
    cw.screen.RemoveErrors();
    EXPECT_EQ(' ', cw.game()->GetUserLetter(2));

    // The five signals come through; a second Deinit does nothing.
    ScreenSignals signals(cw.screen);
    cw.game()->ValidEntrySignal();
    cw.game()->InvalidEntrySignal();
    cw.game()->GameOverSignal();
    cw.widget()->MenuSignal();
    cw.widget()->HelpSignal();
    EXPECT_EQ("VIGPH", signals.got);
    cw.screen.Deinit();
    EXPECT_EQ(nullptr, cw.screen.GetWidget());
    cw.screen.Deinit();
}
