// A Crossword screen on a driven game (screen_driver.h): the fixture disc's texts, the screen's
// sprites and fonts at the disc list's sizes, and the screen registered as "game" on the layer
// "game" with a puzzle set and playing. Helpers give the pixels of what a player presses (grid
// cells, clue lines, tabs, arrows, buttons, keys, answer cells) and the scripts that press them,
// up to a whole game solved from the record alone (solveScript).
//
//     CrosswordScreen cw(cwfixture::batRoads());
//     cw.closeIntro();
//     cw.play(cw.clickLine(0) + cw.clickLine(0));   // the selected clue's line opens the answer
//     cw.play(cw.type("BAT") + cw.clickConfirm());
//
// Register the test with quorlin_screen_test; it also needs tests/game on the include path
// (crossword_fixtures.h, puzzlerules_fixtures.h).
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "crossword_fixtures.h"
#include "framework/lspritemanager.h"
#include "puzzlerules_fixtures.h"
#include "qlcrossword.h"
#include "qlcrosswordui.h"
#include "qlcrosswordwidget.h"
#include "qlgametypes.h"
#include "qlkeyboard.h"
#include "qlpuzzlebank.h"
#include "qtools/file_bytes.h"
#include "screen_driver.h"
#include "temp_disc.h"
#include "ui_fixture.h"

// The Crossword of that id (-1: the bank's first Crossword) for a game language, read from a bank
// file with the game's own reader, as the modes hand it to the screen. Throws when the bank has
// no such Crossword or refuses it.
// The ids of a bank file's Crosswords for a language (or for any), in bank order.
inline std::vector<int> bankCrosswordIds(const std::string& bankFile, int language) {
    qtools::Bytes bank;
    if (!qtools::readFileBytes(bankFile, bank)) throw std::runtime_error("cannot read " + bankFile);
    class NoDraws : public Tarko_lib::PuzzleRandom {
    public:
        u32 RandU32() override { return 0; }
        float RandFloat() override { return 0.0f; }
    } random;
    TempDisc disc;
    disc.write("wii/bank.lql", bank);
    Tarko_lib::PuzzleBank reader(random);
    reader.Load("wii/bank.lql");
    std::vector<int> ids;
    for (int i = 0; i < reader.m_pairs.Size(); ++i)
        if (reader.m_pairs(i).type == Tarko_lib::PUZZLE_TYPE_CROSSWORD && Tarko_lib::PuzzleBank::LanguageMatches(reader.m_pairs(i), language))
            ids.push_back((int)reader.m_pairs(i).puzzleId);
    return ids;
}

inline Tarko_lib::CrosswordData readBankCrossword(const std::string& bankFile, int id, int language) {
    if (id < 0) {
        const std::vector<int> ids = bankCrosswordIds(bankFile, language);
        if (!ids.empty()) id = ids.front();
    }
    qtools::Bytes bank;
    if (!qtools::readFileBytes(bankFile, bank)) throw std::runtime_error("cannot read " + bankFile);
    class NoDraws : public Tarko_lib::PuzzleRandom {
    public:
        u32 RandU32() override { return 0; }
        float RandFloat() override { return 0.0f; }
    } random;
    TempDisc disc;
    disc.write("wii/bank.lql", bank);
    Tarko_lib::PuzzleBank reader(random);
    reader.Load("wii/bank.lql");
    Tarko_lib::Puzzle* puzzle = id < 0 ? nullptr : reader.GetPuzzle(id, language);
    if (!puzzle || puzzle->GetPuzzleType() != Tarko_lib::PUZZLE_TYPE_CROSSWORD)
        throw std::runtime_error(bankFile + " holds no Crossword " + std::to_string(id) + " for language " + std::to_string(language));
    return *static_cast<Tarko_lib::CrosswordPuzzle*>(puzzle)->m_crossword;
}

// Behind the puzzle, the two colours the Crossword's animated backdrop runs between (cyan above,
// yellow below), flat, so that a golden image shows the texts printed over the backdrop.
class CrosswordBackdrop : public Tarko_lib::lUI {
public:
    class Widget : public Tarko_lib::lRTTI<Widget, Tarko_lib::lUIWidget, Tarko_lib::lCLSID<0, 0, 0, 0>, 0> {
    public:
        void Render() override {
            Tarko_lib::lSpriteManager::DrawRect2(0, 0, 640, 240, 0xFF00AEEFu);
            Tarko_lib::lSpriteManager::DrawRect2(0, 240, 640, 240, 0xFFF5EB08u);
        }
    };
    ~CrosswordBackdrop() override { delete m_widget; }
    void Init() override { m_widget = new Widget; }
    void Deinit() override {}
    void Activate(Tarko_lib::lUILayer*) override {}
    void Deactivate(Tarko_lib::lUILayer*) override {}
    Tarko_lib::lUIWidget* GetScreen() override { return m_widget; }
    void Tick(float) override {}

private:
    Widget* m_widget = nullptr;
};

class CrosswordScreen {
public:
    // The sprites and fonts the screen asks for, besides the basics.
    static std::vector<std::string> sprites() {
        return {"cw_grid_white_cell", "CW_BG_Grid_BG", "CW_Tab_BG_Across", "CW_Tab_BG_Down", "CW_BG_Clue_BG",
                "cw_single_clue_bg", "CW_scroll_Arrow_Up", "CW_scroll_Arrow_Down", "cw_resolve_button",
                "cw_confirm_box ", "cw_back_box ", "Generic_BG_Buttons", "fe_keyboard_key_01", "fe_keyboard_key_02",
                "fe_keyboard_key_03", "wii_grid_font", "wii_font_11a", "wii_keyboard"};
    }

    // mode: a QLGameMode; language: the record's (-1 any); texts: disc texts of our own by id.
    explicit CrosswordScreen(const qtools::CrosswordRecord& record, int mode = Tarko_lib::QL_GAMEMODE_SIMPLYPUZZLE,
                             int language = -1, const std::map<int, std::string>& texts = {})
        : data(rulesfixtures::RecordShelf().crossword(record, 0, language)) {
        setUp(texts);
        screen.SetPuzzle(&data, mode);
        screen.Play();
    }
    // A record as the game's bank reads it; disc: writes onto the fixture disc over the fixture's
    // own files (the sample disc's art).
    explicit CrosswordScreen(const Tarko_lib::CrosswordData& record, int mode = Tarko_lib::QL_GAMEMODE_SIMPLYPUZZLE,
                             const std::function<void(const FixtureDisc&)>& disc = nullptr)
        : data(record) {
        setUp({}, disc);
        screen.SetPuzzle(&data, mode);
        screen.Play();
    }
    ~CrosswordScreen() {
        // The widget lets go of its sprites while the renderer and the disc are still there.
        screen.Deinit();
    }
    CrosswordScreen(const CrosswordScreen&) = delete;
    CrosswordScreen& operator=(const CrosswordScreen&) = delete;

    Tarko_lib::QLCrosswordWidget* widget() { return screen.GetWidget(); }
    Tarko_lib::QLCrossword* game() { return widget()->GetCrossword(); }
    Tarko_lib::QLKeyboard* keyboard() { return game()->GetKeyboard(); }

    bool play(const std::string& script, int extra = 1) { return driver.play(script, extra); }

    // ---- Where things are --------------------------------------------------------------------

    // The box of a sprite as the disc lists it.
    static int width(const std::string& name) { return (int)listed(name).width; }
    static int height(const std::string& name) { return (int)listed(name).height; }

    static constexpr int kContinueX = 320, kContinueY = 267, kHelpY = 417;
    // The clue panel and the answer panel, against the right edge at y 43.
    static int panelX() { return 640 - width("CW_Tab_BG_Across"); }
    static constexpr int kPanelY = 43;
    // A grid cell's centre.
    int cellX(int cell) { return (int)(widget()->GetGridLeft() + (float)(cell % data.numCols) * 19.0f + 9.5f); }
    int cellY(int cell) { return (int)(widget()->GetGridTop() + (float)(cell / data.numCols) * 19.0f + 9.5f); }
    // The middle of visible clue line j (0 to 19).
    static int lineX() { return panelX() + 110; }
    static int lineY(int j) { return 110 + 15 * j + 7; }
    static int acrossTabX() { return panelX() + 57; }
    static int downTabX() { return panelX() + 227; }
    static constexpr int kTabY = kPanelY + 17;
    static int arrowX() { return panelX() + width("CW_Tab_BG_Across") / 2; }
    static int upArrowY() { return kPanelY + 40 + height("CW_scroll_Arrow_Up") / 2; }
    static int downArrowY() { return kPanelY + height("CW_Tab_BG_Across") - 10 - height("CW_scroll_Arrow_Down") / 2; }
    static int resolveX() { return 30 + width("cw_resolve_button") / 2; }
    static int resolveY() { return 311 + height("cw_resolve_button") / 2; }
    static int confirmX() { return panelX() + width("cw_confirm_box ") / 2; }
    static int backX() { return panelX() + width("cw_confirm_box ") + 10 + width("cw_back_box ") / 2; }
    static int boxY() { return 255 + height("cw_confirm_box ") / 2; }
    static int menuX() { return 80 + width("Generic_BG_Buttons") / 2; }
    static int hintX() { return 80 + width("Generic_BG_Buttons") + 10 + width("Generic_BG_Buttons") / 2; }
    static int buttonsY() { return 480 - height("Generic_BG_Buttons") / 2; }
    // Answer cell i's centre.
    static int answerX(int i) { return 377 + i * width("cw_grid_white_cell") + width("cw_grid_white_cell") / 2; }
    static int answerY() { return kPanelY + height("CW_BG_Clue_BG") - 30 + height("cw_grid_white_cell") / 2; }
    // The centre of the key that types this letter (ISO-8859-1).
    int keyX(char letter) { return (int)(keyboard()->m_keyboardX + key(letter).x + key(letter).w / 2); }
    int keyY(char letter) { return (int)(keyboard()->m_keyboardY + key(letter).y + key(letter).h / 2); }

    // ---- Scripts -----------------------------------------------------------------------------

    // A click and a frame with A up after it, so that the next press is a new one.
    static std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\n"; }
    // Lets the panel see A up, then clicks CONTINUE.
    void closeIntro() { play("wait 1\n" + click(kContinueX, kContinueY)); }
    static std::string clickLine(int j) { return click(lineX(), lineY(j)); }
    static std::string clickConfirm() { return click(confirmX(), boxY()); }
    std::string type(const std::string& letters) {
        std::string script;
        for (char c : letters) script += click(keyX(c), keyY(c));
        return script;
    }

    // The script that solves the puzzle through the clue lists and the keyboard, from the record
    // alone: for each word in turn, its list's tab when the other list shows, the arrows until
    // its first line shows, a press on that line to select it (unless it is selected), another
    // to open the answer, every letter typed, then confirm. The intro must be closed and nothing
    // else selected or scrolled since the puzzle was set.
    std::string solveScript() {
        std::string script;
        int selected = -1;
        for (int i = 0; i < (int)data.words.Size(); ++i)
            if (!data.words(i).bDirection) {
                selected = i;
                break;
            }
        bool down = selected == -1;  // the list shown: the selected word's, the down list without one
        int pos = 0;
        for (int w = 0; w < (int)data.words.Size(); ++w) {
            const Tarko_lib::CrosswordDataWord& word = data.words(w);
            if (word.bDirection != down) {
                script += click(word.bDirection ? downTabX() : acrossTabX(), kTabY);
                down = word.bDirection;
                pos = 0;
            }
            const int line = firstLine(w, down);
            for (; line >= pos + Tarko_lib::QLCrosswordWidget::kVisibleLines; ++pos) script += click(arrowX(), downArrowY());
            for (; line < pos; --pos) script += click(arrowX(), upArrowY());
            if (selected != w) script += clickLine(line - pos);
            selected = w;
            script += clickLine(line - pos) + type(word.word) + clickConfirm();
        }
        return script;
    }

    // Declared first: registered with the driver, they outlive it.
    CrosswordBackdrop backdrop;
    Tarko_lib::QLCrosswordUI screen;
    ScreenDriver driver;
    Tarko_lib::CrosswordData data;

private:
    void setUp(const std::map<int, std::string>& texts, const std::function<void(const FixtureDisc&)>& disc = nullptr) {
        driver.disc.addTexts(FixtureDisc::kTextCount, texts);
        uifixture::addUi(driver.disc, sprites());
        if (disc) disc(driver.disc);
        driver.start();
        Tarko_lib::QLCrosswordWidget::ResetMouseState();
        driver.push("bg", "backdrop", &backdrop);
        driver.push("game", "game", &screen);
    }
    static const qtools::ListedSprite& listed(const std::string& name) {
        for (const qtools::ListedSprite& s : uifixture::detail::listed())
            if (s.name == name) return s;
        throw std::runtime_error("'" + name + "' is not in disc/sprites.txt");
    }
    const Tarko_lib::QLKeyboard::QLKey& key(char letter) {
        const int i = keyboard()->GetKeyIndex(letter);
        if (i < 0) throw std::runtime_error(std::string("no key types ") + letter);
        return keyboard()->GetKey(i);
    }
    int firstLine(int word, bool down) {
        const auto& lines = widget()->GetClueLines(down);
        for (int k = 0; k < lines.Size(); ++k)
            if (lines(k).wordIndex == word) return k;
        throw std::runtime_error("no line of clue " + std::to_string(word));
    }
};
