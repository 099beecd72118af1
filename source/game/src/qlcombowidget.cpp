/*
 * A selector with a label above a button on which the current entry stands between a left and a
 * right arrow. OnMouse records which arrow the pointer is on, OnMouseUp steps the index from those
 * bits with wrap-around, and Render colours the parts from the same state. The background comes
 * from a sprite list shared by all such widgets, chosen by width. GetIdealSize and Render both
 * measure through GetAutoSprite and ButtonSize, so layout and drawing agree.
 */
#include "qlcombowidget.h"

#include "framework/lfont.h"
#include "framework/lspritemanager.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLComboWidget, "QLComboWidget");

// Must run from the narrowest sprite to the widest: GetAutoSprite takes the first match in list
// order and does not compare the candidates.
lArray<lSharedPtr<lSprite>> QLComboWidget::s_spriteList;

namespace {

constexpr unsigned int kNormal = 0xFFFFFFFFu;
constexpr unsigned int kHighlight = 0xFFFFFF00u;

lUIPoint TextBound(const lFont* font, const lString& text) {
    if (!font) return lUIPoint();
    int width = 0, height = 0;
    font->GetStringBound(width, height, text.CStr());
    return lUIPoint((float)width, (float)height);
}

lUIPoint SpriteSize(const lSprite* sprite) {
    return sprite ? lUIPoint(sprite->GetWidth(), sprite->GetHeight()) : lUIPoint();
}

} // namespace

QLComboWidget::QLComboWidget() {}

QLComboWidget::~QLComboWidget() {
    m_itemList.Clear();
    m_left = lSharedPtr<lSprite>();
    m_right = lSharedPtr<lSprite>();
    m_label.str = lString();
}

// Widest entry plus, on each side, an arrow with its spacer and a text border. An entry of 100,
// arrows of 16, spacers of 4 and borders of 6 need 100 + 20 + 20 + 12 = 152.
float QLComboWidget::RequiredWidth() const {
    const lSharedPtr<lFont> font = GetFont();
    float widest = 0.0f;
    for (int i = 0; i < m_itemList.Size(); ++i) {
        const float w = TextBound(font.Get(), m_itemList(i).str).x;
        if (w > widest) widest = w;
    }
    const float spacer = PixelSizeX(m_arrowSpacerX);
    return widest + (SpriteSize(m_left.Get()).x + spacer) + (SpriteSize(m_right.Get()).x + spacer) +
           2.0f * PixelSizeX(m_textBorderX);
}

lSharedPtr<lSprite> QLComboWidget::GetAutoSprite() const {
    const int count = s_spriteList.Size();
    if (count == 0) return lSharedPtr<lSprite>();
    // Fitting the parent takes the widest sprite with room, otherwise the narrowest that holds the
    // contents. With widths 100, 150 and 200, a room of 160 gives 150 and a required 152 gives
    // 200. If none qualifies, the nearest end of the list is used.
    if (m_fitFlags & FIT_PARENT_WIDTH) {
        const lUIWidget* parent = GetParent();
        // A widget without a parent fits the display.
        const float room = parent ? parent->WidgetToScreen(parent->GetRect()).w
                                  : (float)lSpriteManager::GetDisplayWidth();
        for (int i = count - 1; i >= 0; --i) {
            const lSprite* sprite = s_spriteList(i).Get();
            if (sprite && sprite->GetWidth() <= room) return s_spriteList(i);
        }
        return s_spriteList(0);
    }
    // A positive m_fitSize replaces the measured width.
    const float required = m_fitSize > 0.0f ? m_fitSize : RequiredWidth();
    for (int i = 0; i < count; ++i) {
        const lSprite* sprite = s_spriteList(i).Get();
        if (sprite && sprite->GetWidth() >= required) return s_spriteList(i);
    }
    return s_spriteList(count - 1);
}

lUIPoint QLComboWidget::ButtonSize(const lSprite* background) const {
    if (background) return SpriteSize(background);
    // No background: room for the widest entry between the arrows, as tall as the tallest of
    // the entry text and the arrows.
    const lSharedPtr<lFont> font = GetFont();
    float height = 0.0f;
    for (int i = 0; i < m_itemList.Size(); ++i) {
        const float h = TextBound(font.Get(), m_itemList(i).str).y;
        if (h > height) height = h;
    }
    if (SpriteSize(m_left.Get()).y > height) height = SpriteSize(m_left.Get()).y;
    if (SpriteSize(m_right.Get()).y > height) height = SpriteSize(m_right.Get()).y;
    return lUIPoint(m_fitSize > 0.0f ? m_fitSize : RequiredWidth(), height);
}

lUIPoint QLComboWidget::GetIdealSize() const {
    const lSharedPtr<lSprite> background = GetAutoSprite();
    const lUIPoint button = ButtonSize(background.Get());
    const lSharedPtr<lFont> font = GetFont();
    const lUIPoint label = TextBound(font.Get(), m_label.str);
    const float width = button.x > label.x ? button.x : label.x;
    // Label and button are stacked with the spacer between them, so heights add up while the wider
    // of the two sets the width.
    return lUIPoint(width, button.y + label.y + PixelSizeY(m_labelSpacerY));
}

void QLComboWidget::OnMouseOver() {
    lUIWidget::OnMouseOver();
    m_state |= STATE_OVER;
}

void QLComboWidget::OnMouseLeave() {
    lUIWidget::OnMouseLeave();
    // The arrow bits go as well, or a later release would still step the choice.
    m_state &= ~(STATE_OVER | STATE_OVER_LEFT | STATE_OVER_RIGHT);
}

void QLComboWidget::OnMouse(const lUIPoint& pt, unsigned int pressed, unsigned int released) {
    lUIWidget::OnMouse(pt, pressed, released);
    // The point arrives in the widget's client coordinates, but the arrows hold the screen
    // positions that Render gave them, so the test is against where they were last drawn.
    const lUIPoint screen = WidgetClientToScreen(pt);
    auto hit = [&](const lSharedPtr<lSprite>& arrow) {
        return arrow.Get() && arrow->MouseHit(screen.x, screen.y, false);
    };
    if (hit(m_left))
        m_state |= STATE_OVER_LEFT;
    else
        m_state &= ~STATE_OVER_LEFT;
    if (hit(m_right))
        m_state |= STATE_OVER_RIGHT;
    else
        m_state &= ~STATE_OVER_RIGHT;
}

void QLComboWidget::OnMouseDown(const lUIPoint& pt, unsigned int pressed) {
    lUIWidget::OnMouseDown(pt, pressed);
    CaptureMouse();
    m_state |= STATE_PRESSED;
    SetFocus();
}

void QLComboWidget::OnMouseUp(const lUIPoint& pt, unsigned int released) {
    lUIWidget::OnMouseUp(pt, released);
    // The capture and the pressed bit are dropped before the choice is looked at, so the early
    // return for an empty list cannot leave them set.
    ReleaseMouse();
    m_state &= ~STATE_PRESSED;
    const unsigned int count = (unsigned int)m_itemList.Size();
    if (m_state & STATE_OVER_LEFT) {
        if (count == 0) return;
        // The index is unsigned, so stepping back from 0 is handled apart: with three entries it
        // goes to 2.
        m_index = m_index == 0 ? count - 1 : m_index - 1;
    } else if (m_state & STATE_OVER_RIGHT) {
        // At or past the count (an empty list included) the choice wraps to the first entry.
        m_index = m_index + 1 >= count ? 0 : m_index + 1;
    }
}

void QLComboWidget::OnGainFocus() {
    lUIWidget::OnGainFocus();
    m_state |= STATE_FOCUSED;
}

void QLComboWidget::OnLoseFocus() {
    lUIWidget::OnLoseFocus();
    m_state &= ~STATE_FOCUSED;
}

void QLComboWidget::Render() {
    const lSharedPtr<lFont> font = GetFont();
    const lUIRect rect = WidgetToScreen(GetRect());
    const lSharedPtr<lSprite> background = GetAutoSprite();
    const lUIPoint button = ButtonSize(background.Get());
    const lUIPoint label = TextBound(font.Get(), m_label.str);

    // Offsets within the widget's rectangle: the button sits at the bottom and the label at the
    // top, which leaves the label spacer between them when the widget has its ideal height.
    const float buttonX = lUICalcAlignAxis(m_buttonAlignX, rect.w, button.x);
    const float buttonY = lUICalcAlignAxis(LUI_BOTTOM, rect.h, button.y);
    const float labelX = lUICalcAlignAxis(m_labelAlignX, rect.w, label.x);
    const float labelY = lUICalcAlignAxis(LUI_TOP, rect.h, label.y);
    const float backgroundX = rect.x + buttonX, backgroundY = rect.y + buttonY;
    const float spacer = PixelSizeX(m_arrowSpacerX);

    const unsigned int entryColour = (m_state & STATE_FOCUSED) ? kHighlight : kNormal;
    if (lSprite* sprite = background.Get()) {
        sprite->SetPosition(backgroundX, backgroundY);
        sprite->SetColour(entryColour);
    }
    if (lSprite* left = m_left.Get()) {
        // The arrows keep to the widget's left and right edges, whatever the button's alignment;
        // only their height follows the button.
        left->SetPosition(rect.x + spacer, backgroundY + lUICalcAlignAxis(m_arrowAlignY, button.y, left->GetHeight()));
        left->SetColour((m_state & STATE_OVER_LEFT) ? kHighlight : kNormal);
    }
    if (lSprite* right = m_right.Get()) {
        right->SetPosition(rect.x + rect.w - right->GetWidth() - spacer,
                           backgroundY + lUICalcAlignAxis(m_arrowAlignY, button.y, right->GetHeight()));
        right->SetColour((m_state & STATE_OVER_RIGHT) ? kHighlight : kNormal);
    }
    // The background goes first, so the arrows and then the text lie over it.
    if (lSprite* sprite = background.Get()) sprite->Render();
    if (lSprite* left = m_left.Get()) left->Render();
    if (lSprite* right = m_right.Get()) right->Render();

    if (!font.Get()) return;
    // An index outside the list prints no entry, while the label is still drawn.
    if (m_index < (unsigned int)m_itemList.Size()) {
        const lString& text = m_itemList((int)m_index).str;
        const lUIPoint offset = lUICalcAlign(LUI_CENTER_CENTER, button, TextBound(font.Get(), text));
        font->SetColour(entryColour, false);
        font->Print((int)(backgroundX + offset.x), (int)(backgroundY + offset.y), text.CStr(), 0, 0.0f);
    }
    font->SetColour(kNormal, false);
    font->Print((int)(rect.x + labelX), (int)(rect.y + labelY), m_label.str.CStr(), 0, 0.0f);
}

} // namespace Tarko_lib
