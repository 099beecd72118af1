// The game world and its sub-games.
//
// The world is the hub every screen, widget and mode reaches through QLSubGame::GetWorld: the
// active profile's index, the UI manager with its layers of screens, and the six sub-games (0
// the front end, 1 to 5 the modes Tournament, Quick Blast, Simply Puzzle, Fast and Fun and Head
// to Head), of which at most one is current. Each frame it ticks the current sub-game, gives
// the pointer to the top screen of the top layer only, ticks that screen with its widgets, and
// draws the top screen of every layer, bottom layer first.
#pragma once
#include "framework/lsigslot.h"
#include "game/lgameworld.h"
#include "tarko/containers/larray.h"

namespace Tarko_lib {

class QLGameWorld;
class QLProfile;
class lUIManager;
class lUIWidget;

// The base of the sub-games. Each concrete sub-game also derives from lHasSlots, second, so
// that its handlers can be connected to signals. The world never deletes or re-creates a
// sub-game while the program runs: it only activates and deactivates them.
class QLSubGame {
public:
    QLSubGame() = default;
    QLSubGame(const QLSubGame&) = delete;
    QLSubGame& operator=(const QLSubGame&) = delete;
    virtual ~QLSubGame() {}

    // Once, right after the world made it, with m_world set; the sub-games of lower index are
    // initialised by then, those of higher index not yet made.
    virtual void Init() = 0;
    virtual void Deinit() = 0;
    // By the switch protocol: the old sub-game's Deactivate runs before the new one's Activate,
    // and the world's index names the new one already.
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    // Every frame while current.
    virtual void Tick(float dt) = 0;
    virtual lUIWidget* GetScreen() = 0;
    // The pause menu's choices; the modes override them.
    virtual void QuitPuzzle() {}
    virtual void AbandonPuzzle() {}
    virtual void ResetPuzzle() {}
    virtual void ResumePuzzle() {}

    QLGameWorld* GetWorld() const { return m_world; }

    QLGameWorld* m_world = nullptr;
};

class QLGameWorld
    : public lRTTI<QLGameWorld, lGameWorld, lCLSID<0x8B0732FEu, 0x4CA4, 0x494F, (s64)0x89951A4119D0CD35ull>, 0> {
public:
    static constexpr int kNumSubGames = 6;
    static constexpr const char* kHeadToHeadBackdrop = "head_to_head_bg";

    QLGameWorld();
    // Frees the sub-games and the UI manager it made.
    ~QLGameWorld() override;

    static void ClassInitialiser() {}

    // Once, during loading: the default font, the profiles and the save, the language (the saved
    // one; else US English under the North-American flag, else UK English, not saved), the UI
    // manager and the six sub-games, each made and initialised in index order.
    void Init() override;
    // Not called by the game: the resource manager's Deinit, then one more save.
    void Deinit() override;
    // Play time starts from 0 and the front end becomes current (unless it is already).
    void BeginPlay() override;
    // Play time stops; the current sub-game is deactivated and none is current.
    void EndPlay() override;
    void Tick(float dt) override;
    // Draws the top screen of every layer, lowest first; nothing without a view. A
    // "head_to_head_bg" screen on top of layer 2 covers layers 0 and 1.
    void RenderClientView(lGameClientView* view, unsigned int flags, lrCamera* camera) override;

    // The switch protocol: nothing for the current index; else the current sub-game's
    // Deactivate, the new index stored, then the new one's Activate. -1 leaves none current;
    // callers pass -1 to 5.
    void SetCurrentSubGame(int index);
    QLSubGame* GetCurrentSubGame() const;
    int GetCurrentSubGameIndex() const { return m_subGameIndex; }
    lUIManager* GetUIManager() const { return m_uiManager; }
    // The active profile (the profile manager's profile of m_profileIndex).
    QLProfile* GetProfile() const;
    // No check and no other effect.
    void SetActiveProfile(int index) { m_profileIndex = index; }

    int m_profileIndex = 0;
    lUIManager* m_uiManager = nullptr;
    lArray<QLSubGame*> m_subGameList;  // in index order
    int m_subGameIndex = -1;
    bool m_bPlaying = false;
    float m_time = 0.0f;  // play time, seconds; runs only between BeginPlay and EndPlay
    float m_tick = 0.0f;  // every second ticked since construction
};

// Calls Tick on every widget of the tree under root, root first, in pre-order.
void QLTickWidgetTree(lUIWidget* root, float dt);
// Calls Render on every widget of the tree under root, in pre-order, that is visible with all
// its ancestors up to root.
void QLRenderWidgetTree(lUIWidget* root);

} // namespace Tarko_lib
