// The Sudoku grid widget: it owns the QLSudoku rules object, lays the 9 by 9 or 6 by 6 grid out
// from the sizes of its sprites, shows the intro panel before play, turns presses of the first
// remote's A button into cell selection, pen and pencil entries, tool changes, hint and menu
// requests, flashes a pen entry that clashes, and runs the completion sequence: once the grid
// is full it scans it column by column (1.0 s), pauses (2.0 s), then blanks the wrong numbers
// and lets play go on, or reports the puzzle over. B toggles the row and column highlight,
// which the profile keeps.
//
// The grid reacts on the edge of a press and leaves A for the others to read; the intro panel
// acts on the release. B is consumed. In Head to Head a right full grid ends the puzzle at once
// (on every tick until the mode stops listening), and a change of turn clears the pencil marks.
//
// Made through its class record (the object model), by the Sudoku screen.
#pragma once
#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLSudoku;

class QLSudokuWidget : public lRTTI<QLSudokuWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    // The tools and the phases of completion (m_mode).
    enum Mode {
        MODE_NONE = 0,     // after a scan that found wrong cells, until a cell is pressed
        MODE_PEN = 1,
        MODE_PENCIL = 2,
        MODE_SCANNING = 3,
        MODE_SCANNED = 4,  // after the scan: the pause, then nothing more for a right grid
    };

    static constexpr int kMaxSize = 9;
    static constexpr float kFlashStep = 0.3f;
    static constexpr int kFlashSteps = 6;

    // Layout, shared by every instance (set by InitGridSizes).
    static int s_gridXList[kMaxSize];
    static int s_gridYList[kMaxSize];
    static const int s_blockXList[3];
    static const int s_blockYList[3];
    static int s_numberXList[3];
    static const int s_numberYList[3];
    static int s_gridCellWidth, s_gridCellHeight;
    static int s_blockCellWidth, s_blockCellHeight;
    static int s_numberCellWidth, s_numberCellHeight;

    QLSudokuWidget();
    ~QLSudokuWidget() override;

    static void ClassInitialiser() {}

    void Tick(float delta) override;
    void Render() override;

    QLSudoku* GetSudoku() const { return m_sudoku; }
    int GetActiveCell() const { return m_activeCell; }
    int GetActiveBlock() const;
    // The layout of the game's grid size; again after each deal.
    void InitGridSizes();
    // The cell holds a pen number that another cell of its row, column or block holds too.
    bool CheckClash(int cellX, int cellY) const;
    void InitIntro();
    void TickIntro();
    bool IsContinueScreenOpen() const { return m_bShowIntro; }

    // The top-left corner of number n's pad key.
    void GetNumberKeyPos(int n, int& x, int& y) const;
    int GetMode() const { return m_mode; }

    lSignal0<> MenuSignal;     // the menu button was pressed
    lSignal1<int> HintSignal;  // the hint button was pressed; the argument is m_mode
    lSignal0<> HelpSignal;     // the intro panel's help button was pressed

    lSharedPtr<lSprite> m_gridCellSprite;
    lSharedPtr<lSprite> m_zoomCellSprite;
    lSharedPtr<lSprite> m_zoomCellSprite6;
    lSharedPtr<lSprite> m_gridBGSprite;
    lSharedPtr<lSprite> m_zoomBGSprite;
    lSharedPtr<lSprite> m_statusTab;
    lSharedPtr<lSprite> m_penSprite;
    lSharedPtr<lSprite> m_pencilSprite;
    lSharedPtr<lSprite> m_penCellSprite;
    lSharedPtr<lSprite> m_penCellSpriteHighlight;
    lSharedPtr<lSprite> m_gridCellSpriteHighlight;
    lSharedPtr<lSprite> m_gridCellSpriteSuperHighlight;
    lSharedPtr<lSprite> m_penOnSprite, m_penOffSprite;
    lSharedPtr<lSprite> m_swapSprite, m_upSprite, m_downSprite, m_leftSprite, m_rightSprite;
    lSharedPtr<lSprite> m_menuSprite, m_hintSprite;
    lSharedPtr<lSprite> m_mouseSprite;
    int m_activeBlockX = 0, m_activeBlockY = 0;
    int m_activeCellX = 0, m_activeCellY = 0;
    int m_activeCell = 0;
    bool m_bDebounce = true;
    int m_mode = MODE_PEN;
    int m_lastPenPencilMode = MODE_PEN;
    lSharedPtr<lFont> m_bigFont;
    // The pen numbers printed black: the grid numbers' font without its halo, which a black
    // tint turns to ink that fills a 3's and a 5's notches and closes a 6.
    lSharedPtr<lFont> m_bigBareFont;
    lSharedPtr<lFont> m_mediumFont;
    lSharedPtr<lFont> m_smallFont, m_tinyFont;
    lSharedPtr<lFont> m_zoomFont;
    lSharedPtr<lFont> m_mainFont;
    // Head to Head's line of the player to play, yellow straight on the backdrop: the grid font
    // with a dark halo, which the backdrop's light looks need.
    lSharedPtr<lFont> m_playerFont;
    lSharedPtr<lFont> m_titleFont;
    QLSudoku* m_sudoku = nullptr;  // owned
    bool m_bHighlightMatchingNumbers = false;
    bool m_bHighlightRowCol = false;
    bool m_bClashHighlight = true;
    bool m_bCheckProfileChanges = false;
    int m_incorrectFlashes = 0;
    float m_fIncorrectFlashTime = 0.0f;
    int m_incorrectFlashCellX = 0, m_incorrectFlashCellY = 0;
    int m_incorrectFlashNumber = 0;  // the clashing number; the flash ends when the cell's changes
    float m_fScanTime = 0.0f;
    float m_fScanLength = 1.0f;
    float m_fPostScanTime = 0.0f;
    float m_fPostScanLength = 2.0f;
    int m_scanCurrentCol = 0;
    lArray<unsigned char> m_scanGrid;  // 0 none, 1 right, 2 wrong
    bool m_bWaitAfterScan = false;
    bool m_bShowIntro = true;
    lSharedPtr<lSprite> m_introContinueButtonSprite, m_introHelpButtonSprite;
    bool m_introContinueButtonHot = false, m_introHelpButtonHot = false;
    bool m_bDown = false;
    bool m_player1Active = false;
    int m_difficulty = 0;  // the record's, set with the deal: it picks the colours and the error count

private:
    int GridSize() const;
    void PressGrid(int x, int y);
    void PressPad(int x, int y);
    // The number whose pad key holds the point strictly inside, or 0.
    int KeyAt(int x, int y) const;
    void PressButtons(int x, int y);
    void TickCompletion(float delta);
    // Marks a column's cells right (1) or wrong (2).
    void ScanColumn(int col);
    void RenderIntro();
    void RenderGrid();
    void RenderZoom();
    void RenderPad();
    void RenderStatus();
};

} // namespace Tarko_lib
