// The game's eight languages: which text table each speaks and which text-language id that
// table is, and the North-American flag that picks the choices and defaults of that build.
// The language change itself is QLProfileManager::SetLanguage; each language's puzzle bank
// code is PuzzleBank::GetLanguageCode.
#pragma once

namespace Tarko_lib {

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

// The language screen. So far only its North-American flag, which start-up sets and the
// profile manager and the world read.
class QLLanguageUI {
public:
    static bool GetNOA();
    static void SetNOA(bool bNOA);
};

} // namespace Tarko_lib
