/*
 * Turns a text with `for ... end` loops and {{name}} placeholders into a flat list of statements,
 * each still carrying the source line it came from. The text is first split into lines of words;
 * then expand() walks them, filling placeholders and calling itself on a loop's body once per
 * round. Loop variables travel down as a list of values in which later entries hide earlier ones.
 * Errors leave as exceptions through a `fail` callback, and the code relies on that callback not
 * returning.
 */
#include "qtools/template_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "statements.h"

namespace qtools {

namespace {

bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

bool isName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isNameChar(c)) return false;
    return true;
}

// The letters x, n and i are refused up front because strtod also takes hexadecimal, "nan" and
// "inf". The finite test catches overflow such as 1e999.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty() || s.find_first_of("xXnNiI") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A whole number as such, anything else with at most three decimals.
std::string numberText(double v) {
    // The tolerance absorbs rounding errors, so 0.1 * 3 * 10 prints as 3.
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%lld", (long long)std::llround(v));
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    return s;
}

// The pointer leads into `values` and is valid only as long as that list is unchanged.
const std::string* valueOf(const TemplateValues& values, const std::string& name) {
    // The innermost loop's values come last and win.
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

std::string fillOne(const std::string& inside, const TemplateValues& values,
                    const std::function<void(const std::string&)>& fail) {
    std::string expr = trimmed(inside);
    // The first operator ends the name, and all after it must be one number. So "n*-2" works,
    // while "n+1+2" fails because "1+2" is no number. Without an operator the value is returned as
    // it is, number or not.
    std::size_t op = expr.find_first_of("+-*/");
    std::string name = trimmed(expr.substr(0, op));
    if (!isName(name)) fail("'{{" + inside + "}}' does not start with a name");
    const std::string* value = valueOf(values, name);
    if (!value) fail("no value named '" + name + "'");
    if (op == std::string::npos) return *value;
    double left = 0, right = 0;
    if (!parseNumber(*value, left)) fail("'" + name + "' is '" + *value + "', not a number");
    if (!parseNumber(trimmed(expr.substr(op + 1)), right)) fail("'{{" + inside + "}}' needs a number after '" + expr[op] + "'");
    switch (expr[op]) {
    case '+': return numberText(left + right);
    case '-': return numberText(left - right);
    case '*': return numberText(left * right);
    default:
        if (right == 0) fail("'{{" + inside + "}}' divides by 0");
        return numberText(left / right);
    }
}

struct Line {
    std::vector<std::string> words;
    std::string where;
};

// Loops unrolled past this many statements or rounds are surely a mistake (the largest bank has
// a few hundred sprites).
constexpr std::size_t kMaxStatements = 100000;

// Handles lines [begin, end). `out` and `rounds` are shared by all levels of nesting, so the
// limits hold for the whole expansion, and loops with empty bodies are stopped too.
void expand(const std::vector<Line>& lines, std::size_t begin, std::size_t end, const TemplateValues& values,
            std::vector<ExpandedStatement>& out, std::size_t& rounds) {
    for (std::size_t i = begin; i < end;) {
        const Line& line = lines[i];
        auto fail = [&](const std::string& message) { throw std::runtime_error(line.where + ": " + message); };
        std::vector<std::string> words;
        // A filled word stays one word even if its value contains blanks. A nested loop's header
        // is filled anew in each outer round, so its values may depend on the outer variable.
        for (const std::string& w : line.words) words.push_back(fillTemplate(w, values, fail));
        // The keywords are looked up in the unfilled words, so a value that reads "for" or "end"
        // cannot open or close a loop. A matched `end` is never visited here, as bodies stop
        // before it.
        if (line.words[0] == "end") fail("an 'end' without its 'for'");
        if (line.words[0] != "for") {
            if (out.size() >= kMaxStatements) fail("the loops make more than " + std::to_string(kMaxStatements) + " statements");
            out.push_back({std::move(words), line.where});
            ++i;
            continue;
        }
        std::size_t close = i + 1;
        // Finds the matching `end` by counting nested loops. Every line has at least one word,
        // since expandStatements drops the empty ones.
        for (int depth = 1; close < end; ++close) {
            const std::string& first = lines[close].words[0];
            if (first == "for") ++depth;
            if (first == "end" && --depth == 0) break;
        }
        if (close >= end) fail("a 'for' without its 'end'");
        if (lines[close].words.size() != 1) throw std::runtime_error(lines[close].where + ": 'end' stands alone");
        std::vector<std::string> names;
        std::size_t w = 1;
        for (; w < words.size() && words[w] != "in"; ++w) {
            if (!isName(words[w])) fail("'" + words[w] + "' is no name (letters, digits and _)");
            names.push_back(words[w]);
        }
        if (names.empty()) fail("a 'for' names what it sets: for NAME in VALUE...");
        if (w == words.size()) fail("a 'for' needs 'in' and its values");
        const std::size_t count = words.size() - w - 1;
        if (count == 0 || count % names.size()) fail("the values do not come in groups of " + std::to_string(names.size()));
        // Each round takes one value per name: `for a b in 1 2 3 4` runs twice, with 1 2 and then
        // 3 4. The values are copied for each round, so nothing set inside leaks out.
        for (std::size_t v = w + 1; v < words.size(); v += names.size()) {
            if (++rounds > kMaxStatements) fail("the loops run more than " + std::to_string(kMaxStatements) + " rounds");
            TemplateValues inner = values;
            for (std::size_t n = 0; n < names.size(); ++n) inner.emplace_back(names[n], words[v + n]);
            expand(lines, i + 1, close, inner, out, rounds);
        }
        i = close + 1;
    }
}

} // namespace

// A single pass: inserted values are not searched for further placeholders.
std::string fillTemplate(const std::string& text, const TemplateValues& values,
                         const std::function<void(const std::string&)>& fail) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = text.find("{{", at)) != std::string::npos;) {
        std::size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) fail("'{{' without its '}}'");
        out.append(text, at, open - at);
        out += fillOne(text.substr(open + 2, close - open - 2), values, fail);
        at = close + 2;
    }
    out.append(text, at, std::string::npos);
    return out;
}

std::vector<ExpandedStatement> expandStatements(const std::string& text, const std::string& sourceName) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        const std::string where = sourceName + ":" + std::to_string(lineNo);
        std::vector<std::string> words = splitWords(line, where);
        if (!words.empty()) lines.push_back({std::move(words), where});
    }
    std::vector<ExpandedStatement> out;
    std::size_t rounds = 0;
    expand(lines, 0, lines.size(), {}, out, rounds);
    return out;
}

} // namespace qtools
