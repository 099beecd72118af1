// What the list-menu screens' tests share: a stand-in for the screens a menu opens or finds by
// name ("help_menu", "profile_menu", "game", "main_menu"), and counting lines in a log.
#pragma once
#include <string>

#include "ui/lui.h"

// Shows nothing; counts how often it became and stopped being the top of a layer.
class StandInScreen : public Tarko_lib::lUI {
public:
    void Init() override {}
    void Deinit() override {}
    void Activate(Tarko_lib::lUILayer*) override { ++activations; }
    void Deactivate(Tarko_lib::lUILayer*) override { ++deactivations; }
    Tarko_lib::lUIWidget* GetScreen() override { return nullptr; }
    void Tick(float) override {}

    int activations = 0;
    int deactivations = 0;
};

// How often `what` occurs in `text`.
inline int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

