/*
 * Turns a hand-written sprite list into ListedSprite records, one for each expanded statement.
 * expandStatements supplies the words and their place in the source, and a Statement hands them
 * out in a fixed order: bank, name, look-up, then a size or a font with its extra words. The first
 * mistake found here ends the parse with an exception that carries that place, so the caller gets
 * a whole list or none.
 */
#include "qtools/sprite_list.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "qtools/text_table.h"
#include "statements.h"
#include "qtools/template_text.h"

namespace qtools {

namespace {

constexpr const char* kPrefix = "wii_";

bool plainBankName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// "WxH" with both sides from 1 to 4096.
bool parseSize(const std::string& s, unsigned& w, unsigned& h) {
    std::size_t x = s.find('x');
    // The longest usual text, 4096x4096, has nine characters. The length check also keeps each
    // side to seven digits at most, so the sum below cannot overflow.
    if (x == std::string::npos || x == 0 || x + 1 == s.size() || s.size() > 9) return false;
    unsigned v[2] = {0, 0};
    const std::string parts[2] = {s.substr(0, x), s.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        for (char c : parts[i]) {
            if (c < '0' || c > '9') return false;
            v[i] = v[i] * 10 + (unsigned)(c - '0');
        }
        if (v[i] == 0 || v[i] > 4096) return false;
    }
    // Written only after both sides pass, so a refused text leaves the caller's values alone.
    w = v[0];
    h = v[1];
    return true;
}

} // namespace

// A prefixed "logo" gives "wii_logo", while "wii_logo" stays as it is. The 4 is the length of
// kPrefix and must change with it.
std::string ListedSprite::heldName() const {
    return prefixed && name.compare(0, 4, kPrefix) != 0 ? kPrefix + name : name;
}

std::vector<ListedSprite> parseSpriteList(const std::string& text, const std::string& sourceName) {
    std::vector<ListedSprite> list;
    std::set<std::pair<std::string, std::string>> seen;
    for (ExpandedStatement& expanded : expandStatements(text, sourceName)) {
        Statement st(std::move(expanded.words), expanded.where);
        ListedSprite s;
        s.where = st.where();
        s.bank = st.word("bank name");
        if (!plainBankName(s.bank)) st.fail("the bank '" + s.bank + "' is no plain file name (a-z, 0-9, _)");
        s.name = st.word("sprite name");
        if (s.name.empty()) st.fail("an empty sprite name");
        const std::string lookup = st.word("look-up (exact or prefixed)");
        if (lookup != "exact" && lookup != "prefixed") st.fail("the look-up is exact or prefixed, not '" + lookup + "'");
        s.prefixed = lookup == "prefixed";
        const std::string what = st.word("size (WxH) or font");
        if (what == "font") {
            s.font = true;
            if (s.prefixed) st.fail("the game asks for fonts by their exact name");
            const std::string prints = st.word("what the font prints (texts or chars)");
            if (prints == "texts") {
                s.printsTexts = true;
            } else if (prints == "chars") {
                std::string problem;
                if (!utf8ToLatin1(st.word("characters"), s.chars, problem)) st.fail(problem);
                if (s.chars.empty()) st.fail("a font prints at least one character");
            } else {
                st.fail("a font prints texts or chars, not '" + prints + "'");
            }
        } else if (!parseSize(what, s.width, s.height)) {
            st.fail("'" + what + "' is neither a size (WxH, 1 to 4096 each) nor font");
        }
        // The surplus word is taken only to quote it in the message.
        if (!st.done()) st.fail("unexpected '" + st.word("word") + "'");
        // The bank finds names without regard to letter case.
        std::string key = s.heldName();
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        // The key is the held name, so a prefixed "logo" and an exact "WII_Logo" of one bank
        // clash.
        if (!seen.insert({s.bank, key}).second) st.fail("'" + s.heldName() + "' of bank '" + s.bank + "' is listed twice");
        list.push_back(std::move(s));
    }
    return list;
}

std::vector<ListedSprite> loadSpriteList(const std::string& path) { return parseSpriteList(readTextFile(path), path); }

} // namespace qtools
