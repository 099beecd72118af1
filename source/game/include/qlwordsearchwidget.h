// The grid widget of the Wordsearch screen.
//
// QLWordsearchWidget owns the rules (QLWordsearch). Before play it shows an intro panel with
// CONTINUE and HELP buttons, which act on the release of A (a press held from before the panel
// opened must be let go first). In play it turns the first remote's pointer and A button into
// press, drag and release events on the letter grid: a press and a release reach the game at
// once, a drag only once the pointer lies at least 2 pixels inside a cell, so that crossing a
// border does not move the selection until the pointer is well inside the next cell. A menu
// button and, while any hint is left, a hint button click on press then release (both on a
// button; the two share one flag). When the last word is found the widget sweeps a lit column
// across the grid for 1.0 s, waits 2.0 s, then emits the game's GameOverSignal and then its
// ValidEntrySignal; it takes no input from the completing find on.
//
// Layout, pixels of the display: the grid is centred in its panel "WS_BG_Grid_BG" (at 35, 0)
// with an offset of (35, 5); a cell is the size of the sprite "ws_cell", truncated.
//
// In non-sprint Head to Head, while either player's time is 0, the widget stands still (no
// input, no clock, no sweep) and only draws.
#pragma once
#include <memory>

#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLWordsearch;

class QLWordsearchWidget : public lRTTI<QLWordsearchWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    // Colours of the drawing (ARGB).
    static constexpr unsigned int kTitleColour = 0xFF3C4696;
    static constexpr unsigned int kTextColour = 0xFF000000;
    static constexpr unsigned int kFoundWordColour = 0xFF808080;
    static constexpr unsigned int kFoundCapsuleColour = 0x8C404040;
    static constexpr unsigned int kHintCapsuleColour = 0xA0FF0000;
    static constexpr unsigned int kSelectionColour = 0xFF00FF00;
    static constexpr unsigned int kHighlightColour = 0xFFFFFF00;
    static constexpr unsigned int kWhite = 0xFFFFFFFF;

    // Loads the fonts and sprites, makes the game and opens the intro panel.
    QLWordsearchWidget();
    ~QLWordsearchWidget() override;

    void Tick(float delta) override;
    void Render() override;

    QLWordsearch* GetWordsearch() { return m_wordsearch; }
    bool IsContinueScreenOpen() const { return m_bShowIntro; }

    void InitIntro();
    void TickIntro(float delta);

    // Where the grid's top-left corner lies, pixels.
    float GetGridOriginX() const;
    float GetGridOriginY() const;
    // The pixel size of one cell, the same for every wordsearch widget.
    static int GetCellWidth();
    static int GetCellHeight();
    // Whether the end-of-game sweep has begun, and whether cell lies in the lit column.
    bool IsScanning() const { return m_bScanMode; }
    bool IsCellLit(int cell) const;
    // The rotation, degrees, of a capsule running dx, dy pixels from its upper (or, on a row,
    // its left) end.
    static float CapsuleAngle(float dx, float dy);

    lSignal0<> MenuSignal;  // the menu button was clicked
    lSignal0<> HintSignal;  // the hint button was clicked
    lSignal0<> HelpSignal;  // the intro panel's HELP button was clicked

private:
    void TickPointer();
    void TickButtons();
    void TickScan(float delta);
    void StartScan();
    void LightColumn(int col, unsigned char lit);
    bool AnyHintsLeft();

    void RenderIntro();
    void RenderGrid();
    void RenderWordList();
    void RenderStatus();
    void RenderPointer();
    // A bar over a run of cells from the centre (x0, y0) to the centre (x1, y1), pixels.
    void RenderCapsule(float x0, float y0, float x1, float y1, unsigned int colour);
    float CellCentreX(int cell) const;
    float CellCentreY(int cell) const;
    // Prints text over a button sprite: centred across it, at y offset yOffset (or centred
    // down it when yOffset is negative).
    static void PrintOnButton(lFont* font, lSprite* button, const char* text, int yOffset);

    QLWordsearch* m_wordsearch = nullptr;
    lSharedPtr<lFont> m_font;
    lSharedPtr<lFont> m_clueFont;
    lSharedPtr<lFont> m_buttonFont;
    lSharedPtr<lFont> m_titleFont;
    lSharedPtr<lFont> m_gridFont;
    // Head to Head's line of the player to play, yellow straight on the backdrop: the grid font
    // with a dark halo, which the backdrop's light looks need.
    lSharedPtr<lFont> m_playerFont;
    lSharedPtr<lSprite> m_cell;
    lSharedPtr<lSprite> m_hint;
    lSharedPtr<lSprite> m_menu;
    lSharedPtr<lSprite> m_gridBG;
    lSharedPtr<lSprite> m_clueBG;
    lSharedPtr<lSprite> m_statusTab;
    lSharedPtr<lSprite> m_capStart, m_capEnd, m_capMiddle;
    lSharedPtr<lSprite> m_mouseSprite;
    float m_fScanTime = 0.0f;
    float m_fScanLength = 1.0f;
    float m_fPostScanTime = 0.0f;
    float m_fPostScanLength = 2.0f;
    int m_scanCurrentCol = 0;
    lArray<unsigned char> m_scanGrid;  // one byte per cell, row-major: 1 lit by the sweep
    bool m_bScanMode = false;
    bool m_bDebounce = true;
    bool m_bShowIntro = true;
    lSharedPtr<lSprite> m_introContinueButtonSprite, m_introHelpButtonSprite;
    bool m_introContinueButtonHot = true;
    bool m_introHelpButtonHot = false;
    bool m_bDown = false;
    bool m_bMenuClick = false;
    // The cell under the pointer as last computed (while A is down or on its release).
    int m_column = 0;
    int m_row = 0;
    // False once the widget is destroyed: a slot of a signal the tick emits may destroy it (a
    // mode ending the puzzle), and the tick must not touch it after that.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tarko_lib
