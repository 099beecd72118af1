// The widget of the Fitword screen.
//
// QLFitwordWidget owns the rules (QLFitword) and ticks them. Before play it shows the intro panel
// (CONTINUE, HELP; they act on the release of A). In play it reads the first remote's pointer and
// A button itself each tick: the word under the pointer in the list is selected and its possible
// places lit; a press on it picks it up (a press on a word the pointer only just reached selects
// it first); a press on the grid while carrying drops it there, the rules choosing the run; a
// first press on the selected placed word arms its removal, a second takes it off. A placement
// that strands letters shows them as clashes for 2.25 s (red fading to white, cleared at 1.75 s).
// The menu button opens the pause menu; the hint button, while a hint is left and no clash shows,
// asks for the hint screen.
//
// A full grid without clashes is scanned: a lit column sweeps it (1.0 s), the hidden word's cells
// flash (3.0 s), then after a wait (2.0 s) comes the verdict. A right grid ends the game (sound
// 16, the rules' state 4 and GameOverSignal). A wrong one loses its placed, unlocked words that
// are wrong (not right in their own slot, or showing a wrong letter where they lie), plays sound 17
// and play goes on; in Fast and Fun the wrong letters are blanked instead. Head to Head never
// scans: a right full grid ends the game at once.
//
// Layout, pixels of the display: the grid panel "FW_BG_Grid_BG" at (35, 0) with the grid of
// 21-pixel cells centred in it, 10 pixels lower; the word-list panel "FW_BG_Clue_BG" against the
// right edge at y 45, the list in groups of equal length from x 390 and y 72 (52 without a
// title); the menu and hint buttons "Generic_BG_Buttons" on the bottom edge from x 80.
//
// In non-sprint Head to Head, while either player's time is 0, the widget stands still (no input,
// no clock) and only draws. Made through its class record (the object model) by the screen.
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

class QLFitword;

// The word list's layout, fed the words in their order: groups of equal length follow that order,
// the first three groups of words shorter than 6 letters side by side, a group of words longer
// than 8 letters on a row of its own, the others two to a row. Places are relative to the list's
// top left, lines `lineHeight` apart.
class QLFitwordListLayout {
public:
    explicit QLFitwordListLayout(int lineHeight) : m_lineHeight(lineHeight) {}
    // The next word, of `length` letters: answers whether it starts a group, whose heading then
    // goes at (X(), HeadingY()); the word itself goes at (X(), Y()).
    bool Start(int length);
    // The word just placed took `width` pixels.
    void Placed(int width);
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int HeadingY() const { return m_y - m_lineHeight; }

private:
    int m_lineHeight;
    int m_groups = 0, m_inRow = 0, m_x = 0, m_y = 0, m_rowTop = 0, m_rowBottom = 0, m_right = -12, m_lastLen = 0;
};

class QLFitwordWidget : public lRTTI<QLFitwordWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    // The widget's states (m_state).
    enum State {
        STATE_INTRO = 0,
        STATE_READY = 1,
        STATE_NEW_PICK = 2,
        STATE_CHOOSING = 3,
        STATE_CARRYING = 4,
        STATE_PLACED = 6,
        STATE_SCAN = 8,
        STATE_CLASH = 9,
    };

    // An entry of the word list or a heading of a group (w and h 0).
    struct word {
        int x, y;  // the text's top left
        int w, h;  // its width; 12, the hit height, for a word
        unsigned int col;
        lString str;
    };
    // A word's slot in the grid, by columns and rows (x2 and y2 just past its end).
    struct gridline {
        bool init;
        int x1, x2, y1, y2;
        int len;
    };

    // The left of the word list and the distance between its lines, pixels.
    static constexpr int kListX = 390;
    static constexpr int kLineHeight = 12;
    // The clash display: the letters fade from red to white from kClashFadeStart and are cleared
    // at kClashClear; the display ends at kClashEnd.
    static constexpr float kClashFadeStart = 0.75f;
    static constexpr float kClashClear = 1.75f;
    static constexpr float kClashEnd = 2.25f;
    // The marks of the scan (m_scanGrid).
    enum ScanMark { SCAN_NONE = 0, SCAN_LIT = 1, SCAN_WRONG = 2, SCAN_SPELLOUT = 3, SCAN_SPELLOUT_OFF = 4 };

    // Opens the intro, loads the fonts and sprites and makes the rules.
    QLFitwordWidget();
    ~QLFitwordWidget() override;

    static void ClassInitialiser() {}

    void Tick(float dt) override;
    void Render() override;

    QLFitword* GetFitword() const { return m_fitword; }
    // Back to the start of play (an open intro stays open); the lists and the rules stay.
    void Reset();
    bool IsContinueScreenOpen() const { return m_state == STATE_INTRO; }
    void InitIntro();
    void TickIntro(float dt);
    // The list and the grid lines of the rules' puzzle; after each deal.
    void InitWordList();
    void InitGridList();

    int GetState() const { return m_state; }
    float GetClashTimer() const { return m_clashTimer; }
    int GetMouseOverWord() const { return m_mouseOverWord; }
    int GetArmedWord() const { return m_wiiRemoveWord; }
    // The scan mark of a cell (ScanMark), SCAN_NONE outside a scan.
    int GetScanMark(int cell) const;
    const lArray<word>& GetWordList() const { return m_wordList; }
    const lArray<word>& GetWordHeaderList() const { return m_wordHeaderList; }
    const lArray<gridline>& GetGridLineList() const { return m_gridLineList; }
    // The grid's top-left corner as drawn, and where the pointer finds it: the same.
    float GetGridLeft() const;
    float GetGridTop() const;

    // The A-button tracker is shared by every instance and lives from tick to tick; a test that
    // starts a widget afresh puts it back at rest.
    static void ResetButtonTracker();

    lSignal0<> MenuSignal;  // the menu button was pressed
    lSignal0<> HintSignal;  // the hint button was pressed
    lSignal0<> HelpSignal;  // the intro's HELP button was pressed

private:
    // The scan's values as a new puzzle has them, and no removal armed.
    void ResetScan();
    void TickChoosing(int x, int y, bool press);
    void TickCarrying(int x, int y, bool press);
    // The rules of a press on word i of the list; sel: the word selected before.
    void PressWord(int i, int sel);
    bool WordUnderPointer(int i, int x, int y) const;
    void TickButtons(int x, int y, bool press);
    void StartScan();
    void TickScan(float dt);
    void MarkColumn(int col);
    void Verdict();
    bool AnyHintsLeft() const;

    void RenderIntro();
    void RenderWordList();
    void PrintListEntry(const word& entry);
    void RenderGrid();
    void RenderStatus();
    void RenderPointer();

    lSharedPtr<lFont> m_font, m_gridFont, m_clueFont, m_buttonFont, m_titleFont;
    // Head to Head's line of the player to play, yellow straight on the backdrop: the grid font
    // with a dark halo, which the backdrop's light looks need.
    lSharedPtr<lFont> m_playerFont;
    // The carried word below the list: the grid font with a dark halo, which the backdrop's light
    // looks need.
    lSharedPtr<lFont> m_haloFont;
    // The list's light entries (every colour but black): a face a pixel shorter than the list's
    // own (m_clueFont) and as wide, with a dark halo, which carries them on the list's slate panel
    // (where the headings' blue stands at 1.5:1) and, halo and all, keeps within the rows a black
    // entry and its shadow take, so that a clear row parts entries twelve pixels apart.
    lSharedPtr<lFont> m_listFont;
    lSharedPtr<lSprite> m_spriteCell, m_hint, m_mouseSprite, m_menu, m_bgGrid, m_bgWordlist, m_statusTab;
    lArray<word> m_wordList;
    lArray<word> m_wordHeaderList;
    lArray<gridline> m_gridLineList;
    int m_state = STATE_READY;
    float m_clashTimer = 0.0f;
    QLFitword* m_fitword = nullptr;
    float m_fScanTime = 0.0f;
    float m_fScanLength = 1.0f;
    float m_fPostScanTime = 0.0f;
    float m_fPostScanLength = 2.0f;
    float m_fPostScanFlashTime = 0.0f;
    float m_fFlashTime = 0.0f;
    bool m_bWaitAfterScan = false;
    int m_scanCurrentCol = 0;
    lArray<unsigned char> m_scanGrid;  // one ScanMark per cell, row by row
    bool m_bDebounce = true;
    lSharedPtr<lSprite> m_introContinueButtonSprite, m_introHelpButtonSprite;
    bool m_introContinueButtonHot = true;
    bool m_introHelpButtonHot = false;
    bool m_bDown = false;
    int m_wiiRemoveWord = -1;
    int m_mouseOverWord = -1;
    // False once the widget is destroyed: a slot of a signal the tick raises may destroy it (a
    // mode ending the puzzle), and the tick must not touch it after that.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tarko_lib
