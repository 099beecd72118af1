// The profile manager over the real save storage: every way a load can end, with and without
// the player's choice to go on without saving; saving; the active profile; the recent-use
// history; the debug key; and the language change, its texts and its bank.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "fixture_disc.h"
#include "framework/ldialog.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "puzzlebank_fixtures.h"
#include "qllanguage.h"
#include "qlprofile.h"
#include "qlpuzzlebank.h"
#include "report_capture.h"
#include "savedata_fixtures.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/nand.h"
#include "sdk/vi.h"
#include "tarko/input/linputwii.h"
#include "tarko/platform/lplatform.h"
#include "temp_nand.h"

namespace {

using namespace Tarko_lib;
using Bytes = std::vector<u8>;

// The file a block is stored as: padded with zero bytes to a multiple of 32.
Bytes stored(const Bytes& image) {
    // Rounds the length up to the next multiple of 32 and fills the gap with zeros: 100 bytes give
    // 131 / 32 = 4 blocks, so 128 bytes, while 64 bytes stay 64 and an empty image stays empty.
    Bytes file = image;
    file.resize((image.size() + 31) / 32 * 32, 0);
    return file;
}

// The block as the manager holds it, put together from what it hands out.
QLSaveData currentBlock() {
    // The header comes from QLSaveDataHeaderDefaults and not from the manager, so a comparison
    // with this block checks the global data and the profiles but says nothing about the header
    // the manager holds.
    QLSaveData block{};
    QLSaveDataHeaderDefaults(block);
    block.global = *QLProfileManager::GetGlobalData();
    for (int i = 0; i < QL_NUM_PROFILES; ++i) block.profile[i] = *QLProfileManager::GetProfile(i)->m_data;
    return block;
}

// Gives each test its own save storage and disc. The managers under test are static, so TearDown
// has to reset them, or the profiles, dialogs and texts of one test would reach the next.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nand.ok());
        char home[NAND_MAX_PATH];
        ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));  // makes the storage's folders
        lDialogManager::Init(nullptr, nullptr, nullptr);
        StorageManagerWiiForceEnglishOnly(true);
    }
    void TearDown() override {
        QLProfileManager::Deinit();
        lDialogManager::Deinit();
        lText::Reset();
    }

    // The image is padded here, so callers pass it unpadded. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void storeSave(const Bytes& image) { ASSERT_TRUE(TempNand::write(nand.home("save.dat"), stored(image))); }
    Bytes saveFile() const { return TempNand::read(nand.home("save.dat")); }
    // The player picks an option of the storage dialog shown, and the game closes it.
    void answer(int option) {
        // Stands in for the input that would move the dialog's cursor: the option is set directly
        // and Close then acts on it. The effect is there on return, since callers check the
        // outcome straight away. The assertion catches a load that asked nothing.
        lDialog* d = lDialogManager::GetActiveDialog();
        ASSERT_NE(nullptr, d);
        d->m_currentOption = option;
        lDialogManager::Close(d);
    }
    // A damaged save that the player keeps: from then on the game goes on without saving.
    void continueWithoutSaving(const TempNand& where) {
        // Five bytes are too few for a save, so Init ends in the damaged-data dialog and option 0
        // keeps the file. The storage is a parameter because some tests open a second one of their
        // own for each case.
        ASSERT_TRUE(TempNand::write(where.home("save.dat"), Bytes(5, 1)));
        QLProfileManager::Init();
        answer(0);
        ASSERT_TRUE(lStorageManager::IsContinueWithoutSaving());
    }
    // What a first boot leaves in memory and writes: no Quick Blast name in a slot no player
    // has made.
    static Bytes defaults() { return savefixtures::image(savefixtures::defaultBlock("")); }

    TempNand nand;
    FixtureDisc disc;
};

// ---- Loads -------------------------------------------------------------------------------------

TEST_F(ProfileTest, EveryEndOfALoad) {
    enum class File { None, Damaged, Stored };
    // Unchanged means the file must match, byte for byte, what was there before Init; Defaults
    // means it must be the padded default image.
    enum class After { Unchanged, Defaults };
    struct Case {
        const char* name;
        File file;
        int version;    // of the stored block
        int answer;     // to the damaged-data dialog: 0 go on without saving, 1 delete
        u8 music;       // the stored block's music volume of profile 1
        const char* name1;  // profile 1's name in memory after the load
        int music1;         // and its music volume
        After after;
        // Whether the save message must appear in the log. It is checked apart from the file's
        // bytes, so a needless rewrite of identical data would also be noticed.
        bool saved;
        const char* logged;
    };
    // Versions 2 and 3 are accepted, while 0 and 1 are replaced in memory and on file. The row
    // with music volume 9 shows a repair that isn't written back: the profile reports 3 while the
    // file keeps its 9. The row that goes on without saving comes last, so no later row starts
    // with that choice made.
    const Case cases[] = {
        {"version 2 stands", File::Stored, 2, -1, 1, "PLAYER2", 1, After::Unchanged, false, "OnLoadComplete done"},
        {"version 3 stands", File::Stored, 3, -1, 1, "PLAYER2", 1, After::Unchanged, false, "OnLoadComplete done"},
        {"version 2 is put right in memory only", File::Stored, 2, -1, 9, "PLAYER2", 3, After::Unchanged, false,
         "profile 1 music volume was 9"},
        {"version 1 makes way for the defaults", File::Stored, 1, -1, 1, "UNUSED", 3, After::Defaults, true, "OnLoadComplete"},
        {"version 0 makes way for the defaults", File::Stored, 0, -1, 1, "UNUSED", 3, After::Defaults, true, "OnLoadComplete"},
        {"no save: a new one", File::None, 0, -1, 0, "UNUSED", 3, After::Defaults, true, "New save - creating default data"},
        {"a damaged save, deleted", File::Damaged, 0, 1, 0, "UNUSED", 3, After::Defaults, true, "New save - creating default data"},
        {"a damaged save, kept", File::Damaged, 0, 0, 0, "UNUSED", 3, After::Unchanged, false, "Load failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new storage per case keeps the file written by one row from being loaded by the next.
        // Its home folder has to be made again before anything can be stored in it.
        TempNand fresh;
        char home[NAND_MAX_PATH];
        NANDGetHomeDir(home);
        QLSaveData block = savefixtures::playedBlock();
        // The version and the volume are the only changes to the played block. Rows without a
        // stored file still build it but never write it.
        block.version = (u8)c.version;
        block.profile[1].musicVolume = c.music;
        if (c.file == File::Stored) {
            ASSERT_TRUE(TempNand::write(fresh.home("save.dat"), stored(savefixtures::image(block))));
        } else if (c.file == File::Damaged) {
            ASSERT_TRUE(TempNand::write(fresh.home("save.dat"), Bytes(100, 7)));
        }
        const Bytes before = TempNand::read(fresh.home("save.dat"));

        // The capture has to start before Init, since the load reports its outcome during that
        // call.
        ReportCapture log;
        QLProfileManager::Init();
        // Rows with -1 expect no question. The check that no dialog is open then fails if one was
        // shown to them, and for the other rows it proves that the answer closed it.
        if (c.answer >= 0) answer(c.answer);
        EXPECT_FALSE(lDialogManager::IsOpen());
        EXPECT_STREQ(c.name1, QLProfileManager::GetProfile(1)->GetName());
        EXPECT_EQ(c.music1, QLProfileManager::GetProfile(1)->GetMusicVolume());
        EXPECT_EQ(c.after == After::Defaults ? stored(defaults()) : before, TempNand::read(fresh.home("save.dat")));
        EXPECT_EQ(c.saved, log.text().find("Saving data\n") != std::string::npos);
        EXPECT_NE(std::string::npos, log.text().find(c.logged));
        // Only answer 0 may set this: deleting the damaged save (1) and loads that asked nothing
        // (-1) must leave saving on.
        EXPECT_EQ(c.answer == 0, lStorageManager::IsContinueWithoutSaving());
        // The played block's last player is not made active by loading it; a profile becomes
        // active through SetActiveProfile.
        EXPECT_EQ(nullptr, QLProfileManager::GetActiveProfile());
        EXPECT_EQ(-1, QLProfileManager::GetActiveProfileIndex());
        QLProfileManager::Deinit();
    }
}

// Calls OnLoadComplete directly with each outcome, since the storage itself can't be made to
// report them all in this state. Each one must leave the default profiles in memory, no save
// message in the log and the damaged file as it was.
TEST_F(ProfileTest, AfterTheChoiceToGoOnWithoutSavingNoLoadEndWritesTheSave) {
    continueWithoutSaving(nand);
    const Bytes kept = saveFile();
    struct Case {
        bool success, corrupt, newSave;
        const char* logged;
    };
    // The storage tells only a failure of this kind; the others come from the same rule.
    const Case cases[] = {
        {false, false, false, "Load failed\n"},
        {false, true, false, "CORRUPT DATA\n"},
        {false, false, true, "Writing default\n"},
        {true, false, false, "OnLoadComplete done\n"},  // an image of version 0: the defaults
    };
    for (const Case& c : cases) {
        ReportCapture log;
        QLProfileManager::OnLoadComplete(c.success, c.corrupt, c.newSave);
        EXPECT_NE(std::string::npos, log.text().find(c.logged)) << c.logged;
        EXPECT_EQ(std::string::npos, log.text().find("Saving data")) << c.logged;
        EXPECT_EQ(kept, saveFile()) << c.logged;
        EXPECT_EQ(defaults(), savefixtures::image(currentBlock())) << c.logged;
    }
    // With the choice made, LoadData returns 0 at once and the damaged file doesn't raise its
    // dialog a second time.
    EXPECT_EQ(0, QLProfileManager::LoadData());
    EXPECT_FALSE(lDialogManager::IsOpen()) << "no load is tried";
}

// The good load in Init is what makes the difference: a failure reported later no longer resets
// the profiles to defaults, though the log speaks of writing defaults. The save that follows holds
// the played profiles.
TEST_F(ProfileTest, AFailedLoadAfterAGoodOneKeepsTheProfilesAndRewritesOnlyTheHeader) {
    storeSave(savefixtures::image(savefixtures::playedBlock()));
    QLProfileManager::Init();
    ASSERT_STREQ("PLAYER2", QLProfileManager::GetProfile(1)->GetName());
    ReportCapture log;
    QLProfileManager::OnLoadComplete(false, true, false);
    // The messages are searched as one string, so they must follow each other in this order with
    // nothing between them.
    EXPECT_NE(std::string::npos, log.text().find("Load failed\nCORRUPT DATA\nWriting defaults to EEPROM\nSaving data\n"));
    QLSaveData expected = savefixtures::playedBlock();
    // The expected file is the played block under a default header, so any profile lost to the
    // defaults would show in the comparison.
    QLSaveDataHeaderDefaults(expected);
    EXPECT_EQ(stored(savefixtures::image(expected)), saveFile());
}

// ---- Saves and the profiles --------------------------------------------------------------------

// After the player chose to go on without saving over a save that could not be read, no save
// writes over it, not even the pause menu's forced one.
TEST_F(ProfileTest, AfterTheChoiceToGoOnWithoutSavingNotEvenAForcedSaveWrites) {
    // The stored save is a good one and the injected read error alone makes the load fail. This is
    // the case where a later write would destroy real progress.
    storeSave(savefixtures::image(savefixtures::playedBlock()));
    ASSERT_TRUE(sdkhost::setNandErrors("read 100 2"));
    QLProfileManager::Init();
    answer(0);
    ASSERT_TRUE(lStorageManager::IsContinueWithoutSaving());
    const Bytes kept = saveFile();
    // Changes the block in memory so that it differs from the file; otherwise a save that did get
    // written could leave the same bytes and go unnoticed.
    snprintf(QLProfileManager::GetProfile(0)->GetName(), QL_NAME_SIZE, "ANNA");
    EXPECT_FALSE(QLProfileManager::SaveData(false));
    EXPECT_FALSE(QLProfileManager::SaveData(true));
    EXPECT_EQ(kept, saveFile());
    EXPECT_STREQ("ANNA", QLProfileManager::GetProfile(0)->GetName()) << "the game goes on with it";
}

TEST_F(ProfileTest, TheActiveProfileIsWrittenIntoTheBlock) {
    QLProfileManager::Init();
    EXPECT_EQ(nullptr, QLProfileManager::GetActiveProfile());
    QLProfileManager::SetActiveProfile(2);
    EXPECT_EQ(QLProfileManager::GetProfile(2), QLProfileManager::GetActiveProfile());
    EXPECT_EQ(2, QLProfileManager::GetGlobalData()->lastPlayerProfile);
    // -1 means no active profile. The block keeps it as 255, which is -1 in an unsigned byte.
    QLProfileManager::SetActiveProfile(-1);
    EXPECT_EQ(nullptr, QLProfileManager::GetActiveProfile());
    EXPECT_EQ(255, QLProfileManager::GetGlobalData()->lastPlayerProfile);
}

TEST_F(ProfileTest, TheNorthAmericanBuildStartsInUSEnglish) {
    QLProfileManager::Init();
    EXPECT_EQ(QL_LANGUAGE_UK_ENGLISH, QLProfileManager::GetLanguage());
    // The starting language is chosen in Init, so the manager has to be taken down and started
    // again for the new setting to count.
    QLProfileManager::Deinit();
    QLLanguageUI::SetNOA(true);
    QLProfileManager::Init();
    EXPECT_EQ(QL_LANGUAGE_US_ENGLISH, QLProfileManager::GetLanguage());
    // The setting is static and outlives the test, so it is put back for the tests that expect UK
    // English. The checks above are EXPECTs, which don't return early, so this line is reached
    // even when they fail.
    QLLanguageUI::SetNOA(false);
}

TEST_F(ProfileTest, ClearResetsTheRecordAndTheModeTimer) {
    disc.addTexts();
    QLProfileManager::Init();
    // Clear takes the Quick Blast name from the loaded texts, so a language must be set first. The
    // two false arguments leave the save and the puzzle bank alone.
    QLProfileManager::SetLanguage(QL_LANGUAGE_UK_ENGLISH, false, false);
    QLProfile* p = QLProfileManager::GetProfile(3);
    *p->m_data = savefixtures::playedBlock().profile[3];
    // The timer is a member of the profile object and not part of its saved record, so it needs
    // its own value and its own check.
    p->m_hackTimer = 12.5f;
    p->Clear();
    EXPECT_EQ(0.0f, p->m_hackTimer);
    QLSaveProfileData expected;
    QLSaveProfileDefaults(expected, "T430");
    EXPECT_STREQ("T430", p->GetQuickBlastData()->m_name) << "text 430 of the language";
    // Images are made of whole blocks, so both records go into slot 0 of two zeroed blocks.
    // Everything else is equal, and a difference can only come from the record.
    QLSaveData a{}, b{};
    a.profile[0] = *p->m_data;
    b.profile[0] = expected;
    EXPECT_EQ(savefixtures::image(b), savefixtures::image(a));
}

// ---- The recent-use history --------------------------------------------------------------------

// The history's ids in order, read by pushing it out: each new id drops the oldest.
std::vector<int> drain() {
    // Finds what is held by probing ids 0 to 99, so tests must add only ids below 100; the fillers
    // from 1000 up can't be mistaken for them. Draining leaves the history full of fillers, so
    // callers call Deinit before using it again.
    std::vector<int> held;
    for (int id = 0; id < 100; ++id)
        if (QLProfileManager::IsInRecentUseHistory(id)) held.push_back(id);
    std::vector<int> order;
    // Ten pushes are enough for any number held. With {1, 3}, eight fillers bring the list to ten,
    // the ninth pushes out 1 and the tenth pushes out 3.
    for (int n = 0; n < 10 && !held.empty(); ++n) {
        QLProfileManager::AddToRecentUseHistory(1000 + n);
        for (size_t i = 0; i < held.size(); ++i) {
            // A push drops at most one id, so the search stops at the first one missing. Stopping
            // also avoids going on with an index into the vector just shortened by erase.
            if (!QLProfileManager::IsInRecentUseHistory(held[i])) {
                order.push_back(held[i]);
                held.erase(held.begin() + (long)i);
                break;
            }
        }
    }
    return order;
}

TEST(RecentUseHistory, HoldsTheTenLatestIdsOnceEach) {
    struct Case {
        const char* name;
        std::vector<int> added;
        std::vector<int> held;  // oldest first
    };
    // In the third row the full list drops its oldest id, 1, before 5 is found to be there
    // already, so nothing is appended and nine remain. With room left, as in the last row, adding
    // a held id changes nothing, not even its place.
    const Case cases[] = {
        {"ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"an eleventh drops the oldest", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"an id held, added to a full list, leaves nine", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"an id held is not moved", {4, 5, 6, 4}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        for (int id : c.added) QLProfileManager::AddToRecentUseHistory(id);
        EXPECT_EQ(c.held, drain()) << c.name;
        QLProfileManager::Deinit();
    }
    // The second 2 isn't stored again, so a single removal takes it out completely. Id 9 was never
    // added, and removing it must change nothing.
    for (int id : {1, 2, 3, 2}) QLProfileManager::AddToRecentUseHistory(id);
    QLProfileManager::RemoveFromRecentUseHistory(2);
    QLProfileManager::RemoveFromRecentUseHistory(9);
    EXPECT_EQ((std::vector<int>{1, 3}), drain()) << "removed, the rest in order";
    QLProfileManager::Deinit();
}

// ---- The game's generator ---------------------------------------------------------------------

TEST(GameRandom, IsReseededFromTheClockOnItsFirstUseOnly) {
    // The two clock readings bracket the seeding. This holds only if nothing in the same process
    // has used the generator before, since the seed would then be older than the first reading.
    const u32 before = lPlatform_TickCount();
    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    const u32 after = lPlatform_TickCount();
    EXPECT_GE(random.origseed, before);
    EXPECT_LE(random.origseed, after);
    // A known seed shows whether a later access reseeds. The first draw must also equal that of a
    // fresh generator seeded with 77, so fetching the generator uses up no numbers.
    random.seed(77);
    EXPECT_EQ(&random, &QLProfile::GetRandomGen());
    EXPECT_EQ(77u, QLProfile::GetRandomGen().origseed) << "not reseeded again";
    EXPECT_EQ(lmRandomMersenneTwister(77).randU32(), QLProfile::GetRandomGen().randU32());
}

// ---- The debug key -----------------------------------------------------------------------------

TEST_F(ProfileTest, TheDebugKeyCountsOncePerPressForTheDebugProfileOnly) {
    QLProfileManager::Init();
    lInputSystemWII input;
    lInputSystemBase::Select(&input);
    ASSERT_TRUE(input.Init(nullptr));
    char error[256];
    ASSERT_TRUE(sdkhost::setInputScript("press PLUS\nwait 3\nrelease PLUS\nwait 1\npress PLUS\nwait 3\n", error, sizeof error))
        << error;
    // One game frame: the retrace moves the input script on, and Update then reads the new state
    // of the buttons.
    auto frame = [] {
        VIWaitForRetrace();
        lInput->Update();
    };
    // This first update sees PLUS go down. The three checks that follow share this frame, so the
    // two refusals for lack of the right profile must not use up the press.
    lInput->Update();
    EXPECT_FALSE(QLProfile::CheatKeyPressed()) << "no active profile";
    QLProfileManager::SetActiveProfile(0);
    EXPECT_FALSE(QLProfile::CheatKeyPressed()) << "another name";
    snprintf(QLProfileManager::GetProfile(0)->GetName(), QL_NAME_SIZE, "ZUMBRELK");
    std::string pressed;
    EXPECT_TRUE(QLProfile::CheatKeyPressed());
    // The first two frames still hold the key and the third releases it. The fourth presses it
    // again and gives the only 1, and the last three count nothing new.
    for (int f = 0; f < 7; ++f) {
        frame();
        pressed += QLProfile::CheatKeyPressed() ? "1" : "0";
    }
    EXPECT_EQ("0001000", pressed) << "held, released, pressed again and held";
    // The script and the selected input system are global, and input is a local object, so both
    // are cleared before it goes out of scope.
    ASSERT_TRUE(sdkhost::setInputScript("", error, sizeof error));
    input.Deinit();
    lInputSystemBase::Select(nullptr);
}

// ---- Languages ---------------------------------------------------------------------------------

TEST_F(ProfileTest, ALanguageChangeResetsTheProgressOfEveryProfileAndSavesIt) {
    struct Case {
        const char* name;
        // 255 stands for no language chosen yet, as in a new save, so even the first choice counts
        // as a change and resets the progress.
        u8 saved;  // the block's language before
        int language;
        bool withoutSaving;
        bool reset;
        bool written;
    };
    const Case cases[] = {
        {"the first choice after a new save", 255, QL_LANGUAGE_UK_ENGLISH, false, true, true},
        {"another language", QL_LANGUAGE_GERMAN, QL_LANGUAGE_DUTCH, false, true, true},
        {"the language already saved", QL_LANGUAGE_GERMAN, QL_LANGUAGE_GERMAN, false, false, false},
        {"another language without saving", QL_LANGUAGE_GERMAN, QL_LANGUAGE_DUTCH, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempNand fresh;
        char home[NAND_MAX_PATH];
        NANDGetHomeDir(home);
        if (c.withoutSaving) continueWithoutSaving(fresh);
        else QLProfileManager::Init();
        // The played progress is put in after Init, as that leaves the default profiles in most
        // rows. It gives the reset something to remove and something it must keep.
        const QLSaveData played = savefixtures::playedBlock();
        for (int i = 0; i < QL_NUM_PROFILES; ++i) *QLProfileManager::GetProfile(i)->m_data = played.profile[i];
        *QLProfileManager::GetGlobalData() = played.global;
        QLProfileManager::GetGlobalData()->language = c.saved;
        // Brings the file level with memory, old language included, so a later difference can only
        // come from SetLanguage. Without saving there is nothing to bring level, and the damaged
        // file stays the reference.
        if (!c.withoutSaving) QLProfileManager::SaveData(false);
        const Bytes before = TempNand::read(fresh.home("save.dat"));
        const int update = QLProfileManager::GetLanguageUpdateID();

        ReportCapture log;
        QLProfileManager::SetLanguage(c.language, true, false);
        EXPECT_EQ(c.language, QLProfileManager::GetLanguage());
        // The id goes up by one on each call, even when the language is the same as before.
        EXPECT_EQ(update + 1, QLProfileManager::GetLanguageUpdateID());
        QLSaveData expected = played;
        expected.global.language = (u8)c.language;
        if (c.reset) {
            // The expected reset covers the tournament data, the used puzzles and the two puzzles
            // in progress. The rest of each profile must survive. The unlocked difficulty is set
            // after QLTournamentDefaults, which would otherwise overwrite it.
            for (QLSaveProfileData& p : expected.profile) {
                QLTournamentDefaults(p.tournamentData);
                p.tournamentData.m_highestDifficultyUnlocked = 2;
                memset(p.puzzlesUsed, 0, sizeof p.puzzlesUsed);
                p.tournamentActivePuzzle.bActive = false;
                p.simplypuzzleActivePuzzle.bActive = false;
            }
        } else {
            // The German row is the only one that gets here, which is why the number in the
            // message is fixed. A row keeping another language would need its own number.
            EXPECT_NE(std::string::npos, log.text().find("SetLanguage: New language same as last (3)\n"));
        }
        EXPECT_EQ(savefixtures::image(expected), savefixtures::image(currentBlock()));
        if (c.written) EXPECT_EQ(stored(savefixtures::image(expected)), TempNand::read(fresh.home("save.dat")));
        else EXPECT_EQ(before, TempNand::read(fresh.home("save.dat")));
        QLProfileManager::Deinit();
    }
}

TEST_F(ProfileTest, ALanguageLoadsItsTextsAndItsPuzzleBank) {
    disc.addTexts();
    // The two banks hold puzzles with different ids, 31 and 32, so the checks can tell which one
    // is loaded.
    disc.addPuzzleBank(QL_LANGUAGE_GERMAN, {{31, QL_LANGUAGE_GERMAN, 1, puzzlefixtures::wordsearch()}});
    disc.addPuzzleBank(QL_LANGUAGE_FRENCH, {{32, -1, 2, puzzlefixtures::wordsearch()}});
    QLProfileManager::Init();
    EXPECT_EQ(nullptr, QLProfile::GetPuzzlebank());

    ReportCapture log;
    // The second argument asks for a save and the third for the puzzle bank. Here the bank is
    // loaded while the saved language stays at 255.
    QLProfileManager::SetLanguage(QL_LANGUAGE_GERMAN, false, true);
    EXPECT_EQ(L_LANGUAGE_GERMAN, lText::GetLanguage());
    EXPECT_STREQ("T530", lText::Text(530));
    PuzzleBank* german = QLProfile::GetPuzzlebank();
    ASSERT_NE(nullptr, german);
    ASSERT_EQ(1, german->m_pairs.Size());
    EXPECT_EQ(31u, german->m_pairs(0).puzzleId);
    EXPECT_NE(std::string::npos, log.text().find("Loading puzzle bank: wii/puz_de.lql\n"));
    EXPECT_EQ(255, QLProfileManager::GetGlobalData()->language) << "nothing saved";

    // A preview: the texts change, the bank stays.
    const int update = QLProfileManager::GetLanguageUpdateID();
    QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, false);
    EXPECT_EQ(L_LANGUAGE_FRENCH, lText::GetLanguage());
    EXPECT_EQ(update + 1, QLProfileManager::GetLanguageUpdateID());
    EXPECT_EQ(german, QLProfile::GetPuzzlebank());

    // French is already the current language from the preview, yet asking for the bank must still
    // load it. The bank is fetched anew from here on, as the earlier pointer belongs to the German
    // one.
    QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, true);
    ASSERT_EQ(1, QLProfile::GetPuzzlebank()->m_pairs.Size());
    EXPECT_EQ(32u, QLProfile::GetPuzzlebank()->m_pairs(0).puzzleId);

    // No such language: the English texts, and a bank with nothing in it.
    log.clear();
    // The unknown number is kept as the current language although the texts fall back to English.
    // The bank is there but empty and without an open file, so GetPuzzlebank doesn't return null.
    QLProfileManager::SetLanguage(9, false, true);
    EXPECT_NE(std::string::npos,
              log.text().find("SetLanguage 9 - couldn't find matching lText language, falling through to English\n"));
    EXPECT_EQ(L_LANGUAGE_UK_ENGLISH, lText::GetLanguage());
    EXPECT_EQ(0, QLProfile::GetPuzzlebank()->m_pairs.Size());
    EXPECT_FALSE(QLProfile::GetPuzzlebank()->IsFileOpen());
    EXPECT_EQ(9, QLProfileManager::GetLanguage());
}

} // namespace
