// The game's list menu: the children of the current node of a menu tree (MenuNodeData) shown
// as a column of buttons under a title, driven by the pointer and the A button, which the
// widget reads itself every tick (it takes none of the widget tree's mouse events).
//
// Moving over a row highlights it; a press taken by a row and released on it enters the row
// (a page, or a leaf the owner then acts on, hearing it from the next tick on, while the page the
// leaf was chosen from is still drawn); a row with states is stepped only through its
// arrows; the back button climbs to the parent (or raises SignalBack on a root when allowed);
// the help button raises SignalHelp. Rows whose menu index is disabled are neither drawn nor
// live and take no room.
//
// Signals, raised only from Tick, in this order within a tick: SignalSelect (every tick while
// the current node is a leaf), SignalBack, SignalHelp, then SignalStateChange before
// SignalHighlight for a newly highlighted row or a changed state. A slot may move the menu
// (lMenu::SetNode, DoAction) while it runs.
//
// Two layouts: list mode (buttons centred in the left half, the highlighted row's help on the
// right, paged rows stepped by arrows above and below the help) and button-scroll mode (the
// options page, menu index 26, or SetButtonScroll(true): buttons centred on the screen, arrows
// inside the buttons of rows with states, help at the bottom).
#pragma once
#include "framework/lfont.h"
#include "framework/lmenu.h"
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/containers/lstring.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLMenuWidget : public lRTTI<QLMenuWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    // Fonts "wii_font_30" (title) and "wii_font_12" (rows, help); the sprites of the banks "fe"
    // and "ptr"; no current node; a press held at the first tick is ignored until released.
    QLMenuWidget();
    // Deletes no menu node.
    ~QLMenuWidget() override;

    static void ClassInitialiser() {}

    void Tick(float dt) override;
    void Render() override;

    // The cursor: owners set the page with SetNode before the screen is shown.
    lMenu* GetMenu() { return &m_menu; }
    // Ignores the A press in progress, if any, until A is released.
    void Debounce();
    // Black text and help for light backdrops (Sudoku), else white.
    void SetSudokuMode(bool on);
    void SetAllowBackAtRoot(bool on) { m_bAllowBackAtRoot = on; }
    void SetShowHelp(bool on) { m_bShowHelp = on; }
    void SetButtonScroll(bool on) { m_buttonScroll = on; }
    // Shown on the right, wrapped, while the page has rows.
    void SetHintRemainText(const lString& text);

    // A disabled row is hidden (m_bHide) and listed; it is not drawn, takes no room and cannot
    // be highlighted or pressed. The node is looked up below the current node; an index whose
    // node is not found there is still listed (or forgotten).
    void DisableItem(int menuIdx);
    void EnableItem(int menuIdx);
    void EnableAllItems();
    int IsItemDisabled(int menuIdx) const;

    lSignal1<int> SignalHighlight;       // menu index of a newly highlighted row
    lSignal1<int> SignalSelect;          // menu index of the current node, every tick it is a leaf
    lSignal0<> SignalHelp;               // the help button was clicked
    lSignal0<> SignalBack;               // the back button was clicked on a node without parent
    lSignal2<int, int> SignalStateChange;  // (menu index, state) of the highlighted row with states

    int m_itemDown = -1;      // owner of the A press: -1 none, a row index, -2 the back button
    int m_prevItemDown = -1;  // highlighted row when a row took the press
    lSharedPtr<lFont> m_titleFont;
    lSharedPtr<lFont> m_helpFont;
    lSharedPtr<lFont> m_font;
    bool m_backdropBox = false;
    bool m_bAllowBackAtRoot = false;
    bool m_bShowHelp = true;
    lMenu m_menu;
    lSharedPtr<lSprite> m_button;
    lSharedPtr<lSprite> m_back;
    lSharedPtr<lSprite> m_help;
    lSharedPtr<lSprite> m_leftArrow, m_rightArrow;
    lSharedPtr<lSprite> m_upArrow, m_downArrow;
    lSharedPtr<lSprite> m_mouseSprite;
    lSharedPtr<lSprite> m_volumeSprite;
    lSharedPtr<lSprite> m_infoBox;
    lSharedPtr<lSprite> m_helpBox;
    int m_titlePosY = 24;
    int m_top = 0, m_bottom = 0;
    int m_spacing = 0;
    u32 m_titleColour = 0xFFFFFFFF;
    u32 m_textNormalColour = 0xFFFFFFFF;
    u32 m_textHighlightColour = 0xFFFFFF00;
    u32 m_textDisabledColour = 0x64646400;
    u32 m_buttonNormalColour = 0xFFFFFFFF;
    u32 m_buttonHighlightColour = 0xFFFFFF00;
    u32 m_buttonDisabledColour = 0x64646464;
    u32 m_helpColour = 0xFFFFFFFF;
    lMenuNode* m_highlightedNode = nullptr;  // not owned
    int m_lastState = -1;
    bool m_bDown = false;
    bool m_bDebounce = false;
    bool m_buttonScroll = false;
    int m_mouseDownIndex = -1;
    bool m_bBackClick = false;
    bool m_bHelpClick = false;
    bool m_sound = true;
    lArray<int> m_disabledItems;
    lString m_hintRemainText;

private:
    void Layout();
    // The page drawn: the current node, or the page a leaf was chosen from while the leaf is
    // current (its rows are not live meanwhile).
    lMenuNode* ShownPage() const;
    bool ButtonScrollMode() const;
    // The row's button placed for a row at y, and its arrows when it has more than one state.
    void PlaceRow(lMenuNode* row, int y, bool highlighted);
    int FirstRowY() const;
    // What a row's arrow or button does with the pointer on it (down: A held this tick).
    void ArrowHandling(int i, bool down, bool released, lMenuAction action, int sound, bool soundCondition);
    void RowHandling(int i, lMenuNode* row, bool pressed, bool down, bool released);
};

} // namespace Tarko_lib
