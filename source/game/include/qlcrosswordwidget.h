// The widget of the Crossword screen.
//
// QLCrosswordWidget owns the rules (QLCrossword), which own the on-screen keyboard. Once a frame
// it turns the first remote's pointer and A button into calls on the rules, in four states:
//   0  the intro panel (CONTINUE, HELP), which acts on the release of A and ignores a press held
//      from before it opened;
//   2  play: the grid beside a tabbed list of the across or the down clues. A press on a clue
//      line selects its clue, a press on a line of the clue already selected opens answer entry
//      (that press types nothing); a press on the grid selects the cell's across word, a second
//      press on a crossing cell its down word; the answer button opens answer entry on release;
//   4  answer entry: the keyboard of the puzzle's language, the answer cells (a press on one
//      moves the cursor before it), a confirm box (shown once every cell holds a letter, acting on
//      a press and a release both on it) and a back box;
//   7  the scan of a full grid: a lit column sweeps it (1.0 s), the spell-out cells flash when
//      the grid is right (2.0 s), a hold (2.0 s), then the wrong letters are blanked and play
//      goes on, or the game is over (the rules' GameOverSignal).
// A menu button (in every state past the intro) and, in answer entry in the Tournament, Quick
// Blast and Simply Puzzle, a hint button act on a press and a release on them. In Head to Head a
// right full grid ends the game at once, with no scan; while a non-sprint match has a player's
// time at 0 the widget stands still and only draws.
//
// The A button is tracked in one static shared by every instance (one exists at a time):
// -1 up, 1 pressed this tick, 2 held, 3 released this tick.
//
// Layout (pixels of the 640 x 480 display): the grid, 19 pixels a cell, centred in its paper
// "CW_BG_Grid_BG" at (30, 0); the clue panel "CW_Tab_BG_Across" or "_Down" and the answer panel
// "CW_BG_Clue_BG" against the right edge at y 43; twenty clue lines 15 apart from y 110.
//
// Made through its class record (the object model), by the Crossword screen.
#pragma once
#include <memory>

#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/containers/lstring.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLCrossword;

class QLCrosswordWidget : public lRTTI<QLCrosswordWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    enum State {
        STATE_INTRO = 0,
        STATE_PLAY = 2,
        STATE_ANSWER = 4,
        STATE_SCAN = 7,
    };

    // Scan marks, one per cell.
    enum ScanMark {
        SCAN_NONE = 0,
        SCAN_LIT = 1,       // the sweep's column: a right letter or a block
        SCAN_WRONG = 2,     // a wrong letter
        SCAN_FLASH = 3,     // a spell-out cell in the flash colour
        SCAN_SPELLOUT = 4,  // a spell-out cell in its plain colour
    };

    // One line of a clue list.
    struct RenderedWords {
        lString line;
        int wordIndex;  // the word (clue) it belongs to
    };

    // Clue lines shown at once, their spacing and the first line's top.
    static constexpr int kVisibleLines = 20;
    static constexpr int kLineHeight = 15;
    static constexpr int kFirstLineY = 110;
    // The left edge of the answer cells.
    static constexpr int kAnswerX = 377;

    QLCrosswordWidget();
    ~QLCrosswordWidget() override;

    static void ClassInitialiser() {}

    void Tick(float delta) override;
    void Render() override;

    // Rebuilds the two clue lists from the rules' words (after each SetPuzzle).
    void InitWordList();
    // Back to play on the clue list (never the intro).
    void PuzzleReset() { m_state = STATE_PLAY; }
    QLCrossword* GetCrossword() { return m_crossword; }
    bool IsContinueScreenOpen() const { return m_state == STATE_INTRO; }
    int GetState() const { return m_state; }
    int GetClueListPos() const { return m_clueListPos; }
    const lArray<RenderedWords>& GetClueLines(bool down) const { return down ? m_renderedWordListDown : m_renderedWordListAcross; }
    // The scan mark of a cell, SCAN_NONE outside a scan.
    int GetScanMark(int cell) const;

    // Where the grid's top-left corner lies, pixels.
    float GetGridLeft() const;
    float GetGridTop() const;

    // Forgets the A button's phase, as if it had been up: for a fresh start of the program.
    static void ResetMouseState();

    void InitIntro();
    void TickIntro(float delta);

    lSignal0<> MenuSignal;  // the menu button was clicked
    lSignal0<> HelpSignal;  // the intro panel's HELP button was clicked

private:
    // Each answers false when a signal's slot destroyed the widget.
    bool TickScan(float delta);
    void TickClueList(int x, int y);
    void TickGrid(int x, int y);
    bool TickAnswer(int x, int y);
    bool TickButtons(int x, int y);
    void StartScan();
    void OpenAnswer();
    void SetUpAnswer();
    bool IsAnswerComplete();
    bool IsHintAllowed() const;
    void SwapFlash();
    lArray<RenderedWords>& ShownList();

    void RenderIntro();
    void RenderGrid();
    void RenderClueList();
    void RenderInputScreen();
    void RenderHeadToHead();
    void RenderPointer();

    lSharedPtr<lSprite> m_spriteCell;
    lSharedPtr<lFont> m_font, m_gridFont, m_buttonFont, m_clueFont, m_keyboardFont, m_titleFont;
    // Head to Head's line of the player to play, yellow straight on the backdrop: the grid font
    // with a dark halo, which the backdrop's light looks need.
    lSharedPtr<lFont> m_playerFont;
    lSharedPtr<lSprite> m_upArrow, m_downArrow;
    lSharedPtr<lSprite> m_gridBG;
    lSharedPtr<lSprite> m_statusTab;
    lSharedPtr<lSprite> m_resolve;
    lSharedPtr<lSprite> m_swapback;
    lSharedPtr<lSprite> m_answer;
    lSharedPtr<lSprite> m_hint;
    lSharedPtr<lSprite> m_across, m_down;
    lSharedPtr<lSprite> m_clueHighlight;
    lSharedPtr<lSprite> m_mouseSprite;
    lSharedPtr<lFont> m_gridNumberFont;
    int m_clueListPos = 0;
    lSharedPtr<lSprite> m_inputBg;
    lSharedPtr<lSprite> m_menu;
    QLCrossword* m_crossword = nullptr;
    bool m_bDebounce = true;
    int m_state = STATE_INTRO;
    int m_lastState = -1;
    float m_fScanTime = 0.0f;
    float m_fScanLength = 1.0f;
    float m_fPostScanTime = 0.0f;
    float m_fPostScanLength = 2.0f;
    float m_fPostScanFlashTime = 0.0f;
    float m_fFlashTime = 0.0f;
    int m_scanCurrentCol = 0;
    lArray<unsigned char> m_scanGrid;
    lSharedPtr<lSprite> m_introContinueButtonSprite, m_introHelpButtonSprite;
    bool m_introContinueButtonHot = true;
    bool m_introHelpButtonHot = false;
    bool m_bDown = false;
    lArray<RenderedWords> m_renderedWordListAcross, m_renderedWordListDown;
    bool m_bSwapBackDown = false;
    bool m_answerClick = false;
    bool m_bHintPressed = false;
    bool m_bMenuPressed = false;
    // False once the widget is destroyed: a slot of a signal the tick emits may destroy it (a
    // mode ending the puzzle), and the tick must not touch it after that.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tarko_lib
