// The game modes' test kit: a mode (any QLMode) in the world as the program runs it, headless,
// with everything outside the mode under the test's control.
//
//     modekit::ModeKit kit({{1, -1, 1, puzzlefixtures::sudoku(9, {40})}});   // the bank's records
//     auto* mode = kit.add<QLSimplyPuzzle>();        // sub-game 1, initialised; 0 is a front end
//     kit.enter();                                   // activated and ticked once
//     EXPECT_EQ("bg[simply_puzzle_bg] menu[simply_puzzle_menu]", kit.layers());
//     kit.play(modekit::press(*mode->GetMenu(), mode->GetMenu()->m_createPlayButton));
//     modekit::FakePuzzleScreen* screen = kit.services.screen();   // the screen the mode made
//     screen->state = 4;
//     screen->FireGameOver();                        // the puzzle is solved
//
// What it holds:
// - ScreenDriver `driver` (screen_driver.h): the game, its world with the real UI manager, a
//   fixture disc and a fresh storage; frames ticked and drawn as the program does.
// - FakeServices `services`, installed as the modes' QLModeServices while the kit lives:
//   * a fake bank: the records given, written with the tools' bank writer and read by the game's
//     own bank reader, with draws that always take the first unplayed record and always read a
//     spell-out where the record has one; every request is written to `services.calls` ("random
//     type 1 difficulty 2 language 0", "random id type 4 difficulty 1 language 0", "get 7
//     language 0", "next type 3 difficulty 1 language 0 at -1"); `services.exhausted` makes
//     every request answer none;
//   * the game generator's 32-bit draws: `services.draws` answers first, in order, then the
//     game's own generator;
//   * the puzzle screens: a FakePuzzleScreen for every kind unless `services.realScreens` holds
//     the kind's flag (the game's own screen then; Sudoku and Wordsearch have theirs);
//     `services.onSetPuzzle` runs inside every fake screen's SetPuzzle (to see what the mode set
//     up before it).
// - FakePuzzleScreen: a puzzle screen whose state, time, id, counts, saved state, error count,
//   full grid and intro panel the test sets, that fires each of its five signals on demand (also
//   from inside its widget's tick, as a real screen does), and writes every call the mode makes
//   to `services.screenCalls`.
// - The active profile 0 over a zeroed save record, named as asked (the debug profile
//   ZUMBRELK or any other), and the real pause menu "pause_menu"; "help_menu" is a stand-in.
// - `log`, an EffectRecorder (effect_recorder.h) capturing the debug output from the start: the
//   sound effects played (`log.ids()`) and the log lines (`log.text()`).
// - `tick(dt, n)`: n ticks of the game without drawing, for long runs of play.
// - `layers()`: the UI manager's layer stack as a line, bottom first: each layer's name with its
//   screens' names, bottom first ("bg[simply_puzzle_bg] game[game pause_menu]").
// - A toolkit driver: `at`, `hover` and `press` give script lines that point at or press a
//   component of a mode menu (a TUI) where the toolkit places it now.
//
// Register a test that uses it with quorlin_screen_test (tests/game/tests.cmake).
#pragma once
#include <stdio.h>
#include <string.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../game/puzzlebank_fixtures.h"
#include "effect_recorder.h"
#include "logging_subgame.h"
#include "menu_screens.h"
#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlgametypes.h"
#include "qlmode.h"
#include "qlpausemenuui.h"
#include "qlprofile.h"
#include "qlsavedata.h"
#include "screen_driver.h"
#include "tui.h"
#include "ui_fixture.h"

namespace modekit {

using namespace Tarko_lib;

// ---- The fake puzzle screen ----------------------------------------------------------------

class FakePuzzleScreen;

// The widget of a fake screen: ticked and drawn by the world while the screen is on top.
class FakePuzzleWidget : public lRTTI<FakePuzzleWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static void ClassInitialiser() {}
    void Tick(float dt) override {
        if (clock) *clock += dt;
        // Taken out first: the action may end the puzzle, and a mode may then start another.
        std::function<void()> action;
        action.swap(onTick);
        if (action) action();
    }
    // Run once, inside the next tick of the widget.
    std::function<void()> onTick;
    // Advanced by every tick's time when set: a puzzle's clock, which stands while the widget is
    // not ticked (under the pause menu, or off the layers).
    float* clock = nullptr;
};

// A screen that shows one widget it does not own (a bonus widget such as the anagram).
class WidgetScreen : public StandInScreen {
public:
    lUIWidget* GetScreen() override { return widget; }
    lUIWidget* widget = nullptr;
};

class FakeScreenUI : public WidgetScreen {
public:
    FakeScreenUI() { WidgetScreen::widget = &puzzleWidget; }
    FakePuzzleWidget puzzleWidget;
};

class FakePuzzleScreen : public QLPuzzleScreen {
public:
    FakePuzzleScreen(int typeFlag, std::vector<std::string>* calls, FakePuzzleScreen** last,
                     const std::function<void(int gameMode)>* onSetPuzzle = nullptr)
        : m_typeFlag(typeFlag), m_calls(calls), m_last(last), m_onSetPuzzle(onSetPuzzle) {}
    ~FakePuzzleScreen() override {
        if (*m_last == this) *m_last = nullptr;
    }

    lUI* GetUI() override { return &ui; }
    int GetTypeFlag() const override { return m_typeFlag; }

    void SetPuzzle(Puzzle* puzzle, int gameMode) override {
        puzzleId = IdOf(puzzle);
        Record("SetPuzzle " + std::to_string(puzzleId) + " mode " + std::to_string(gameMode));
        if (m_onSetPuzzle && *m_onSetPuzzle) (*m_onSetPuzzle)(gameMode);
    }
    void SetSpellout(SpelloutData* spellout) override {
        Record(std::string("SetSpellout ") + (spellout ? spellout->word : "none"));
    }
    void Play() override {
        Record("Play");
        if (state == 0) state = 1;
    }
    void Reset() override { Record("Reset"); }
    int GetState() override { return state; }
    float GetTime() override { return time; }
    int GetPuzzleId() override { return puzzleId; }
    // Answers saveSize (0: the state does not fit) and writes bytes 1, 2, 3, ... when it fits.
    int SavePuzzleState(u8* buffer, int size) override {
        Record("SavePuzzleState");
        if (!buffer && size == 0) return saveSize;
        if (saveSize == 0 || size < saveSize) return 0;
        for (int i = 0; i < saveSize; ++i) buffer[i] = (u8)(i + 1);
        return saveSize;
    }
    // Keeps what it was given; answers loadResult.
    int LoadPuzzleState(u8* buffer, int size) override {
        Record("LoadPuzzleState");
        loaded.assign(buffer, buffer + size);
        return loadResult;
    }
    bool IsContinueScreenOpen() override { return continueOpen; }
    bool IsGridFull() override { return gridFull || state == 4; }
    // Answers `tally`; keeps the game mode asked for.
    QLPuzzleTally GetTally(int gameMode) override {
        tallyMode = gameMode;
        return tally;
    }
    int GetNumErrors() override { return errors; }
    void RemoveErrors() override {
        Record("RemoveErrors");
        errors = 0;
    }

    lSignal0<>& GameOverSignal() override { return m_gameOver; }
    lSignal0<>& ValidEntrySignal() override { return m_validEntry; }
    lSignal0<>& InvalidEntrySignal() override { return m_invalidEntry; }
    lSignal0<>& GamePauseSignal() override { return m_pause; }
    lSignal0<>& HelpSignal() override { return m_help; }

    void FireGameOver() { m_gameOver(); }
    void FireValidEntry() { m_validEntry(); }
    void FireInvalidEntry() { m_invalidEntry(); }
    void FirePause() { m_pause(); }
    void FireHelp() { m_help(); }
    // The puzzle's time runs with its widget's ticks from now on.
    void RunClock() { ui.puzzleWidget.clock = &time; }
    // The puzzle is solved (state 4) and says so, inside its widget's next tick.
    void SolveInNextTick() {
        ui.puzzleWidget.onTick = [this] {
            state = 4;
            FireGameOver();
        };
    }

    int state = 0;  // 1 once playing
    float time = 0.0f;
    int puzzleId = -1;  // the record's id once set
    int saveSize = 12;
    int loadResult = 1;
    QLPuzzleTally tally;  // what GetTally answers
    int tallyMode = -1;   // the game mode of the last GetTally
    int errors = 0;             // wrong entries standing
    bool gridFull = false;      // full also while state is 4
    bool continueOpen = false;  // the intro panel shows
    std::vector<u8> loaded;
    FakeScreenUI ui;

private:
    static int IdOf(Puzzle* puzzle) {
        if (!puzzle) return -1;
        switch (puzzle->GetPuzzleType()) {
        case PUZZLE_TYPE_SUDOKU: return static_cast<SudokuPuzzle*>(puzzle)->m_sudoku->puzzleID;
        case PUZZLE_TYPE_WORDSEARCH: return static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch->puzzleID;
        case PUZZLE_TYPE_FITWORD: return static_cast<FitwordPuzzle*>(puzzle)->m_fitword->puzzleID;
        case PUZZLE_TYPE_CROSSWORD: return static_cast<CrosswordPuzzle*>(puzzle)->m_crossword->puzzleID;
        default: return -1;
        }
    }
    void Record(const std::string& call) { m_calls->push_back(call); }

    int m_typeFlag;
    std::vector<std::string>* m_calls;
    FakePuzzleScreen** m_last;
    const std::function<void(int)>* m_onSetPuzzle;
    lSignal0<> m_gameOver, m_validEntry, m_invalidEntry, m_pause, m_help;
};

// ---- The fake bank and the screens ---------------------------------------------------------

class FakeServices : public QLModeServices {
public:
    // Installs itself; the bank is read from the disc at `load`.
    FakeServices() : m_bank(m_random) { QLModeServices::Set(this); }
    ~FakeServices() override { QLModeServices::Set(nullptr); }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // Writes the records as a bank onto the disc and reads it.
    void load(const FixtureDisc& disc, const std::vector<qtools::BankPuzzle>& puzzles) {
        disc.write(kBankFile, qtools::writePuzzleBank(puzzles));
        m_bank.Load(kBankFile);
    }

    Puzzle* GetRandomPuzzle(int type, int difficulty, int language) override {
        calls.push_back("random type " + std::to_string(type) + " difficulty " + std::to_string(difficulty) +
                        " language " + std::to_string(language));
        return exhausted ? nullptr : m_bank.GetRandomPuzzle(type, difficulty, language);
    }
    int GetRandomPuzzleId(int type, int difficulty, int language) override {
        calls.push_back("random id type " + std::to_string(type) + " difficulty " + std::to_string(difficulty) +
                        " language " + std::to_string(language));
        return exhausted ? -1 : m_bank.GetRandomPuzzleId(type, difficulty, language);
    }
    Puzzle* GetPuzzle(int id, int language) override {
        calls.push_back("get " + std::to_string(id) + " language " + std::to_string(language));
        return exhausted ? nullptr : m_bank.GetPuzzle(id, language);
    }
    int GetNextPrevPuzzleId(int& index, int type, int difficulty, int language, bool previous) override {
        calls.push_back(std::string(previous ? "previous" : "next") + " type " + std::to_string(type) +
                        " difficulty " + std::to_string(difficulty) + " language " + std::to_string(language) +
                        " at " + std::to_string(index));
        return exhausted ? -2 : m_bank.GetNextPrevPuzzleId(index, type, difficulty, language, previous);
    }
    u32 RandU32() override {
        if (m_draw < draws.size()) return draws[m_draw++];
        return QLModeServices::RandU32();
    }
    QLPuzzleScreen* CreatePuzzleScreen(int typeFlag) override {
        if (realScreens & typeFlag) return QLModeServices::CreatePuzzleScreen(typeFlag);
        m_screen = new FakePuzzleScreen(typeFlag, &screenCalls, &m_screen, &onSetPuzzle);
        return m_screen;
    }

    // The fake screen the mode made last, while the mode keeps it; else null.
    FakePuzzleScreen* screen() const { return m_screen; }
    // The calls since the last take, and none left.
    std::vector<std::string> takeCalls() { return take(calls); }
    std::vector<std::string> takeScreenCalls() { return take(screenCalls); }

    std::vector<std::string> calls;        // requests to the bank
    std::vector<std::string> screenCalls;  // calls on the fake screens
    bool exhausted = false;
    int realScreens = 0;  // type flags played on the game's own screens
    std::vector<u32> draws;  // the generator's next outputs, in order
    std::function<void(int gameMode)> onSetPuzzle;

private:
    static constexpr const char* kBankFile = "wii/kit_bank.lql";

    // Draws 0: the first unplayed record from the index's start, and every spell-out read.
    class FirstDraws : public PuzzleRandom {
    public:
        u32 RandU32() override { return 0; }
        float RandFloat() override { return 0.0f; }
    };
    static std::vector<std::string> take(std::vector<std::string>& list) {
        std::vector<std::string> taken;
        taken.swap(list);
        return taken;
    }

    FirstDraws m_random;
    PuzzleBank m_bank;
    size_t m_draw = 0;
    FakePuzzleScreen* m_screen = nullptr;
};

// ---- The toolkit driver --------------------------------------------------------------------

// "X Y": the pixel at the centre of a component as the toolkit places it now; for a spinner
// the centre of its right arrow (arrow 1) or its left arrow (-1).
inline std::string at(TUI& tui, TUIComponent* component, int arrow = 1) {
    float x = 0.0f, y = 0.0f;
    if (component->m_type == TUI_COMPONENT_TYPE_BUTTON) {
        TUIButton* button = static_cast<TUIButton*>(component);
        const int special = button->m_bHelp ? 2 : (button->m_bBack ? 1 : 0);
        float w, h;
        lSharedPtr<lSprite> sprite = tui.SetupButton(w, h, button->m_fX, button->m_fY, button->m_text.CStr(),
                                                     tui.m_font, 0, button->m_fixWidth, special);
        x = sprite->GetX() + sprite->GetWidth() * 0.5f;
        y = sprite->GetY() + sprite->GetHeight() * 0.5f;
    } else if (component->m_type == TUI_COMPONENT_TYPE_RADIO_BUTTON) {
        TUIRadioButton* radio = static_cast<TUIRadioButton*>(component);
        float tx, ty, w, h;
        tui.SetupRadioButton(tx, ty, w, h, radio->m_fX, radio->m_fY, radio->m_text.CStr(), tui.m_font, 0, 0, 0);
        x = tx + w * 0.5f;
        y = ty + h * 0.5f;
    } else if (component->m_type == TUI_COMPONENT_TYPE_SPINNER) {
        TUISpinner* spinner = static_cast<TUISpinner*>(component);
        tui.SpinnerButtonHit(0, 0, spinner->m_fX, spinner->m_fY, spinner->m_textList, spinner->m_index, tui.m_font,
                             0, 0, 0);
        const lSharedPtr<lSprite>& sprite = arrow < 0 ? tui.m_leftArrow : tui.m_rightArrow;
        x = sprite->GetX() + sprite->GetWidth() * 0.5f;
        y = sprite->GetY() + sprite->GetHeight() * 0.5f;
    }
    return std::to_string((int)(x * tui.m_fScreenWidth)) + " " + std::to_string((int)(y * tui.m_fScreenHeight));
}
// Script lines that rest the pointer on the component (the toolkit highlights it).
inline std::string hover(TUI& tui, TUIComponent* component, int arrow = 1) {
    return "point " + at(tui, component, arrow) + "\nwait 2\n";
}
// Script lines that press the component: rest on it, then a click, then two frames.
inline std::string press(TUI& tui, TUIComponent* component, int arrow = 1) {
    return menuClick(at(tui, component, arrow));
}

// The components of a screen of one type, in the order added.
template <class T>
std::vector<T*> componentsOf(TUIScreen* screen, TUIComponentType type) {
    std::vector<T*> found;
    for (int i = 0; i < screen->m_componentList.Size(); ++i)
        if (screen->m_componentList(i)->m_type == type) found.push_back(static_cast<T*>(screen->m_componentList(i)));
    return found;
}

// ---- The rig -------------------------------------------------------------------------------

class ModeKit {
public:
    static constexpr const char* kPlayerName = "ANNA";

    // The disc: the texts, the effects, the pointer, the toolkit's and list menus' sprites and
    // fonts, the anagram's, and `sprites` more; the bank of `puzzles` (FakeServices); profile 0
    // active over a zeroed record named `profileName`; the world with a front-end stand-in as
    // sub-game 0 and the real pause menu. `texts`: disc texts of the test's own by id (the others
    // are "T<id>").
    // `disc`, when given, writes more to the disc (over the fixture's files) before the game
    // starts.
    explicit ModeKit(const std::vector<qtools::BankPuzzle>& puzzles, const char* profileName = kPlayerName,
                     const std::vector<std::string>& sprites = {}, const std::map<int, std::string>& texts = {},
                     const std::function<void(const FixtureDisc&)>& disc = nullptr) {
        driver.disc.addTexts(FixtureDisc::kTextCount, texts);
        driver.disc.addEffects();
        std::vector<std::string> names = anagramSprites();
        names.insert(names.end(), sprites.begin(), sprites.end());
        uifixture::addUi(driver.disc, names);
        if (disc) disc(driver.disc);
        driver.start();
        services.load(driver.disc, puzzles);
        QLProfileManager::SetActiveProfile(0);
        QLSaveProfileData* record = QLProfileManager::GetProfile(0)->m_data;
        memset(record, 0, sizeof *record);
        snprintf(record->name, sizeof record->name, "%s", profileName);
        record->bUsed = true;
        driver.world()->SetActiveProfile(0);
        driver.addSubGame(new LoggingSubGame("QLFrontEnd", false), true);
        pauseMenu = std::make_unique<QLPauseMenuUI>(driver.world());
        driver.add("pause_menu", pauseMenu.get());
        driver.add("help_menu", &help);
    }
    ~ModeKit() {
        if (driver.world()) driver.world()->SetCurrentSubGame(-1);
    }
    ModeKit(const ModeKit&) = delete;
    ModeKit& operator=(const ModeKit&) = delete;

    // Everything the anagram draws with.
    static std::vector<std::string> anagramSprites() {
        return {"fe_keyboard_key_01", "Generic_BG_Button_96", "SO_BG_letter", "SO_BG_word", "wii_keyboard", "quorlin14b"};
    }

    // Makes the mode, adds it to the world as the next sub-game and initialises it. The world
    // deletes it.
    template <class Mode>
    Mode* add() {
        Mode* mode = new Mode;
        driver.addSubGame(mode);
        m_index = driver.world()->m_subGameList.Size() - 1;
        mode->Init();
        return mode;
    }
    // Makes the mode current (its Activate), then one frame.
    void enter() {
        driver.world()->SetCurrentSubGame(m_index);
        driver.run(1);
    }
    // Ticks the game n times by dt, as frames do (the remote read first), without drawing: a
    // long stretch of play at little cost.
    void tick(float dt, long n = 1) {
        for (long i = 0; i < n; ++i) {
            lInput->Update();
            driver.game()->Tick(dt);
        }
    }
    int current() const { return driver.world()->GetCurrentSubGameIndex(); }
    int modeIndex() const { return m_index; }
    // Plays a script; its first line is seen (see SudokuScreen::play).
    bool play(const std::string& script) { return driver.play("wait 1\n" + script); }
    QLSaveProfileData& record() const { return *QLProfileManager::GetProfile(0)->m_data; }
    QLBackgroundWidget* backdrop(const QLMode* mode) const {
        return mode->GetBackgroundUI() ? mode->GetBackgroundUI()->GetBackground() : nullptr;
    }
    // The top screen of the top layer, or null.
    lUI* top() const {
        lUIManager* ui = driver.ui();
        return ui->GetNumLayers() ? ui->GetLayer(ui->GetNumLayers() - 1)->GetTopUI() : nullptr;
    }
    std::string layers() const {
        std::string line;
        lUIManager* ui = driver.ui();
        for (int i = 0; i < ui->GetNumLayers(); ++i) {
            lUILayer* layer = ui->GetLayer(i);
            line += (i ? " " : "") + std::string(layer->GetId()) + "[";
            for (int j = 0; j < layer->GetNumUIs(); ++j) line += (j ? " " : "") + std::string(layer->GetUI(j)->GetId());
            line += "]";
        }
        return line;
    }

    // In this order: the log first (it sees the start-up); then what must outlive the driver,
    // whose world deletes the mode: the screens the driver unregisters, and the services, whose
    // fake screens the mode deletes.
    EffectRecorder log;
    StandInScreen help;
    std::unique_ptr<QLPauseMenuUI> pauseMenu;
    FakeServices services;
    ScreenDriver driver;

private:
    int m_index = -1;
};

} // namespace modekit
