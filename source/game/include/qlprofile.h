// Player profiles and their manager.
//
// QLProfileManager owns the one save block (QLSaveData), keeps the four profiles over its
// records, knows the active profile and the current game language, keeps the short list of
// recently dealt puzzle ids and owns the puzzle bank of the current language. It loads the block
// at start-up and saves it when asked, through the framework's save storage, whose dialogs and
// completion signals it wires up.
//
// The block in memory is the native structures; the storage sees only the stored image, made
// from them just before a save and read into them after a load that read the whole file. A
// loaded block of an older version is replaced by the defaults and saved; any other is checked
// field by field (QLSaveDataSanitise) before the game sees it.
//
// QLProfile is a handle on one profile record with a few members that are not saved, and the
// home of three services of the whole game: the puzzle bank, the one random generator and the
// debug key.
#pragma once
#include "qlsavedata.h"
#include "tarko/containers/larray.h"
#include "tarko/math/lmrand.h"

namespace Tarko_lib {

class PuzzleBank;

// The Head to Head match in progress, kept up to date by that mode for the puzzle widgets.
struct QLHeadToHeadData {
    char m_player1Name[32];
    char m_player2Name[32];
    bool m_player1Winner;
    int m_player1Lives;
    int m_player2Lives;
    int m_player1Time;  // whole seconds left, cut toward zero: 0 while a fraction is left
    int m_player2Time;
    int m_player1Index;
    int m_player2Index;
    bool m_player1Active;
    bool m_sprintMode;
    // A Marathon clock has really run out (its time, not its whole seconds, is used up): the
    // puzzle widgets stand still.
    bool m_timeUp;
};

// Made only by the profile manager, bound to a record of its block.
class QLProfile {
public:
    QLProfile() = default;
    virtual ~QLProfile() {}
    QLProfile(const QLProfile&) = delete;
    QLProfile& operator=(const QLProfile&) = delete;

    QLTournamentData* GetTournamentData() { return &m_data->tournamentData; }
    QLQuickBlastData* GetQuickBlastData() { return &m_data->quickblastData; }
    QLFastAndFunData* GetFastAndFunData() { return &m_data->fastandfunData; }
    QLHeadToHeadData* GetHeadToHeadData() { return &m_headToHeadData; }
    char* GetName() { return m_data->name; }

    // The setters change the block only; saving is the caller's business.
    int GetSoundVolume() const { return m_data->soundVolume; }
    void SetSoundVolume(int level) { m_data->soundVolume = (u8)level; }
    int GetMusicVolume() const { return m_data->musicVolume; }
    void SetMusicVolume(int level) { m_data->musicVolume = (u8)level; }
    bool GetSudokuRowColHighlight() const { return m_data->sudokuOptions.rowColHighlight; }
    void SetSudokuRowColHighlight(bool on) { m_data->sudokuOptions.rowColHighlight = on; }

    // The defaults of an empty slot (the Quick Blast name is text 430 of the current language),
    // and a mode timer of 0: for a profile made or erased by the player. The slots the manager
    // clears itself (a first boot, an old block) keep an empty Quick Blast name until then.
    void Clear();
    // A tournament not yet begun.
    void ClearTournamentData();

    // The bank of the current language; null before the first language load.
    static PuzzleBank* GetPuzzlebank();
    // The game's one generator: MT19937 seeded with 4357, reseeded from the tick count at the
    // first call. Tests that need known draws seed it after that call.
    static lmRandomMersenneTwister& GetRandomGen();
    // True once per press of the first remote's PLUS button while the active profile is the
    // debug profile "ZUMBRELK".
    static bool CheatKeyPressed();

    QLSaveProfileData* m_data = nullptr;
    QLHeadToHeadData m_headToHeadData = {};
    int m_fastAndFunDifficulty = 0;  // of the Fast and Fun run under way
    float m_hackTimer = 0.0f;        // the Quick Blast and Fast and Fun clock, seconds
};

class QLProfileManager {
public:
    // How many puzzle ids the recent-use history holds.
    static constexpr int kRecentUseHistorySize = 10;

    // Makes the profiles with their defaults, prepares the storage (automatic saving) and
    // starts the first load. Called once by the world before anything else here.
    static void Init();
    // Undoes Init for an orderly exit or a fresh start: the storage and its connections, the
    // profiles, the bank, the active profile, the language and the history. The generator
    // keeps its state.
    static void Deinit();

    // Starts a load of the block, unless the player chose to go on without saving. Answers 0.
    static int LoadData();
    // Saves the whole block. Answers whether the save was handed to the storage. Once the player
    // chose to go on without saving nothing is saved, forced or not: the choice may have been
    // made over a save that could not be read, which a write would destroy.
    static bool SaveData(bool bOverrideContinueWithoutSave);
    // The storage's answer to a load (see the storage's LoadCompleteSignal).
    static void OnLoadComplete(bool success, bool corrupt, bool newSave);

    // index 0-3 (asserted).
    static QLProfile* GetProfile(int index);
    // Null while no profile is active.
    static QLProfile* GetActiveProfile();
    static int GetActiveProfileIndex();
    // Also written into the block's last profile; not saved.
    static void SetActiveProfile(int index);

    static int GetLanguage();
    // Goes up with every language change: screens rebuild their texts when it differs from the
    // value they were built with.
    static int GetLanguageUpdateID();
    static QLSaveGlobalData* GetGlobalData();
    // Makes language current and loads its texts. With bSaveToProfile the language is the
    // player's choice: when it differs from the saved one, every profile's progress that
    // depends on the language's puzzles is reset and the block saved. With bLoadPuzzleData
    // the language's puzzle bank replaces the current one.
    static void SetLanguage(int language, bool bSaveToProfile, bool bLoadPuzzleData);

    // The ids dealt most recently, oldest first, at most kRecentUseHistorySize, each once; for
    // the whole game, not saved. Adding to a full list drops the oldest first; an id held
    // already stays where it is.
    static void AddToRecentUseHistory(int id);
    static bool IsInRecentUseHistory(int id);
    static void RemoveFromRecentUseHistory(int id);
};

} // namespace Tarko_lib
