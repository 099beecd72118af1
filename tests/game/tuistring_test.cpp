// Parameterised strings: placeholders become markers that take the parameters in order, values
// are read at every CStr, and texts from the disc are never read past their end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_capture.h"
#include "tarko/platform/lplatform.h"
#include "tuistring.h"

using namespace Tarko_lib;

namespace {

// Tail of the log line for too few parameters. The test puts the source text in front, so "%d of
// %d" must log exactly "%d of %d: Not enough replace parameters" and a newline, once in all
// although CStr runs twice.
const char* const kNotEnough = ": Not enough replace parameters\n";

class TUIStringTest : public ::testing::Test {
protected:
    void SetUp() override { lPlatform_Init(); }
};

// The number of parameters picks the constructor. Anything above two lands in the default branch,
// which passes on the first two only, so a case with three would need a branch of its own.
TUIString Make(const char* fmt, const std::vector<TUIStringParam>& params) {
    switch (params.size()) {
    case 0: return TUIString(fmt);
    case 1: return TUIString(fmt, params[0]);
    default: return TUIString(fmt, params[0], params[1]);
    }
}

TUIStringParam Kind(TUIStringParamType type) {
    TUIStringParam param;
    param.m_type = type;
    return param;
}

} // namespace

TEST_F(TUIStringTest, PlaceholdersTakeTheParametersInOrder) {
    static char name[] = "Ann";
    static const char* who = "Bob";
    static const char* nobody = nullptr;
    static int score = 42;
    static float ratio = 0.5f;
    TUIStringParam literalFloat = Kind(TUI_PARAM_LITERAL_FLOAT);
    literalFloat.m_value.m_floatLiteral = 1.25f;
    TUIStringParam floatPtr = Kind(TUI_PARAM_FLOAT);
    floatPtr.m_value.m_float = &ratio;
    TUIStringParam literalString = Kind(TUI_PARAM_LITERAL_STRING);
    literalString.m_stringLiteral = "lit";

    struct Case {
        const char* fmt;
        std::vector<TUIStringParam> params;
        const char* expected;
        bool logged;
    };
    const Case cases[] = {
        {"Score: %d", {TUIStringParam(&score)}, "Score: 42", false},
        {"Hello %s!", {TUIStringParam(name)}, "Hello Ann!", false},
        {"Hi %s", {TUIStringParam(&who)}, "Hi Bob", false},
        {"[%s]", {TUIStringParam(&nobody)}, "[]", false},
        {"[%s]", {TUIStringParam((char*)nullptr)}, "[]", false},
        {"$(NAME) wins", {TUIStringParam::CreateLiteral(5)}, "5 wins", false},
        // Names only label the placeholders: B still takes the second parameter.
        {"$(B) and $(A)", {TUIStringParam::CreateLiteral(1), TUIStringParam::CreateLiteral(2)}, "1 and 2", false},
        {"%d of %d", {TUIStringParam::CreateLiteral(3)}, "3 of TODO", true},
        {"Plain text", {}, "Plain text", false},
        {"50% %f %i %% $x end%", {}, "50% %f %i %% $x end%", false},
        {"one %d", {TUIStringParam::CreateLiteral(1), TUIStringParam::CreateLiteral(2)}, "one 1", false},
        // Markers already in the source: not counted, but they take a parameter (or show TODO)
        // and swallow the character after them.
        {"a$$xb", {TUIStringParam::CreateLiteral(9)}, "a9b", false},
        {"a$$xb", {}, "aTODOb", false},
        // A "$(" never closed is text, and nothing is read past the end.
        {"tail $(NAME", {TUIStringParam::CreateLiteral(1)}, "tail $(NAME", false},
        {"$(", {}, "$(", false},
        {nullptr, {}, "", false},
        {"%d|%s", {literalFloat, literalString}, "1.250000|lit", false},
        {"%d", {floatPtr}, "0.500000", false},
        {"%d", {Kind((TUIStringParamType)7)}, "??", false},
    };
    for (const Case& c : cases) {
        // Started before the string is built, so a message from the constructor is caught as well
        // as one from CStr.
        ReportCapture log;
        TUIString s = Make(c.fmt, c.params);
        // A std::string can't be built from a null pointer, and one case passes a null format.
        const std::string label = c.fmt ? c.fmt : "(null)";
        EXPECT_STREQ(c.expected, s.CStr()) << label;
        // The second call must give the same text, so building it may not use up the parameters.
        EXPECT_STREQ(c.expected, s.CStr()) << label << " (again)";
        if (c.logged)
            EXPECT_EQ(label + kNotEnough, log.text()) << label;
        else
            EXPECT_EQ("", log.text()) << label;
    }
}

TEST_F(TUIStringTest, ValuesAreReadAtEveryCall) {
    int score = 42;
    char name[8] = "Ann";
    const char* title = "Pro";
    TUIString s("%s (%s): %d", TUIStringParam(name), TUIStringParam(&title));
    EXPECT_STREQ("Ann (Pro): TODO", s.CStr());
    TUIString counted("Score: %d", TUIStringParam(&score));
    EXPECT_STREQ("Score: 42", counted.CStr());
    score = 7;
    name[0] = 'I';
    title = "Beginner";
    EXPECT_STREQ("Score: 7", counted.CStr());
    EXPECT_STREQ("Inn (Beginner): TODO", s.CStr());
}

TEST_F(TUIStringTest, CopiesKeepTheirOwnParameters) {
    int a = 1, b = 2;
    TUIString first("%d-%d", TUIStringParam(&a), TUIStringParam(&b));
    TUIString copy(first);
    TUIString assigned("x %d y %d z %d");
    assigned = first;
    EXPECT_EQ(2, assigned.m_paramList.Size());
    // Self-assignment goes through a reference. An assignment that emptied its own list before
    // copying would leave 0 parameters here, not 2.
    TUIString& alias = assigned;
    assigned = alias;
    EXPECT_EQ(2, assigned.m_paramList.Size());
    // Overwriting the source must not reach the copies, which own their lists. The values are
    // still shared through the pointers: a = 5 turns "1-2" into "5-2" in both.
    first = TUIString("gone");
    a = 5;
    EXPECT_STREQ("gone", first.CStr());
    EXPECT_STREQ("5-2", copy.CStr());
    EXPECT_STREQ("5-2", assigned.CStr());
}
