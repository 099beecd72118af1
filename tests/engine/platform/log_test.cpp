/*
 * Exercises the process-wide log behind lLog and, separately, the printer hook. Text is formatted,
 * cut to a maximum length and split at line feeds, and the pieces pass along a chain of hooks;
 * with no hook attached they reach the debug output. Because the log is shared, a test that
 * attaches a hook or sets the indent must undo it, or later tests would see the leftovers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "report_capture.h"
#include "tarko/platform/llog.h"

using namespace Tarko_lib;

namespace {

// Records what the manager hands to each hook.
struct RecordingHook : lLogHook {
    struct Line {
        std::string text;
        bool newLine;
        std::string channel;
        int indent;
    };
    std::vector<Line> lines;
    void Reset() override {}
    int Message(long, int, int indent, const char* channel, const char* text, bool newLine) override {
        // A null channel is stored as an empty string, so the records cannot tell the two apart.
        lines.push_back({text, newLine, channel ? channel : "", indent});
        return 1;
    }
    void Print(const char*) override {}
};

// A printer whose output is kept.
struct CapturingPrinter : lLogHookPrinter {
    std::string out;
    void Reset() override {}
    void Print(const char* text) override { out += text; }
};

// Detaches the hook even when an ASSERT leaves the test early. Declare it after the hook, since
// locals are destroyed in reverse order and the hook must still exist when Unhook runs.
struct HookedLog {
    explicit HookedLog(lLogHook& hook) : hook(hook) { lLog->Hook(&hook); }
    ~HookedLog() { lLog->Unhook(&hook); }
    lLogHook& hook;
};

// The flag says whether a line feed ended the piece. A final line feed closes its line without
// starting an empty one, so "a\n\nb\n" gives three pieces, the middle one empty.
TEST(Log, SplitsTextIntoLinesWithTheirLineEnds) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, bool>> lines;
    };
    const Case cases[] = {
        {"a\nb", {{"a", true}, {"b", false}}},
        {"a\n\nb\n", {{"a", true}, {"", true}, {"b", true}}},
        {"", {}},
        {"\n", {{"", true}}},
    };
    for (const Case& c : cases) {
        RecordingHook hook;
        HookedLog hooked(hook);
        lLogFmt("%s", c.text);
        ASSERT_EQ(hook.lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(hook.lines[i].text, c.lines[i].first) << c.text;
            EXPECT_EQ(hook.lines[i].newLine, c.lines[i].second) << c.text;
        }
    }
}

TEST(Log, FormattedMessagesAreCutAt1023Characters) {
    RecordingHook hook;
    HookedLog hooked(hook);
    std::string longText(3000, 'x');
    lLogFmt("%s", longText.c_str());
    lLogSys("CHAN", "%s", longText.c_str());
    ASSERT_EQ(hook.lines.size(), 2u);
    EXPECT_EQ(hook.lines[0].text.size(), 1023u);
    EXPECT_EQ(hook.lines[1].text.size(), 1023u);
    EXPECT_EQ(hook.lines[1].channel, "CHAN");
}

// Output is given finished text, so the 1023-character limit of the formatting calls does not
// apply. The excess is dropped, not delivered as a second line.
TEST(Log, OutputTakesAtMost2047Characters) {
    RecordingHook hook;
    HookedLog hooked(hook);
    std::string longText(3000, 'y');
    lLog->Output(0, 0, 0, nullptr, longText.data());
    ASSERT_EQ(hook.lines.size(), 1u);
    EXPECT_EQ(hook.lines[0].text.size(), 2047u);
}

TEST(Log, NullFormatsAndChannelsLogNothing) {
    RecordingHook hook;
    HookedLog hooked(hook);
    lLogFmt(nullptr);
    lLogSys("CHAN", nullptr);
    lLog->Sys(nullptr, "%s", "x");
    lLog->Output(0, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(hook.lines.empty());
}

TEST(Log, WithoutHooksLinesGoToTheDebugOutputIndented) {
    ReportCapture capture;
    // Indent 2 gives four spaces, two for each level. It stays set on the shared log until it is
    // put back to 0.
    lLog->SetIndent(2);
    lLogFmt("x\n");
    lLog->SetIndent(0);
    lLogFmt("a\nb");
    EXPECT_EQ(capture.text(), "    x\na\nb");
}

TEST(Log, LongLinesReachTheDebugOutputWhole) {
    ReportCapture capture;
    std::string text(1500, 'z');
    lLogFmt("%s\n", text.c_str());
    // 1023 characters survive the format; the line feed is cut with the rest.
    EXPECT_EQ(capture.text(), std::string(1023, 'z'));
}

// The level is compared inclusively: with a warning level of 1, level 2 returns 0 and prints
// nothing, while level 1 is printed.
TEST(Log, PrinterDropsLevelsAboveItsWarningLevel) {
    CapturingPrinter printer;
    printer.m_warningLevel = 1;
    EXPECT_EQ(printer.Message(0, 2, 0, nullptr, "two", true), 0);
    EXPECT_EQ(printer.Message(0, 1, 0, nullptr, "one", true), 1);
    EXPECT_EQ(printer.out, "one\n");
}

TEST(Log, AnOpenLineIsContinuedWithoutPrefixes) {
    CapturingPrinter printer;
    printer.m_fmtFlags = 3;
    printer.Message(0, 0, 2, nullptr, "start", false);
    printer.out.clear();
    printer.Message(0, 5, 2, nullptr, " more", true);
    EXPECT_EQ(printer.out, " more\n");
    // A channel always starts a fresh line with its prefixes.
    printer.m_fmtFlags = 0;
    printer.Message(0, 0, 0, nullptr, "open", false);
    printer.out.clear();
    printer.Message(0, 0, 0, "CH", "x", true);
    EXPECT_EQ(printer.out, "CH      : x\n");
}

// Format flags 3 add the time and the two-digit level. The channel is padded to eight columns, and
// the three spaces after its colon are one separator plus two for indent 1. A pattern is needed
// because the time varies.
TEST(Log, TimestampLevelChannelAndIndentPrefixTheLine) {
    CapturingPrinter printer;
    printer.m_fmtFlags = 3;
    printer.Message((long)time(nullptr), 7, 1, "KPAD", "pointer", true);
    std::regex expected(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}: 07 : KPAD    :   pointer\n)");
    EXPECT_TRUE(std::regex_match(printer.out, expected)) << printer.out;
}

TEST(Log, HooksGetEveryLineInChainOrderAndLeaveOnDestruction) {
    std::vector<std::string> order;
    struct OrderHook : RecordingHook {
        std::vector<std::string>* order;
        std::string name;
        int Message(long t, int l, int i, const char* c, const char* text, bool n) override {
            order->push_back(name + ":" + text);
            return RecordingHook::Message(t, l, i, c, text, n);
        }
    };
    OrderHook first;
    first.order = &order;
    first.name = "1";
    {
        OrderHook second;
        second.order = &order;
        second.name = "2";
        lLog->Hook(&first);
        lLog->Hook(&second);
        // The first line visits both hooks before the second line is handed out, hence 1:a, 2:a,
        // 1:b, 2:b.
        lLogFmt("a\nb\n");
        EXPECT_EQ(second.m_owner, lLog);
    }
    // The second hook unhooked itself when it was destroyed.
    lLogFmt("c\n");
    lLog->Unhook(&first);
    EXPECT_EQ(first.m_owner, nullptr);
    EXPECT_EQ(lLog->m_logHookChain, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"1:a", "2:a", "1:b", "2:b", "1:c"}));
}

TEST(Log, AHookThatUnhooksItselfHidesNoLaterHookFromTheLine) {
    struct LeavingHook : RecordingHook {
        int Message(long t, int l, int i, const char* c, const char* text, bool n) override {
            // Leaves the chain while the manager is still delivering the line, so the walk must
            // not depend on this hook's link after the call. Otherwise the later hook would miss
            // "a".
            m_owner->Unhook(this);
            return RecordingHook::Message(t, l, i, c, text, n);
        }
    };
    LeavingHook leaving;
    RecordingHook later;
    lLog->Hook(&leaving);
    HookedLog hooked(later);
    lLogFmt("a\nb\n");
    EXPECT_EQ(leaving.lines.size(), 1u) << "gone after its first line";
    ASSERT_EQ(later.lines.size(), 2u);
    EXPECT_EQ(later.lines[0].text, "a");
    EXPECT_EQ(later.lines[1].text, "b");
}

TEST(Log, PrinterFunctionsReceiveFormattedLines) {
    // Static, so the lambda can use it without a capture and still convert to a plain function
    // pointer. It outlives a run of the test, hence the clear.
    static std::string received;
    received.clear();
    auto printer = [](const char* text) { received += text; };
    lLog->AddPrinter(printer);
    lLogSys("AUDIO", "voice %d\n", 3);
    lLog->RemovePrinter(printer);
    lLogFmt("after\n");
    EXPECT_EQ(received, "AUDIO   : voice 3\n");
    EXPECT_EQ(lLog->m_logHookChain, nullptr);
}

TEST(Log, BreakIsALineOf78Dashes) {
    ReportCapture capture;
    lLogBreak();
    EXPECT_EQ(capture.text(), std::string(78, '-') + "\n");
}

} // namespace
