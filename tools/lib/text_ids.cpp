/*
 * Reads the catalogue of text ids, one line for each id with its use, limits and meaning, and
 * checks a language's lines against it. Neither step throws: findings are collected as problems
 * with their line numbers, so one run shows as many as possible. The reader keeps the ids strictly
 * ascending, which the lookup by binary search depends on. The placeholder scanner serves both
 * sides: it validates formats in the catalogue and compares the marks in the translated texts.
 */
#include "qtools/text_ids.h"

#include <algorithm>
#include <cstdlib>

#include "source_lines.h"

namespace qtools {

namespace {

// Digits only, without a sign, and at most nine of them, so the value cannot overflow an int.
// `out` is untouched on failure.
bool parseInt(std::string_view s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The pieces are views into s and must not outlive its text. Runs of blanks give no empty pieces.
std::vector<std::string_view> splitBlanks(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// fit=FONT@TARGET[+counter]
bool parseFit(std::string_view v, TextFit& fit) {
    std::size_t at = v.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= v.size()) return false;
    fit.font = std::string(v.substr(0, at));
    std::string_view target = v.substr(at + 1);
    std::size_t plus = target.find('+');
    if (plus != std::string_view::npos) {
        if (target.substr(plus) != "+counter") return false;
        fit.counter = true;
        target = target.substr(0, plus);
    }
    if (target.empty()) return false;
    if (!parseInt(target, fit.pixels)) fit.target = std::string(target);
    return true;
}

// wrap=FONT@PIXELS/LINES
bool parseWrap(std::string_view v, TextWrap& wrap) {
    std::size_t at = v.find('@'), slash = v.find('/');
    if (at == std::string_view::npos || slash == std::string_view::npos || at == 0 || slash < at) return false;
    wrap.font = std::string(v.substr(0, at));
    return parseInt(v.substr(at + 1, slash - at - 1), wrap.pixels) && parseInt(v.substr(slash + 1), wrap.lines) &&
           wrap.pixels > 0 && wrap.lines > 0;
}

// Applies one limit to info and returns false if it is unknown or malformed. A repeated `fit` adds
// another entry, a second `wrap` is refused, and a repeated `max` or `params` overwrites the
// first.
bool parseLimit(std::string_view tok, TextIdInfo& info) {
    std::size_t eq = tok.find('=');
    std::string_view key = tok.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : tok.substr(eq + 1);
    if (eq == std::string_view::npos) {
        if (key == "keyboard") return info.keyboard = true;
        return false;
    }
    if (key == "max") return parseInt(value, info.maxBytes);
    if (key == "params") return parseInt(value, info.params);
    if (key == "format") {
        std::string problem;
        // A format needs at least one placeholder and no malformed one. It cannot contain blanks,
        // because the limits were split at them.
        if (value.empty() || textPlaceholders(value, &problem).empty() || !problem.empty()) return false;
        info.format = std::string(value);
        return true;
    }
    if (key == "fit") {
        TextFit fit;
        if (!parseFit(value, fit)) return false;
        info.fits.push_back(fit);
        return true;
    }
    if (key == "wrap") {
        TextWrap wrap;
        if (!parseWrap(value, wrap) || info.wrap) return false;
        info.wrap = wrap;
        return true;
    }
    return false;
}

std::string idName(int id) { return "text " + std::to_string(id); }

std::string joined(const std::vector<std::string>& list) {
    if (list.empty()) return "none";
    std::string s;
    for (const std::string& m : list) s += (s.empty() ? "" : " ") + (m == "$" ? std::string("$(...)") : m);
    return s;
}

} // namespace

// Tests one byte, not a multi-byte character. Lower case letters, digits and punctuation are
// refused in every language.
bool isKeyboardLetter(unsigned char c, int languageId) {
    if ((c >= 'A' && c <= 'Z') || c == ' ') return true;
    if (languageId == 6) return c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xDF;
    if (languageId == 7) return c == 0xD1;
    return false;
}

// Binary search, valid only while the ids are in ascending order; readTextIds refuses lines that
// would break it.
const TextIdInfo* TextIdList::find(int id) const {
    auto it = std::lower_bound(ids.begin(), ids.end(), id, [](const TextIdInfo& a, int b) { return a.id < b; });
    return it != ids.end() && it->id == id ? &*it : nullptr;
}

// Returns the placeholders in order, with every $(...) reduced to "$": "%s has $(0)" gives "%s"
// and "$". Only the first problem is reported, and nothing is written when the pointer is null.
std::vector<std::string> textPlaceholders(std::string_view text, std::string* problem) {
    std::vector<std::string> out;
    auto fail = [&](const std::string& why) {
        if (problem && problem->empty()) *problem = why;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A NUL stands in past the end, so a "%" as the last character is reported as a problem.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '%') {
            if (next == 's' || next == 'd') {
                out.push_back(std::string("%") + next);
                ++i;
            } else {
                fail("a \"%\" that is not a placeholder (%s or %d)");
            }
        } else if (c == '$' && next == '(') {
            std::size_t close = text.find(')', i + 2);
            if (close == std::string_view::npos) {
                fail("\"$(\" without \")\"");
                break;
            }
            out.push_back("$");
            // Jumps to the closing bracket, so a "%" inside $(...) is not counted.
            i = close;
        } else if (c == '$' && next == '$') {
            fail("\"$$\", which the game would take for a placeholder");
            // Skips the second "$" too, so that "$$(" does not also open a placeholder.
            ++i;
        }
    }
    return out;
}

// A faulty line is reported once and left out of the list; reading goes on with the next one.
TextIdList readTextIds(std::string_view text) {
    TextIdList list;
    forEachSourceLine(text, [&list](int lineNo, std::string_view line) {
        auto bad = [&](const std::string& why) { list.problems.push_back({lineNo, why}); };
        // The first " -- " divides the line, so the meaning may contain more of them.
        std::size_t dashes = line.find(" -- ");
        if (dashes == std::string_view::npos) {
            bad("expected `ID USE [LIMIT...] -- MEANING`");
            return;
        }
        TextIdInfo info;
        info.line = lineNo;
        info.meaning = std::string(line.substr(dashes + 4));
        std::vector<std::string_view> tokens = splitBlanks(line.substr(0, dashes));
        if (tokens.size() < 2 || !parseInt(tokens[0], info.id)) {
            bad("expected a text id and its use before \" -- \"");
            return;
        }
        // The uses are split at commas. An unknown one sets the id to -1, which parseInt cannot
        // produce, and that serves as the error mark tested after the loop.
        std::string_view uses = tokens[1];
        while (!uses.empty()) {
            std::size_t comma = uses.find(',');
            std::string_view use = uses.substr(0, comma);
            uses.remove_prefix(comma == std::string_view::npos ? uses.size() : comma + 1);
            if (use == "p2") info.piece2 = true;
            else if (use == "p3") info.piece3 = true;
            else info.id = -1;
        }
        if (info.id < 0) {
            bad("the use is p2, p3 or p2,p3");
            return;
        }
        bool ok = true;
        for (std::size_t t = 2; t < tokens.size() && ok; ++t) {
            if (!parseLimit(tokens[t], info)) {
                bad("unknown or malformed limit \"" + std::string(tokens[t]) + "\"");
                ok = false;
            }
        }
        if (!ok) return;
        if (info.meaning.find_first_not_of(' ') == std::string::npos) {
            bad("text " + std::to_string(info.id) + " has no meaning written");
            return;
        }
        if (!info.format.empty() && info.params) {
            bad("a text is either a format or a parameterised string, not both");
            return;
        }
        // Comparing with the last accepted id is enough to catch both duplicates and wrong order,
        // as the list is ascending up to there.
        if (!list.ids.empty() && info.id <= list.ids.back().id) {
            bad("text " + std::to_string(info.id) + " is out of order or listed twice");
            return;
        }
        list.ids.push_back(std::move(info));
    });
    return list;
}

// An entry's position is its id. A wrong number of lines is reported, but the lines that both
// sides have are still checked. A null reference skips the comparison with another language.
std::vector<TextProblem> checkTextLanguage(const TextIdList& catalogue, const std::vector<TextEntry>& entries,
                                           std::string_view language, const std::vector<TextEntry>* reference) {
    std::vector<TextProblem> problems;
    const int languageId = textLanguageId(language);
    const std::size_t wanted = (std::size_t)(catalogue.maxId() + 1);
    if (entries.size() != wanted)
        problems.push_back({0, std::to_string(entries.size()) + " lines; the catalogue wants " + std::to_string(wanted) +
                                   " (ids 0 to " + std::to_string(catalogue.maxId()) + ")"});
    std::vector<TextProblem> numbering = checkNumberedIds(entries);
    problems.insert(problems.end(), numbering.begin(), numbering.end());

    for (std::size_t i = 0; i < entries.size() && i < wanted; ++i) {
        const TextEntry& e = entries[i];
        const std::string& s = e.text;
        const TextIdInfo* info = catalogue.find((int)i);
        auto bad = [&](const std::string& why) { problems.push_back({e.line, idName((int)i) + ": " + why}); };
        // Ids missing from the catalogue still take up a line, so that later ones keep their
        // positions; that line must hold the marker for unused texts.
        if (!info) {
            if (s != kUnusedText) bad("no screen shows this id; its line holds \"" + std::string(kUnusedText) + "\"");
            continue;
        }
        if (s.empty() || s == kUnusedText) {
            bad("the text is missing");
            continue;
        }
        // The limit counts bytes, and a negative maxBytes means there is none.
        if (info->maxBytes >= 0 && s.size() > (std::size_t)info->maxBytes)
            bad(std::to_string(s.size()) + " bytes; at most " + std::to_string(info->maxBytes));

        std::string placeholderProblem;
        std::vector<std::string> marks = textPlaceholders(s, &placeholderProblem);
        if (!placeholderProblem.empty()) bad(placeholderProblem);
        // A format's placeholders must match in kind and order, so swapping %s and %d is refused,
        // and $(...) is not allowed at all. Other texts only need the right number of them.
        if (!info->format.empty()) {
            std::vector<std::string> want = textPlaceholders(info->format);
            if (marks != want || s.find("$(") != std::string::npos)
                bad("used as a format: its placeholders must be " + info->format + ", found " + joined(marks));
        } else if (marks.size() != (std::size_t)info->params) {
            bad(std::to_string(marks.size()) + " placeholders; the screen gives " + std::to_string(info->params) +
                " parameters");
        }
        // This comparison keeps the order too, but since every $(...) counts as "$", a translation
        // may swap two of those.
        if (reference && i < reference->size()) {
            std::vector<std::string> refMarks = textPlaceholders((*reference)[i].text);
            if (marks != refMarks)
                bad("placeholders " + joined(marks) + " differ from the reference's " + joined(refMarks));
        }
        if (info->keyboard) {
            // The bytes are read as unsigned so that values above 0x7F compare correctly. Only the
            // first one that cannot be typed is reported.
            for (unsigned char c : s) {
                if (!isKeyboardLetter(c, languageId)) {
                    bad("\"" + std::string(1, (char)c) + "\" cannot be typed on this language's keyboard");
                    break;
                }
            }
        }
    }
    return problems;
}

} // namespace qtools
