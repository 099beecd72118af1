// The combo widget driven by the pointer as a screen's widget tree delivers it: the arrows step
// the choice with wrap-around for 0, 1 and 3 entries, leaving clears the arrow highlights but
// not the focus, the button background is chosen by width, and the widget sizes and draws with
// no background and with a choice outside its list.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "qlcombowidget.h"
#include "qlresourcemanager.h"
#include "screen_driver.h"
#include "ui_fixture.h"

using namespace Tarko_lib;

namespace {

// A panel of 400 x 200 at (120, 140) holding the combo, 300 x 80 at (50, 60) within it.
class ComboScreen : public lUI {
public:
    ~ComboScreen() override { delete m_root; }
    void Init() override {
        m_root = new lUIWidget;
        m_root->m_pos = lUIWidgetPosition(0, 120, 140);
        m_root->m_size = lUIWidgetSize(0, 400, 200);
        m_combo = new QLComboWidget;
        m_combo->m_pos = lUIWidgetPosition(0, 50, 60);
        m_combo->m_size = lUIWidgetSize(0, 300, 80);
        m_combo->m_left = QLResourceManager::GetSprite("fe", "fe_arrow_left");
        m_combo->m_right = QLResourceManager::GetSprite("fe", "fe_arrow_right");
        m_combo->m_label.str = "Difficulty";
        m_root->AddChild(m_combo);
    }
    void Deinit() override {}
    void Activate(lUILayer*) override {}
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_root; }
    void Tick(float) override {}

    lUIWidget* m_root = nullptr;
    QLComboWidget* m_combo = nullptr;
};

void SetEntries(QLComboWidget* combo, int count) {
    combo->m_itemList.Clear();
    const char* names[3] = {"Beginner", "Intermediate", "Pro"};
    for (int i = 0; i < count; ++i) {
        lUIText text;
        text.str = names[i];
        combo->m_itemList.Push(text);
    }
}

class ComboWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        uifixture::addUi(driver.disc);
        driver.disc.addTexts();
        driver.start();
        driver.push("main", "combo", &screen);
        driver.redraw();  // the arrows take their places when drawn
    }
    void TearDown() override { QLComboWidget::s_spriteList.Clear(); }

    // Screen pixels of the arrows' centres and of the button's middle.
    std::string ClickAt(const lSprite* sprite) const {
        const int x = (int)(sprite->GetX() + sprite->GetWidth() / 2), y = (int)(sprite->GetY() + sprite->GetHeight() / 2);
        return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\nclick " + std::to_string(x) + " " +
               std::to_string(y) + "\n";
    }

    // Before the driver, so that the driver takes it off its layer and out of the registry first.
    ComboScreen screen;
    ScreenDriver driver;
};

TEST_F(ComboWidgetTest, ArrowsStepTheChoiceWithWrapAround) {
    QLComboWidget* combo = screen.m_combo;
    // The button's middle, between the arrows.
    const std::string middle = "point 320 250\nwait 2\nclick 320 250\n";
    const struct {
        int entries;
        unsigned int from;
        const char* arrow;  // "left", "right" or "none"
        unsigned int to;
    } table[] = {
        {0, 0, "left", 0}, {0, 0, "right", 0}, {1, 0, "left", 0}, {1, 0, "right", 0},
        {3, 0, "left", 2}, {3, 2, "right", 0}, {3, 1, "left", 0}, {3, 1, "right", 2},
        {3, 1, "none", 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.entries << " entries, " << row.from << ", " << row.arrow);
        SetEntries(combo, row.entries);
        combo->m_index = row.from;
        const std::string script = strcmp(row.arrow, "left") == 0    ? ClickAt(combo->m_left.Get())
                                   : strcmp(row.arrow, "right") == 0 ? ClickAt(combo->m_right.Get())
                                                                     : middle;
        ASSERT_TRUE(driver.play(script));
        EXPECT_EQ(row.to, combo->m_index);
        EXPECT_EQ(0u, combo->m_state & QLComboWidget::STATE_PRESSED) << "released";
    }
}

TEST_F(ComboWidgetTest, LeavingClearsTheArrowHighlightsButNotTheFocus) {
    QLComboWidget* combo = screen.m_combo;
    SetEntries(combo, 3);
    ASSERT_TRUE(driver.play(ClickAt(combo->m_right.Get())));
    EXPECT_EQ(QLComboWidget::STATE_OVER | QLComboWidget::STATE_OVER_RIGHT | QLComboWidget::STATE_FOCUSED, combo->m_state);
    ASSERT_TRUE(driver.play("point 20 20\nwait 2\n"));
    EXPECT_EQ(QLComboWidget::STATE_FOCUSED, combo->m_state);
}

TEST_F(ComboWidgetTest, TheBackgroundIsChosenByWidth) {
    QLComboWidget* combo = screen.m_combo;
    EXPECT_EQ(nullptr, combo->GetAutoSprite().Get()) << "no candidates";
    const char* names[3] = {"fe_button_80", "fe_button_128", "fe_button_256"};
    for (const char* name : names) QLComboWidget::s_spriteList.Push(QLResourceManager::GetSprite("fe", name));
    auto chosen = [&] { return combo->GetAutoSprite()->GetWidth(); };

    // (width asked for, or by the panel's width with the fit flag) -> background width
    const struct {
        float fitSize;
        bool fitParent;
        float parentWidth;
        float width;
    } table[] = {
        {100, false, 400, 128}, {128, false, 400, 128}, {300, false, 400, 256}, {10, false, 400, 80},
        {0, true, 200, 128},    {0, true, 400, 256},    {0, true, 50, 80},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.fitSize << (row.fitParent ? " fit " : " ") << row.parentWidth);
        combo->m_fitSize = row.fitSize;
        combo->m_fitFlags = row.fitParent ? (unsigned int)QLComboWidget::FIT_PARENT_WIDTH : 0u;
        screen.m_root->m_size = lUIWidgetSize(0, row.parentWidth, 200);
        EXPECT_EQ(row.width, chosen());
    }

    // Without a size asked for: the widest entry and both arrows.
    combo->m_fitSize = 0;
    combo->m_fitFlags = 0;
    SetEntries(combo, 1);  // "Beginner"
    EXPECT_EQ(128.0f, chosen());
    combo->m_textBorderX = lUIWidgetSizeCoord(0, 40);
    EXPECT_EQ(256.0f, chosen()) << "a wider border needs the next background";
}

TEST_F(ComboWidgetTest, SizesAndDrawsWithoutABackgroundOrAChoiceInItsList) {
    QLComboWidget* combo = screen.m_combo;
    SetEntries(combo, 3);
    combo->m_labelSpacerY = lUIWidgetSizeCoord(0, 6);
    const lUIPoint ideal = combo->GetIdealSize();
    int labelW = 0, labelH = 0, entryW = 0, entryH = 0;
    combo->GetFont()->GetStringBound(labelW, labelH, "Difficulty");
    combo->GetFont()->GetStringBound(entryW, entryH, "Intermediate");
    const float arrows = combo->m_left->GetWidth() + combo->m_right->GetWidth();
    EXPECT_EQ((float)entryW + arrows, ideal.x) << "room for the widest entry between the arrows";
    EXPECT_EQ((float)labelH + combo->m_left->GetHeight() + 6.0f, ideal.y);

    combo->m_index = 1;
    driver.redraw();
    EXPECT_TRUE(driver.matchesGolden("game/combo_widget"));
    const golden::Image withEntry = driver.capture();
    // A choice past the list draws no entry (and reads none); the arrows and the label stay.
    combo->m_index = 7;
    driver.redraw();
    const golden::Image withoutEntry = driver.capture();
    EXPECT_NE(withEntry.rgba, withoutEntry.rgba);
    EXPECT_NE(0u, ScreenDriver::pixel((int)combo->m_left->GetX() + 12, (int)combo->m_left->GetY() + 14));
}

TEST(ComboWidgetClass, IsMadeByNameThroughItsClassRecord) {
    lClass* record = nullptr;
    for (lClass* c = lClass::s_classHead; c; c = c->m_nextClass)
        if (c->m_className && strcmp(c->m_className, "QLComboWidget") == 0) record = c;
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(lUIWidget::StaticClass(), record->m_superClass);
    EXPECT_EQ(lGUID::Null, record->m_guid);
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    QLComboWidget* combo = static_cast<QLComboWidget*>(record->m_classConstructor(memory));
    EXPECT_EQ(0u, combo->m_index);
    EXPECT_EQ(0u, combo->m_state);
    EXPECT_EQ(0, combo->m_itemList.Size());
    delete combo;
}

} // namespace
