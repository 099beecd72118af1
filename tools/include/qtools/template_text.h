// Templates of the hand-written sources: named values filled into text, and statements repeated
// over lists of values, so that a family of sprites comes from one picture and a few lines.
//
// In a template, "{{NAME}}" stands for the value of NAME, and "{{NAME+N}}", "{{NAME-N}}",
// "{{NAME*N}}" or "{{NAME/N}}" for that value (a number) with one sum, difference, product or
// quotient by the decimal number N worked out; blanks inside the braces are allowed. A name
// the template is not given is a mistake, and so is arithmetic on a value that is no number.
//
// Statements (statements.h) may be repeated:
//
//     for NAME... in VALUE...
//         statements, in which {{NAME}} stands for the value of this round
//     end
//
// With one name each value is one round; with several names the values are taken in groups,
// one value a name, so "for KEY WIDTH in key_01 36 key_02 72" makes two rounds. Loops may nest,
// and the inner loop's names may use the outer's.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qtools {

using TemplateValues = std::vector<std::pair<std::string, std::string>>;

// The text with every "{{...}}" filled in; a mistake calls fail(message), which must throw.
std::string fillTemplate(const std::string& text, const TemplateValues& values,
                         const std::function<void(const std::string&)>& fail);

// One statement after the loops are unrolled: its words, filled in, and "file:line" of the
// line it comes from.
struct ExpandedStatement {
    std::vector<std::string> words;
    std::string where;
};

// Splits the text into statements (statements.h), unrolls the loops and fills in the loops'
// values. Throws std::runtime_error with "file:line: message" for a mistake.
std::vector<ExpandedStatement> expandStatements(const std::string& text, const std::string& sourceName);

} // namespace qtools
