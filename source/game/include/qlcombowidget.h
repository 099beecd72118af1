// A chooser: a label above a button that shows one entry of a list of texts, with a left and a
// right arrow on the button that step through the list with wrap-around. It is driven by the
// widget tree's pointer and focus events and raises no signal: its owner reads m_index. No
// screen of the game makes one; it is registered with the object model as "QLComboWidget" for
// screens built through the class registry.
//
// The button background is chosen from s_spriteList (candidates in order of increasing width);
// with no candidate the widget sizes itself from its texts and arrows and draws the entry text
// over the button's place without a background.
#pragma once
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

class QLComboWidget : public lRTTI<QLComboWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    enum : unsigned int {
        FIT_PARENT_WIDTH = 0x100,  // m_fitFlags: the widest background that fits the parent
    };
    enum : unsigned int {
        STATE_OVER = 1,
        STATE_OVER_LEFT = 2,
        STATE_OVER_RIGHT = 4,
        STATE_PRESSED = 8,
        STATE_FOCUSED = 16,
    };

    QLComboWidget();
    ~QLComboWidget() override;

    void Render() override;
    lUIPoint GetIdealSize() const override;
    void OnMouseLeave() override;
    void OnMouseOver() override;
    void OnMouseDown(const lUIPoint& pt, unsigned int pressed) override;
    void OnMouseUp(const lUIPoint& pt, unsigned int released) override;
    void OnMouse(const lUIPoint& pt, unsigned int pressed, unsigned int released) override;
    void OnGainFocus() override;
    void OnLoseFocus() override;

    // The button background for the current layout, or an empty handle when there is none.
    lSharedPtr<lSprite> GetAutoSprite() const;

    unsigned int m_fitFlags = 0;
    float m_fitSize = 0.0f;  // required button width when above 0, pixels
    lUIText m_label;
    unsigned int m_state = 0;
    lSharedPtr<lSprite> m_left, m_right;
    lArray<lUIText> m_itemList;
    unsigned int m_index = 0;
    lUIWidgetSizeCoord m_labelSpacerY;
    lUIWidgetSizeCoord m_arrowSpacerX;
    lUIWidgetSizeCoord m_textBorderX;
    lUIAlignAxis m_arrowAlignY = LUI_TOP;
    lUIAlignAxis m_buttonAlignX = LUI_LEFT;
    lUIAlignAxis m_labelAlignX = LUI_LEFT;

    // Candidate button backgrounds, narrowest first; released at exit.
    static lArray<lSharedPtr<lSprite>> s_spriteList;

private:
    // The button's size: the background's, or without one the width the texts and arrows need
    // and the height of the taller of the entry text and the arrows.
    lUIPoint ButtonSize(const lSprite* background) const;
    // The width the widest entry and both arrows need.
    float RequiredWidth() const;
};

} // namespace Tarko_lib
