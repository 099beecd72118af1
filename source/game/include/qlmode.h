// What the five game modes (sub-games 1 to 5 of the world) are built from.
//
// A mode (QLMode) owns its menu (a QLModeMenu), its heads-up pair (qlmodeui.h), its background
// screen, the current puzzle screen (qlpuzzlescreen.h) and the anagram it prepared or runs.
// While it is current the UI manager holds two layers of it: "bg" with the background screen at
// the bottom, and above it either "menu" with the heads-up screen, whose widget ticks and draws
// the menu (or the running anagram in its place), or "game" with the puzzle screen, registered
// as "game". The pause menu and the help screen are pushed onto whichever is on top and take
// themselves off.
//
// The road of a puzzle: the menu raises the mode's signal; the mode draws a record from the
// bank and starts it (StartPuzzle: the menu layer makes way for the game layer); the screen's
// game-over signal reaches DoGameOver, whose common head (GameOverHead) reads the screen's state
// and time and brings the menu layer back. Everything runs inside the world's tick, mostly
// inside a widget's tick: nothing here holds an iterator of the UI manager or the widget tree
// across a call that may change them.
#pragma once
#include "framework/lsigslot.h"
#include "qlgameworld.h"
#include "qlpuzzlescreen.h"
#include "tui.h"

struct SaveGameActivePuzzle;

namespace Tarko_lib {

class QLAnagram;
class QLBackgroundUI;
class QLModeUI;
class QLModeUIWidget;
class lUILayer;

// The debug profile's name: with it Simply Puzzle offers "MINI" and steps through the bank.
constexpr const char* kQLDebugProfileName = "ZUMBRELK";
// Whether the active profile is the debug profile (false with none active).
bool QLIsDebugProfileActive();

// What the modes draw on outside themselves: the puzzle bank, the puzzle screens and the game's
// random generator. The game's are the profile manager's bank, QLCreatePuzzleScreen and
// QLProfile::GetRandomGen; a test installs its own.
class QLModeServices {
public:
    virtual ~QLModeServices() {}

    // The bank's, or null when there is no bank.
    virtual Puzzle* GetRandomPuzzle(int type, int difficulty, int language);
    virtual Puzzle* GetPuzzle(int id, int language);
    // -1 with no bank.
    virtual int GetRandomPuzzleId(int type, int difficulty, int language);
    // -2 with no bank.
    virtual int GetNextPrevPuzzleId(int& index, int type, int difficulty, int language, bool previous);
    virtual QLPuzzleScreen* CreatePuzzleScreen(int typeFlag);
    // The generator's next full 32-bit output.
    virtual u32 RandU32();

    // The services in use.
    static QLModeServices& Get();
    // Installs services (not owned); null goes back to the game's own.
    static void Set(QLModeServices* services);
};

// The base of the modes' menus: a toolkit screen set that is closed (state 0), open (1: shown
// and ticked) or in game (2: a puzzle was started from it).
class QLModeMenu : public TUI {
public:
    static constexpr int kClosed = 0;
    static constexpr int kOpen = 1;
    static constexpr int kInGame = 2;

    // Removes every screen it built.
    ~QLModeMenu() override;

    bool IsOpen() const { return m_state == kOpen; }
    bool IsGame() const { return m_state == kInGame; }
    // Builds the screens again when the language changed since they were built; else nothing.
    void Rebuild();
    // Removes every screen and builds them again, whatever the language.
    void RebuildAlways();
    // Makes the screens in the current language; stores the language counter first.
    virtual void Build() = 0;

    int m_state = kClosed;
    int m_languageBuilt = 0;  // QLProfileManager::GetLanguageUpdateID() at the last Build

protected:
    void RemoveAllScreens();
    // The sounds the menus share: a button pressed (the back sound for a back button, else the
    // confirmation) and a button highlighted (the selection, or the error sound when disabled).
    static void PlayPressSound(const TUIButton* button);
    static void PlaySelectSound(const TUIButton* button);
};

class QLMode : public QLSubGame, public lHasSlots<> {
public:
    // The code and the names one mode goes by.
    struct Names {
        int gameMode;          // QLGameMode
        const char* className;  // in log lines: "QLSimplyPuzzle"
        const char* bgName;     // the background screen's registered name
        const char* menuName;   // the heads-up screen's
    };

    explicit QLMode(const Names& names) : m_names(names) {}
    // Deinit when it has not run.
    ~QLMode() override;

    // The world's: nothing of its own (the UI lives in registered screens).
    lUIWidget* GetScreen() override { return nullptr; }
    // The background screen's tick (the world ticks only the top layer's screen).
    void Tick(float dt) override;
    // Pops the mode's two layers. (Activate is each mode's own: ActivateLayers, then its menu.)
    void Deactivate() override;
    // The backdrop back to the running puzzle's look (the menus' while the anagram runs).
    void ResumePuzzle() override;
    // The running puzzle starts over; its look again.
    void ResetPuzzle() override;
    void AbandonPuzzle() override;

    // Heads-up signals. TickUI: the running bonus widget, else the menu, and the front end once
    // the menu closed.
    virtual void TickUI(float dt);
    virtual void RenderUI();
    // The menu's help button: the help screen over the menu.
    void OnHelp();
    // The puzzle's (or the anagram's) signals.
    // The pause menu over the top layer; a mode with a clock also holds it.
    virtual void OnGamePause();
    void OnHowToPlay();
    void OnGameOver();
    // Logs a wrong entry on the puzzle screen, whatever the mode makes of it.
    void OnWrongEntry();
    // The end of a puzzle or of the anagram: result 0 solved, 1 failed, 2 gave up, 3 quit.
    virtual void DoGameOver(int returnedState, float returnedTime) = 0;

    // The running puzzle's kind, QL_PUZZLE_SPELLOUT while the anagram runs; 0 before the first.
    int GetCurrentPuzzleType() const { return m_currentPuzzleType; }
    QLPuzzleScreen* GetPuzzleScreen() const { return m_gameUI; }
    QLAnagram* GetAnagram() const { return m_game; }
    QLAnagram* GetPreparedAnagram() const { return m_spellout; }
    bool IsAnagramRunning() const { return m_bAnagram; }
    QLBackgroundUI* GetBackgroundUI() const { return m_bg; }
    QLModeUI* GetModeUI() const { return m_modeUI; }
    QLModeMenu* GetModeMenu() const { return m_modeMenu; }

protected:
    // Init's common part, after the mode made its menu and connected the menu's signals: the
    // heads-up pair (its signals to TickUI and RenderUI), the background screen, both
    // registered; no puzzle, no anagram.
    void InitParts(QLModeMenu* menu, QLModeUIWidget* widget, QLModeUI* screen);
    // Destroys what the mode owns, each when present: the heads-up widget and screen, the puzzle
    // screen, the background screen, the menu, the anagram prepared and the one running.
    void DeinitParts();
    // The backdrop in the menus' look on the layer "bg", and the layer "menu" with the heads-up
    // screen.
    void ActivateLayers();
    void SetBackground(int mode);
    // The backdrop's look for a type flag: the kind's, or the menus' (0) for any other value.
    void SetPuzzleBackground(int typeFlag);

    // Starts a puzzle of the type flag from the record the bank gave (null: none), in the mode's
    // game mode: any prepared anagram goes first; then the screen of the kind replaces the old
    // one as "game" on the layer "game" in place of the top layer, is given the record (and, with
    // `anagram`, the spell-out), plays and is connected (state: the stored 210-byte area to load,
    // between the pause and the help connections); with `anagram` a spell-out word is prepared as
    // the anagram; the backdrop takes the kind's look. A missing record, a record of another kind or
    // a kind without a screen starts nothing (logged): the layers stay as they were. Answers
    // whether the puzzle started. The old screen is deleted here: never call this from inside
    // that screen's own signals (a mode that follows one puzzle with the next starts it from
    // its next Tick).
    bool StartPuzzle(Puzzle* puzzle, int typeFlag, bool anagram, u8* state = nullptr);
    // The head of DoGameOver for a puzzle screen: the result from its state (4 gives 0, 3 gives
    // 2, 2 gives 1; else the one passed stays), its time, the game-over slot disconnected, and the menu layer back on top in
    // place of the game layer.
    void GameOverHead(int& result, float& time);
    // Stores the running puzzle in the record: active only when the screen wrote its state.
    void StorePuzzle(SaveGameActivePuzzle& record);
    // Starts the puzzle a record stores, when active (a puzzle the bank cannot give is
    // discarded); the record is inactive and its area zero afterwards, whatever its type.
    // Answers whether a puzzle started.
    bool ReloadPuzzle(SaveGameActivePuzzle& record, bool anagram);
    // The running anagram becomes the bonus game in place of the menu.
    void StartAnagram();
    // Ends the running anagram: disconnected and destroyed.
    void EndAnagram();
    void DestroyPuzzleScreen();

    Names m_names;
    QLAnagram* m_game = nullptr;      // the running anagram, in place of the menu; null otherwise
    QLAnagram* m_spellout = nullptr;  // the anagram prepared for the puzzle, not yet running
    bool m_bAnagram = false;
    QLModeMenu* m_modeMenu = nullptr;  // owned
    QLModeUI* m_modeUI = nullptr;      // owned; registered under the menu name
    QLPuzzleScreen* m_gameUI = nullptr;  // owned; registered as "game" while it lives
    QLBackgroundUI* m_bg = nullptr;      // owned; registered under the background name
    lUILayer* m_menuLayer = nullptr;
    lUILayer* m_gameLayer = nullptr;
    int m_currentPuzzleType = 0;
    bool m_bInitialised = false;
};

} // namespace Tarko_lib
