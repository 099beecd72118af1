// Screens whose places the game fixes and whose look the disc's art decides: where the screens put
// things comes from the screens themselves (their layout records, sprites and keys), what a player
// sees there from the sample disc's own pictures (drawn alone on black) or fonts. The two name
// keyboards stand centred, the anagram's frame keeps inside the screen round its circle of
// letters, the Sudoku's pencil marks stay apart in both grids and the player's pen numbers keep
// the givens' strokes, the puzzle screens' paper tab meets their panels and holds the clock
// centred, the Fitword list keeps a clear row between its entries (in every list of the English
// banks, a J's hook and a Q's tail included), the Tournament grid's marks sit in their wells
// under the slot numbers (the passed mark reading as "!"), and the history graph shows its axes
// and a guide for each of its columns.
#include <stdint.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crossword_screen.h"
#include "fitword_screen.h"
#include "game_random.h"
#include "menu_screens.h"
#include "mode_kit.h"
#include "qlanagram.h"
#include "qlmodeui.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "qlquickblast.h"
#include "qlquickblastmenu.h"
#include "qlspritehelp.h"
#include "sample_disc.h"
#include "screen_driver.h"
#include "sudoku_fixture.h"
#include "text_contrast.h"
#include "tournament_rig.h"
#include "ui_fixture.h"
#include "wordsearch_screen.h"

using namespace Tarko_lib;

namespace {

// A box of pixels, right and bottom exclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
    Box shifted(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    void add(int x, int y) {
        if (empty()) {
            *this = {x, y, x + 1, y + 1};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "x " << b.left << "-" << b.right << ", y " << b.top << "-" << b.bottom;
}

uint32_t rgb(const golden::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[((size_t)y * (size_t)image.width + (size_t)x) * 4];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}
double lightness(const golden::Image& image, int x, int y) {
    const uint32_t c = rgb(image, x, y);
    return (double)((c >> 16) + ((c >> 8) & 0xFF) + (c & 0xFF)) / (3.0 * 255.0);
}

// The box of the pixels within `area` where `picture` differs from `ground`.
Box differences(const golden::Image& picture, const golden::Image& ground, const Box& area) {
    Box ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (rgb(picture, x, y) != rgb(ground, x, y)) ink.add(x, y);
    return ink;
}

// ---- A picture of the disc alone --------------------------------------------------------------

class ArtScreen : public StandInScreen, public lHasSlots<> {
public:
    ArtScreen() { widget.RenderSignal.Connect(this, &ArtScreen::Draw); }
    lUIWidget* GetScreen() override { return &widget; }
    void Draw() {
        qlsprite::Place(sprite, 0.0f, 0.0f);
        qlsprite::Draw(sprite);
    }
    SimplyPuzzleUIWidget widget;
    lSharedPtr<lSprite> sprite;
};

// The sample disc's sprite drawn alone at the top-left of a black screen.
golden::Image drawnAlone(const char* bank, const char* name) {
    ArtScreen screen;  // outlives the driver
    ScreenDriver driver;
    driver.disc.addTexts();
    sampledisc::addBanks(driver.disc, {"fe", "puzzles"});
    driver.start();
    screen.sprite = qlsprite::PixelSprite(bank, name);
    EXPECT_NE(nullptr, screen.sprite.Get()) << name;
    driver.push("game", "art", &screen);
    driver.run(1);
    return driver.capture();
}

// Where that sprite puts ink in its own box: what it draws on black (its shadows, black on black,
// do not count).
Box inkOf(const char* bank, const char* name) {
    const golden::Image picture = drawnAlone(bank, name);
    golden::Image black = picture;
    std::fill(black.rgba.begin(), black.rgba.end(), 0);
    return differences(picture, black, {0, 0, picture.width, picture.height});
}

// ---- Keyboards --------------------------------------------------------------------------------

// The letter keys' boxes that the latest frame's layout record lists.
std::vector<Box> letterKeys(const std::vector<std::string>& layouts) {
    std::vector<Box> keys;
    if (layouts.empty()) return keys;
    std::istringstream lines(layouts.back());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, enabled, visible, ids, text;
        int x = 0, y = 0, w = 0, h = 0;
        if (!(words >> kind >> x >> y >> w >> h >> enabled >> visible >> ids) || kind != "key") continue;
        std::getline(words, text);  // the key's text, quoted: ' "Q"'
        const bool letter = text.size() == 4 && text[1] == '"' && text[3] == '"' && text[2] >= 'A' && text[2] <= 'Z';
        if (letter) keys.push_back({x, y, x + w, y + h});
    }
    return keys;
}

// The span the keys' ink covers across the screen, given the letter key's ink in its box.
Box keySpan(const std::vector<Box>& keys, const Box& keyInk) {
    Box span;
    for (const Box& key : keys) {
        const Box ink = keyInk.shifted(key.left, key.top);
        span.add(ink.left, ink.top);
        span.add(ink.right - 1, ink.bottom - 1);
    }
    return span;
}

const std::vector<std::string> kKeyboardArt = {"fe_keyboard_key_01", "fe_keyboard_key_02", "fe_keyboard_key_03",
                                               "wii_keyboard"};

// The profile screen's name entry, as a new slot opens it.
std::vector<Box> profileKeyboard() {
    QLProfileUI screen;
    StandInScreen mainMenu, help;
    ScreenDriver driver;
    driver.disc.addTexts();
    uifixture::addUi(driver.disc, kKeyboardArt);
    driver.start();
    driver.add("main_menu", &mainMenu);
    driver.add("help_menu", &help);
    driver.push("main", "profile_menu", &screen);
    QLProfileMenu* menu = screen.GetMenu();
    for (int press = 0; press < 2 && menu->GetActiveScreen() != menu->m_editNameScreen; ++press) {
        menu->ButtonPressed(menu->GetActiveScreen(), menu->m_profileButton1);
        driver.run(1);
    }
    EXPECT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    driver.recordLayouts();
    driver.play("point 630 5\nwait 2\n");
    return letterKeys(driver.layouts());
}

// Quick Blast's player name entry, opened from its set-up.
std::vector<Box> quickBlastKeyboard() {
    std::vector<std::string> art = kKeyboardArt;
    art.push_back("wii_fe_box_256_wide");
    modekit::ModeKit kit({}, modekit::ModeKit::kPlayerName, art);
    QLQuickBlast* mode = kit.add<QLQuickBlast>();
    kit.enter();
    QLQuickBlastMenu* menu = mode->GetMenu();
    menu->ButtonPressed(menu->m_configScreen, menu->m_editNameButton);
    kit.driver.run(1);
    EXPECT_EQ(menu->m_editNameScreen, menu->GetActiveScreen());
    kit.driver.recordLayouts();
    kit.driver.play("point 630 5\nwait 2\n");
    return letterKeys(kit.driver.layouts());
}

// The keyboards' places are fixed (origin and gaps differ between the two screens); the keys'
// art decides whether the rows stand under the centred name box and Done button.
TEST(ScreenArt, BothNameKeyboardsStandCentredOnTheScreen) {
    const Box keyInk = inkOf("fe", "fe_keyboard_key_01");
    ASSERT_FALSE(keyInk.empty());
    const std::pair<const char*, std::vector<Box> (*)()> keyboards[] = {
        {"profile screen", profileKeyboard},
        {"Quick Blast's name entry", quickBlastKeyboard},
    };
    for (const auto& [name, keys] : keyboards) {
        SCOPED_TRACE(name);
        const std::vector<Box> boxes = keys();
        ASSERT_EQ(26u, boxes.size()) << "the English letters";
        const Box span = keySpan(boxes, keyInk);
        EXPECT_LE(std::abs(span.centreX() - 320.0), 2.0) << "the keys drawn at " << span;
    }
}

// ---- The anagram ------------------------------------------------------------------------------

// The frame round the anagram's circle of letters stands against the right edge (its box's
// place is the game's): what it draws keeps clear of the screen's edges, round the keys.
TEST(ScreenArt, TheAnagramsFrameStandsInsideTheScreenRoundItsLetters) {
    const Box frameInk = inkOf("puzzles", "SO_BG_letter"), keyInk = inkOf("fe", "fe_keyboard_key_01");
    ASSERT_FALSE(frameInk.empty());
    ScreenDriver driver;
    driver.disc.addTexts();
    uifixture::addUi(driver.disc, modekit::ModeKit::anagramSprites());
    driver.start();
    QLProfileManager::SetActiveProfile(0);
    seedGameRandom(7);
    QLAnagram anagram;
    anagram.SetString("PUZZLERS");  // eight letters: the circle's four extremes are taken
    const Box frame = frameInk.shifted((int)qlsprite::X(anagram.m_bgLetters), (int)qlsprite::Y(anagram.m_bgLetters));
    std::vector<Box> keys;
    for (int i = 0; i < anagram.m_keys.Size(); ++i) {
        const QLKey& k = anagram.m_keys(i);
        keys.push_back({(int)k.x, (int)k.y, (int)(k.x + k.w), (int)(k.y + k.h)});
    }
    const Box circle = keySpan(keys, keyInk);
    EXPECT_GE(frame.left, 16) << "the frame drawn at " << frame;
    EXPECT_LE(frame.right, 640 - 16) << "the frame drawn at " << frame;
    EXPECT_LE(std::abs(frame.centreX() - circle.centreX()), 2.0) << "frame " << frame << ", keys " << circle;
    EXPECT_LE(std::abs(frame.centreY() - circle.centreY()), 2.0) << "frame " << frame << ", keys " << circle;
    EXPECT_LE(frame.left + 12, circle.left) << "the frame clear of the keys";
    EXPECT_GE(frame.right - 12, circle.right) << "the frame clear of the keys";
}

// ---- Pencil marks -----------------------------------------------------------------------------

// Each mark of a blank cell drawn alone in the grid (the disc's pencil-mark font, the grid's own
// places for it): every mark inside its cell, a different picture for each number, and at least
// one clean pixel between neighbouring marks across and down, their shadows included.
TEST(ScreenArt, PencilMarksStandApartInBothGrids) {
    using W = QLSudokuWidget;
    for (const int n : {9, 6}) {
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(n));
        sudokufixture::SudokuScreen s;
        s.start(sudokufixture::record(n, {0, n + 2}));
        s.pastIntro();
        s.play("point 630 5\nwait 2\n");
        // The cell below the first is the blank one neither selected nor in a highlighted line.
        const int cell = n + 2, col = cell % n, row = cell / n;
        const Box area = {W::s_gridXList[col], W::s_gridYList[row], W::s_gridXList[col] + W::s_gridCellWidth,
                          W::s_gridYList[row] + W::s_gridCellHeight};
        s.driver.redraw();
        const golden::Image blank = s.driver.capture();
        std::vector<Box> marks(n + 1);
        std::vector<std::vector<uint32_t>> pictures(n + 1);
        for (int mark = 1; mark <= n; ++mark) {
            s.widget()->m_sudoku->EnterPencilNumber(cell, mark);
            s.driver.redraw();
            const golden::Image drawn = s.driver.capture();
            s.widget()->m_sudoku->EnterPencilNumber(cell, mark);
            marks[mark] = differences(drawn, blank, area);
            ASSERT_FALSE(marks[mark].empty()) << "mark " << mark << " drawn";
            const Box whole = differences(drawn, blank, {0, 0, drawn.width, drawn.height});
            EXPECT_EQ(area.left <= whole.left && whole.right <= area.right && area.top <= whole.top &&
                          whole.bottom <= area.bottom,
                      true)
                << "mark " << mark << " at " << whole << " inside its cell at " << area;
            for (int y = marks[mark].top; y < marks[mark].bottom; ++y)
                for (int x = marks[mark].left; x < marks[mark].right; ++x)
                    pictures[mark].push_back(rgb(drawn, x, y) == rgb(blank, x, y) ? 0 : rgb(drawn, x, y) | 1u << 24);
        }
        const int across = n == 6 ? 2 : 3;
        for (int mark = 1; mark <= n; ++mark) {
            const int right = mark + 1, below = mark + across;
            if ((mark - 1) % across != across - 1) {
                EXPECT_GE(marks[right].left - marks[mark].right, 1) << "marks " << mark << " (" << marks[mark] << ") and "
                                                                    << right << " (" << marks[right] << ")";
            }
            if (below <= n) {
                EXPECT_GE(marks[below].top - marks[mark].bottom, 1) << "marks " << mark << " (" << marks[mark] << ") and "
                                                                    << below << " (" << marks[below] << ")";
            }
            for (int other = 1; other < mark; ++other) EXPECT_NE(pictures[other], pictures[mark]) << other << " and " << mark;
        }
    }
}

// ---- Pen numbers ------------------------------------------------------------------------------

// The grid's numbers as the disc's fonts draw them: each of 1 to 9 entered by the player (black)
// puts no more ink in its cell than the same number given (grey, on a dark halo) shows in grey.
// A halo under black ink thickens every stroke: it fills a 3's and a 5's notches and narrows a
// 6's opening to a slit.
TEST(ScreenArt, ThePlayersPenNumbersKeepTheGivensStrokes) {
    using W = QLSudokuWidget;
    const int n = 9;
    const auto solved = puzzlefixtures::solvedGrid(n);
    std::vector<int> blanks;  // rows 4 and 5, for the player
    for (int cell = 4 * n; cell < 6 * n; ++cell) blanks.push_back(cell);
    sudokufixture::SudokuScreen s;
    s.start(sudokufixture::record(n, blanks));
    s.pastIntro();
    s.play("point 630 5\nwait 2\n");
    // Cells off the selected cell's row and column (the first), which a highlight may tint.
    auto box = [](int cell) {
        const int x = W::s_gridXList[cell % n], y = W::s_gridYList[cell / n];
        return Box{x, y, x + W::s_gridCellWidth, y + W::s_gridCellHeight};
    };
    auto find = [&](int number, int from, int to) {
        for (int cell = from; cell < to; ++cell)
            if (cell % n != 0 && solved[(size_t)cell] == number) return cell;
        return -1;
    };
    s.driver.redraw();
    const golden::Image blank = s.driver.capture();
    const Box blankCell = box(find(1, 4 * n, 6 * n));
    std::vector<int> entered(n + 1);
    for (int number = 1; number <= n; ++number) {
        entered[number] = find(number, 4 * n, 6 * n);
        s.game()->EnterPenNumber(entered[number], number);
    }
    s.driver.redraw();
    const golden::Image drawn = s.driver.capture();
    // A number's strokes: the pixels of its cell, within 0x30 of its colour in each channel,
    // where a blank cell shows something else.
    auto strokes = [&](int cell, uint32_t colour) {
        const Box b = box(cell);
        int count = 0;
        for (int y = 0; y < b.bottom - b.top; ++y)
            for (int x = 0; x < b.right - b.left; ++x) {
                const uint32_t c = rgb(drawn, b.left + x, b.top + y);
                bool near = c != rgb(blank, blankCell.left + x, blankCell.top + y);
                for (int k = 0; k < 24 && near; k += 8) near = std::abs((int)(c >> k & 0xFF) - (int)(colour >> k & 0xFF)) <= 0x30;
                count += near;
            }
        return count;
    };
    for (int number = 1; number <= n; ++number) {
        SCOPED_TRACE("number " + std::to_string(number));
        const int given = find(number, n, 4 * n);
        ASSERT_GE(given, 0);
        const int grey = strokes(given, 0x606060), black = strokes(entered[number], 0x000000);
        ASSERT_GT(grey, 20) << "the given drawn";
        EXPECT_LE(black, grey * 5 / 4) << "black strokes " << black << " pixels, the given's grey " << grey;
    }
}

// ---- The puzzle screens' paper tab -----------------------------------------------------------

enum class PuzzleScreen { Sudoku, Wordsearch, Fitword, Crossword };

// Head to Head's record with the widest lines a match shows: both players named with eight of
// the widest capital the puzzle screens' font prints, and a Marathon's longest time left, 10:00;
// player 2 to play, so that player 1's line, at the top, is the waiting player's black one.
void widestPlayers() {
    const lSharedPtr<lFont> font = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    char widest = 'A';
    for (char c = 'A'; c <= 'Z'; ++c)
        if (font->ChrWidth(c) > font->ChrWidth(widest)) widest = c;
    QLProfileManager::SetActiveProfile(0);
    QLHeadToHeadData* h2h = QLProfileManager::GetActiveProfile()->GetHeadToHeadData();
    snprintf(h2h->m_player1Name, sizeof h2h->m_player1Name, "%s", std::string(8, widest).c_str());
    snprintf(h2h->m_player2Name, sizeof h2h->m_player2Name, "%s", std::string(8, widest).c_str());
    h2h->m_sprintMode = false;
    h2h->m_timeUp = false;
    h2h->m_player1Time = h2h->m_player2Time = 600;
    h2h->m_player1Active = false;
}

// A puzzle screen in play in `mode` (Head to Head's with the widest lines) on the sample disc's
// puzzle art, or on that art with some of its pictures all but clear (`faint`, the sprites by the
// names the bank holds), the pointer in the bottom left corner.
golden::Image puzzleScreen(PuzzleScreen which, int mode, const std::vector<std::string>& faint = {}) {
    const auto art = [&faint](const FixtureDisc& disc) {
        if (faint.empty()) sampledisc::addBanks(disc, {"puzzles"});
        else disc.write(textcontrast::faintBank("puzzles", faint).first, textcontrast::faintBank("puzzles", faint).second);
    };
    const std::string away = "point 5 470\nwait 2\n";
    const auto players = [mode] {
        if (mode == QL_GAMEMODE_HEADTOHEAD) widestPlayers();
    };
    switch (which) {
    case PuzzleScreen::Sudoku: {
        sudokufixture::SudokuScreen s;
        s.start(sudokufixture::record(9, {0, 11}), mode, {}, "", art);
        players();
        s.pastIntro();
        s.play(away);
        s.driver.redraw();
        return s.driver.capture();
    }
    case PuzzleScreen::Wordsearch: {
        WordsearchScreen ws(wsfixture::eightDirections(), mode, 0, art);
        players();
        ws.closeIntro();
        ws.play(away);
        ws.driver.redraw();
        return ws.driver.capture();
    }
    case PuzzleScreen::Fitword: {
        FitwordScreen fw(FitwordScreen::deal(fwfixture::fourByFive()), mode, art);
        players();
        fw.closeIntro();
        fw.play(away);
        fw.driver.redraw();
        return fw.driver.capture();
    }
    case PuzzleScreen::Crossword: {
        CrosswordScreen cw(rulesfixtures::RecordShelf().crossword(cwfixture::batRoads(), 0, -1), mode, art);
        players();
        cw.closeIntro();
        cw.play(away);
        cw.driver.redraw();
        return cw.driver.capture();
    }
    }
    return {};
}

// The puzzle screens under the tab: where each prints its clock, and the row above which the tab
// ends (its shadow's last row) under the clock, and in Head to Head too.
struct TabScreen {
    const char* name;
    PuzzleScreen screen;
    std::vector<std::string> panels;  // the right-hand panel's sprites
    int clockX, clockY;
    int foot;
};
const TabScreen kTabScreens[] = {
    {"Sudoku", PuzzleScreen::Sudoku, {"wii_SU_Zoom_BG"}, 520, 20, 60},
    {"Wordsearch", PuzzleScreen::Wordsearch, {"wii_WS_BG_Clue_BG"}, 520, 16, 42},
    {"Fitword", PuzzleScreen::Fitword, {"wii_FW_BG_Clue_BG"}, 520, 16, 42},
    {"Crossword", PuzzleScreen::Crossword, {"wii_CW_Tab_BG_Across", "wii_CW_Tab_BG_Down", "wii_CW_BG_Clue_BG"}, 530, 16, 42},
};

// The screen in `mode`, and where its tab stands: the tab sits over the screen's right-hand
// panel, its left edge making one line with the panel's, or standing clearly inside a wider
// panel, never a pixel or two off it, and its foot stands above the panel. The tab (its shadow
// included) and the panel are what the screen draws where they are all but clear.
std::pair<golden::Image, Box> tabOnScreen(const TabScreen& s, int mode) {
    std::vector<std::string> faint = s.panels;
    faint.push_back("wii_status_tab");
    const golden::Image drawn = puzzleScreen(s.screen, mode), clear = puzzleScreen(s.screen, mode, faint);
    const Box tab = differences(drawn, clear, {320, 0, drawn.width, s.foot});
    const Box panel = differences(drawn, clear, {320, s.foot, drawn.width, drawn.height});
    EXPECT_FALSE(tab.empty());
    EXPECT_FALSE(panel.empty());
    EXPECT_EQ(0, tab.top);
    EXPECT_GT(panel.top, s.foot) << "the panel at " << panel << " under the tab's foot";
    EXPECT_EQ(drawn.width, tab.right) << "the tab at " << tab;
    EXPECT_GE(tab.left, panel.left) << "the tab at " << tab << " juts past its panel at " << panel;
    EXPECT_TRUE(tab.left == panel.left || tab.left >= panel.left + 8) << "the tab at " << tab << ", its panel at " << panel;
    return {drawn, tab};
}

// The clock, black on the paper where each screen prints it, stands clear of the paper's outline
// and near the middle of its height: the tab reaches as low as the panel under it lets it. The
// paper: the rows the tab draws alone on black (its outline within, its shadow without), where
// the screen sets it; the clock, the dark pixels on the paper inside its outline.
TEST(ScreenArt, ThePaperTabMeetsEachPuzzlesPanelAndHoldsTheClock) {
    const Box tabInk = inkOf("puzzles", "status_tab");
    constexpr int kTabRows = 60;  // the sprite's height
    for (const TabScreen& s : kTabScreens) {
        SCOPED_TRACE(s.name);
        const auto [drawn, tab] = tabOnScreen(s, QL_GAMEMODE_SIMPLYPUZZLE);
        const int dy = s.foot - kTabRows;  // where the screen sets the tab
        const Box paper = {tab.left, std::max(0, tabInk.top + dy), tab.right, tabInk.bottom + dy};
        Box clock;
        for (int y = paper.top; y < paper.bottom - 3; ++y)
            for (int x = paper.left + 3; x < paper.right; ++x)
                if (lightness(drawn, x, y) < 0.25) clock.add(x, y);
        ASSERT_FALSE(clock.empty()) << "the clock drawn on the paper at " << paper;
        EXPECT_LE(std::abs(clock.left - s.clockX), 2) << "the clock at " << clock;  // its first glyph's bearing
        EXPECT_GE(clock.top, s.clockY) << "the clock at " << clock;
        EXPECT_LE(clock.bottom, s.clockY + 16) << "the clock at " << clock;
        EXPECT_GE(clock.top - paper.top, 8) << "the clock at " << clock << " crowds the paper's top at " << paper;
        EXPECT_GE(paper.bottom - clock.bottom, 6) << "the clock at " << clock << " crowds the paper's foot at " << paper;
        EXPECT_GE(paper.right - clock.right, 30) << "the clock at " << clock << " runs to the paper's end at " << paper;
        EXPECT_LE(std::abs(clock.centreY() - paper.centreY()), 6.0) << "the clock at " << clock << ", the paper at " << paper;
    }
}

// Head to Head's two lines, printed from y 2 and ending at x 600 on every screen, with the widest
// lines a match shows: each line's letters (the waiting player's black, the yellow of the player
// to play on its dark halo) stand at least two columns inside the tab's outline, and the two
// lines, halo and all, stand clear of the paper's top and foot, in the middle of its height as
// the clock does. The paper: the rows, from the screen's top, of the tab's light paper right of
// the lines, and the columns from its outline, the darker ones from the tab's left edge; the
// lines: the dark pixels and the yellow ones on it.
TEST(ScreenArt, ThePaperTabHoldsHeadToHeadsLinesInsideItsOutline) {
    for (const TabScreen& s : kTabScreens) {
        SCOPED_TRACE(s.name);
        const auto [drawn, tab] = tabOnScreen(s, QL_GAMEMODE_HEADTOHEAD);
        if (tab.empty()) continue;  // said already; the walks below start from its edges
        Box paper = {tab.left, 0, tab.right, 0};
        while (paper.bottom < 60 && lightness(drawn, tab.right - 8, paper.bottom) >= 0.7) ++paper.bottom;
        int outline = tab.left;  // its last column
        while (outline + 1 < tab.right && lightness(drawn, outline + 1, 1) < 0.7) ++outline;
        Box waiting, toPlay, lines;  // lines: right of the paper's rounded corner, where the backdrop shows
        for (int y = paper.top; y < paper.bottom; ++y)
            for (int x = outline + 1; x < paper.right; ++x) {
                const uint32_t c = rgb(drawn, x, y);
                const bool yellow = (c >> 16) > 0xC0 && (c >> 8 & 0xFF) > 0xC0 && (c & 0xFF) < 0x60;
                if (yellow) toPlay.add(x, y);
                if (x > outline + 8 && (yellow || lightness(drawn, x, y) < 0.25)) lines.add(x, y);
            }
        ASSERT_FALSE(toPlay.empty()) << "the line of the player to play, on the paper at " << paper;
        for (int y = paper.top; y < toPlay.top - 1; ++y)  // above its halo
            for (int x = tab.left; x < paper.right; ++x)
                if (lightness(drawn, x, y) < 0.25) waiting.add(x, y);
        ASSERT_FALSE(waiting.empty()) << "the waiting player's line, on the paper at " << paper;
        EXPECT_LE(std::abs(waiting.right - 600), 3) << "the waiting player's line at " << waiting;
        EXPECT_GE(waiting.left - outline, 2) << "the waiting player's line at " << waiting << ", the outline to x " << outline;
        EXPECT_GE(toPlay.left - outline, 2) << "the line of the player to play at " << toPlay << ", the outline to x " << outline;
        EXPECT_GE(lines.top - paper.top, 3) << "the lines at " << lines << " crowd the paper's top at " << paper;
        EXPECT_GE(paper.bottom - lines.bottom, 2) << "the lines at " << lines << " crowd the paper's foot at " << paper;
        EXPECT_LE(std::abs(lines.centreY() - paper.centreY()), 2.0) << "the lines at " << lines << ", the paper at " << paper;
    }
}

// ---- The Fitword list -------------------------------------------------------------------------

// Entries twelve pixels apart, each a light one on the disc's haloed face or a black one with its
// drop shadow: in the list's first column, every entry's ink stands apart from the next's by a
// clear row, the heading over a placed word, placed words over each other, a placed word over a
// black one and a black one over a placed one. Twenty words of four letters in one column, the
// first, second and fourth placed.
TEST(ScreenArt, TheFitwordListKeepsAClearRowBetweenEntries) {
    FitwordScreen fw(FitwordScreen::deal(fwfixture::tenByTen()), QL_GAMEMODE_SIMPLYPUZZLE, [](const FixtureDisc& disc) {
        sampledisc::addBanks(disc, {"wii_grid_font_halo", "wii_list_font_halo"});
    });
    fw.closeIntro();
    for (int w : {0, 1, 3}) fw.placeRight(w);
    fw.play("point 5 470\nwait 2\n");
    fw.driver.redraw();
    const golden::Image list = fw.driver.capture();
    const auto& words = fw.widget()->GetWordList();
    const auto& headings = fw.widget()->GetWordHeaderList();
    ASSERT_EQ(1, headings.Size());
    ASSERT_EQ(20, words.Size());
    for (int i = 0; i < words.Size(); ++i) ASSERT_EQ(headings(0).x, words(i).x) << "one column";
    // The rows where the column's first letters (and the heading) put ink on the flat panel.
    const int left = headings(0).x, right = left + 16, top = headings(0).y, bottom = words(words.Size() - 1).y + 18;
    std::vector<bool> inked;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = left - 2; x < right; ++x) ink = ink || rgb(list, x, y) != rgb(list, left - 6, y);
        inked.push_back(ink);
    }
    std::vector<int> starts;  // each run of inked rows
    for (size_t i = 0; i < inked.size(); ++i)
        if (inked[i] && (i == 0 || !inked[i - 1])) starts.push_back(top + (int)i);
    std::ostringstream runs;
    for (int s : starts) runs << s << " ";
    EXPECT_EQ((size_t)(1 + words.Size()), starts.size()) << "entries from y " << top << " 12 apart; runs of ink from " << runs.str();
}

// Every list the eight banks make, on the disc's two list faces: in each run of entries down a
// column, twelve pixels apart, every entry's ink keeps within 11 rows, the ink of a J's hook, a
// Q's tail and the accent over a capital included, whether it is black (with its drop shadow) or
// light (on its halo), so that a clear row parts it from the entry below. Each list is drawn
// twice, every other word placed (light) and then the others, so that every entry is seen in
// both faces over and under entries of both. A word keeps its width when it turns light.
TEST(ScreenArt, EveryFitwordListKeepsAClearRowUnderEachEntry) {
    FitwordScreen fw(FitwordScreen::deal(fwfixture::fourByFive()), QL_GAMEMODE_SIMPLYPUZZLE, [](const FixtureDisc& disc) {
        sampledisc::addBanks(disc, {"wii_list_font", "wii_list_font_halo"});
    });
    fw.closeIntro();
    fw.play("point 5 470\nwait 2\n");
    const lSharedPtr<lFont> black = QLResourceManager::GetFont("wii_list_font", "wii_list_font");
    const lSharedPtr<lFont> light = QLResourceManager::GetFont("wii_list_font_halo", "wii_list_font_halo");
    ASSERT_TRUE(black->HasSprite() && light->HasSprite());
    auto width = [](const lSharedPtr<lFont>& font, const char* text) {
        int w = 0, h = 0;
        font->GetStringBound(w, h, text);
        return w;
    };
    FitwordData data;
    int lists = 0;
    std::string descenders, accented, faults;
    for (int difficulty = 0; difficulty < 4; ++difficulty)
        sampledisc::forEachPuzzle(
            fw.driver.disc, PUZZLE_TYPE_FITWORD, difficulty,
            [&](Puzzle& puzzle, int language) {
                data = *static_cast<FitwordPuzzle&>(puzzle).m_fitword;
                const std::string where = std::string(PuzzleBank::GetLanguageCode(language)) + " " + std::to_string(data.puzzleID);
                ++lists;
                for (const int placed : {0, 1}) {
                    fw.screen.SetPuzzle(&data, QL_GAMEMODE_SIMPLYPUZZLE);
                    fw.screen.Reset();  // no word placed
                    for (int i = placed; i < fw.game()->GetNumWords(); i += 2) fw.placeRight(i);
                    fw.driver.redraw();
                    const golden::Image list = fw.driver.capture();
                    // Each group's heading and words, in the order they stand down the list.
                    std::vector<QLFitwordWidget::word> entries;
                    const auto &headings = fw.widget()->GetWordHeaderList(), &words = fw.widget()->GetWordList();
                    for (int i = 0, k = 0; i < words.Size(); ++i) {
                        if (k < headings.Size() && words(i).x == headings(k).x && words(i).y == headings(k).y + 12)
                            entries.push_back(headings(k++));
                        entries.push_back(words(i));
                    }
                    ASSERT_EQ((size_t)(headings.Size() + words.Size()), entries.size()) << where << ": every heading over its group";
                    // Runs of entries twelve pixels apart down one column: the rows inked across
                    // their widths (and a pixel either side), from the first's top to 18 rows under
                    // the last's, the nearest the next group's heading stands.
                    for (size_t first = 0, last = 0; first < entries.size(); first = last) {
                        int left = 640, right = 0;
                        for (last = first; last < entries.size() && entries[last].x == entries[first].x &&
                                           entries[last].y == entries[first].y + 12 * (int)(last - first);
                             ++last) {
                            left = std::min(left, entries[last].x - 1);
                            right = std::max(right, entries[last].x + width(black, entries[last].str.CStr()) + 1);
                        }
                        std::vector<int> runs;  // rows of each run of inked rows
                        bool before = false;
                        for (int y = entries[first].y; y < entries[last - 1].y + 18; ++y) {
                            bool ink = false;
                            for (int x = left; x < right && !ink; ++x) ink = rgb(list, x, y) != rgb(list, entries[first].x - 6, y);
                            if (ink && !before) runs.push_back(0);
                            if (ink) ++runs.back();
                            before = ink;
                        }
                        bool apart = runs.size() == last - first;
                        for (int rows : runs) apart = apart && rows <= 11;
                        if (!apart) {
                            faults += where + ":";
                            for (size_t e = first; e < last; ++e) faults += std::string(" ") + entries[e].str.CStr();
                            faults += " (rows of ink:";
                            for (int rows : runs) faults += " " + std::to_string(rows);
                            faults += "); ";
                        }
                    }
                    for (const auto& entry : entries) {
                        const char* text = entry.str.CStr();
                        if (placed == 0 && width(black, text) != width(light, text))
                            faults += where + ": " + text + " " + std::to_string(width(black, text)) + " pixels wide black, " +
                                      std::to_string(width(light, text)) + " light; ";
                        for (const char* c = text; placed == 0 && *c; ++c) {
                            std::string* seen = *c == 'J' || *c == 'Q' ? &descenders : (unsigned char)*c >= 0x80 ? &accented : nullptr;
                            if (seen && seen->find(*c) == std::string::npos) *seen += *c;
                        }
                    }
                }
            });
    EXPECT_GT(lists, 400);
    EXPECT_EQ(2u, descenders.size()) << "lists with a J and a Q: " << descenders;
    EXPECT_NE("", accented) << "no list with an accented capital";
    EXPECT_EQ("", faults.substr(0, 3000));
}

// ---- The Tournament grid ----------------------------------------------------------------------

// The selection screen on the sample disc's front-end art with the disc's fonts as `fonts` has
// them, its slots laid as `statuses` (tournament_rig.h): the picture, and each grid button's box
// by its number, from the layout.
std::pair<golden::Image, std::vector<Box>> tournamentGrid(const std::string& statuses, textcontrast::Fonts fonts) {
    seedGameRandom(7);  // the same backdrop in every picture
    tournamentrig::Rig r(modekit::ModeKit::kPlayerName, tournamentrig::bank(), {}, [fonts](const FixtureDisc& disc) {
        sampledisc::addBanks(disc, {"fe", "ptr"});
        for (const auto& [path, bytes] : textcontrast::fontBanks(fonts)) disc.write(path, bytes);
    });
    r.lay(statuses);
    r.menu->Open();
    r.press(r.menu->m_resumeButton);
    EXPECT_EQ(r.menu->m_selectScreen, r.menu->GetActiveScreen());
    r.kit.driver.recordLayouts();
    r.kit.play("point 630 5\nwait 2\n");
    std::vector<Box> buttons(QLTournamentMenu::kNumSlots + 1);
    std::istringstream lines(r.kit.driver.layouts().back());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, enabled, visible, ids, text;
        int x = 0, y = 0, w = 0, h = 0;
        if (!(words >> kind >> x >> y >> w >> h >> enabled >> visible >> ids) || kind != "button") continue;
        std::getline(words, text);  // ' "16"'
        const int number = text.size() > 2 ? atoi(text.c_str() + 2) : 0;
        if (number >= 1 && number <= QLTournamentMenu::kNumSlots) buttons[(size_t)number] = {x, y, x + w, y + h};
    }
    return {r.kit.driver.capture(), buttons};
}

// What keeps a passed slot's mark, drawn at `mark` in `marks` over `plain`, from reading as "!" at
// 1x: its core (the pixels of the game's orange tint) must be a stem over a dot, each at least two
// pixels wide in every row, the stem the taller, with a row between them where the mark draws
// nothing. "" when it reads.
std::string exclamationFaults(const golden::Image& marks, const golden::Image& plain, const Box& mark) {
    auto core = [&](int x, int y) {
        const uint32_t c = rgb(marks, x, y);
        return std::abs((int)(c >> 16) - 0xFF) <= 24 && std::abs((int)(c >> 8 & 0xFF) - 0x80) <= 24 && (c & 0xFF) <= 24;
    };
    std::vector<int> widths;  // the core's pixels in each row of the mark
    std::vector<bool> clear;  // rows where the mark draws nothing
    std::ostringstream faults;
    for (int y = mark.top; y < mark.bottom; ++y) {
        int n = 0;
        bool drawn = false;
        for (int x = mark.left; x < mark.right; ++x) {
            n += core(x, y);
            drawn = drawn || rgb(marks, x, y) != rgb(plain, x, y);
        }
        widths.push_back(n);
        clear.push_back(!drawn);
        if (n == 1) faults << "a core one pixel wide in row " << y << "; ";
    }
    // The runs of rows with a core, and whether a clear row parts each from the next.
    std::vector<std::pair<int, int>> runs;  // first row, rows
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0) {
            if (i > 0 && widths[i - 1] > 0) ++runs.back().second;
            else runs.push_back({(int)i, 1});
        }
    if (runs.size() != 2) {
        faults << runs.size() << " parts of core, not a stem and a dot; ";
    } else {
        if (runs[0].second <= runs[1].second) faults << "the stem no taller than the dot; ";
        bool parted = false;
        for (int i = runs[0].first + runs[0].second; i < runs[1].first; ++i) parted = parted || clear[(size_t)i];
        if (!parted) faults << "no clear row between the stem and the dot; ";
    }
    return faults.str();
}

// A slot's mark (a finished puzzle's tick, a passed one's "!") goes into the well at its box's
// lower right, and the slot's number stands clear above the well; the passed mark reads as "!".
// Three pictures of the grid: the slots open or locked, their numbers faint (the well alone), and
// the slots finished or passed, which keep the open and locked ones' tints (enabled and disabled
// alike).
TEST(ScreenArt, TheTournamentGridsMarksSitInTheirWellsBelowTheNumbers) {
    using textcontrast::Fonts;
    const std::string open = "10101010101010101010", marked = "14353435343534353435";
    const auto [plain, buttons] = tournamentGrid(open, Fonts::Bare);
    const golden::Image faint = tournamentGrid(open, Fonts::Faint).first, marks = tournamentGrid(marked, Fonts::Bare).first;
    for (int number = 1; number <= QLTournamentMenu::kNumSlots; ++number) {
        SCOPED_TRACE("slot " + std::to_string(number) + " (" + marked.substr((size_t)number - 1, 1) + ")");
        const Box button = buttons[(size_t)number];
        ASSERT_FALSE(button.empty());
        const Box around = {button.left - 4, button.top - 4, button.right + 4, button.bottom + 4};
        // The well: the box's lightest part (its rim is darker, whatever the button's tint), and
        // the pixel round it where its edge blends into the face.
        double light = 0.0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x) light = std::max(light, lightness(faint, x, y));
        Box solid;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x)
                if (lightness(faint, x, y) >= 0.9 * light) solid.add(x, y);
        ASSERT_FALSE(solid.empty());
        const Box well = {solid.left - 1, solid.top - 1, solid.right + 1, solid.bottom + 1};
        const Box label = differences(plain, faint, around), mark = differences(marks, plain, around);
        ASSERT_FALSE(label.empty()) << "the number drawn";
        if (marked[(size_t)number - 1] == open[(size_t)number - 1]) {
            EXPECT_TRUE(mark.empty()) << "no mark on an open slot";
        } else {
            ASSERT_FALSE(mark.empty()) << "the mark drawn";
            EXPECT_TRUE(well.left <= mark.left && mark.right <= well.right && well.top <= mark.top && mark.bottom <= well.bottom)
                << "the mark at " << mark << ", its well at " << well;
            if (marked[(size_t)number - 1] - '0' == QLTournamentMenu::kPassed) {
                EXPECT_EQ("", exclamationFaults(marks, plain, mark)) << "the mark at " << mark;
            }
        }
        if (label.right > well.left) {
            EXPECT_GE(well.top - label.bottom, 1) << "the number at " << label << " above its well at " << well;
        }
    }
}

// ---- The history graph ------------------------------------------------------------------------

// The graph's picture under the lines the game draws: the game plots seven columns 56 apart from
// 30 in, between 10 from the top and 10 from the foot, and draws a line up each column and
// between the runs; the picture gives the plot its axes and each column a guide of its own.
TEST(ScreenArt, TheHistoryGraphShowsItsAxesAndAGuideForEachColumn) {
    const golden::Image graph = drawnAlone("fe", "qb_graph");
    const int top = 10, foot = 200, first = 30, step = 56, columns = 7, last = first + step * (columns - 1);
    auto light = [&](int x, int y) { return lightness(graph, x, y) > 0.6; };

    // An axis up the left of the plot, inside the panel's rim, and one along its foot.
    bool left = false, bottom = false;
    for (int x = 6; x < first - 4 && !left; ++x) {
        bool line = true;
        for (int y = top; y <= foot && line; ++y) line = light(x, y);
        left = line && !light(x + 4, (top + foot) / 2);
    }
    for (int y = foot - 8; y < foot + 2 && !bottom; ++y) {
        bool line = true;
        for (int x = first; x <= last && line; ++x) line = light(x, y);
        bottom = line && !light((first + first + step) / 2, y - 6);
    }
    EXPECT_TRUE(left) << "an axis up the left side";
    EXPECT_TRUE(bottom) << "an axis along the foot";

    // Each column: a mark on the foot's axis standing out below it, where between the columns
    // there is none, and a lane of its own beside the game's line, standing out from the next.
    double lastLane = 0.0;
    for (int i = 0; i < columns; ++i) {
        SCOPED_TRACE("column " + std::to_string(i + 1));
        const int x = first + step * i;
        EXPECT_TRUE(light(x, foot + 4)) << "a tick below the axis";
        EXPECT_FALSE(light(x + step / 2, foot + 4)) << "none between the columns";
        double lane = 0.0;
        int count = 0;
        for (int y = top + 20; y < foot - 20; ++y)
            for (int dx : {-16, -12, 12, 16})
                if (x + dx > 8 && x + dx < graph.width - 8) {
                    lane += lightness(graph, x + dx, y);
                    ++count;
                }
        lane /= count;
        if (i > 0) {
            EXPECT_GE(std::abs(lane - lastLane), 0.03) << "the lane stands out from its neighbour's";
        }
        lastLane = lane;
    }
}

} // namespace
