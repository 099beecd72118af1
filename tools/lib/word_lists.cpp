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

bool isWordLetter(unsigned char c, int gameLanguage) {
    if (gameLanguage < 0 || gameLanguage >= 8 || c == ' ') return false;
    return isKeyboardLetter(c, kGameLanguages[gameLanguage].textLanguageId);
}

WordTheme readWordTheme(std::string_view utf8, const std::string& file, int gameLanguage,
                        std::vector<WordListProblem>& problems) {
    WordTheme theme;
    std::string stem = std::filesystem::path(file).filename().string();
    theme.name = stem.substr(0, stem.rfind(".txt"));
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::set<std::string> seen;
    bool titled = false;
    forEachSourceLine(utf8, [&](int lineNo, std::string_view line) {
        auto bad = [&](const std::string& message) { problems.push_back({file, lineNo, message}); };
        std::string text, problem;
        if (!titled) {
            titled = true;
            if (line.substr(0, 6) != "title ") return bad("the first line must be `title TEXT`");
            if (!utf8ToLatin1(line.substr(6), theme.title, problem)) return bad(problem);
            if (theme.title.empty() || theme.title.size() > kMaxTitleBytes)
                return bad("the title must have 1 to " + std::to_string(kMaxTitleBytes) + " bytes");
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
    if (!titled) problems.push_back({file, 0, "no title"});
    return theme;
}

WordLists readWordLists(const std::string& wordsDir, int gameLanguage) {
    WordLists lists;
    lists.gameLanguage = gameLanguage;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(wordsDir) / kGameLanguages[gameLanguage].code;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) lists.problems.push_back({dir.string(), 0, "no word lists"});
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) lists.problems.push_back({f.string(), 0, "cannot be read"});
        lists.themes.push_back(readWordTheme(utf8, f.string(), gameLanguage, lists.problems));
    }
    return lists;
}

std::string describeProblem(const WordListProblem& problem) {
    return problem.file + (problem.line ? ":" + std::to_string(problem.line) : std::string()) + ": " + problem.message;
}

} // namespace qtools
