// Save storage: the save file and its padding, the banner built from the disc's pictures, every
// storage dialog reached through injected storage errors, first boot, the paths without room,
// continuing without saving, and a program killed while it saves.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/ldialog.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "qtools/save_banner.h"
#include "report_capture.h"
#include "sdk/nand.h"
#include "sdk/sc.h"
#include "temp_disc.h"
#include "temp_nand.h"
#include "tarko/io/lmemoryiostream.h"

using namespace Tarko_lib;

// A death-test child that leaves through exit() cannot free what the test's frames hold (the
// test framework's own objects among them), so the leak check at exit is skipped for it.
bool g_leavingChild = false;
extern "C" int __lsan_is_turned_off() { return g_leavingChild; }

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kBlockSize = 5972;  // the game's block
constexpr size_t kFileSize = 5984;

// A block that says which it is: its first four bytes are k, the rest follow from k.
Bytes block(unsigned k, size_t size = kBlockSize) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = i < 4 ? (unsigned char)(k >> (24 - 8 * i)) : (unsigned char)(k * 31 + i);
    return b;
}

// The file a block is stored as: padded with zero bytes to a multiple of 32.
Bytes stored(const Bytes& b) {
    Bytes file = b;
    file.resize((b.size() + 31) / 32 * 32, 0);
    return file;
}

// The texts of a dialog as its system message ids, "title/body/options" ("-" for none).
std::string ids(const lDialog* d) {
    std::string s = std::to_string(d->m_titleScriptId) + "/" + std::to_string(d->m_bodyScriptId) + "/";
    if (d->m_optionScriptIdList.Size() == 0) return s + "-";
    for (int i = 0; i < d->m_optionScriptIdList.Size(); ++i) s += (i ? "," : "") + std::to_string(d->m_optionScriptIdList(i));
    return s;
}

// A picture of one colour, for the banner's images.
qtools::Image picture(unsigned w, unsigned h, unsigned char shade) {
    qtools::Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = shade;
        image.pixels[i + 1] = (unsigned char)(255 - shade);
        image.pixels[i + 2] = (unsigned char)(shade / 2);
        image.pixels[i + 3] = 255;
    }
    return image;
}

// The banner's pictures on a disc: the banner and the icon frames 1 to icons.
void writeBannerImages(const TempDisc& disc, int icons = 8) {
    ASSERT_TRUE(disc.write("save/save_banner.tpl.bin", qtools::writeSaveBanner(picture(192, 64, 10))));
    for (int n = 1; n <= icons; ++n) {
        ASSERT_TRUE(disc.write("save/save_icon_0" + std::to_string(n) + ".tpl.bin",
                               qtools::writeSaveIcon(picture(48, 48, (unsigned char)(20 * n)))));
    }
}

// The entries of a host folder (0 when there is none).
int entriesIn(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int n = 0;
    while (struct dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
    return n;
}

// The storage as the game uses it: its dialogs opened with the dialog manager, its completions
// written down (with whether continue-without-saving was set when they came) and handed to a
// hook, as the game's own slots would act on them.
class StorageTest : public ::testing::Test, public lHasSlots<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(nand.ok());
        lDialogManager::Init(nullptr, nullptr, nullptr);
        lStorageManager::DisplayDialogSignal.Connect(this, &StorageTest::OnDialog);
        lStorageManager::LoadCompleteSignal.Connect(this, &StorageTest::OnLoad);
        lStorageManager::SaveCompleteSignal.Connect(this, &StorageTest::OnSave);
        StorageManagerWiiForceEnglishOnly(true);
    }
    void TearDown() override {
        lStorageManager::Deinit();
        lDialogManager::Deinit();
    }

    void init(bool autoSave = true, int size = kBlockSize) {
        lStorageManager::Init(size, "Quorlin", "Quorlin");
        lStorageManager::SetAutoSave(autoSave);
    }
    void writeImages(int icons = 8) { writeBannerImages(disc, icons); }
    void writeSave(const Bytes& bytes) { ASSERT_TRUE(TempNand::write(nand.home("save.dat"), bytes)); }
    Bytes saveFile() const { return TempNand::read(nand.home("save.dat")); }

    void OnDialog(lDialog* d) {
        add("dialog " + ids(d));
        lDialogManager::Open(d);
    }
    void OnLoad(bool success, bool corrupt, bool newSave) {
        add(std::string("load ") + (success ? "1" : "0") + (corrupt ? " 1" : " 0") + (newSave ? " 1" : " 0") +
            (lStorageManager::IsContinueWithoutSaving() ? " cws" : ""));
        if (onLoad) onLoad(success, newSave);
    }
    void OnSave(bool written) {
        add(std::string("save ") + (written ? "1" : "0") + (lStorageManager::IsContinueWithoutSaving() ? " cws" : ""));
    }
    // The player picks an option of the dialog shown, and the game closes it.
    void answer(int option) {
        lDialog* d = lDialogManager::GetActiveDialog();
        ASSERT_NE(nullptr, d);
        d->m_currentOption = option;
        lDialogManager::Close(d);
    }
    std::string take() {
        std::string all = log;
        log.clear();
        return all;
    }
    void add(const std::string& what) { log += (log.empty() ? "" : ", ") + what; }

    TempNand nand;
    TempDisc disc;
    std::string log;
    std::function<void(bool success, bool newSave)> onLoad;
};

TEST_F(StorageTest, ABlockRoundTripsPaddedWithZerosToAMultipleOf32) {
    for (int size : {64, kBlockSize, 1, 100000}) {
        TempNand fresh;
        init(true, size);
        Bytes data = block(7, (size_t)size), back((size_t)size, 0xEE);
        lStorageManager::LoadData(back.data());
        EXPECT_EQ("load 0 0 1", take()) << "first boot: a new file";
        EXPECT_EQ(Bytes((size_t)size, 0xEE), back);
        lStorageManager::SaveData(data.data());
        EXPECT_EQ("save 1", take());
        EXPECT_FALSE(lStorageManager::IsSaving());
        EXPECT_EQ(stored(data), TempNand::read(fresh.home("save.dat"))) << size;
        EXPECT_EQ(61600u, TempNand::read(fresh.home("banner.bin")).size());

        lStorageManager::Deinit();
        init(true, size);
        lStorageManager::LoadData(back.data());
        EXPECT_EQ("load 1 0 0", take());
        EXPECT_EQ(data, back) << size;
        lStorageManager::Deinit();
    }
}

TEST_F(StorageTest, AShortFileFailsToLoadAndIsNeverWrittenOverUnasked) {
    init();
    Bytes shortFile = stored(block(3));
    shortFile.pop_back();
    writeSave(shortFile);
    Bytes buffer(kBlockSize, 0x55);
    lStorageManager::LoadData(buffer.data());
    EXPECT_EQ("dialog -1/85/86,87", take()) << "data corrupted";
    EXPECT_EQ(Bytes(kBlockSize, 0x55), buffer) << "the buffer keeps what it had";

    // Continue without saving: the game learns of it before it hears of the failed load, so it
    // does not write its defaults over the file.
    answer(0);
    EXPECT_EQ("load 0 0 0 cws", take());
    EXPECT_EQ(shortFile, saveFile());
    EXPECT_FALSE(lDialogManager::IsOpen());

    // Delete file: told as a new save; the file stays until the next save replaces it, whole.
    lStorageManager::LoadData(buffer.data());
    EXPECT_EQ("dialog -1/85/86,87", take());
    answer(1);
    EXPECT_EQ("load 0 0 1 cws", take());
    EXPECT_EQ(shortFile, saveFile());
    Bytes data = block(4);
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1 cws", take());
    EXPECT_EQ(stored(data), saveFile());
}

TEST_F(StorageTest, TheBannerFileHoldsTheRecordByteForByte) {
    writeImages();
    init();
    Bytes buffer(kBlockSize);
    lStorageManager::LoadData(buffer.data());
    ASSERT_EQ("load 0 0 1", take());

    Bytes expected(61600, 0);
    const char* head = "WIBN";
    std::copy(head, head + 4, expected.begin());
    expected[8] = 0xAA;  // speed 2 for each of the eight icons
    expected[9] = 0xAA;
    const char* title = "QUORLIN COLLECTION";
    for (size_t i = 0; title[i]; ++i) expected[32 + 2 * i + 1] = (unsigned char)title[i];
    expected[96 + 1] = ' ';
    Bytes banner = qtools::writeSaveBanner(picture(192, 64, 10));
    std::copy(banner.begin(), banner.end(), expected.begin() + 160);
    for (int n = 0; n < 8; ++n) {
        Bytes icon = qtools::writeSaveIcon(picture(48, 48, (unsigned char)(20 * (n + 1))));
        std::copy(icon.begin(), icon.end(), expected.begin() + 24736 + 4608 * n);
    }
    EXPECT_EQ(expected, TempNand::read(nand.home("banner.bin")));

    // An existing banner file is written over.
    ASSERT_TRUE(TempNand::write(nand.home("banner.bin"), Bytes(10, 1)));
    ASSERT_FALSE(TempNand::exists(nand.home("save.dat"))) << "a load makes no save file";
    lStorageManager::LoadData(buffer.data());
    ASSERT_EQ("load 0 0 1", take());
    EXPECT_EQ(expected, TempNand::read(nand.home("banner.bin")));
    // "Delete file" keeps the banner.
    ASSERT_TRUE(TempNand::write(nand.home("save.dat"), Bytes(3, 0)));
    lStorageManager::LoadData(buffer.data());
    answer(1);
    EXPECT_EQ("dialog -1/85/86,87, load 0 0 1", take());
    EXPECT_EQ(expected, TempNand::read(nand.home("banner.bin")));
}

TEST_F(StorageTest, TheBannerTitleFollowsTheConsoleLanguageUnlessEnglishIsForced) {
    struct Case {
        u8 language;
        bool englishOnly;
        std::u16string title;
    } cases[] = {
        {SC_LANG_GERMAN, false, u"QUORLIN-SAMMLUNG"},    {SC_LANG_FRENCH, false, u"COLLECTION QUORLIN"},
        {SC_LANG_SPANISH, false, u"COLECCIÓN QUORLIN"},  {SC_LANG_ITALIAN, false, u"COLLEZIONE QUORLIN"},
        {SC_LANG_DUTCH, false, u"QUORLIN COLLECTION"},   {SC_LANG_JAPANESE, false, u"QUORLIN COLLECTION"},
        {SC_LANG_GERMAN, true, u"QUORLIN COLLECTION"},
    };
    u8 language = sdkhost::config().language;
    for (const Case& c : cases) {
        TempNand fresh;
        sdkhost::config().language = c.language;
        StorageManagerWiiForceEnglishOnly(c.englishOnly);
        init();
        Bytes buffer(kBlockSize);
        lStorageManager::LoadData(buffer.data());
        ASSERT_EQ("load 0 0 1", take());
        Bytes file = TempNand::read(fresh.home("banner.bin"));
        ASSERT_EQ(61600u, file.size());
        Bytes expected(64, 0);
        for (size_t i = 0; i < c.title.size(); ++i) {
            expected[2 * i] = (unsigned char)(c.title[i] >> 8);
            expected[2 * i + 1] = (unsigned char)c.title[i];
        }
        EXPECT_EQ(expected, Bytes(file.begin() + 32, file.begin() + 96)) << (int)c.language;
        lStorageManager::Deinit();
    }
    sdkhost::config().language = language;
}

TEST_F(StorageTest, MissingOrMisSizedPicturesLeaveTheBannerPartlyEmpty) {
    struct Case {
        const char* what;
        std::function<void(const TempDisc&)> damage;
        int goodIcons;
        const char* logged;
    } cases[] = {
        {"icon 4 missing", [](const TempDisc& d) { remove((d.root() + "/save/save_icon_04.tpl.bin").c_str()); }, 3,
         "ERROR: Icon 3 NULL"},
        {"icon 6 too long",
         [](const TempDisc& d) { d.write("save/save_icon_06.tpl.bin", Bytes(qtools::kSaveIconBytes + 1, 9)); }, 5,
         "ERROR: Icon 5 size incorrect"},
        {"banner too short",
         [](const TempDisc& d) { d.write("save/save_banner.tpl.bin", Bytes(qtools::kSaveBannerBytes - 32, 9)); }, 0,
         "ERROR: Banner size incorrect"},
        {"banner missing", [](const TempDisc& d) { remove((d.root() + "/save/save_banner.tpl.bin").c_str()); }, 0,
         "Error loading banner save file"},
    };
    for (const Case& c : cases) {
        TempNand fresh;
        writeImages();
        c.damage(disc);
        ReportCapture report;
        init();
        EXPECT_NE(std::string::npos, report.text().find(c.logged)) << c.what;
        Bytes buffer(kBlockSize);
        lStorageManager::LoadData(buffer.data());
        ASSERT_EQ("load 0 0 1", take());
        Bytes file = TempNand::read(fresh.home("banner.bin"));
        ASSERT_EQ(61600u, file.size());
        unsigned speeds = (unsigned)file[8] << 8 | file[9];
        EXPECT_EQ((1u << (2 * c.goodIcons)) / 3 * 2, speeds) << c.what;  // 2 in each good icon's bits
        EXPECT_EQ(Bytes(24576, 0), Bytes(file.begin() + 160, file.begin() + 24736)) << c.what;
        for (int n = 0; n < 8; ++n) {
            Bytes icon(file.begin() + 24736 + 4608 * n, file.begin() + 24736 + 4608 * (n + 1));
            bool empty = icon == Bytes(4608, 0);
            EXPECT_EQ(n >= c.goodIcons, empty) << c.what << ", icon " << n;
        }
        lStorageManager::Deinit();
    }
}

// One way to a dialog: the flow, whether a save file is there, the request, the error steps and
// how often the progress dialogs of the manual flow are seen on screen before the last dialog.
struct DialogCase {
    const char* what;
    bool autoSave;
    bool existing;
    bool save;
    const char* errors;
    int onScreen;
    const char* dialogs;
};

const DialogCase kDialogCases[] = {
    // Automatic flow.
    {"17 system memory full", true, false, false, "check 4", 0, "dialog 76/-1/78,79"},
    {"18 other limits", true, false, false, "check 8", 0, "dialog 80/-1/81,82"},
    {"18 check failed", true, false, false, "check unknown", 0, "dialog 80/-1/81,82"},
    {"19 no more space", true, true, true, "write max-blocks", 0, "dialog -1/83/-, save 0"},
    {"20 too many files", true, false, false, "create max-files", 0, "dialog -1/84/-"},
    {"20 banner: too many files", true, false, true, "create ok\ncreate max-files", 0, "dialog -1/84/-, save 0"},
    {"21 short read", true, true, false, "read 10", 0, "dialog -1/85/86,87"},
    {"21 short write", true, true, true, "write 10", 0, "dialog -1/85/86,87"},
    {"21 load: no blocks is no case", true, true, false, "read max-blocks", 0, "dialog -1/85/86,87"},
    {"22 storage corrupted", true, true, false, "open ok\nopen corrupt", 0, "dialog -1/88/-"},
    {"22 on create", true, false, false, "create corrupt", 0, "dialog -1/88/-"},
    {"23 busy", true, true, false, "open ok\nopen busy", 0, "dialog -1/91/-"},
    {"23 not started", true, true, true, "safe-open not-started", 0, "dialog -1/91/-, save 0"},
    {"23 out of memory", true, false, true, "safe-open alloc-failed", 0, "dialog -1/91/-, save 0"},
    // Manual flow.
    {"2 no space", false, false, false, "check 4", 0, "dialog 59/60/48"},
    {"3 creating", false, false, false, "", 0, "dialog 69/70/-"},
    {"3 then created", false, false, false, "", 1, "dialog 69/70/-, load 1 0 0"},
    {"4 create failed", false, false, false, "create access", 1, "dialog 69/70/-, dialog 61/62/48"},
    {"5 loading", false, true, false, "", 0, "dialog 71/72/-"},
    {"5 then loaded", false, true, false, "", 1, "dialog 71/72/-, load 1 0 0"},
    {"6 load failed", false, true, false, "read 1", 1, "dialog 71/72/-, dialog 63/64/48,50"},
    {"11 saving", false, true, true, "", 0, "dialog 73/74/-"},
    {"11 then saved", false, true, true, "", 1, "dialog 73/74/-, save 1"},
    {"12 save failed", false, true, true, "write 1", 1, "dialog 73/74/-, dialog 65/66/48,50"},
    {"13 creating", false, false, true, "", 0, "dialog 69/70/-"},
    {"13 then saving", false, false, true, "", 1, "dialog 69/70/-, dialog 73/74/-"},
    {"14 create failed", false, false, true, "create access", 1, "dialog 69/70/-, dialog 61/62/48"},
    {"15 no space", false, false, true, "check 4", 1, "dialog 69/70/-, dialog 59/60/48"},
};

TEST_F(StorageTest, EveryStorageDialogIsReachedByAnInjectedError) {
    for (const DialogCase& c : kDialogCases) {
        TempNand fresh;
        init(c.autoSave);
        Bytes old = stored(block(1)), data = block(2);
        if (c.existing) {
            ASSERT_TRUE(TempNand::write(fresh.home("save.dat"), old));
        }
        ASSERT_TRUE(sdkhost::setNandErrors(c.errors)) << c.what;
        if (c.save) lStorageManager::SaveData(data.data());
        else lStorageManager::LoadData(data.data());
        for (int i = 0; i < c.onScreen; ++i) lDialogManager::DialogOnScreenSignal(lDialogManager::GetActiveDialog());
        EXPECT_EQ(c.dialogs, take()) << c.what;
        if (c.existing && std::string(c.what).find("then") == std::string::npos) {
            EXPECT_EQ(old, TempNand::read(fresh.home("save.dat"))) << c.what << ": the file is as it was";
        }
        EXPECT_EQ(0, entriesIn(fresh.root() + "/tmp")) << c.what << ": no working copy left";
        lStorageManager::Deinit();
        lDialogManager::Deinit();
        lDialogManager::Init(nullptr, nullptr, nullptr);
    }
}

TEST_F(StorageTest, DialogsCarryTheirTextsInTheLanguageOfTheMoment) {
    lText::SetLanguage(L_LANGUAGE_UK_ENGLISH);
    init();
    writeSave(Bytes(5, 0));
    Bytes buffer(kBlockSize);
    lStorageManager::LoadData(buffer.data());
    lDialog* d = lDialogManager::GetActiveDialog();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("-1/-1/-", ids(d)) << "fixed texts: no message ids";
    EXPECT_STREQ("", d->m_title.CStr());
    EXPECT_STREQ("This data is corrupted and cannot be used.", d->m_body.CStr());
    ASSERT_EQ(2, d->m_optionList.Size());
    EXPECT_STREQ("Continue without saving/loading", d->m_optionList(0).CStr());
    EXPECT_STREQ("Delete file", d->m_optionList(1).CStr());
    EXPECT_EQ(lDialog::kPriorityStorage, d->m_priority);
    EXPECT_EQ(0, d->m_currentOption);

    // A text table without a language name sets the language back to none.
    char none[] = "NONE\r\n";
    lMemoryIOStream stream(none, sizeof none - 1, L_IO_ACCESS_READ);
    lText::Load(&stream);
    lText::Reset();
}

TEST_F(StorageTest, FirstBootCreatesTheFileAndSavesTheDefaultsFromTheLoadSlot) {
    writeImages();
    init();
    Bytes data(kBlockSize, 0), defaults = block(9);
    // The game writes its defaults when it hears of a new save, from inside its slot.
    onLoad = [&](bool success, bool newSave) {
        if (!success && newSave && !lStorageManager::IsContinueWithoutSaving()) {
            data = defaults;
            lStorageManager::SaveData(data.data());
        }
    };
    lStorageManager::LoadData(data.data());
    EXPECT_EQ("load 0 0 1, save 1", take());
    EXPECT_FALSE(lStorageManager::IsSaving());
    EXPECT_EQ(stored(defaults), saveFile());

    // The next save with changes is written; without changes nothing happens.
    data[100] ^= 1;
    lStorageManager::SaveData(data.data());
    ReportCapture report;
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1", take());
    EXPECT_NE(std::string::npos, report.text().find("SaveData: No changes - nothing to save"));
    EXPECT_EQ(stored(data), saveFile());
}

TEST_F(StorageTest, ASaveStartedInTheLoadSlotThatStopsAtADialogGoesOnWhenAnswered) {
    init();
    Bytes data(kBlockSize, 0), defaults = block(4);
    onLoad = [&](bool, bool newSave) {
        if (newSave) {
            data = defaults;
            lStorageManager::SaveData(data.data());
        }
    };
    // The first write of the block (after the banner's) is refused: the save stops at the
    // corrupted-data dialog.
    ASSERT_TRUE(sdkhost::setNandErrors("write ok\nwrite access"));
    lStorageManager::LoadData(data.data());
    EXPECT_EQ("load 0 0 1, dialog -1/85/86,87", take());
    EXPECT_TRUE(lStorageManager::IsSaving());
    EXPECT_FALSE(TempNand::exists(nand.home("save.dat"))) << "a first save that failed leaves no file";

    // Delete file: the save makes a new file and writes the block; no load is told again.
    onLoad = nullptr;
    answer(1);
    EXPECT_EQ("save 1", take());
    EXPECT_FALSE(lStorageManager::IsSaving());
    EXPECT_EQ(stored(defaults), saveFile());
}

// The first save is made whole in the work folder and moved into place: whichever step of it
// fails, there is no save file afterwards (the next boot is a first boot again), never an empty
// or a partly written one, and the work folder is empty. The banner is written before it.
TEST_F(StorageTest, AFirstSaveThatFailsAtAnyStepLeavesNoFile) {
    const struct {
        const char* step;
        const char* errors;  // the save file's step: the banner's comes first, and a look for the file before both
    } cases[] = {
        {"create", "create ok\ncreate max-files"}, {"open", "open ok 2\nopen access"},
        {"write", "write ok\nwrite 100"},          {"no room to write", "write ok\nwrite max-blocks"},
        {"close", "close ok\nclose corrupt"},      {"move", "move ok\nmove access"},
    };
    for (const auto& c : cases) {
        TempNand fresh;
        init();
        ASSERT_TRUE(sdkhost::setNandErrors(c.errors)) << c.step;
        Bytes data = block(6);
        lStorageManager::SaveData(data.data());
        EXPECT_EQ(0u, take().find("dialog ")) << c.step << ": a storage dialog";
        EXPECT_FALSE(TempNand::exists(fresh.home("save.dat"))) << c.step;
        EXPECT_EQ(61600u, TempNand::read(fresh.home("banner.bin")).size()) << c.step;
        EXPECT_EQ(0, entriesIn(fresh.root() + "/tmp")) << c.step;
        lStorageManager::Deinit();
        lDialogManager::Deinit();
        lDialogManager::Init(nullptr, nullptr, nullptr);
    }
}

// A save file longer than the block (not one this game wrote) loads, the block being its start,
// and is left as it is; the next save writes it anew at the block's length.
TEST_F(StorageTest, ASaveFileLongerThanTheBlockIsWrittenAnewAtItsLength) {
    init();
    Bytes old = stored(block(1));
    Bytes file = old;
    file.insert(file.end(), 1000, 0x77);
    writeSave(file);
    Bytes loaded(kBlockSize);
    lStorageManager::LoadData(loaded.data());
    EXPECT_EQ("load 1 0 0", take());
    EXPECT_EQ(block(1), loaded);
    EXPECT_EQ(file, saveFile()) << "a load writes nothing";

    Bytes data = block(2);
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1", take());
    EXPECT_EQ(stored(data), saveFile());
    EXPECT_EQ(0, entriesIn(nand.root() + "/tmp"));
    data[5] ^= 1;
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1", take());
    EXPECT_EQ(stored(data), saveFile());
}

TEST_F(StorageTest, AFailedSaveIsWrittenWhenAskedAgainWithTheSameBytes) {
    init();
    Bytes old = stored(block(1)), data = block(2);
    writeSave(old);
    // A fatal message ends the save: nothing waits for it.
    ASSERT_TRUE(sdkhost::setNandErrors("write max-blocks"));
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("dialog -1/83/-, save 0", take());
    EXPECT_FALSE(lStorageManager::IsSaving());
    EXPECT_FALSE(lStorageManager::IsContinueWithoutSaving());
    EXPECT_EQ(old, saveFile());

    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1", take());
    EXPECT_EQ(stored(data), saveFile());

    // After continuing without saving the manager still writes what it is asked to.
    ASSERT_TRUE(sdkhost::setNandErrors("write 3"));
    data[0] ^= 0xFF;
    lStorageManager::SaveData(data.data());
    answer(0);
    EXPECT_EQ("dialog -1/85/86,87, save 0 cws", take());
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1 cws", take());
    EXPECT_EQ(stored(data), saveFile());
}

TEST_F(StorageTest, WithoutRoomTheFirstBootOffersToGoOnWithoutSaving) {
    struct Case {
        long blocks, inodes;
        const char* dialog;
    } cases[] = {
        {4, -1, "dialog 76/-1/78,79"},  // save and banner need 5 blocks
        {-1, 5, "dialog 80/-1/81,82"},  // and 2 inodes; the folders take 4
    };
    for (const Case& c : cases) {
        TempNand fresh;
        sdkhost::setNandQuota(c.blocks, c.inodes);
        init();
        Bytes data(kBlockSize);
        lStorageManager::LoadData(data.data());
        EXPECT_EQ(c.dialog, take());
        answer(0);
        EXPECT_EQ("load 0 0 0 cws", take());
        EXPECT_FALSE(TempNand::exists(fresh.home("save.dat")));
        lStorageManager::Deinit();
    }
}

// The damaged-data dialog also stands for storage answers it cannot tell apart (a fatal open, a
// failed authentication), with the file whole. "Delete file" gives way to a new file made whole
// aside: the old one stays until that file is moved over it, so no second failure and no answer
// of the player's leaves no save, and the next start loads what is there.
TEST_F(StorageTest, DeleteFileKeepsTheOldFileUntilANewOneIsMovedOverIt) {
    struct Case {
        const char* what;
        bool save;                 // a save of block 2, else a load
        const char* errors;        // the failure that brings the dialog, then what fails after it
        std::vector<int> answers;  // after "Delete file", to the dialogs that follow
        const char* after;         // what "Delete file" and those answers lead to
        bool replaced;             // the file holds block 2
    } cases[] = {
        {"fatal open, then no space", true, "safe-open fatal\ncheck 4", {0}, "dialog 76/-1/78,79, save 0 cws", false},
        {"authentication, then no space", true, "write authentication\ncheck 8", {0}, "dialog 80/-1/81,82, save 0 cws",
         false},
        {"no room for the banner", true, "safe-open fatal\ncreate max-blocks", {}, "dialog -1/83/-, save 0", false},
        {"no room for the new file", true, "safe-open fatal\ncreate ok\ncreate max-files", {}, "dialog -1/84/-, save 0",
         false},
        {"the new file written short", true, "safe-open fatal\nwrite ok\nwrite 10", {0},
         "dialog -1/85/86,87, save 0 cws", false},
        {"the new file not moved, then deleted again", true, "write authentication\nmove ok\nmove access", {1},
         "dialog -1/85/86,87, save 1", true},
        {"nothing fails after it", true, "safe-open fatal", {}, "save 1", true},
        {"a load: fatal open, then no space", false, "open ok\nopen fatal\ncheck 4", {0},
         "dialog 76/-1/78,79, load 0 0 0 cws", false},
        {"a load: nothing fails after it", false, "open ok\nopen fatal", {}, "load 0 0 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempNand fresh;
        init();
        const Bytes old = stored(block(1));
        ASSERT_TRUE(TempNand::write(fresh.home("save.dat"), old));
        ASSERT_TRUE(sdkhost::setNandErrors(c.errors));
        Bytes data = block(2);
        if (c.save) lStorageManager::SaveData(data.data());
        else lStorageManager::LoadData(data.data());
        ASSERT_EQ("dialog -1/85/86,87", take());
        answer(1);
        for (int option : c.answers) answer(option);
        EXPECT_EQ(c.after, take());
        EXPECT_EQ(c.replaced ? stored(block(2)) : old, TempNand::read(fresh.home("save.dat")));
        EXPECT_EQ(0, entriesIn(fresh.root() + "/tmp")) << "no working copy left";

        // The next start loads it.
        lStorageManager::Deinit();
        lDialogManager::Deinit();
        lDialogManager::Init(nullptr, nullptr, nullptr);
        init();
        Bytes loaded(kBlockSize);
        lStorageManager::LoadData(loaded.data());
        EXPECT_EQ("load 1 0 0", take());
        EXPECT_EQ(block(c.replaced ? 2 : 1), loaded);
        lStorageManager::Deinit();
    }
}

TEST_F(StorageTest, ASaveThatFindsNoRoomForItsCopyKeepsTheOldFile) {
    init();
    Bytes old = stored(block(1)), data = block(2);
    writeSave(old);
    // The storage is full to the last block (the file's one): the working copy cannot be made.
    sdkhost::setNandQuota(1, -1);
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("dialog -1/83/-, save 0", take());
    EXPECT_EQ(old, saveFile());
    sdkhost::setNandQuota(-1, -1);
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1", take());
}

TEST_F(StorageTest, ReturningToTheConsoleMenuAsksFirstOnceConfirmationIsOn) {
    ASSERT_TRUE(sdkhost::setNandErrors("check 4 2"));
    init();
    Bytes data(kBlockSize);
    EXPECT_EXIT(
        {
            g_leavingChild = true;
            lStorageManager::LoadData(data.data());
            answer(1);
        },
        ::testing::ExitedWithCode(0), "");

    lStorageManager::SetConfirmSystemMenuWarning(true);
    lStorageManager::LoadData(data.data());
    answer(1);
    EXPECT_EQ("dialog 76/-1/78,79, dialog 143/144/127,128", take());
    answer(1);  // NO: the same question again
    EXPECT_EQ("dialog 76/-1/78,79", take());
    answer(1);
    EXPECT_EQ("dialog 143/144/127,128", take());
    EXPECT_EXIT(
        {
            g_leavingChild = true;
            answer(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StorageTest, ARequestMadeWhileAProblemDialogIsShownTakesOver) {
    init();
    writeSave(Bytes(7, 0));
    Bytes loaded(kBlockSize), data = block(5);
    lStorageManager::LoadData(loaded.data());
    EXPECT_EQ("dialog -1/85/86,87", take());
    // The save replaces the pending load: its dialog closes (running the save at once).
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("save 1", take());
    EXPECT_FALSE(lDialogManager::IsOpen());
    EXPECT_EQ(stored(data), saveFile());

    // A load replacing a save that waits at a dialog leaves nothing saving.
    ASSERT_TRUE(sdkhost::setNandErrors("write 1"));
    data[9] ^= 1;
    lStorageManager::SaveData(data.data());
    EXPECT_EQ("dialog -1/85/86,87", take());
    lStorageManager::LoadData(loaded.data());
    EXPECT_EQ("load 1 0 0", take());
    EXPECT_FALSE(lStorageManager::IsSaving());
    EXPECT_EQ(block(5), loaded) << "the last block written";
}

TEST(StorageInit, ABlockOfTheLargestFileSizeIsRefused) {
    EXPECT_DEATH(lStorageManager::Init(lStorageManager::MAX_FILE_SIZE, "", ""), "s_dataSize < MAX_FILE_SIZE");
}

// A child's word to its parent that it got so far: the kill tests time some kills from there, not
// from the fork, since on a busy machine a child may not have run at all a few milliseconds in.
class ProgressPipe {
public:
    ProgressPipe() {
        if (pipe(m_fds) != 0) m_fds[0] = m_fds[1] = -1;
    }
    ~ProgressPipe() {
        for (int fd : m_fds)
            if (fd >= 0) close(fd);
    }
    ProgressPipe(const ProgressPipe&) = delete;
    ProgressPipe& operator=(const ProgressPipe&) = delete;
    // In the child.
    void tell() const {
        const char done = 1;
        (void)!write(m_fds[1], &done, 1);
    }
    // In the parent: false when the child ended without telling.
    bool await() {
        close(m_fds[1]);
        m_fds[1] = -1;
        char done = 0;
        return read(m_fds[0], &done, 1) == 1;
    }

private:
    int m_fds[2];
};

// A program killed at any moment of its saves leaves the file it had or the one it was writing,
// whole, never a mixture or a part.
TEST(StorageCrash, AProgramKilledWhileSavingLeavesTheOldOrTheNewBlock) {
    TempNand nand;
    ASSERT_TRUE(nand.ok());
    char home[NAND_MAX_PATH];
    ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
    ASSERT_TRUE(TempNand::write(nand.home("save.dat"), stored(block(0))));

    std::mt19937 random(12345);
    int kept = 0, replaced = 0;
    unsigned next = 1;
    for (int round = 0; round < 300; ++round) {
        unsigned first = next;
        next += 1000;
        ProgressPipe progress;
        pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            // Saves block after block until it is killed, saying when the first save is done.
            sdkhost::setReportSink([](const char*) {});
            lDialogManager::Init(nullptr, nullptr, nullptr);
            lStorageManager::Init(kBlockSize, "", "");
            lStorageManager::SetAutoSave(true);
            for (unsigned k = first; k < first + 1000; ++k) {
                Bytes data = block(k);
                lStorageManager::SaveData(data.data());
                if (k == first) progress.tell();
            }
            _exit(0);
        }
        // Half the kills within 3 ms of the start (most before the first save is done), half
        // within 3 ms after the first save is done (among later ones): both kinds happen however
        // busy the machine is.
        if (round % 2) {
            ASSERT_TRUE(progress.await());
        }
        usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));

        Bytes file = TempNand::read(nand.home("save.dat"));
        ASSERT_EQ(kFileSize, file.size()) << "round " << round;
        unsigned k = (unsigned)file[0] << 24 | file[1] << 16 | file[2] << 8 | file[3];
        ASSERT_EQ(stored(block(k)), file) << "round " << round << ": a damaged block";
        ASSERT_TRUE(k < first + 1000) << "round " << round;
        (k >= first ? replaced : kept)++;
    }
    // Kills landed before any save and in the middle of saving.
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);

    // Working copies the killed programs left go when the storage is next taken into use.
    {
        TempNand other;
        ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
    }
    snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", nand.root().c_str());
    ASSERT_EQ(NAND_RESULT_OK, NANDGetHomeDir(home));
    EXPECT_TRUE(TempNand::exists(nand.host("/tmp")));
    EXPECT_EQ(0, entriesIn(nand.host("/tmp")));
}

// The game's first boot as the storage sees it: a load that finds no file, and the game's save of
// its defaults from the load's slot.
class FirstBoot : public lHasSlots<> {
public:
    explicit FirstBoot(const Bytes& defaults) : m_defaults(defaults), m_data(defaults.size()) {}
    void OnLoad(bool success, bool, bool newSave) {
        m_loads += std::string(success ? "1" : "0") + (newSave ? "1" : "0") + " ";
        if (success || !newSave) return;
        m_data = m_defaults;
        lStorageManager::SaveData(m_data.data());
    }
    void Boot(const std::string& storage) {
        snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", storage.c_str());
        lStorageManager::Init(kBlockSize, "", "");
        lStorageManager::SetAutoSave(true);
        lStorageManager::LoadData(m_data.data());
        lStorageManager::Deinit();
    }

    Bytes m_defaults, m_data;
    std::string m_loads;
};

// A first boot killed at any moment leaves no save file, or a whole one with its banner: the next
// boot loads it, or is a first boot again; it never finds damaged data. A child boots fresh
// storage folders one after the other until it is killed at a random moment. The kills are
// QUORLIN_FIRST_BOOT_KILLS (100 unless set), at moments drawn from a fixed seed.
TEST(StorageCrash, AFirstBootKilledAnywhereLeavesNoSaveFileOrAWholeOne) {
    const char* kills = getenv("QUORLIN_FIRST_BOOT_KILLS");
    const int rounds = kills && *kills ? atoi(kills) : 100;
    ASSERT_GT(rounds, 0);
    TempDisc disc;
    writeBannerImages(disc);
    TempDir base("quorlin-boots");
    ASSERT_TRUE(base.ok());
    char previous[sizeof sdkhost::config().storageDir];
    snprintf(previous, sizeof previous, "%s", sdkhost::config().storageDir);
    lDialogManager::Init(nullptr, nullptr, nullptr);
    FirstBoot game(block(77));
    lStorageManager::LoadCompleteSignal.Connect(&game, &FirstBoot::OnLoad);

    // What a first boot leaves when nothing stops it, and how long one takes here: the kills
    // land within the first three boots of the child.
    const auto start = std::chrono::steady_clock::now();
    game.Boot(base / "whole");
    const long bootMicros = (long)std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start).count();
    const Bytes banner = TempNand::read(base / "whole" NAND_HOME_DIR "/banner.bin");
    ASSERT_EQ(61600u, banner.size());
    ASSERT_EQ(stored(game.m_defaults), TempNand::read(base / "whole" NAND_HOME_DIR "/save.dat"));

    std::mt19937 random(31337);
    int unfinished = 0, whole = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string folder = base / std::to_string(round);
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        ProgressPipe progress;
        pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            sdkhost::setReportSink([](const char*) {});
            for (int boot = 0; boot < 10000; ++boot) {
                game.Boot(folder + "/" + std::to_string(boot));
                if (boot == 0) progress.tell();
            }
            _exit(0);
        }
        // Every other kill comes after the first boot is done, so that whole boots are among
        // them however busy the machine is.
        if (round % 2) {
            ASSERT_TRUE(progress.await());
        }
        usleep(std::uniform_int_distribution<unsigned>(0, (unsigned)(3 * bootMicros + 500))(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));

        // Every boot the child began: the last one is the one the kill stopped.
        const int boots = entriesIn(folder);
        for (int boot = 0; boot < boots; ++boot) {
            const std::string home = folder + "/" + std::to_string(boot) + NAND_HOME_DIR;
            const bool saved = TempNand::exists(home + "/save.dat");
            SCOPED_TRACE("round " + std::to_string(round) + ", boot " + std::to_string(boot));
            if (saved) {
                ASSERT_EQ(stored(game.m_defaults), TempNand::read(home + "/save.dat"));
            }
            if (saved || TempNand::exists(home + "/banner.bin")) {
                ASSERT_EQ(banner, TempNand::read(home + "/banner.bin"));
            }
            if (boot < boots - 1) {
                ASSERT_TRUE(saved) << "a boot that ran to its end";
            }
            (saved ? whole : unfinished)++;
        }
        // The next boot of the storage the kill stopped in: what is there loads.
        if (boots > 0) {
            const std::string last = folder + "/" + std::to_string(boots - 1);
            const bool saved = TempNand::exists(last + NAND_HOME_DIR "/save.dat");
            game.m_loads.clear();
            game.Boot(last);
            EXPECT_EQ(saved ? "10 " : "01 ", game.m_loads) << "round " << round;
            EXPECT_EQ(stored(game.m_defaults), TempNand::read(last + NAND_HOME_DIR "/save.dat"));
            EXPECT_EQ(0, entriesIn(last + "/tmp")) << "round " << round;
        }
        TempDir::removeAll(folder);
    }
    // Kills landed in the middle of boots, and boots ran to their end.
    EXPECT_GT(unfinished, 0);
    EXPECT_GT(whole, 0);
    lStorageManager::LoadCompleteSignal.Disconnect(&game, &FirstBoot::OnLoad);
    lDialogManager::Deinit();
    snprintf(sdkhost::config().storageDir, sizeof sdkhost::config().storageDir, "%s", previous);
}

} // namespace
