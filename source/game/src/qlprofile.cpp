// The profile manager: the save block in memory and in storage, the profiles over it, the
// language change, the recent-use history; and the profiles' game-wide services.
#include "qlprofile.h"

#include <string.h>

#include "framework/ldialog.h"
#include "framework/lsigslot.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "qllanguage.h"
#include "qlpuzzlebank.h"
#include "tarko/input/linput.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

// Answers the storage's signals.
class ProfileEventHandler : public lHasSlots<> {
public:
    void OnStorageDialog(lDialog* dialog) { lDialogManager::Open(dialog); }
    void OnSaveComplete(bool ok) { lLogFmt(ok ? "SAVE SUCCESS\n" : "SAVE FAILED\n"); }
    void OnLoadComplete(bool success, bool corrupt, bool newSave) {
        QLProfileManager::OnLoadComplete(success, corrupt, newSave);
    }
};

namespace {

constexpr int kDefaultQuickBlastNameText = 430;
const char* const kCheatProfileName = "ZUMBRELK";
const char* const kSaveTitle = "Quorlin";

// The bank's draws come from the game's one generator, at each draw.
class ProfileRandom : public PuzzleRandom {
public:
    u32 RandU32() override { return QLProfile::GetRandomGen().randU32(); }
    float RandFloat() override { return QLProfile::GetRandomGen().randFloat(); }
};

QLSaveData s_saveData;
// What the storage reads into and writes from: the block's stored image.
alignas(32) u8 s_saveImage[QL_SAVE_SIZE];
QLProfile* s_profiles = nullptr;
int s_activeProfile = -1;
int s_language = QL_LANGUAGE_UK_ENGLISH;
int s_languageUpdateId = 1;
lArray<int> s_recentUseHistory;
PuzzleBank* s_puzzleBank = nullptr;
ProfileRandom s_puzzleRandom;
ProfileEventHandler* s_eventHandler = nullptr;

lmRandomMersenneTwister s_randomGen(4357);
bool s_randomGenSeeded = false;

// The defaults of a slot no player has made, as the manager sets them: with no Quick Blast
// name. The manager sets them at start-up, before any text table is loaded (and a load that
// ends at a dialog may end later, in whatever language is loaded then), so the name waits for
// the profile: making one there clears the slot again, with text 430 of the language then.
void ClearUnmade(QLProfile& profile) {
    QLSaveProfileDefaults(*profile.m_data, "");
    profile.m_hackTimer = 0.0f;
}

// Makes the four profiles over the block's records; cleared when asked (not when they are to
// stand for a loaded block).
void CreateProfiles(bool clear) {
    s_profiles = new QLProfile[QL_NUM_PROFILES];
    for (int i = 0; i < QL_NUM_PROFILES; ++i) {
        s_profiles[i].m_data = &s_saveData.profile[i];
        if (clear) ClearUnmade(s_profiles[i]);
    }
}

void SaveUnlessContinuingWithoutSaving() {
    if (!lStorageManager::IsContinueWithoutSaving()) QLProfileManager::SaveData(false);
}

int FindInHistory(int id) {
    for (int i = 0; i < s_recentUseHistory.Size(); ++i)
        if (s_recentUseHistory(i) == id) return i;
    return -1;
}

} // namespace

// ---- QLProfile ---------------------------------------------------------------------------------

void QLProfile::Clear() {
    QLSaveProfileDefaults(*m_data, lText::Text(kDefaultQuickBlastNameText));
    m_hackTimer = 0.0f;
}

void QLProfile::ClearTournamentData() { QLTournamentDefaults(m_data->tournamentData); }

PuzzleBank* QLProfile::GetPuzzlebank() { return s_puzzleBank; }

lmRandomMersenneTwister& QLProfile::GetRandomGen() {
    if (!s_randomGenSeeded) {
        s_randomGenSeeded = true;
        s_randomGen.seed(lPlatform_TickCount());
    }
    return s_randomGen;
}

bool QLProfile::CheatKeyPressed() {
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    if (!profile || strcmp(profile->GetName(), kCheatProfileName) != 0 || !lInput) return false;
    if (lInput->GetInputState(LI_WII_PAD1_BUTTON_PLUS, 0) == 0.0f) return false;
    // The press is used up: the button counts again once released and pressed anew.
    lInput->SetInputState(LI_WII_PAD1_BUTTON_PLUS, 0.0f, 0);
    return true;
}

// ---- QLProfileManager --------------------------------------------------------------------------

void QLProfileManager::Init() {
    lLogBreak();
    lLogFmt("Profile: %d (save total %d)\n", QL_SAVE_PROFILE_SIZE, QL_SAVE_SIZE);
    if (!s_profiles) {
        lLogFmt("Creating profiles\n");
        CreateProfiles(true);
    }
    QLSaveDataHeaderDefaults(s_saveData);
    if (QLLanguageUI::GetNOA()) {
        lLogFmt(" NOA - Default language now US_ENGLISH\n");
        s_language = QL_LANGUAGE_US_ENGLISH;
    }

    lLogFmt("Storage::Init\n");
    lStorageManager::Init(QL_SAVE_SIZE, kSaveTitle, kSaveTitle);
    lStorageManager::SetAutoSave(true);
    lLogFmt("Storage::Check1\n");

    if (!s_eventHandler) s_eventHandler = new ProfileEventHandler;
    lStorageManager::DisplayDialogSignal.Connect(s_eventHandler, &ProfileEventHandler::OnStorageDialog);
    lStorageManager::SaveCompleteSignal.Connect(s_eventHandler, &ProfileEventHandler::OnSaveComplete);
    lStorageManager::LoadCompleteSignal.Connect(s_eventHandler, &ProfileEventHandler::OnLoadComplete);

    lLogFmt("Storage:: Attempt load\n");
    LoadData();
}

void QLProfileManager::Deinit() {
    delete s_eventHandler;  // disconnects
    s_eventHandler = nullptr;
    lStorageManager::Deinit();
    delete s_puzzleBank;
    s_puzzleBank = nullptr;
    delete[] s_profiles;
    s_profiles = nullptr;
    s_saveData = QLSaveData{};
    s_activeProfile = -1;
    s_language = QL_LANGUAGE_UK_ENGLISH;
    s_languageUpdateId = 1;
    s_recentUseHistory.Empty(0);
}

int QLProfileManager::LoadData() {
    if (lStorageManager::IsContinueWithoutSaving()) return 0;
    lLogFmt("Loading Data\n");
    lLogFmt("Storage::LoadData\n");
    // The storage fills the image only when it read the whole file; the block is taken from
    // it when the load reports success.
    lStorageManager::LoadData(s_saveImage);
    lLogFmt("Storage::LoadData Done\n");
    return 0;
}

// The pause menu's quit forces its save, but not past the player's choice to go on without
// saving: that choice may have been made over a save that could not be read, and writing would
// put the profiles made since in the place of the ones it holds.
bool QLProfileManager::SaveData(bool /*bOverrideContinueWithoutSave*/) {
    if (lStorageManager::IsContinueWithoutSaving()) return false;
    lLogFmt("Saving data\n");
    QLSaveDataToImage(s_saveData, s_saveImage);
    lStorageManager::SaveData(s_saveImage);
    return true;
}

void QLProfileManager::OnLoadComplete(bool success, bool corrupt, bool newSave) {
    lLogFmt("OnLoadComplete\n");
    if (success) {
        QLSaveDataFromImage(s_saveImage, s_saveData);
        if (s_saveData.version >= QL_SAVE_VERSION) {
            QLSaveDataSanitise(s_saveData);
            if (!s_profiles) {
                lLogFmt("Creating profiles from loaded data\n");
                CreateProfiles(false);
            }
        } else {
            if (!s_profiles) CreateProfiles(false);
            for (int i = 0; i < QL_NUM_PROFILES; ++i) ClearUnmade(s_profiles[i]);
            QLSaveDataHeaderDefaults(s_saveData);
            SaveUnlessContinuingWithoutSaving();
        }
    } else {
        // The failed load left the block as it was: the defaults, or what an earlier load gave.
        if (!s_profiles) CreateProfiles(true);
        lLogFmt("Load failed\n");
        if (newSave) {
            lLogFmt("New save - creating default data\n");
        } else if (corrupt) {
            lLogFmt("CORRUPT DATA\n");
            lLogFmt("Writing defaults to EEPROM\n");
        }
        QLSaveDataHeaderDefaults(s_saveData);
        if (newSave) lLogFmt("Writing default\n");
        SaveUnlessContinuingWithoutSaving();
    }
    lLogFmt("OnLoadComplete done\n");
}

QLProfile* QLProfileManager::GetProfile(int index) {
    lAssertReport(s_profiles && index >= 0 && index < QL_NUM_PROFILES, "GetProfile", "qlprofile", __LINE__,
                  "index >= 0 && index < QL_NUM_PROFILES");
    return &s_profiles[index];
}

QLProfile* QLProfileManager::GetActiveProfile() {
    if (!s_profiles || (unsigned)s_activeProfile >= (unsigned)QL_NUM_PROFILES) return nullptr;
    return &s_profiles[s_activeProfile];
}

int QLProfileManager::GetActiveProfileIndex() { return s_activeProfile; }

void QLProfileManager::SetActiveProfile(int index) {
    s_activeProfile = index;
    s_saveData.global.lastPlayerProfile = (u8)index;
}

int QLProfileManager::GetLanguage() { return s_language; }

int QLProfileManager::GetLanguageUpdateID() { return s_languageUpdateId; }

QLSaveGlobalData* QLProfileManager::GetGlobalData() { return &s_saveData.global; }

void QLProfileManager::SetLanguage(int language, bool bSaveToProfile, bool bLoadPuzzleData) {
    s_language = language;
    ++s_languageUpdateId;

    QLLanguageText text = g_languageTexts[QL_LANGUAGE_UK_ENGLISH];
    if (language >= 0 && language < QL_NUM_LANGUAGES) {
        text = g_languageTexts[language];
    } else {
        lLogFmt("SetLanguage %d - couldn't find matching lText language, falling through to English\n", language);
    }

    if (bSaveToProfile) {
        if ((int)s_saveData.global.language == language) {
            lLogFmt("SetLanguage: New language same as last (%d)\n", language);
        } else {
            // Progress that depends on the language's puzzles does not carry over to another
            // bank; the highest tournament difficulty reached does.
            lLogFmt("SetLanguage - language change - resetting locale specific data\n");
            s_saveData.global.language = (u8)language;
            for (int i = 0; i < QL_NUM_PROFILES; ++i) {
                QLProfile* profile = GetProfile(i);
                const s8 highest = profile->GetTournamentData()->m_highestDifficultyUnlocked;
                profile->ClearTournamentData();
                profile->GetTournamentData()->m_highestDifficultyUnlocked = highest;
                memset(profile->m_data->puzzlesUsed, 0, sizeof profile->m_data->puzzlesUsed);
                profile->m_data->tournamentActivePuzzle.bActive = false;
                profile->m_data->simplypuzzleActivePuzzle.bActive = false;
            }
            SaveUnlessContinuingWithoutSaving();
        }
    }

    lText::SetLanguage(text.textLanguage);
    char path[64];
    lPlatform_snprintf(path, sizeof path, "%s%s", "wii/", text.file);
    lFileIOStream stream(path);
    if (stream.IsValid()) {
        lText::Load(&stream);
        stream.Close();
    } else {
        lLogFmt("SetLanguage: couldn't open %s\n", path);
    }

    if (bLoadPuzzleData) {
        char bankName[64];
        PuzzleBank::GetFileName(language, bankName, sizeof bankName);
        delete s_puzzleBank;
        s_puzzleBank = new PuzzleBank(s_puzzleRandom);
        lLogFmt("Loading puzzle bank: %s\n", bankName);
        s_puzzleBank->Load(bankName);
    }
}

void QLProfileManager::AddToRecentUseHistory(int id) {
    if (s_recentUseHistory.Size() >= kRecentUseHistorySize) s_recentUseHistory.Remove(0, 1);
    if (FindInHistory(id) >= 0) return;
    s_recentUseHistory.Push(id);
}

bool QLProfileManager::IsInRecentUseHistory(int id) { return FindInHistory(id) >= 0; }

void QLProfileManager::RemoveFromRecentUseHistory(int id) {
    int at = FindInHistory(id);
    if (at >= 0) s_recentUseHistory.Remove(at, 1);
}

} // namespace Tarko_lib
