// What the list-menu screens' tests share: a stand-in for the screens a menu opens or finds by
// name ("help_menu", "profile_menu", "game", "main_menu"), a click for the screen driver's
// scripts, and counting lines in a log.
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


// The list menu's back and help buttons, bottom-left and bottom-right.
inline const char* const kMenuBack = "64 440";
inline const char* const kMenuHelp = "576 440";

// A click on "X Y" for ScreenDriver::play. The pointer rests on the spot for two frames first:
// a script's first frame passes before the screen's next tick, and a menu just shown ignores a
// press that is already held.
inline std::string menuClick(const std::string& at) { return "point " + at + "\nwait 2\nclick " + at + "\nwait 2\n"; }
