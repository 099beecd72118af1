/*
 * Runs the menu pages: buttons, radio buttons, spinners and text, placed in screen fractions. Tick
 * turns the pointer position and the A button into changes on the active page and reports them
 * through ButtonSelected, ButtonPressed, SpinnerPressed, RadioButtonPressed and SignalHelp; Render
 * then draws that page with the pointer on top. Button, radio and spinner hit tests use the same
 * Setup functions as the drawing, so the clickable area follows what is seen. The components share
 * one set of sprites, so a sprite's position and colour hold only until the next component uses it
 * and must be set again before use.
 */
#include "tui.h"

#include "qllayoutdump.h"

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qllayoutdump.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/platform/llog.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

// One pointer sprite for the whole class: constructing a TUI replaces it, and the destructor
// leaves it alone.
lSharedPtr<lSprite> TUI::s_mouseSprite;

namespace {

// Whether A is held as the toolkits see it: one value for all of them, so a press that began in
// one menu is still held in the next one ticked.
bool s_bDown = false;

// A fraction of the display width, used for text whose m_fFixedWidth is not above zero.
constexpr float kDefaultWrapWidth = 0.95f;
// Space between the side of the spinner box and its arrow. SpinnerButtonHit and DrawSpinnerButton
// both use it, so the arrows are clicked where they are drawn.
constexpr float kArrowInset = 0.01f;
// Space between a radio button's text and its tick, shared by the hit test and the drawing for the
// same reason.
constexpr float kTickGap = 0.01f;

// Colours (ARGB) of the component kinds, [active][enabled].
constexpr unsigned int kButtonColour[2][2] = {{0xFF808080, 0xFFFFFFFF}, {0xFFA4A4A4, 0xFFFFFF00}};
constexpr unsigned int kSpinnerColour[2][2] = {{0xFF404040, 0xFFFFFFFF}, {0xFF808080, 0xFFFFFF00}};
// [active][enabled][on]
constexpr unsigned int kRadioColour[2][2][2] = {
    {{0xFF808080, 0xFF008000}, {0xFFFFFFFF, 0xFFFFFF00}},
    {{0xFF804040, 0xFFFF4040}, {0xFF800000, 0xFFFF3200}},
};

// Without a font the size is 0 by 0, so layout carries on with an empty block and callers need no
// check of their own.
void Measure(const lSharedPtr<lFont>& font, const char* text, float& width, float& height) {
    width = height = 0.0f;
    if (font.Get()) font->GetStringBound(width, height, text);
}

using qlsprite::Height;
using qlsprite::Hit;
using qlsprite::Place;
using qlsprite::Width;
using qlsprite::X;
using qlsprite::Y;

// The colour is set right before rendering because the same sprite may have been drawn in another
// colour for the component before.
void Draw(const lSharedPtr<lSprite>& sprite, unsigned int colour) {
    if (!sprite.Get()) return;
    sprite->SetColour(colour);
    sprite->Render();
}


// The colour is state kept on the shared font, so it is set for each print.
void Print(const lSharedPtr<lFont>& font, unsigned int colour, float x, float y, const char* text) {
    if (!font.Get()) return;
    font->SetColour(colour, false);
    font->Print(x, y, text);
}

// A sentinel in place of a coordinate: the near edge, the far edge or the centre of the
// display, keeping margin from the edges; any other value is left as placed.
float ResolveSentinel(float in, float placed, float size, float margin) {
    // The sentinels are compared exactly, so callers must pass the constants themselves and not a
    // value computed from them. With size 0.2 and margin 0.05, near gives 0.05, far gives 0.75 and
    // centre gives 0.4.
    if (in == TUI_POS_NEAR) return margin;
    if (in == TUI_POS_FAR) return 1.0f - margin - size;
    if (in == TUI_POS_CENTRE) return (1.0f - size) * 0.5f;
    return placed;
}

// A text-sized component (radio button, spinner): x centred on inx, y its top; no margins.
void PlaceTextBlock(float& outx, float& outy, float inx, float iny, float width, float height) {
    // For example, inx 0.5 with width 0.2 puts the left edge at 0.4, while a far sentinel puts it
    // at 0.8, flush with the display edge.
    outx = ResolveSentinel(inx, inx - width * 0.5f, width, 0.0f);
    outy = ResolveSentinel(iny, iny, height, 0.0f);
}

// Gives an empty pointer when the sprite cannot be created. Normal coordinates make the sprite
// work in screen fractions, the unit used by the layout code here.
lSharedPtr<lSprite> MakeSprite(const lSharedPtr<lSpriteBank>& bank, const char* name) {
    lSprite* sprite = lSprite::Create(bank, name);
    if (!sprite) return lSharedPtr<lSprite>();
    sprite->SetNormalCoordinates(true);
    return lSharedPtr<lSprite>(sprite);
}

} // namespace

// Greedy word wrap: words gather on a line until the next one no longer fits, then a line break is
// put in. If each character were 1 wide and maxWidth 10, "hello big world" would become "hello big
// ", a break, and "world", since 10 + 5 exceeds 10. Without a font the text comes back unchanged.
lString SplitText(lFont* font, lString text, float maxWidth) {
    float w = 0.0f, h = 0.0f;
    if (!font) return text;
    // Widths are compared with maxWidth at scale 1; the font keeps that scale after the call.
    font->SetScale(1.0f);
    font->GetStringBound(w, h, text.CStr());
    // The early return keeps line breaks already in the text, and DrawText splits on those as
    // well.
    if (w < maxWidth) return text;

    auto width = [font](const lString& s) {
        float sw = 0.0f, sh = 0.0f;
        font->GetStringBound(sw, sh, s.CStr());
        return sw;
    };
    lString output, line, word;
    // Ends a word: it goes on the line so far, or on a new one when both together are too wide.
    auto placeWord = [&](bool blankAfter) {
        // The blank after an earlier word counts towards the line's width. A word wider than
        // maxWidth is not split; it runs past the limit.
        if (width(line) + width(word) > maxWidth) {
            line += lString("\n");
            output += line;
            line = lString();
        }
        line += word;
        if (blankAfter) line += lString(" ");
        word = lString();
    };
    const char* p = text.CStr();
    for (int i = 0; i < text.Size(); ++i) {
        const char c = p[i];
        if (c == ' ') {
            placeWord(true);
        } else if (c == '\n') {
            // A break in the text ends the word without adding a blank, then closes the line, so
            // breaks in the source survive the wrapping.
            placeWord(false);
            line += lString("\n");
            output += line;
            line = lString();
        } else {
            word += lString(c);
        }
    }
    // No blank or break follows the last word, so the loop has not placed it yet; it gets the same
    // width test here.
    if (width(line) + width(word) > maxWidth) line += lString("\n");
    output += line;
    output += word;
    return output;
}

TUIComponent::~TUIComponent() = default;

TUI::TUI() {
    // The display size is read once, here. It turns pixel borders into fractions and fractions
    // back into pixels for the background and the layout record.
    m_fScreenWidth = (float)lSpriteManager::GetDisplayWidth();
    m_fScreenHeight = (float)lSpriteManager::GetDisplayHeight();

    s_mouseSprite = MakeSprite(QLResourceManager::GetSpriteBank("ptr"), "ptr");

    const lSharedPtr<lSpriteBank> fe = QLResourceManager::GetSpriteBank("fe");
    m_font = QLResourceManager::GetFont("wii_font_12", "wii_font_12");
    m_titleFont = QLResourceManager::GetFont("wii_font_30", "wii_font_30");

    // The field names keep the console's width classes; the table binds them to the sprites.
    static const struct {
        // A pointer to member lets one loop fill the differently named fields; a new sprite needs
        // a field and a row here.
        lSharedPtr<lSprite> TUI::*field;
        const char* name;
    } kSprites[] = {
        {&TUI::m_back, "wii_fe_back_arrow"},    {&TUI::m_help, "wii_fe_help"},
        {&TUI::m_buttonSq, "wii_fe_pt_box_45"}, {&TUI::m_button32, "wii_fe_button_80"},
        {&TUI::m_button40, "wii_fe_button_96"}, {&TUI::m_button72, "wii_fe_button_128"},
        {&TUI::m_button104, "wii_fe_button_176"}, {&TUI::m_button128, "wii_fe_button_180"},
        {&TUI::m_button160, "wii_fe_button_188"}, {&TUI::m_button188, "wii_fe_button_256"},
        {&TUI::m_tick, "wii_pt_tick"},          {&TUI::m_leftArrow, "wii_fe_arrow_left"},
        {&TUI::m_rightArrow, "wii_fe_arrow_right"},
    };
    // A name that MakeSprite cannot create leaves its field empty, and Draw and DrawButton skip an
    // empty sprite.
    for (const auto& sprite : kSprites) this->*sprite.field = MakeSprite(fe, sprite.name);
}

// SignalHelp lets its slots go as it is destroyed.
TUI::~TUI() { m_screenList.Empty(0); }

// ---- Screens and components --------------------------------------------------------------

TUIScreen* TUI::AddScreen() {
    // A new page starts with its help button as component 0, in the far corner. Tick therefore
    // tests it before the components a menu adds later, and those are drawn after it.
    TUIScreen* screen = new TUIScreen;
    m_screenList.Push(screen);
    TUIButton* help = AddButton(screen, TUIString(""), TUI_POS_FAR, TUI_POS_FAR, false, -1);
    help->m_bHelp = true;
    // AddButton made it selectable because it is not a back button. Cleared, it is passed over by
    // SetActiveScreen and reaches the help branch in Tick instead of becoming the active
    // component.
    help->m_bSelectable = false;
    return m_screenList.Last();
}

// Deletes a page together with its components. The pointers kept to them are cleared first, so
// that neither Tick nor Render follows one to freed memory.
void TUI::RemoveScreen(TUIScreen* screen) {
    if (m_activeScreen == screen) m_activeScreen = nullptr;
    if (m_activeSubScreen == screen) m_activeSubScreen = nullptr;
    int index = -1;
    for (int i = 0; i < m_screenList.Size(); ++i)
        if (m_screenList(i) == screen) index = i;
    // A page that is not in the list is not deleted, though it has already stopped being the
    // active one above.
    if (index < 0) return;
    screen->m_activeComponent = nullptr;
    for (int i = 0; i < screen->m_componentList.Size(); ++i) {
        TUIComponent* component = screen->m_componentList(i);
        // A press that began on a component of this page cannot end on it any more.
        if (m_mouseDownComponent == component) m_mouseDownComponent = nullptr;
        delete component;
    }
    screen->m_componentList.Empty(0);
    m_screenList.Remove(index, 1);
    delete screen;
}

// Makes a page current; null leaves no page to tick or draw. A page that already has an active
// component keeps it, so coming back to a page restores the earlier selection.
void TUI::SetActiveScreen(TUIScreen* screen) {
    m_activeScreen = screen;
    if (!screen || screen->m_activeComponent) return;
    for (int i = 0; i < screen->m_componentList.Size(); ++i) {
        TUIComponent* component = screen->m_componentList(i);
        // The first selectable button in the order added becomes active, which passes over back
        // and help buttons. ButtonSelected is not called for this choice. If none qualifies, the
        // page stays without an active component.
        if (component->m_type == TUI_COMPONENT_TYPE_BUTTON && component->m_bSelectable) {
            screen->m_activeComponent = component;
            return;
        }
    }
}

namespace {

// A new component of the kind at (x, y), appended to the page.
template <class Component>
Component* Append(TUIScreen* screen, float x, float y) {
    Component* component = new Component;
    component->m_fX = x;
    component->m_fY = y;
    // From here the page owns the component, and RemoveScreen deletes it.
    screen->m_componentList.Push(component);
    return component;
}

} // namespace

TUIButton* TUI::AddButton(TUIScreen* screen, TUIString text, float x, float y, bool back, int fixWidth) {
    TUIButton* button = Append<TUIButton>(screen, x, y);
    button->m_text = text;
    button->m_bBack = back;
    // A back button does not take the selection; Tick handles it in a branch of its own.
    button->m_bSelectable = !back;
    // With -1 the width follows the text, and 0 picks the square box. Other values are used as the
    // width class in ButtonSpriteForWidth.
    button->m_fixWidth = fixWidth;
    return button;
}

TUIRadioButton* TUI::AddRadioButton(TUIScreen* screen, TUIString text, float x, float y, int fixWidth) {
    TUIRadioButton* radio = Append<TUIRadioButton>(screen, x, y);
    radio->m_text = text;
    radio->m_fixWidth = fixWidth;
    return radio;
}

TUISpinner* TUI::AddSpinner(TUIScreen* screen, lArray<TUIString> textList, float x, float y, int fixWidth) {
    TUISpinner* spinner = Append<TUISpinner>(screen, x, y);
    spinner->m_textList = textList;
    spinner->m_fixWidth = fixWidth;
    return spinner;
}

TUIText* TUI::AddText(TUIScreen* screen, TUIString text, float x, float y, bool bTitle, bool bFooter) {
    TUIText* label = Append<TUIText>(screen, x, y);
    label->m_text = text;
    label->m_bSelectable = false;
    label->m_bTitle = bTitle;
    label->m_bFooter = bFooter;
    return label;
}

// ---- Placement ---------------------------------------------------------------------------

const lSharedPtr<lSprite>& TUI::ButtonSpriteForWidth(int widthClass) const {
    // Apart from 0, the class gets the first sprite whose width in its name is greater than the
    // class. Class 100 gives m_button72, which holds "wii_fe_button_128", and class 188 or more
    // gives the widest one. The numbers in the field names are not the limits tested here.
    if (widthClass == 0) return m_buttonSq;
    if (widthClass < 80) return m_button32;
    if (widthClass < 96) return m_button40;
    if (widthClass < 128) return m_button72;
    if (widthClass < 176) return m_button104;
    if (widthClass < 180) return m_button128;
    if (widthClass < 188) return m_button160;
    return m_button188;
}

// Picks and places the sprite of a button and returns it. The text size is written only for
// ordinary buttons, so callers set both values to zero beforehand. The colour is not used here,
// which lets hit tests pass 0.
lSharedPtr<lSprite> TUI::SetupButton(float& textWidth, float& textHeight, float inx, float iny, const char* text,
                                     const lSharedPtr<lFont>& font, unsigned int, int fixWidth, int special) {
    lSharedPtr<lSprite> sprite;
    float x, y;
    // special is 1 for back and 2 for help. These have a fixed sprite, centred on inx with its top
    // at iny; the text plays no part in their size.
    if (special == 1 || special == 2) {
        sprite = special == 1 ? m_back : m_help;
        x = inx - Width(sprite) * 0.5f;
        y = iny;
    } else {
        Measure(font, text, textWidth, textHeight);
        int widthClass = fixWidth;
        if (fixWidth == -1) {
            // The int arguments ask the font for pixels, the unit of the width classes. The added
            // 12 leaves room beside the text: 90 pixels of text give class 102 and so m_button72.
            int pixelWidth = 0, pixelHeight = 0;
            if (font.Get()) font->GetStringBound(pixelWidth, pixelHeight, text);
            widthClass = pixelWidth + 12;
        }
        sprite = ButtonSpriteForWidth(widthClass);
        x = inx - Width(sprite) * 0.5f;
        // iny is the top of the text, and the sprite is centred on the text's height. With iny
        // 0.5, text height 0.04 and sprite height 0.1, the sprite's top lands at 0.47.
        y = iny + textHeight * 0.5f - Height(sprite) * 0.5f;
    }
    // The border is a number of pixels, so it is divided by each axis's own size to be equally
    // wide on both.
    const float borderX = (float)kBorderPixels / m_fScreenWidth;
    const float borderY = (float)kBorderPixels / m_fScreenHeight;
    // This comes after the centring because a sentinel in inx or iny replaces the computed value,
    // and it needs the size of the chosen sprite.
    x = ResolveSentinel(inx, x, Width(sprite), borderX);
    y = ResolveSentinel(iny, y, Height(sprite), borderY);
    // The returned sprite is a shared one, so the caller must use its position before another
    // button is set up.
    Place(sprite, x, y);
    return sprite;
}

// The block is exactly the text's size; the tick is added by the hit test and the drawing.
void TUI::SetupRadioButton(float& outx, float& outy, float& textWidth, float& textHeight, float inx, float iny,
                           const char* text, const lSharedPtr<lFont>& font, unsigned int, int, int) {
    Measure(font, text, textWidth, textHeight);
    PlaceTextBlock(outx, outy, inx, iny, textWidth, textHeight);
}

// The block is as wide as the widest choice and as high as the tallest, so the spinner stays put
// when the index changes. An empty list gives a block of zero size.
void TUI::SetupSpinnerButton(float& outx, float& outy, float& textWidth, float& textHeight, float inx, float iny,
                             lArray<TUIString>& textList, int, const lSharedPtr<lFont>& font, unsigned int, int,
                             int) {
    textWidth = textHeight = 0.0f;
    for (int i = 0; i < textList.Size(); ++i) {
        float w, h;
        Measure(font, textList(i).CStr(), w, h);
        if (w > textWidth) textWidth = w;
        if (h > textHeight) textHeight = h;
    }
    PlaceTextBlock(outx, outy, inx, iny, textWidth, textHeight);
}

// ---- Hit tests ---------------------------------------------------------------------------

bool TUI::ButtonHit(float mouseX, float mouseY, float x, float y, const char* text, const lSharedPtr<lFont>& font,
                    unsigned int colour, int fixWidth, int special) {
    float w = 0.0f, h = 0.0f;
    // Testing moves the shared sprite, which does not disturb the picture because DrawButton
    // places it again.
    return Hit(SetupButton(w, h, x, y, text, font, colour, fixWidth, special), mouseX, mouseY);
}

bool TUI::RadioButtonHit(float mouseX, float mouseY, float x, float y, const char* text,
                         const lSharedPtr<lFont>& font, unsigned int colour, int fixWidth, int special) {
    float tx, ty, tw, th;
    SetupRadioButton(tx, ty, tw, th, x, y, text, font, colour, fixWidth, special);
    // The comparisons are strict, so a point on the edge misses and empty text cannot be hit.
    if (tx < mouseX && mouseX < tx + tw && ty < mouseY && mouseY < ty + th) return true;
    // special is 1 while the button is on, and only then does the tick belong to the clickable
    // area. Its position must stay equal to the one in DrawRadioButton.
    if (special != 1) return false;
    Place(m_tick, tx + tw + kTickGap, ty + th * 0.5f - Height(m_tick) * 0.5f);
    return Hit(m_tick, mouseX, mouseY);
}

// Returns -1 for the left arrow, 1 for the right arrow and 0 elsewhere, including the text between
// them. The box and arrow positions repeat those in DrawSpinnerButton, so change both together.
int TUI::SpinnerButtonHit(float mouseX, float mouseY, float x, float y, lArray<TUIString>& textList, int index,
                          const lSharedPtr<lFont>& font, unsigned int colour, int fixWidth, int special) {
    float tx, ty, tw, th;
    SetupSpinnerButton(tx, ty, tw, th, x, y, textList, index, font, colour, fixWidth, special);
    const float boxX = tx + tw * 0.5f - Width(m_button188) * 0.5f;
    Place(m_button188, boxX, ty + th * 0.5f - Height(m_button188) * 0.5f);
    const float leftX = boxX + kArrowInset;
    const float leftY = ty + th * 0.5f - Height(m_leftArrow) * 0.5f;
    const float rightX = boxX + Width(m_button188) - kArrowInset - Width(m_rightArrow);
    const float rightY = ty + th * 0.5f - Height(m_rightArrow) * 0.5f;
    Place(m_leftArrow, leftX, leftY);
    Place(m_rightArrow, rightX, rightY);

    // The area runs from the outer edge of one arrow to that of the other, and its height covers
    // the text and both arrows, whichever reaches further.
    const float left = leftX;
    const float right = rightX + Width(m_rightArrow);
    float top = ty, bottom = ty + th;
    if (leftY < top) top = leftY;
    if (rightY < top) top = rightY;
    if (leftY + Height(m_leftArrow) > bottom) bottom = leftY + Height(m_leftArrow);
    if (rightY + Height(m_rightArrow) > bottom) bottom = rightY + Height(m_rightArrow);
    if (!(left < mouseX && mouseX < right && top < mouseY && mouseY < bottom)) return 0;
    // Inside the area only x decides. With a box from 0.3 to 0.7 and arrows 0.05 wide, the left
    // arrow ends at 0.36 and the right one starts at 0.64, so 0.34 gives -1, 0.5 gives 0 and 0.66
    // gives 1.
    if (mouseX <= leftX + Width(m_leftArrow)) return -1;
    if (mouseX >= rightX) return 1;
    return 0;
}

// ---- Input -------------------------------------------------------------------------------

void TUI::Tick(float delta) {
    // Checking the current track first keeps the title music from being started again on each
    // tick.
    if (QLSound::GetMusicPlayingIdx() != QL_MUSIC_TITLE) {
        lLogFmt("Playing Menu music\n");
        QLSound::StopMusic();
        QLSound::PlayMusic(QL_MUSIC_TITLE);
    }

    m_cursorFlashTimer -= delta;
    // The phase flips between 0 and 1, at most once per tick however large delta is, since the
    // timer restarts from its full length.
    if (m_cursorFlashTimer < 0.0f) {
        m_cursorFlashTimer = kCursorFlashTime;
        m_cursorFlash ^= 1;
    }

    bool bReleased = false, firstPress = false;
    const bool held = lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f;
    if (held) {
        // firstPress is true only on the tick where A goes down, bReleased only on the one where
        // it comes up. Without an input object A counts as up.
        if (!s_bDown) {
            s_bDown = true;
            firstPress = true;
        }
    } else {
        if (s_bDown) bReleased = true;
        s_bDown = false;
    }

    // After a handled press the rest of that press is ignored. A release on the next tick is
    // swallowed, and A already up simply ends the wait. While A stays held, s_bDown is cleared
    // again, so the code below sees no press and the later release does not set bReleased.
    if (m_bDebounce) {
        if (bReleased) {
            m_bDebounce = false;
            bReleased = false;
        } else if (!s_bDown) {
            m_bDebounce = false;
        } else {
            s_bDown = false;
        }
    }

    bool bMouseAction = false;
    // The pointer is moved before it is read, so the hit tests below use this tick's position.
    lUIMouse::Tick(delta);
    const float mouseX = lUIMouse::GetX();
    const float mouseY = lUIMouse::GetY();

    TUIScreen* screen = m_activeScreen;
    if (screen) {
        // The loop ends after the first component that acts, so where two overlap the one added
        // earlier wins.
        for (int i = 0; i < screen->m_componentList.Size() && !bMouseAction; ++i) {
            TUIComponent* component = screen->m_componentList(i);
            switch (component->m_type) {
            case TUI_COMPONENT_TYPE_BUTTON: {
                TUIButton* button = static_cast<TUIButton*>(component);
                const int special = button->m_bHelp ? 2 : (button->m_bBack ? 1 : 0);
                if (!ButtonHit(mouseX, mouseY, button->m_fX, button->m_fY, button->m_text.CStr(), m_font, 0,
                               button->m_fixWidth, special)) {
                    // Sliding off the button cancels the press. Sliding back does not restore it,
                    // because arming the button needs firstPress.
                    if (m_mouseDownComponent == button) m_mouseDownComponent = nullptr;
                    break;
                }
                if (!m_mouseDownComponent && s_bDown && firstPress) m_mouseDownComponent = button;
                if (button->m_bSelectable && button->m_bVisible) {
                    // Pointing at a button is enough to select it; A need not be down.
                    if (screen->m_activeComponent != button) {
                        screen->m_activeComponent = button;
                        ButtonSelected(screen, button);
                        bMouseAction = true;
                        // The callback may have rebuilt the page: go on only with it intact.
                        if (m_activeScreen != screen || i >= screen->m_componentList.Size() ||
                            screen->m_componentList(i) != button)
                            break;
                    }
                    if (s_bDown || bReleased) {
                        if (bReleased && screen->m_activeComponent == button && button->m_bEnabled) {
                            // A button fires on release, and only if the press began on it too, so
                            // a press started elsewhere and let go here does nothing.
                            if (m_mouseDownComponent == button) {
                                ButtonPressed(screen, button);
                                bMouseAction = true;
                                m_bDebounce = true;
                            }
                        } else if (s_bDown && screen->m_activeComponent != button) {
                            // The selection can differ here only if the ButtonSelected call above
                            // moved it; with A down it returns to this button.
                            screen->m_activeComponent = button;
                            ButtonSelected(screen, button);
                            bMouseAction = true;
                            m_bDebounce = true;
                        }
                    }
                } else if (button->m_bBack && bReleased) {
                    // Back and help fire on release without becoming the active component, again
                    // only for a press that began on them.
                    if (m_mouseDownComponent == button) {
                        ButtonPressed(screen, button);
                        bMouseAction = true;
                    }
                } else if (button->m_bHelp && bReleased) {
                    if (m_mouseDownComponent == button) {
                        SignalHelp();
                        bMouseAction = true;
                    }
                }
                break;
            }
            case TUI_COMPONENT_TYPE_SPINNER: {
                TUISpinner* spinner = static_cast<TUISpinner*>(component);
                const int count = spinner->m_textList.Size();
                // An empty spinner has nothing to step to.
                if (!bReleased || !spinner->m_bEnabled || count == 0) break;
                const int r = SpinnerButtonHit(mouseX, mouseY, spinner->m_fX, spinner->m_fY, spinner->m_textList,
                                               spinner->m_index, m_font, 0, spinner->m_fixWidth, 0);
                // A click between the arrows is not an action, so later components still get their
                // turn.
                if (r == 0) break;
                // The index wraps at both ends: with three choices, right from 2 gives 0 and left
                // from 0 gives 2.
                if (r < 0)
                    spinner->m_index = spinner->m_index > 0 ? spinner->m_index - 1 : count - 1;
                else
                    spinner->m_index = spinner->m_index < count - 1 ? spinner->m_index + 1 : 0;
                // Called after the index has changed, so the handler finds the new choice in the
                // spinner.
                SpinnerPressed(screen, spinner);
                bMouseAction = true;
                break;
            }
            case TUI_COMPONENT_TYPE_RADIO_BUTTON: {
                TUIRadioButton* radio = static_cast<TUIRadioButton*>(component);
                // A radio button switches while A is down, not on release. Its on state is passed
                // as special so that the visible tick can be clicked too.
                if (RadioButtonHit(mouseX, mouseY, radio->m_fX, radio->m_fY, radio->m_text.CStr(), m_font, 0,
                                   radio->m_fixWidth, radio->m_bOn ? 1 : 0) &&
                    s_bDown && radio->m_bEnabled) {
                    radio->m_bOn = !radio->m_bOn;
                    RadioButtonPressed(screen, radio);
                    bMouseAction = true;
                    // Needed because the test above looks at A being held: without it the button
                    // would flip again on the following ticks.
                    m_bDebounce = true;
                }
                break;
            }
            case TUI_COMPONENT_TYPE_TEXT:
                break;
            }
        }

        if (bMouseAction) {
            // The press has been used, so A is cleared in the input state and not left for another
            // reader.
            if (lInput) lInput->SetInputState(LI_WII_PAD1_BUTTON_A, 0.0f, 0);
        } else if (lInput) {
            // Buttons may also have an input of their own, looked at only when the pointer caused
            // no action. The first enabled button whose input is active is pressed directly,
            // without being selected, and ends the search.
            for (int i = 0; i < screen->m_componentList.Size(); ++i) {
                TUIComponent* component = screen->m_componentList(i);
                if (component->m_type != TUI_COMPONENT_TYPE_BUTTON || component->m_input == LI_NONE ||
                    !component->m_bEnabled)
                    continue;
                if (lInput->GetInputState(component->m_input, 0) == 0.0f) continue;
                lLogFmt("Trigger button based on special input\n");
                // Cleared before the callback, so a page opened by it does not find the same input
                // still set.
                lInput->SetInputState(component->m_input, 0.0f, 0);
                ButtonPressed(screen, static_cast<TUIButton*>(component));
                break;
            }
        }
    }

    // Done last because the release tick still needs to know, in the loop above, where the press
    // began.
    if (!s_bDown) m_mouseDownComponent = nullptr;
}

// ---- Drawing -----------------------------------------------------------------------------

void TUI::Render() {
    // The page goes first so that the pointer lies over it.
    if (m_activeScreen) DrawScreen(m_activeScreen);
    if (s_mouseSprite.Get()) {
        s_mouseSprite->SetPosition(lUIMouse::GetX(), lUIMouse::GetY());
        s_mouseSprite->Render();
    }
}

const lSharedPtr<lFont>& TUI::TextFont(const TUIText* text) const {
    // The title flag wins when a text is marked as both title and footer.
    if (text->m_bTitle) return m_titleFont;
    // No footer font is loaded unless a menu sets one: footers then use the text font.
    if (text->m_bFooter && m_footerFont.Get()) return m_footerFont;
    return m_font;
}

void TUI::DrawScreen(TUIScreen* screen) {
    // The background is kept in fractions and drawn in whole pixels, cut down by the cast: 0.25 of
    // a 640 pixel display is 160.
    lSpriteManager::DrawRect2((unsigned)(m_fBgX * m_fScreenWidth), (unsigned)(m_fBgY * m_fScreenHeight),
                              (unsigned)(m_fBgW * m_fScreenWidth), (unsigned)(m_fBgH * m_fScreenHeight), m_bgCol);
    for (int i = 0; i < screen->m_componentList.Size(); ++i) {
        TUIComponent* component = screen->m_componentList(i);
        // Hidden components are left out of the layout record as well, since recording happens
        // below in the same pass.
        if (!component->m_bVisible) continue;
        const int active = screen->m_activeComponent == component ? 1 : 0;
        const int enabled = component->m_bEnabled ? 1 : 0;
        switch (component->m_type) {
        case TUI_COMPONENT_TYPE_BUTTON: {
            TUIButton* button = static_cast<TUIButton*>(component);
            const int special = button->m_bHelp ? 2 : (button->m_bBack ? 1 : 0);
            DrawButton(button->m_fX, button->m_fY, button->m_text.CStr(), m_font, kButtonColour[active][enabled],
                       button->m_fixWidth, special);
            if (QLLayoutDump::DrawingTopScreen()) {
                float tw = 0.0f, th = 0.0f;
                // DrawButton does not hand back its rectangle, so the button is set up again with
                // the same position and text, which gives the same placement.
                const lSharedPtr<lSprite> sprite = SetupButton(tw, th, button->m_fX, button->m_fY, button->m_text.CStr(),
                                                               m_font, 0, button->m_fixWidth, special);
                const int id = special == 2 ? kHelpTextId : lText::IdOf(button->m_text.m_source);
                QLLayoutDump::Component(special == 2 ? "help" : (special == 1 ? "back" : "button"),
                                        X(sprite) * m_fScreenWidth, Y(sprite) * m_fScreenHeight,
                                        Width(sprite) * m_fScreenWidth, Height(sprite) * m_fScreenHeight, id,
                                        button->m_bEnabled, button->m_bVisible, button->m_text.CStr());
            }
            break;
        }
        case TUI_COMPONENT_TYPE_TEXT: DrawText(static_cast<TUIText*>(component)); break;
        case TUI_COMPONENT_TYPE_SPINNER: {
            TUISpinner* spinner = static_cast<TUISpinner*>(component);
            DrawSpinnerButton(spinner->m_fX, spinner->m_fY, spinner->m_textList, spinner->m_index, m_font,
                              kSpinnerColour[active][enabled], spinner->m_fixWidth, spinner->m_bBoxed);
            // The index is checked before it is used on the list. The recorded rectangle is the
            // text block, without the box and arrows.
            if (QLLayoutDump::DrawingTopScreen() && spinner->m_index >= 0 && spinner->m_index < spinner->m_textList.Size()) {
                float tx, ty, tw, th;
                SetupSpinnerButton(tx, ty, tw, th, spinner->m_fX, spinner->m_fY, spinner->m_textList, spinner->m_index,
                                   m_font, 0, spinner->m_fixWidth, spinner->m_bBoxed);
                TUIString& shown = spinner->m_textList(spinner->m_index);
                QLLayoutDump::Component("spinner", tx * m_fScreenWidth, ty * m_fScreenHeight, tw * m_fScreenWidth,
                                        th * m_fScreenHeight, lText::IdOf(shown.m_source), spinner->m_bEnabled,
                                        spinner->m_bVisible, shown.CStr());
            }
            break;
        }
        case TUI_COMPONENT_TYPE_RADIO_BUTTON: {
            TUIRadioButton* radio = static_cast<TUIRadioButton*>(component);
            DrawRadioButton(radio->m_fX, radio->m_fY, radio->m_text.CStr(), m_font,
                            kRadioColour[active][enabled][radio->m_bOn ? 1 : 0], radio->m_fixWidth,
                            radio->m_bOn ? 1 : 0);
            if (QLLayoutDump::DrawingTopScreen()) {
                float tx, ty, tw, th;
                SetupRadioButton(tx, ty, tw, th, radio->m_fX, radio->m_fY, radio->m_text.CStr(), m_font, 0,
                                 radio->m_fixWidth, radio->m_bOn ? 1 : 0);
                // The rectangle covers the text but not the tick.
                QLLayoutDump::Component("radio", tx * m_fScreenWidth, ty * m_fScreenHeight, tw * m_fScreenWidth,
                                        th * m_fScreenHeight, lText::IdOf(radio->m_text.m_source), radio->m_bEnabled,
                                        radio->m_bVisible, radio->m_text.CStr());
            }
            break;
        }
        }
    }
}

// Boxed text is a single block centred in m_button188 and is not wrapped; other text is wrapped
// and printed line by line downwards. m_fX and m_fY are used as they stand, so the position
// sentinels have no special meaning for text.
void TUI::DrawText(TUIText* text) {
    const lSharedPtr<lFont>& font = TextFont(text);
    if (!font.Get()) return;
    font->SetColour(kWhite, false);
    const char* value = text->m_text.CStr();
    // The layout record takes each line where it is drawn (in screen fractions here).
    const bool record = QLLayoutDump::DrawingTopScreen();
    const auto recordLine = [&](float x, float y, float w, float h, const char* line) {
        QLLayoutDump::Component("text", x * m_fScreenWidth, y * m_fScreenHeight, w * m_fScreenWidth, h * m_fScreenHeight,
                                lText::IdOf(text->m_text.m_source), text->m_bEnabled, text->m_bVisible, line);
    };

    if (text->m_bBoxed) {
        float w, h;
        Measure(font, value, w, h);
        // The box is centred around the text, then the text inside the box. The box size cancels
        // out, so the text starts at m_fX - w / 2 and m_fY, just as it would without a box.
        const float boxX = text->m_fX - Width(m_button188) * 0.5f;
        const float boxY = text->m_fY + h * 0.5f - Height(m_button188) * 0.5f;
        Place(m_button188, boxX, boxY);
        Draw(m_button188, kWhite);
        const float x = boxX + (Width(m_button188) - w) * 0.5f;
        const float y = boxY + (Height(m_button188) - h) * 0.5f;
        if (text->m_bCursor) {
            // The last character is the cursor: hidden in every other blink phase.
            lString shown(value);
            // w was measured with the cursor included, so the text does not shift sideways as the
            // cursor blinks.
            if (m_cursorFlash == 1 && shown.Size() > 0) shown = shown.Left(shown.Size() - 1);
            font->Print(x, y, shown.CStr());
        } else {
            font->Print(x, y, value);
        }
        // The record takes the full value with its cursor character, whatever the blink phase.
        if (record) recordLine(x, y, w, h, value);
        return;
    }

    const lString wrapped =
        SplitText(font.Get(), lString(value), text->m_fFixedWidth > 0.0f ? text->m_fFixedWidth : kDefaultWrapWidth);
    float y = text->m_fY;
    const char* p = wrapped.CStr();
    const int size = wrapped.Size();
    // For "ab", a break and "cd", the first pass takes 0 to 2 and the second starts at 3, past the
    // break. The <= lets empty text, or text ending in a break, pass through once with an empty
    // line; the test on end then leaves the loop.
    for (int start = 0; start <= size;) {
        int end = start;
        while (end < size && p[end] != '\n') ++end;
        const lString line = wrapped.SubStr(start, end);
        float w, h;
        Measure(font, line.CStr(), w, h);
        float x;
        if (text->m_bFooter)
            x = text->m_fX - w * 0.5f;
        else if (text->m_bAnchorLeft)
            x = text->m_fX;
        else if (text->m_bAnchorRight)
            x = text->m_fX - w;
        else
            x = text->m_fX - w * 0.5f;
        font->Print(x, y, line.CStr());
        if (record && line.Size() > 0) recordLine(x, y, w, h, line.CStr());
        // Empty lines are not recorded but still move y by their measured height.
        y += h;
        if (end >= size) break;
        start = end + 1;
    }
}

void TUI::DrawButton(float x, float y, const char* text, const lSharedPtr<lFont>& font, unsigned int colour,
                     int fixWidth, int special) {
    float tw = 0.0f, th = 0.0f;
    const lSharedPtr<lSprite> sprite = SetupButton(tw, th, x, y, text, font, colour, fixWidth, special);
    if (!sprite.Get()) return;
    // Back and help light up while the pointer is over them and ignore the state colour, which
    // still applies to the help text printed below.
    if (special == 1 || special == 2)
        sprite->SetColour(Hit(sprite, lUIMouse::GetX(), lUIMouse::GetY()) ? kHighlight : kWhite);
    else
        sprite->SetColour(colour);
    sprite->Render();
    if (special == 1) return;
    if (special == 2) {
        // The help label is looked up when drawn and replaces the button's own text. It has to be
        // measured here because SetupButton leaves tw and th at zero for this kind.
        text = lText::Text(kHelpTextId);
        Measure(font, text, tw, th);
    }
    Print(font, colour, sprite->GetX() + (sprite->GetWidth() - tw) * 0.5f,
          sprite->GetY() + (sprite->GetHeight() - th) * 0.5f, text);
}

void TUI::DrawRadioButton(float x, float y, const char* text, const lSharedPtr<lFont>& font, unsigned int colour,
                          int fixWidth, int special) {
    float tx, ty, tw, th;
    SetupRadioButton(tx, ty, tw, th, x, y, text, font, colour, fixWidth, special);
    Print(font, colour, tx, ty, text);
    if (special != 1) return;
    // The same place that RadioButtonHit tests, right of the text and centred on its height.
    Place(m_tick, tx + kTickGap + tw, ty + th * 0.5f - Height(m_tick) * 0.5f);
    Draw(m_tick, colour);
}

void TUI::DrawSpinnerButton(float x, float y, lArray<TUIString>& textList, int index, const lSharedPtr<lFont>& font,
                            unsigned int colour, int fixWidth, int special) {
    float tx, ty, tw, th;
    SetupSpinnerButton(tx, ty, tw, th, x, y, textList, index, font, colour, fixWidth, special);
    // The box is centred on the text block, so it follows the block when a sentinel has moved it.
    const float boxX = tx + tw * 0.5f - Width(m_button188) * 0.5f;
    Place(m_button188, boxX, ty + th * 0.5f - Height(m_button188) * 0.5f);
    Draw(m_button188, colour);
    // A choice is shown only for an index inside the list.
    if (index >= 0 && index < textList.Size()) {
        const char* choice = textList(index).CStr();
        float sw, sh;
        Measure(font, choice, sw, sh);
        // The choice is centred in the block made for the widest one: a choice 0.1 wide in a block
        // 0.3 wide starts 0.1 in from tx.
        Print(font, colour, tx + (tw - sw) * 0.5f, ty + (th - sh) * 0.5f, choice);
    }
    // The arrows are drawn after the box because they lie inside it and would otherwise be
    // covered.
    Place(m_leftArrow, boxX + kArrowInset, ty + th * 0.5f - Height(m_leftArrow) * 0.5f);
    Draw(m_leftArrow, colour);
    Place(m_rightArrow, boxX + Width(m_button188) - kArrowInset - Width(m_rightArrow),
          ty + th * 0.5f - Height(m_rightArrow) * 0.5f);
    Draw(m_rightArrow, colour);
}

} // namespace Tarko_lib
