// A list-menu screen for tests: its own menu tree and menu widget, every signal of the widget
// written to a log ("S23" select, "H21" highlight, "C29:3" state change, "B" back, "?" help),
// and optional actions run inside the slots.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "ui/lui.h"

class MenuScreen : public Tarko_lib::lUI, public Tarko_lib::lHasSlots<> {
public:
    explicit MenuScreen(int root) : m_root(root) {}
    ~MenuScreen() override {
        delete m_widget;
        delete m_nodes;
    }
    void Init() override {
        m_nodes = new Tarko_lib::MenuNodeData;
        m_widget = new Tarko_lib::QLMenuWidget;
        m_widget->GetMenu()->SetNode(m_nodes->GetNode(m_root));
        m_widget->SignalSelect.Connect(this, &MenuScreen::OnSelect);
        m_widget->SignalHighlight.Connect(this, &MenuScreen::OnHighlight);
        m_widget->SignalStateChange.Connect(this, &MenuScreen::OnStateChange);
        m_widget->SignalBack.Connect(this, &MenuScreen::OnBack);
        m_widget->SignalHelp.Connect(this, &MenuScreen::OnHelp);
    }
    void Deinit() override {}
    void Activate(Tarko_lib::lUILayer*) override {}
    void Deactivate(Tarko_lib::lUILayer*) override {}
    Tarko_lib::lUIWidget* GetScreen() override { return m_widget; }
    void Tick(float) override {}

    void OnSelect(int idx) {
        m_log.push_back("S" + std::to_string(idx));
        if (m_onSelect) m_onSelect(idx);
    }
    void OnHighlight(int idx) { m_log.push_back("H" + std::to_string(idx)); }
    void OnStateChange(int idx, int state) { m_log.push_back("C" + std::to_string(idx) + ":" + std::to_string(state)); }
    void OnBack() { m_log.push_back("B"); }
    void OnHelp() { m_log.push_back("?"); }

    // The log as one string, entries separated by blanks.
    std::string Log() const {
        std::string all;
        for (const std::string& e : m_log) all += (all.empty() ? "" : " ") + e;
        return all;
    }
    Tarko_lib::lMenuNode* Node(int i) const { return m_nodes->GetNode(i); }
    Tarko_lib::lMenu* Menu() const { return m_widget->GetMenu(); }

    int m_root;
    Tarko_lib::MenuNodeData* m_nodes = nullptr;
    Tarko_lib::QLMenuWidget* m_widget = nullptr;
    std::vector<std::string> m_log;
    std::function<void(int)> m_onSelect;
};
