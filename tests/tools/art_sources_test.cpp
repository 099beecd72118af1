// The hand-written sources of the disc's art: templates and loops, SVG templates in bank
// descriptions, the font list, the sprite list, contact sheets, and word wrapping as the game
// wraps.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "qtools/template_text.h"
#include "qtools/contact_sheet.h"
#include "qtools/sprite_description.h"
#include "qtools/sprite_list.h"
#include "qtools/text_wrap.h"
#include "temp_dir.h"

namespace {

// The message of the runtime_error fn throws, or "" when it throws none.
template <class Fn>
std::string failure(Fn&& fn) {
    // Only a std::runtime_error is turned into a message. An exception of another type passes
    // through and fails the test by itself, so a parser that starts throwing something else is
    // noticed here.
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // The empty string means that nothing was thrown, so callers must treat it as "the text was
    // accepted".
    return "";
}

// Handed to fillTemplate as its error callback. It has to leave by throwing, and as a
// runtime_error, or failure() could not turn it into a message.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Both members point at string literals, so a table of these can be built in place without owning
// anything.
struct Mistake {
    const char* text;
    const char* expected;  // how the message starts
};

// Each text read by parse fails with a message that starts as expected.
template <class Parse>
void expectMistakes(std::initializer_list<Mistake> mistakes, Parse&& parse) {
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.text);
        // m.text goes to parse as a C string, so a zero byte inside a case would cut it short.
        const std::string what = failure([&] { parse(m.text); });
        // Position 0 means "starts with". When parse accepts the text, what is empty, find gives
        // npos and the check fails, so this also catches a mistake that goes unreported. An
        // expected text such as "t.txt:2: " pins down only the line, not the wording.
        EXPECT_EQ(0u, what.find(m.expected)) << what;
    }
}

TEST(Templates, FillNamesAndWorkOutOneStepOfArithmetic) {
    // width is listed twice on purpose: the sums below only come out with 40, not 36.
    const qtools::TemplateValues values = {{"width", "36"}, {"NAME", "key"}, {"width", "40"}};
    EXPECT_EQ("key 40", qtools::fillTemplate("{{NAME}} {{width}}", values, fail)) << "the last value of a name wins";
    // With width 40 the results are 38, 42.5, 20, 80 and 13.333: whole results print without a
    // decimal point, and a third is cut to three decimals. Blanks inside the braces make no
    // difference.
    EXPECT_EQ("38 42.5 20 80 13.333", qtools::fillTemplate("{{width-2}} {{ width + 2.5 }} {{width/2}} {{width*2}} {{width/3}}", values, fail));
    EXPECT_EQ("no braces", qtools::fillTemplate("no braces", {}, fail));
    // In order: an unknown name, arithmetic on a value that is no number ("key"), a missing
    // operand, a division by zero, braces that never close, and an operator with no name before
    // it. Only the fact of an error is checked, not its wording.
    for (const char* bad : {"{{colour}}", "{{NAME+1}}", "{{width+}}", "{{width/0}}", "{{width", "{{+2}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE("", failure([&] { qtools::fillTemplate(bad, values, fail); }));
    }
}

TEST(Templates, LoopsRepeatTheirLinesForEachValueOrGroupOfValues) {
    const std::string text =
        "page 64\n"
        "for SIZE in 32 48\n"
        "  for CHAR W in a 1 b 2\n"
        "    sprite wii_{{CHAR}}_{{SIZE}} size {{SIZE}} {{SIZE*2}} # {{ comments are not filled\n"
        "  end\n"
        "end\n"
        "sprite \"last one\"\n";
    std::vector<qtools::ExpandedStatement> s = qtools::expandStatements(text, "t.txt");
    // One page statement, two sizes times two CHAR and W pairs, and the last sprite: 1 + 4 + 1 =
    // 6. The inner loop turns fastest, so s[1] to s[4] are a_32, b_32, a_48 and b_48.
    ASSERT_EQ(6u, s.size());
    EXPECT_EQ((std::vector<std::string>{"page", "64"}), s[0].words);
    EXPECT_EQ((std::vector<std::string>{"sprite", "wii_a_32", "size", "32", "64"}), s[1].words);
    EXPECT_EQ((std::vector<std::string>{"sprite", "wii_b_48", "size", "48", "96"}), s[4].words);
    EXPECT_EQ("t.txt:4", s[4].where) << "a statement names the line it comes from";
    EXPECT_EQ("last one", s[5].words[1]);

    expectMistakes({
        {"for A in 1 2\nsprite {{A}}\n", "t.txt:1: a 'for' without its 'end'"},
        {"sprite a\nend\n", "t.txt:2: an 'end' without its 'for'"},
        {"for A B in 1 2 3\nend\n", "t.txt:1: the values do not come in groups of 2"},
        {"for A in\nend\n", "t.txt:1: the values do not come in groups of 1"},
        {"for in 1\nend\n", "t.txt:1: a 'for' names what it sets"},
        {"for A 1\nend\n", "t.txt:1: a 'for' needs 'in' and its values"},
        {"for A-B in 1\nend\n", "t.txt:1: 'A-B' is no name"},
        {"for A in 1\nsprite {{B}}\nend\n", "t.txt:2: no value named 'B'"},
        {"for A in 1\nend now\n", "t.txt:2: 'end' stands alone"},
        {"for A in 1 2 3 4 5 6 7 8 9 10\nfor B in 1 2 3 4 5 6 7 8 9 10\nfor C in 1 2 3 4 5 6 7 8 9 10\n"
         "for D in 1 2 3 4 5 6 7 8 9 10\nfor E in 1 2 3 4 5 6 7 8 9 10\nsprite x\nend\nend\nend\nend\nend\n",
         "t.txt:2: the loops run more than 100000 rounds"},
    }, [&](const char* text) { qtools::expandStatements(text, "t.txt"); });
}

TEST(BankDescription, SvgTemplatesDrawAFamilyFromOnePicture) {
    // The streams below are temporaries, closed at the end of their statements, so the pictures
    // are fully written before the parser opens them.
    TempDir dir;
    // A bar as wide as the frame less two pixels, in the colour the frame line gives.
    std::ofstream(dir / "bar.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='{{width}}' height='{{height}}'>"
                                      "<rect x='1' width='{{width-2}}' height='{{height}}' fill='{{COLOUR}}'/>"
                                      "<title>{{NOTE}}</title></svg>";
    // This picture has no placeholders, so it serves the case below where a value is given that
    // nothing uses.
    std::ofstream(dir / "plain.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>";
    // The size of each sprite supplies width and height, and the with pairs supply the rest. The
    // NOTE value holds < and &, which would break the SVG if they were put in unescaped, so the
    // parse succeeding shows that they are escaped.
    qtools::BankDescription bank = qtools::parseBankDescription(
        "for W C in 8 \"#ff0000\" 16 \"#0000ff\"  # a colour in quotes, or it starts a comment\n"
        "sprite bar_{{W}} size {{W}} 4\n"
        "frame bar.svg with COLOUR={{C}} \"NOTE=<a & b>\"\n"
        "end\n",
        dir.path(), "t.txt");
    ASSERT_EQ(2u, bank.sprites.size());
    EXPECT_EQ("bar_16", bank.sprites[1].name);
    const qtools::Image& wide = bank.sprites[1].frames[0].image;
    ASSERT_EQ(16u, wide.width);
    // For the 16-wide sprite the bar starts at x = 1 and is 14 wide, so it covers pixels 1 to 14
    // and leaves 0 and 15 clear.
    EXPECT_EQ(0, wide.alpha(0, 2)) << "a pixel left of the bar";
    EXPECT_EQ(255, wide.alpha(14, 2)) << "the bar reaches width - 2";
    EXPECT_EQ(0, wide.alpha(15, 2));
    // Pixels are stored red, green, blue, alpha, so byte 2 is the blue one and byte 0, used next,
    // the red one.
    EXPECT_EQ(255, wide.at(8, 2)[2]) << "blue, from the second round";
    EXPECT_EQ(255, bank.sprites[0].frames[0].image.at(4, 2)[0]) << "red, from the first";

    expectMistakes({
        {"sprite a size 4 4\nframe bar.svg with COLOUR=#fff\n", "t.txt:2: "},  // NOTE is missing
        {"sprite a size 4 4\nframe bar.svg with COLOUR\n", "t.txt:2: 'with' takes NAME=VALUE pairs"},
        {"sprite a size 4 4\nframe plain.svg with COLOUR=#fff\n", "t.txt:2: "},
        {"sprite a\nframe bar.svg with COLOUR=#fff NOTE=x\n", "t.txt:2: "},  // no size to fill in
    }, [&](const char* text) { qtools::parseBankDescription(text, dir.path(), "t.txt"); });
    // expectMistakes only looks at how a message starts, so the missing name is searched for
    // anywhere in the message here.
    EXPECT_NE(std::string::npos, failure([&] {
                                     qtools::parseBankDescription("sprite a size 4 4\nframe bar.svg with COLOUR=#fff\n", dir.path(), "t.txt");
                                 }).find("no value named 'NOTE'"));
}

TEST(FontList, ABankForEachFontWithTheFontStatementOfADescription) {
    // The directory does not exist, so this also shows that reading the list does not open the
    // face files.
    std::vector<qtools::FontBankSource> fonts = qtools::parseFontList(
        "# two fonts\n"
        "bank font14 font quorlin14 face DejaVuSans.ttf size 14\n"
        "bank wii_grid_font font wii_grid_font face DejaVuSans-Bold.ttf size 14 bold\n"
        "bank font10 font quorlin10 face DejaVuSans.ttf size 10 ink 8088a8 bold halo 1A1B1c bare 0123\n"
        "bank list font list face DejaVuSans-Bold.ttf size 14 height 13 nodescent JQÇ capheight ÄÉÑ\n",
        "/nowhere", "f.txt");
    ASSERT_EQ(4u, fonts.size());
    // 0 stands for "no height given"; the parser does not copy the size into it.
    EXPECT_EQ(0u, fonts[0].font.height) << "as tall as wide unless said";
    EXPECT_EQ(13u, fonts[3].font.height);
    EXPECT_EQ("", fonts[0].font.nodescent);
    EXPECT_EQ("JQ\xC7", fonts[3].font.nodescent) << "UTF-8 read as the font's bytes";
    EXPECT_EQ("", fonts[0].font.capheight);
    EXPECT_EQ("\xC4\xC9\xD1", fonts[3].font.capheight);
    EXPECT_EQ(0xFFFFFFu, fonts[0].font.ink) << "white unless said";
    EXPECT_EQ(0x8088A8u, fonts[2].font.ink);
    EXPECT_FALSE(fonts[0].font.halo) << "no halo unless said";
    // value_or keeps a missing halo a plain mismatch instead of reading an empty optional.
    EXPECT_EQ(0x1A1B1Cu, fonts[2].font.halo.value_or(0));
    EXPECT_EQ("0123", fonts[2].font.bare);
    EXPECT_EQ("", fonts[0].font.bare);
    EXPECT_TRUE(fonts[2].font.bold);
    EXPECT_EQ("font14", fonts[0].bank);
    EXPECT_EQ("quorlin14", fonts[0].font.name);
    EXPECT_EQ(14u, fonts[0].font.size);
    EXPECT_TRUE(fonts[1].font.bold);
    EXPECT_EQ("f.txt:3", fonts[1].where);

    // Colours are exactly six hexadecimal digits, so five digits, a g or a 0x prefix are refused.
    // "halo #000000" counts as missing because # starts a comment. A lone \xC4 is the first byte
    // of a two-byte UTF-8 character with no second, and U+0178 lies above the last ISO-8859-1
    // code, U+00FF.
    expectMistakes({
        {"font a face x.ttf size 3\n", "f.txt:1: a line reads: bank BANK font"},
        {"bank a sprite b\n", "f.txt:1: after the bank comes its font"},
        {"bank a/b font c face x.ttf size 3\n", "f.txt:1: a bank name is a file name"},
        {"bank a font c face x.ttf size 3\nbank a font d face x.ttf size 3\n", "f.txt:2: the bank 'a' is listed twice"},
        {"bank a font c size 3\n", "f.txt:1: a font needs a face"},
        {"bank a font c face x.ttf size 3 ink\n", "f.txt:1: missing ink colour"},
        {"bank a font c face x.ttf size 3 ink 8088a\n", "f.txt:1: an ink is a colour RRGGBB"},
        {"bank a font c face x.ttf size 3 ink 8088ag\n", "f.txt:1: an ink is a colour RRGGBB"},
        {"bank a font c face x.ttf size 3 ink 0x8088a8\n", "f.txt:1: an ink is a colour RRGGBB"},
        {"bank a font c face x.ttf size 3 halo\n", "f.txt:1: missing halo colour"},
        {"bank a font c face x.ttf size 3 halo #000000\n", "f.txt:1: missing halo colour"},
        {"bank a font c face x.ttf size 3 halo 00000g\n", "f.txt:1: a halo is a colour RRGGBB"},
        {"bank a font c face x.ttf size 3 height\n", "f.txt:1: missing height"},
        {"bank a font c face x.ttf size 3 nodescent\n", "f.txt:1: missing characters kept above the baseline"},
        {"bank a font c face x.ttf size 3 capheight\n", "f.txt:1: missing characters kept within a capital's height"},
        {"bank a font c face x.ttf size 3 capheight \xC4\n", "f.txt:1: invalid UTF-8"},
        {"bank a font c face x.ttf size 3 bare Ÿ\n", "f.txt:1: \"Ÿ\" (U+0178) has no ISO-8859-1 form"},
    }, [&](const char* text) { qtools::parseFontList(text, "/nowhere", "f.txt"); });
}

TEST(SpriteList, SpritesWithTheirSizesFontsWithWhatTheyPrint) {
    std::vector<qtools::ListedSprite> list = qtools::parseSpriteList(
        "fe wii_fe_help exact 88x40       # help button\n"
        "fe fe_keyboard_key_01 prefixed 36x36\n"
        "puzzles wii_bg_grid_sudoku prefixed 360x360\n"
        "for N in 1 2\n"
        "ptr ptr{{N}} exact {{N}}x{{N}}\n"
        "end\n"
        "font14 quorlin14 exact font texts\n"
        "keyboard wii_keyboard exact font chars \"AB \xC3\x84\"\n",
        "s.txt");
    // Three sprites, two from the loop and two fonts, so ptr2 is entry 4 and the fonts are 5 and
    // 6.
    ASSERT_EQ(7u, list.size());
    EXPECT_EQ("wii_fe_help", list[0].heldName());
    EXPECT_EQ(88u, list[0].width);
    EXPECT_EQ(40u, list[0].height);
    EXPECT_EQ("wii_fe_keyboard_key_01", list[1].heldName()) << "the resource manager looks for wii_ first";
    EXPECT_EQ("wii_bg_grid_sudoku", list[2].heldName()) << "but never adds it twice";
    EXPECT_EQ("ptr2", list[4].name);
    EXPECT_EQ(2u, list[4].height);
    EXPECT_TRUE(list[5].font && list[5].printsTexts);
    EXPECT_EQ("AB \xC4", list[6].chars) << "in ISO-8859-1";
    EXPECT_EQ("s.txt:8", list[6].where);

    // Duplicates are judged by the held name without regard to case: "a" prefixed is held as
    // wii_a, which collides with the exact WII_A.
    expectMistakes({
        {"Fe a exact 1x1\n", "s.txt:1: the bank 'Fe' is no plain file name"},
        {"fe a maybe 1x1\n", "s.txt:1: the look-up is exact or prefixed"},
        {"fe a exact 0x1\n", "s.txt:1: '0x1' is neither a size"},
        {"fe a exact 1x\n", "s.txt:1: '1x' is neither a size"},
        {"fe a exact 5000x1\n", "s.txt:1: '5000x1' is neither a size"},
        {"fe a prefixed font texts\n", "s.txt:1: the game asks for fonts by their exact name"},
        {"fe a exact font glyphs\n", "s.txt:1: a font prints texts or chars"},
        {"fe a exact font chars \"\"\n", "s.txt:1: a font prints at least one character"},
        {"fe a exact 1x1 shiny\n", "s.txt:1: unexpected 'shiny'"},
        {"fe a prefixed 1x1\nfe WII_A exact 2x2\n", "s.txt:2: 'WII_A' of bank 'fe' is listed twice"},
        {"fe a\n", "s.txt:1: missing look-up"},
    }, [&](const char* text) { qtools::parseSpriteList(text, "s.txt"); });
}

TEST(ContactSheet, ScreensOfBackdropsRectanglesSpritesAndTexts) {
    qtools::ContactSheet sheet = qtools::parseContactSheet(
        "language french\n"
        "columns 3\n"
        "screen \"Main menu\"\n"
        "backdrop 2A3595 e4008c\n"
        "rect 0 -4 640 8 80FFFFFF\n"
        "for Y in 90 140\n"
        "sprite fe wii_fe_button_270 25 {{Y}} colour FFFFFF00 size 200 30 turn 12.5 opaque\n"
        "end\n"
        "screen\n"
        "text wii_font_12 wii_font_12 320 24 FFFFFFFF \"D\xC3\xA9j\xC3\xA0 vu\" centre wrap 200\n"
        "text wii_font_12 wii_font_12 10 10 FF000000 @44\n",
        "s.txt");
    EXPECT_EQ("french", sheet.language);
    EXPECT_EQ(3, sheet.columns);
    ASSERT_EQ(2u, sheet.screens.size());
    EXPECT_EQ("Main menu", sheet.screens[0].title);
    // The backdrop, the rectangle and one button for each Y, so entry 3 is the button at 140.
    ASSERT_EQ(4u, sheet.screens[0].items.size());
    const qtools::SheetItem& backdrop = sheet.screens[0].items[0];
    EXPECT_EQ(qtools::SheetItem::Kind::Backdrop, backdrop.kind);
    // Backdrop colours are written with six digits and come out with full alpha in the top byte;
    // other colours carry their own alpha as eight digits.
    EXPECT_EQ(0xFF2A3595u, backdrop.colour);
    EXPECT_EQ(0xFFE4008Cu, backdrop.colour2);
    EXPECT_EQ(-4, sheet.screens[0].items[1].y);
    const qtools::SheetItem& button = sheet.screens[0].items[3];
    EXPECT_EQ(140, button.y);
    EXPECT_EQ(0xFFFFFF00u, button.colour);
    EXPECT_EQ(200, button.w);
    EXPECT_FLOAT_EQ(12.5f, button.turn);
    EXPECT_TRUE(button.opaque);
    const qtools::SheetItem& text = sheet.screens[1].items[0];
    EXPECT_EQ("D\xE9j\xE0 vu", text.text) << "in ISO-8859-1";
    EXPECT_TRUE(text.centre);
    EXPECT_EQ(200, text.wrap);
    // The parser keeps a text written as @ and a number as it stands and does not look it up.
    EXPECT_EQ("@44", sheet.screens[1].items[1].text);

    expectMistakes({
        {"rect 0 0 1 1 FFFFFFFF\n", "s.txt:1: 'rect' before the first screen"},
        {"screen\nrect 0 0 0 1 FFFFFFFF\n", "s.txt:2: width must be above 0"},
        {"screen\nrect 0 0 1 1 FFFFFF\n", "s.txt:2: colour is 8 hexadecimal digits"},
        {"screen\nbackdrop 000000 GG0000\n", "s.txt:2: second colour is 6 hexadecimal digits"},
        {"screen\nsprite fe a 0 9999\n", "s.txt:2: bad y '9999'"},
        {"screen\nsprite fe a 0 0 sparkle\n", "s.txt:2: unknown sprite option 'sparkle'"},
        {"screen\ntext f f 0 0 FFFFFFFF hi bold\n", "s.txt:2: unknown text option 'bold'"},
        {"screen\ntext f f 0 0 FFFFFFFF \"\x01\"\n", "s.txt:2:"},
        {"columns 9\n", "s.txt:1: from 1 to 8 columns"},
        {"language ../x\n", "s.txt:1: a language is the bare name"},
        {"screen\nbackdrop 000000 000000 000000\n", "s.txt:2: a backdrop has two colours only"},
        {"screen\nfade 1\n", "s.txt:2: unknown statement 'fade'"},
    }, [&](const char* text) { qtools::parseContactSheet(text, "s.txt"); });
}

TEST(TextWrap, BreaksAsTheToolkitDoes) {
    // Every character 10 pixels wide.
    auto width = [](const std::string& s) { return (int)s.size() * 10; };
    // The whole text measures 10 characters, its line break included, so 100 against 200, and
    // nothing is touched.
    EXPECT_EQ("short\ntext", qtools::wrapText("short\ntext", 200, width)) << "narrower than the line: as it is";
    // "aaa bbb " is 80 wide and just fits; adding ccc would make 110, so the break goes in front
    // of ccc and the blank stays behind.
    EXPECT_EQ("aaa bbb \nccc", qtools::wrapText("aaa bbb ccc", 80, width)) << "a broken line keeps its blank";
    // The break is put before a word that does not fit even when the line is still empty, which
    // gives the leading line break.
    EXPECT_EQ("\nwideword \nx", qtools::wrapText("wideword x", 50, width)) << "a word too wide comes after an empty line";
    EXPECT_EQ("one two\nthree", qtools::wrapText("one two\nthree", 80, width)) << "the text's own breaks stay";
    // "aa bb " takes 60 and cc would make 80. The count starts again after each break, so "cc dd "
    // fills the second line the same way.
    EXPECT_EQ("aa bb \ncc dd \nee", qtools::wrapText("aa bb cc dd ee", 60, width));
}

} // namespace
