// Screens, layers and the UI manager.
#include "ui/lui.h"

#include <strings.h>

#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

// ---------------------------------------------------------------------------------------------
// lUI

lUI::lUI() : m_id(), m_uiManager(nullptr), m_layerList() {}

// The order matters: layers come first, then the registry. Taking the screen off a layer can run
// Activate on the screen below it, and the dying screen still has its name for the log lines.
lUI::~lUI() {
    // Nothing of the screen's own may be called from here: its derived part is gone.
    while (m_layerList.Size() > 0) {
        lUILayer* layer = m_layerList(0);
        lLogFmt("UI %s being deleted and not removed from layer %s, removing now\n", GetId(), layer->GetId());
        // Takes at least one entry for this layer out of m_layerList, which is what ends the loop.
        layer->RemoveDyingUI(this);
    }
    if (m_uiManager) {
        lLogFmt("UI %s being deleted and not removed from UI manager, removing now\n", GetId());
        // By identity, not by name: another screen may be registered under the same name.
        lUIManager* manager = m_uiManager;
        for (int i = 0; i < manager->m_uiList.Size(); ++i) {
            if (manager->m_uiList(i) == this) {
                lLogFmt("Removing ui '%s' : %d\n", GetId(), manager->m_uiList.Size());
                manager->RemoveEntry(i, GetId());
                break;
            }
        }
        // RemoveEntry has already cleared this on a match; the line covers a search that found
        // nothing.
        m_uiManager = nullptr;
    }
}

lUIWidget* lUI::GetSubScreen() { return nullptr; }

// ---------------------------------------------------------------------------------------------
// lUILayer

lUILayer::lUILayer(const char* name, lUIManager* manager) : m_id(name), m_uiManager(manager), m_uiStack() {}

lUILayer::~lUILayer() {}

// The screen must not be null. The old top is deactivated while it is still the top, and the new
// one is activated once it is: with [A], pushing B gives A.Deactivate, stack [A, B], B.Activate.
lUI* lUILayer::PushUI(lUI* ui) {
    if (lUI* top = GetTopUI()) {
        lLogSys("lUILayer", "PushUI: Deactivating %s\n", top->GetId());
        top->Deactivate(this);
    }
    m_uiStack.Push(ui);
    ui->m_layerList.Push(this);
    lLogSys("lUILayer", "PushUI: Activating %s\n", ui->GetId());
    ui->Activate(this);
    return ui;
}

// Does nothing on an empty layer. Both lists are updated before the screen below hears of it, so
// GetTopUI already answers that screen inside its Activate.
void lUILayer::PopUI(bool deactivate) {
    lUI* top = GetTopUI();
    if (!top) return;
    if (deactivate) {
        lLogSys("lUILayer", "PopUI: Deactivating %s\n", top->GetId());
        top->Deactivate(this);
    }
    top->m_layerList.RemoveElement(this);
    m_uiStack.Remove(m_uiStack.Size() - 1, 1);
    if (lUI* below = GetTopUI()) {
        lLogSys("lUILayer", "PopUI: Activating %s\n", below->GetId());
        below->Activate(this);
    }
}

void lUILayer::RemoveUI(lUI* ui) {
    // The null test matters on an empty layer, where GetTopUI is null too and would match a null
    // argument.
    if (ui && ui == GetTopUI()) {
        lLogSys("lUILayer", "RemoveUI: %s is on top, popping\n", ui->GetId());
        PopUI(true);
        return;
    }
    // Searches from the bottom and takes out a single entry: [A, B, A, C] without A becomes [B, A,
    // C], and C stays active.
    for (int i = 0; i < m_uiStack.Size(); ++i) {
        if (m_uiStack(i) == ui) {
            ui->m_layerList.RemoveElement(this);
            m_uiStack.Remove(i, 1);
            return;
        }
    }
    lLogSys("lUILayer", "RemoveUI: %s not in stack\n", ui ? ui->GetId() : "");
}

void lUILayer::RemoveDyingUI(lUI* ui) {
    // Every entry goes, the lower ones first, so that the screen activated after the top is
    // popped is never the dying one itself.
    for (int i = m_uiStack.Size() - 2; i >= 0; --i)
        if (m_uiStack(i) == ui) m_uiStack.Remove(i, 1);
    // For a dying D in [D, A, D] the loop has left [A, D]; popping D then activates A.
    if (ui == GetTopUI()) {
        lLogSys("lUILayer", "RemoveUI: %s is on top, popping\n", ui->GetId());
        PopUI(false);
    }
    // Needed when the screen was only lower down, since PopUI did not run. If it was pushed more
    // often, entries may remain, and the destructor's loop calls here again for them.
    ui->m_layerList.RemoveElement(this);
}

lUI* lUILayer::GetTopUI() const { return m_uiStack.Size() > 0 ? m_uiStack.Last() : nullptr; }

lUI* lUILayer::GetUI(int index) const {
    lAssertReport(index >= 0 && index < m_uiStack.Size(), "GetUI", "lui.cpp", __LINE__,
                  "!( \"lUILayer::GetUI: Index out of range\" )");
    return m_uiStack(index);
}

// ---------------------------------------------------------------------------------------------
// lUIManager

lUIManager::lUIManager() : m_layerList(), m_uiList() {}

lUIManager::~lUIManager() {
    // Teardown: the screens are told nothing, but none may keep a pointer into the manager.
    while (m_layerList.Size() > 0) {
        lUILayer* layer = m_layerList.Last();
        m_layerList.Remove(m_layerList.Size() - 1, 1);
        // Runs once for each stack entry, so a screen pushed twice is unlinked twice. A link left
        // behind would lead ~lUI to a freed layer.
        for (int i = 0; i < layer->m_uiStack.Size(); ++i) layer->m_uiStack(i)->m_layerList.RemoveElement(layer);
        delete layer;
    }
    // With the pointer null, ~lUI skips the registry, so a screen may outlive the manager.
    for (int i = 0; i < m_uiList.Size(); ++i) m_uiList(i)->m_uiManager = nullptr;
}

lUILayer* lUIManager::PushLayer(const char* name) {
    lLogSys("lUIManager", "Pushing Layer %s\n", name ? name : "");
    lUILayer* layer = new lUILayer(name, this);
    m_layerList.Push(layer);
    return layer;
}

void lUIManager::PopLayer() {
    lAssertReport(m_layerList.Size() > 0, "PopLayer", "lui.cpp", __LINE__,
                  "!( \"lUIManager::PopLayer: No layer to pop\" )");
    lUILayer* layer = m_layerList.Last();
    // The layer leaves the list before its screens are popped, so their callbacks no longer find
    // it through GetLayer.
    m_layerList.Remove(m_layerList.Size() - 1, 1);
    lLogSys("lUIManager", "Removing layer %s\n", layer->GetId());
    while (layer->GetTopUI()) layer->PopUI(true);
    delete layer;
}

lUILayer* lUIManager::GetLayer(int index) const {
    lAssertReport(index >= 0 && index < m_layerList.Size(), "GetLayer", "lui.cpp", __LINE__,
                  "!( \"lUIManager::GetLayer: Index out of range\" )");
    return m_layerList(index);
}

void lUIManager::AddUI(const char* name, lUI* ui) {
    lLogSys("lUIManager", "Adding UI %s\n", name ? name : "");
    // Manager, name and registry entry are all set before Init, so Init can already use GetId,
    // GetUIManager and FindUI.
    ui->m_uiManager = this;
    ui->m_id = name;
    m_uiList.Push(ui);
    lLogSys("lUIManager", "Init UI %s\n", ui->GetId());
    ui->Init();
}

// Answers the lowest matching index, or -1. A null name is treated as empty and so matches a
// screen registered under an empty name.
int lUIManager::FindIndex(const char* name) const {
    const char* wanted = name ? name : "";
    for (int i = 0; i < m_uiList.Size(); ++i)
        if (strcasecmp(m_uiList(i)->GetId(), wanted) == 0) return i;
    return -1;
}

lUI* lUIManager::FindUI(const char* name) const {
    int index = FindIndex(name);
    return index >= 0 ? m_uiList(index) : nullptr;
}

void lUIManager::RemoveUI(const char* name) {
    const char* text = name ? name : "";
    lLogFmt("Removing ui '%s' : %d\n", text, m_uiList.Size());
    int index = FindIndex(name);
    if (index < 0) {
        lLogSys("lUIManager", "ERROR: Couldn't find UI %s\n", text);
        return;
    }
    RemoveEntry(index, text);
}

// The index must be valid. The screen keeps its m_id and its layer links, so it can go on being
// active on a layer after it is unregistered.
void lUIManager::RemoveEntry(int index, const char* name) {
    lUI* ui = m_uiList(index);
    lLogSys("lUIManager", "Remove UI %s\n", name);
    ui->m_uiManager = nullptr;
    m_uiList.Remove(index, 1);
}

} // namespace Tarko_lib
