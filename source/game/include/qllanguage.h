// The game's eight languages: which text table each speaks and which text-language id that
// table is, and the North-American flag that picks the choices and defaults of that build.
// The language change itself is QLProfileManager::SetLanguage; each language's puzzle bank
// code is PuzzleBank::GetLanguageCode.
#pragma once
#include "framework/lsigslot.h"
#include "ui/lui.h"

namespace Tarko_lib {

class MenuNodeData;
class QLMenuWidget;
class lUILayer;

// Game languages: the value of QLProfileManager::GetLanguage, of the save block's language and
// of a puzzle bank pair's language.
enum QLGameLanguage {
    QL_LANGUAGE_UK_ENGLISH = 0,
    QL_LANGUAGE_FRENCH = 1,
    QL_LANGUAGE_ITALIAN = 2,
    QL_LANGUAGE_GERMAN = 3,
    QL_LANGUAGE_SPANISH = 4,
    QL_LANGUAGE_DUTCH = 5,
    QL_LANGUAGE_US_ENGLISH = 6,
    QL_LANGUAGE_CANADIAN_ENGLISH = 7,
    QL_NUM_LANGUAGES = 8,
};

struct QLLanguageText {
    const char* file;  // under "wii/"
    int textLanguage;  // lText's language id of that table
};

// Indexed by game language.
extern const QLLanguageText g_languageTexts[QL_NUM_LANGUAGES];

// The language screen: a list of the languages of the build (six for Europe, three for North
// America). Highlighting an item shows the menus in that language at once, without saving it or
// loading its puzzles; selecting one opens the profile screen (the main menu when a profile is
// chosen already) and makes the language the game's, saved, with its puzzle bank. Pushing the
// screen selects the build's English item at once, so it passes straight on; uncovered again
// (the screen it passed on to was taken away) it shows its list instead, so that a layer holding
// it can be emptied.
//
// Its static North-American flag, which start-up sets and the profile manager and the world
// read, picks the list and the defaults of the North-American build.
class QLLanguageUI : public lUI, public lHasSlots<> {
public:
    QLLanguageUI() = default;
    // Frees the widget and the node table if Deinit has not.
    ~QLLanguageUI() override;

    // Makes the widget (no help button, state arrows in the buttons) and the node table and
    // connects the widget's select and highlight signals.
    void Init() override;
    void Deinit() override;
    void Activate(lUILayer* layer) override;
    void Deactivate(lUILayer* layer) override;
    lUIWidget* GetScreen() override;
    void Tick(float dt) override;

    // Slots of the widget's signals, given the item's menu index.
    void OnHighlight(int menuIdx);
    void OnSelect(int menuIdx);

    // The game language of a language item's menu index in the build the flag names; an index
    // that is no language item of that build gives the build's English.
    static int GetItemLanguage(int menuIdx);

    static bool GetNOA();
    static void SetNOA(bool bNOA);

    QLMenuWidget* m_menuWidget = nullptr;  // owned; the screen's root widget
    MenuNodeData* m_nodes = nullptr;       // owned
    lUILayer* m_layer = nullptr;           // where the screen was last activated
    bool m_bPassingOn = false;             // OnSelect is pushing the next screen
    bool m_bCovered = false;               // the next screen covers this one
};

} // namespace Tarko_lib
