// The toolkit driven like the game drives it: a widget of a screen on a layer forwards Tick and
// Render to a toolkit menu, the remote plays an input script, and the frames are compared with
// golden images (a page with every kind of component, a boxed text with its cursor).
#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "screen_driver.h"
#include "tui_fixture.h"
#include "ui_fixture.h"

using namespace Tarko_lib;
using tuifixture::RecordingTUI;
using Events = std::vector<std::string>;

namespace {

// Forwards the frame to the toolkit menu, as the front end's host widget does.
class ToolkitHost : public lRTTI<ToolkitHost, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    void Tick(float dt) override {
        if (tui) tui->Tick(dt);
    }
    void Render() override {
        if (tui) tui->Render();
    }
    TUI* tui = nullptr;
};

class ToolkitScreen : public lUI {
public:
    ~ToolkitScreen() override { delete m_root; }
    void Init() override { m_root = new ToolkitHost; }
    void Deinit() override {}
    void Activate(lUILayer*) override {}
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_root; }
    void Tick(float) override {}

    ToolkitHost* m_root = nullptr;
};

class ToolkitDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.disc.addTexts();
        uifixture::addUi(driver.disc);
        driver.start();
        tui = std::make_unique<RecordingTUI>();
        driver.push("main", "toolkit", &screen);
        screen.m_root->tui = tui.get();
    }
    void TearDown() override { screen.m_root->tui = nullptr; }

    // A page of every kind of component over a dark backdrop.
    TUIScreen* BuildShowcase() {
        tui->m_fBgX = 0.03f;
        tui->m_fBgY = 0.03f;
        tui->m_fBgW = 0.94f;
        tui->m_fBgH = 0.94f;
        tui->m_bgCol = 0xFF202838;
        TUIScreen* page = tui->AddScreen();
        tui->AddText(page, TUIString("Options"), 0.5f, 0.06f, true, false);
        TUIText* left = tui->AddText(page, TUIString("A plain text wraps at its own width and keeps words whole."),
                                     0.06f, 0.2f, false, false);
        left->m_bAnchorLeft = true;
        left->m_fFixedWidth = 0.3f;
        TUIText* right = tui->AddText(page, TUIString("Anchored\nright"), 0.94f, 0.2f, false, false);
        right->m_bAnchorRight = true;
        tui->AddButton(page, TUIString("Play"), 0.5f, 0.22f, false, -1);
        tui->AddButton(page, TUIString("Options"), 0.5f, 0.32f, false, 188)->m_bEnabled = false;
        tui->AddButton(page, TUIString("7"), 0.5f, 0.42f, false, 0);
        tui->AddRadioButton(page, TUIString("Sound"), 0.3f, 0.55f, -1)->m_bOn = true;
        TUIRadioButton* hints = tui->AddRadioButton(page, TUIString("Hints"), 0.7f, 0.55f, -1);
        hints->m_bEnabled = false;
        lArray<TUIString> choices;
        for (const char* c : {"Easy", "Intermediate", "Pro"}) choices.Push(TUIString(c));
        tui->AddSpinner(page, choices, 0.5f, 0.66f, -1)->m_index = 1;
        tui->AddText(page, TUIString("Boxed"), 0.5f, 0.78f, false, false)->m_bBoxed = true;
        TUIText* footer = tui->AddText(page, TUIString("A footer is centred"), 0.4f, 0.88f, false, true);
        footer->m_bAnchorLeft = true;
        tui->AddButton(page, TUIString("Back"), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
        tui->SetActiveScreen(page);
        return page;
    }

    ScreenDriver driver;
    ToolkitScreen screen;
    std::unique_ptr<RecordingTUI> tui;
};

} // namespace

L_REGISTER_CLASS(ToolkitHost);

TEST_F(ToolkitDrawTest, EveryComponentKindWithThePointerOnTop) {
    BuildShowcase();
    // The pointer rests on the spinner's right arrow; nothing is pressed.
    ASSERT_TRUE(driver.play("point 430 325\nwait 2\n"));
    EXPECT_EQ(Events{}, tui->Take());
    EXPECT_TRUE(driver.matchesGolden("game/tui_showcase"));
}

// The layout record gives each line of a text where it is drawn: a wrapped text line by line at
// its anchor (left, right, centred, or centred as a footer), a boxed one inside its box. Every
// line's rectangle holds ink, and all the ink of the two wrapped texts lies in their rectangles.
TEST_F(ToolkitDrawTest, TheLayoutRecordGivesTheRectangleOfEveryTextLineDrawn) {
    BuildShowcase();
    driver.recordLayouts();
    ASSERT_TRUE(driver.play("point 20 20\nwait 2\n"));
    struct Line {
        int x, y, w, h;
        std::string text;
    };
    std::vector<Line> lines;
    std::istringstream layout(driver.layouts().back());
    for (std::string row; std::getline(layout, row);) {
        if (row.rfind("text ", 0) != 0) continue;
        Line l;
        ASSERT_EQ(4, sscanf(row.c_str(), "text %d %d %d %d", &l.x, &l.y, &l.w, &l.h)) << row;
        // The text as drawn; a wrapped line keeps the blank it was broken at.
        l.text = row.substr(row.find('"') + 1);
        l.text.pop_back();
        while (!l.text.empty() && l.text.back() == ' ') l.text.pop_back();
        lines.push_back(l);
    }
    // The lines, one after the other in the record, that the words were wrapped into.
    const auto linesOf = [&](const std::string& words) {
        for (size_t first = 0; first < lines.size(); ++first) {
            std::string joined = lines[first].text;
            size_t end = first + 1;
            while (joined.size() < words.size() && end < lines.size()) joined += " " + lines[end++].text;
            if (joined == words) return std::vector<Line>(lines.begin() + (long)first, lines.begin() + (long)end);
        }
        ADD_FAILURE() << "no lines of \"" << words << "\"\n" << driver.layouts().back();
        return std::vector<Line>();
    };
    const std::vector<Line> left = linesOf("A plain text wraps at its own width and keeps words whole.");
    const std::vector<Line> right = linesOf("Anchored right");
    ASSERT_EQ(3u, left.size());
    ASSERT_EQ(2u, right.size());
    const auto stacked = [](const std::vector<Line>& ls) {
        for (size_t i = 1; i < ls.size(); ++i) EXPECT_NEAR(ls[i - 1].y + ls[i - 1].h, ls[i].y, 1) << ls[i].text;
    };
    stacked(left);
    stacked(right);
    for (const Line& l : left) EXPECT_EQ(38, l.x) << l.text;                 // 0.06 of 640, left edges
    for (const Line& l : right) EXPECT_NEAR(601, l.x + l.w, 1) << l.text;    // 0.94 of 640, right edges
    const auto centredOn = [&](const char* text, int centre) {
        const std::vector<Line> one = linesOf(text);
        ASSERT_EQ(1u, one.size()) << text;
        EXPECT_NEAR(centre, one[0].x + one[0].w / 2, 1) << text;
    };
    centredOn("Options", 320);
    centredOn("Boxed", 320);
    centredOn("A footer is centred", 256);  // a footer is centred on its place whatever its anchor

    // Ink: white text pixels (the pointer lies outside the areas looked at).
    const auto ink = [](int x, int y) {
        const u32 p = ScreenDriver::pixel(x, y);
        return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200;
    };
    for (const Line& l : lines) {
        bool any = false;
        for (int y = l.y; y < l.y + l.h && !any; ++y)
            for (int x = l.x; x < l.x + l.w && !any; ++x) any = ink(x, y);
        EXPECT_TRUE(any) << "no ink in the rectangle of \"" << l.text << "\"";
    }
    const auto inLines = [](const std::vector<Line>& ls, int x, int y) {
        for (const Line& l : ls)
            if (x >= l.x - 1 && x <= l.x + l.w && y >= l.y - 1 && y <= l.y + l.h) return true;
        return false;
    };
    const struct {
        const std::vector<Line>& lines;
        int x0, y0, x1, y1;  // an area around the text, away from every other component
    } areas[] = {{left, 20, 80, 270, 160}, {right, 470, 80, 625, 140}};
    for (const auto& a : areas) {
        int outside = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) outside += ink(x, y) && !inLines(a.lines, x, y);
        EXPECT_EQ(0, outside) << "ink outside the lines of \"" << a.lines[0].text << "\"";
    }
}

TEST_F(ToolkitDrawTest, ColoursFollowTheState) {
    TUIScreen* page = tui->AddScreen();
    TUIButton* play = tui->AddButton(page, TUIString("Play"), 0.3f, 0.3f, false, 128);
    TUIButton* quit = tui->AddButton(page, TUIString("Quit"), 0.7f, 0.3f, false, 128);
    tui->SetActiveScreen(page);
    ASSERT_TRUE(driver.play("point 20 20\n"));
    float w, h, x, y;
    const auto centre = [&](TUIButton* b) {
        tuifixture::Centre(tui->SetupButton(w, h, b->m_fX, b->m_fY, b->m_text.CStr(), tui->m_font, 0, b->m_fixWidth, 0),
                           x, y);
        // A pixel of the glass left of the label.
        return std::pair<int, int>((int)(x * 640) - 60, (int)(y * 480));
    };
    const auto [px, py] = centre(play);
    const auto [qx, qy] = centre(quit);
    EXPECT_EQ(0x345000u, ScreenDriver::pixel(px, py)) << "highlighted: yellow";
    EXPECT_EQ(0x34507Au, ScreenDriver::pixel(qx, qy)) << "white";
    quit->m_bEnabled = false;
    driver.redraw();
    EXPECT_EQ(0x1A283Du, ScreenDriver::pixel(qx, qy)) << "disabled: grey 0x80";

    // The help button lights up under the pointer; hidden buttons are not drawn.
    TUIButton* help = static_cast<TUIButton*>(page->m_componentList(0));
    tuifixture::Centre(tui->SetupButton(w, h, help->m_fX, help->m_fY, "", tui->m_font, 0, -1, 2), x, y);
    const int hx = (int)(x * 640) - 30, hy = (int)(y * 480) + 10;
    const u32 before = ScreenDriver::pixel(hx, hy);
    ASSERT_TRUE(driver.play("point " + std::to_string((int)(x * 640)) + " " + std::to_string((int)(y * 480)) + "\n"));
    EXPECT_EQ(before & 0xFFFF00u, ScreenDriver::pixel(hx, hy)) << "help sprite tinted yellow";
    EXPECT_NE(before, ScreenDriver::pixel(hx, hy));
    play->m_bVisible = false;
    driver.redraw();
    EXPECT_EQ(0u, ScreenDriver::pixel(px, py));

    // An empty spinner draws its box and arrows and no choice.
    TUISpinner* empty = tui->AddSpinner(page, lArray<TUIString>(), 0.5f, 0.6f, -1);
    driver.redraw();
    EXPECT_EQ(0x34507Au, ScreenDriver::pixel(320 - 60, 288));
    empty->m_index = 3;
    driver.redraw();
    EXPECT_EQ(0x34507Au, ScreenDriver::pixel(320, 288));
}

TEST_F(ToolkitDrawTest, ABoxedTextBlinksItsLastCharacterAsACursor) {
    TUIScreen* page = tui->AddScreen();
    char name[16] = "ANNA_";
    TUIText* entry = tui->AddText(page, TUIString("%s", TUIStringParam(name)), 0.5f, 0.4f, false, false);
    entry->m_bBoxed = true;
    entry->m_bCursor = true;
    tui->SetActiveScreen(page);
    ASSERT_TRUE(driver.play("point 600 60\n"));
    ASSERT_EQ(0, tui->m_cursorFlash);
    driver.redraw();
    EXPECT_TRUE(driver.matchesGolden("game/tui_cursor"));
    const golden::Image shown = driver.capture();
    // 0.0625 s is under four frames of 1/60 s: the phase turns on the fourth.
    for (int frame = 0; frame < 4 && tui->m_cursorFlash == 0; ++frame) driver.frame();
    ASSERT_EQ(1, tui->m_cursorFlash);
    const golden::Image hidden = driver.capture();
    // Only the cursor's pixels changed: right of the text's middle, inside the box.
    float w, h;
    tui->m_font->GetStringBound(w, h, name);
    int changed = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = ((size_t)y * 640 + x) * 4;
            if (memcmp(&shown.rgba[i], &hidden.rgba[i], 3) == 0) continue;
            ++changed;
            if (x < 320 || x > 320 + (int)(w * 640 / 2) + 1 || y < 180 || y > 230) ++outside;
        }
    EXPECT_GT(changed, 10);
    EXPECT_EQ(0, outside);
    // An empty cursor text draws its box only.
    name[0] = '\0';
    driver.redraw();
    golden::Image empty = driver.capture();
    name[0] = 'A';
    EXPECT_NE(shown.rgba, empty.rgba);
}

TEST_F(ToolkitDrawTest, AScriptedMenuSession) {
    TUIScreen* page = BuildShowcase();
    TUIButton* play = static_cast<TUIButton*>(page->m_componentList(4));
    ASSERT_STREQ("Play", play->m_text.CStr());
    float w, h, x, y;
    tuifixture::Centre(tui->SetupButton(w, h, play->m_fX, play->m_fY, "Play", tui->m_font, 0, -1, 0), x, y);
    const std::string at = std::to_string((int)(x * 640)) + " " + std::to_string((int)(y * 480));
    // A press held as the menu opens is not seen to begin: the debounce swallows it. Then Play,
    // the spinner's right arrow, the radio button's label and the back button.
    ASSERT_TRUE(driver.play("point " + at + "\npress A\nwait 3\nrelease A\nwait 1\nclick " + at +
                            "\nwait 1\nclick 430 325\nwait 1\nclick 190 271\nwait 1\nclick 60 440\nwait 1\n"));
    EXPECT_EQ((Events{"pressed Play", "spinner 2", "radio Sound off", "pressed Back"}), tui->Take());
}
