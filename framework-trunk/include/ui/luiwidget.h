// The base of every widget: a node of a widget tree and a game leaf, with a flags word, a name,
// a layout (anchor, position and size, each in pixels or in percent of a reference), a font
// inherited down the tree, a rectangle recomputed on demand, and the pointer state that input
// routing keeps.
//
// Layout. m_size is the widget's extent; m_pos is where its anchor point lies in the parent's
// client space (its top-left corner is the origin); m_anchor is that point, measured from the
// widget's own top-left corner. Percent sizes and positions refer to the parent's size, or to
// the display for a root; a percent anchor refers to the widget's own size, so an anchor of
// (50, 50) percent centres the widget on its position.
//
// Pointer input. Once a frame the game calls ProcessInput on the root of the active screen.
// The root reads the pointer (lUIMouse, in pixels) and the pointer buttons (bit 0x1: the remote's
// A or mouse button 1; bit 0x2: mouse button 2) from pad 0 of the input table without consuming
// them, hit-tests the tree from the last child to the first, and the widget that takes the
// pointer gets OnMouseDown and OnMouseUp at once. Then each widget gets its enter, leave, hover
// and hot notifications from its parent, the deepest first:
// - over: the pointer lies inside the widget's rectangle (edges included): OnMouseOver on the
//   first such frame, OnMouse every such frame, OnMouseLeave on the first frame it is not;
// - hot: the widget itself took the pointer (no child did): OnMouseOverHot, OnMouseHot and
//   OnMouseLeaveHot likewise.
// A child whose HitMask answers false at the point lets the pointer through: it still gets its
// buttons, but its earlier siblings are offered the same event, and the parent gets it when
// none takes it. A widget with LUI_WIDGET_HIDDEN or LUI_WIDGET_NO_INPUT is never hit; its
// parent still sends it leave notifications, but its own children get none.
//
// Capture: while a widget holds it, only that widget is hit-tested, inside its rectangle or
// not (a press outside is logged "OnMouseDown2"), and its children are never offered the
// pointer. The widget that captures releases on button-up; a widget destroyed while it holds
// the capture releases it.
//
// Focus: a chain of m_focusChild links from a root down to the focused widget, moved by
// SetFocus and by the pointer for widgets with LUI_WIDGET_FOCUS_ON_OVER or _ON_PRESS. The
// widget that loses it gets OnLoseFocus before the one that gains it gets OnGainFocus.
#pragma once
#include "game/lgameleaf.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/ltreenode.h"
#include "ui/luitypes.h"

namespace Tarko_lib {

enum lUIWidgetFlags : unsigned int {
    LUI_WIDGET_FOCUS_ON_OVER = 0x1,   // take the focus whenever the pointer is on the widget
    LUI_WIDGET_FOCUS_ON_PRESS = 0x2,  // take it when button 1 goes down on the widget
    LUI_WIDGET_HIDDEN = 0x100,        // not drawn, no input
    LUI_WIDGET_NO_INPUT = 0x200,      // drawn, no input
};

// m_mouseState bits, for one frame.
enum lUIMouseState : unsigned int {
    LUI_MOUSE_HOT = 0x1,   // the widget itself took the pointer
    LUI_MOUSE_OVER = 0x2,  // the pointer lies inside its rectangle
};

class lUIWidget : public lTreeNode<lUIWidget>,
                  public lRTTI<lUIWidget, lGameLeaf,
                               lCLSID<0xD7F1A20Bu, 0x20AA, 0x4CDB, (s64)0xA792E892FD32147Eull>, 0> {
public:
    lUIWidget();
    // Releases the pointer capture if this widget holds it, leaves the parent's focus chain
    // without notifications, unlinks from the parent and deletes the children, first child
    // first.
    ~lUIWidget() override;

    virtual void Tick(float dt);
    virtual void Render();
    // The size asked for by a negative size; (0, 0) by default.
    virtual lUIPoint GetIdealSize() const;
    // Whether the widget takes the pointer at a point of its client space; true by default.
    virtual bool HitMask(const lUIPoint& pt);
    virtual void OnMouseLeave();
    virtual void OnMouseLeaveHot();
    virtual void OnMouseOver();
    virtual void OnMouseOverHot();
    virtual void OnMouseHot(const lUIPoint& pt, unsigned int pressed, unsigned int released);
    virtual void OnMouseDown(const lUIPoint& pt, unsigned int pressed);
    virtual void OnMouseUp(const lUIPoint& pt, unsigned int released);
    virtual void OnMouse(const lUIPoint& pt, unsigned int pressed, unsigned int released);
    virtual void OnGainFocus();
    virtual void OnLoseFocus();
    // Never called by the framework.
    virtual void OnKey(unsigned char key, unsigned char modifiers);

    // The rectangle in the parent's client space, size and position recomputed first.
    const lUIRect& GetRect() const;
    // Recomputes the w and h of the rectangle.
    void UpdateSize() const;
    // Resolves a position: pixels as they are, percent of the reference widget's size (brought
    // up to date) or, without one, of the display.
    void CalcPos(lUIPoint& out, const lUIWidgetPosition& pos, const lUIWidget* reference) const;
    // One size coordinate in pixels: a negative coordinate takes the ideal size's; percent of
    // the parent's size, or of the display for a root.
    float PixelSizeX(const lUIWidgetSizeCoord& coord) const;
    float PixelSizeY(const lUIWidgetSizeCoord& coord) const;
    // A point of the widget's client space on the screen.
    lUIPoint WidgetClientToScreen(const lUIPoint& pt) const;
    // A rectangle of the parent's client space on the screen; GetRect's gives the widget's own.
    lUIRect WidgetToScreen(const lUIRect& rect) const;

    // The widget's own font, else the nearest ancestor's, else the default font (perhaps none).
    lSharedPtr<lFont> GetFont() const;
    static void SetDefaultFont(const lSharedPtr<lFont>& font);

    // The widget's own hidden flag only: a widget under a hidden parent still answers true.
    bool IsVisible() const { return (m_widgetFlags & LUI_WIDGET_HIDDEN) == 0; }

    // Once a frame on the root of the active screen; answers whether the tree took the pointer.
    bool ProcessInput();
    // Hit test and button delivery for this subtree, pt in the parent's client space; answers
    // whether the widget took the pointer (a parent then offers it to no earlier sibling).
    bool ProcessMouseEvent(const lUIPoint& pt, unsigned int pressed, unsigned int released);
    // This widget holds the capture; answers the previous holder, or null.
    lUIWidget* CaptureMouse();
    // Nobody holds the capture, whoever did.
    void ReleaseMouse();
    void SetFocus();
    void InternalSetParentFocus();

    unsigned int m_widgetFlags;
    lString m_id;  // for log lines
    lUIWidgetPosition m_anchor;
    lUIWidgetPosition m_pos;
    lUIWidgetSize m_size;
    lUIFont m_font;
    mutable lUIRect m_rect;
    unsigned int m_mouseState;
    unsigned int m_prevMouseState;
    lUIWidget* m_focusChild;
    lUIPoint m_mouseOverPos;
    lUIPoint m_mouseHotPos;

    static lSharedPtr<lFont> s_defaultFont;
    static lUIWidget* s_pMouseCapture;
    static unsigned int s_mouseFlags;
    static unsigned int s_mouseFlagsPrev;
    static unsigned int s_mouseDownFlags;
    static unsigned int s_mouseUpFlags;

private:
    lUIPoint ReferenceSize() const;
    float PixelSize(const lUIWidgetSizeCoord& coord, float lUIPoint::*axis) const;
    // The children in the order the pointer visits them: the last linked (drawn on top) first.
    void ChildrenLastFirst(lArray<lUIWidget*>& out) const;
    void SendLeave();
    void SendHover(unsigned int pressed, unsigned int released);
};

// A widget with a text, its colour and its alignment; drawing is the subclass's.
class lUITextWidget : public lRTTI<lUITextWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    lUITextWidget() : m_text(), m_colour(0), m_align(LUI_LEFT_TOP) {}

    lUIText m_text;
    unsigned int m_colour;
    lUIAlign m_align;
};

} // namespace Tarko_lib
