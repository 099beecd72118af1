// The puzzle generators and puzzlegen: the word sources, Sudoku grids graded by what they need,
// Wordsearch grids of each difficulty's shape, Fitword and Crossword grids graded to theirs, the
// blocklists kept out of every grid, the banks' ids and languages, and the program's output, the
// same for the same seed. Whether the banks keep every rule is puzzlecheck's test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "qtools/blocklist.h"
#include "qtools/puzzle_bank.h"
#include "qtools/puzzle_generator.h"
#include "qtools/sudoku_generator.h"
#include "qtools/word_lists.h"
#include "qtools/word_puzzle_generator.h"
#include "qtools/wordsearch_generator.h"
#include "temp_dir.h"

namespace {

using qtools::SudokuGrade;
// QUORLIN_DISC_SOURCES has to be a string literal, since it is joined to "/words" by the compiler
// and not at run time.
const std::string kWords = QUORLIN_DISC_SOURCES "/words";

// Reads in binary so that bank bytes and ISO-8859-1 letters come back unchanged. A file that
// cannot be opened gives an empty string and no error, so a caller comparing two files must first
// check that something was read.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs a command; answers its exit code, with what it printed in out.
int run(const std::string& command, std::string& out, const TempDir& dir) {
    // Each run in the same folder overwrites this log, so out holds only the latest command's
    // output. The path goes to the shell unquoted, which means neither it nor the command's own
    // paths may hold a blank.
    std::string log = dir / "run.log";
    // The order of the two redirections matters: standard output goes to the log first, and
    // standard error then follows it there. The other way round, error messages would miss the log
    // and the tests that look for them would fail.
    int status = std::system((command + " >" + log + " 2>&1").c_str());
    out = read(log);
    // A command ended by a signal has no exit code and gives -1, which no test expects, so a crash
    // cannot pass for a refusal with exit code 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The sources as the reader holds them: themes, clues (no answer twice, none in its own clue,
// only the keyboard's letters), spell-outs and the blocklist without a problem, and enough of
// each; no answer of a bank blocked in that bank, where it would quietly drop out of its puzzles.
TEST(PuzzleWordLists, EveryLanguageHasTheSameThemesAndNoProblems) {
    std::vector<std::string> names;
    for (int language = 0; language < 8; ++language) {
        SCOPED_TRACE(qtools::kGameLanguages[language].code);
        qtools::WordLists lists = qtools::readWordLists(kWords, language);
        // ADD_FAILURE does not stop the test, so one run reports every problem of every language.
        for (const qtools::WordListProblem& p : lists.problems) ADD_FAILURE() << qtools::describeProblem(p);
        EXPECT_GE(lists.clues.size(), 400u);
        EXPECT_GE(lists.spellouts.size(), 150u);
        EXPECT_FALSE(lists.blocklist.empty());
        // Built from one list alone, so no entry counts as a foreign reading here and each answer
        // is held to the whole list.
        const qtools::Blocklist blocklist(lists.blocklist);
        std::vector<std::string> answers = lists.spellouts;
        for (const qtools::ClueEntry& c : lists.clues) answers.push_back(c.answer);
        for (const qtools::WordTheme& t : lists.themes) answers.insert(answers.end(), t.words.begin(), t.words.end());
        // blocks() judges a word as it reads forwards: an answer that merely contains a blocked
        // word inside a longer one, as GRAPE contains RAPE, passes.
        for (const std::string& answer : answers) EXPECT_FALSE(blocklist.blocks(answer)) << answer << " is blocked";
        std::vector<std::string> these;
        for (const qtools::WordTheme& t : lists.themes) {
            these.push_back(t.name);
            EXPECT_GE(t.words.size(), 25u) << t.name;
        }
        // The first language sets the names for the rest. Vectors compare element by element, so
        // the other languages need the same themes in the same order, not just the same set.
        if (names.empty()) names = these;
        EXPECT_EQ(these, names);
    }
    EXPECT_GE(names.size(), 10u);
    qtools::WordLists german = qtools::readWordLists(kWords, 3);
    EXPECT_EQ(german.themes[0].name, "animals");
    // The source file spells this word in UTF-8, where the umlaut takes two bytes; the reader must
    // have turned it into the single byte D6. Lengths counted in bytes are then also lengths in
    // letters, which the grids rely on.
    EXPECT_NE(std::find(german.themes[0].words.begin(), german.themes[0].words.end(), "L\xD6WE"), german.themes[0].words.end())
        << "UTF-8 letters become ISO-8859-1";
}

// Each text breaks one rule once, and the reader must answer with one problem at the right line. A
// rule that reported the same fault twice, or a fault that set off a second message, would fail
// the size check.
TEST(PuzzleWordLists, ListsOutsideTheRulesAreRefusedWithTheirLines) {
    struct Case {
        const char* what;
        int language;
        std::string text;
        int line;
        const char* message;
    };
    // Some literals are split, as in "\x91" "A", because a hex escape takes in every hex digit
    // that follows: unsplit, the A would become part of the escape. The length cases sit just past
    // the limits, with 2 and 16 letters against 3 to 15, and 128 title bytes against 127.
    const Case cases[] = {
        {"no title", 0, "CAT\n", 1, "the first line must be `title TEXT`"},
        {"empty file", 0, "# nothing\n", 0, "no title"},
        {"lower case", 0, "title T\nCat\n", 2, "not an upper-case letter"},
        {"an accent French drops", 1, "title T\n\xC3\x89L\xC3\x89PHANT\n", 2, "not an upper-case letter"},
        {"N with tilde outside Spanish", 3, "title T\nPI\xC3\x91" "A\n", 2, "not an upper-case letter"},
        {"two words", 0, "title T\nICE CREAM\n", 2, "not an upper-case letter"},
        {"two letters", 0, "title T\nOX\n", 2, "must have 3 to 15 letters"},
        {"sixteen letters", 0, "title T\nABCDEFGHIJKLMNOP\n", 2, "must have 3 to 15 letters"},
        {"twice", 0, "title T\nCAT\n\nCAT\n", 4, "listed twice"},
        {"no ISO-8859-1 form", 0, "title T\nCAT\xE2\x80\x99S\n", 2, "no ISO-8859-1 form"},
        {"title too long", 0, "title " + std::string(128, 'x') + "\n", 1, "1 to 127 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qtools::WordListProblem> problems;
        qtools::readWordTheme(c.text, "x/theme.txt", c.language, problems);
        // Fatal, because the next lines read problems[0]. It also ends the whole test, so the
        // cases after a failing one are not tried.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, c.line);
        // Only a part of the message is asked for, so its remaining words can change without
        // touching this table.
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
    std::vector<qtools::WordListProblem> none;
    // The same letter that was refused above under language 3 is accepted under 4. The theme's
    // name comes from the file name without its folder and extension, so "x/sea.txt" gives "sea",
    // while the title comes from the text.
    qtools::WordTheme spanish = qtools::readWordTheme("title Mar\xC3\xADtimo\nPI\xC3\x91" "A\n", "x/sea.txt", 4, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(spanish.name, "sea");
    // The title is converted like the words: the two UTF-8 bytes C3 AD become the single byte ED.
    EXPECT_EQ(spanish.title, "Mar\xEDtimo");
    EXPECT_EQ(spanish.words, std::vector<std::string>({"PI\xD1" "A"}));
}

TEST(PuzzleWordLists, CluesSpelloutsAndBlockedWordsOutsideTheRulesAreRefused) {
    // Chooses which of the three readers a case goes through, so one table can hold the rules of
    // all of them.
    enum Reader { Clues, Spellouts, Blocked };
    struct Case {
        const char* what;
        Reader reader;
        // The blocklist reader takes no language, so its cases carry -1, which is not passed on.
        int language;
        std::string text;
        int line;
        const char* message;
    };
    // As above, each text breaks a single rule, just past its limit: a clue of 121 characters
    // against 120, answers of 1 and 14 letters against 2 to 13, spell-outs of 3 and 11 against 4
    // to 10. In the école clue the letter c is written \x63, since a plain c would be read as one
    // more digit of the escape before it.
    const Case cases[] = {
        {"no bar", Clues, 0, "CAT a pet\n", 1, "must be `ANSWER | clue`"},
        {"one letter", Clues, 0, "A | The first letter\n", 1, "must have 2 to 13 letters"},
        {"fourteen letters", Clues, 0, "ABCDEFGHIJKLMN | Too long\n", 1, "must have 2 to 13 letters"},
        {"a blank in the answer", Clues, 0, "ICE CREAM | Cold sweet\n", 1, "not an upper-case letter"},
        {"an accent Italian drops", Clues, 2, "CITT\xC3\x80 | Grande paese\n", 1, "not an upper-case letter"},
        {"an empty clue", Clues, 0, "CAT |  \n", 1, "must have 1 to 120 characters"},
        {"a clue too long", Clues, 0, "CAT | " + std::string(121, 'x') + "\n", 1, "must have 1 to 120 characters"},
        {"a second bar", Clues, 0, "CAT | A pet | or two\n", 1, "a second \"|\""},
        {"the answer in its clue", Clues, 0, "CAT | A cat's cousin\n", 1, "holds the answer or its stem"},
        {"the stem in its clue", Clues, 0, "SINGER | One who sings\n", 1, "holds the answer or its stem"},
        {"accents folded", Clues, 1, "ECOLE | L'\xC3\xA9\x63ole du village\n", 1, "holds the answer or its stem"},
        {"an answer twice", Clues, 0, "CAT | A pet\nCAT | Another\n", 2, "listed twice"},
        {"no ISO-8859-1 form", Clues, 0, "CAT | A pet\xE2\x80\x99s name\n", 1, "no ISO-8859-1 form"},
        {"a spell-out of three", Spellouts, 0, "CAT\n", 1, "must have 4 to 10 letters"},
        {"a spell-out of eleven", Spellouts, 0, "ABCDEFGHIJK\n", 1, "must have 4 to 10 letters"},
        {"a German letter in Dutch", Spellouts, 5, "M\xC3\x96WE\n", 1, "not an upper-case letter"},
        {"a spell-out twice", Spellouts, 0, "RATS\nRATS\n", 2, "listed twice"},
        {"a blocked word of two", Blocked, -1, "AB\n", 1, "must have 3 to"},
        {"a lower-case blocked word", Blocked, -1, "abcd\n", 1, "not an upper-case letter"},
        {"a blocked word twice", Blocked, -1, "# de\nABCD\nABCD\n", 3, "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qtools::WordListProblem> problems;
        if (c.reader == Clues) qtools::readClueList(c.text, "x/clues.txt", c.language, problems);
        else if (c.reader == Spellouts) qtools::readSpellouts(c.text, "x/spellouts.txt", c.language, problems);
        else qtools::readBlocklist(c.text, "x/blocklist.txt", problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }

    // Shared by the reader calls that follow, which add their problems to it, so it has to be
    // still empty at the last check for all of them to have passed.
    std::vector<qtools::WordListProblem> none;
    // ART is accepted with "A start of sorts", although "start" ends in those letters: an answer
    // found in the middle of a longer word does not give itself away. The comment line and the
    // blank line add no entry, so three clues are expected from five lines.
    const std::vector<qtools::ClueEntry> clues =
        qtools::readClueList("# animals\n\nCAT | A pet that purrs\nSTRA\xC3\x9F" "E |  Weg in der Stadt \nART | A start of sorts\n",
                             "x/clues.txt", 3, none);
    // front() is evaluated only when the check fails, and then the vector has an element to
    // describe.
    EXPECT_TRUE(none.empty()) << qtools::describeProblem(none.front());
    ASSERT_EQ(clues.size(), 3u);
    EXPECT_EQ(clues[1].answer, "STRA\xDF" "E");
    EXPECT_EQ(clues[1].clue, "Weg in der Stadt") << "blanks round the bar are dropped";
    EXPECT_EQ(qtools::readSpellouts("PI\xC3\x91" "AS\n", "x", 4, none), std::vector<std::string>({"PI\xD1" "AS"}));
    // Letters from several languages pass together here, because the reader is given no language
    // to hold them to.
    EXPECT_EQ(qtools::readBlocklist("M\xC3\x96SE\nSTRA\xC3\x9F" "E\nKUT\n", "x", none), std::vector<std::string>({"M\xD6SE", "STRA\xDF" "E", "KUT"}));
    EXPECT_TRUE(none.empty());

    // A folder without the new sources names each missing file; a language's own blocklist
    // follows the shared one.
    TempDir dir("quorlin-words");
    // "uken" is the folder of language 0. The file streams below are temporaries that close at the
    // end of their statement, so the text is on disk before the lists are read.
    std::filesystem::create_directories(dir / "uken");
    std::ofstream(dir / "uken/pets.txt") << "title Pets\nCAT\n";
    std::ofstream(dir / "uken/blocklist.txt") << "SLAG\n";
    // The folder lacks clues, spell-outs and the shared blocklist. Each becomes a problem of its
    // own and the reading goes on, so the theme and the language's own blocklist still arrive.
    qtools::WordLists lists = qtools::readWordLists(dir.path(), 0);
    std::string missing;
    for (const qtools::WordListProblem& p : lists.problems) missing += qtools::describeProblem(p) + "\n";
    EXPECT_NE(missing.find("uken/clues.txt: is missing"), std::string::npos) << missing;
    EXPECT_NE(missing.find("uken/spellouts.txt: is missing"), std::string::npos);
    // The whole path is searched for, because the language folder has a blocklist.txt too; the
    // file name alone would not tell which of the two was reported.
    EXPECT_NE(missing.find(dir / "blocklist.txt: is missing"), std::string::npos);
    EXPECT_EQ(lists.themes.size(), 1u) << "the clue, spell-out and blocked lists are not themes";
    EXPECT_EQ(lists.blocklist, std::vector<std::string>({"SLAG"}));
    std::ofstream(dir / "blocklist.txt") << "FUCK\n";
    EXPECT_EQ(qtools::readWordLists(dir.path(), 0).blocklist, std::vector<std::string>({"FUCK", "SLAG"}));
    std::vector<qtools::WordListProblem> french;
    // There is no "fr" folder at all: the shared entries still come back, and the one problem
    // names the language's own file.
    EXPECT_EQ(qtools::readBlocklists(dir.path(), 1, french), std::vector<std::string>({"FUCK"}));
    ASSERT_EQ(french.size(), 1u);
    EXPECT_EQ(qtools::describeProblem(french[0]), dir / "fr/blocklist.txt: is missing or cannot be read");
}

// An accented vowel has one spelling here, the plain letter, while the sharp s has two, itself and
// SS. So GRÖßE gives GROßE and GROSSE, and no spelling with its umlaut; a line's own accents have
// to be dropped before it is compared.
TEST(PuzzleBlocklist, EveryEntryInEverySpellingEitherWay) {
    EXPECT_EQ(qtools::blockedSpellings("STRA\xDF" "E"), std::vector<std::string>({"STRA\xDF" "E", "STRASSE"}));
    EXPECT_EQ(qtools::blockedSpellings("M\xD6SE"), std::vector<std::string>({"MOSE"}));
    EXPECT_EQ(qtools::blockedSpellings("GR\xD6\xDF" "E"), std::vector<std::string>({"GRO\xDF" "E", "GROSSE"}));
    EXPECT_EQ(qtools::blockedSpellings("RATS"), std::vector<std::string>({"RATS"}));
    const qtools::Blocklist blocklist({"STRA\xDF" "E", "RATS", "M\xD6SE", "ANUS", "GR\xD6\xDF" "E"});
    EXPECT_TRUE(blocklist.shows("HAUPTSTRASSE"));
    // Read from its end, ESSARTS is STRASSE, the second spelling of the entry written with a sharp
    // s.
    EXPECT_TRUE(blocklist.shows("ESSARTS")) << "backwards";
    EXPECT_TRUE(blocklist.shows("XMOSEX")) << "folded";
    EXPECT_TRUE(blocklist.shows("XM\xD6SEX"));
    EXPECT_TRUE(blocklist.shows("XAN\xDCSX")) << "the line's accents dropped too";
    EXPECT_TRUE(blocklist.shows("GR\xD6\xDF" "E"));
    EXPECT_TRUE(blocklist.shows("GRO\xDF" "E"));
    // PARTS has the letters of RATS but not in a row either way: read back it is STRAP.
    EXPECT_FALSE(blocklist.shows("PARTS"));
    EXPECT_TRUE(blocklist.shows("STAR")) << "RATS backwards";
    // An empty blocklist refuses nothing, which is what the generators get when a test passes {}
    // for it.
    EXPECT_FALSE(qtools::Blocklist().shows("RATS"));
    // The matches overlap: RATS at 0 to 3, STRASSE at 3 to 9 and RATS at 10 to 13. They come in
    // order of position, and the length is that of the spelling found, so 7 for STRASSE though its
    // entry has 6 letters.
    const std::vector<qtools::Blocklist::Match> matches = blocklist.matchesIn("RATSTRASSERATS");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[1].at, 3u);
    EXPECT_EQ(matches[1].length, 7u);
}

// A foreign reading (a word the bank's readers do not read) counts in the filler, but not read
// back inside a word of the puzzle: TURTLE may show TRUT backwards to an American.
TEST(PuzzleBlocklist, AForeignReadingCountsInTheFillerButNotInsideAnAnswer) {
    // The second list names which entries of the first are foreign readings. TRUT stands in both,
    // so it is still blocked as a word of its own and in the filler; only a reading inside an
    // answer is let through.
    const qtools::Blocklist plain({"TRUT", "RATS"}), foreign({"TRUT", "RATS"}, {"TRUT"});
    // The second argument says whether the grid is also read backwards. TURTLE read back is
    // ELTRUT, which ends in TRUT.
    EXPECT_TRUE(plain.refuses("TURTLE", true));
    EXPECT_FALSE(foreign.refuses("TURTLE", true));
    EXPECT_FALSE(foreign.refuses("TURTLE", false));
    EXPECT_TRUE(foreign.refuses("STAR", true)) << "RATS is no foreign reading";
    EXPECT_TRUE(foreign.blocks("TRUT"));
    // TURTLE along cells 0-5, the line read the other way: TRUT against the word.
    const std::vector<std::vector<int>> words = {{0, 1, 2, 3, 4, 5}};
    // The cells run in step with the letters of the line: cell 5 holds E and cell 0 the T that
    // ends ELTRUT. TRUT is then read on cells 3, 2, 1 and 0, all of them inside the word, so the
    // plain list counts it and the foreign one does not.
    const int backwards[] = {5, 4, 3, 2, 1, 0};
    EXPECT_EQ(plain.readingsAlong(backwards, "ELTRUT", words).size(), 1u);
    EXPECT_TRUE(foreign.readingsAlong(backwards, "ELTRUT", words).empty());
    // In the filler it is a reading, and so is one that runs on from the word into the filler.
    const int filler[] = {10, 11, 12, 13};
    EXPECT_EQ(foreign.readingsAlong(filler, "TRUT", words).size(), 1u);
    const int past[] = {2, 1, 0, 6};  // R U T of TURTLE read back, then a T beside it
    // Neither RUTT nor its reverse TTUR shows TRUT, so this line is empty only for want of a
    // blocked word. The next check blocks RUTT itself on the same cells.
    EXPECT_EQ(foreign.readingsAlong(past, "RUTT", {{0, 1, 2, 3, 4, 5}}).size(), 0u) << "no blocked word";
    const qtools::Blocklist rutt({"RUTT"}, {"RUTT"});
    // Cells 2, 1 and 0 lie in the word but cell 6 does not. One cell outside is enough for the
    // reading to count, foreign or not.
    EXPECT_EQ(rutt.readingsAlong(past, "RUTT", words).size(), 1u);
}

TEST(PuzzleBlocklist, AWordIsRefusedOnlyForAReadingOfItsOwn) {
    // A blocked word inside a longer one, read as that word reads, is the word's own letters;
    // read back along it, it is a reading of its own, unless it reads alike both ways.
    const qtools::Blocklist blocklist({"RAPE", "RATS", "KAK", "STRA\xDF" "E", "ANUS"});
    struct Case {
        const char* word;
        bool acrossAndDown, bothWays;  // refused in a grid read so
    };
    // GRAPE is kept because RAPE reads the same way inside it, and RAPE because it is the entry
    // itself is not. STAR is refused only where grids are read backwards, as RATS. KAKI is kept
    // both ways: read back it shows KAK again, the same letters as forwards. Accents are dropped
    // first, so ANÜS counts as ANUS.
    const Case cases[] = {
        {"GRAPE", false, false},    {"RAPE", true, true},       {"STAR", false, true},       {"STARS", false, true},
        {"KAKI", false, false},     {"KAKKERLAK", false, false}, {"STRASSE", true, true},   {"STRA\xDF" "E", true, true},
        {"ESSARTS", false, true},   {"PARTS", false, false},    {"AN\xDCS", true, true},    {"S\xDCNA", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(blocklist.refuses(c.word, false), c.acrossAndDown);
        EXPECT_EQ(blocklist.refuses(c.word, true), c.bothWays);
        // blocks() must agree with refuses() for a grid read across and down only; the word list
        // test at the top relies on it to stand for those puzzles.
        EXPECT_EQ(blocklist.blocks(c.word), c.acrossAndDown);
    }
}

// Each bank difficulty's window of grades, as the generator is asked for it.
struct Window {
    int n;
    // Both ends are included. The tests compare grades with < and >, so the enumerators must stay
    // in order from easiest to hardest, with Beyond marking a puzzle the allowed techniques leave
    // unfinished.
    SudokuGrade lowest, highest;
};
const Window kWindows[] = {
    {6, SudokuGrade::BlockSingles, SudokuGrade::BlockSingles},
    {6, SudokuGrade::Singles, SudokuGrade::Singles},
    {9, SudokuGrade::BlockSingles, SudokuGrade::Singles},
    {9, SudokuGrade::Intersections, SudokuGrade::Intersections},
    {9, SudokuGrade::Advanced, SudokuGrade::Advanced},
};

TEST(PuzzleSudoku, GeneratedGridsHaveOneSolutionAndTheirGrade) {
    for (const Window& w : kWindows) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::to_string(w.n) + " grade " + std::to_string((int)w.highest) + " seed " + std::to_string(seed));
            qtools::SudokuRecord r = qtools::generateSudoku(w.n, w.lowest, w.highest, seed);
            ASSERT_EQ(r.size, w.n);
            // Fatal, since the loop below reads givens and solution side by side; 36 cells for a
            // 6x6 grid, 81 for a 9x9.
            ASSERT_EQ(r.givens.size(), (size_t)(w.n * w.n));
            // A proper puzzle has exactly one solution. The count is made apart from the grading,
            // so a mistake in the techniques cannot hide a puzzle with two.
            EXPECT_EQ(qtools::countSudokuSolutions(w.n, r.givens), 1);
            EXPECT_EQ(qtools::countSudokuSolutions(w.n, r.solution), 1);
            std::vector<std::int8_t> solved;
            // All techniques up to Advanced are allowed here, so the grade tells what the puzzle
            // needs; solved takes the digits they placed.
            SudokuGrade grade = qtools::gradeSudoku(w.n, r.givens, SudokuGrade::Advanced, &solved);
            EXPECT_GE(grade, w.lowest);
            EXPECT_LE(grade, w.highest);
            EXPECT_EQ(solved, r.solution) << "the techniques fill in the solution";
            if (w.lowest > SudokuGrade::BlockSingles) {
                // The puzzle is graded again with the techniques one grade below the window, which
                // must leave it unfinished: an Intersections puzzle may not fall to Singles. The
                // cast relies on the grades being consecutive numbers, and the condition above
                // keeps it from going below BlockSingles.
                EXPECT_EQ(qtools::gradeSudoku(w.n, r.givens, (SudokuGrade)((int)w.lowest - 1)), SudokuGrade::Beyond)
                    << "easier techniques alone do not finish it";
            }
            for (size_t i = 0; i < r.givens.size(); ++i) {
                EXPECT_TRUE(r.givens[i] == 0 || r.givens[i] == r.solution[i]);
                // Cell i is paired with the cell as far from the end: 0 with 80 in a 9x9 grid,
                // while 40 is its own partner. Only the pattern of givens is symmetric, not the
                // digits.
                EXPECT_EQ(r.givens[i] == 0, r.givens[r.givens.size() - 1 - i] == 0) << "givens lie opposite through the centre";
            }
            qtools::SudokuRecord again = qtools::generateSudoku(w.n, w.lowest, w.highest, seed);
            EXPECT_EQ(again.givens, r.givens);
            EXPECT_EQ(again.solution, r.solution);
        }
    }
}

TEST(PuzzleSudoku, TheTechniquesNeverPlaceAWrongDigit) {
    // Puzzles with a few more givens taken away, some no longer unique: whatever the techniques
    // fill in must be the solution's, and a puzzle they finish has that one solution.
    std::mt19937 rng(5);
    // Counts the puzzles still solved after the digging, so that the uniqueness check below is
    // known to have run.
    int finished = 0;
    for (int i = 0; i < 300; ++i) {
        // Every third puzzle is a 6x6 grid, so 100 of the 300 are 6x6 and 200 are 9x9.
        const int n = i % 3 ? 9 : 6;
        qtools::SudokuRecord r = qtools::generateSudoku(n, SudokuGrade::BlockSingles, SudokuGrade::Advanced, 1000 + (std::uint64_t)i);
        std::vector<std::int8_t> puzzle = r.givens;
        // Up to three givens go, since a pick may hit an empty cell or the same cell twice. The
        // generator has a fixed seed and its raw numbers are used, not a library distribution, so
        // the same cells are emptied on every platform.
        for (int k = 0; k < 3; ++k) puzzle[rng() % puzzle.size()] = 0;
        std::vector<std::int8_t> solved;
        SudokuGrade grade = qtools::gradeSudoku(n, puzzle, SudokuGrade::Advanced, &solved);
        for (size_t c = 0; c < puzzle.size(); ++c)
            if (solved[c]) {
                // Taking givens away leaves the old solution valid, even when others join it. A
                // sound technique places only digits shared by all solutions, so each one it
                // places must match the old solution; a different digit means the technique
                // guessed.
                ASSERT_EQ(solved[c], r.solution[c]) << "puzzle " << i << " cell " << c;
            }
        // Finishing by deduction alone proves that there is no second solution, so the independent
        // count must agree.
        if (grade != SudokuGrade::Beyond) {
            ++finished;
            EXPECT_EQ(qtools::countSudokuSolutions(n, puzzle), 1);
        }
    }
    // Without a lower bound the test would also pass for techniques that finish nothing.
    EXPECT_GT(finished, 30);
}

TEST(PuzzleWordsearch, EachDifficultyHasItsGridWordsAndDirections) {
    qtools::WordLists lists = qtools::readWordLists(kWords, 3);
    ASSERT_TRUE(lists.problems.empty());
    // The weights are indexed by ISO-8859-1 byte, so 0xC4 is Ä. Theme words are upper case, which
    // is why 'a' below has weight 0 and is not drawn as filler.
    const qtools::LetterWeights weights = qtools::letterWeights(lists.themes);
    EXPECT_GT(weights[0xC4], 0u) << "German fills with its umlauts too";
    EXPECT_EQ(weights['a'], 0u);
    for (int d = 0; d < 4; ++d) {
        const qtools::WordsearchShape& shape = qtools::wordsearchShape(d);
        for (std::uint64_t seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(d) + " seed " + std::to_string(seed));
            // The seed also picks the theme, so the six seeds of a difficulty try different
            // themes.
            const qtools::WordTheme& theme = lists.themes[seed % lists.themes.size()];
            qtools::WordsearchRecord r = qtools::generateWordsearch(theme, weights, {}, d, seed);
            EXPECT_EQ(r.rows, r.cols);
            EXPECT_TRUE(r.rows == shape.sides[0] || r.rows == shape.sides[1]);
            EXPECT_EQ(r.title, theme.title);
            EXPECT_GE((int)r.words.size(), shape.minWords);
            EXPECT_LE((int)r.words.size(), shape.maxWords);
            std::set<std::pair<int, int>> steps;
            for (size_t i = 0; i < r.words.size(); ++i) {
                const qtools::WordsearchWord& w = r.words[i];
                EXPECT_NE(std::find(theme.words.begin(), theme.words.end(), w.word), theme.words.end());
                if (i) {
                    // Strictly less, so a word listed twice fails as well.
                    EXPECT_LT(r.words[i - 1].word, w.word) << "the list is in alphabetical order";
                }
                // trail holds the cells of all words one after another, and start is where this
                // word's cells begin in it. Its first two cells give the direction: with 12
                // columns, cells 14 and 27 are row 1 column 2 and row 2 column 3, a step of (1,
                // 1).
                int first = r.trail[w.start], second = r.trail[w.start + 1];
                steps.insert({second / r.cols - first / r.cols, second % r.cols - first % r.cols});
            }
            for (const std::pair<int, int>& step : steps) {
                // A difficulty with backwards words may use any direction, so there is nothing
                // left to check for it.
                if (shape.backwards) continue;
                EXPECT_GE(step.second, 0) << "read left to right";
                if (!shape.diagonals) {
                    EXPECT_TRUE(step == std::make_pair(0, 1) || step == std::make_pair(1, 0));
                }
            }
            qtools::WordsearchRecord again = qtools::generateWordsearch(theme, weights, {}, d, seed);
            EXPECT_EQ(again.grid, r.grid);
        }
    }
    qtools::WordTheme tiny{"tiny", "Tiny", {"CAT", "DOG", "COW"}};
    // Three words cannot make a puzzle even at difficulty 0, and the generator throws instead of
    // returning a smaller one.
    EXPECT_THROW(qtools::generateWordsearch(tiny, weights, {}, 0, 1), std::runtime_error);
}

// Every reading of a blocked word (written without accents) in a square Wordsearch, in the eight
// directions and with the grid's accents dropped, that is not its words' own letters: "WORD at
// CELL" for each. A reading inside a longer word that runs the same way is the word's own, and so
// is one against it whose letters read alike both ways.
std::vector<std::string> blockedReadings(const qtools::WordsearchRecord& r, const std::vector<std::string>& blocked) {
    // One side serves for rows and columns, so this works for square grids only.
    const int side = r.rows;
    std::vector<std::string> out;
    for (int cell = 0; cell < side * side; ++cell)
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                // A step of (0, 0) would read the same cell over and over. The other eight steps
                // from every cell cover both ways along each line, so the blocked words need not
                // be reversed.
                if (!dr && !dc) continue;
                for (const std::string& word : blocked) {
                    std::vector<int> cells;
                    // A cell is kept only when it lies in the grid and its plain letter matches.
                    // The walk goes on after a mismatch, and the size check below then finds fewer
                    // cells than letters and drops the reading.
                    for (int k = 0, row = cell / side, col = cell % side; k < (int)word.size(); ++k, row += dr, col += dc)
                        if (row >= 0 && row < side && col >= 0 && col < side && qtools::baseLetter((unsigned char)r.grid[(size_t)(row * side + col)]) == word[(size_t)k])
                            cells.push_back(row * side + col);
                    if (cells.size() != word.size()) continue;
                    const bool palindrome = std::equal(word.begin(), word.end(), word.rbegin());
                    bool own = false;
                    for (const qtools::WordsearchWord& w : r.words) {
                        const std::vector<int> trail(r.trail.begin() + w.start, r.trail.begin() + w.end + 1);
                        std::vector<int> back(cells.rbegin(), cells.rend());
                        // The word must be longer than the reading, so a blocked word placed as an
                        // answer itself is still reported. A palindrome may match in reverse: KAKI
                        // on cells 3 to 6 excuses KAK read on 5, 4, 3, because turned round those
                        // are its own first three cells.
                        own = own || (trail.size() > cells.size() &&
                                      (std::search(trail.begin(), trail.end(), cells.begin(), cells.end()) != trail.end() ||
                                       (palindrome && std::search(trail.begin(), trail.end(), back.begin(), back.end()) != trail.end())));
                    }
                    if (!own) out.push_back(word + " at " + std::to_string(cell));
                }
            }
    return out;
}

// Every line of a square grid in the eight directions, as text.
std::vector<std::string> readings(const std::string& grid, int side) {
    std::vector<std::string> out;
    // Four directions are enough, as each line is also added reversed.
    const int steps[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (const auto& step : steps)
        for (int cell = 0; cell < side * side; ++cell) {
            // The cell one step back. If it lies in the grid, this cell is in the middle of a line
            // that starts elsewhere, so each line is taken once, from its first cell: a grid of
            // side 10 has 10 rows, 10 columns and 19 diagonals each way, 58 lines in all.
            const int pr = cell / side - step[0], pc = cell % side - step[1];
            if (pr >= 0 && pr < side && pc >= 0 && pc < side) continue;
            std::string line;
            for (int r = cell / side, c = cell % side; r >= 0 && r < side && c >= 0 && c < side; r += step[0], c += step[1])
                line += grid[(size_t)(r * side + c)];
            // Each line is followed at once by its reverse, so even places in the result hold
            // lines as they run and odd places hold them read back. The strides in the blocklist
            // test below count on this.
            out.push_back(line);
            out.emplace_back(line.rbegin(), line.rend());
        }
    return out;
}

// Blocked words are drawn out of a Wordsearch's filler, read as a player reads it: words picked
// from a grid's own readings, and in a German grid the readings that hold an umlaut, written
// without it. A blocklist the grid does not show changes nothing.
TEST(PuzzleWordsearch, BlockedWordsAreDrawnOutOfTheFiller) {
    // The cast is needed where char is signed: there the byte C4 is a negative number and would
    // not equal 0xC4.
    auto umlaut = [](char c) { return (unsigned char)c == 0xC4 || (unsigned char)c == 0xD6 || (unsigned char)c == 0xDC; };
    struct Case {
        const char* what;
        int language;
        // Makes the blocklist from the readings of the grid that was generated without one, so the
        // entries are known to be in that grid.
        std::function<std::vector<std::string>(const std::vector<std::string>& lines)> blocked;
    };
    const Case cases[] = {
        // Four letters of every third line, read one way or the other, three of every fourth,
        // and the short diagonals across the corners.
        {"the grid's readings", 0,
         [](const std::vector<std::string>& lines) {
             std::vector<std::string> blocked;
             // Lines come in pairs with their reverse, so a stride of 6 moves on three lines. From
             // ABCDEFGH the four letters after the first are taken, BCDE.
             for (size_t i = 0; i < lines.size(); i += 6)
                 if (lines[i].size() >= 6) blocked.push_back(lines[i].substr(1, 4));
             // A stride of 8 moves on four lines, starting with the second; ABCDEFGH gives CDE.
             for (size_t i = 2; i < lines.size(); i += 8)
                 if (lines[i].size() >= 5) blocked.push_back(lines[i].substr(2, 3));
             for (const std::string& line : lines)
                 if (line.size() == 3) blocked.push_back(line);
             return blocked;
         }},
        // Every three letters of the lines that hold an umlaut, written without it.
        {"the readings with an umlaut, written without it", 3,
         [&](const std::vector<std::string>& lines) {
             std::vector<std::string> blocked;
             // Each line is cut into threes from its start, with a shorter rest left out. Only the
             // pieces with an umlaut are blocked, in their plain spelling, so a generator that
             // compared the grid's letters as they stand would miss all of them.
             for (const std::string& line : lines)
                 for (size_t at = 0; at + 3 <= line.size(); at += 3)
                     if (std::any_of(line.begin() + (long)at, line.begin() + (long)at + 3, umlaut))
                         blocked.push_back(qtools::readingLetters(line.substr(at, 3)));
             return blocked;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qtools::WordLists lists = qtools::readWordLists(kWords, c.language);
        // The theme is picked below with a remainder by the number of themes, which must not be
        // zero.
        ASSERT_FALSE(lists.themes.empty());
        const qtools::LetterWeights weights = qtools::letterWeights(lists.themes);
        int changed = 0;
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            // Seeds 1 to 6 give difficulties 1, 2, 3, 0, 1 and 2, so each difficulty is tried.
            const int d = (int)seed % 4;
            const qtools::WordTheme& theme = lists.themes[seed % lists.themes.size()];
            const qtools::WordsearchRecord plain = qtools::generateWordsearch(theme, weights, {}, d, seed);
            const std::vector<std::string> blocked = c.blocked(readings(plain.grid, plain.rows));
            ASSERT_FALSE(blocked.empty());
            // Theme, weights, difficulty and seed are those of the plain grid, so any difference
            // comes from the blocklist alone.
            const qtools::WordsearchRecord mended = qtools::generateWordsearch(theme, weights, qtools::Blocklist(blocked), d, seed);
            changed += mended.grid != plain.grid;
            // Compared with an empty list rather than tested for emptiness, so that a failure
            // prints the word and cell of each reading left.
            EXPECT_EQ(blockedReadings(mended, blocked), std::vector<std::string>());
            // With nothing to mend, the generator may not take a single extra random number on
            // account of the blocklist, or the grid would come out different.
            EXPECT_EQ(qtools::generateWordsearch(theme, weights, qtools::Blocklist({"QQQQ"}), d, seed).grid, plain.grid);
        }
        // Every one of the six grids had to change, since each blocklist was taken from the very
        // grid it is used against.
        EXPECT_EQ(changed, 6);
    }
}

// A theme whose GRAPE shows RAPE as it reads and STAR shows RATS read back, both blocked, and
// PEAR blocked as itself. Read both ways a Wordsearch keeps GRAPE and drops STAR and PEAR;
// read across and down the Fitword and the Crossword keep GRAPE and STAR and drop PEAR.
TEST(PuzzleBlocklist, EachPuzzleKeepsTheWordsThatShowABlockedOneOnlyAsTheyRead) {
    const qtools::WordTheme theme{"food", "Food", {"GRAPE", "STAR", "PEAR", "APPLE", "BANANA", "ORANGE", "LEMON", "CHERRY", "PLUM",
                                                   "PEACH", "MELON", "MANGO", "CARROT", "POTATO", "TOMATO", "ONION", "GARLIC", "CABBAGE",
                                                   "LETTUCE", "SPINACH", "BEANS", "BREAD", "CHEESE", "BUTTER", "RICE", "PASTA", "SOUP",
                                                   "HONEY", "COOKIE"}};
    std::vector<qtools::ClueEntry> clues;
    // The number is the size before the entry is added, so the clues are distinct and none holds
    // its answer.
    for (const std::string& w : theme.words) clues.push_back({w, "Clue " + std::to_string(clues.size())});
    const std::vector<std::string> blocked = {"RAPE", "RATS", "PEAR"};
    const qtools::Blocklist blocklist(blocked);
    const qtools::LetterWeights weights = qtools::letterWeights({theme});
    // Collected over all seeds, because a single grid need not use a given word. A count of 1 then
    // means that some grid used it, and 0 that none of the twelve did.
    std::set<std::string> wordsearch, fitword, crossword;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const qtools::WordsearchRecord ws = qtools::generateWordsearch(theme, weights, blocklist, 3, seed);
        EXPECT_EQ(blockedReadings(ws, blocked), std::vector<std::string>());
        for (const qtools::WordsearchWord& w : ws.words) wordsearch.insert(w.word);
        // The loop runs over a member of the returned record, and binding to that member keeps the
        // whole temporary record alive until the loop ends. A function call on the record in
        // between would not do so.
        for (const qtools::FitwordWord& w : qtools::generateFitword(theme, {}, blocklist, 1, false, seed).words) fitword.insert(w.word);
        for (const qtools::CrosswordWord& w : qtools::generateCrossword(clues, {}, blocklist, 1, false, seed).words) crossword.insert(w.word);
    }
    EXPECT_EQ(wordsearch.count("GRAPE"), 1u);
    EXPECT_EQ(wordsearch.count("STAR") + wordsearch.count("PEAR"), 0u);
    for (const std::set<std::string>* across : {&fitword, &crossword}) {
        // A set counts a word as 0 or 1, so a sum of 2 needs both words.
        EXPECT_EQ(across->count("GRAPE") + across->count("STAR"), 2u);
        EXPECT_EQ(across->count("PEAR"), 0u);
    }
}

// Fixture sources from the disc's themes: clues, spell-outs, all made of the themes' words.
struct WordFixture {
    std::vector<qtools::WordTheme> themes;
    std::vector<qtools::ClueEntry> clues;
    std::vector<std::string> spellouts;
};
// The themes' words stand in for real clues and spell-outs, so the grid tests do not depend on how
// many of those the disc has or how they are worded.
WordFixture wordFixture(int language) {
    WordFixture f;
    f.themes = qtools::readWordLists(kWords, language).themes;
    std::set<std::string> seen;
    for (const qtools::WordTheme& t : f.themes)
        for (const std::string& w : t.words)
            if (seen.insert(w).second) {
                // Letters are one byte each after reading, so size() counts letters with accents
                // too. A word found in two themes gets one clue, as the set lets only its first
                // appearance through.
                if (w.size() <= qtools::kMaxAnswerLetters) f.clues.push_back({w, "Clue " + std::to_string(f.clues.size())});
                // The same 4 to 10 letters that the spell-out reader demands.
                if (w.size() >= 4 && w.size() <= 10) f.spellouts.push_back(w);
            }
    return f;
}

// Checks the shared shape of both word grids: each word's letters where the others say, each run
// of letters a word, and every word crossing another.
void expectCrossingGrid(int rows, int cols, const std::vector<std::tuple<int, bool, std::string>>& words) {
    // A zero byte marks a cell without a letter. Start cells are counted from 0 here; callers
    // whose records count from 1 have to subtract first.
    std::string letters((size_t)(rows * cols), '\0');
    std::vector<int> cover(letters.size(), 0);
    for (const auto& [start, down, word] : words)
        for (size_t i = 0; i < word.size(); ++i) {
            const size_t cell = (size_t)start + i * (down ? (size_t)cols : 1);
            // A fatal check needs a function that returns void, and it leaves only this function:
            // the calling test goes on with its own checks.
            ASSERT_LT(cell, letters.size());
            // The first word to reach a cell sets its letter, and any later word must agree with
            // it there.
            EXPECT_TRUE(!letters[cell] || letters[cell] == word[i]);
            letters[cell] = word[i];
            ++cover[cell];
        }
    int runs = 0;
    for (int cell = 0; cell < rows * cols; ++cell)
        for (bool down : {false, true}) {
            const int step = down ? cols : 1;
            const bool first = down ? cell / cols == 0 : cell % cols == 0;
            const bool last = down ? cell / cols == rows - 1 : cell % cols == cols - 1;
            // A run starts at a letter with no letter before it and another after it; in the row
            // .CAT. that is cell 1. Single letters are skipped, as they belong to a word that only
            // crosses this direction.
            if (!letters[(size_t)cell] || (!first && letters[(size_t)(cell - step)]) || last || !letters[(size_t)(cell + step)]) continue;
            ++runs;
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const auto& w) { return std::get<0>(w) == cell && std::get<1>(w) == down; }))
                << "a run that is no word at cell " << cell;
        }
    // Each run was matched to a word that starts there, so equal numbers also mean that each word
    // has a run of its own.
    EXPECT_EQ(runs, (int)words.size());
    for (const auto& [start, down, word] : words) {
        bool crossed = false;
        // A cell covered more than once is a crossing. This asks for one crossing per word and
        // does not prove that the whole grid hangs together.
        for (size_t i = 0; i < word.size(); ++i) crossed |= cover[(size_t)start + i * (down ? (size_t)cols : 1)] > 1;
        EXPECT_TRUE(crossed) << word;
    }
}

TEST(PuzzleWordGrids, FitwordsKeepTheScreensLimitsAndHaveOneSolution) {
    const WordFixture f = wordFixture(3);
    const qtools::Blocklist blocklist({"RAUM"});
    for (int d = 0; d < 4; ++d)
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(d) + " seed " + std::to_string(seed));
            const qtools::WordTheme& theme = f.themes[seed % f.themes.size()];
            // Odd seeds ask for a spell-out and even ones for none, so both forms are seen at each
            // difficulty.
            const qtools::FitwordRecord r = qtools::generateFitword(theme, f.spellouts, blocklist, d, seed % 2, seed);
            EXPECT_LE(r.cols, qtools::kFitwordMaxCols);
            EXPECT_LE(r.rows, qtools::kFitwordMaxRows);
            EXPECT_LE(r.rows * r.cols, qtools::kFitwordMaxCells);
            EXPECT_EQ(r.title, theme.title);
            std::vector<std::tuple<int, bool, std::string>> words;
            for (size_t i = 0; i < r.words.size(); ++i) {
                const qtools::FitwordWord& w = r.words[i];
                // Fitword start cells count from 1, so they are brought to 0 for the shared check.
                // Crossword start cells already count from 0.
                words.emplace_back(w.startCell - 1, w.down, w.word);
                EXPECT_NE(std::find(theme.words.begin(), theme.words.end(), w.word), theme.words.end());
                EXPECT_FALSE(blocklist.refuses(w.word, false));
                // The record keeps the length beside the word, and the two must not drift apart.
                EXPECT_EQ(w.length, w.word.size());
                if (i) {
                    EXPECT_LE(r.words[i - 1].word.size(), w.word.size()) << "listed by length";
                }
            }
            expectCrossingGrid(r.rows, r.cols, words);
            // A Fitword gives no clues, only its word list, so a second way to place the words
            // would leave the player unable to tell which is meant.
            EXPECT_EQ(qtools::countFitwordSolutions(r), 1);
            qtools::WordGrid grid{r.rows, r.cols, {}};
            // The grid is rebuilt from the record and not taken from the generator, so the grading
            // judges what will be stored. With 12 columns, start 17 is row 1, column 5.
            for (const auto& [start, down, word] : words) grid.words.push_back({start / r.cols, start % r.cols, down, word});
            if (d == 0) {
                // Difficulty 0 is held to a number of words and not to a score; the other three
                // must score as the difficulty asked for.
                EXPECT_GE(grid.wordsWithOwnLetter(), qtools::kFitwordDealt);
            } else {
                EXPECT_EQ(qtools::difficultyOfScore(qtools::wordGridScore(grid)), d);
            }
            EXPECT_EQ(r.spellout.has_value(), seed % 2 == 1);
            if (r.spellout) {
                std::string spelled;
                // Spell-out cells count from 1 like the start cells, hence the 1 taken off. Read
                // in order, their letters must give the hidden word, and the set below shows that
                // no cell is used twice.
                for (std::uint8_t cell : r.spellout->cells) spelled += grid.letters()[(size_t)cell - 1];
                EXPECT_EQ(spelled, r.spellout->word);
                EXPECT_EQ(std::set<std::uint8_t>(r.spellout->cells.begin(), r.spellout->cells.end()).size(), r.spellout->cells.size());
            }
            // Comparing the written bytes covers every stored field at once, including any that
            // the checks above leave out.
            EXPECT_EQ(qtools::writePuzzleRecord(qtools::generateFitword(theme, f.spellouts, blocklist, d, seed % 2, seed)),
                      qtools::writePuzzleRecord(r));
        }
}

TEST(PuzzleWordGrids, CrosswordsKeepTheScreensLimitsAndNumberTheirClues) {
    const WordFixture f = wordFixture(4);
    const qtools::Blocklist blocklist({"ROSA"});
    for (int d = 0; d < 4; ++d)
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(d) + " seed " + std::to_string(seed));
            const qtools::CrosswordRecord r = qtools::generateCrossword(f.clues, f.spellouts, blocklist, d, true, seed);
            EXPECT_LE(r.cols, qtools::kCrosswordMaxSide);
            EXPECT_LE(r.rows, qtools::kCrosswordMaxSide);
            // The grid has to fit the saved state as well as the screen: cells, words and 6 more
            // together, so a 10 by 10 grid with 20 words takes 126.
            EXPECT_LE(r.rows * r.cols + (int)r.words.size() + 6, qtools::kSavedStateBytes);
            std::vector<std::tuple<int, bool, std::string>> words;
            for (size_t i = 0; i < r.words.size(); ++i) {
                const qtools::CrosswordWord& w = r.words[i];
                words.emplace_back(w.startCell, w.down, w.word);
                auto entry = std::find_if(f.clues.begin(), f.clues.end(), [&](const qtools::ClueEntry& c) { return c.answer == w.word; });
                // Fatal, because the clue is read through this iterator on the next line.
                ASSERT_NE(entry, f.clues.end());
                EXPECT_EQ(w.clue, entry->clue);
                EXPECT_FALSE(blocklist.refuses(w.word, false));
                if (i) {
                    const qtools::CrosswordWord& before = r.words[i - 1];
                    // Where an across and a down word share their first cell, the across word
                    // comes first. Two words with the same cell and direction would fail.
                    EXPECT_TRUE(before.startCell < w.startCell || (before.startCell == w.startCell && !before.down && w.down))
                        << "by first cell, across first";
                }
                for (size_t k = 0; k < w.word.size(); ++k) {
                    // Each cell points back to its words, with one index and letter for across and
                    // another for down. For a down word from cell 12 in 10 columns, letter 2 is at
                    // 12 + 2 * 10 = 32, and that cell must name this word and the 2.
                    const qtools::CrosswordCell& cell = r.cells[w.startCell + k * (w.down ? r.cols : 1)];
                    EXPECT_EQ(w.down ? cell.wordIndexD : cell.wordIndexA, i);
                    EXPECT_EQ(w.down ? cell.wordLetterD : cell.wordLetterA, k);
                }
            }
            EXPECT_TRUE(std::any_of(r.words.begin(), r.words.end(), [](const qtools::CrosswordWord& w) { return !w.down; }));
            expectCrossingGrid(r.rows, r.cols, words);
            qtools::WordGrid grid{r.rows, r.cols, {}};
            for (const auto& [start, down, word] : words) grid.words.push_back({start / r.cols, start % r.cols, down, word});
            if (d == 0) {
                EXPECT_GE(grid.wordsWithOwnLetter(), qtools::kCrosswordDealt);
            } else {
                EXPECT_EQ(qtools::difficultyOfScore(qtools::wordGridScore(grid)), d);
            }
            ASSERT_TRUE(r.spellout.has_value());
            EXPECT_GE(r.spellout->word.size(), d == 3 ? 6u : d == 2 ? 5u : 4u) << "longer hidden words for harder puzzles";
            EXPECT_EQ(qtools::writePuzzleRecord(qtools::generateCrossword(f.clues, f.spellouts, blocklist, d, true, seed)),
                      qtools::writePuzzleRecord(r));
        }
    // Two words cannot make a difficulty 3 grid, and the generator says so with an exception
    // rather than an easier puzzle.
    EXPECT_THROW(qtools::generateCrossword({{"CAT", "A pet"}, {"TAR", "Pitch"}}, {}, {}, 3, false, 1), std::runtime_error);
}

TEST(PuzzleWordGrids, TheSolverCountsSwappableWords) {
    // TEA and TOY both hang from a T of TOTAL: either can take either place.
    qtools::FitwordRecord r;
    r.rows = 3;
    r.cols = 5;
    // Start cells count from 1: TOTAL lies along the top row, and the two down words hang from
    // cells 1 and 3, which both hold a T.
    r.words = {{1, true, 3, "TEA", "", "TEA"}, {3, true, 3, "TOY", "", "TOY"}, {1, false, 5, "TOTAL", "", "TOTAL"}};
    EXPECT_EQ(qtools::countFitwordSolutions(r), 2);
    // The second argument caps the count, so a caller who only needs to know whether there is a
    // solution can stop early.
    EXPECT_EQ(qtools::countFitwordSolutions(r, 1), 1);
    r.words[1].word = "TOP";  // still only its T in common with TOTAL
    EXPECT_EQ(qtools::countFitwordSolutions(r), 2);
    r.words[2].word = "TOXAL";  // TOP's T becomes an X: no way to place both
    // The place at cell 3 now needs a word starting with X, and neither TEA nor TOP does.
    EXPECT_EQ(qtools::countFitwordSolutions(r), 0);
    r.words[1].word = "XOP";
    // XOP fits only under the X, which leaves TEA the place at cell 1.
    EXPECT_EQ(qtools::countFitwordSolutions(r), 1);
}

TEST(PuzzleWordGrids, TheFitwordListLaysOutAsTheGameDoes) {
    // One word of each length 3 to 9: 3, 4, 5 side by side, 6 and 7 in a second row 12 below,
    // 8 in a third, 9 in a fourth only 6 below; a group is a heading and its words, 12 a line.
    EXPECT_EQ(qtools::fitwordListBottom({3, 4, 5, 6, 7, 8, 9}, true), 72 + 126);
    // The flag only moves the top of the list, from 72 up to 52; the height stays 126.
    EXPECT_EQ(qtools::fitwordListBottom({3, 4, 5, 6, 7, 8, 9}, false), 52 + 126);
    // Five words of one length make a single group: a heading and five lines, 6 * 12 = 72.
    EXPECT_EQ(qtools::fitwordListBottom({4, 4, 4, 4, 4}, true), 72 + 72);
    // Each of these lengths has a row of its own, 24 high with 6 of spacing, so 3 * 30 = 90; the
    // empty groups for shorter words add nothing.
    EXPECT_EQ(qtools::fitwordListBottom({10, 11, 12}, true), 72 + 3 * 30);
}

TEST(PuzzleBanks, IdsLanguagesAndCounts) {
    qtools::PuzzleGenOptions options;
    options.count = 4;
    // Difficulty 0 has a count of its own. Here it gets 2 puzzles and the other three get 4 each,
    // so each kind comes to 2 + 3 * 4 = 14.
    options.easyCount = 2;
    std::vector<qtools::BankPuzzle> sudoku = qtools::generateSudokuPuzzles(options);
    ASSERT_EQ(sudoku.size(), 14u);
    for (const qtools::BankPuzzle& p : sudoku) {
        EXPECT_EQ(p.language, qtools::kAnyLanguage);
        // The subtraction is unsigned, so an id below the first one wraps round to a huge number.
        // The single comparison therefore checks both ends of the range.
        EXPECT_EQ(p.id - qtools::firstPuzzleId(qtools::PuzzleKind::Sudoku, p.difficulty) < (std::uint32_t)(p.difficulty ? 4 : 2), true);
        int n = std::get<qtools::SudokuRecord>(p.record).size;
        EXPECT_TRUE(n == 9 || p.difficulty <= 1) << "6x6 only at difficulties 0 and 1";
        if (p.difficulty == 0) {
            EXPECT_EQ(n, 6);
        }
    }
    // The last difficulty has room for 125 ids, 1875 to 1999. That is why a count of 126 is
    // refused at the end of this test.
    EXPECT_EQ(qtools::firstPuzzleId(qtools::PuzzleKind::Sudoku, 3) + 124, 1999u);

    std::vector<qtools::BankPuzzle> words = qtools::generateWordsearchPuzzles(qtools::readWordLists(kWords, 5), options);
    ASSERT_EQ(words.size(), 14u);
    std::set<std::string> titles;
    for (const qtools::BankPuzzle& p : words) {
        EXPECT_EQ(p.language, 5);
        EXPECT_GE(p.id, 500u);
        EXPECT_LT(p.id, 1000u);
        titles.insert(std::get<qtools::WordsearchRecord>(p.record).title);
    }
    EXPECT_GE(titles.size(), 4u) << "themes are taken in turn";

    const qtools::WordLists dutch = qtools::readWordLists(kWords, 5);
    std::vector<qtools::BankPuzzle> fitwords = qtools::generateFitwordPuzzles(dutch, options);
    std::vector<qtools::BankPuzzle> crosswords = qtools::generateCrosswordPuzzles(dutch, options);
    ASSERT_EQ(fitwords.size(), 14u);
    ASSERT_EQ(crosswords.size(), 14u);
    int spellouts = 0;
    // The lists are visited by address, so the loop can tell which kind it is in and pick the
    // matching record type; std::get would throw for the wrong one.
    for (const std::vector<qtools::BankPuzzle>* kind : {&fitwords, &crosswords})
        for (const qtools::BankPuzzle& p : *kind) {
            const bool fitword = kind == &fitwords;
            EXPECT_EQ(p.language, 5);
            EXPECT_EQ(p.id - qtools::firstPuzzleId(fitword ? qtools::PuzzleKind::Fitword : qtools::PuzzleKind::Crossword, p.difficulty) <
                          (std::uint32_t)(p.difficulty ? 4 : 2),
                      true);
            spellouts += fitword ? std::get<qtools::FitwordRecord>(p.record).spellout.has_value()
                                 : std::get<qtools::CrosswordRecord>(p.record).spellout.has_value();
        }
    // For each kind, 3 of the 4 puzzles at each of three difficulties carry a spell-out, and both
    // of the 2 easy ones: 3 * 3 + 2 = 11, and 22 for the two kinds.
    EXPECT_EQ(spellouts, 2 * (3 * 3 + 2)) << "two puzzles in three";

    options.count = 126;
    EXPECT_THROW(qtools::generatePuzzleBanks(kWords, options), std::invalid_argument);
}

// The texts sit at the edge of what a count can hold: 255 is the most for one byte and 65535 for
// two. A longer text has to be refused, as a count that wrapped round would make a reader lose its
// place in the bank.
TEST(PuzzleBanks, TheWriterRefusesWhatTheFormatCannotHold) {
    qtools::WordsearchRecord long_title;
    long_title.title = std::string(256, 'T');
    EXPECT_THROW(qtools::writePuzzleBank({{1, 0, 1, long_title}}), std::invalid_argument);
    qtools::CrosswordRecord long_clue;
    long_clue.words.push_back({0, false, std::string(65536, 'c'), "A"});
    EXPECT_THROW(qtools::writePuzzleBank({{1, 0, 1, long_clue}}), std::invalid_argument);
    long_clue.words[0].clue.resize(65535);
    // The record is no playable crossword, yet it is accepted: the writer checks only that the
    // values fit, and the puzzle's rules are left to puzzlecheck.
    EXPECT_NO_THROW(qtools::writePuzzleBank({{1, 0, 1, long_clue}}));
}

TEST(PuzzleGenProgram, SameSeedSameBytesAndPuzzlecheckAgrees) {
    TempDir dir("quorlin-puzzlegen");
    std::string out;
    ASSERT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " " + kWords + " " + (dir / "a"), out, dir), 0) << out;
    // These are the defaults spelled out, so comparing a with b tests both that two runs agree and
    // that the defaults are seed 1, count 30 and easy count 15.
    ASSERT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --seed 1 --count 30 --easy-count 15 " + kWords + " " + (dir / "b"), out, dir), 0) << out;
    ASSERT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --seed 2 --count 20 --easy-count 10 " + kWords + " " + (dir / "c"), out, dir), 0) << out;
    std::string banks;
    for (const qtools::GameLanguage& language : qtools::kGameLanguages) {
        std::string name = std::string("/puz_") + language.code + ".lql";
        std::string a = read(dir / ("a" + name));
        // Two banks that could not be read would both be empty and so equal; the size check rules
        // that out first.
        ASSERT_GT(a.size(), 10000u) << name;
        EXPECT_EQ(a, read(dir / ("b" + name))) << name;
        EXPECT_NE(a, read(dir / ("c" + name))) << name;
        banks += " " + (dir / ("c" + name));
    }
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + banks, out, dir), 0) << out;
    // Four kinds of 10 easy and 3 * 20 other puzzles: 4 * 70 = 280.
    EXPECT_NE(out.find("puz_de.lql: 280 puzzles, all good\n"), std::string::npos) << out;

    // A bank with one puzzle too few at difficulty 3, named under another language.
    std::filesystem::copy_file(dir / "c/puz_fr.lql", dir / "bank.lql");
    // The bank has 20 puzzles at difficulty 3, so a minimum of 21 fails by one. Exit code 1 means
    // a bank broke a rule; 2, as below for an unknown language, means the command itself was
    // wrong.
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + " --language fr --min-count 21 " + (dir / "bank.lql"), out, dir), 1);
    EXPECT_NE(out.find("bank.lql: 20 Sudoku puzzles at difficulty 3, fewer than 21\n"), std::string::npos) << out;
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + " --language xx " + (dir / "bank.lql"), out, dir), 2);
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLECHECK) + " --help", out, dir), 0);
    EXPECT_NE(out.find("usage: puzzlecheck"), std::string::npos);
}

TEST(PuzzleGenProgram, MkdiscHoldsEveryBankToTheChecker) {
    TempDir dir("quorlin-mkdisc");
    std::filesystem::create_directories(dir / "sources");
    std::filesystem::copy(kWords, dir / "sources/words", std::filesystem::copy_options::recursive);
    // A checker that fails every bank with one rule.
    const std::string failing = dir / "failing-check";
    // The script goes through its arguments and complains about those ending in .lql, so any
    // options passed along are ignored. The stream closes at the end of the statement, which
    // leaves the script complete and no longer open for writing when it is run.
    std::ofstream(failing) << "#!/bin/sh\nfor bank; do case $bank in *.lql) echo \"$bank: puzzle 3 (Crossword, difficulty 1): the word "
                              "CAT crosses no other word\";; esac; done\nexit 1\n";
    // A newly written file is not executable, and mkdisc has to be able to start it.
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    std::string mkdisc = QUORLIN_MKDISC;
#ifdef QUORLIN_ASAN
    // A variable set in front of a command applies to that command and what it starts.
    // print_suppressions=0 keeps the leak checker's own summary out of the output.
    mkdisc = "LSAN_OPTIONS=suppressions=" QUORLIN_LSAN_SUPPRESSIONS ":print_suppressions=0 " + mkdisc;
#endif
    // The sources hold the words alone, so the other files fail; the banks are made and checked.
    std::string out;
    EXPECT_EQ(run(mkdisc + " --puzzle-check " + failing + " " + (dir / "sources") + " " + (dir / "disc"), out, dir), 1);
    EXPECT_NE(out.find("mkdisc: " + (dir / "disc/wii/puz_de.lql") + ": puzzle 3 (Crossword, difficulty 1): the word CAT crosses no other word\n"),
              std::string::npos) << out;
    // A bank that fails the checker must not stay on the disc, so mkdisc deletes it after passing
    // on the checker's lines; the loop below looks for leftovers in every language.
    EXPECT_NE(out.find("mkdisc: error: " + (dir / "disc/wii/puz_de.lql") + " breaks the rules above and is removed\n"), std::string::npos);
    for (const qtools::GameLanguage& language : qtools::kGameLanguages)
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string("disc/wii/puz_") + language.code + ".lql"))) << language.code;

    // The exit code is not looked at, because the other sources are still absent and mkdisc fails
    // for them. Only the banks' own lines and files count here.
    run(mkdisc + " --puzzle-check " QUORLIN_PUZZLECHECK " " + (dir / "sources") + " " + (dir / "disc"), out, dir);
    // The counts are listed by difficulty, the easy one first: 15 and three times 30, as puzzlegen
    // makes by default.
    EXPECT_NE(out.find("mkdisc: " + (dir / "disc/wii/puz_de.lql") + ": Crossword 15/30/30/30, Wordsearch 15/30/30/30, "
                       "Fitword 15/30/30/30, Sudoku 15/30/30/30; spell-outs "),
              std::string::npos) << out;
    EXPECT_EQ(out.find("breaks the rules"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "disc/wii/puz_de.lql"));
}

TEST(PuzzleGenProgram, RefusesBadListsAndOptions) {
    TempDir dir("quorlin-puzzlegen");
    std::string out;
    // The lists are copied first, because the next line spoils one of them and the disc's own
    // sources must stay as they are.
    std::filesystem::copy(kWords, dir / "words", std::filesystem::copy_options::recursive);
    // One lower-case word in one language is enough to fail the whole run, and the languages
    // without a problem are not written either.
    std::ofstream(dir / "words/nl/animals.txt", std::ios::app) << "kat\n";
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " " + (dir / "words") + " " + (dir / "out"), out, dir), 1);
    EXPECT_NE(out.find("words/nl/animals.txt:"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "nothing is written";
    // 200 is more than a difficulty's ids can number. This is a fault in the options, so the exit
    // code is 2 and not the 1 given for a bad list.
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --count 200 " + kWords + " " + (dir / "out"), out, dir), 2);
    EXPECT_EQ(run(std::string(QUORLIN_PUZZLEGEN) + " --help", out, dir), 0);
    EXPECT_NE(out.find("usage: puzzlegen"), std::string::npos);
}

} // namespace
