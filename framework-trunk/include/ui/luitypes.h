// The small value types of the UI layer: points and rectangles in pixels, the layout values of
// a widget (each in pixels or in percent of a reference size), the font and text slots, and
// two-axis alignment.
#pragma once
#include "tarko/containers/lsharedptr.h"
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class lFont;

struct lUIPoint {
    lUIPoint() : x(0.0f), y(0.0f) {}
    lUIPoint(float px, float py) : x(px), y(py) {}

    float x, y;
};

// x, y: the top-left corner; w, h: the extent. Pixels.
struct lUIRect {
    lUIRect() : x(0.0f), y(0.0f), w(0.0f), h(0.0f) {}
    lUIRect(float px, float py, float pw, float ph) : x(px), y(py), w(pw), h(ph) {}

    float x, y, w, h;
};

// m_positionFlags 0: pixels; any other value: percent of the reference size.
struct lUIWidgetPosition {
    lUIWidgetPosition() : m_positionFlags(0), m_x(0.0f), m_y(0.0f) {}
    lUIWidgetPosition(unsigned int flags, float x, float y) : m_positionFlags(flags), m_x(x), m_y(y) {}

    unsigned int m_positionFlags;
    float m_x, m_y;
};

// As a position; a negative value asks for the widget's ideal size.
struct lUIWidgetSize {
    lUIWidgetSize() : m_positionFlags(0), m_x(0.0f), m_y(0.0f) {}
    lUIWidgetSize(unsigned int flags, float x, float y) : m_positionFlags(flags), m_x(x), m_y(y) {}

    unsigned int m_positionFlags;
    float m_x, m_y;
};

// One coordinate of a size.
struct lUIWidgetSizeCoord {
    lUIWidgetSizeCoord() : m_positionFlags(0), m_coord(0.0f) {}
    lUIWidgetSizeCoord(unsigned int flags, float coord) : m_positionFlags(flags), m_coord(coord) {}

    unsigned int m_positionFlags;
    float m_coord;
};

// A widget's own font: m_flags non-zero when the widget has one.
struct lUIFont {
    lUIFont() : m_flags(0) {}

    unsigned int m_flags;
    lSharedPtr<lFont> m_font;
};

// The text slot of text-bearing widgets.
struct lUIText {
    lString str;
};

// High nibble horizontal, low nibble vertical: 0 left or top, 1 right or bottom, 2 centre.
enum lUIAlign : unsigned int {
    LUI_LEFT_TOP = 0x00,
    LUI_LEFT_BOTTOM = 0x01,
    LUI_LEFT_CENTER = 0x02,
    LUI_RIGHT_TOP = 0x10,
    LUI_RIGHT_BOTTOM = 0x11,
    LUI_RIGHT_CENTER = 0x12,
    LUI_CENTER_TOP = 0x20,
    LUI_CENTER_BOTTOM = 0x21,
    LUI_CENTER_CENTER = 0x22,

    LUI_TOP_LEFT = 0x00,
    LUI_TOP_RIGHT = 0x10,
    LUI_TOP_CENTER = 0x20,
    LUI_BOTTOM_LEFT = 0x01,
    LUI_BOTTOM_RIGHT = 0x11,
    LUI_BOTTOM_CENTER = 0x21,
    LUI_CENTER_LEFT = 0x02,
    LUI_CENTER_RIGHT = 0x12,
};

enum lUIAlignAxis : unsigned int {
    LUI_LEFT = 0,
    LUI_TOP = 0,
    LUI_RIGHT = 1,
    LUI_BOTTOM = 1,
    LUI_CENTER = 2,
};

// The offset that places an inner extent within an outer one as the alignment asks; an axis
// code other than 0, 1 or 2 gives 0 on that axis.
lUIPoint lUICalcAlign(lUIAlign align, const lUIPoint& outer, const lUIPoint& inner);
// One axis of the same, except that a code other than 0, 1 or 2 answers outer unchanged.
float lUICalcAlignAxis(lUIAlignAxis axis, float outer, float inner);

} // namespace Tarko_lib
