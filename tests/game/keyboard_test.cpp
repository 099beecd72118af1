// The on-screen keyboard: its three layouts, typing and backspace around the cursor and locked
// cells, one action per press, and answers set from outside that never leave a NUL in a cell.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "fixture_disc.h"
#include "qlkeyboard.h"
#include "tarko/platform/lplatform.h"

using namespace Tarko_lib;

namespace {

constexpr int kIdle = QLKeyboard::kPhaseIdle;
constexpr int kPressed = QLKeyboard::kPhasePressed;
constexpr int kHeld = 2;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        // The disc's key sizes: letter key, backspace, space bar.
        disc.addSpriteBank("fe", {{"wii_fe_keyboard_key_01", 36, 36, 0xFFFFFFFF},
                                  {"wii_fe_keyboard_key_02", 72, 36, 0xFFFFFFFF},
                                  {"wii_fe_keyboard_key_03", 216, 36, 0xFFFFFFFF}});
    }

    // A profile-name keyboard at (140, 150) with gaps of 6: 8 cells, ready for a press.
    static std::unique_ptr<QLKeyboard> NameKeyboard(int language = 0, bool spaceBar = true, int cells = 8) {
        auto kb = std::make_unique<QLKeyboard>(language, spaceBar);
        kb->SetPosition(140.0f, 150.0f);
        kb->SetKeySpacing(6, 6);
        kb->SetMaxStringLength(cells);
        kb->MouseHit(0.0f, 0.0f, false, kIdle);
        return kb;
    }
    // The centre of the key with that letter, on screen.
    static void Centre(const QLKeyboard& kb, char letter, float& x, float& y) {
        const int i = kb.GetKeyIndex(letter);
        EXPECT_GE(i, 0) << "no key " << (int)(unsigned char)letter;
        const QLKeyboard::QLKey& key = kb.GetKey(i < 0 ? 0 : i);
        x = kb.m_keyboardX + key.x + key.w / 2;
        y = kb.m_keyboardY + key.y + key.h / 2;
    }
    // A whole press of the key: down for a frame, then up.
    static void Press(QLKeyboard& kb, char letter) {
        float x, y;
        Centre(kb, letter, x, y);
        EXPECT_EQ(1, kb.MouseHit(x, y, false, kPressed));
        kb.MouseHit(x, y, false, kIdle);
    }
    static void Type(QLKeyboard& kb, const char* letters) {
        for (const char* c = letters; *c; ++c) Press(kb, *c);
    }
    static std::string Cells(QLKeyboard& kb) { return kb.GetString(); }

    FixtureDisc disc;
};

TEST_F(KeyboardTest, TheEnglishLayoutPlacesRowsSpaceAndBackspaceFromTheSpriteSizes) {
    auto kb = NameKeyboard();
    ASSERT_EQ(28, kb->GetNumKeys());
    const char order[] = "QWERTYUIOPASDFGHJKLZXCVBNM \b";
    for (int i = 0; i < 28; ++i) EXPECT_EQ(order[i], kb->GetLetter(i)) << i;
    struct Place {
        char letter;
        float x, y, w, h;
    };
    for (const Place& p : std::vector<Place>{
             {'Q', 0, 0, 36, 36},
             {'P', 9 * 42, 0, 36, 36},
             {'A', 12, 42, 36, 36},
             {'L', 12 + 8 * 42, 42, 36, 36},
             {'Z', 24, 84, 36, 36},
             {'M', 24 + 6 * 42, 84, 36, 36},
             {' ', 24 + 42 + 18 - 5, 126, 216, 36},      // under the middle of X
             {'\b', 12 + 7 * 42 + 36 - 15, -42, 72, 36},  // above row 1, ending near K's right edge
         }) {
        const QLKeyboard::QLKey& k = kb->GetKey(kb->GetKeyIndex(p.letter));
        EXPECT_EQ(p.x, k.x) << p.letter;
        EXPECT_EQ(p.y, k.y) << p.letter;
        EXPECT_EQ(p.w, k.w) << p.letter;
        EXPECT_EQ(p.h, k.h) << p.letter;
    }
}

TEST_F(KeyboardTest, SpanishAddsNTildeAfterMAndGermanIsQwertzWithFourMoreLetters) {
    auto spanish = NameKeyboard(4);
    ASSERT_EQ(29, spanish->GetNumKeys());
    const QLKeyboard::QLKey& m = spanish->GetKey(spanish->GetKeyIndex('M'));
    const QLKeyboard::QLKey& n = spanish->GetKey(28);
    EXPECT_EQ((char)QLKeyboard::kNTilde, n.letter);
    EXPECT_EQ(m.x + 36 + 6, n.x);
    EXPECT_EQ(m.y, n.y);

    auto german = NameKeyboard(3, false);
    ASSERT_EQ(31, german->GetNumKeys()) << "26 letters, backspace and four extra letters";
    EXPECT_EQ(5, german->GetKeyIndex('Y')) << "the list keeps its order";
    EXPECT_EQ(19, german->GetKeyIndex('Z'));
    const QLKeyboard::QLKey& y = german->GetKey(5);
    const QLKeyboard::QLKey& z = german->GetKey(19);
    EXPECT_EQ(24 - 13, y.x) << "Y sits where Z would, row 3 moved left by 13";
    EXPECT_EQ(84, y.y);
    EXPECT_EQ(5 * 42, z.x) << "Z sits where Y would";
    EXPECT_EQ(0, z.y);
    EXPECT_EQ(12 - 7, german->GetKey(german->GetKeyIndex('A')).x) << "row 2 moved left by 7";
    const QLKeyboard::QLKey& l = german->GetKey(german->GetKeyIndex('L'));
    const QLKeyboard::QLKey& mk = german->GetKey(german->GetKeyIndex('M'));
    const QLKeyboard::QLKey& back = german->GetKey(german->GetKeyIndex('\b'));
    const QLKeyboard::QLKey& k = german->GetKey(german->GetKeyIndex('K'));
    EXPECT_EQ(12 + 7 * 42 + 36 - 15, back.x) << "backspace was placed before the shift";
    EXPECT_LT(k.x + k.w - 15, back.x);
    struct Extra {
        unsigned char letter;
        float x, y;
    };
    for (const Extra& e : std::vector<Extra>{{QLKeyboard::kUUmlaut, l.x + 42, l.y},
                                             {QLKeyboard::kOUmlaut, mk.x + 42, mk.y},
                                             {QLKeyboard::kAUmlaut, mk.x + 84, mk.y},
                                             {QLKeyboard::kSharpS, back.x - 42, back.y}}) {
        const int i = german->GetKeyIndex((char)e.letter);
        ASSERT_GE(i, 27) << (int)e.letter;
        EXPECT_EQ(e.x, german->GetKey(i).x) << (int)e.letter;
        EXPECT_EQ(e.y, german->GetKey(i).y) << (int)e.letter;
    }
    Type(*german, "Z\xDF");
    EXPECT_EQ("Z\xDF      ", Cells(*german)) << "the extra letters type like any other";

    // Switching back to English rebuilds; the same language again does not.
    ReportCapture log;
    german->SetLanguage(3);
    EXPECT_EQ(std::string::npos, log.text().find("LANGUAGE")) << log.text();
    german->SetLanguage(0);
    EXPECT_NE(std::string::npos, log.text().find("LANGUAGE 0\n"));
    EXPECT_EQ(27, german->GetNumKeys()) << "English without a space bar";
}

// The bank refuses answers a keyboard cannot type by HasLetterKey: it must name exactly the
// letter keys each language's keyboard is built with.
TEST_F(KeyboardTest, HasLetterKeyNamesExactlyTheLetterKeysOfEachLanguage) {
    for (int language = -1; language < 8; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        auto kb = NameKeyboard(language);
        for (int c = 1; c < 256; ++c) {
            const int key = kb->GetKeyIndex((char)c);
            const bool letterKey = key >= 0 && c != ' ' && c != QLKeyboard::kBackspace;
            EXPECT_EQ(letterKey, QLKeyboard::HasLetterKey(language, (char)c)) << c;
        }
    }
}

// Typing and backspace from a starting answer, cursor and locks: the cells and cursor after.
TEST_F(KeyboardTest, TypingAndBackspaceFollowTheCursorAroundLockedCells) {
    struct Case {
        const char* name;
        const char* start;  // set with SetString, or null for a fresh answer
        int cursor;
        std::vector<int> locked;
        const char* keys;  // '\b' for backspace
        const char* cells;
        int cursorAfter;
    };
    const std::vector<Case> cases = {
        {"two letters", nullptr, -1, {}, "AB", "AB      ", 1},
        {"then backspace blanks B", nullptr, -1, {}, "AB\b", "A       ", 0},
        {"backspace to empty and past it", nullptr, -1, {}, "AB\b\b\b", "        ", -1},
        {"a full answer takes no more", "ABCDEFGH", 7, {}, "Z", "ABCDEFGH", 7},
        {"backspace on the last cell", "ABCDEFGH", 7, {}, "\b", "ABCDEFG ", 6},
        {"backspace with a letter after the cursor", "ABCD    ", 1, {}, "\b", "AB D    ", 1},
        {"a locked cell is stepped onto and the letter dropped", "ABX     ", 1, {2}, "QR", "ABXR    ", 3},
        {"backspace before a locked cell blanks the cell entered", "ABX     ", 1, {2}, "\b", "A X     ", 0},
        {"backspace into a locked cell leaves it", "XB      ", 1, {0}, "\b\b", "X       ", -1},
        {"a locked last cell ends the answer", "ABCDEFGX", 6, {7}, "QR", "ABCDEFGX", 7},
        {"backspace at the start with an empty first cell", nullptr, -1, {}, "\b", "        ", -1},
        {"backspace at the start removes the first letter", "AB      ", -1, {}, "\b", " B      ", -1},
        {"a cursor past the answer is pulled back", "ABCDEFGH", 12, {}, "\b", "ABCDEFG ", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto kb = NameKeyboard();
        for (int cell : c.locked) kb->SetLockedCells(cell);
        if (c.start) kb->SetString(c.start);
        kb->SetCursorPos(c.cursor);
        Type(*kb, c.keys);
        EXPECT_EQ(c.cells, Cells(*kb));
        EXPECT_EQ(c.cursorAfter, kb->GetCursorPos());
        for (int cell : c.locked) EXPECT_TRUE(kb->GetLockedCells(cell));
    }
}

TEST_F(KeyboardTest, EveryPressPlaysItsSoundEvenWhenItChangesNothing) {
    auto kb = NameKeyboard();
    kb->SetString("ABCDEFGH");
    kb->SetCursorPos(7);
    EffectRecorder sounds;
    Type(*kb, "Q\b");
    Press(*kb, ' ');
    EXPECT_EQ((std::vector<int>{QL_SFX_KB_KEYPRESS, QL_SFX_KB_DELETE, QL_SFX_KB_KEYPRESS}), sounds.ids());
    EXPECT_EQ("ABCDEFG ", Cells(*kb)) << "the space bar types an empty cell";
    EXPECT_EQ(7, kb->GetCursorPos());
}

TEST_F(KeyboardTest, APressActsOnceAndOnlyWhenItBeginsOnAKey) {
    auto kb = std::make_unique<QLKeyboard>(0, true);
    kb->SetPosition(140.0f, 150.0f);
    kb->SetKeySpacing(6, 6);
    kb->SetMaxStringLength(8);
    float ax, ay, bx, by;
    Centre(*kb, 'A', ax, ay);
    Centre(*kb, 'B', bx, by);

    // A press already under way when the keyboard appears takes the key but types nothing.
    EXPECT_EQ(1, kb->MouseHit(ax, ay, false, kPressed));
    EXPECT_EQ(0, kb->MouseHit(ax, ay, false, kHeld));
    EXPECT_EQ("        ", Cells(*kb));
    kb->MouseHit(ax, ay, false, kIdle);

    // Held over the keys, and even pressed again without a release seen: one letter.
    EXPECT_EQ(1, kb->MouseHit(ax, ay, false, kPressed));
    for (int frame = 0; frame < 10; ++frame) kb->MouseHit(bx, by, false, kHeld);
    EXPECT_EQ(1, kb->MouseHit(bx, by, false, kPressed));
    EXPECT_EQ(kb->GetKeyIndex('A'), kb->m_selectedKey) << "A keeps the press";
    EXPECT_EQ("A       ", Cells(*kb));
    kb->MouseHit(bx, by, false, kIdle);
    EXPECT_EQ(-1, kb->m_selectedKey);

    // A press outside the keys does nothing, nor does sliding onto a key afterwards.
    EXPECT_EQ(0, kb->MouseHit(10.0f, 460.0f, false, kPressed));
    EXPECT_EQ(0, kb->MouseHit(bx, by, false, kHeld));
    EXPECT_EQ("A       ", Cells(*kb));
    EXPECT_EQ(0, kb->GetCursorPos());
    // The key's edges count as on it.
    const QLKeyboard::QLKey& b = kb->GetKey(kb->GetKeyIndex('B'));
    kb->MouseHit(0, 0, false, kIdle);
    EXPECT_EQ(1, kb->MouseHit(140.0f + b.x + b.w, 150.0f + b.y + b.h, false, kPressed));
    EXPECT_EQ("AB      ", Cells(*kb));
}

TEST_F(KeyboardTest, AnAnswerSetFromOutsideIsBoundedAndLeavesNoNulInACell) {
    auto kb = NameKeyboard();
    kb->SetString("AB");
    EXPECT_EQ(0, memcmp(kb->m_string, "AB      \0", 9));
    kb->SetCursorPos(1);
    Press(*kb, '\b');
    EXPECT_EQ("A       ", Cells(*kb)) << "the first backspace removes B";
    EXPECT_EQ(0, kb->GetCursorPos());

    // A string longer than the answer, or than every cell, keeps only the answer's length.
    const std::string longName(40, 'K');
    kb->SetString(longName.c_str());
    EXPECT_EQ("KKKKKKKK", Cells(*kb));
    EXPECT_EQ(0, kb->m_string[8]);
    kb->SetString("");
    EXPECT_EQ("        ", Cells(*kb));

    struct Length {
        int asked, kept;
    };
    for (const Length& l : std::vector<Length>{{0, 1}, {-4, 1}, {1, 1}, {31, 31}, {32, 31}, {1000, 31}}) {
        kb->SetMaxStringLength(l.asked);
        EXPECT_EQ(l.kept, kb->GetMaxStringLength()) << l.asked;
        EXPECT_EQ(std::string((size_t)l.kept, ' '), Cells(*kb)) << l.asked;
    }
    kb->SetString(longName.c_str());
    EXPECT_EQ(std::string(31, 'K'), Cells(*kb));
}

} // namespace
