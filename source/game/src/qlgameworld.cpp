// The game world: start-up of the game's services, the sub-game switch, the frame's tick and
// the drawing of the UI layers.
#include "qlgameworld.h"

#include <string.h>

#include "qllayoutdump.h"
#include "qlfastandfun.h"
#include "qlfrontend.h"
#include "qlheadtohead.h"
#include "qllanguage.h"
#include "qlprofile.h"
#include "qlquickblast.h"
#include "qlresourcemanager.h"
#include "qlsimplypuzzle.h"
#include "qltournament.h"
#include "framework/lspritemanager.h"
#include "game/lgameclient.h"
#include "game/lgameclientview.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLGameWorld, "QLGameWorld");

namespace {

constexpr const char* kChannel = "QLGame";
constexpr u8 kNoSavedLanguage = 255;

// The node after node in a pre-order walk of root's tree that does not enter node's children;
// null at the end. The walk never leaves the tree under root.
lUIWidget* NextSkippingChildren(lUIWidget* node, const lUIWidget* root) {
    for (; node && node != root; node = node->GetParent())
        if (node->GetNextSibling()) return node->GetNextSibling();
    return nullptr;
}

lUIWidget* NextPreOrder(lUIWidget* node, const lUIWidget* root) {
    if (node->GetFirstChild()) return node->GetFirstChild();
    return NextSkippingChildren(node, root);
}

lUI* TopScreen(const lUIManager* ui) {
    const int layers = ui ? ui->GetNumLayers() : 0;
    return layers > 0 ? ui->GetLayer(layers - 1)->GetTopUI() : nullptr;
}

} // namespace

void QLTickWidgetTree(lUIWidget* root, float dt) {
    // The next node is found after the tick, which may add children to the node ticked.
    for (lUIWidget* w = root; w; w = NextPreOrder(w, root)) w->Tick(dt);
}

void QLRenderWidgetTree(lUIWidget* root) {
    // A hidden widget hides everything under it, so its subtree is passed over.
    lUIWidget* w = root;
    while (w) {
        if (!w->IsVisible()) {
            w = NextSkippingChildren(w, root);
            continue;
        }
        w->Render();
        w = NextPreOrder(w, root);
    }
}

QLGameWorld::QLGameWorld() {}

QLGameWorld::~QLGameWorld() {
    // The sub-games' screens unregister themselves from the UI manager, which goes last.
    for (int i = m_subGameList.Size() - 1; i >= 0; --i) delete m_subGameList(i);
    m_subGameList.Empty(0);
    delete m_uiManager;
}

void QLGameWorld::Init() {
    lLogFmt(">> QLGameWorld::Init()\n");
    lUIWidget::SetDefaultFont(QLResourceManager::GetDefaultFont());

    QLProfileManager::Init();
    QLProfileManager::LoadData();
    m_profileIndex = 0;

    const u8 saved = QLProfileManager::GetGlobalData()->language;
    if (saved != kNoSavedLanguage) {
        QLProfileManager::SetLanguage(saved, true, true);
    } else {
        lLogFmt("No saved language - defaulting\n");
        if (QLLanguageUI::GetNOA()) {
            lLogFmt("  to US English\n");
            QLProfileManager::SetLanguage(QL_LANGUAGE_US_ENGLISH, false, true);
        } else {
            lLogFmt("  to UK English\n");
            QLProfileManager::SetLanguage(QL_LANGUAGE_UK_ENGLISH, false, true);
        }
    }

    m_uiManager = new lUIManager;

    // Each sub-game is initialised before the next one is made, so that it finds the lower
    // ones ready and the higher ones absent.
    QLSubGame* (*const makers[kNumSubGames])() = {
        []() -> QLSubGame* { return new QLFrontEnd; },     []() -> QLSubGame* { return new QLTournament; },
        []() -> QLSubGame* { return new QLQuickBlast; },   []() -> QLSubGame* { return new QLSimplyPuzzle; },
        []() -> QLSubGame* { return new QLFastAndFun; },   []() -> QLSubGame* { return new QLHeadToHead; },
    };
    for (auto make : makers) {
        QLSubGame* subGame = make();
        m_subGameList.Push(subGame);
        subGame->m_world = this;
        subGame->Init();
    }
}

void QLGameWorld::Deinit() {
    QLResourceManager::Deinit();
    QLProfileManager::SaveData(false);
}

void QLGameWorld::BeginPlay() {
    lLogSys(kChannel, "Game play started\n");
    m_bPlaying = true;
    m_time = 0.0f;
    SetCurrentSubGame(0);
}

void QLGameWorld::EndPlay() {
    lLogSys(kChannel, "Game play ended\n");
    m_bPlaying = false;
    m_time = 0.0f;
    SetCurrentSubGame(-1);
}

void QLGameWorld::SetCurrentSubGame(int index) {
    if (index == m_subGameIndex) return;
    if (m_subGameIndex != -1) {
        lLogFmt("Deactivating sub game %d\n", m_subGameIndex);
        m_subGameList(m_subGameIndex)->Deactivate();
    }
    m_subGameIndex = index;
    if (index != -1) {
        lLogFmt("Activating sub game %d\n", index);
        m_subGameList(index)->Activate();
    }
}

QLSubGame* QLGameWorld::GetCurrentSubGame() const {
    return m_subGameIndex == -1 ? nullptr : m_subGameList(m_subGameIndex);
}

QLProfile* QLGameWorld::GetProfile() const { return QLProfileManager::GetProfile(m_profileIndex); }

void QLGameWorld::Tick(float dt) {
    if (m_bPlaying) m_time += dt;
    m_tick += dt;

    if (QLSubGame* current = GetCurrentSubGame()) current->Tick(dt);

    // Only the top screen of the top layer hears the pointer; the rest of the UI is still.
    if (lUI* top = TopScreen(m_uiManager)) {
        if (lUIWidget* root = top->GetScreen()) root->ProcessInput();
    }
    // Input may have pushed or popped a screen.
    if (lUI* top = TopScreen(m_uiManager)) {
        top->Tick(dt);
        lUIWidget* screen = top->GetScreen();
        lUIWidget* subScreen = top->GetSubScreen();
        QLTickWidgetTree(screen, dt);
        if (subScreen != screen) QLTickWidgetTree(subScreen, dt);
    }
}

void QLGameWorld::RenderClientView(lGameClientView* view, unsigned int, lrCamera*) {
    if (!view) return;
    const int layers = m_uiManager ? m_uiManager->GetNumLayers() : 0;

    bool coverLowest = false;
    if (layers > 2) {
        lUI* top = m_uiManager->GetLayer(2)->GetTopUI();
        coverLowest = top && strcmp(top->GetId(), kHeadToHeadBackdrop) == 0;
    }
    const bool oneDisplay = lSpriteManager::GetNumDisplays() == 1;
    const int display = lSpriteManager::GetDisplayIndex();
    int topLayer = layers - 1;
    while (topLayer >= 0 && !m_uiManager->GetLayer(topLayer)->GetTopUI()) --topLayer;
    for (int i = coverLowest ? 2 : 0; i < layers; ++i) {
        lUI* top = m_uiManager->GetLayer(i)->GetTopUI();
        if (!top) continue;
        lUIWidget* screen = top->GetScreen();
        lUIWidget* subScreen = top->GetSubScreen();
        QLLayoutDump::TopScreen(i == topLayer);
        if (oneDisplay || display == 1) QLRenderWidgetTree(screen);
        if (subScreen && (oneDisplay || display == 0)) QLRenderWidgetTree(subScreen);
    }
    QLLayoutDump::TopScreen(false);

    if (lGameClient* client = view->GetClient()) client->RenderLeafs(nullptr, nullptr, 0);
}

} // namespace Tarko_lib
