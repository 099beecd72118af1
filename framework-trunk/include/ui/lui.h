// Screens, layers and the UI manager.
//
// A screen (lUI) is a named unit of user interface with a root widget. A layer (lUILayer) is a
// stack of screens of which only the top one is active; the UI manager (lUIManager) keeps the
// stack of layers and, apart from it, the registry of screens by name. The game registers each
// screen once (AddUI names it and calls its Init) and then pushes it onto and removes it from
// layers; each time a screen becomes the top of a layer it gets Activate with that layer, and
// each time it stops being the top, Deactivate. The manager neither ticks nor draws: its owner
// walks the layers each frame, feeding the pointer to and ticking only the top screen of the
// top layer and drawing the top screen of every layer, bottom layer first.
//
// The bookkeeping is logged on the channels "lUIManager" and "lUILayer".
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class lUILayer;
class lUIManager;
class lUIWidget;

class lUI {
public:
    lUI();
    lUI(const lUI&) = delete;
    lUI& operator=(const lUI&) = delete;
    // A screen should be taken off its layers and unregistered before it is deleted; one that
    // is not is taken off every layer (the screen below a top it held is activated, the dying
    // screen itself is not deactivated) and out of the registry here, with a log line for each.
    // Deinit is not called.
    virtual ~lUI();

    // Called once, by AddUI.
    virtual void Init() = 0;
    // The owner's to call when it is done with the screen; the framework never does.
    virtual void Deinit() = 0;
    // The screen became the top of the layer.
    virtual void Activate(lUILayer* layer) = 0;
    // The screen stopped being the top of the layer.
    virtual void Deactivate(lUILayer* layer) = 0;
    // The root widget drawn and given the pointer while the screen is the top of its layer.
    virtual lUIWidget* GetScreen() = 0;
    // A second root, drawn and ticked but never given the pointer; none by default.
    virtual lUIWidget* GetSubScreen();
    virtual void Tick(float dt) = 0;

    // The name the screen was registered under (empty before), and the manager, or null.
    const char* GetId() const { return m_id.CStr(); }
    lUIManager* GetUIManager() const { return m_uiManager; }

    lString m_id;
    lUIManager* m_uiManager;
    // One entry per push, in push order: the layers whose stack holds the screen.
    lArray<lUILayer*> m_layerList;
};

// Made only by lUIManager::PushLayer and freed only by PopLayer (or with the manager).
class lUILayer {
public:
    lUILayer(const lUILayer&) = delete;
    lUILayer& operator=(const lUILayer&) = delete;

    const char* GetId() const { return m_id.CStr(); }

    // Deactivates the top screen, if any, and pushes and activates this one. A screen already
    // on the stack is pushed again. Answers the screen.
    lUI* PushUI(lUI* ui);
    // The top screen is popped (deactivated, and the one below it activated); a screen lower
    // down is taken out without any call to either; a screen not on the stack is logged and
    // nothing changes.
    void RemoveUI(lUI* ui);
    // The top screen, or null for an empty layer.
    lUI* GetTopUI() const;
    int GetNumUIs() const { return m_uiStack.Size(); }
    // The screen at an index, 0 the bottom; the index must be below GetNumUIs.
    lUI* GetUI(int index) const;

    lString m_id;
    lUIManager* m_uiManager;
    // Bottom first; the last entry is the active screen.
    lArray<lUI*> m_uiStack;

private:
    friend class lUI;
    friend class lUIManager;

    lUILayer(const char* name, lUIManager* manager);
    ~lUILayer();

    // Pops the top screen and activates the one below. A dying screen is not deactivated: its
    // own part is gone already.
    void PopUI(bool deactivate);
    // Takes a screen that is being deleted off the stack.
    void RemoveDyingUI(lUI* ui);
};

class lUIManager {
public:
    lUIManager();
    lUIManager(const lUIManager&) = delete;
    lUIManager& operator=(const lUIManager&) = delete;
    // Frees the layers still on the stack, taking their screens off them without Activate or
    // Deactivate, and unregisters every screen; the screens themselves are their owners'.
    ~lUIManager();

    // A new, empty layer on top of the stack. Names need not be unique.
    lUILayer* PushLayer(const char* name);
    // Pops every screen of the top layer (each deactivation activates the one below, down to
    // the bottom one) and frees the layer. The screens stay registered. There must be a layer.
    void PopLayer();
    int GetNumLayers() const { return m_layerList.Size(); }
    // The layer at an index, 0 the bottom; the index must be below GetNumLayers.
    lUILayer* GetLayer(int index) const;

    // Registers the screen under the name and calls its Init. A second screen of a name already
    // registered is accepted; FindUI then answers the first.
    void AddUI(const char* name, lUI* ui);
    // The first registered screen of that name, compared without regard to letter case, or null.
    lUI* FindUI(const char* name) const;
    // Unregisters the first screen of that name (letter case ignored). The screen is not
    // de-initialised, not taken off any layer and not deleted.
    void RemoveUI(const char* name);

    // Bottom first; the manager owns the layers.
    lArray<lUILayer*> m_layerList;
    // In registration order; not owned.
    lArray<lUI*> m_uiList;

private:
    friend class lUI;

    int FindIndex(const char* name) const;
    void RemoveEntry(int index, const char* name);
};

} // namespace Tarko_lib
