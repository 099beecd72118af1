// Word wrapping as the game's toolkit wraps its texts, for the tools that measure texts with the
// disc's fonts (the disc's checks, contact sheets).
#pragma once
#include <functional>
#include <string>

namespace qtools {

// The text with line breaks put in so that its lines fit maxWidth, measured by width(): a text
// narrower than maxWidth as a whole stays as it is; otherwise words (ended by blanks or line
// breaks) are added to a line while the line so far, trailing blank included, and the word fit,
// and a line that is broken keeps the blank after its last word. A word wider than maxWidth
// gets a line of its own, and stays too wide.
std::string wrapText(const std::string& text, int maxWidth, const std::function<int(const std::string&)>& width);

} // namespace qtools
