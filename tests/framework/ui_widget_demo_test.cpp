// A screen of widgets driven by a scripted pointer, end to end: the input script moves the
// remote, the input system writes the table, the game ticks its world, which routes the pointer
// to the top screen of the top layer, and the client draws the top screen of every layer
// through the renderer. The clicks the buttons heard are checked, and the last frame is
// compared with a golden image (tests/golden/framework/widget_demo.png).
//
// The main screen sits on a "menus" layer over a backdrop layer: three colour buttons paint a
// swatch, a check box, a click counter and an Options button that pushes a second screen onto
// the menus layer, whose Back button removes it again. A button clicks when the press begins
// on it and the release ends on it.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/lfont.h"
#include "framework/lspritebank.h"
#include "game/lgame.h"
#include "game/lgameclient.h"
#include "game/lgameclientview.h"
#include "game/lgameworld.h"
#include "golden.h"
#include "qtools/font_builder.h"
#include "qtools/sprite_bank.h"
#include "render_scenes.h"
#include "sdk/input_script.h"
#include "tarko/input/linputwii.h"
#include "temp_disc.h"
#include "ui/lui.h"
#include "ui/luimouse.h"
#include "ui/luiwidget.h"

using namespace Tarko_lib;

namespace {

std::vector<std::string> g_events;

// The widget's rectangle on the screen.
lUIRect ScreenRect(const lUIWidget* w) { return w->WidgetToScreen(w->GetRect()); }

void FillRect(const lUIRect& r, u32 colour) { lrDrawHelp::DrawRect(LR_DRAW_PIXELS, r.x, r.y, r.w, r.h, colour); }

// A filled rectangle with a one-pixel frame.
void FramedRect(const lUIRect& r, u32 fill, u32 frame) {
    FillRect(r, frame);
    FillRect(lUIRect(r.x + 1, r.y + 1, r.w - 2, r.h - 2), fill);
}

class Panel : public lRTTI<Panel, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    void Render() override { FramedRect(ScreenRect(this), m_fill, m_frame); }

    u32 m_fill = 0xFF000000, m_frame = 0xFF000000;
};

class Label : public lRTTI<Label, lUITextWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    void Render() override {
        lSharedPtr<lFont> font = GetFont();
        if (!font.Get()) return;
        const lUIRect r = ScreenRect(this);
        int w = 0, h = 0;
        font->GetStringBound(w, h, m_text.str.CStr());
        const lUIPoint at = lUICalcAlign(m_align, lUIPoint(r.w, r.h), lUIPoint((float)w, (float)h));
        font->SetColour(m_colour);
        font->Print((int)(r.x + at.x), (int)(r.y + at.y), m_text.str.CStr());
    }
};

// Clicks when the press began on it and the release ends on it; dragging off forgets the press.
class Button : public lRTTI<Button, Label, lCLSID<0, 0, 0, 0>, 0> {
public:
    Button() {
        m_align = LUI_CENTER_CENTER;
        m_colour = 0xFFFFFFFF;
    }
    void OnMouseOverHot() override { m_hot = true; }
    void OnMouseLeaveHot() override {
        m_hot = false;
        m_pressed = false;
    }
    void OnMouseDown(const lUIPoint&, unsigned int pressed) override { m_pressed |= (pressed & 0x1) != 0; }
    void OnMouseUp(const lUIPoint&, unsigned int released) override {
        if ((released & 0x1) && m_pressed) {
            m_pressed = false;
            g_events.push_back(m_id.CStr());
            if (m_onClick) m_onClick();
        }
    }
    void Render() override {
        const u32 fill = m_pressed && m_hot ? Shade(m_face, 0.6f) : m_hot ? Shade(m_face, 1.35f) : m_face;
        FramedRect(ScreenRect(this), fill, 0xFF101418);
        Label::Render();
    }

    u32 m_face = 0xFF506070;
    bool m_hot = false, m_pressed = false;
    std::function<void()> m_onClick;

private:
    static u32 Shade(u32 c, float k) {
        u32 out = 0xFF000000;
        for (int shift = 0; shift <= 16; shift += 8) {
            const float v = (float)((c >> shift) & 0xFF) * k;
            out |= (u32)(v > 255.0f ? 255.0f : v) << shift;
        }
        return out;
    }
};

// A button with a box that shows whether it is checked.
class CheckBox : public lRTTI<CheckBox, Button, lCLSID<0, 0, 0, 0>, 0> {
public:
    CheckBox() { m_align = LUI_RIGHT_CENTER; }
    void Render() override {
        Button::Render();
        const lUIRect r = ScreenRect(this);
        const lUIRect box(r.x + 8, r.y + r.h * 0.5f - 8, 16, 16);
        FramedRect(box, 0xFFF0F0F0, 0xFF101418);
        if (m_checked) FillRect(lUIRect(box.x + 4, box.y + 4, 8, 8), 0xFF20A040);
    }

    bool m_checked = false;
};

template <class W>
W* Add(lUIWidget* parent, const char* id, lUIWidgetSize size, lUIWidgetPosition pos,
       lUIWidgetPosition anchor = lUIWidgetPosition()) {
    W* w = new W;
    w->m_id = id;
    w->m_size = size;
    w->m_pos = pos;
    w->m_anchor = anchor;
    if (parent) parent->AddChild(w);
    return w;
}

template <class W>
W* AddText(lUIWidget* parent, const char* id, const char* text, lUIWidgetSize size, lUIWidgetPosition pos,
           lUIWidgetPosition anchor = lUIWidgetPosition()) {
    W* w = Add<W>(parent, id, size, pos, anchor);
    w->m_text.str = text;
    return w;
}

constexpr unsigned kPx = 0, kPercent = 1;
const lUIWidgetPosition kCentreAnchor(kPercent, 50, 50);

// A screen made of one widget tree; it logs its activations.
class DemoScreen : public lUI {
public:
    explicit DemoScreen(lUIWidget* root) : m_root(root) {}
    ~DemoScreen() override { delete m_root; }
    void Init() override {}
    void Deinit() override {}
    void Activate(lUILayer* layer) override { g_events.push_back(std::string(GetId()) + " on " + layer->GetId()); }
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_root; }
    void Tick(float) override {}

    lUIWidget* m_root;
};

// Pre-order over a tree; a hidden widget hides its subtree.
void RenderTree(lUIWidget* w) {
    if (!w->IsVisible()) return;
    w->Render();
    for (lUIWidget* c = w->m_firstChild; c; c = c->m_nextSibling) RenderTree(c);
}

void TickTree(lUIWidget* w, float dt) {
    w->Tick(dt);
    for (lUIWidget* c = w->m_firstChild; c; c = c->m_nextSibling) TickTree(c, dt);
}

class DemoWorld : public lRTTI<DemoWorld, lGameWorld, lCLSID<0, 0, 0, 0>, 0> {
public:
    void Init() override {}
    void Deinit() override {}
    void BeginPlay() override {}
    void EndPlay() override {}
    // Only the top screen of the top layer is given the pointer and ticked.
    void Tick(float dt) override {
        if (m_ui.GetNumLayers() == 0) return;
        lUILayer* top = m_ui.GetLayer(m_ui.GetNumLayers() - 1);
        if (lUI* ui = top->GetTopUI())
            if (lUIWidget* root = ui->GetScreen()) root->ProcessInput();
        if (lUI* ui = top->GetTopUI()) {
            ui->Tick(dt);
            if (lUIWidget* root = ui->GetScreen()) TickTree(root, dt);
        }
    }
    // Every layer's top screen, bottom layer first.
    void RenderClientView(lGameClientView*, unsigned int, lrCamera*) override {
        for (int i = 0; i < m_ui.GetNumLayers(); ++i)
            if (lUI* ui = m_ui.GetLayer(i)->GetTopUI())
                if (lUIWidget* root = ui->GetScreen()) RenderTree(root);
    }

    lUIManager m_ui;
};

class DemoGame : public lGame {
public:
    DemoGame() : m_world(new DemoWorld) {}
    ~DemoGame() override { delete m_world; }
    lGameWorld* GetWorld() override { return m_world; }

    DemoWorld* m_world;
};

// Draws the world's view and the pointer over it.
class DemoClient : public lGameClient {
public:
    void ClientInit() override {}
    void ClientDeinit() override {}
    void Tick(float) override {}
    void Render() override {
        lRender::BufferClear(0x000000);
        m_game->GetWorld()->RenderClientView(m_view, 0, nullptr);
        const float x = (float)lUIMouse::GetPixelX(), y = (float)lUIMouse::GetPixelY();
        FillRect(lUIRect(x - 1, y - 8, 3, 17), 0xFF000000);
        FillRect(lUIRect(x - 8, y - 1, 17, 3), 0xFF000000);
        FillRect(lUIRect(x, y - 7, 1, 15), 0xFFFFFFFF);
        FillRect(lUIRect(x - 7, y, 15, 1), 0xFFFFFFFF);
    }
    void RenderLeafs(lGameRenderContext*, lGameLeaf**, int) override {}
};

const char* const kScript = R"(# The widget demo's remote.
wait 2
point 320 110            # over the title: nothing to press
wait 2
click 176 176            # Red
drag 320 176 320 440 6   # Green pressed, then dragged off: no click
click 320 176            # Green
click 150 266            # the check box
click 450 266            # Options: its screen comes on top of the main one
click 320 176            # where Green was: the options screen is on top, Green hears nothing
click 320 300            # Back: the main screen is on top again
point 40 40
press A                  # a press that begins off the buttons
wait 2
point 464 176
wait 2
release A                # and ends on Blue: no click
wait 2
point 470 182            # resting on Blue
wait 3
)";

} // namespace

L_REGISTER_CLASS(Panel);
L_REGISTER_CLASS(Label);
L_REGISTER_CLASS(Button);
L_REGISTER_CLASS(CheckBox);
L_REGISTER_CLASS(DemoWorld);

TEST(WidgetDemo, AScreenOfWidgetsDrivenByAScriptedPointer) {
    renderscene::start(0x000000);
    lInputSystemWII input;
    lInputSystemBase::Select(&input);
    ASSERT_TRUE(input.Init(nullptr));
    g_events.clear();

    // The font: DejaVu Sans at 18 pixels, built by the tools into a bank on a disc.
    TempDisc disc;
    qtools::SpriteSource sprite = qtools::buildFontSprite({"demo18", "DejaVuSans.ttf", 18});
    ASSERT_TRUE(disc.write("wii/demo.LSB", qtools::writeSpriteBankFile(qtools::buildSpriteBank({sprite}))));
    lSharedPtr<lSpriteBank> bank(new lSpriteBank("wii/demo.LSB"));
    lUIWidget::SetDefaultFont(lSharedPtr<lFont>(new lFont(bank, "demo18")));

    DemoGame game;
    DemoClient client;
    game.AddClient(&client);
    lUIManager& ui = game.m_world->m_ui;

    // The backdrop: a full-screen panel with stripes.
    Panel* backdrop = Add<Panel>(nullptr, "backdrop", {kPercent, 100, 100}, {});
    backdrop->m_fill = backdrop->m_frame = 0xFF1C2A3A;
    for (int i = 0; i < 8; ++i) {
        Panel* stripe = Add<Panel>(backdrop, "stripe", {kPercent, 100, 6.25f}, {kPercent, 0, 12.5f * (float)i});
        stripe->m_fill = stripe->m_frame = 0xFF223348;
    }
    DemoScreen backdropScreen(backdrop);

    // The main screen: a 480 x 320 panel centred on the display, its children laid out in
    // percent and pixels of it.
    Panel* main = Add<Panel>(nullptr, "main", {kPx, 480, 320}, {kPercent, 50, 50}, kCentreAnchor);
    main->m_fill = 0xFFD8DCE0;
    main->m_frame = 0xFF101418;
    Label* title = AddText<Label>(main, "title", "Widgets", {kPercent, 90, 15}, {kPercent, 50, 3}, {kPercent, 50, 0});
    title->m_align = LUI_CENTER_CENTER;
    title->m_colour = 0xFF101418;
    Panel* swatch = Add<Panel>(main, "swatch", {kPx, 120, 60}, {kPx, 40, 230});
    swatch->m_fill = 0xFF808080;
    swatch->m_frame = 0xFF101418;
    Label* count = AddText<Label>(main, "count", "Clicks: 0", {kPx, 260, 60}, {kPx, 180, 230});
    count->m_align = LUI_LEFT_CENTER;
    count->m_colour = 0xFF101418;
    int clicks = 0;
    auto counted = [&] {
        ++clicks;
        count->m_text.str.Format("Clicks: %d", clicks);
    };
    const struct {
        const char* name;
        float x;
        u32 face;
    } colours[] = {{"Red", 20, 0xFFB03030}, {"Green", 50, 0xFF309040}, {"Blue", 80, 0xFF3050B0}};
    Button* blue = nullptr;
    for (const auto& c : colours) {
        Button* b = AddText<Button>(main, c.name, c.name, {kPx, 120, 48}, {kPercent, c.x, 30}, kCentreAnchor);
        b->m_face = c.face;
        b->m_onClick = [&, b] {
            swatch->m_fill = b->m_face;
            counted();
        };
        blue = b;
    }
    CheckBox* sound = AddText<CheckBox>(main, "Sound", "Sound   ", {kPx, 180, 32}, {kPx, 40, 170});
    sound->m_onClick = [&] {
        sound->m_checked = !sound->m_checked;
        counted();
    };
    Button* options = AddText<Button>(main, "Options", "Options", {kPx, 140, 32}, {kPx, 300, 170});
    DemoScreen mainScreen(main);

    // The options screen: a smaller panel with its own Back button.
    Panel* panel = Add<Panel>(nullptr, "options", {kPx, 320, 200}, {kPercent, 50, 50}, kCentreAnchor);
    panel->m_fill = 0xFFF0E8C8;
    panel->m_frame = 0xFF101418;
    Label* heading = AddText<Label>(panel, "heading", "Options", {kPercent, 100, 30}, {});
    heading->m_align = LUI_CENTER_CENTER;
    heading->m_colour = 0xFF101418;
    Button* back = AddText<Button>(panel, "Back", "Back", {kPx, 120, 40}, {kPercent, 50, 80}, kCentreAnchor);
    DemoScreen optionsScreen(panel);

    ui.AddUI("backdrop", &backdropScreen);
    ui.AddUI("main", &mainScreen);
    ui.AddUI("options", &optionsScreen);
    ui.PushLayer("background")->PushUI(&backdropScreen);
    lUILayer* menus = ui.PushLayer("menus");
    menus->PushUI(&mainScreen);
    options->m_onClick = [&] {
        counted();
        menus->PushUI(ui.FindUI("options"));
    };
    back->m_onClick = [&] { menus->RemoveUI(ui.FindUI("options")); };

    char error[256];
    sdkhost::InputScript* parsed = sdkhost::inputScriptParse(kScript, strlen(kScript), "demo", error, sizeof error);
    ASSERT_NE(parsed, nullptr) << error;
    const u64 frames = sdkhost::inputScriptEnd(parsed) + 1;
    sdkhost::inputScriptFree(parsed);
    ASSERT_TRUE(sdkhost::setInputScript(kScript, error, sizeof error)) << error;

    for (u64 frame = 0; frame < frames; ++frame) {
        lInput->Update();
        game.Tick(1.0f / 60.0f);
        client.Render();
        if (frame + 1 < frames) lRender::BufferSwap();
    }

    const std::vector<std::string> expected = {"backdrop on background", "main on menus", "Red", "Green", "Sound",
                                               "Options", "options on menus", "Back", "main on menus"};
    EXPECT_EQ(g_events, expected);
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(sound->m_checked);
    EXPECT_EQ(swatch->m_fill, 0xFF309040u);
    EXPECT_TRUE(blue->m_hot) << "Blue is under the pointer";
    EXPECT_FALSE(blue->m_pressed);
    EXPECT_TRUE(golden::matches("framework/widget_demo", golden::capture(renderscene::frame(), 640, 480,
                                                                           GX_MAX_EFB_WIDTH * 4)));

    sdkhost::setInputScript("", error, sizeof error);
    game.RemoveClient(&client);
    lUIWidget::SetDefaultFont(lSharedPtr<lFont>());
    input.Deinit();
    lInputSystemBase::Select(nullptr);
    lRender::Deinit();
}
