// Screens, layers and the UI manager: the order of activations as screens are pushed, removed
// and popped with their layer, the registry of names, and screens deleted while still on a
// layer or registered (even under a name another screen shares), or outliving their manager.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "report_capture.h"
#include "tarko/platform/lplatform.h"
#include "ui/lui.h"

using namespace Tarko_lib;

namespace {

// Shared by all screens and kept outside them, so the record of a screen survives its deletion.
// Each entry ends with a space, which Take relies on.
std::string g_calls;

// Logs every operation the framework calls as "name.Operation(layer)".
class Screen : public lUI {
public:
    // The name is used only in the log. It is separate from the id that AddUI assigns, so two
    // screens registered under one name can still be told apart.
    explicit Screen(const char* name) : m_name(name) {}
    void Init() override { Note("Init", nullptr); }
    void Deinit() override { Note("Deinit", nullptr); }
    void Activate(lUILayer* layer) override { Note("Activate", layer); }
    void Deactivate(lUILayer* layer) override { Note("Deactivate", layer); }
    lUIWidget* GetScreen() override { return nullptr; }
    void Tick(float) override { Note("Tick", nullptr); }

private:
    // For example, Activate of A on the layer menus adds "A.Activate(menus) ". Calls that have no
    // layer leave out the brackets.
    void Note(const char* what, lUILayer* layer) {
        g_calls += m_name + "." + what + (layer ? std::string("(") + layer->GetId() + ")" : std::string()) + " ";
    }
    std::string m_name;
};

// Returns the calls logged since the last Take and empties the log, so each check sees only its
// own step. The guard is needed because pop_back on an empty string is undefined.
std::string Take() {
    std::string calls = g_calls;
    g_calls.clear();
    if (!calls.empty()) calls.pop_back();
    return calls;
}

// Lists the registered ids from the bottom of the layer, index 0, to the top. An empty layer gives
// an empty string.
std::string Stack(const lUILayer* layer) {
    std::string names;
    for (int i = 0; i < layer->GetNumUIs(); ++i) names += std::string(names.empty() ? "" : " ") + layer->GetUI(i)->GetId();
    return names;
}

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        lPlatform_Init();
        // The log is global, so entries left by an earlier test must go before this one starts.
        g_calls.clear();
    }

    // A member of the fixture, so it is built before SetUp runs and outlives the screens that are
    // local to a test body. Those screens may thus be destroyed while still registered or on a
    // layer.
    lUIManager manager;
};

} // namespace

TEST_F(UIManagerTest, PushesRemovalsAndPopsActivateAndDeactivateInOrder) {
    Screen a("A"), b("B"), c("C");
    manager.AddUI("A", &a);
    manager.AddUI("B", &b);
    manager.AddUI("C", &c);
    EXPECT_EQ(Take(), "A.Init B.Init C.Init");
    lUILayer* layer = manager.PushLayer("menus");

    ReportCapture report;
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* calls;
        const char* stack;
    };
    // The steps share one layer, and each builds on the stack the step before it left, so their
    // order matters. Only the top screen is active: a push deactivates the old top first, removing
    // the top activates the screen below, and removing any other screen calls nothing. Two pushes
    // in one step still activate and deactivate B in between.
    const Step steps[] = {
        {"push A", [&] { layer->PushUI(&a); }, "A.Activate(menus)", "A"},
        {"push B", [&] { layer->PushUI(&b); }, "A.Deactivate(menus) B.Activate(menus)", "A B"},
        {"remove B, the top", [&] { layer->RemoveUI(&b); }, "B.Deactivate(menus) A.Activate(menus)", "A"},
        {"push B, C", [&] { layer->PushUI(&b), layer->PushUI(&c); },
         "A.Deactivate(menus) B.Activate(menus) B.Deactivate(menus) C.Activate(menus)", "A B C"},
        {"remove B, not the top", [&] { layer->RemoveUI(&b); }, "", "A C"},
        {"remove B, not there", [&] { layer->RemoveUI(&b); }, "", "A C"},
        {"remove A, the bottom", [&] { layer->RemoveUI(&a); }, "", "C"},
        {"remove C, the last", [&] { layer->RemoveUI(&c); }, "C.Deactivate(menus)", ""},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(Take(), step.calls) << step.what;
        EXPECT_EQ(Stack(layer), step.stack) << step.what;
    }
    EXPECT_EQ(layer->GetTopUI(), nullptr);
    // m_layerList is a screen's own record of the layers it is on, and it must empty along with
    // the layer's stack.
    for (Screen* s : {&a, &b, &c}) EXPECT_EQ(s->m_layerList.Size(), 0) << s->GetId();
    EXPECT_NE(report.text().find("PushUI: Deactivating A\n"), std::string::npos) << report.text();
    EXPECT_NE(report.text().find("RemoveUI: B is on top, popping\n"), std::string::npos);
    EXPECT_NE(report.text().find("RemoveUI: B not in stack\n"), std::string::npos);
}

TEST_F(UIManagerTest, PoppingALayerUnwindsItsStackAndKeepsTheScreensRegistered) {
    Screen a("A"), b("B"), c("C"), under("U");
    manager.AddUI("A", &a);
    manager.AddUI("B", &b);
    manager.AddUI("C", &c);
    manager.AddUI("U", &under);
    lUILayer* background = manager.PushLayer("bg");
    background->PushUI(&under);
    lUILayer* menus = manager.PushLayer("menus");
    // A goes in first and C last, so C is on top when the layer is popped.
    for (Screen* s : {&a, &b, &c}) menus->PushUI(s);
    EXPECT_EQ(manager.GetNumLayers(), 2);
    EXPECT_EQ(manager.GetLayer(0), background);
    EXPECT_EQ(manager.GetLayer(1), menus);
    // Discards the calls from Init and the pushes, so the next Take shows the pop alone.
    Take();

    manager.PopLayer();
    // The stack is taken down from the top, one screen at a time, each removal following the usual
    // rule. B and A are therefore activated for a moment before their own turn to be deactivated,
    // and nothing follows A, the last.
    EXPECT_EQ(Take(), "C.Deactivate(menus) B.Activate(menus) B.Deactivate(menus) A.Activate(menus) A.Deactivate(menus)");
    EXPECT_EQ(manager.GetNumLayers(), 1);
    EXPECT_EQ(manager.GetLayer(0)->GetTopUI(), &under) << "the layer below is untouched";
    for (Screen* s : {&a, &b, &c}) {
        EXPECT_EQ(manager.FindUI(s->GetId()), s);
        EXPECT_EQ(s->GetUIManager(), &manager);
        EXPECT_EQ(s->m_layerList.Size(), 0);
    }
    EXPECT_EQ(under.m_layerList.Size(), 1);
}

TEST_F(UIManagerTest, TheRegistryFindsNamesWhateverTheirCaseAndTheFirstOfTwins) {
    Screen menu("menu"), twin("twin"), other("other");
    manager.AddUI("MainMenu", &menu);
    manager.AddUI("mainmenu", &twin);
    // A null name is accepted and registered as the empty string.
    manager.AddUI(nullptr, &other);
    EXPECT_STREQ(menu.GetId(), "MainMenu");
    EXPECT_STREQ(other.GetId(), "");
    EXPECT_EQ(manager.FindUI("MAINMENU"), &menu) << "the first registered of the name";
    EXPECT_EQ(manager.FindUI("Options"), nullptr);

    ReportCapture report;
    manager.RemoveUI("Options");
    // The 3 matches the number of screens registered at the time. The failed removal must leave
    // all three in the list.
    EXPECT_NE(report.text().find("Removing ui 'Options' : 3\n"), std::string::npos) << report.text();
    EXPECT_NE(report.text().find("ERROR: Couldn't find UI Options\n"), std::string::npos);
    EXPECT_EQ(manager.m_uiList.Size(), 3);

    manager.RemoveUI("mainMENU");
    EXPECT_EQ(menu.GetUIManager(), nullptr);
    EXPECT_EQ(manager.FindUI("mainmenu"), &twin) << "now the second";
    // Nothing was taken earlier in this test, so this covers every call since it began: the three
    // Inits and no Deinit from the removal.
    EXPECT_EQ(Take(), "menu.Init twin.Init other.Init") << "removal calls nothing of the screen";
}

TEST_F(UIManagerTest, ADeletedTopScreenIsDroppedWithoutCallsAndTheOneBelowActivated) {
    Screen a("A");
    // On the heap, so that the test can delete it while it is still registered and on top of the
    // layer.
    Screen* b = new Screen("B");
    manager.AddUI("A", &a);
    manager.AddUI("B", b);
    lUILayer* layer = manager.PushLayer("menus");
    layer->PushUI(&a);
    layer->PushUI(b);
    Take();

    ReportCapture report;
    delete b;  // its own Deactivate can no longer run
    // B leaves no Deactivate of its own, but A still becomes the top and is activated as after an
    // ordinary removal.
    EXPECT_EQ(Take(), "A.Activate(menus)");
    EXPECT_EQ(Stack(layer), "A");
    EXPECT_EQ(manager.FindUI("B"), nullptr);
    EXPECT_EQ(manager.m_uiList.Size(), 1);
    EXPECT_NE(report.text().find("UI B being deleted and not removed from layer menus, removing now\n"),
              std::string::npos)
        << report.text();
    EXPECT_NE(report.text().find("UI B being deleted and not removed from UI manager, removing now\n"),
              std::string::npos);
}

TEST_F(UIManagerTest, ADeletedScreenLeavesEveryLayerAndOnlyItsOwnRegistryEntry) {
    // Two screens share a name: deleting the second must not unregister the first.
    Screen first("first");
    Screen* second = new Screen("second");
    manager.AddUI("menu", &first);
    manager.AddUI("MENU", second);
    lUILayer* low = manager.PushLayer("low");
    lUILayer* high = manager.PushLayer("high");
    // Sets up both positions at once: second lies under first on low and is the only screen on
    // high.
    low->PushUI(second);
    low->PushUI(&first);
    high->PushUI(second);
    Take();

    delete second;
    EXPECT_EQ(Take(), "") << "below the top on one layer, alone on the other: no activation anywhere";
    // The two ids differ only in case, so "menu" rather than "MENU" shows that the screen left is
    // first.
    EXPECT_EQ(Stack(low), "menu");
    EXPECT_EQ(high->GetNumUIs(), 0);
    ASSERT_EQ(manager.m_uiList.Size(), 1);
    // A lookup of "MENU" by name would find first, the earlier of the two, so the entry dropped
    // must have been chosen by the screen itself.
    EXPECT_EQ(manager.m_uiList(0), &first);
    EXPECT_EQ(first.GetUIManager(), &manager);
}

TEST_F(UIManagerTest, ScreensOutlivingTheirManagerForgetIt) {
    Screen* a = new Screen("A");
    Screen* b = new Screen("B");
    {
        // The inner block ends this manager's life while both screens still exist, one on each of
        // its layers.
        lUIManager local;
        local.AddUI("A", a);
        local.AddUI("B", b);
        local.PushLayer("one")->PushUI(a);
        local.PushLayer("two")->PushUI(b);
        Take();
    }
    EXPECT_EQ(Take(), "") << "teardown tells the screens nothing";
    // The links back to the manager and its layers must be cleared, because the deletes below
    // would otherwise follow pointers to destroyed objects.
    EXPECT_EQ(a->GetUIManager(), nullptr);
    EXPECT_EQ(a->m_layerList.Size(), 0);
    EXPECT_EQ(b->m_layerList.Size(), 0);
    delete a;  // touches no manager or layer
    delete b;
    EXPECT_EQ(Take(), "");
}

TEST_F(UIManagerTest, PoppingWithoutALayerAndIndexingOutOfRangeAreProgrammingErrors) {
    // EXPECT_DEATH runs its statement in a child process and matches the text against what that
    // process writes to stderr. The manager here is not changed by it, so the test can go on to
    // push a layer.
    EXPECT_DEATH(manager.PopLayer(), "lUIManager::PopLayer: No layer to pop");
    lUILayer* layer = manager.PushLayer("only");
    // With one layer, index 1 is the first out of range; on the empty layer below, even index 0
    // is.
    EXPECT_DEATH(manager.GetLayer(1), "lUIManager::GetLayer: Index out of range");
    EXPECT_DEATH(layer->GetUI(0), "lUILayer::GetUI: Index out of range");
}
