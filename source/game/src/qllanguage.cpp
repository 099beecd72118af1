// The game languages' text tables and the North-American flag.
#include "qllanguage.h"

#include "framework/ltext.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

const QLLanguageText g_languageTexts[QL_NUM_LANGUAGES] = {
    {"uk_english.txz", L_LANGUAGE_UK_ENGLISH}, {"french.txz", L_LANGUAGE_FRENCH},
    {"italian.txz", L_LANGUAGE_ITALIAN},       {"german.txz", L_LANGUAGE_GERMAN},
    {"spanish.txz", L_LANGUAGE_SPANISH},       {"dutch.txz", L_LANGUAGE_DUTCH},
    {"us_english.txz", L_LANGUAGE_US_ENGLISH}, {"canadian_english.txz", L_LANGUAGE_CANADIAN_ENGLISH},
};

namespace {
bool s_bNOA = false;
} // namespace

bool QLLanguageUI::GetNOA() { return s_bNOA; }

void QLLanguageUI::SetNOA(bool bNOA) {
    lLogFmt(" NOA mode set\n");
    s_bNOA = bNOA;
}

} // namespace Tarko_lib

namespace Tarko_lib {

QLLanguageUI::~QLLanguageUI() {}
void QLLanguageUI::Init() {}
void QLLanguageUI::Deinit() {}
void QLLanguageUI::Activate(lUILayer* layer) { m_layer = layer; }
void QLLanguageUI::Deactivate(lUILayer*) {}
lUIWidget* QLLanguageUI::GetScreen() { return nullptr; }
void QLLanguageUI::Tick(float) {}
void QLLanguageUI::OnHighlight(int) {}
void QLLanguageUI::OnSelect(int) {}
int QLLanguageUI::GetItemLanguage(int) { return 0; }

} // namespace Tarko_lib
