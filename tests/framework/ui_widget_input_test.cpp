// The pointer routed through a widget tree, frame by frame, as call logs: a press on a button,
// overlapping siblings and a child that lets the pointer through, widgets without input, the
// button edges, the capture (also when its holder is destroyed) and the focus.
#include <gtest/gtest.h>

#include <string>

#include "report_capture.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"
#include "ui/luiwidget.h"

using namespace Tarko_lib;

namespace {

std::string g_log;

std::string Buttons(unsigned a, unsigned b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; }

// Logs every notification as "name.What(...)".
class Recorder : public lRTTI<Recorder, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    Recorder() = default;
    ~Recorder() override { Note("Deleted"); }

    bool HitMask(const lUIPoint&) override { return m_hitMask; }
    void OnMouseLeave() override { Note("Leave"); }
    void OnMouseLeaveHot() override { Note("LeaveHot"); }
    void OnMouseOver() override { Note("Over"); }
    void OnMouseOverHot() override { Note("OverHot"); }
    void OnMouseHot(const lUIPoint&, unsigned p, unsigned r) override { Note("Hot" + Buttons(p, r)); }
    void OnMouse(const lUIPoint& pt, unsigned p, unsigned r) override {
        m_lastMouse = pt;
        Note("Mouse" + Buttons(p, r));
    }
    void OnMouseDown(const lUIPoint& pt, unsigned p) override {
        m_lastDown = pt;
        Note("Down(" + std::to_string(p) + ")");
        if (m_captureOnDown) CaptureMouse();
    }
    void OnMouseUp(const lUIPoint&, unsigned r) override {
        Note("Up(" + std::to_string(r) + ")");
        if (m_releaseOnUp) ReleaseMouse();
    }
    void OnGainFocus() override { Note("Gain"); }
    void OnLoseFocus() override { Note("Lose"); }

    bool m_hitMask = true;
    bool m_captureOnDown = false;
    bool m_releaseOnUp = false;
    lUIPoint m_lastMouse, m_lastDown;

private:
    void Note(const std::string& what) { g_log += std::string(m_id.CStr()) + "." + what + " "; }
};

Recorder* Make(const char* name, float x, float y, float w, float h, lUIWidget* parent = nullptr) {
    Recorder* r = new Recorder;
    r->m_id = name;
    r->m_pos = lUIWidgetPosition(0, x, y);
    r->m_size = lUIWidgetSize(0, w, h);
    if (parent) parent->AddChild(r);
    return r;
}

class WidgetInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lPlatform_Init();
        lRender::Init();
        lRender::SurfaceCreate(lrSurfaceDesc());
    }
    static void TearDownTestSuite() { lRender::Deinit(); }

    void SetUp() override {
        lInputSystemBase::Select(&m_input);
        g_log.clear();
        lUIWidget::s_pMouseCapture = nullptr;
    }
    void TearDown() override {
        lInputSystemBase::Select(nullptr);
        lUIWidget::s_mouseFlagsPrev = 0;
    }

    // The remote points at the centre of pixel (x, y) with the sensor bar below the screen, as
    // the remote library reports it.
    void Point(int x, int y) {
        lInputSystemWII::s_lastStatus[0].pointerValid = 1;  // as a reading that points would say
        m_input.SetInputState(LI_MOUSE_X_AXIS, ((float)x + 0.5f) / 640.0f * 2.7f - 1.35f, 0);
        m_input.SetInputState(LI_MOUSE_Y_AXIS, ((float)y + 0.5f) / 480.0f * 1.6f - 0.6f, 0);
    }
    // One frame of routing on the root; answers what it logged.
    std::string Frame(lUIWidget* root, int x, int y, bool a = false) {
        Point(x, y);
        m_input.SetInputState(LI_WII_PAD1_BUTTON_A, a ? 1.0f : 0.0f, 0);
        g_log.clear();
        root->ProcessInput();
        std::string log = g_log;
        if (!log.empty()) log.pop_back();
        return log;
    }

    lInputSystemWII m_input;
};

} // namespace

L_REGISTER_CLASS(Recorder);

TEST_F(WidgetInputTest, APressAndReleaseOnAButton) {
    Recorder* root = Make("R", 0, 0, 640, 480);
    Make("B", 100, 100, 200, 100, root);

    struct Step {
        int x, y;
        bool a;
        const char* log;
    };
    const Step steps[] = {
        {150, 150, false, "R.Over R.Mouse(0,0) B.Over B.Mouse(0,0) B.OverHot B.Hot(0,0)"},
        {150, 150, true, "R.Mouse(1,0) B.Down(1) B.Mouse(1,0) B.Hot(1,0)"},
        {150, 150, true, "R.Mouse(0,0) B.Mouse(0,0) B.Hot(0,0)"},
        {160, 150, true, "R.Mouse(0,0) B.Mouse(0,0) B.Hot(0,0)"},
        {160, 150, false, "R.Mouse(0,1) B.Up(1) B.Mouse(0,1) B.Hot(0,1)"},
        // Off the button onto the root's own area, and back.
        {50, 50, false, "R.Mouse(0,0) R.OverHot R.Hot(0,0) B.Leave B.LeaveHot"},
        {300, 200, false, "R.Mouse(0,0) R.LeaveHot B.Over B.Mouse(0,0) B.OverHot B.Hot(0,0)"},  // far corner
        {301, 200, false, "R.Mouse(0,0) R.OverHot R.Hot(0,0) B.Leave B.LeaveHot"},
        {100, 100, false, "R.Mouse(0,0) R.LeaveHot B.Over B.Mouse(0,0) B.OverHot B.Hot(0,0)"},  // near corner
    };
    ReportCapture report;
    for (const Step& s : steps) EXPECT_EQ(Frame(root, s.x, s.y, s.a), s.log) << s.x << "," << s.y << " " << s.a;
    EXPECT_EQ(report.text().find("OnMouseDown: B\n"), report.text().rfind("OnMouseDown: B\n")) << "one press";
    EXPECT_NE(report.text().find("OnMouseDown: B\n"), std::string::npos) << report.text();
    Frame(root, 150, 150, true);
    EXPECT_EQ(m_input.GetInputState(LI_WII_PAD1_BUTTON_A, 0), 1.0f) << "the press is read, not consumed";
    Frame(root, 150, 150, false);

    // Positions are in each widget's client space.
    Recorder* b = static_cast<Recorder*>(root->m_firstChild);
    Frame(root, 130, 170, true);
    EXPECT_FLOAT_EQ(b->m_lastDown.x, 30);
    EXPECT_FLOAT_EQ(b->m_lastDown.y, 70);
    EXPECT_FLOAT_EQ(root->m_lastMouse.x, 130);
    delete root;
}

TEST_F(WidgetInputTest, OverlappingSiblingsAndChildrenThatLetThePointerThrough) {
    struct Case {
        bool underMask, overMask;  // HitMask answers of the earlier and the later sibling
        const char* log;
    };
    const Case cases[] = {
        // The later sibling is offered the pointer first and hides the earlier one.
        {true, true, "R.Mouse(1,0) Over.Down(1) Over.Mouse(1,0) Over.Hot(1,0)"},
        // Answering false, it still gets its buttons and is hot; the earlier one is offered too.
        {true, false,
         "R.Mouse(1,0) Over.Down(1) Under.Down(1) Over.Mouse(1,0) Over.Hot(1,0) Under.Mouse(1,0) Under.Hot(1,0)"},
        // Nobody takes it: the parent too.
        {false, false,
         "R.Mouse(1,0) Over.Down(1) Under.Down(1) R.Down(1) R.Hot(1,0) Over.Mouse(1,0) Over.Hot(1,0) "
         "Under.Mouse(1,0) Under.Hot(1,0)"},
    };
    for (const Case& c : cases) {
        Recorder* root = Make("R", 0, 0, 640, 480);
        Recorder* under = Make("Under", 100, 100, 200, 200, root);
        Recorder* over = Make("Over", 150, 150, 200, 200, root);
        under->m_hitMask = c.underMask;
        over->m_hitMask = c.overMask;
        Frame(root, 200, 200);
        EXPECT_EQ(Frame(root, 200, 200, true), c.log) << c.underMask << c.overMask;
        Frame(root, 200, 200);
        delete root;
    }
}

TEST_F(WidgetInputTest, WidgetsWithoutInputAreNeverHitAndSendNothingDown) {
    Recorder* root = Make("R", 0, 0, 640, 480);
    Recorder* panel = Make("N", 100, 100, 200, 200, root);
    Recorder* inner = Make("G", 10, 10, 50, 50, panel);
    EXPECT_EQ(Frame(root, 120, 120),
              "R.Over R.Mouse(0,0) G.Over G.Mouse(0,0) G.OverHot G.Hot(0,0) N.Over N.Mouse(0,0)");

    for (unsigned flag : {(unsigned)LUI_WIDGET_NO_INPUT, (unsigned)LUI_WIDGET_HIDDEN}) {
        panel->m_widgetFlags = flag;
        // The panel's parent still sends it its leave and clears its bits; its child hears
        // nothing and keeps the bits of its last frame.
        EXPECT_EQ(Frame(root, 120, 120, true), "R.Mouse(1,0) R.Down(1) R.OverHot R.Hot(1,0) N.Leave") << flag;
        EXPECT_EQ(inner->m_prevMouseState, (unsigned)(LUI_MOUSE_OVER | LUI_MOUSE_HOT));
        EXPECT_EQ(inner->m_mouseState, 0u);
        EXPECT_EQ(panel->m_prevMouseState, 0u);
        EXPECT_EQ(Frame(root, 120, 120), "R.Mouse(0,1) R.Up(1) R.Hot(0,1)") << flag;
        panel->m_widgetFlags = 0;
        EXPECT_EQ(Frame(root, 120, 120), "R.Mouse(0,0) R.LeaveHot G.Mouse(0,0) G.Hot(0,0) N.Over N.Mouse(0,0)")
            << "the child kept its bits: it was over and hot the last time it heard, so no new Over";
    }

    // A root without input reads nothing and routes nothing; it still sends its own leaves.
    root->m_widgetFlags = LUI_WIDGET_NO_INPUT;
    EXPECT_EQ(Frame(root, 120, 120, true), "R.Leave");
    EXPECT_FALSE(root->ProcessInput());
    root->m_widgetFlags = 0;
    Frame(root, 120, 120, false);
    delete root;
}

TEST_F(WidgetInputTest, ButtonEdgesComeOnceFromEitherSource) {
    Recorder* root = Make("R", 0, 0, 640, 480);
    auto downsAndUps = [](const std::string& log) {
        std::string found;
        for (size_t at = log.find("R.Down"); at != std::string::npos; at = log.find("R.Down", at + 1)) found += "D";
        for (size_t at = log.find("R.Up"); at != std::string::npos; at = log.find("R.Up", at + 1)) found += "U";
        return found;
    };
    std::string frames;
    for (bool a : {false, true, true, true, false, false}) frames += downsAndUps(Frame(root, 5, 5, a)) + "|";
    EXPECT_EQ(frames, "|D|||U||") << "held three frames: one down, one up";

    // Mouse button 2 is bit 0x2; mouse button 1 is the same bit as A.
    Point(5, 5);
    m_input.SetInputState(LI_MOUSE_BUTTON2, 1.0f, 0);
    g_log.clear();
    root->ProcessInput();
    EXPECT_NE(g_log.find("R.Down(2)"), std::string::npos) << g_log;
    m_input.SetInputState(LI_MOUSE_BUTTON2, 0.0f, 0);
    m_input.SetInputState(LI_MOUSE_BUTTON1, 1.0f, 0);
    g_log.clear();
    root->ProcessInput();
    EXPECT_NE(g_log.find("R.Down(1) R.Up(2)"), std::string::npos) << g_log;
    EXPECT_EQ(lUIWidget::s_mouseFlags, 1u);
    m_input.SetInputState(LI_MOUSE_BUTTON1, 0.0f, 0);
    root->ProcessInput();
    delete root;
}

TEST_F(WidgetInputTest, TheCaptureHolderAloneGetsThePointerWhereverItIs) {
    Recorder* root = Make("R", 0, 0, 640, 480);
    Recorder* group = Make("G", 100, 100, 300, 300, root);
    Recorder* slider = Make("S", 50, 50, 100, 20, group);
    Make("K", 10, 0, 10, 20, slider);  // the slider's knob: never offered the pointer while captured
    Recorder* other = Make("O", 400, 100, 100, 100, root);
    slider->m_captureOnDown = true;

    Frame(root, 200, 160);
    EXPECT_EQ(Frame(root, 200, 160, true), "R.Mouse(1,0) S.Down(1) S.Mouse(1,0) S.Hot(1,0) G.Mouse(1,0)");
    EXPECT_EQ(lUIWidget::s_pMouseCapture, slider);
    // Held and dragged over another widget: only the holder hears, in its parent's space.
    EXPECT_EQ(Frame(root, 450, 150, true), "S.Mouse(0,0) R.Leave S.Leave S.LeaveHot G.Leave");
    EXPECT_FLOAT_EQ(slider->m_lastMouse.x, 450 - 150);
    EXPECT_FLOAT_EQ(slider->m_lastMouse.y, 150 - 150);
    EXPECT_EQ(Frame(root, 165, 155, true), "S.Over S.Mouse(0,0) S.OverHot S.Hot(0,0)") << "back inside: its knob is skipped";
    // Released outside; it keeps the capture (it does not release on up), and a press outside
    // reaches it alone, logged as such.
    EXPECT_EQ(Frame(root, 450, 150, false), "S.Mouse(0,1) S.Up(1) S.Leave S.LeaveHot");
    ReportCapture report;
    EXPECT_EQ(Frame(root, 450, 150, true), "S.Mouse(1,0) S.Down(1)");
    EXPECT_NE(report.text().find("OnMouseDown2: S\n"), std::string::npos) << report.text();
    EXPECT_EQ(lUIWidget::s_pMouseCapture, slider);

    // CaptureMouse answers the previous holder; ReleaseMouse clears whoever holds it.
    EXPECT_EQ(other->CaptureMouse(), slider);
    other->ReleaseMouse();
    EXPECT_EQ(lUIWidget::s_pMouseCapture, nullptr);
    Frame(root, 450, 150, false);

    // A holder that captures on down and releases on up gives the pointer back.
    slider->m_releaseOnUp = true;
    Frame(root, 200, 160, true);
    EXPECT_EQ(lUIWidget::s_pMouseCapture, slider);
    Frame(root, 450, 150, false);
    EXPECT_EQ(lUIWidget::s_pMouseCapture, nullptr);
    EXPECT_EQ(Frame(root, 450, 150), "R.Over R.Mouse(0,0) O.Over O.Mouse(0,0) O.OverHot O.Hot(0,0)");
    delete root;
}

TEST_F(WidgetInputTest, AWidgetDestroyedWhileHoldingTheCaptureReleasesIt) {
    Recorder* root = Make("R", 0, 0, 640, 480);
    Recorder* group = Make("G", 100, 100, 300, 300, root);
    Recorder* slider = Make("S", 50, 50, 100, 20, group);
    slider->m_captureOnDown = true;
    Frame(root, 200, 160, true);
    ASSERT_EQ(lUIWidget::s_pMouseCapture, slider);

    delete group;  // the holder goes with its parent
    EXPECT_EQ(lUIWidget::s_pMouseCapture, nullptr);
    EXPECT_EQ(Frame(root, 160, 160, false), "R.Mouse(0,1) R.Up(1) R.OverHot R.Hot(0,1)");
    delete root;
}

TEST_F(WidgetInputTest, FocusFollowsPressesAndThePointerForWidgetsThatAskForIt) {
    Recorder* root = Make("R", 0, 0, 640, 480);
    Recorder* field = Make("F", 100, 100, 100, 50, root);
    Recorder* list = Make("L", 300, 100, 100, 200, root);
    Recorder* item = Make("I", 0, 0, 100, 20, list);
    field->m_widgetFlags = LUI_WIDGET_FOCUS_ON_PRESS;
    item->m_widgetFlags = LUI_WIDGET_FOCUS_ON_OVER;

    Frame(root, 150, 120);
    // Button 2 does not focus; button 1 does. A focusing widget answers false, so the parent
    // gets the press too.
    Point(150, 120);
    m_input.SetInputState(LI_MOUSE_BUTTON2, 1.0f, 0);
    g_log.clear();
    root->ProcessInput();
    EXPECT_EQ(g_log.find("Gain"), std::string::npos) << g_log;
    m_input.SetInputState(LI_MOUSE_BUTTON2, 0.0f, 0);
    Frame(root, 150, 120);
    EXPECT_EQ(Frame(root, 150, 120, true), "R.Mouse(1,0) F.Down(1) F.Gain R.Down(1) R.Hot(1,0) F.Mouse(1,0) F.Hot(1,0)");
    EXPECT_EQ(root->m_focusChild, field);
    Frame(root, 150, 120, false);

    // The pointer reaching the item moves the focus there on that frame: the field loses it
    // first. Staying there changes nothing.
    const std::string reach = Frame(root, 310, 105);
    EXPECT_EQ(reach.substr(0, reach.find(" R.")), "R.Mouse(0,0) F.Lose I.Gain") << reach;
    EXPECT_EQ(root->m_focusChild, list);
    EXPECT_EQ(list->m_focusChild, item);
    EXPECT_EQ(Frame(root, 312, 106).find("Gain"), std::string::npos);
    g_log.clear();
    item->SetFocus();
    EXPECT_EQ(g_log, "") << "already focused";

    // Focusing a widget on the chain takes the focus off the one below it.
    list->SetFocus();
    EXPECT_EQ(g_log, "I.Lose L.Gain ");
    EXPECT_EQ(list->m_focusChild, nullptr);
    g_log.clear();
    root->SetFocus();
    EXPECT_EQ(g_log, "L.Lose R.Gain ");
    EXPECT_EQ(root->m_focusChild, nullptr);
    g_log.clear();
    root->SetFocus();
    EXPECT_EQ(g_log, "") << "a root without a chain below has the focus";
    delete root;
}
