// The menu of Quick Blast: the screens through which the player sets up a run (name, difficulty,
// time limit, puzzle types), starts it, sees its result, and browses the history of run scores
// on a line graph.
//
// Screens: start (set up, play, and the settings in a box), the warning before a new set-up,
// the set-up itself, the name entry on the on-screen keyboard, the results of the run just
// ended, and the history. The settings are written into the profile's Quick Blast record as
// they are changed; the set-up's back button puts back what it held before. Its done button
// raises NewGameSignal (a new history) and PlaySignal; the start screen's play raises
// PlaySignal only (the history goes on).
//
// The history is the record's run scores, oldest first, the used entries a prefix; entry k is
// run m_statOffset + k + 1. Scores are kept in points and shown divided by 100.
#pragma once
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "qlmode.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/containers/lstring.h"

struct QLQuickBlastData;

namespace Tarko_lib {

class QLKeyboard;
class QLProfile;

// How many runs the history holds: its entries up to the first empty one.
int QLQuickBlastStoredRuns(const QLQuickBlastData& data);

// The localised text id followed by suffix.
lString TXT(int id, const char* suffix);

class QLQuickBlastMenu : public QLModeMenu {
public:
    // The time limits offered, in seconds, in the spinner's order.
    static constexpr int kTimeLimits[] = {300, 600, 900, 1200, 1500, 1800};
    static constexpr int kNumTimeLimits = 6;
    // Letters of a name.
    static constexpr int kNameLetters = 8;
    // The graph shows this many runs round the one selected.
    static constexpr int kGraphRuns = 7;

    // A window of the history's graph: the entries first to last (last < first when empty).
    struct GraphWindow {
        int first, last;
    };
    // The runs the graph shows with `count` entries and entry `selected` chosen.
    static GraphWindow Window(int count, int selected);

    // Builds every screen for the profile (closed).
    explicit QLQuickBlastMenu(QLProfile* profile);
    ~QLQuickBlastMenu() override;

    void Tick(float delta) override;
    void Render() override;
    void ButtonPressed(TUIScreen* screen, TUIButton* button) override;
    void ButtonSelected(TUIScreen* screen, TUIButton* button) override;
    void RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) override;
    void SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) override;
    void RadioButtonSelected(TUIScreen*, TUIRadioButton*) override {}
    void SpinnerSelected(TUIScreen*, TUISpinner*) override {}

    void SetProfile(QLProfile* profile) { m_profile = profile; }
    void Build() override;
    // Open on the start screen, play offered once a set-up has been confirmed.
    void Open();
    // The results of the run just ended.
    void PostGameMenu();
    // The shown values again from the record.
    void Update();
    // A line through two points (either order), in the line sprite's colour col.
    void DrawLine(float x0, float y0, float x1, float y1, unsigned int col);
    // The y of a score on the graph whose scores run from min to max.
    int GraphY(int score, int min, int max) const;

    QLQuickBlastData& Record() const;

    lSignal0<> NewGameSignal;
    lSignal0<> PlaySignal;

    TUIScreen* m_startScreen = nullptr;
    TUIButton* m_startConfigButton = nullptr;
    TUIButton* m_startPlayButton = nullptr;
    TUIButton* m_editNameButton = nullptr;
    TUIScreen* m_editNameScreen = nullptr;
    TUIButton* m_saveNameButton = nullptr;
    TUIScreen* m_warningScreen = nullptr;
    TUIButton* m_warningYesButton = nullptr;
    TUIButton* m_warningNoButton = nullptr;
    TUIScreen* m_configScreen = nullptr;
    TUISpinner* m_configDifficultySpinner = nullptr;
    TUISpinner* m_configTimeSpinner = nullptr;
    TUIButton* m_configDoneButton = nullptr;
    TUIRadioButton* m_crosswordRadio = nullptr;
    TUIRadioButton* m_fitwordRadio = nullptr;
    TUIRadioButton* m_sudokuRadio = nullptr;
    TUIRadioButton* m_wordsearchRadio = nullptr;
    TUIScreen* m_resultsScreen = nullptr;
    TUIButton* m_resultsContinueButton = nullptr;
    TUIScreen* m_statsScreen = nullptr;
    TUISpinner* m_statsSpinner = nullptr;
    TUIButton* m_statsDoneButton = nullptr;

    const char* m_difficultyString = "";
    char m_timeString[32] = {};
    char m_gameListString[128] = {};
    char m_nameString[32] = {};
    int m_score = 0;  // the last run's score, divided by 100

    QLKeyboard* m_keyboard = nullptr;
    bool m_bKeyboardDebounce = false;
    lString m_savedName;
    lString m_savedNameBeforeBack;
    signed char m_savedDifficulty = 0;
    float m_savedTimeLimit = 0.0f;
    signed char m_savedPuzzles = 0;
    QLProfile* m_profile = nullptr;
    lSharedPtr<lSprite> m_graphSprite, m_graphLineSprite, m_dotSprite, m_boxSprite;

private:
    // The radio buttons in display order with their type flags.
    struct Radio {
        TUIRadioButton* button;
        int flag;
    };
    void Radios(Radio (&radios)[4]);
    void RenderGraph();
    // Shows the start screen; play is offered once a set-up has been confirmed.
    void ShowStart();
    void EditName();
    // The keyboard's A-button phase for this frame (the opening press held back).
    int KeyboardPhase();
};

} // namespace Tarko_lib
