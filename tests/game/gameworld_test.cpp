// The game world: the sub-game switch, play time, a mode's return to the front end from its tick,
// the pointer and the tick for the top screen of the top layer only, the drawing rules of the
// layers, and the start-up of the world over a fixture disc and a fresh storage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture_disc.h"
#include "framework/ldialog.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "game/lgameclient.h"
#include "logging_subgame.h"
#include "qlfastandfun.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qlheadtohead.h"
#include "qllanguage.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsimplypuzzle.h"
#include "qltournament.h"
#include "report_capture.h"
#include "savedata_fixtures.h"
#include "sdk/nand.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lplatform.h"
#include "tarko/render/lrender.h"
#include "temp_nand.h"
#include "ui/lui.h"
#include "ui/luiwidget.h"

using namespace Tarko_lib;

namespace {

std::vector<std::string> g_events;

void Note(const std::string& what) { g_events.push_back(what); }

std::string Joined() {
    std::string all;
    for (const std::string& e : g_events) all += (all.empty() ? "" : " ") + e;
    return all;
}

// Notes its calls, with the world's current index at the time: "A2@2".
class RecordingSubGame : public QLSubGame, public lHasSlots<> {
public:
    explicit RecordingSubGame(int number) : m_number(std::to_string(number)) {}
    void Init() override { Note("I" + m_number); }
    void Deinit() override {}
    void Activate() override { Note("A" + m_number + "@" + std::to_string(GetWorld()->GetCurrentSubGameIndex())); }
    void Deactivate() override { Note("D" + m_number + "@" + std::to_string(GetWorld()->GetCurrentSubGameIndex())); }
    void Tick(float) override { Note("T" + m_number); }
    lUIWidget* GetScreen() override { return nullptr; }

private:
    std::string m_number;
};

// Notes "t:id" for a tick, "r:id" for a render, "down:id" for a press; may run an action on a
// press.
class RecordingWidget : public lRTTI<RecordingWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    void Tick(float) override { Note("t:" + std::string(m_id.CStr())); }
    void Render() override { Note("r:" + std::string(m_id.CStr())); }
    void OnMouseDown(const lUIPoint&, unsigned) override {
        Note("down:" + std::string(m_id.CStr()));
        if (m_onDown) m_onDown();
    }
    std::function<void()> m_onDown;
};

RecordingWidget* Widget(const char* id, lUIWidget* parent = nullptr, bool hidden = false) {
    RecordingWidget* w = new RecordingWidget;
    w->m_id = id;
    // Roots fill the screen, where the pointer is; their children lie in a corner.
    w->m_size = parent ? lUIWidgetSize(0, 8, 8) : lUIWidgetSize(0, 640, 480);
    if (hidden) w->m_widgetFlags |= LUI_WIDGET_HIDDEN;
    if (parent) parent->AddChild(w);
    return w;
}

// A screen with a root (its name in lower case) and optionally a sub-screen root.
class RecordingScreen : public lUI {
public:
    RecordingScreen(const std::string& name, bool subScreen) : m_name(name) {
        std::string lower;
        for (char c : name) lower += (char)tolower((unsigned char)c);
        m_root = Widget(lower.c_str());
        if (subScreen) m_sub = Widget((lower + "s").c_str());
    }
    ~RecordingScreen() override {
        delete m_root;
        delete m_sub;
    }
    void Init() override {}
    void Deinit() override {}
    void Activate(lUILayer*) override {}
    void Deactivate(lUILayer*) override {}
    lUIWidget* GetScreen() override { return m_root; }
    lUIWidget* GetSubScreen() override { return m_sub; }
    void Tick(float) override { Note("tick:" + m_name); }

    std::string m_name;
    RecordingWidget* m_root = nullptr;
    RecordingWidget* m_sub = nullptr;
};

class TestClient : public lGameClient {
public:
    void ClientInit() override {}
    void ClientDeinit() override {}
    void Tick(float) override {}
    void Render() override {}
    void RenderLeafs(lGameRenderContext*, lGameLeaf**, int count) override { Note("leafs:" + std::to_string(count)); }
};

class WorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lPlatform_Init();
        lRender::Init();
        lRender::SurfaceCreate(lrSurfaceDesc());
    }
    static void TearDownTestSuite() { lRender::Deinit(); }

    void SetUp() override {
        lInputSystemBase::Select(&m_input);
        m_game = std::make_unique<QLGame>();
        m_game->AddClient(&m_client);
        world()->m_uiManager = new lUIManager;
        g_events.clear();
    }
    void TearDown() override {
        m_screens.clear();  // off their layers and out of the registry before the world goes
        m_game.reset();
        lInputSystemBase::Select(nullptr);
        lUIWidget::s_mouseFlagsPrev = 0;
    }

    QLGameWorld* world() const { return m_game->GetGameWorld(); }
    lUIManager* ui() const { return world()->GetUIManager(); }

    void RecordingSubGames() {
        for (int i = 0; i < QLGameWorld::kNumSubGames; ++i) Add(new RecordingSubGame(i));
    }
    void Add(QLSubGame* subGame) {
        subGame->m_world = world();
        world()->m_subGameList.Push(subGame);
    }
    RecordingScreen* Screen(const std::string& name, bool subScreen = false) {
        m_screens.push_back(std::make_unique<RecordingScreen>(name, subScreen));
        ui()->AddUI(name.c_str(), m_screens.back().get());
        return m_screens.back().get();
    }
    // Layers bottom first, each a list of screens bottom first ("" for an empty layer).
    void Layers(const std::vector<std::vector<std::string>>& layers, bool subScreens = false) {
        for (const auto& layer : layers) {
            lUILayer* l = ui()->PushLayer("layer");
            for (const std::string& name : layer) l->PushUI(Screen(name, subScreens));
        }
    }
    // The remote points at the middle of the screen, A held or not.
    void Pointer(bool a) {
        lInputSystemWII::s_lastStatus[0].pointerValid = 1;  // as a reading that points would say
        m_input.SetInputState(LI_MOUSE_X_AXIS, 0.0f, 0);
        m_input.SetInputState(LI_MOUSE_Y_AXIS, 0.2f, 0);
        m_input.SetInputState(LI_WII_PAD1_BUTTON_A, a ? 1.0f : 0.0f, 0);
    }

    lInputSystemWII m_input;
    TestClient m_client;
    std::unique_ptr<QLGame> m_game;
    std::vector<std::unique_ptr<RecordingScreen>> m_screens;
};

} // namespace

L_REGISTER_CLASS(RecordingWidget);

TEST_F(WorldTest, TheSwitchProtocol) {
    RecordingSubGames();
    struct Case {
        int from, to;
        const char* events;
        const char* logged;
    };
    const Case table[] = {
        {-1, 2, "A2@2", "Activating sub game 2\n"},
        {2, 2, "", ""},
        {2, 4, "D2@2 A4@4", "Deactivating sub game 2\nActivating sub game 4\n"},
        {4, 0, "D4@4 A0@0", "Deactivating sub game 4\nActivating sub game 0\n"},
        {4, -1, "D4@4", "Deactivating sub game 4\n"},
        {-1, -1, "", ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        world()->m_subGameIndex = c.from;
        g_events.clear();
        ReportCapture log;
        world()->SetCurrentSubGame(c.to);
        EXPECT_EQ(c.events, Joined());
        EXPECT_EQ(c.logged, log.text());
        EXPECT_EQ(c.to, world()->GetCurrentSubGameIndex());
        EXPECT_EQ(c.to == -1 ? nullptr : world()->m_subGameList(c.to), world()->GetCurrentSubGame());
    }
}

TEST_F(WorldTest, PlayTimeRunsBetweenBeginAndEndPlay) {
    RecordingSubGames();
    world()->SetCurrentSubGame(3);
    g_events.clear();
    ReportCapture log;
    world()->BeginPlay();
    EXPECT_EQ("D3@3 A0@0", Joined());
    EXPECT_NE(std::string::npos, log.text().find("Game play started\n"));
    EXPECT_TRUE(world()->m_bPlaying);

    world()->Tick(0.5f);
    world()->Tick(0.25f);
    EXPECT_FLOAT_EQ(0.75f, world()->m_time);

    // Begun again with the front end current: only the play time starts again.
    g_events.clear();
    world()->BeginPlay();
    EXPECT_EQ("", Joined());
    EXPECT_EQ(0.0f, world()->m_time);

    world()->Tick(0.5f);
    world()->EndPlay();
    EXPECT_EQ("T0 D0@0", Joined());
    EXPECT_FALSE(world()->m_bPlaying);
    EXPECT_EQ(-1, world()->GetCurrentSubGameIndex());
    world()->Tick(0.25f);
    EXPECT_EQ(0.0f, world()->m_time) << "no play time after EndPlay";
    EXPECT_FLOAT_EQ(1.5f, world()->m_tick) << "every tick counts";
}

TEST_F(WorldTest, AModeThatEndsInItsTickHandsOverToTheFrontEndInThatTick) {
    const char* names[] = {"QLTournament", "QLQuickBlast", "QLSimplyPuzzle", "QLFastAndFun", "QLHeadToHead"};
    Add(new LoggingSubGame("QLFrontEnd", false));
    for (const char* name : names) Add(new LoggingSubGame(name, true));
    world()->BeginPlay();
    for (int mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE(names[mode - 1]);
        ReportCapture log;
        world()->SetCurrentSubGame(mode);
        EXPECT_EQ(mode, world()->GetCurrentSubGameIndex()) << "until its tick";
        world()->Tick(0.02f);
        EXPECT_EQ(0, world()->GetCurrentSubGameIndex());
        const std::string& text = log.text();
        const size_t activated = text.find(std::string(names[mode - 1]) + "::Activate");
        const size_t deactivated = text.find(std::string(names[mode - 1]) + "::Deactivate");
        const size_t back = text.find("QLFrontEnd::Activate");
        EXPECT_LT(activated, deactivated) << text;
        EXPECT_LT(deactivated, back) << text;
        EXPECT_NE(std::string::npos, back) << text;
    }
    // The front end stays.
    world()->Tick(0.02f);
    EXPECT_EQ(0, world()->GetCurrentSubGameIndex());
}

// The pointer goes to the root of the top screen of the top layer, and only that screen is
// ticked, with every widget of its trees (hidden ones too) in pre-order; input that pushes a
// screen hands the tick to the new top.
TEST_F(WorldTest, InputAndTicksReachOnlyTheTopScreen) {
    RecordingSubGames();
    world()->SetCurrentSubGame(0);
    Layers({{"A"}, {"B", "C"}}, true);
    RecordingScreen* c = static_cast<RecordingScreen*>(ui()->FindUI("C"));
    lUIWidget* c1 = Widget("c1", c->m_root, true);
    Widget("c2", c1);
    Widget("c3", c->m_root);
    Widget("c11", Widget("c10", c->m_root));

    Pointer(true);
    g_events.clear();
    world()->Tick(0.1f);
    EXPECT_EQ("T0 down:c tick:C t:c t:c1 t:c2 t:c3 t:c10 t:c11 t:cs", Joined());

    // A press that opens a screen on the top layer: the new top is ticked in the same frame.
    Pointer(false);
    world()->Tick(0.1f);
    lUI* d = Screen("D");
    lUILayer* top = ui()->GetLayer(1);
    c->m_root->m_onDown = [top, d] { top->PushUI(d); };
    Pointer(true);
    g_events.clear();
    world()->Tick(0.1f);
    EXPECT_EQ("T0 down:c tick:D t:d", Joined());
}

TEST_F(WorldTest, OnlyTheTopScreenOfEachLayerIsDrawnAndTheHeadToHeadBackdropCoversTwo) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> layers;
        const char* drawn;
    };
    const Case cases[] = {
        {"every layer's top", {{"A", "B"}, {"C"}, {"D", "E"}}, "r:b r:c r:e"},
        {"the backdrop on top of layer 2", {{"A"}, {"B"}, {"head_to_head_bg"}, {"C"}}, "r:head_to_head_bg r:c"},
        {"the backdrop below the top of layer 2", {{"A"}, {"B"}, {"head_to_head_bg", "C"}}, "r:a r:b r:c"},
        {"the backdrop on layer 1", {{"A"}, {"head_to_head_bg"}, {"C"}}, "r:a r:head_to_head_bg r:c"},
        {"an empty layer", {{"A"}, {}, {"C"}}, "r:a r:c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_screens.clear();
        while (ui()->GetNumLayers() > 0) ui()->PopLayer();
        Layers(c.layers);
        g_events.clear();
        world()->RenderClientView(m_client.GetClientView(), 0, nullptr);
        EXPECT_EQ(std::string(c.drawn) + " leafs:0", Joined());
    }
    g_events.clear();
    world()->RenderClientView(nullptr, 0, nullptr);
    EXPECT_EQ("", Joined()) << "nothing without a view";
}

// A hidden widget hides its whole subtree, even children that are visible themselves; the
// sub-screen root is drawn after the screen root.
TEST_F(WorldTest, HiddenWidgetsHideTheirSubtrees) {
    Layers({{"S"}}, true);
    RecordingScreen* s = static_cast<RecordingScreen*>(ui()->FindUI("S"));
    lUIWidget* a = Widget("a", s->m_root);
    Widget("a1", a);
    Widget("a2x", Widget("a2", a, true));
    Widget("a3", a);
    Widget("b", s->m_root);
    Widget("ss1", s->m_sub);

    world()->RenderClientView(m_client.GetClientView(), 0, nullptr);
    EXPECT_EQ("r:s r:a r:a1 r:a3 r:b r:ss r:ss1 leafs:0", Joined());

    s->m_root->m_widgetFlags |= LUI_WIDGET_HIDDEN;
    g_events.clear();
    world()->RenderClientView(m_client.GetClientView(), 0, nullptr);
    EXPECT_EQ("r:ss r:ss1 leafs:0", Joined());
}

// ---- Start-up of the world -------------------------------------------------------------------

class WorldInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        disc.addStartUp();
        lDialogManager::Init(nullptr, nullptr, nullptr);
        StorageManagerWiiForceEnglishOnly(true);
    }
    void TearDown() override {
        QLProfileManager::Deinit();
        lDialogManager::Deinit();
        lText::Reset();
        QLLanguageUI::SetNOA(false);
    }
    FixtureDisc disc;
};

TEST_F(WorldInitTest, TheLanguageIsTheSavedOneElseTheRegionsEnglishUnsaved) {
    struct Case {
        const char* name;
        int saved;  // the stored block's language, -1: no save yet
        bool noa;
        int language;
        const char* logged;
    };
    const Case cases[] = {
        {"no save, North America", -1, true, QL_LANGUAGE_US_ENGLISH, "No saved language - defaulting\n  to US English\n"},
        {"no save, elsewhere", -1, false, QL_LANGUAGE_UK_ENGLISH, "No saved language - defaulting\n  to UK English\n"},
        {"German saved, North America", QL_LANGUAGE_GERMAN, true, QL_LANGUAGE_GERMAN,
         "SetLanguage: New language same as last (3)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempNand nand;
        char home[NAND_MAX_PATH];
        ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
        std::vector<u8> stored;
        if (c.saved >= 0) {
            QLSaveData block = savefixtures::defaultBlock();
            block.global.language = (u8)c.saved;
            stored = savefixtures::image(block);
            stored.resize((QL_SAVE_SIZE + 31) / 32 * 32);
            ASSERT_TRUE(TempNand::write(nand.home("save.dat"), stored));
        }
        QLLanguageUI::SetNOA(c.noa);

        ReportCapture log;
        {
            QLGame game;
            QLGameWorld* world = game.GetGameWorld();
            world->Init();
            EXPECT_EQ(c.language, QLProfileManager::GetLanguage());
            EXPECT_STREQ("T530", lText::Text(530)) << "the language's texts are loaded";
            EXPECT_NE(std::string::npos, log.text().find(c.logged)) << log.text();
            EXPECT_EQ(std::string::npos, log.text().find("resetting locale specific data"));

            // The save holds what it held: nothing is written for the language.
            const std::vector<u8> file = TempNand::read(nand.home("save.dat"));
            ASSERT_EQ((size_t)5984, file.size());
            EXPECT_EQ(c.saved >= 0 ? c.saved : 255, file[1]);
            if (c.saved >= 0) {
                EXPECT_TRUE(file == stored);
            }

            // The rest of the world's start: the font every widget draws with, the profile, the
            // UI manager and the sub-games, each initialised before the next one was made.
            EXPECT_EQ(QLResourceManager::GetDefaultFont().Get(), lUIWidget::s_defaultFont.Get());
            EXPECT_TRUE(lUIWidget::s_defaultFont->HasSprite());
            EXPECT_EQ(QLProfileManager::GetProfile(0), world->GetProfile());
            EXPECT_NE(nullptr, world->GetUIManager());
            ASSERT_EQ(QLGameWorld::kNumSubGames, world->m_subGameList.Size());
            for (int i = 0; i < QLGameWorld::kNumSubGames; ++i) EXPECT_EQ(world, world->m_subGameList(i)->GetWorld());
            size_t at = 0;
            for (const char* name : {"QLFrontEnd::Init", "QLTournament::Init", "QLQuickBlast::Init",
                                     "QLSimplyPuzzle::Init", "QLFastAndFun::Init", "QLHeadToHead::Init"}) {
                const size_t next = log.text().find(name, at);
                EXPECT_NE(std::string::npos, next) << name;
                at = next;
            }
            EXPECT_EQ(-1, world->GetCurrentSubGameIndex()) << "play begins later";
        }
        QLProfileManager::Deinit();
        lText::Reset();
    }
}
