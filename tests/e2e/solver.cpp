// The steps that solve or go wrong in the running puzzle (see solver.h).
#include "solver.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <mutex>
#include <sstream>

#include "framework/lfont.h"
#include "qlcrossword.h"
#include "qlfitwordwidget.h"
#include "qlgametypes.h"
#include "qlkeyboard.h"
#include "qlpuzzlebank.h"
#include "qlresourcemanager.h"
#include "qlspritehelp.h"
#include "sdk/host.h"
#include "tarko/platform/lplatform.h"

using namespace Tarko_lib;

namespace e2e {

namespace {

constexpr float kDisplayWidth = 640.0f, kDisplayHeight = 480.0f;
// Every puzzle screen's intro panel: its CONTINUE button.
constexpr int kContinueX = 320, kContinueY = 267;

// What the log says runs.
struct Running {
    std::string kind;  // "sudoku", "wordsearch", "fitword", "crossword"
    int id = -1;
    int language = 0;
    int gameMode = 0;
    bool introShown = true;
    bool resumed = false;
    bool anagram = false;
    std::string anagramLine;  // the "Anagram on screen:" line's keys
    // Fast and Fun deals a puzzle nearly done, all else locked: the cells (Sudoku) or words
    // (Fitword, Crossword) it left open, from its "Fast and Fun deal: open ..." line.
    bool dealt = false;
    std::vector<int> open;
    bool isOpen(int i) const { return !dealt || std::find(open.begin(), open.end(), i) != open.end(); }
};

size_t lastOf(const std::string& text, const std::string& what, size_t from = 0) {
    const size_t at = text.rfind(what);
    return at == std::string::npos || at < from ? std::string::npos : at;
}

std::string lineAt(const std::string& text, size_t at) {
    const size_t end = text.find('\n', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool readLog(const std::string& log, Running* run, std::string* error) {
    static const std::string kStart = "Puzzle on screen: ";
    const size_t start = lastOf(log, kStart);
    if (start == std::string::npos) {
        *error = "the log shows no puzzle on screen";
        return false;
    }
    char kind[32] = {};
    if (sscanf(lineAt(log, start + kStart.size()).c_str(), "%31s %d, language %d, game mode %d", kind, &run->id,
               &run->language, &run->gameMode) != 4) {
        *error = "unreadable line: " + lineAt(log, start);
        return false;
    }
    run->kind = kind;
    // The deal is logged as the screen takes the puzzle, just before its line.
    static const std::string kDeal = "Fast and Fun deal: open";
    const size_t deal = lastOf(log.substr(0, start), kDeal);
    if (run->gameMode == QL_GAMEMODE_FASTANDFUN && deal != std::string::npos &&
        log.find("Puzzle on screen: ", deal) == start) {
        run->dealt = true;
        std::istringstream in(lineAt(log, deal + kDeal.size()));
        for (int i; in >> i;)
            if (i >= 0) run->open.push_back(i);
    }
    // A stored puzzle is announced just before its line.
    const size_t previous = lastOf(log.substr(0, start), "Previous " + run->kind + " game found");
    run->resumed = previous != std::string::npos && log.find("Puzzle on screen: ", previous) == start;

    // The screen shows its intro panel once, until CONTINUE.
    run->introShown = log.find("CONTINUE\n", start) == std::string::npos;
    // Simply Puzzle's debug stepping puts another puzzle of the kind on the same screen, afresh.
    static const std::string kStep = " returned puzzle ";
    for (size_t at = log.find(kStep, start); at != std::string::npos; at = log.find(kStep, at + 1)) {
        const int id = atoi(log.c_str() + at + kStep.size());
        if (id < 0) continue;
        const size_t refused = log.find("Cheat: puzzle " + std::to_string(id) + " cannot be played", at);
        const size_t next = log.find(kStep, at + 1);
        if (refused != std::string::npos && (next == std::string::npos || refused < next)) continue;
        run->id = id;
        run->resumed = false;
    }

    static const std::string kAnagram = "Anagram on screen:";
    const size_t anagram = lastOf(log, kAnagram, start);
    if (anagram != std::string::npos) {
        run->anagram = true;
        run->anagramLine = lineAt(log, anagram + kAnagram.size());
    }
    return true;
}

// ---- The disc, in this process --------------------------------------------------------------

// The disc folder installed as the disc while it lives.
class DiscInUse {
public:
    explicit DiscInUse(const std::string& dir) {
        lPlatform_Init();
        snprintf(m_previous, sizeof m_previous, "%s", sdkhost::config().discDir);
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", dir.c_str());
    }
    ~DiscInUse() { snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", m_previous); }
    DiscInUse(const DiscInUse&) = delete;
    DiscInUse& operator=(const DiscInUse&) = delete;

private:
    char m_previous[sizeof sdkhost::config().discDir] = {};
};

// Every draw at 0: the record comes with its spell-out whenever it has one.
class NoDraws : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 0.0f; }
};

struct Size {
    float w = 0, h = 0;
};
Size spriteSize(const char* bank, const char* name) {
    const lSharedPtr<lSprite> sprite = qlsprite::PixelSprite(bank, name);
    return {qlsprite::Width(sprite), qlsprite::Height(sprite)};
}
Size puzzleSprite(const char* name) { return spriteSize("puzzles", name); }

// ---- Script lines ------------------------------------------------------------------------------

class Script {
public:
    explicit Script(std::vector<std::string>* lines) : m_lines(lines) {}
    void line(const std::string& text) { m_lines->push_back(text); }
    void wait(int frames) { line("wait " + std::to_string(frames)); }
    void point(int x, int y) { line("point " + std::to_string(x) + " " + std::to_string(y)); }
    // A click with a frame of A up after it, so that the next press is a new one.
    void click(int x, int y) {
        line("click " + std::to_string(x) + " " + std::to_string(y));
        wait(1);
    }
    // The pointer rests on the spot first (for what reacts to hovering), then clicks.
    void restAndClick(int x, int y, int rest = 2) {
        point(x, y);
        wait(rest);
        click(x, y);
    }
    void drag(int x1, int y1, int x2, int y2, int frames) {
        point(x1, y1);
        wait(1);
        line("drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
             std::to_string(y2) + " " + std::to_string(frames));
        wait(2);
    }
    // The intro panel acts on a release of A it saw pressed.
    void closeIntro() {
        wait(2);
        restAndClick(kContinueX, kContinueY);
        wait(10);
    }

private:
    std::vector<std::string>* m_lines;
};

// ---- Sudoku ------------------------------------------------------------------------------------

bool sudokuSteps(const SudokuData& data, const Running& run, bool wrong, Script& s, std::string* error) {
    const int n = data.size;
    if (n != 6 && n != 9) {
        *error = "a Sudoku of size " + std::to_string(n);
        return false;
    }
    // The grid widget's layout (qlsudokuwidget.cpp): cells from the grid paper at (35, 0), the
    // number pad's columns and rows, the pen and pencil tools beside the pad.
    const Size cell = puzzleSprite("su_grid_cell"), paper = puzzleSprite("SU_Grid_BG");
    const Size key = puzzleSprite("su_pen_number_off"), penOn = puzzleSprite("su_pen_icon_on"),
               pen = puzzleSprite("su_pen_icon"), pencil = puzzleSprite("su_pencil_icon");
    const int w = (int)cell.w, h = (int)cell.h;
    auto cellX = [&](int col) {
        return n == 9 ? (int)(35.0f + 10.0f + 7.0f + (float)(col * w + 4 * (col / 3)))
                      : (int)(35.0f + 5.0f + (paper.w - (float)(6 * w + 10)) * 0.5f + (float)(col * w + 2 + 4 * (col / 2)));
    };
    auto cellY = [&](int row) { return (n == 9 ? 65 : 80) + row * h + 4 * (row / 3); };
    const int padX[3] = {n == 9 ? 455 : 475, n == 9 ? 490 : 510, n == 9 ? 525 : 545};
    const int padY[3] = {257, 292, 327};
    const int columns = n == 6 ? 2 : 3;
    auto pressCell = [&](int c) { s.click(cellX(c % n) + w / 2, cellY(c / n) + h / 2); };
    auto pressKey = [&](int number) {
        s.click(padX[(number - 1) % columns] + (int)key.w / 2, padY[(number - 1) / columns] + (int)key.h / 2);
    };
    const int penX = (int)((float)padX[0] - penOn.w + pen.w / 2), toolY = 257 + (int)pen.h / 2;
    const int pencilX = padX[columns - 1] + (int)key.w + (int)pencil.w / 2;

    if (run.introShown) s.closeIntro();
    for (int c = 0; c < n * n; ++c) {
        if (data.gridMap(c) != 0 || !run.isOpen(c)) continue;
        const int right = data.solutionMap(c);
        pressCell(c);
        if (wrong) {
            pressKey(right % n + 1);
            s.wait(10);
            return true;
        }
        if (run.resumed) {
            // A number in the cell already would be erased by the same number again: a pencil
            // mark first clears the cell whatever it holds.
            s.click(pencilX, toolY);
            pressKey(right);
            s.click(penX, toolY);
        }
        pressKey(right);
    }
    if (wrong) {
        *error = "no Sudoku cell is open to a wrong number";
        return false;
    }
    s.wait(10);
    return true;
}

// ---- Wordsearch --------------------------------------------------------------------------------

bool wordsearchSteps(const WordsearchData& data, const Running& run, bool wrong, Script& s, std::string* error) {
    const int cols = data.numCols, rows = data.numRows;
    if (cols <= 0 || rows <= 0) {
        *error = "an empty Wordsearch grid";
        return false;
    }
    // The grid widget's layout (qlwordsearchwidget.cpp): the grid centred on its paper at (35, 0).
    const Size cell = puzzleSprite("ws_cell"), paper = puzzleSprite("WS_BG_Grid_BG");
    const int cw = (int)cell.w, ch = (int)cell.h;
    const int originX = (int)(35.0f + (paper.w - (float)(cols * cw)) * 0.5f);
    const int originY = (int)(5.0f + (paper.h - (float)(rows * ch)) * 0.5f);
    auto x = [&](int c) { return originX + (c % cols) * cw + cw / 2; };
    auto y = [&](int c) { return originY + (c / cols) * ch + ch / 2; };
    auto select = [&](int from, int to) {
        const int steps = std::max(abs(to % cols - from % cols), abs(to / cols - from / cols));
        s.drag(x(from), y(from), x(to), y(to), steps + 1);
    };

    if (run.introShown) s.closeIntro();
    if (wrong) {
        // Two neighbouring cells that are no word's ends, either way round.
        for (int c = 0; c + 1 < cols * rows; ++c) {
            if ((c + 1) % cols == 0) continue;
            bool isWord = false;
            for (int i = 0; i < data.words.Size(); ++i) {
                const int a = data.wordTrails(data.words(i).cellStartIndex), b = data.wordTrails(data.words(i).cellEndIndex);
                isWord = isWord || (a == c && b == c + 1) || (a == c + 1 && b == c);
            }
            if (isWord) continue;
            select(c, c + 1);
            s.wait(10);
            return true;
        }
        *error = "no selection in the Wordsearch is free of words";
        return false;
    }
    for (int i = 0; i < data.words.Size(); ++i)
        select(data.wordTrails(data.words(i).cellStartIndex), data.wordTrails(data.words(i).cellEndIndex));
    s.wait(10);
    return true;
}

// ---- Fitword -----------------------------------------------------------------------------------

bool fitwordSteps(const FitwordData& data, const Running& run, bool wrong, Script& s, std::string* error) {
    const int cols = data.numCols, rows = data.numRows, count = data.words.Size();
    if (cols <= 0 || rows <= 0 || count == 0) {
        *error = "an empty Fitword";
        return false;
    }
    // The grid widget's layout (qlfitwordwidget.cpp): 21-pixel cells centred on the paper at
    // (35, 0), 10 lower; the word list from (390, 52 or 72), in groups of equal length laid out
    // by the words' printed widths.
    constexpr int kPitch = 21, kListX = QLFitwordWidget::kListX, kLineHeight = QLFitwordWidget::kLineHeight;
    const Size paper = puzzleSprite("FW_BG_Grid_BG");
    const int left = (int)(35.0f + (paper.w - (float)(cols * kPitch)) * 0.5f);
    const int top = (int)(10.0f + (paper.h - (float)(rows * kPitch)) * 0.5f);
    const lSharedPtr<lFont> font = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    font->SetScale(1.0f);

    struct Entry {
        int x, y, w;
    };
    std::vector<Entry> list;
    {
        const int base = data.title[0] == 0 ? 52 : 72;
        QLFitwordListLayout layout(kLineHeight);
        for (int i = 0; i < count; ++i) {
            const char* text = data.words(i).word;
            layout.Start((int)strlen(text));
            int w = 0, h = 0;
            font->GetStringBound(w, h, text);
            list.push_back({kListX + layout.X(), base + layout.Y(), w});
            layout.Placed(w);
        }
    }

    // The white cells, and the run through a cell along a row.
    std::vector<bool> white((size_t)(cols * rows), false);
    auto wordCell = [&](int i, int k) {
        return data.words(i).startCell - 1 + k * (data.words(i).bDirection ? cols : 1);
    };
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < data.words(i).length; ++k) {
            const int c = wordCell(i, k);
            if (c < 0 || c >= cols * rows) {
                *error = "a Fitword word off its grid";
                return false;
            }
            white[(size_t)c] = true;
        }
    auto rowRun = [&](int c) {
        int l = 0, r = 0;
        for (int col = c % cols; col >= 0 && white[(size_t)(c / cols * cols + col)]; --col) ++l;
        for (int col = c % cols; col < cols && white[(size_t)(c / cols * cols + col)]; ++col) ++r;
        return l + r - 1;
    };
    // A cell of slot j where a drop lands along the slot: any cell of an across slot; for a down
    // slot one whose row run cannot take the word (the game tries the row first).
    auto dropCell = [&](int j) {
        const int length = data.words(j).length;
        if (!data.words(j).bDirection) return wordCell(j, 0);
        for (int k = 0; k < length; ++k)
            if (rowRun(wordCell(j, k)) <= 1 || rowRun(wordCell(j, k)) != length) return wordCell(j, k);
        return -1;
    };
    auto drop = [&](int i, int cell) {
        s.restAndClick(list[(size_t)i].x + std::min(4, std::max(1, list[(size_t)i].w / 2)), list[(size_t)i].y + 6);
        s.restAndClick(left + cell % cols * kPitch + 10, top + cell / cols * kPitch + 10, 1);
        s.wait(3);
    };

    if (run.introShown) {
        s.closeIntro();
        s.wait(3);
    }
    // A dealt grid keeps the letters of the words it did not open, locked: a drop that differs
    // from one of them is refused.
    auto fitsLocked = [&](int i, int j) {
        for (int k = 0; k < data.words(j).length; ++k) {
            bool locked = false;
            for (int w = 0; w < count && !locked; ++w) {
                if (run.isOpen(w)) continue;
                for (int m = 0; m < data.words(w).length && !locked; ++m) locked = wordCell(w, m) == wordCell(j, k);
            }
            if (locked && data.words(i).word[k] != data.words(j).word[k]) return false;
        }
        return true;
    };
    if (wrong) {
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < count; ++j) {
                if (j == i || data.words(j).length != data.words(i).length || !run.isOpen(i)) continue;
                if (strcmp(data.words(j).word, data.words(i).word) == 0 || dropCell(j) < 0 || !fitsLocked(i, j)) continue;
                drop(i, dropCell(j));
                s.wait(10);
                return true;
            }
        *error = "no Fitword word has another slot of its length";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!run.isOpen(i)) continue;
        const int cell = dropCell(i);
        if (cell < 0) {
            *error = "Fitword word " + std::to_string(i) + " cannot be dropped along its slot";
            return false;
        }
        drop(i, cell);
    }
    s.wait(10);
    return true;
}

// ---- Crossword ---------------------------------------------------------------------------------

bool crosswordSteps(const CrosswordData& data, const Running& run, bool wrong, Script& s, std::string* error) {
    const int cols = data.numCols, rows = data.numRows, count = data.words.Size();
    if (cols <= 0 || rows <= 0 || count == 0) {
        *error = "an empty Crossword";
        return false;
    }
    // The grid widget's layout (qlcrosswordwidget.cpp): 19-pixel cells centred on the paper at
    // (30, 0); the answer button at (30, 311); the confirm box at (640 - answer panel, 255); the
    // puzzle's keyboard at (254, 340), keys 2 apart.
    constexpr int kPitch = 19;
    const Size paper = puzzleSprite("CW_BG_Grid_BG"), resolve = puzzleSprite("cw_resolve_button"),
               panel = puzzleSprite("CW_BG_Clue_BG"), confirm = puzzleSprite("cw_confirm_box ");
    const int left = (int)(30.0f + (paper.w - (float)(cols * kPitch)) * 0.5f);
    const int top = (int)((paper.h - (float)(rows * kPitch)) * 0.5f);
    QLKeyboard keyboard(data.language, false);
    keyboard.SetPosition(QLCrossword::kKeyboardX, QLCrossword::kKeyboardY);
    keyboard.SetKeySpacing(QLCrossword::kKeySpacing, QLCrossword::kKeySpacing);

    auto typeLetter = [&](char letter) {
        const int k = keyboard.GetKeyIndex(letter);
        if (k < 0) return false;
        const QLKeyboard::QLKey& key = keyboard.GetKey(k);
        s.click((int)(keyboard.m_keyboardX + key.x + key.w / 2), (int)(keyboard.m_keyboardY + key.y + key.h / 2));
        return true;
    };
    auto pressCell = [&](int c) { s.click(left + c % cols * kPitch + kPitch / 2, top + c / cols * kPitch + kPitch / 2); };

    // The first across word is selected as the puzzle starts.
    int selected = -1;
    for (int i = 0; i < count && selected < 0; ++i)
        if (!data.words(i).bDirection) selected = i;

    // A dealt grid keeps the letters of the words it did not clear, locked: typing passes over them.
    auto locked = [&](int c) {
        for (int w = 0; w < count; ++w) {
            if (run.isOpen(w)) continue;
            const int step = data.words(w).bDirection ? cols : 1;
            for (int k = 0; data.words(w).word[k]; ++k)
                if (data.words(w).startCell + k * step == c) return true;
        }
        return false;
    };

    // The wrong answer goes to the first open word with a letter that is not locked, there.
    int target = -1;
    size_t wrongAt = 0;
    for (int i = 0; i < count && wrong && target < 0; ++i) {
        if (!run.isOpen(i)) continue;
        const int step = data.words(i).bDirection ? cols : 1;
        for (wrongAt = 0; data.words(i).word[wrongAt] && locked(data.words(i).startCell + (int)wrongAt * step);) ++wrongAt;
        if (data.words(i).word[wrongAt]) target = i;
    }
    if (wrong && target < 0) {
        *error = "no Crossword word is open to a wrong letter";
        return false;
    }

    if (run.introShown) s.closeIntro();
    for (int i = 0; i < count; ++i) {
        if (!run.isOpen(i) || (wrong && i != target)) continue;
        const CrosswordDataWord& word = data.words(i);
        const int start = word.startCell;
        if (start < 0 || start >= cols * rows) {
            *error = "a Crossword word off its grid";
            return false;
        }
        // A press on a cell selects its across word unless that is selected already, then its
        // down word.
        const CrosswordDataCell& cell = data.cells(start);
        const bool hasAcross = cell.wordIndexA != 255;
        if (!word.bDirection) {
            if (selected != i) pressCell(start);
        } else if (selected != i) {
            if (hasAcross && selected != cell.wordIndexA) pressCell(start);
            pressCell(start);
        }
        selected = i;
        s.wait(2);
        s.click((int)(30.0f + resolve.w / 2), (int)(311.0f + resolve.h / 2));
        s.wait(2);
        std::string answer = word.word;
        if (wrong) {
            const size_t at = wrongAt;
            for (int k = 0; k < keyboard.GetNumKeys(); ++k) {
                const char letter = keyboard.GetLetter(k);
                if (letter != answer[at] && letter != ' ' && letter != QLKeyboard::kBackspace) {
                    answer[at] = letter;
                    break;
                }
            }
        }
        for (char letter : answer)
            if (!typeLetter(letter)) {
                *error = std::string("no key of the Crossword's keyboard types ") + letter;
                return false;
            }
        s.click((int)(kDisplayWidth - panel.w + confirm.w / 2), (int)(255.0f + confirm.h / 2));
        s.wait(2);
        if (wrong) break;
    }
    s.wait(10);
    return true;
}

// ---- The anagram -------------------------------------------------------------------------------

bool anagramSteps(const Running& run, bool wrong, Script& s, std::string* error) {
    struct Key {
        char letter;
        int x, y;
    };
    std::vector<Key> keys;
    const char* p = run.anagramLine.c_str();
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        Key key;
        int used = 0;
        key.letter = *p++;
        if (sscanf(p, " %d,%d%n", &key.x, &key.y, &used) != 2) {
            *error = "unreadable anagram line:" + run.anagramLine;
            return false;
        }
        p += used;
        keys.push_back(key);
    }
    if (keys.empty()) {
        *error = "an anagram without letters";
        return false;
    }
    // The keys in the answer's order; wrong: the first two different letters swapped.
    std::vector<size_t> order;
    for (size_t i = 0; i < keys.size(); ++i) order.push_back(i);
    if (wrong) {
        size_t other = 1;
        while (other < keys.size() && keys[other].letter == keys[0].letter) ++other;
        if (other == keys.size()) {
            *error = "an anagram of one letter over: no wrong order";
            return false;
        }
        std::swap(order[0], order[other]);
    }
    // The keys' and the confirm button's sizes (qlanagram.cpp): the key sprite of the keyboard,
    // the confirm box centred 2.5 of its heights above the bottom.
    const Size key = spriteSize("fe", "fe_keyboard_key_01"), confirm = puzzleSprite("cw_confirm_box ");
    s.wait(2);
    for (size_t i : order) s.click(keys[i].x + (int)key.w / 2, keys[i].y + (int)key.h / 2);
    s.click((int)(kDisplayWidth * 0.5f), (int)(kDisplayHeight - 2.5f * confirm.h + confirm.h / 2));
    s.wait(10);
    return true;
}

} // namespace

bool puzzleSteps(const std::string& discDir, const std::string& logText, bool wrong, std::vector<std::string>* lines,
                 std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    Running run;
    if (!readLog(logText, &run, error)) return false;
    Script s(lines);
    // The game's code the steps are worked out with is the program's one instance, the disc it
    // reads included (one folder for the whole process): runners on threads of their own (the
    // contrast test plays four scenarios at once, and works out every solution on the same first
    // disc) take turns behind this lock, or one would set the disc or read the bank and sprites
    // while another is in the middle of its steps.
    static std::mutex s_gameInUse;
    const std::lock_guard<std::mutex> turn(s_gameInUse);
    DiscInUse disc(discDir);
    if (run.anagram) return anagramSteps(run, wrong, s, error);

    NoDraws draws;
    PuzzleBank bank(draws);
    const std::string file = std::string("wii/puz_") + PuzzleBank::GetLanguageCode(run.language) + ".lql";
    bank.Load(file.c_str());
    Puzzle* puzzle = bank.GetPuzzle(run.id, run.language);
    const std::string what = run.kind + " " + std::to_string(run.id) + " in " + discDir + "/" + file;
    if (!puzzle) {
        *error = "no record of " + what;
        return false;
    }
    const int type = puzzle->GetPuzzleType();
    if (run.kind == "sudoku" && type == PUZZLE_TYPE_SUDOKU)
        return sudokuSteps(*static_cast<SudokuPuzzle*>(puzzle)->m_sudoku, run, wrong, s, error);
    if (run.kind == "wordsearch" && type == PUZZLE_TYPE_WORDSEARCH)
        return wordsearchSteps(*static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch, run, wrong, s, error);
    if (run.kind == "fitword" && type == PUZZLE_TYPE_FITWORD)
        return fitwordSteps(*static_cast<FitwordPuzzle*>(puzzle)->m_fitword, run, wrong, s, error);
    if (run.kind == "crossword" && type == PUZZLE_TYPE_CROSSWORD)
        return crosswordSteps(*static_cast<CrosswordPuzzle*>(puzzle)->m_crossword, run, wrong, s, error);
    *error = "the record of " + what + " is of bank type " + std::to_string(type);
    return false;
}

} // namespace e2e
