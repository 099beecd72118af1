// The game languages' text tables and the North-American flag.
#include "qllanguage.h"

#include "framework/lmenu.h"
#include "framework/ltext.h"
#include "qlmenudata.h"
#include "qlmenuwidget.h"
#include "qlprofile.h"
#include "qlprofileui.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

const QLLanguageText g_languageTexts[QL_NUM_LANGUAGES] = {
    {"uk_english.txz", L_LANGUAGE_UK_ENGLISH}, {"french.txz", L_LANGUAGE_FRENCH},
    {"italian.txz", L_LANGUAGE_ITALIAN},       {"german.txz", L_LANGUAGE_GERMAN},
    {"spanish.txz", L_LANGUAGE_SPANISH},       {"dutch.txz", L_LANGUAGE_DUTCH},
    {"us_english.txz", L_LANGUAGE_US_ENGLISH}, {"canadian_english.txz", L_LANGUAGE_CANADIAN_ENGLISH},
};

namespace {

bool s_bNOA = false;

// Menu indices of the language lists: the roots of the two builds and the item selected on
// activation, the European build's English.
constexpr int kEuropeanRoot = 0, kNorthAmericanRoot = 1;
constexpr int kFirstItem = 3;

// The profile screen's state once a profile has been chosen.
constexpr int kProfileChosen = 2;

struct ItemLanguage {
    int menuIdx;
    int language;
};

constexpr ItemLanguage kEuropeanItems[] = {
    {4, QL_LANGUAGE_FRENCH}, {5, QL_LANGUAGE_GERMAN}, {6, QL_LANGUAGE_SPANISH},
    {7, QL_LANGUAGE_ITALIAN}, {8, QL_LANGUAGE_DUTCH},
};
constexpr ItemLanguage kNorthAmericanItems[] = {
    {10, QL_LANGUAGE_CANADIAN_ENGLISH},
    {11, QL_LANGUAGE_SPANISH},
};

template <size_t N>
int FindLanguage(const ItemLanguage (&items)[N], int menuIdx, int otherwise) {
    for (const ItemLanguage& item : items)
        if (item.menuIdx == menuIdx) return item.language;
    return otherwise;
}

bool ProfileChosen(lUI* profiles) {
    if (QLProfileUI* screen = dynamic_cast<QLProfileUI*>(profiles)) return screen->GetState() == kProfileChosen;
    return false;
}

} // namespace

bool QLLanguageUI::GetNOA() { return s_bNOA; }

void QLLanguageUI::SetNOA(bool bNOA) {
    lLogFmt(" NOA mode set\n");
    s_bNOA = bNOA;
}

int QLLanguageUI::GetItemLanguage(int menuIdx) {
    if (s_bNOA) return FindLanguage(kNorthAmericanItems, menuIdx, QL_LANGUAGE_US_ENGLISH);
    return FindLanguage(kEuropeanItems, menuIdx, QL_LANGUAGE_UK_ENGLISH);
}

QLLanguageUI::~QLLanguageUI() {
    delete m_menuWidget;
    delete m_nodes;
}

void QLLanguageUI::Init() {
    m_menuWidget = new QLMenuWidget;
    m_nodes = new MenuNodeData;
    m_menuWidget->SetShowHelp(false);
    m_menuWidget->SetButtonScroll(true);
    m_menuWidget->SignalSelect.Connect(this, &QLLanguageUI::OnSelect);
    m_menuWidget->SignalHighlight.Connect(this, &QLLanguageUI::OnHighlight);
}

void QLLanguageUI::Deinit() {
    if (m_menuWidget) {
        m_menuWidget->SignalSelect.Disconnect(this, &QLLanguageUI::OnSelect);
        m_menuWidget->SignalHighlight.Disconnect(this, &QLLanguageUI::OnHighlight);
    }
    delete m_menuWidget;
    m_menuWidget = nullptr;
    delete m_nodes;
    m_nodes = nullptr;
}

void QLLanguageUI::Activate(lUILayer* layer) {
    m_layer = layer;
    if (m_bCovered) {
        // Passing on again here would push the next screen back at once, and a layer being
        // emptied (each pop activates the screen below) would never empty.
        m_bCovered = false;
        return;
    }
    m_menuWidget->GetMenu()->SetNode(m_nodes->GetNode(s_bNOA ? kNorthAmericanRoot : kEuropeanRoot));
    // The game no longer asks: the build's English is taken at once.
    OnSelect(kFirstItem);
}

void QLLanguageUI::Deactivate(lUILayer*) { m_bCovered = m_bPassingOn; }

lUIWidget* QLLanguageUI::GetScreen() { return m_menuWidget; }

void QLLanguageUI::Tick(float) {}

void QLLanguageUI::OnHighlight(int menuIdx) {
    lLogFmt("Language %d highlighted\n", menuIdx);
    QLProfileManager::SetLanguage(GetItemLanguage(menuIdx), false, false);
}

void QLLanguageUI::OnSelect(int menuIdx) {
    lUIManager* manager = GetUIManager();
    lUI* profiles = manager ? manager->FindUI("profile_menu") : nullptr;
    m_bPassingOn = true;
    if (ProfileChosen(profiles)) {
        lLogFmt("Profile will skip to main menu anyway\n");
        if (lUI* mainMenu = manager->FindUI("main_menu")) m_layer->PushUI(mainMenu);
    } else if (profiles) {
        m_layer->PushUI(profiles);
    }
    m_bPassingOn = false;
    lLogFmt("Language %d selected\n", menuIdx);
    QLProfileManager::SetLanguage(GetItemLanguage(menuIdx), true, true);
}

} // namespace Tarko_lib
