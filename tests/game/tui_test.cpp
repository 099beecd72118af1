// The toolkit's screens and components, their placement on the display and the word wrap.
#include <gtest/gtest.h>

#include <string>

#include "tui_fixture.h"

using namespace Tarko_lib;
using tuifixture::ToolkitTest;
using tuifixture::RecordingTUI;

namespace {

constexpr float kW = 640.0f, kH = 480.0f;

float Width(lFont* font, const char* text) {
    float w = 0.0f, h = 0.0f;
    font->GetStringBound(w, h, text);
    return w;
}

const char* Name(const TUI& tui, const lSharedPtr<lSprite>& sprite) {
    const struct {
        const lSharedPtr<lSprite>* field;
        const char* name;
    } fields[] = {
        {&tui.m_back, "wii_fe_back_arrow"},  {&tui.m_help, "wii_fe_help"},
        {&tui.m_buttonSq, "wii_fe_pt_box_45"}, {&tui.m_button32, "wii_fe_button_80"},
        {&tui.m_button40, "wii_fe_button_96"}, {&tui.m_button72, "wii_fe_button_128"},
        {&tui.m_button104, "wii_fe_button_176"}, {&tui.m_button128, "wii_fe_button_180"},
        {&tui.m_button160, "wii_fe_button_188"}, {&tui.m_button188, "wii_fe_button_256"},
    };
    for (const auto& f : fields)
        if (f.field->Get() == sprite.Get()) return f.name;
    return "?";
}

} // namespace

TEST_F(ToolkitTest, SplitTextBreaksAfterTheBlankThatEndsALine) {
    RecordingTUI tui;
    lFont* font = tui.m_font.Get();
    ASSERT_NE(nullptr, font);
    struct Case {
        const char* text;
        float maxWidth;
        const char* expected;
    };
    const Case cases[] = {
        // Narrower than the width as a whole: unchanged, newlines and all.
        {"one\ntwo", 0.95f, "one\ntwo"},
        // Each broken line keeps the blank after its last word, then the newline.
        {"aaa bbb ccc", Width(font, "aaa bbb") + 0.005f, "aaa bbb \nccc"},
        {"aaa bbb ccc ddd", Width(font, "aaa bbb") + 0.005f, "aaa bbb \nccc ddd"},
        // A first word wider than the width is preceded by an empty line.
        {"aaaaaaaaaa b", Width(font, "aaaa"), "\naaaaaaaaaa \nb"},
        // A word that ends at a newline gets no blank, and the newline ends its line.
        {"aaa bbb\nccc", Width(font, "aaa bb"), "aaa \nbbb\nccc"},
        // Not narrower as a whole, but each line fits: the text comes back the same.
        {"one two\nthree", Width(font, "one two"), "one two\nthree"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, SplitText(font, lString(c.text), c.maxWidth).CStr()) << c.text;

    font->SetScale(2.0f);
    EXPECT_STREQ("aaa bbb \nccc", SplitText(font, lString("aaa bbb ccc"), Width(font, "aaa bbb") / 2 + 0.005f).CStr())
        << "measured at scale 1";
    EXPECT_STREQ("", SplitText(font, lString(""), 0.5f).CStr());
}

TEST_F(ToolkitTest, ScreensAndTheirComponents) {
    RecordingTUI tui;
    EXPECT_EQ(nullptr, tui.GetActiveScreen());
    EXPECT_TRUE(tui.m_bDebounce);
    EXPECT_FLOAT_EQ(kW, tui.m_fScreenWidth);
    EXPECT_FLOAT_EQ(kH, tui.m_fScreenHeight);
    ASSERT_NE(nullptr, TUI::s_mouseSprite.Get());
    ASSERT_NE(nullptr, tui.m_font.Get());
    ASSERT_NE(nullptr, tui.m_titleFont.Get());

    TUIScreen* screen = tui.AddScreen();
    ASSERT_EQ(1, screen->m_componentList.Size());
    TUIButton* help = static_cast<TUIButton*>(screen->m_componentList(0));
    EXPECT_TRUE(help->m_bHelp);
    EXPECT_FALSE(help->m_bSelectable);
    EXPECT_TRUE(help->m_bVisible);
    EXPECT_EQ(TUI_POS_FAR, help->m_fX);
    EXPECT_EQ(TUI_POS_FAR, help->m_fY);
    tui.SetActiveScreen(screen);
    EXPECT_EQ(screen, tui.GetActiveScreen());
    EXPECT_EQ(nullptr, screen->m_activeComponent) << "the help button is never chosen";

    // Back buttons are not selectable either; the first selectable button is chosen whatever
    // its visible and enabled state.
    TUIButton* back = tui.AddButton(screen, TUIString("Back"), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
    EXPECT_FALSE(back->m_bSelectable);
    TUIText* text = tui.AddText(screen, TUIString("Title"), 0.5f, 0.1f, true, false);
    EXPECT_EQ(TUI_COMPONENT_TYPE_TEXT, text->m_type);
    EXPECT_FALSE(text->m_bSelectable);
    EXPECT_TRUE(text->m_bTitle);
    lArray<TUIString> choices;
    choices.Push(TUIString("A"));
    choices.Push(TUIString("B"));
    TUISpinner* spinner = tui.AddSpinner(screen, choices, 0.5f, 0.4f, -1);
    EXPECT_EQ(2, spinner->m_textList.Size());
    EXPECT_EQ(0, spinner->m_index);
    TUIButton* hidden = tui.AddButton(screen, TUIString("Hidden"), 0.5f, 0.5f, false, -1);
    hidden->m_bVisible = false;
    hidden->m_bEnabled = false;
    TUIButton* second = tui.AddButton(screen, TUIString("Second"), 0.5f, 0.6f, false, -1);
    TUIScreen* other = tui.AddScreen();
    tui.SetActiveScreen(screen);
    EXPECT_EQ(hidden, screen->m_activeComponent);
    screen->m_activeComponent = second;
    tui.SetActiveScreen(screen);
    EXPECT_EQ(second, screen->m_activeComponent) << "an existing choice stays";
    EXPECT_EQ(6, screen->m_componentList.Size());

    // Removing: the active and sub-screen pointers are cleared even for a page not in the list.
    tui.SetActiveSubScreen(other);
    tui.RemoveScreen(screen);
    EXPECT_EQ(nullptr, tui.GetActiveScreen());
    EXPECT_EQ(other, tui.m_activeSubScreen);
    ASSERT_EQ(1, tui.m_screenList.Size());
    TUIScreen stranger;
    tui.SetActiveScreen(&stranger);
    tui.SetActiveSubScreen(&stranger);
    tui.RemoveScreen(&stranger);
    EXPECT_EQ(nullptr, tui.GetActiveScreen());
    EXPECT_EQ(nullptr, tui.m_activeSubScreen);
    EXPECT_EQ(1, tui.m_screenList.Size());
}

TEST_F(ToolkitTest, WidthClassesPickTheButtonSprite) {
    RecordingTUI tui;
    struct Case {
        int widthClass;
        const char* sprite;
    };
    const Case cases[] = {
        {0, "wii_fe_pt_box_45"},    {-5, "wii_fe_button_80"},   {79, "wii_fe_button_80"},
        {80, "wii_fe_button_96"},   {82, "wii_fe_button_96"},   {95, "wii_fe_button_96"},
        {96, "wii_fe_button_128"},  {127, "wii_fe_button_128"}, {128, "wii_fe_button_176"},
        {160, "wii_fe_button_176"}, {176, "wii_fe_button_180"}, {179, "wii_fe_button_180"},
        {180, "wii_fe_button_188"}, {187, "wii_fe_button_188"}, {188, "wii_fe_button_256"},
        {400, "wii_fe_button_256"},
    };
    for (const Case& c : cases) {
        float w = 0.0f, h = 0.0f;
        EXPECT_STREQ(c.sprite, Name(tui, tui.SetupButton(w, h, 0.5f, 0.5f, "Go", tui.m_font, 0, c.widthClass, 0)))
            << c.widthClass;
    }

    // The text's own width: its pixel width plus 12. Find texts on either side of the first
    // boundary, where the 12 pixels decide.
    std::string text = "W";
    int pixels = 0, height = 0;
    for (;; text += "W") {
        tui.m_font->GetStringBound(pixels, height, text.c_str());
        if (pixels + 12 >= 80) break;
    }
    float w = 0.0f, h = 0.0f;
    EXPECT_STREQ(pixels + 12 < 96 ? "wii_fe_button_96" : "wii_fe_button_128",
                 Name(tui, tui.SetupButton(w, h, 0.5f, 0.5f, text.c_str(), tui.m_font, 0, -1, 0)));
    text.pop_back();
    EXPECT_STREQ("wii_fe_button_80", Name(tui, tui.SetupButton(w, h, 0.5f, 0.5f, text.c_str(), tui.m_font, 0, -1, 0)));
    // Back and help buttons have sprites of their own whatever the width, and are not measured.
    w = h = -7.0f;
    EXPECT_STREQ("wii_fe_back_arrow", Name(tui, tui.SetupButton(w, h, 0.5f, 0.5f, "Back", tui.m_font, 0, 400, 1)));
    EXPECT_STREQ("wii_fe_help", Name(tui, tui.SetupButton(w, h, 0.5f, 0.5f, "", tui.m_font, 0, 0, 2)));
    EXPECT_EQ(-7.0f, w);
    EXPECT_EQ(-7.0f, h);
}

TEST_F(ToolkitTest, ButtonPlacement) {
    RecordingTUI tui;
    const float bx = 20 / kW, by = 20 / kH;
    float tw, th;
    tui.m_font->GetStringBound(tw, th, "Play");
    struct Case {
        float inx, iny;
        int fixWidth, special;
        float pixelW, pixelH;  // the sprite's size
        float x, y;            // expected top-left
    };
    const Case cases[] = {
        // Plain: centred on x, vertically on the text line whose top is y.
        {0.5f, 0.3f, 128, 0, 176, 34, 0.5f - 88 / kW, 0.3f + th / 2 - 17 / kH},
        // Sentinels keep 20 pixels from the edges.
        {-1, -1, 128, 0, 176, 34, bx, by},
        {-2, -2, 128, 0, 176, 34, 1 - bx - 176 / kW, 1 - by - 34 / kH},
        {-3, -3, 128, 0, 176, 34, (1 - 176 / kW) / 2, (1 - 34 / kH) / 2},
        {-3, 0.3f, 0, 0, 45, 45, (1 - 45 / kW) / 2, 0.3f + th / 2 - 22.5f / kH},
        // Back and help: the plain y is the sprite's top.
        {-1, -2, -1, 1, 88, 40, bx, 1 - by - 40 / kH},
        {0.25f, 0.5f, -1, 1, 88, 40, 0.25f - 44 / kW, 0.5f},
        {-2, -2, -1, 2, 88, 40, 1 - bx - 88 / kW, 1 - by - 40 / kH},
    };
    for (const Case& c : cases) {
        float w = 0.0f, h = 0.0f;
        lSharedPtr<lSprite> sprite = tui.SetupButton(w, h, c.inx, c.iny, "Play", tui.m_font, 0, c.fixWidth, c.special);
        ASSERT_NE(nullptr, sprite.Get());
        const std::string label = std::to_string(c.inx) + "," + std::to_string(c.iny) + " special " +
                                  std::to_string(c.special);
        EXPECT_NEAR(c.pixelW / kW, sprite->GetWidth(), 1e-5f) << label;
        EXPECT_NEAR(c.pixelH / kH, sprite->GetHeight(), 1e-5f) << label;
        EXPECT_NEAR(c.x, sprite->GetX(), 1e-5f) << label;
        EXPECT_NEAR(c.y, sprite->GetY(), 1e-5f) << label;
    }
}

TEST_F(ToolkitTest, RadioAndSpinnerPlacementHasNoMargin) {
    RecordingTUI tui;
    float tw, th;
    tui.m_font->GetStringBound(tw, th, "Music");
    float sw1, sh1, sw2, sh2;
    tui.m_font->GetStringBound(sw1, sh1, "Wide choice");
    tui.m_font->GetStringBound(sw2, sh2, "x");
    lArray<TUIString> choices;
    choices.Push(TUIString("x"));
    choices.Push(TUIString("Wide choice"));
    struct Case {
        float inx, iny;
        float x, y;        // radio label
        float sx, sy;      // spinner label block
    };
    const Case cases[] = {
        {0.5f, 0.25f, 0.5f - tw / 2, 0.25f, 0.5f - sw1 / 2, 0.25f},
        {-1, -1, 0, 0, 0, 0},
        {-2, -2, 1 - tw, 1 - th, 1 - sw1, 1 - sh1},
        {-3, -3, (1 - tw) / 2, (1 - th) / 2, (1 - sw1) / 2, (1 - sh1) / 2},
    };
    for (const Case& c : cases) {
        float x, y, w, h;
        tui.SetupRadioButton(x, y, w, h, c.inx, c.iny, "Music", tui.m_font, 0, 188, 1);
        EXPECT_NEAR(c.x, x, 1e-6f) << c.inx;
        EXPECT_NEAR(c.y, y, 1e-6f) << c.iny;
        EXPECT_FLOAT_EQ(tw, w);
        EXPECT_FLOAT_EQ(th, h);
        tui.SetupSpinnerButton(x, y, w, h, c.inx, c.iny, choices, 0, tui.m_font, 0, 0, 0);
        EXPECT_NEAR(c.sx, x, 1e-6f) << c.inx;
        EXPECT_NEAR(c.sy, y, 1e-6f) << c.iny;
        EXPECT_FLOAT_EQ(sw1, w) << "the widest choice, whichever is shown";
        EXPECT_FLOAT_EQ(std::max(sh1, sh2), h);
    }
    lArray<TUIString> none;
    float x, y, w = 1, h = 1;
    tui.SetupSpinnerButton(x, y, w, h, -1, -1, none, 0, tui.m_font, 0, 0, 0);
    EXPECT_EQ(0.0f, w);
    EXPECT_EQ(0.0f, h);
}
