/*
 * Checks the string class for correct text and for who owns the buffer behind it. Empty strings
 * share the static s_emptyString, other strings own a buffer, and a string flagged as fixed uses
 * memory that belongs to the caller. Counters from memStats, read around an inner scope, show that
 * each owned buffer is freed, and the death tests check that a fixed string refuses to have its
 * buffer replaced.
 */
#include "tarko/containers/lstring.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "tarko/platform/lmemory.h"

using Tarko_lib::lString;

namespace {

// Compares addresses, not text, so an empty string with a buffer of its own does not pass.
bool OnSharedEmpty(const lString& s) { return s.CStr() == lString::s_emptyString; }

TEST(lStringTest, EmptyStringsOwnNoBuffer) {
    int before = memStats.numAllocs;
    // The running total also catches a buffer that is allocated and freed again inside the scope,
    // which numAllocs would miss.
    int allocs = memStats.totalAllocs;
    {
        lString none;
        lString null((const char*)nullptr);
        lString empty("");
        lString copy(empty);
        lString sum = none + empty;
        for (const lString* s : {&none, &null, &empty, &copy, &sum}) {
            EXPECT_EQ(0, s->Size());
            EXPECT_STREQ("", s->CStr());
            EXPECT_TRUE(OnSharedEmpty(*s));
        }
    }
    EXPECT_EQ(allocs, memStats.totalAllocs);
    EXPECT_EQ(before, memStats.numAllocs);
    // All empty strings point at this one character, so a write through any of them would change
    // them all.
    EXPECT_EQ('\0', lString::s_emptyString[0]);
}

TEST(lStringTest, CharacterMakesOneCharacterString) {
    lString x('x');
    lString nul('\0');
    EXPECT_EQ(1, x.Size());
    EXPECT_STREQ("x", x.CStr());
    // The size comes from the constructor and not from a search for the terminator, so a zero
    // character counts as text. Index 0 is that character and index 1 the terminator behind it.
    EXPECT_EQ(1, nul.Size());
    EXPECT_FALSE(OnSharedEmpty(nul));
    EXPECT_EQ('\0', *nul(0));
    EXPECT_EQ('\0', *nul(1));
}

TEST(lStringTest, CopiesOwnTheirBuffers) {
    int before = memStats.numAllocs;
    {
        lString a("abc");
        lString b(a);
        lString c;
        c = a;
        EXPECT_NE(a.CStr(), b.CStr());
        EXPECT_NE(a.CStr(), c.CStr());
        *a(0) = 'X';
        // The write above went through a's own buffer, so b and c must keep the old text.
        EXPECT_STREQ("Xbc", a.CStr());
        EXPECT_STREQ("abc", b.CStr());
        EXPECT_STREQ("abc", c.CStr());
        c = "";
        EXPECT_TRUE(OnSharedEmpty(c));
        c = (const char*)nullptr;
        EXPECT_TRUE(OnSharedEmpty(c));
    }
    EXPECT_EQ(before, memStats.numAllocs);
}

TEST(lStringTest, Concatenation) {
    lString abc("abc");
    lString de("de");
    lString sum = abc + de;
    EXPECT_STREQ("abcde", sum.CStr());
    EXPECT_EQ(5, sum.Size());
    EXPECT_STREQ("abc", abc.CStr());

    // The += returns the string it changed, and initializing copy from that makes a separate
    // buffer.
    lString copy = (abc += de);
    EXPECT_STREQ("abcde", abc.CStr());
    EXPECT_EQ(5, abc.Size());
    EXPECT_STREQ("abcde", copy.CStr());
    EXPECT_NE(copy.CStr(), abc.CStr());

    // Both operands are the same object, so its text and length must be taken before they are
    // replaced: 5 + 5 gives 10.
    abc += abc;
    EXPECT_STREQ("abcdeabcde", abc.CStr());
    EXPECT_EQ(10, abc.Size());

    lString empty;
    empty += lString();
    EXPECT_TRUE(OnSharedEmpty(empty));
}

// SubStr takes a start and an exclusive end, both limited to the text: (-5, 2) reads from 0 to 2
// and gives "ab", (2, 99) stops at 5 and gives "cde", and a start at or past the end gives an
// empty string. A count of -1 for Left or Right gives the whole text.
TEST(lStringTest, LeftRightSubStr) {
    const lString s("abcde");
    struct Case {
        const char* what;
        lString result;
        const char* expected;
    } cases[] = {
        {"Left(2)", s.Left(2), "ab"},
        {"Left(-1)", s.Left(-1), "abcde"},
        {"Left(0)", s.Left(0), ""},
        {"Right(2)", s.Right(2), "de"},
        {"Right(10)", s.Right(10), "abcde"},
        {"Right(-1)", s.Right(-1), "abcde"},
        {"SubStr(1, 3)", s.SubStr(1, 3), "bc"},
        {"SubStr(3, 1)", s.SubStr(3, 1), ""},
        {"SubStr(7, 9)", s.SubStr(7, 9), ""},
        {"SubStr(-5, 2)", s.SubStr(-5, 2), "ab"},
        {"SubStr(2, 99)", s.SubStr(2, 99), "cde"},
        {"SubStr(2, 2)", s.SubStr(2, 2), ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.expected, c.result.CStr()) << c.what;
        // The stored size is checked on its own, because the text comparison stops at the
        // terminator and would not notice a wrong one.
        EXPECT_EQ((int)strlen(c.expected), c.result.Size()) << c.what;
    }
}

TEST(lStringTest, ToUpperChangesOnlyAsciiLetters) {
    // The punctuation holds the direct neighbours of the letter ranges: ` and { around a to z, @
    // and [ around A to Z. The last bytes are above 127 and are negative where char is signed.
    lString s("az AZ 09 {`@[ \xe0\xe9\xff.");
    s.ToUpper();
    EXPECT_STREQ("AZ AZ 09 {`@[ \xe0\xe9\xff.", s.CStr());

    lString empty;
    empty.ToUpper();
    EXPECT_STREQ("", empty.CStr());
}

TEST(lStringTest, Format) {
    lString s("old");
    s.Format("%d-%s", 7, "x");
    EXPECT_STREQ("7-x", s.CStr());
    EXPECT_EQ(3, s.Size());

    // The argument is the string's own buffer, so formatting must finish before that buffer is
    // released.
    s.Format("%s!", s.CStr());
    EXPECT_STREQ("7-x!", s.CStr());

    std::string longText(1500, 'q');
    s.Format("%s", longText.c_str());
    // Output is cut at 1023 characters, so 1500 go in and the rest is dropped without an error.
    EXPECT_EQ(1023, s.Size());
    EXPECT_EQ(std::string(1023, 'q'), s.CStr());

    s.Format("%s", "");
    EXPECT_TRUE(OnSharedEmpty(s));
}

// Assigning a string's own text (or a tail of it) to the string reads the old buffer after
// the new one has been made from it.
TEST(lStringTest, AssigningOwnTextIsSafe) {
    int before = memStats.numAllocs;
    {
        lString s("hello world");
        s = s.CStr();
        EXPECT_STREQ("hello world", s.CStr());
        EXPECT_EQ(11, s.Size());
        // Index 6 is the "w" of "world", so the source lies inside the buffer being replaced.
        s = s(6);
        EXPECT_STREQ("world", s.CStr());
        EXPECT_EQ(5, s.Size());
        // Index 5 is now the terminator, so the assigned text is empty and the string returns to
        // the shared one.
        s = s(5);
        EXPECT_STREQ("", s.CStr());
        EXPECT_TRUE(OnSharedEmpty(s));
        lString t("again");
        lString& alias = t;
        t = alias;
        EXPECT_STREQ("again", t.CStr());
    }
    EXPECT_EQ(before, memStats.numAllocs);
}

// Turns s into a fixed string over the caller's buffer.
void MakeFixed(lString& s, char* buffer) {
    // Overwrites the pointer without freeing anything, so s must not own a buffer yet. The
    // caller's buffer needs a terminator and has to outlive the use of s.
    s.m_string = buffer;
    s.m_size = (u32)strlen(buffer);
    s.m_bFixed = 1;
}

TEST(lStringTest, FixedStringKeepsItsBuffer) {
    char buffer[16] = "hello";
    int frees = memStats.totalFrees;
    {
        lString s;
        MakeFixed(s, buffer);

        // Size and flag share one word: size * 2 + flag.
        u32 word;
        // Reads the word right behind the pointer, so this also pins the member order. For "hello"
        // it is 5 * 2 + 1 = 11.
        memcpy(&word, (const char*)&s + sizeof(char*), sizeof(word));
        EXPECT_EQ(5u * 2u + 1u, word);

        // Changing case keeps the length, so it can work in place and is allowed on a fixed
        // string.
        s.ToUpper();
        EXPECT_EQ(buffer, s.CStr());
        EXPECT_EQ(5, s.Size());
    }
    EXPECT_EQ(frees, memStats.totalFrees);
    EXPECT_STREQ("HELLO", buffer);
}

TEST(lStringDeathTest, FixedStringRefusesChange) {
    // Assigning text, assigning a string and Format all end in the same check in destroy, so they
    // share this pattern. It contains the position of that check in lstring.h and has to follow it
    // when it moves.
    const char* destroyReport =
        "lString::destroy: Cannot destroy a fixed string\" \\)\nFile      : lstring.h\nLine      : 751\n"
        "Function  : destroy";
    EXPECT_DEATH(
        {
            char buffer[8] = "abc";
            lString s;
            MakeFixed(s, buffer);
            s = "xyz";
        },
        destroyReport);
    EXPECT_DEATH(
        {
            char buffer[8] = "abc";
            lString s;
            MakeFixed(s, buffer);
            s = lString("xyz");
        },
        destroyReport);
    EXPECT_DEATH(
        {
            char buffer[8] = "abc";
            lString s;
            MakeFixed(s, buffer);
            s.Format("%d", 1);
        },
        destroyReport);
    // Appending is stopped by a check of its own, with a different report.
    EXPECT_DEATH(
        {
            char buffer[8] = "abc";
            lString s;
            MakeFixed(s, buffer);
            s += lString("d");
        },
        "lString::operator\\+=: Cannot add a fixed string\" \\)\nFile      : lstring.h\nLine      : 185\n"
        "Function  : __apl");
}

} // namespace
