// The screen toolkit behind every code-built menu (the profile screen, the game modes' menus).
//
// A derived menu builds pages (TUIScreen) of components - buttons, texts, radio buttons and
// spinners - at positions in display fractions (x 0 left to 1 right, y 0 top to 1 bottom), shows
// one page at a time with SetActiveScreen, and hears of the player's actions through the pure
// callbacks. A TUI is not a widget: a host widget forwards Tick and Render to it once a frame.
//
// Placement: a plain x is the component's horizontal centre and a plain y the top of its text
// line; -1, -2 and -3 in place of a coordinate put the component at the near edge, the far edge
// or the centre (buttons keep 20 pixels from the edges, radio buttons and spinners none).
// Every hit test and every draw places the component again, so a changed text or position needs
// no rebuild. The toolkit keeps one sprite per kind and moves it for each use.
//
// Input (Tick): the first remote's A button, read from the input table, with the pointer. A
// button is pressed on the release of a press that began on it; moving onto another button
// highlights it (ButtonSelected), and a highlight made while A is held presses on the release.
// Radio buttons toggle on the press, spinners step on a release over an arrow. The help button
// of every page raises SignalHelp. A handled press writes 0.0 into the A entry; a debounce then
// swallows the release, so each action needs A to go up and down again. While no pointer action
// happened, an enabled button bound to an input (m_input) is pressed when that input is down,
// hidden or not. Each tick also keeps the front-end music (cue 0) playing.
#pragma once
#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/containers/lstring.h"
#include "tarko/input/linput.h"
#include "tuistring.h"

namespace Tarko_lib {

// Word wrap in display fractions: text with "\n" inserted so that each line fits maxWidth.
// A text narrower than maxWidth as a whole comes back unchanged. Otherwise every word keeps the
// blank after it, so a broken line ends in a blank and then "\n"; a word that does not fit on
// the line so far starts a new line (a first word wider than maxWidth after an empty one).
// Sets the font's scale to 1.
lString SplitText(lFont* font, lString text, float maxWidth);

enum TUIComponentType {
    TUI_COMPONENT_TYPE_BUTTON = 0,
    TUI_COMPONENT_TYPE_TEXT = 1,
    TUI_COMPONENT_TYPE_SPINNER = 2,
    TUI_COMPONENT_TYPE_RADIO_BUTTON = 3,
};

// Placement sentinels for m_fX and m_fY.
constexpr float TUI_POS_NEAR = -1.0f;    // left or top
constexpr float TUI_POS_FAR = -2.0f;     // right or bottom
constexpr float TUI_POS_CENTRE = -3.0f;  // centred

class TUIComponent {
public:
    explicit TUIComponent(TUIComponentType type) : m_type(type) {}
    virtual ~TUIComponent();
    TUIComponent(const TUIComponent&) = delete;
    TUIComponent& operator=(const TUIComponent&) = delete;

    TUIComponentType m_type;
    bool m_bSelectable = true;  // the pointer may highlight it
    bool m_bEnabled = true;     // it reacts to presses; drawn in grey tones when not
    bool m_bVisible = true;     // drawn, and taking part in button highlighting
    float m_fX = 0.0f, m_fY = 0.0f;
    lInputType m_input = LI_NONE;  // an input that presses the button directly
};

class TUIButton : public TUIComponent {
public:
    TUIButton() : TUIComponent(TUI_COMPONENT_TYPE_BUTTON) {}
    TUIString m_text;
    bool m_bBack = false;
    bool m_bHelp = false;
    // -1 the text's own width (+12 pixels), 0 the square box, else a width class in pixels.
    int m_fixWidth = -1;
};

class TUIText : public TUIComponent {
public:
    TUIText() : TUIComponent(TUI_COMPONENT_TYPE_TEXT) {}
    TUIString m_text;
    bool m_bBoxed = false;   // drawn centred on the wide box; neither wrapped nor anchored
    bool m_bCursor = false;  // boxed texts: the last character blinks as a cursor
    bool m_bTitle = false;   // title font
    bool m_bFooter = false;  // always centred; the footer font when one is set, else m_font
    bool m_bAnchorLeft = false;   // lines start at x (wins over the right anchor)
    bool m_bAnchorRight = false;  // lines end at x
    float m_fFixedWidth = 0.0f;   // wrap width; 0 for 0.95
};

class TUISpinner : public TUIComponent {
public:
    TUISpinner() : TUIComponent(TUI_COMPONENT_TYPE_SPINNER) {}
    lArray<TUIString> m_textList;  // the choices; an empty spinner neither steps nor shows one
    int m_index = 0;
    int m_fixWidth = -1;  // not used: a spinner is always on the wide box
    bool m_bBoxed = false;
};

class TUIRadioButton : public TUIComponent {
public:
    TUIRadioButton() : TUIComponent(TUI_COMPONENT_TYPE_RADIO_BUTTON) {}
    TUIString m_text;
    bool m_bOn = false;
    int m_fixWidth = -1;  // not used: sized by its text
};

// One page; made only by TUI::AddScreen, which owns it and its components.
class TUIScreen {
public:
    lArray<TUIComponent*> m_componentList;  // drawing and hit-test order
    TUIComponent* m_activeComponent = nullptr;  // the highlighted button
};

class TUI {
public:
    // Loads the pointer ("ptr" of bank "ptr"), the fonts "wii_font_12" and "wii_font_30" and
    // the sprites of bank "fe" through the resource manager.
    TUI();
    // Frees its own handles only: the derived menu removes the screens it made.
    virtual ~TUI();
    TUI(const TUI&) = delete;
    TUI& operator=(const TUI&) = delete;

    virtual void Tick(float delta);
    // The active screen, then the pointer.
    virtual void Render();
    virtual void ButtonPressed(TUIScreen* screen, TUIButton* button) = 0;
    virtual void ButtonSelected(TUIScreen* screen, TUIButton* button) = 0;
    virtual void RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) = 0;
    virtual void SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) = 0;
    // Never called by the toolkit.
    virtual void RadioButtonSelected(TUIScreen* screen, TUIRadioButton* radio) = 0;
    virtual void SpinnerSelected(TUIScreen* screen, TUISpinner* spinner) = 0;

    // A new page, with its help button (bottom-right, never highlighted) already on it.
    TUIScreen* AddScreen();
    // Deletes the page and its components; a page not made here is only cleared from the
    // active and sub-screen pointers.
    void RemoveScreen(TUIScreen* screen);
    // Keeps the page's highlighted component, else highlights its first selectable button.
    void SetActiveScreen(TUIScreen* screen);
    void SetActiveSubScreen(TUIScreen* screen) { m_activeSubScreen = screen; }
    TUIScreen* GetActiveScreen() const { return m_activeScreen; }

    TUIButton* AddButton(TUIScreen* screen, TUIString text, float x, float y, bool back, int fixWidth);
    TUIRadioButton* AddRadioButton(TUIScreen* screen, TUIString text, float x, float y, int fixWidth);
    TUISpinner* AddSpinner(TUIScreen* screen, lArray<TUIString> textList, float x, float y, int fixWidth);
    TUIText* AddText(TUIScreen* screen, TUIString text, float x, float y, bool bTitle, bool bFooter);

    // Placement. special: 0 ordinary button, 1 back, 2 help. The colour is not used here.
    // SetupButton measures the text (not for back and help), picks the sprite of the width
    // class, places it and returns it.
    lSharedPtr<lSprite> SetupButton(float& textWidth, float& textHeight, float inx, float iny, const char* text,
                                    const lSharedPtr<lFont>& font, unsigned int colour, int fixWidth, int special);
    void SetupRadioButton(float& outx, float& outy, float& textWidth, float& textHeight, float inx, float iny,
                          const char* text, const lSharedPtr<lFont>& font, unsigned int colour, int fixWidth,
                          int special);
    // The label block: as wide as the widest choice and as tall as the tallest.
    void SetupSpinnerButton(float& outx, float& outy, float& textWidth, float& textHeight, float inx, float iny,
                            lArray<TUIString>& textList, int index, const lSharedPtr<lFont>& font,
                            unsigned int colour, int fixWidth, int special);
    // The sprite SetupButton picks for a width class (0 square, else by pixel width).
    const lSharedPtr<lSprite>& ButtonSpriteForWidth(int widthClass) const;

    // Hit tests, placing as drawing does. SpinnerButtonHit: -1 left arrow, 1 right arrow, 0 else.
    bool ButtonHit(float mouseX, float mouseY, float x, float y, const char* text, const lSharedPtr<lFont>& font,
                   unsigned int colour, int fixWidth, int special);
    bool RadioButtonHit(float mouseX, float mouseY, float x, float y, const char* text,
                        const lSharedPtr<lFont>& font, unsigned int colour, int fixWidth, int special);
    int SpinnerButtonHit(float mouseX, float mouseY, float x, float y, lArray<TUIString>& textList, int index,
                         const lSharedPtr<lFont>& font, unsigned int colour, int fixWidth, int special);

    // Drawing.
    void DrawScreen(TUIScreen* screen);
    void DrawButton(float x, float y, const char* text, const lSharedPtr<lFont>& font, unsigned int colour,
                    int fixWidth, int special);
    void DrawRadioButton(float x, float y, const char* text, const lSharedPtr<lFont>& font, unsigned int colour,
                         int fixWidth, int special);
    void DrawSpinnerButton(float x, float y, lArray<TUIString>& textList, int index, const lSharedPtr<lFont>& font,
                           unsigned int colour, int fixWidth, int special);

    // Raised when the help button of the active screen is pressed.
    lSignal0<> SignalHelp;

    lArray<TUIScreen*> m_screenList;
    TUIScreen* m_activeScreen = nullptr;
    TUIScreen* m_activeSubScreen = nullptr;  // for the derived menu's own use
    bool m_bDebounce = true;
    float m_fScreenWidth = 0.0f, m_fScreenHeight = 0.0f;  // display pixels
    // A rectangle (display fractions) filled behind the active screen; empty unless set.
    float m_fBgX = 0.0f, m_fBgY = 0.0f, m_fBgW = 0.0f, m_fBgH = 0.0f;
    unsigned int m_bgCol = 0xFFFFFFFF;
    int m_cursorFlash = 0;
    float m_cursorFlashTimer = kCursorFlashTime;
    TUIComponent* m_mouseDownComponent = nullptr;  // the button the press began on
    lSharedPtr<lFont> m_font, m_titleFont, m_footerFont;
    lSharedPtr<lSprite> m_back, m_help, m_buttonSq, m_button32, m_button40, m_button72, m_button104, m_button128,
        m_button160, m_button188, m_tick, m_leftArrow, m_rightArrow;

    // The pointer sprite, shared by every toolkit; replaced by each construction.
    static lSharedPtr<lSprite> s_mouseSprite;

    static constexpr float kCursorFlashTime = 0.0625f;
    static constexpr int kBorderPixels = 20;
    static constexpr int kHelpTextId = 348;

    // Colours (ARGB).
    static constexpr unsigned int kWhite = 0xFFFFFFFF;
    static constexpr unsigned int kHighlight = 0xFFFFFF00;

private:
    // The font a text is drawn with.
    const lSharedPtr<lFont>& TextFont(const TUIText* text) const;
    void DrawText(TUIText* text);
};

} // namespace Tarko_lib
