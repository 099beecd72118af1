// The widget base: layout, fonts, destruction, and the routing of the pointer through a tree.
#include "ui/luiwidget.h"

#include "framework/lfont.h"
#include "framework/lspritemanager.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

// Sizes and places widgets on demand, hands the pointer down a widget tree, and keeps the chain of
// focus links from parent to child. A root's ProcessInput reads the pointer and buttons, then
// ProcessMouseEvent descends through the children, marking the widgets that are under the pointer.
// The marks become leave and hover calls afterwards, when ProcessInput walks the tree again and
// compares them with last frame's. Rectangles are recomputed from flags, parent and display at
// each use, so no separate layout pass is needed. Button state and mouse capture are static,
// shared by every tree.
lSharedPtr<lFont> lUIWidget::s_defaultFont;
// Not owned. While set, a root's ProcessInput sends the pointer straight to this widget instead of
// descending from the root.
lUIWidget* lUIWidget::s_pMouseCapture = nullptr;
unsigned int lUIWidget::s_mouseFlags = 0;
unsigned int lUIWidget::s_mouseFlagsPrev = 0;
unsigned int lUIWidget::s_mouseDownFlags = 0;
unsigned int lUIWidget::s_mouseUpFlags = 0;

namespace {

// Either flag alone shuts a widget out, and its descendants with it, because the event descent
// stops there.
constexpr unsigned int kNoInput = LUI_WIDGET_HIDDEN | LUI_WIDGET_NO_INPUT;
constexpr unsigned int kFocusFlags = LUI_WIDGET_FOCUS_ON_OVER | LUI_WIDGET_FOCUS_ON_PRESS;

// Where the client space of a widget (null: the screen) lies on the screen: its rectangle's
// corner and those of its ancestors, each brought up to date.
lUIPoint ClientOrigin(const lUIWidget* widget) {
    lUIPoint origin;
    for (const lUIWidget* w = widget; w; w = w->m_parent) {
        const lUIRect& r = w->GetRect();
        origin.x += r.x;
        origin.y += r.y;
    }
    return origin;
}

lUIPoint DisplaySize() {
    return lUIPoint((float)lSpriteManager::GetDisplayWidth(), (float)lSpriteManager::GetDisplayHeight());
}

// The pointer buttons held, read from pad 0 and left there for other readers.
unsigned int ReadButtons() {
    if (!lInput) return 0;
    unsigned int buttons = 0;
    if (lInput->GetInputState(LI_MOUSE_BUTTON1, 0) != 0.0f) buttons |= 0x1;
    if (lInput->GetInputState(LI_MOUSE_BUTTON2, 0) != 0.0f) buttons |= 0x2;
    // Shares bit 0 with the first mouse button, so pressing one while the other is held gives no
    // new press, and the release comes only when both are up.
    if (lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f) buttons |= 0x1;
    return buttons;
}

// Walks a focus chain from its first widget down: the last one loses the focus, and every link
// of the chain is cleared.
void DropFocusChain(lUIWidget* first) {
    if (!first) return;
    lUIWidget* last = first;
    while (last->m_focusChild) last = last->m_focusChild;
    // Handlers run while the links are still in place. Only the end of the chain is told, since
    // the widgets above it merely lead to the focus.
    last->OnLoseFocus();
    for (lUIWidget* w = first; w;) {
        lUIWidget* next = w->m_focusChild;
        w->m_focusChild = nullptr;
        w = next;
    }
}

} // namespace

lUIWidget::lUIWidget()
    : m_widgetFlags(0), m_id(), m_anchor(), m_pos(), m_size(), m_font(), m_rect(), m_mouseState(0),
      m_prevMouseState(0), m_focusChild(nullptr), m_mouseOverPos(), m_mouseHotPos() {}

// A widget owns its children and deletes them, so they must be allocated with new. Each child's
// destructor does the same for its own children.
lUIWidget::~lUIWidget() {
    // Nothing may keep a pointer to a dead widget: the next ProcessInput would use it.
    if (s_pMouseCapture == this) s_pMouseCapture = nullptr;
    if (m_parent && m_parent->m_focusChild == this) m_parent->m_focusChild = nullptr;

    lUIWidget* child = m_firstChild;
    Unlink();
    m_firstChild = nullptr;
    // Each child is cut loose first, so that it does not unlink itself from this dying parent.
    while (child) {
        lUIWidget* next = child->m_nextSibling;
        child->m_parent = nullptr;
        child->m_nextSibling = nullptr;
        delete child;
        child = next;
    }
}

void lUIWidget::Tick(float) {}
void lUIWidget::Render() {}
// A widget that keeps this default and has a negative size gets an empty rectangle.
lUIPoint lUIWidget::GetIdealSize() const { return lUIPoint(0.0f, 0.0f); }
bool lUIWidget::HitMask(const lUIPoint&) { return true; }
void lUIWidget::OnMouseLeave() {}
void lUIWidget::OnMouseLeaveHot() {}
void lUIWidget::OnMouseOver() {}
void lUIWidget::OnMouseOverHot() {}
void lUIWidget::OnMouseHot(const lUIPoint&, unsigned int, unsigned int) {}
void lUIWidget::OnMouseDown(const lUIPoint&, unsigned int) {}
void lUIWidget::OnMouseUp(const lUIPoint&, unsigned int) {}
void lUIWidget::OnMouse(const lUIPoint&, unsigned int, unsigned int) {}
void lUIWidget::OnGainFocus() {}
void lUIWidget::OnLoseFocus() {}
void lUIWidget::OnKey(unsigned char, unsigned char) {}

// ---------------------------------------------------------------------------------------------
// Layout

lUIPoint lUIWidget::ReferenceSize() const {
    if (!m_parent) return DisplaySize();
    m_parent->UpdateSize();
    return lUIPoint(m_parent->m_rect.w, m_parent->m_rect.h);
}

void lUIWidget::UpdateSize() const {
    float sx = m_size.m_x, sy = m_size.m_y;
    // One negative coordinate replaces both: a size of (-1, 50) with an ideal of (80, 20) becomes
    // (80, 20), not (80, 50).
    if (sx < 0.0f || sy < 0.0f) {
        const lUIPoint ideal = GetIdealSize();
        sx = ideal.x;
        sy = ideal.y;
    }
    // Without flags the numbers are pixels; any flag makes both axes percentages. An ideal size is
    // scaled too: 50 in a parent 200 wide gives 100 pixels.
    if (m_size.m_positionFlags == 0) {
        m_rect.w = sx;
        m_rect.h = sy;
        return;
    }
    const lUIPoint reference = ReferenceSize();
    m_rect.w = 0.01f * sx * reference.x;
    m_rect.h = 0.01f * sy * reference.y;
}

void lUIWidget::CalcPos(lUIPoint& out, const lUIWidgetPosition& pos, const lUIWidget* reference) const {
    if (pos.m_positionFlags == 0) {
        out = lUIPoint(pos.m_x, pos.m_y);
        return;
    }
    lUIPoint size;
    if (reference) {
        // Only the size is brought up to date. GetRect here would recurse without end, because
        // GetRect passes the widget itself as reference for its anchor.
        reference->UpdateSize();
        size = lUIPoint(reference->m_rect.w, reference->m_rect.h);
    } else {
        size = DisplaySize();
    }
    out = lUIPoint(0.01f * pos.m_x * size.x, 0.01f * pos.m_y * size.y);
}

// The anchor is measured against the widget's own size, the position against the parent's. With a
// width of 200, an anchor of 50% and a position of 50% in a parent 640 wide, x is 320 - 100 = 220.
// The reference returned is to m_rect, which the next call rewrites.
const lUIRect& lUIWidget::GetRect() const {
    // Needed even though CalcPos can refresh the size, because CalcPos skips that for an anchor in
    // pixels.
    UpdateSize();
    lUIPoint anchor, position;
    CalcPos(anchor, m_anchor, this);
    CalcPos(position, m_pos, m_parent);
    m_rect.x = position.x - anchor.x;
    m_rect.y = position.y - anchor.y;
    return m_rect;
}

float lUIWidget::PixelSize(const lUIWidgetSizeCoord& coord, float lUIPoint::*axis) const {
    float v = coord.m_coord;
    // Each axis stands alone here, unlike UpdateSize, where one negative coordinate replaces both.
    if (v < 0.0f) v = GetIdealSize().*axis;
    if (coord.m_positionFlags == 0) return v;
    return 0.01f * v * (ReferenceSize().*axis);
}

float lUIWidget::PixelSizeX(const lUIWidgetSizeCoord& coord) const { return PixelSize(coord, &lUIPoint::x); }

float lUIWidget::PixelSizeY(const lUIWidgetSizeCoord& coord) const { return PixelSize(coord, &lUIPoint::y); }

lUIPoint lUIWidget::WidgetClientToScreen(const lUIPoint& pt) const {
    const lUIPoint origin = ClientOrigin(this);
    return lUIPoint(pt.x + origin.x, pt.y + origin.y);
}

lUIRect lUIWidget::WidgetToScreen(const lUIRect& rect) const {
    // The rectangle is in the parent's client space, so the sum starts at the parent; starting at
    // this widget would add its own corner twice.
    const lUIPoint origin = ClientOrigin(m_parent);
    return lUIRect(rect.x + origin.x, rect.y + origin.y, rect.w, rect.h);
}

// ---------------------------------------------------------------------------------------------
// Fonts

lSharedPtr<lFont> lUIWidget::GetFont() const {
    // The nearest widget with font flags set decides, whatever its font pointer holds.
    for (const lUIWidget* w = this; w; w = w->m_parent)
        if (w->m_font.m_flags != 0) return w->m_font.m_font;
    return s_defaultFont;
}

void lUIWidget::SetDefaultFont(const lSharedPtr<lFont>& font) { s_defaultFont = font; }

// ---------------------------------------------------------------------------------------------
// Pointer input

void lUIWidget::ChildrenLastFirst(lArray<lUIWidget*>& out) const {
    int count = 0;
    for (lUIWidget* c = m_firstChild; c; c = c->m_nextSibling) ++count;
    // Sized once up front, because lArray reallocates at each growth. With children A, B, C the
    // loop below puts A at 2, B at 1 and C at 0.
    out.SetSize(count);
    for (lUIWidget* c = m_firstChild; c; c = c->m_nextSibling) out(--count) = c;
}

void lUIWidget::SendLeave() {
    if ((m_prevMouseState & LUI_MOUSE_OVER) && !(m_mouseState & LUI_MOUSE_OVER)) OnMouseLeave();
    if ((m_prevMouseState & LUI_MOUSE_HOT) && !(m_mouseState & LUI_MOUSE_HOT)) OnMouseLeaveHot();
}

// Uses the positions ProcessMouseEvent stored this frame. Entering is reported before the
// per-frame call, which repeats as long as the bit is set.
void lUIWidget::SendHover(unsigned int pressed, unsigned int released) {
    if (m_mouseState & LUI_MOUSE_OVER) {
        if (!(m_prevMouseState & LUI_MOUSE_OVER)) OnMouseOver();
        OnMouse(m_mouseOverPos, pressed, released);
    }
    if (m_mouseState & LUI_MOUSE_HOT) {
        if (!(m_prevMouseState & LUI_MOUSE_HOT)) OnMouseOverHot();
        OnMouseHot(m_mouseHotPos, pressed, released);
    }
}

bool lUIWidget::ProcessInput() {
    bool taken = false;
    const bool takesInput = (m_widgetFlags & kNoInput) == 0;

    if (!m_parent) {
        if (takesInput) {
            lUIPoint p((float)lUIMouse::GetPixelX(), (float)lUIMouse::GetPixelY());
            const unsigned int buttons = ReadButtons();
            // Edges against the previous read: with 0x1 held before and 0x3 now, down is 0x2 and
            // up is 0.
            s_mouseDownFlags = buttons & ~s_mouseFlagsPrev;
            s_mouseUpFlags = s_mouseFlagsPrev & ~buttons;
            s_mouseFlags = buttons;
            s_mouseFlagsPrev = buttons;

            if (lUIWidget* capture = s_pMouseCapture) {
                // Into the holder's parent's client space.
                const lUIPoint origin = ClientOrigin(capture->m_parent);
                // ProcessMouseEvent subtracts the widget's own corner itself, so the point must
                // arrive in the parent's space.
                p.x -= origin.x;
                p.y -= origin.y;
                taken = capture->ProcessMouseEvent(p, s_mouseDownFlags, s_mouseUpFlags);
            } else {
                taken = ProcessMouseEvent(p, s_mouseDownFlags, s_mouseUpFlags);
            }
        }
        // Runs even for a root that takes no input: its current bits are then clear, so it still
        // gets the leaves it is owed.
        SendLeave();
        m_prevMouseState = m_mouseState;
        m_mouseState = 0;
    }
    if (!takesInput || !m_firstChild) return taken;

    // Four passes over the children, last child first: the deeper levels' notifications, then
    // the children's leaves, their hovers, and the move of their bits to last frame's.
    lArray<lUIWidget*> children;
    // These plain pointers serve all four passes, so a handler must not delete a child of this
    // widget while they run.
    ChildrenLastFirst(children);
    const int count = children.Size();
    for (int i = 0; i < count; ++i) children(i)->ProcessInput();
    // Finished for all siblings before any hover starts, so the widget being left hears of it
    // before its sibling is entered.
    for (int i = 0; i < count; ++i) children(i)->SendLeave();
    for (int i = 0; i < count; ++i) children(i)->SendHover(s_mouseDownFlags, s_mouseUpFlags);
    // Must come last, as the leave and hover passes compare both sets of bits. Clearing the
    // current ones lets the next event mark afresh.
    for (int i = 0; i < count; ++i) {
        children(i)->m_prevMouseState = children(i)->m_mouseState;
        children(i)->m_mouseState = 0;
    }
    return taken;
}

// Takes pt in the parent's client space. True stops the search among earlier siblings and keeps
// the parent from handling the event itself.
bool lUIWidget::ProcessMouseEvent(const lUIPoint& pt, unsigned int pressed, unsigned int released) {
    if (m_widgetFlags & kNoInput) return false;
    const lUIRect r = GetRect();
    const lUIPoint local(pt.x - r.x, pt.y - r.y);
    // Both edges count as inside, so two touching widgets share a border and the later sibling is
    // asked first.
    const bool inside = r.x <= pt.x && pt.x <= r.x + r.w && r.y <= pt.y && pt.y <= r.y + r.h;

    if (inside) {
        m_mouseState |= LUI_MOUSE_OVER;
        m_mouseOverPos = local;
        // A root has no parent to run SendHover on it, so its hover calls are made here.
        if (!m_parent) {
            if (!(m_prevMouseState & LUI_MOUSE_OVER)) OnMouseOver();
            OnMouse(m_mouseOverPos, pressed, released);
        }

        bool taken = false;
        // The capture holder keeps the event for itself and does not offer it to its children.
        if (this != s_pMouseCapture) {
            lArray<lUIWidget*> children;
            ChildrenLastFirst(children);
            for (int i = 0; i < children.Size() && !taken; ++i)
                taken = children(i)->ProcessMouseEvent(local, pressed, released);
        }

        // No child took the event, so this widget handles it and becomes hot.
        if (!taken) {
            if (pressed) {
                lLogFmt("OnMouseDown: %s\n", m_id.CStr());
                OnMouseDown(local, pressed);
            }
            if (released) OnMouseUp(local, released);

            if (m_widgetFlags & LUI_WIDGET_FOCUS_ON_OVER)
                SetFocus();
            else if ((m_widgetFlags & LUI_WIDGET_FOCUS_ON_PRESS) && (pressed & 0x1))
                SetFocus();
            m_mouseState |= LUI_MOUSE_HOT;
            m_mouseHotPos = local;
            if (!m_parent) {
                if (!(m_prevMouseState & LUI_MOUSE_HOT)) OnMouseOverHot();
                OnMouseHot(m_mouseHotPos, pressed, released);
            }
        }
        // A widget with a focus flag handles the event but does not take it, so earlier siblings
        // and the parent get it as well. A false HitMask has the same effect.
        return (m_widgetFlags & kFocusFlags) ? false : HitMask(m_mouseHotPos);
    }

    if (this == s_pMouseCapture) {
        // Outside its rectangle the holder gets no over bit, so SendHover would not call OnMouse.
        // The local position may be negative or beyond the size.
        OnMouse(local, pressed, released);
        if (pressed) {
            lLogFmt("OnMouseDown2: %s\n", m_id.CStr());
            OnMouseDown(local, pressed);
        }
        if (released) OnMouseUp(local, released);
        return (m_widgetFlags & kFocusFlags) ? false : HitMask(m_mouseHotPos);
    }
    return false;
}

lUIWidget* lUIWidget::CaptureMouse() {
    // Handed back so that the caller can restore the earlier holder; ReleaseMouse just clears the
    // capture, whoever holds it.
    lUIWidget* previous = s_pMouseCapture;
    s_pMouseCapture = this;
    return previous;
}

void lUIWidget::ReleaseMouse() { s_pMouseCapture = nullptr; }

// ---------------------------------------------------------------------------------------------
// Focus

void lUIWidget::InternalSetParentFocus() {
    // A root has nothing to link to, and a widget already linked needs no change, which also ends
    // the climb below.
    if (!m_parent || m_parent->m_focusChild == this) return;
    if (m_parent->m_focusChild)
        DropFocusChain(m_parent->m_focusChild);
    else
        m_parent->InternalSetParentFocus();
    // Set after the climb, so links are made from the top down. If root led to A and B, and C
    // under root takes over, B loses the focus, A's link is cleared and root now points to C.
    m_parent->m_focusChild = this;
}

void lUIWidget::SetFocus() {
    // Already the end of its parent's link, so nothing is sent; a widget with focus on over calls
    // this each frame the pointer stays on it. A root with no focus child also stops here.
    if (!m_focusChild && (!m_parent || m_parent->m_focusChild == this)) return;
    InternalSetParentFocus();
    // Focus held further down moves up to this widget: the chain below is cut and its last widget
    // told before OnGainFocus runs.
    lUIWidget* below = m_focusChild;
    m_focusChild = nullptr;
    DropFocusChain(below);
    OnGainFocus();
}

L_REGISTER_CLASS_NAMED(lUIWidget, "lUIWidget");
L_REGISTER_CLASS(lUITextWidget);

} // namespace Tarko_lib
