/*
 * Turns the text of a contact sheet into its settings and a list of screens, each with the items
 * to draw on it. Statements come expanded from their templates and are read one at a time: the
 * first word chooses the branch, and the small readers above the parser take the following words
 * in order and check them. An item belongs to the screen most recently begun, so the order of
 * statements matters.
 */
#include "qtools/contact_sheet.h"

#include <cmath>
#include <stdexcept>

#include "qtools/text_table.h"
#include "statements.h"
#include "qtools/template_text.h"

namespace qtools {

namespace {

constexpr int kMaxScreens = 64;
constexpr int kMaxCoordinate = 4096;

// Without alpha, six digits are read and the top byte is set to FF: 102030 gives 0xFF102030. With
// alpha all eight digits are taken as they stand, alpha first. The digits are checked before
// std::stoul, which would also take a sign or a 0x prefix.
std::uint32_t hexColour(Statement& st, const char* what, bool withAlpha) {
    const std::string& w = st.word(what);
    const std::size_t digits = withAlpha ? 8 : 6;
    if (w.size() != digits || w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        st.fail(std::string(what) + " is " + std::to_string(digits) + " hexadecimal digits, not '" + w + "'");
    std::uint32_t v = (std::uint32_t)std::stoul(w, nullptr, 16);
    return withAlpha ? v : 0xFF000000u | v;
}

int coordinate(Statement& st, const char* what) {
    const std::string& w = st.word(what);
    std::size_t used = 0;
    long v = 0;
    try {
        v = std::stol(w, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stol stops at the first character it cannot use, so the count shows trailing text:
    // "12px" gives 12 with 2 of 4 characters used, and is refused.
    if (used != w.size() || v < -kMaxCoordinate || v > kMaxCoordinate)
        st.fail(std::string("bad ") + what + " '" + w + "' (whole pixels, at most " + std::to_string(kMaxCoordinate) + " either way)");
    return (int)v;
}

// Goes through coordinate, so a size is from 1 to kMaxCoordinate.
int size(Statement& st, const char* what) {
    int v = coordinate(st, what);
    if (v <= 0) st.fail(std::string(what) + " must be above 0");
    return v;
}

// A sprite's or a text's bank, sprite or font, and position.
void readPlacing(Statement& st, SheetItem& item, const char* what) {
    item.bank = st.word("bank");
    item.name = st.word(what);
    item.x = coordinate(st, "x");
    item.y = coordinate(st, "y");
}

} // namespace

ContactSheet parseContactSheet(const std::string& text, const std::string& sourceName) {
    ContactSheet sheet;
    for (ExpandedStatement& expanded : expandStatements(text, sourceName)) {
        Statement st(std::move(expanded.words), expanded.where);
        const std::string keyword = st.word("keyword");
        if (keyword == "language") {
            sheet.language = st.word("language");
            // Separators and dots are refused, so the name cannot carry a folder or an extension.
            if (sheet.language.empty() || sheet.language.find_first_of("/\\.") != std::string::npos)
                st.fail("a language is the bare name of a text table");
        } else if (keyword == "columns") {
            sheet.columns = (int)st.number("columns");
            if (sheet.columns < 1 || sheet.columns > 8) st.fail("from 1 to 8 columns");
        } else if (keyword == "screen") {
            // Tested before the screen is added: the 64th is accepted and the 65th fails.
            if ((int)sheet.screens.size() == kMaxScreens) st.fail("at most " + std::to_string(kMaxScreens) + " screens");
            sheet.screens.emplace_back();
            if (!st.done()) sheet.screens.back().title = st.word("title");
        } else {
            // What follows relies on st.fail not returning: the item is added to screens.back(),
            // which needs a screen.
            if (sheet.screens.empty()) st.fail("'" + keyword + "' before the first screen");
            SheetItem item;
            item.where = st.where();
            if (keyword == "backdrop") {
                item.kind = SheetItem::Kind::Backdrop;
                item.colour = hexColour(st, "colour", false);
                item.colour2 = hexColour(st, "second colour", false);
            } else if (keyword == "rect") {
                item.kind = SheetItem::Kind::Rect;
                item.x = coordinate(st, "x");
                item.y = coordinate(st, "y");
                item.w = size(st, "width");
                item.h = size(st, "height");
                item.colour = hexColour(st, "colour", true);
            } else if (keyword == "sprite") {
                item.kind = SheetItem::Kind::Sprite;
                readPlacing(st, item, "sprite");
                // Options may come in any order; one given twice keeps its later value.
                while (!st.done()) {
                    const std::string& option = st.word("option");
                    if (option == "colour") {
                        item.colour = hexColour(st, "colour", true);
                    } else if (option == "size") {
                        item.w = size(st, "width");
                        item.h = size(st, "height");
                    } else if (option == "turn") {
                        item.turn = (float)st.real("degrees", -3600, 3600);
                    } else if (option == "opaque") {
                        item.opaque = true;
                    } else {
                        st.fail("unknown sprite option '" + option + "'");
                    }
                }
            } else if (keyword == "text") {
                item.kind = SheetItem::Kind::Text;
                readPlacing(st, item, "font");
                item.colour = hexColour(st, "colour", true);
                std::string problem;
                // The statement's text is UTF-8 and the item holds Latin-1, so a text that cannot
                // be converted fails here, at its own statement.
                if (!utf8ToLatin1(st.word("text"), item.text, problem)) st.fail(problem);
                while (!st.done()) {
                    const std::string& option = st.word("option");
                    if (option == "centre") item.centre = true;
                    else if (option == "wrap") item.wrap = size(st, "wrap width");
                    else st.fail("unknown text option '" + option + "'");
                }
            } else {
                st.fail("unknown statement '" + keyword + "'");
            }
            if (item.kind == SheetItem::Kind::Backdrop && !st.done()) st.fail("a backdrop has two colours only");
            if (item.kind == SheetItem::Kind::Rect && !st.done()) st.fail("a rect has x, y, width, height and colour only");
            sheet.screens.back().items.push_back(std::move(item));
        }
        // Catches words left over after language, columns and screen. Backdrop and rect have had
        // their own message by now, and the option loops of sprite and text have read to the end.
        if (keyword != "sprite" && keyword != "text" && !st.done()) st.fail("unexpected '" + st.word("word") + "'");
    }
    return sheet;
}

} // namespace qtools
