// Parameterised strings and the word wrap over any text, as a text table may hold it: the
// conversion must never read past the text, every build must give the same text, and the wrap
// must only insert line breaks.
#include <stdint.h>
#include <string.h>

#include <string>

#include "framework/lfont.h"
#include "fuzz_support.h"
#include "sdk/host.h"
#include "sprite_fixtures.h"
#include "tui.h"
#include "tuistring.h"

using namespace Tarko_lib;
using quorlinfuzz::expect;

namespace {

void dropReport(const char*) {}

lFont* s_font = nullptr;

std::string WithoutNewlines(const char* text) {
    std::string s;
    for (; *text; ++text)
        if (*text != '\n') s += *text;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    s_font = new lFont(spritefixtures::fontBank("fuzz_font", 12), "fuzz_font");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text ends where the input does (a NUL inside ends it earlier).
    std::unique_ptr<char[]> text(new char[size + 1]);
    memcpy(text.get(), data, size);
    text[size] = '\0';
    {
        quorlinfuzz::ArenaLeakCheck leaks;
        int score = 42;
        char name[] = "Ann";
        TUIString s(text.get(), TUIStringParam(&score), TUIStringParam(name));
        const std::string first = s.CStr();
        expect(first == s.CStr(), "a second build gave another text");
        TUIString copy(s);
        expect(first == copy.CStr(), "a copy gave another text");
        if (!strchr(text.get(), '%') && !strchr(text.get(), '$'))
            expect(first == text.get(), "a text without placeholders changed");

        const float width = size ? (float)(data[0] % 64 + 1) / 64.0f : 0.5f;
        const lString wrapped = SplitText(s_font, lString(first.c_str()), width);
        expect(WithoutNewlines(wrapped.CStr()) == WithoutNewlines(first.c_str()), "the wrap changed more than lines");
    }
    return 0;
}
