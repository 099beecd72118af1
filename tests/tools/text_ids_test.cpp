// The catalogue of text ids and the checks of a language table against it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qtools/text_ids.h"

namespace {

using qtools::TextEntry;

TEST(TextIds, ReadsUsesLimitsAndMeanings) {
    qtools::TextIdList list = qtools::readTextIds(
        "# header\n"
        "\n"
        "3   p2     max=15 fit=wii_font_12@wii_fe_button_188  -- Empty slot: one -- two\n"
        "7   p2,p3  params=2 fit=wii_font_12@wii_fe_button_270+counter fit=wii_grid_font@150 -- Label\n"
        "9   p3     format=%d wrap=wii_font_12@275/10 keyboard -- Heading\r\n");
    // The message is read only if the check fails, when there is a first problem to show.
    ASSERT_TRUE(list.problems.empty()) << list.problems[0].message;
    ASSERT_EQ(3u, list.ids.size());
    // The highest id, not the count: ids may leave gaps, and find gives null for one of them.
    EXPECT_EQ(9, list.maxId());
    EXPECT_EQ(nullptr, list.find(4));

    const qtools::TextIdInfo* a = list.find(3);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->piece2 && !a->piece3);
    EXPECT_EQ(15, a->maxBytes);
    // The first " -- " ends the settings; a later one belongs to the meaning.
    EXPECT_EQ("Empty slot: one -- two", a->meaning);
    ASSERT_EQ(1u, a->fits.size());
    EXPECT_EQ("wii_font_12", a->fits[0].font);
    EXPECT_EQ("wii_fe_button_188", a->fits[0].target);
    EXPECT_FALSE(a->fits[0].counter);

    const qtools::TextIdInfo* b = list.find(7);
    EXPECT_TRUE(b->piece2 && b->piece3);
    EXPECT_EQ(2, b->params);
    // -1 stands for no limit given.
    EXPECT_EQ(-1, b->maxBytes);
    ASSERT_EQ(2u, b->fits.size());
    // "+counter" sets the flag and is cut from the target's name.
    EXPECT_TRUE(b->fits[0].counter);
    EXPECT_EQ("wii_fe_button_270", b->fits[0].target);
    // What follows the @ is either a name or a width: a plain number such as 150 goes to pixels
    // and leaves the target empty.
    EXPECT_EQ("", b->fits[1].target);
    EXPECT_EQ(150, b->fits[1].pixels);

    const qtools::TextIdInfo* c = list.find(9);
    EXPECT_EQ("%d", c->format);
    EXPECT_TRUE(c->keyboard);
    // The wrap is optional, so it must be present before its width and line count, the two sides
    // of "275/10", are read.
    ASSERT_TRUE(c->wrap.has_value());
    EXPECT_EQ(275, c->wrap->pixels);
    EXPECT_EQ(10, c->wrap->lines);
}

TEST(TextIds, RefusesMalformedCatalogueLines) {
    // A bad setting is quoted whole in its message, so the author can search for it. The last case
    // repeats an id and is refused as out of order too: ids must strictly rise.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 p2 max=3", "expected `ID USE"},
        {"x p2 -- y", "text id and its use"},
        {"1 -- y", "text id and its use"},
        {"1 p4 -- y", "p2, p3 or p2,p3"},
        {"1 p2 max=x -- y", "\"max=x\""},
        {"1 p2 size=3 -- y", "\"size=3\""},
        {"1 p2 fit=wii_font_12 -- y", "\"fit=wii_font_12\""},
        {"1 p2 fit=f@s+extra -- y", "\"fit=f@s+extra\""},
        {"1 p2 wrap=f@10 -- y", "\"wrap=f@10\""},
        {"1 p2 wrap=f@10/0 -- y", "\"wrap=f@10/0\""},
        {"1 p2 format=x -- y", "\"format=x\""},
        {"1 p2 params=1 format=%d -- y", "not both"},
        {"1 p2 --  ", "no meaning"},
        {"2 p2 -- a\n1 p2 -- b", "out of order"},
        {"1 p2 -- a\n1 p2 -- b", "out of order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        qtools::TextIdList list = qtools::readTextIds(std::string("# head\n") + c.text + "\n");
        // One mistake gives one problem; the rest of the line adds no further complaints.
        ASSERT_EQ(1u, list.problems.size());
        EXPECT_NE(std::string::npos, list.problems[0].message.find(c.message)) << list.problems[0].message;
        EXPECT_GE(list.problems[0].line, 2);
    }
}

TEST(TextIds, FindsPlaceholdersAndWhatTheGameWouldMisread) {
    std::string problem;
    // A named parameter is reduced to "$", so its name plays no part when placeholders are
    // compared. They are listed in the order of the text.
    EXPECT_EQ((std::vector<std::string>{"%s", "%d", "$"}), qtools::textPlaceholders("%s has %d $(THINGS)", &problem));
    EXPECT_EQ("", problem);
    // In "100% sure" a space follows the percent sign, so the s after it does not make a %s.
    const char* bad[] = {"50%", "100% sure", "%f", "$$ x", "$(open"};
    for (const char* text : bad) {
        // Without this, the message of the case before would let a text that raises none pass.
        problem.clear();
        qtools::textPlaceholders(text, &problem);
        EXPECT_NE("", problem) << text;
    }
}

// A small catalogue and a language that keeps it; each case breaks one line.
const char kCatalogue[] =
    "1 p2 max=5 -- short\n"
    "2 p2,p3 params=1 -- one parameter\n"
    "3 p3 format=%d -- a format\n"
    "5 p2 keyboard max=8 -- a name\n";

// One entry for each id from 0 to the catalogue's highest, 5, with its source line, which is the
// id plus 1. Ids 0 and 4 are not in the catalogue and hold "-", the mark of an unused text.
std::vector<TextEntry> goodLanguage() {
    return {{"0", "-", 1}, {"1", "abc", 2}, {"2", "x %s y", 3}, {"3", "%d Across", 4}, {"4", "-", 5}, {"5", "PLAYER", 6}};
}

TEST(TextIds, LanguageCheckFindsEachBrokenLimit) {
    qtools::TextIdList list = qtools::readTextIds(kCatalogue);
    ASSERT_TRUE(list.problems.empty());
    const std::vector<TextEntry> reference = goodLanguage();
    // The unbroken language passes, so whatever is found below comes from the one text that was
    // changed.
    EXPECT_TRUE(qtools::checkTextLanguage(list, reference, "US_ENGLISH", &reference).empty());

    // Where a catalogue line has params, the count is checked, and so is the kind against the
    // reference: "x $(NAME) y" has one placeholder as asked, but not the %s of the reference.
    // Where it has a format, the text must hold just that placeholder.
    const struct {
        int index;
        const char* text;
        const char* language;
        const char* message;
    } cases[] = {
        {1, "abcdef", "FRENCH", "text 1: 6 bytes; at most 5"},
        {1, "-", "FRENCH", "text 1: the text is missing"},
        {1, "", "FRENCH", "text 1: the text is missing"},
        {1, "50%", "FRENCH", "not a placeholder"},
        {2, "x y", "FRENCH", "0 placeholders; the screen gives 1"},
        {2, "%s %s", "FRENCH", "2 placeholders"},
        {2, "x $(NAME) y", "FRENCH", "differ from the reference's %s"},
        {2, "$$ x", "FRENCH", "\"$$\""},
        {2, "%s $(", "FRENCH", "without \")\""},
        {3, "%s Across", "FRENCH", "its placeholders must be %d"},
        {3, "Across", "FRENCH", "its placeholders must be %d"},
        {3, "$(N) Across", "FRENCH", "its placeholders must be %d"},
        {4, "spare", "FRENCH", "text 4: no screen shows this id"},
        {5, "Player", "FRENCH", "\"l\" cannot be typed"},
        {5, "M\xDCLLER", "FRENCH", "cannot be typed"},
        {5, "PE\xD1" "A", "GERMAN", "cannot be typed"},
        {5, "JOUEURS 2", "FRENCH", "cannot be typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.language);
        // A fresh copy for each case, so that no earlier break remains.
        std::vector<TextEntry> lang = goodLanguage();
        lang[c.index].text = c.text;
        std::vector<qtools::TextProblem> problems = qtools::checkTextLanguage(list, lang, c.language, &reference);
        ASSERT_FALSE(problems.empty());
        bool found = false;
        // A text may break several limits at once: "JOUEURS 2" is also 9 bytes where 8 are
        // allowed. The expected message may therefore be at any place in the list.
        for (const qtools::TextProblem& p : problems) found = found || p.message.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << problems[0].message;
        EXPECT_EQ(c.index + 1, problems[0].line) << "the source line is named";
    }

    // The keyboards of German and Spanish type their extra letters.
    std::vector<TextEntry> lang = goodLanguage();
    // Each letter is a single byte here, so with the space this is 8 bytes, exactly the maximum.
    lang[5].text = "M\xDCLLER \xDF";
    EXPECT_TRUE(qtools::checkTextLanguage(list, lang, "GERMAN").empty());
    // The literal is in two parts because A is a hex digit: in one piece, the escape would run on
    // and take it in. The lower-case language name below shows that case does not matter.
    lang[5].text = "PE\xD1" "A";
    EXPECT_TRUE(qtools::checkTextLanguage(list, lang, "spanish").empty());
}

TEST(TextIds, LanguageCheckWantsEveryLineInOrder) {
    qtools::TextIdList list = qtools::readTextIds(kCatalogue);
    std::vector<TextEntry> shorter = goodLanguage();
    shorter.pop_back();
    std::vector<qtools::TextProblem> problems = qtools::checkTextLanguage(list, shorter, "FRENCH");
    // A missing line is reported once, as a wrong count, not again for the id that has no text.
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].message.find("5 lines; the catalogue wants 6")) << problems[0].message;

    std::vector<TextEntry> swapped = goodLanguage();
    // Only the ids trade places, so two lines stand where another id belongs, and each gives one
    // problem. The first names id 1, as the lines are checked from the top.
    std::swap(swapped[1].id, swapped[2].id);
    problems = qtools::checkTextLanguage(list, swapped, "FRENCH");
    ASSERT_EQ(2u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].message.find("where text id 1 belongs"));
}

} // namespace
