/*
 * Reads one game language's word lists from UTF-8 text into ISO-8859-1 strings and checks them
 * line by line. readWordLists finds the files, reads each one whole and hands its text to the
 * parser for its kind: theme, clues, spellouts or blocklist. The parsers share a pattern: drop a
 * byte order mark, walk the lines, and for a bad line record a problem and leave it out, so one
 * run can report many mistakes. Callers must therefore look at the problems as well as the words,
 * since a list with errors still comes back, only shorter.
 */
#include "qtools/word_lists.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "qtools/puzzle_bank.h"
#include "qtools/text_ids.h"
#include "qtools/text_table.h"
#include "source_lines.h"

namespace qtools {

namespace {

// German's and Spanish's keyboards together: the letters a blocked word may have.
bool isAnyKeyboardLetter(unsigned char c) { return isWordLetter(c, 3) || isWordLetter(c, 4); }

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads the lines of a list of single words (ISO-8859-1, of `minLetters` to `maxLetters` letters
// that `letter` takes, each once), appending problems.
template <class IsLetter>
std::vector<std::string> readWordColumn(std::string_view utf8, const std::string& file, std::size_t minLetters,
                                        std::size_t maxLetters, IsLetter letter, const char* letters,
                                        std::vector<WordListProblem>& problems) {
    std::vector<std::string> words;
    // Left in place, the byte order mark would count as part of the first word.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::set<std::string> seen;
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        // Returning bad(...) leaves only this line's callback, so the line is dropped and reading
        // goes on with the next one.
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        std::string text, problem;
        line = trimmed(line);
        if (!utf8ToLatin1(line, text, problem)) return bad(problem);
        // The length is taken from the converted text, where each letter is one byte; in UTF-8 an
        // accented letter would count as two. The messages quote the UTF-8 line instead.
        if (text.size() < minLetters || text.size() > maxLetters)
            return bad("\"" + std::string(line) + "\" must have " + std::to_string(minLetters) + " to " +
                       std::to_string(maxLetters) + " letters");
        for (unsigned char c : text)
            if (!letter(c)) return bad("\"" + std::string(line) + "\" has a character that is not " + letters);
        // Last of the checks, so a word enters seen only when its line is otherwise good.
        if (!seen.insert(text).second) return bad("\"" + std::string(line) + "\" is listed twice");
        words.push_back(text);
    });
    return words;
}

std::string readWhole(const std::filesystem::path& path, std::vector<WordListProblem>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path.string(), 0, "is missing or cannot be read"});
        return {};
    }
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) problems.push_back({path.string(), 0, "cannot be read"});
    return utf8;
}

} // namespace

bool isWordLetter(unsigned char c, int gameLanguage) {
    // The range test must come first, because the index goes straight into kGameLanguages below.
    if (gameLanguage < 0 || gameLanguage >= 8 || c == ' ') return false;
    return isKeyboardLetter(c, kGameLanguages[gameLanguage].textLanguageId);
}

// Gives the plain upper-case letter: 'e' and 0xE9 (é) both become 'E'. Bytes with a 0 in the
// table, and other characters such as digits and spaces, come back unchanged.
char baseLetter(unsigned char c) {
    // The base letter of each ISO-8859-1 byte from 0xC0 (0 where the byte is no letter with an
    // accent: Æ, ×, ß, ÷ and the Icelandic letters).
    static const char kBase[64] = {'A', 'A', 'A', 'A', 'A', 'A', 0, 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
                                   'D', 'N', 'O', 'O', 'O', 'O', 'O', 0, 'O', 'U', 'U', 'U', 'U', 'Y', 0, 0,
                                   'A', 'A', 'A', 'A', 'A', 'A', 0, 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
                                   'D', 'N', 'O', 'O', 'O', 'O', 'O', 0, 'O', 'U', 'U', 'U', 'U', 'Y', 0, 'Y'};
    if (c >= 'a' && c <= 'z') return (char)(c - 'a' + 'A');
    if (c >= 0xC0 && kBase[c - 0xC0]) return kBase[c - 0xC0];
    return (char)c;
}

// The result can be longer than the input, as "Straße" becomes "STRASSE", so positions in it don't
// match positions in the original text.
std::string foldLetters(std::string_view latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c == 0xDF) out += "SS";
        else if (c == 0xC6 || c == 0xE6) out += "AE";
        else out += baseLetter(c);
    }
    return out;
}

// Compares without case or accents, and only at the start of a word in the clue.
bool clueGivesAway(std::string_view clue, std::string_view answer) {
    const std::string folded = foldLetters(clue), word = foldLetters(answer);
    // Up to 4 letters the whole answer is the stem; longer ones lose their last two letters but
    // keep at least 4. GARDENER gives GARDEN, which catches "gardening", and HOUSE gives HOUS.
    const std::string stem = word.substr(0, word.size() <= 4 ? word.size() : std::max<std::size_t>(4, word.size() - 2));
    // An empty stem would match at the start of any word.
    if (stem.empty()) return false;
    auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    // A match counts only where no letter stands before it, so TEAM is found in "teams" but not in
    // "steam".
    for (std::size_t i = 0; i < folded.size(); ++i)
        if (isLetter(folded[i]) && (i == 0 || !isLetter(folded[i - 1])) && folded.compare(i, stem.size(), stem) == 0) return true;
    return false;
}

WordTheme readWordTheme(std::string_view utf8, const std::string& file, int gameLanguage,
                        std::vector<WordListProblem>& problems) {
    WordTheme theme;
    std::string stem = std::filesystem::path(file).filename().string();
    // "animals.txt" gives the name "animals". Without ".txt" in the name, rfind returns npos and
    // the whole name is kept.
    theme.name = stem.substr(0, stem.rfind(".txt"));
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::set<std::string> seen;
    bool titled = false;
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        std::string text, problem;
        if (!titled) {
            // Set before the title is checked, so a bad title is reported once and the next line
            // is read as a word, not as another title.
            titled = true;
            if (line.substr(0, 6) != "title ") return bad("the first line must be `title TEXT`");
            if (!utf8ToLatin1(line.substr(6), text, problem)) return bad(problem);
            if (text.empty() || text.size() > kMaxTitleBytes)
                return bad("the title must have 1 to " + std::to_string(kMaxTitleBytes) + " bytes");
            theme.title = text;
            return;
        }
        if (!utf8ToLatin1(line, text, problem)) return bad(problem);
        if (text.size() < kMinWordLetters || text.size() > kMaxWordLetters)
            return bad("\"" + std::string(line) + "\" must have " + std::to_string(kMinWordLetters) + " to " +
                       std::to_string(kMaxWordLetters) + " letters");
        for (unsigned char c : text)
            if (!isWordLetter(c, gameLanguage))
                return bad("\"" + std::string(line) + "\" has a character that is not an upper-case letter of this language's keyboard");
        if (!seen.insert(text).second) return bad("\"" + std::string(line) + "\" is listed twice");
        theme.words.push_back(text);
    });
    // Reached only when the text gave no line at all; a first line that isn't a title is reported
    // above.
    if (!titled) problems.push_back({file, 0, "no title"});
    return theme;
}

std::vector<ClueEntry> readClueList(std::string_view utf8, const std::string& file, int gameLanguage,
                                    std::vector<WordListProblem>& problems) {
    std::vector<ClueEntry> clues;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::set<std::string> seen;
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        // Splits at the first bar, so a second one ends up in the clue and is refused below.
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) return bad("the line must be `ANSWER | clue`");
        const std::string_view answerText = trimmed(line.substr(0, bar)), clueText = trimmed(line.substr(bar + 1));
        ClueEntry entry;
        std::string problem;
        // The answer is converted first, and a failure there skips the clue, so problem describes
        // the first part that failed.
        if (!utf8ToLatin1(answerText, entry.answer, problem) || !utf8ToLatin1(clueText, entry.clue, problem)) return bad(problem);
        const std::string quoted = "\"" + std::string(answerText) + "\"";
        if (entry.answer.size() < kMinAnswerLetters || entry.answer.size() > kMaxAnswerLetters)
            return bad("the answer " + quoted + " must have " + std::to_string(kMinAnswerLetters) + " to " +
                       std::to_string(kMaxAnswerLetters) + " letters");
        for (unsigned char c : entry.answer)
            if (!isWordLetter(c, gameLanguage))
                return bad("the answer " + quoted + " has a character that is not an upper-case letter of this language's keyboard");
        if (entry.clue.empty() || entry.clue.size() > kMaxClueBytes)
            return bad("the clue of " + quoted + " must have 1 to " + std::to_string(kMaxClueBytes) + " characters");
        if (entry.clue.find('|') != std::string::npos) return bad("the clue of " + quoted + " holds a second \"|\"");
        if (clueGivesAway(entry.clue, entry.answer)) return bad("the clue of " + quoted + " holds the answer or its stem");
        // An answer is remembered only once its line has passed every other check. A line refused
        // for its clue therefore doesn't make a later, good line for the same answer a duplicate.
        if (!seen.insert(entry.answer).second) return bad("the answer " + quoted + " is listed twice");
        clues.push_back(std::move(entry));
    });
    return clues;
}

std::vector<std::string> readSpellouts(std::string_view utf8, const std::string& file, int gameLanguage,
                                       std::vector<WordListProblem>& problems) {
    return readWordColumn(
        utf8, file, kMinSpelloutLetters, kMaxSpelloutLetters, [gameLanguage](unsigned char c) { return isWordLetter(c, gameLanguage); },
        "an upper-case letter of this language's keyboard", problems);
}

namespace {

// Where a blocklist's foreign readings start (the start of their marker's line), or its end.
std::size_t foreignStart(std::string_view utf8) { return markerStart(utf8, kForeignMarker); }

const char kBlockedLetters[] = "an upper-case letter A-Z, \xC3\x84, \xC3\x96, \xC3\x9C, \xC3\x9F or \xC3\x91";

} // namespace

// Keeps the words of a line together with its line number. One bad word drops the whole line,
// including the good words before it.
std::vector<BlocklistLine> readBlocklistLines(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    std::vector<BlocklistLine> lines;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    // The foreign readings are left to readForeignReadings, which takes the text from this same
    // point on.
    utf8 = utf8.substr(0, foreignStart(utf8));
    std::set<std::string> seen;
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        BlocklistLine read{lineNo, {}};
        std::string text, problem;
        line = trimmed(line);
        if (!utf8ToLatin1(line, text, problem)) return bad(problem);
        // Words of this line are held apart from seen until the line is accepted, so a dropped
        // line doesn't block its words further down.
        std::set<std::string> here;
        for (std::size_t at = 0; at < text.size();) {
            // After the last word both searches return npos, and the clamp to the text's size ends
            // the loop. In "AB CDE" the first word ends at 2 and the next starts at 3; that one
            // ends at 6, the size.
            const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
            const std::string word = text.substr(at, end - at);
            at = std::min(text.find_first_not_of(" \t", end), text.size());
            const std::string quoted = "\"" + latin1ToUtf8(word) + "\"";
            if (word.size() < kMinBlockedLetters || word.size() > kMaxBlockedLetters)
                return bad(quoted + " must have " + std::to_string(kMinBlockedLetters) + " to " + std::to_string(kMaxBlockedLetters) + " letters");
            for (unsigned char c : word)
                if (!isAnyKeyboardLetter(c)) return bad(quoted + " has a character that is not " + kBlockedLetters);
            if (seen.count(word) || !here.insert(word).second) return bad(quoted + " is listed twice");
            read.words.push_back(word);
        }
        seen.insert(here.begin(), here.end());
        lines.push_back(std::move(read));
    });
    return lines;
}

// Flattens the lines into one list in file order, for callers that don't need the grouping.
std::vector<std::string> readBlocklist(std::string_view utf8, const std::string& file,
                                       std::vector<WordListProblem>& problems) {
    std::vector<std::string> words;
    for (BlocklistLine& line : readBlocklistLines(utf8, file, problems))
        for (std::string& w : line.words) words.push_back(std::move(w));
    return words;
}

std::vector<std::string> readForeignReadings(std::string_view utf8, const std::string& file, std::vector<WordListProblem>& problems) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    const std::size_t start = foreignStart(utf8);
    const int before = (int)std::count(utf8.begin(), utf8.begin() + (std::ptrdiff_t)start, '\n');
    // Collected apart from the caller's problems, so that the shift touches only those found here.
    std::vector<WordListProblem> found;
    std::vector<std::string> words = readWordColumn(utf8.substr(start), file, kMinBlockedLetters, kMaxBlockedLetters, isAnyKeyboardLetter,
                                                    kBlockedLetters, found);
    for (WordListProblem& p : found) {
        if (p.line) p.line += before;
        problems.push_back(std::move(p));
    }
    return words;
}

// gameLanguage indexes kGameLanguages without a check here, so it must already be a valid index.
WordLists readWordLists(const std::string& wordsDir, int gameLanguage) {
    WordLists lists;
    lists.gameLanguage = gameLanguage;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(wordsDir) / kGameLanguages[gameLanguage].code;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a directory that can't be opened gives an empty loop instead of an
    // exception, and shows up below as "no word lists".
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // Any other .txt file in the directory counts as a theme, so a new theme needs no change
        // in the code.
        if (e.is_regular_file() && e.path().extension() == ".txt" && name != kClueFile && name != kSpelloutFile &&
            name != kBlocklistFile)
            files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the order of themes and problems the same
    // between runs.
    std::sort(files.begin(), files.end());
    if (files.empty()) lists.problems.push_back({dir.string(), 0, "no word lists"});
    for (const fs::path& f : files) {
        const std::string utf8 = readWhole(f, lists.problems);
        // A theme is added even if its file had problems, so there is one theme for each file in
        // files, in the same order.
        lists.themes.push_back(readWordTheme(utf8, f.string(), gameLanguage, lists.problems));
    }
    const fs::path clues = dir / kClueFile, spellouts = dir / kSpelloutFile;
    lists.clues = readClueList(readWhole(clues, lists.problems), clues.string(), gameLanguage, lists.problems);
    lists.spellouts = readSpellouts(readWhole(spellouts, lists.problems), spellouts.string(), gameLanguage, lists.problems);
    lists.blocklist = readBlocklists(wordsDir, gameLanguage, lists.problems, &lists.foreignReadings);
    return lists;
}

// Joins the blocklist shared by the languages with the language's own, in that order. Duplicates
// are checked within each file only, so a word in both appears twice in the result.
std::vector<std::string> readBlocklists(const std::string& wordsDir, int gameLanguage, std::vector<WordListProblem>& problems,
                                        std::vector<std::string>* foreignReadings) {
    namespace fs = std::filesystem;
    std::vector<std::string> words;
    const fs::path own = fs::path(wordsDir) / kGameLanguages[gameLanguage].code / kBlocklistFile;
    for (const fs::path& file : {fs::path(wordsDir) / kBlocklistFile, own}) {
        const std::string utf8 = readWhole(file, problems);
        const std::vector<std::string> more = readBlocklist(utf8, file.string(), problems);
        words.insert(words.end(), more.begin(), more.end());
        // Foreign readings are taken from the language's own file alone. A caller that passes a
        // null pointer skips them, and any problems in them go unreported.
        if (file == own && foreignReadings) *foreignReadings = readForeignReadings(utf8, file.string(), problems);
    }
    return words;
}

// Gives "file:12: message", or "file: message" when the line is 0.
std::string describeProblem(const WordListProblem& problem) {
    return problem.file + (problem.line ? ":" + std::to_string(problem.line) : std::string()) + ": " + problem.message;
}

} // namespace qtools
