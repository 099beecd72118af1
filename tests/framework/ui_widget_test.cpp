// The widget base: layout in pixels and percent with anchors (against the display for a root,
// the NTSC display height included), coordinates up to the screen, font inheritance, the
// alignment tables, the class record, and destruction of a subtree.
#include <gtest/gtest.h>

#include <string>

#include "framework/lfont.h"
#include "framework/lspritemanager.h"
#include "tarko/platform/lplatform.h"
#include "ui/luiwidget.h"

using namespace Tarko_lib;

namespace {

// Builds small trees of Box widgets on the heap, asks the base class for rectangles, points, fonts
// and offsets, and compares the answers with numbers worked out by hand. MakeBox hands a child to
// its parent through AddChild, and deleting a widget takes its subtree with it, so the tests
// delete roots and leave the children to them. Each Box adds its id to this string as it dies,
// which makes the order of destruction readable; SetUp empties it before each test.
std::string g_deleted;

// A widget with an ideal size of its own that notes its destruction.
class Box : public lRTTI<Box, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    Box() = default;
    explicit Box(const char* name, lUIPoint ideal = lUIPoint()) : m_ideal(ideal) { m_id = name; }
    // This body runs before the base destructor, which destroys the children, so a parent's name
    // is noted ahead of its subtree's.
    ~Box() override { g_deleted += std::string(m_id.CStr()) + " "; }
    lUIPoint GetIdealSize() const override { return m_ideal; }

    lUIPoint m_ideal;
};

// With a parent, the box belongs to that parent once added; without one the caller must delete it.
// The ideal size stays at its default, so a test that needs another sets m_ideal afterwards.
Box* MakeBox(const char* name, lUIWidgetSize size, lUIWidgetPosition pos = {}, lUIWidgetPosition anchor = {},
             lUIWidget* parent = nullptr) {
    Box* box = new Box(name);
    box->m_size = size;
    box->m_pos = pos;
    box->m_anchor = anchor;
    if (parent) parent->AddChild(box);
    return box;
}

// Values for the flags of a size or position. A default-made size coordinate has flags 0, so it
// counts in pixels.
constexpr unsigned kPixels = 0, kPercent = 1;

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        g_deleted.clear();
    }
    // The scale is global state, and TearDown runs after a failed assertion too, so the correction
    // cannot leak into the next test.
    void TearDown() override { lSpriteManager::SetHackScaleNTSC(false); }
};

} // namespace

L_REGISTER_CLASS(Box);

TEST_F(WidgetTest, LayoutInPixelsAndPercentWithAnchors) {
    // Display 640 x 480 (no surface yet): a root of 50 % is 320 x 240, centred by its anchor.
    Box* root = MakeBox("root", {kPercent, 50, 50}, {kPercent, 50, 50}, {kPercent, 50, 50});
    Box* child = MakeBox("child", {kPercent, 50, 50}, {kPixels, 10, 20}, {}, root);
    // The anchor's share of the widget's own size is taken off its position: 320 - 40 = 280 across
    // and 240 - 30 = 210 down.
    Box* corner = MakeBox("corner", {kPixels, 40, 30}, {kPercent, 100, 100}, {kPercent, 100, 100}, root);
    Box* centred = MakeBox("centred", {kPixels, 100, 100}, {kPercent, 50, 50}, {kPercent, 50, 50});
    Box* ideal = MakeBox("ideal", {kPixels, -1, 20});
    ideal->m_ideal = lUIPoint(64, 16);
    Box* noIdeal = MakeBox("noIdeal", {kPixels, 30, -5});
    // The ideal 10 and 25 are read as percent here, giving 10 % of 320 = 32 and 25 % of 240 = 60.
    Box* idealPercent = MakeBox("idealPercent", {kPercent, -1, -1}, {}, {}, root);
    idealPercent->m_ideal = lUIPoint(10, 25);

    struct Case {
        lUIWidget* widget;
        float x, y, w, h;
    };
    const Case cases[] = {
        {root, 160, 120, 320, 240},
        {child, 10, 20, 160, 120},     // percent of the parent's size, pixels within it
        {corner, 280, 210, 40, 30},    // bottom-right corner on the parent's
        {centred, 270, 190, 100, 100},
        {ideal, 0, 0, 64, 16},         // one negative coordinate takes both from the ideal size
        {noIdeal, 0, 0, 0, 0},         // the default ideal size is nothing
        {idealPercent, 0, 0, 32, 60},  // the ideal size in percent of the parent
    };
    for (const Case& c : cases) {
        const lUIRect& r = c.widget->GetRect();
        EXPECT_FLOAT_EQ(r.x, c.x) << c.widget->m_id.CStr();
        EXPECT_FLOAT_EQ(r.y, c.y) << c.widget->m_id.CStr();
        EXPECT_FLOAT_EQ(r.w, c.w) << c.widget->m_id.CStr();
        EXPECT_FLOAT_EQ(r.h, c.h) << c.widget->m_id.CStr();
    }

    // A child follows a change of its parent's size at its next GetRect.
    root->m_size = lUIWidgetSize(kPixels, 200, 100);
    EXPECT_FLOAT_EQ(child->GetRect().w, 100);
    // The position is now 100 % of 200, less the corner's own width of 40.
    EXPECT_FLOAT_EQ(corner->GetRect().x, 160);

    // With the NTSC correction the display counts 496 rows.
    lSpriteManager::SetHackScaleNTSC(true);
    // This is 198 instead of the earlier 190: half the display is now 248 rows, less half of the
    // box's 100.
    EXPECT_FLOAT_EQ(centred->GetRect().y, 0.5f * 496 - 50);
    lSpriteManager::SetHackScaleNTSC(false);

    // The child, corner and idealPercent boxes are missing from the list because root deletes
    // them; naming them here would delete them twice. The casts give the braced list a single
    // element type.
    for (lUIWidget* w : {(lUIWidget*)root, (lUIWidget*)centred, (lUIWidget*)ideal, (lUIWidget*)noIdeal}) delete w;
}

TEST_F(WidgetTest, SizeCoordinatesPositionsAndScreenCoordinates) {
    Box* root = MakeBox("root", {kPixels, 400, 300}, {kPixels, 100, 50});
    Box* child = MakeBox("child", {kPixels, 50, 40}, {kPixels, 10, 20}, {}, root);
    // Against the child's 50 x 40 this box is 25 x 20 and stands at (25, 10), the numbers used in
    // the screen checks below.
    Box* grandchild = MakeBox("grandchild", {kPercent, 50, 50}, {kPercent, 50, 25}, {}, child);
    child->m_ideal = lUIPoint(7, 9);

    EXPECT_FLOAT_EQ(child->PixelSizeX(lUIWidgetSizeCoord(kPixels, 12)), 12);
    EXPECT_FLOAT_EQ(child->PixelSizeX(lUIWidgetSizeCoord(kPercent, 10)), 40);   // of the parent's 400
    EXPECT_FLOAT_EQ(child->PixelSizeY(lUIWidgetSizeCoord(kPercent, 10)), 30);   // of its 300
    EXPECT_FLOAT_EQ(child->PixelSizeX(lUIWidgetSizeCoord(kPixels, -1)), 7);     // ideal
    EXPECT_FLOAT_EQ(child->PixelSizeY(lUIWidgetSizeCoord(kPercent, -1)), 27);   // 9 % of 300
    EXPECT_FLOAT_EQ(root->PixelSizeX(lUIWidgetSizeCoord(kPercent, 25)), 160);   // of the display
    EXPECT_FLOAT_EQ(root->PixelSizeY(lUIWidgetSizeCoord(kPercent, 25)), 120);
    EXPECT_EQ(lUIWidgetSizeCoord().m_positionFlags, 0u);
    EXPECT_EQ(lUIWidgetSizeCoord().m_coord, 0.0f);

    lUIPoint p;
    child->CalcPos(p, lUIWidgetPosition(kPercent, 50, 50), root);
    EXPECT_FLOAT_EQ(p.x, 200);
    EXPECT_FLOAT_EQ(p.y, 150);
    // The reference is the widget passed in, not the child's own parent: with null, percent is
    // taken of the 640 x 480 display although the child still hangs under root.
    child->CalcPos(p, lUIWidgetPosition(kPercent, 50, 50), nullptr);
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 240);

    // The positions add up along the parents: 100 + 10 across and 50 + 20 down.
    const lUIPoint origin = child->WidgetClientToScreen(lUIPoint(0, 0));
    EXPECT_FLOAT_EQ(origin.x, 110);
    EXPECT_FLOAT_EQ(origin.y, 70);
    const lUIPoint deep = grandchild->WidgetClientToScreen(lUIPoint(1, 2));
    EXPECT_FLOAT_EQ(deep.x, 110 + 25 + 1);
    EXPECT_FLOAT_EQ(deep.y, 70 + 10 + 2);
    // GetRect is relative to the parent, so WidgetToScreen adds the parent's origin (110, 70) to
    // (25, 10). WidgetClientToScreen starts from the widget's own origin instead; using that here
    // would count the grandchild's position twice.
    const lUIRect onScreen = grandchild->WidgetToScreen(grandchild->GetRect());
    EXPECT_FLOAT_EQ(onScreen.x, 135);
    EXPECT_FLOAT_EQ(onScreen.y, 80);
    EXPECT_FLOAT_EQ(onScreen.w, 25);
    EXPECT_FLOAT_EQ(onScreen.h, 20);
    delete root;
}

TEST_F(WidgetTest, FontsAreInheritedFromTheNearestAncestorWithOne) {
    lSharedPtr<lFont> big(new lFont(lSharedPtr<lSpriteBank>(), "big"));
    lSharedPtr<lFont> small(new lFont(lSharedPtr<lSpriteBank>(), "small"));
    lSharedPtr<lFont> fallback(new lFont(lSharedPtr<lSpriteBank>(), "fallback"));
    Box* root = MakeBox("root", {});
    Box* child = MakeBox("child", {}, {}, {}, root);
    Box* grandchild = MakeBox("grandchild", {}, {}, {}, child);

    // This holds only while no default font is set, which is why the default is emptied again
    // further down.
    EXPECT_EQ(grandchild->GetFont().Get(), nullptr) << "no font anywhere and no default";
    lUIWidget::SetDefaultFont(fallback);
    EXPECT_EQ(grandchild->GetFont().Get(), fallback.Get());
    root->m_font.m_font = big;
    EXPECT_EQ(grandchild->GetFont().Get(), fallback.Get()) << "a font without the flag does not count";
    root->m_font.m_flags = 1;
    EXPECT_EQ(grandchild->GetFont().Get(), big.Get());
    child->m_font.m_flags = 1;
    child->m_font.m_font = small;
    EXPECT_EQ(grandchild->GetFont().Get(), small.Get());
    EXPECT_EQ(root->GetFont().Get(), big.Get());

    // Every answer is a reference of its own; the widgets' slots and the default hold theirs.
    EXPECT_EQ(small.m_pRefHandle->m_strongRefCount, 2);
    {
        lSharedPtr<lFont> held = grandchild->GetFont();
        EXPECT_EQ(small.m_pRefHandle->m_strongRefCount, 3);
    }
    EXPECT_EQ(small.m_pRefHandle->m_strongRefCount, 2);
    EXPECT_EQ(fallback.m_pRefHandle->m_strongRefCount, 2);
    // The default is static and would otherwise keep the font beyond this test; an empty pointer
    // makes it let go, leaving just the local reference.
    lUIWidget::SetDefaultFont(lSharedPtr<lFont>());
    EXPECT_EQ(fallback.m_pRefHandle->m_strongRefCount, 1);
    delete root;
    EXPECT_EQ(big.m_pRefHandle->m_strongRefCount, 1) << "destroyed widgets let their fonts go";
    EXPECT_EQ(small.m_pRefHandle->m_strongRefCount, 1);
}

TEST_F(WidgetTest, AlignmentTables) {
    const lUIPoint outer(100, 50), inner(40, 10);
    struct Case {
        lUIAlign align;
        float x, y;
    };
    // The free space is 100 - 40 = 60 across and 50 - 10 = 40 down; right or bottom takes all of
    // it, centre takes half.
    const Case cases[] = {
        {LUI_LEFT_TOP, 0, 0},       {LUI_LEFT_BOTTOM, 0, 40},   {LUI_LEFT_CENTER, 0, 20},
        {LUI_RIGHT_TOP, 60, 0},     {LUI_RIGHT_BOTTOM, 60, 40}, {LUI_RIGHT_CENTER, 60, 20},
        {LUI_CENTER_TOP, 30, 0},    {LUI_CENTER_BOTTOM, 30, 40}, {LUI_CENTER_CENTER, 30, 20},
        {(lUIAlign)0x33, 0, 0},     {(lUIAlign)0x3F1, 0, 40},    // unknown codes: 0 on that axis
    };
    for (const Case& c : cases) {
        const lUIPoint p = lUICalcAlign(c.align, outer, inner);
        EXPECT_EQ(p.x, c.x) << std::hex << c.align;
        EXPECT_EQ(p.y, c.y) << std::hex << c.align;
    }
    // Both word orders must name the same value.
    EXPECT_EQ(LUI_TOP_RIGHT, LUI_RIGHT_TOP);
    EXPECT_EQ(LUI_CENTER_LEFT, LUI_LEFT_CENTER);
    EXPECT_EQ(LUI_BOTTOM_CENTER, LUI_CENTER_BOTTOM);

    struct AxisCase {
        lUIAlignAxis axis;
        float offset;
    };
    // An unknown axis code answers the whole outer length, 100, whereas lUICalcAlign answers 0 for
    // an unknown one.
    const AxisCase axes[] = {{LUI_LEFT, 0}, {LUI_RIGHT, 60}, {LUI_CENTER, 30}, {(lUIAlignAxis)7, 100}};
    for (const AxisCase& c : axes) EXPECT_EQ(lUICalcAlignAxis(c.axis, 100, 40), c.offset) << c.axis;
}

TEST_F(WidgetTest, TheClassRecordMakesPlainWidgets) {
    lClass* record = lUIWidget::StaticClass();
    EXPECT_STREQ(record->m_className, "lUIWidget");
    EXPECT_EQ(record->m_guid, lGUID(0xD7F1A20Bu, 0x20AA, 0x4CDB, 0xA792E892FD32147Eull));
    EXPECT_EQ(record->m_superClass, lGameLeaf::StaticClass());
    // The assertion stops the test here, since the pointer is called just below.
    ASSERT_NE(record->m_classConstructor, nullptr);

    // Creation takes two steps: Allocate provides the memory for the record's class, then the
    // record's constructor function builds the widget in it.
    lUIWidget* widget = static_cast<lUIWidget*>(record->m_classConstructor(lObject::Allocate(record, nullptr, nullptr)));
    EXPECT_EQ(widget->Class(), record);
    EXPECT_EQ(widget->m_widgetFlags, 0u);
    EXPECT_EQ(widget->m_parent, nullptr);
    EXPECT_EQ(widget->m_size.m_positionFlags, 0u);
    EXPECT_EQ(widget->m_font.m_flags, 0u);
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_TRUE(widget->HitMask(lUIPoint(5, 5)));
    widget->m_widgetFlags = LUI_WIDGET_HIDDEN;
    EXPECT_FALSE(widget->IsVisible());
    delete widget;
}

TEST_F(WidgetTest, DestroyingAWidgetDestroysItsSubtreeAndRelinksItsSiblings) {
    Box* root = MakeBox("root", {});
    Box* before = MakeBox("before", {}, {}, {}, root);
    Box* doomed = MakeBox("doomed", {}, {}, {}, root);
    Box* after = MakeBox("after", {}, {}, {}, root);
    for (const char* name : {"c1", "c2", "c3"}) MakeBox(name, {}, {}, {}, doomed);
    // The second child of doomed is c2, so c2a lands one level deeper. Its name between c2 and c3
    // below shows that a child's subtree is finished before the next sibling's turn.
    MakeBox("c2a", {}, {}, {}, doomed->m_firstChild->m_nextSibling);
    // Were this link kept after the deletion, root would point at a destroyed widget.
    root->m_focusChild = doomed;

    delete doomed;
    EXPECT_EQ(g_deleted, "doomed c1 c2 c2a c3 ");
    EXPECT_EQ(root->m_firstChild, before);
    EXPECT_EQ(before->m_nextSibling, after);
    EXPECT_EQ(after->PrevSibling(), before);
    EXPECT_EQ(root->m_focusChild, nullptr) << "the focus link goes, without notifications";

    // There is no previous sibling to relink here, so the parent's m_firstChild has to move on
    // instead.
    delete before;  // the first child
    EXPECT_EQ(root->m_firstChild, after);
    EXPECT_EQ(after->PrevSibling(), nullptr);
    // The string still holds the names from the two deletions above.
    g_deleted.clear();
    delete root;
    EXPECT_EQ(g_deleted, "root after ");
}
