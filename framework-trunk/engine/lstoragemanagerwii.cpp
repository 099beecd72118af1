// Save storage in the console's internal storage: the state machine of requests and dialogs, the
// file operations beneath it and the banner.
#include <math.h>
#include <string.h>

#include "framework/levent.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "sdk/nand.h"
#include "sdk/os.h"
#include "sdk/sc.h"
#include "sdk/vi.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace {
bool s_bEnglishOnly = false;
} // namespace

void StorageManagerWiiForceEnglishOnly(bool englishOnly) { s_bEnglishOnly = englishOnly; }

namespace Tarko_lib {

namespace {

constexpr int MAX_FILE_SIZE = lStorageManager::MAX_FILE_SIZE;
constexpr u32 kCopyBufSize = 16384;
const char* const kSaveFile = "save.dat";
const char* const kBannerFile = "banner.bin";
// The storage's work folder, where a file is made whole before it is moved into the home
// directory.
const char* const kWorkFolder = "/tmp";
const char* const kBannerImage = "save/save_banner.tpl.bin";
const char* const kIconImage = "save/save_icon_0%d.tpl.bin";
constexpr u8 kSavePermissions = NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE;
constexpr u8 kBannerPermissions = NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE | NAND_PERM_GROUP_READ;

// The states. Requests start at a load or save state of their flow; action states run their
// step at once, dialog states wait for the dialog.
enum {
    kIdle = 0,
    // Manual flow.
    kLoad = 1,
    kLoadNoSpace = 2,
    kLoadCreating = 3,
    kLoadCreateFailed = 4,
    kLoading = 5,
    kLoadFailed = 6,
    kSave = 10,
    kSaving = 11,
    kSaveFailed = 12,
    kSaveCreating = 13,
    kSaveCreateFailed = 14,
    kSaveNoSpace = 15,
    // Automatic flow, and the problem dialogs it shares between loads and saves.
    kAutoLoad = 16,
    kNoSpaceSystem = 17,
    kNoSpaceOther = 18,
    kNoMoreSpace = 19,
    kNoMoreFiles = 20,
    kDataCorrupted = 21,
    kStorageCorrupted = 22,
    kCannotReadWrite = 23,
    kAutoCreate = 24,
    kAutoLoadFile = 26,
    kAutoSave = 28,
    kAutoSaveFile = 29,
    kAutoSaveCreate = 31,
    kConfirmMenu = 40,
};

// A dialog state's system messages (-1: none).
struct DialogRow {
    int state;
    int title;
    int body;
    int options[2];
};
const DialogRow kDialogs[] = {
    {kLoadNoSpace, 59, 60, {48, -1}},      {kSaveNoSpace, 59, 60, {48, -1}},
    {kLoadCreating, 69, 70, {-1, -1}},     {kSaveCreating, 69, 70, {-1, -1}},
    {kLoadCreateFailed, 61, 62, {48, -1}}, {kSaveCreateFailed, 61, 62, {48, -1}},
    {kLoading, 71, 72, {-1, -1}},          {kLoadFailed, 63, 64, {48, 50}},
    {kSaving, 73, 74, {-1, -1}},           {kSaveFailed, 65, 66, {48, 50}},
    {kNoSpaceSystem, 76, -1, {78, 79}},    {kNoSpaceOther, 80, -1, {81, 82}},
    {kNoMoreSpace, -1, 83, {-1, -1}},      {kNoMoreFiles, -1, 84, {-1, -1}},
    {kDataCorrupted, -1, 85, {86, 87}},    {kStorageCorrupted, -1, 88, {-1, -1}},
    {kCannotReadWrite, -1, 91, {-1, -1}},  {kConfirmMenu, 143, 144, {127, 128}},
};

bool isActionState(int state) {
    switch (state) {
    case kLoad:
    case kSave:
    case kAutoLoad:
    case kAutoCreate:
    case kAutoLoadFile:
    case kAutoSave:
    case kAutoSaveFile:
    case kAutoSaveCreate: return true;
    default: return false;
    }
}

// A message with no way on: the storage cannot be used.
bool isFatalState(int state) {
    return state == kNoMoreSpace || state == kNoMoreFiles || state == kStorageCorrupted || state == kCannotReadWrite;
}

class StorageEventHandler : public lHasSlots<> {
public:
    void OnScreen(lDialog* dialog);
    void Close(lDialog* dialog);
};

// ---- State -----------------------------------------------------------------------------------

bool s_bInit = false;
int s_storageState = kIdle;
int s_lastStorageState = kIdle;
int s_lastError = 0;
int s_dataSize = 0;
void* s_dataPtr = nullptr;
u8* s_dataLastBuf = nullptr;
// Whether s_dataLastBuf stands for what the file holds: the bytes of the last save request,
// unless that request ended without writing them (then the same bytes are saved again when
// asked). False until the first save request.
bool s_bLastBufWritten = false;
bool s_saving = false;
bool s_bAutoSave = false;
bool s_bContinueWithoutSaving = false;
bool s_bConfirmSystemMenuWarning = false;
lDialog* s_storageDialog = nullptr;
StorageEventHandler* s_eventHandler = nullptr;
// The folder the save and the banner live in: the home directory once it is the current one.
char s_homeDir[NAND_MAX_PATH] = "/";

alignas(32) u8 s_wiiRWBuf[MAX_FILE_SIZE];
alignas(32) u8 s_wiiCopyBuf[kCopyBufSize];
alignas(32) NANDBanner s_banner;
NANDFileInfo s_fileInfo;
NANDCommandBlock s_block;
volatile bool s_nandFinished = false;
volatile s32 s_nandResult = 0;

// ---- Storage operations ----------------------------------------------------------------------

void NandCallback(s32 result, NANDCommandBlock*) {
    s_nandResult = result;
    s_nandFinished = true;
}

// Starts an asynchronous call (start gets the callback and the command block) and waits for its
// result, keeping input and system events alive. A call that cannot start counts as busy.
template <class Start>
s32 WaitAsync(Start start) {
    s_nandFinished = false;
    s_nandResult = 0;
    s32 started = start(NandCallback, &s_block);
    lLogFmt("NAND Async wait\n");
    if (started != NAND_RESULT_OK) {
        lLogFmt("  Error starting async\n");
        return NAND_RESULT_BUSY;
    }
    while (!s_nandFinished) {
        OSYieldThread();
        if (lInput) lInput->Update();
        lEvent::Check();
        OSYieldThread();
    }
    lLogFmt("NAND Async complete: %d\n", (int)s_nandResult);
    return s_nandResult;
}

void WiiPrintErrMsg(int result) {
    static const struct {
        int result;
        const char* name;
    } kNames[] = {
        {NAND_RESULT_ACCESS, "NAND_RESULT_ACCESS"},
        {NAND_RESULT_ALLOC_FAILED, "NAND_RESULT_ALLOC_FAILED"},
        {NAND_RESULT_BUSY, "NAND_RESULT_BUSY"},
        {NAND_RESULT_CORRUPT, "NAND_RESULT_CORRUPT"},
        {NAND_RESULT_ECC_CRIT, "NAND_RESULT_ECC_CRIT"},
        {NAND_RESULT_EXISTS, "NAND_RESULT_EXISTS"},
        {NAND_RESULT_INVALID, "NAND_RESULT_INVALID"},
        {NAND_RESULT_MAXBLOCKS, "NAND_RESULT_MAXBLOCKS"},
        {NAND_RESULT_MAXFD, "NAND_RESULT_MAXFD"},
        {NAND_RESULT_MAXFILES, "NAND_RESULT_MAXFILES"},
        {NAND_RESULT_NOEXISTS, "NAND_RESULT_NOEXISTS"},
        {NAND_RESULT_NOTEMPTY, "NAND_RESULT_NOTEMPTY"},
        {NAND_RESULT_OPENFD, "NAND_RESULT_OPENFD"},
        {NAND_RESULT_AUTHENTICATION, "NAND_RESULT_AUTHENTICATION"},
        {NAND_RESULT_UNKNOWN, "NAND_RESULT_UNKNOWN"},
        {NAND_RESULT_FATAL_ERROR, "NAND_RESULT_FATAL_ERROR"},
    };
    for (const auto& n : kNames) {
        if (n.result == result) {
            lLogFmt("%s\n", n.name);
            return;
        }
    }
    lLogFmt("Result: %d\n", result);
}

bool Outcome(const char* tag, bool ok) {
    lLogFmt("%s: %s\n", tag, ok ? "TRUE" : "FALSE");
    return ok;
}

bool NandFindFile() {
    s32 result = NANDOpen(kSaveFile, &s_fileInfo, NAND_ACCESS_READ);
    s_lastError = result;
    if (result == NAND_RESULT_OK) NANDClose(&s_fileInfo);
    return Outcome("NANDFINDFILE", result == NAND_RESULT_OK);
}

bool NandSpace() {
    int blocks = (int)ceilf((float)(s_dataSize + (int)sizeof(NANDBanner)) / (float)NAND_BLOCK_SIZE);
    u32 answer = 0;
    s32 result = NANDCheck((u32)blocks, 2, &answer);
    s_lastError = result;
    lLogFmt("NandSpace %d: Returns %d Result %d\n", blocks, (int)result, (int)answer);
    bool ok = result == NAND_RESULT_OK && answer == 0;
    // The answer's bits say which limit was reached.
    if (result == NAND_RESULT_OK && answer != 0) s_lastError = (int)answer;
    lLogFmt("NAND CHECK RESULT %d\n", (int)answer);
    lLogFmt("NANDSPACE %d: %s\n", blocks, ok ? "TRUE" : "FALSE");
    return ok;
}

// Writes a file of the home directory whole: it is made and written in the work folder and
// moved into place in one step, so that a program stopped at any moment leaves the file as it
// was (or no file) or the new one, never a part of it. Whatever is left in the work folder on a
// failure goes. A failure's result is left in s_lastError.
bool NandWriteWhole(const char* name, u8 permissions, const void* data, u32 length) {
    char path[NAND_MAX_PATH];
    lPlatform_snprintf(path, sizeof path, "%s/%s", kWorkFolder, name);
    s32 result = NANDCreate(path, permissions, 0);
    if (result == NAND_RESULT_EXISTS) {
        // Left by an earlier attempt of this run.
        NANDDelete(path);
        result = NANDCreate(path, permissions, 0);
    }
    if (result != NAND_RESULT_OK) {
        s_lastError = result;
        return false;
    }
    result = WaitAsync([path](NANDCallback cb, NANDCommandBlock* block) {
        return NANDOpenAsync(path, &s_fileInfo, NAND_ACCESS_WRITE, cb, block);
    });
    bool ok = false;
    if (result == NAND_RESULT_OK) {
        result = WaitAsync([data, length](NANDCallback cb, NANDCommandBlock* block) {
            return NANDWriteAsync(&s_fileInfo, data, length, cb, block);
        });
        const bool written = result == (s32)length;
        if (!written) lLogFmt("WriteData: Couldn't wrote %d bytes (managed %d)\n", (int)length, (int)result);
        s32 closed = WaitAsync([](NANDCallback cb, NANDCommandBlock* block) { return NANDCloseAsync(&s_fileInfo, cb, block); });
        if (written) {
            result = closed == NAND_RESULT_OK ? NANDMove(path, s_homeDir) : closed;
            ok = result == NAND_RESULT_OK;
        }
    }
    s_lastError = result;
    if (!ok) {
        WiiPrintErrMsg(result);
        NANDDelete(path);
    }
    return ok;
}

// The file's length: the block rounded up to a multiple of 32 bytes.
u32 RoundedLength() { return ((u32)s_dataSize + 31u) & ~31u; }

// The block being saved, padded with zero bytes to its rounded length, in s_wiiRWBuf.
void FillWriteBuffer() {
    memset(s_wiiRWBuf, 0, RoundedLength());
    memcpy(s_wiiRWBuf, s_dataPtr, (size_t)s_dataSize);
}

// The save file is made with the block being saved in it, never empty: a file that is there is
// always a whole block.
bool NandCreate() {
    FillWriteBuffer();
    bool ok = NandWriteWhole(kSaveFile, kSavePermissions, s_wiiRWBuf, RoundedLength());
    return Outcome("NANDCREATE", ok);
}

bool NandLoad() {
    bool ok = false;
    s_lastError = WaitAsync([](NANDCallback cb, NANDCommandBlock* block) {
        return NANDOpenAsync(kSaveFile, &s_fileInfo, NAND_ACCESS_READ, cb, block);
    });
    if (s_lastError == NAND_RESULT_OK) {
        u32 length = RoundedLength();
        lLogFmt("ReadData: attempting to read %d bytes (%d rounded to 32b)\n", (int)length, s_dataSize);
        s_lastError = WaitAsync([length](NANDCallback cb, NANDCommandBlock* block) {
            return NANDReadAsync(&s_fileInfo, s_wiiRWBuf, length, cb, block);
        });
        // Only a whole block reaches the caller's buffer; a shorter file fails.
        if (s_lastError == (s32)length) {
            memcpy(s_dataPtr, s_wiiRWBuf, (size_t)s_dataSize);
            ok = true;
        } else {
            lLogFmt("ReadData: Couldn't read %d bytes (got %d)\n", (int)length, s_lastError);
            WiiPrintErrMsg(s_lastError);
        }
        WaitAsync([](NANDCallback cb, NANDCommandBlock* block) { return NANDCloseAsync(&s_fileInfo, cb, block); });
    }
    return Outcome("NANDLOAD", ok);
}

// Ends a safe write: the copy is committed only when everything was written, so that a failed
// or short write never replaces the file. A failed commit fails the write. Answers whether the
// file now holds the new bytes; a failure's result is left in s_lastError.
bool NandEndSafeWrite(bool written) {
    if (!written) {
        WaitAsync([](NANDCallback cb, NANDCommandBlock* block) {
            return NANDSimpleSafeCancelAsync(&s_fileInfo, cb, block);
        });
        return false;
    }
    s32 result = WaitAsync([](NANDCallback cb, NANDCommandBlock* block) {
        return NANDSimpleSafeCloseAsync(&s_fileInfo, cb, block);
    });
    if (result == NAND_RESULT_OK) return true;
    lLogFmt("WriteData: the file couldn't be committed\n");
    WiiPrintErrMsg(result);
    s_lastError = result;
    return false;
}

bool NandSave() {
    bool ok = false;
    s_lastError = WaitAsync([](NANDCallback cb, NANDCommandBlock* block) {
        return NANDSimpleSafeOpenAsync(kSaveFile, &s_fileInfo, NAND_ACCESS_RW, s_wiiCopyBuf, kCopyBufSize, cb, block);
    });
    if (s_lastError != NAND_RESULT_OK) {
        lLogFmt("ReadData: save.dat couldn't be opened\n");
        int error = s_lastError;
        WaitAsync([](NANDCallback cb, NANDCommandBlock* block) {
            return NANDSimpleSafeCancelAsync(&s_fileInfo, cb, block);
        });
        WiiPrintErrMsg(error);
        return Outcome("NANDSAVE", false);
    }
    u32 length = RoundedLength();
    FillWriteBuffer();
    u32 fileLength = 0;
    if (NANDGetLength(&s_fileInfo, &fileLength) == NAND_RESULT_OK && fileLength > length) {
        // A longer file (not one of ours) would keep its tail under the block: it is written
        // anew, whole, at the block's length.
        lLogFmt("WriteData: save.dat holds %d bytes - written anew\n", (int)fileLength);
        WaitAsync([](NANDCallback cb, NANDCommandBlock* block) {
            return NANDSimpleSafeCancelAsync(&s_fileInfo, cb, block);
        });
        return Outcome("NANDSAVE", NandWriteWhole(kSaveFile, kSavePermissions, s_wiiRWBuf, length));
    }
    lLogFmt("WriteData: attempting to write %d bytes (%d rounded to 32b)\n", (int)length, s_dataSize);
    s_lastError = WaitAsync([length](NANDCallback cb, NANDCommandBlock* block) {
        return NANDWriteAsync(&s_fileInfo, s_wiiRWBuf, length, cb, block);
    });
    bool written = s_lastError == (s32)length;
    if (!written) {
        lLogFmt("WriteData: Couldn't wrote %d bytes (managed %d)\n", (int)length, s_lastError);
        WiiPrintErrMsg(s_lastError);
    }
    ok = NandEndSafeWrite(written);
    return Outcome("NANDSAVE", ok);
}

// The banner is written whole each time, as the save is: a stopped program never leaves a part
// of it for the console's data management screen.
bool NandSaveBanner() {
    lLogFmt("Writing nand banner %d\n", (int)sizeof s_banner);
    return Outcome("NANDSAVEBANNER", NandWriteWhole(kBannerFile, kBannerPermissions, &s_banner, sizeof s_banner));
}

// ---- The banner ------------------------------------------------------------------------------

const char16_t* BannerTitle() {
    if (s_bEnglishOnly) return u"QUORLIN COLLECTION";
    switch (SCGetLanguage()) {
    case SC_LANG_GERMAN: return u"QUORLIN-SAMMLUNG";
    case SC_LANG_FRENCH: return u"COLLECTION QUORLIN";
    case SC_LANG_SPANISH: return u"COLECCIÓN QUORLIN";
    case SC_LANG_ITALIAN: return u"COLLEZIONE QUORLIN";
    default: return u"QUORLIN COLLECTION";
    }
}

enum class DiscImage { Missing, WrongSize, Good };

// Reads a disc image of exactly size bytes into dest. A file of another size is not read at all.
DiscImage ReadDiscImage(const char* path, void* dest, u32 size) {
    void* file = lPlatform_FileOpen(path, L_IO_ACCESS_READ, L_IO_OPEN_EXISTING);
    if (!file) {
        lLogFmt("failed to open %s\n", path);
        return DiscImage::Missing;
    }
    u32 length = lPlatform_FileLength(file);
    DiscImage image = DiscImage::WrongSize;
    if (length == size) {
        u8* buffer = (u8*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, length);
        u32 got = lPlatform_FileRead(file, buffer, length);
        if (got == length) {
            memcpy(dest, buffer, length);
            image = DiscImage::Good;
        } else {
            lLogFmt("failed to read %s (read %d should be %d)\n", path, (int)got, (int)length);
            image = DiscImage::Missing;
        }
        lPlatform_ReleaseFree(buffer);
    }
    lPlatform_FileClose(file);
    return image;
}

void EnterHomeAndBuildBanner() {
    char home[NAND_MAX_PATH];
    s32 result = NANDGetHomeDir(home);
    if (result != NAND_RESULT_OK) {
        lLogFmt("ERROR: GetHomeDir failed! err: %d\n", (int)result);
    } else if ((result = NANDChangeDir(home)) != NAND_RESULT_OK) {
        lLogFmt("ERROR: ChangeDir failed! err: %d\n", (int)result);
    } else {
        lPlatform_snprintf(s_homeDir, sizeof s_homeDir, "%s", home);
    }

    u16 title[NAND_BANNER_COMMENT_LENGTH + 1] = {};
    const char16_t* text = BannerTitle();
    for (int i = 0; i < NAND_BANNER_COMMENT_LENGTH && text[i]; ++i) title[i] = (u16)text[i];
    static const u16 kNoSubtitle[] = {0};
    NANDInitBanner(&s_banner, 0, title, kNoSubtitle);

    // The banner picture goes in only when it and every icon frame are good.
    static u8 picture[NAND_BANNER_TEXTURE_SIZE];
    DiscImage banner = ReadDiscImage(kBannerImage, picture, sizeof picture);
    if (banner == DiscImage::Missing) {
        lLogFmt("Error loading banner save file\n");
        return;
    }
    if (banner == DiscImage::WrongSize) {
        lLogFmt("ERROR: Banner size incorrect\n");
        return;
    }
    for (int n = 0; n < NAND_BANNER_ICON_COUNT; ++n) {
        char path[64];
        lPlatform_snprintf(path, sizeof path, kIconImage, n + 1);
        DiscImage icon = ReadDiscImage(path, s_banner.iconTexture[n], NAND_BANNER_ICON_SIZE);
        if (icon == DiscImage::Missing) {
            lLogFmt("ERROR: Icon %d NULL\n", n);
            return;
        }
        if (icon == DiscImage::WrongSize) {
            lLogFmt("ERROR: Icon %d size incorrect\n", n);
            return;
        }
        NANDSetIconSpeed(&s_banner, (u32)n, NAND_BANNER_ICON_SPEED_NORMAL);
    }
    memcpy(s_banner.bannerTexture, picture, sizeof picture);
}

// ---- The state machine -----------------------------------------------------------------------

void OpenStorageDialog();

void GoTo(int state) {
    s_storageState = state;
    OpenStorageDialog();
}

void CloseStorageDialog() {
    if (s_storageDialog && lDialogManager::IsOpen(s_storageDialog)) lDialogManager::Close(s_storageDialog);
}

// A request ends: the manager is idle before the signal, so that a request started by one of its
// slots keeps its own state. A progress dialog still shown goes.
void LoadEnds(bool success, bool corrupt, bool newSave) {
    s_storageState = kIdle;
    CloseStorageDialog();
    lStorageManager::LoadCompleteSignal(success, corrupt, newSave);
}

void SaveEnds(bool written) {
    s_saving = false;
    if (!written) s_bLastBufWritten = false;
    s_storageState = kIdle;
    CloseStorageDialog();
    lStorageManager::SaveCompleteSignal(written);
}

// Continue-without-saving is set before the load's end is told, so that the game never takes
// a failed load for a reason to write its defaults.
void GiveUpLoad() {
    s_bContinueWithoutSaving = true;
    LoadEnds(false, false, false);
}

void GiveUpSave() {
    s_bContinueWithoutSaving = true;
    SaveEnds(false);
}

void GiveUp() {
    if (s_saving) GiveUpSave();
    else GiveUpLoad();
}

[[noreturn]] void ReturnToConsoleMenu() {
    VISetBlack(TRUE);
    VIFlush();
    VIWaitForRetrace();
    OSReturnToMenu();
}

// The problem dialog for s_lastError after a failed operation; the codes an operation cannot
// give are not tested for it.
int Classify(bool noBlocksPossible, bool tooManyFilesPossible) {
    switch (s_lastError) {
    case NAND_RESULT_CORRUPT: return kStorageCorrupted;
    case NAND_RESULT_MAXBLOCKS:
        if (noBlocksPossible) return kNoMoreSpace;
        break;
    case NAND_RESULT_MAXFILES:
        if (tooManyFilesPossible) return kNoMoreFiles;
        break;
    case NAND_RESULT_ALLOC_FAILED:
    case NAND_RESULT_BUSY: return kCannotReadWrite;
    default: break;
    }
    return kDataCorrupted;
}

// The dialog for a failed space check.
int NoSpaceState() { return (s_lastError & NAND_CHECK_SYS_NOSPACE) ? kNoSpaceSystem : kNoSpaceOther; }

// Writes the banner and, for a save, the save file with the block in it; on failure answers
// the problem dialog of the automatic flow, else kIdle. The banner comes first, so that a save
// file is never there without it; a load makes no save file (it has no block to put in it: the
// first save makes the file whole), so that an empty file is never left behind.
int AutoCreate(bool withSave) {
    if (!NandSaveBanner()) return Classify(true, true);
    if (withSave && !NandCreate()) return Classify(true, true);
    return kIdle;
}

void NextState() {
    int option = s_storageDialog->m_currentOption;
    int state = s_storageState;
    switch (state) {
    case kLoad:
        if (NandFindFile()) GoTo(kLoading);
        else GoTo(NandSpace() ? kLoadCreating : kLoadNoSpace);
        break;
    case kLoadNoSpace:
    case kLoadCreateFailed: GiveUpLoad(); break;
    case kLoadCreating:
        // A load has no block to put in the file: the first save makes it, whole.
        if (!NandSaveBanner()) GoTo(kLoadCreateFailed);
        else LoadEnds(true, false, false);
        break;
    case kLoading:
        if (NandLoad()) LoadEnds(true, false, false);
        else GoTo(kLoadFailed);
        break;
    case kLoadFailed:
        // "Delete file" goes on as a load that found no file (see kDataCorrupted).
        if (option != 0) {
            GoTo(NandSpace() ? kLoadCreating : kLoadNoSpace);
        } else {
            GiveUpLoad();
        }
        break;
    case kSave: GoTo(NandFindFile() ? kSaving : kSaveCreating); break;
    case kSaving:
        if (NandSave()) SaveEnds(true);
        else GoTo(kSaveFailed);
        break;
    case kSaveFailed:
        if (option != 0) {
            GoTo(kSaveCreating);  // the new file replaces the old one (see kDataCorrupted)
        } else {
            lLogFmt("continue without saving\n");
            GiveUpSave();
        }
        break;
    case kSaveCreating:
        if (!NandSpace()) GoTo(kSaveNoSpace);
        else if (!NandSaveBanner() || !NandCreate()) GoTo(kSaveCreateFailed);
        else GoTo(kSave);
        break;
    case kSaveCreateFailed:
    case kSaveNoSpace: GiveUpSave(); break;
    case kAutoLoad:
    case kAutoSave:
        if (NandFindFile()) GoTo(state == kAutoLoad ? kAutoLoadFile : kAutoSaveFile);
        else if (NandSpace()) GoTo(state == kAutoLoad ? kAutoCreate : kAutoSaveCreate);
        else GoTo(NoSpaceState());
        break;
    case kNoSpaceSystem:
    case kNoSpaceOther:
        if (option == 0) {
            GiveUp();
        } else if (s_bConfirmSystemMenuWarning) {
            s_lastStorageState = state;
            GoTo(kConfirmMenu);
        } else {
            ReturnToConsoleMenu();
        }
        break;
    case kDataCorrupted:
        if (option != 0) {
            // "Delete file" goes on as a request that found no file, but nothing is deleted:
            // this dialog also stands for storage answers that say nothing of the file (a fatal
            // open, a failed authentication), and the new file, made whole aside, replaces the
            // old one only when it is moved over it. So a second failure, or the player going
            // on without saving, leaves the old file for the next start. A save stays a save:
            // the new file gets the block being saved (starting the load again would leave the
            // save unfinished and have the game write its defaults over the profiles it holds).
            // A load ends as a new save, whose first save replaces the file.
            if (s_saving) GoTo(kAutoSaveCreate);
            else GoTo(NandSpace() ? kAutoCreate : NoSpaceState());
        } else {
            GiveUp();
        }
        break;
    case kAutoCreate: {
        int problem = AutoCreate(false);
        if (problem != kIdle) GoTo(problem);
        else LoadEnds(false, false, true);
        break;
    }
    case kAutoLoadFile:
        if (NandLoad()) LoadEnds(true, false, false);
        else GoTo(Classify(false, false));
        break;
    case kAutoSaveFile:
        if (NandSave()) SaveEnds(true);
        else GoTo(Classify(true, true));
        break;
    case kAutoSaveCreate: {
        if (!NandSpace()) {
            GoTo(NoSpaceState());
            break;
        }
        int problem = AutoCreate(true);
        GoTo(problem != kIdle ? problem : kAutoSave);
        break;
    }
    case kConfirmMenu:
        if (option == 0) ReturnToConsoleMenu();
        GoTo(s_lastStorageState);
        break;
    default: break;  // idle and the fatal messages: nothing
    }
}

void SetText(lString& text, int id, int language) { text = id >= 0 ? lText::SystemText(id, language) : ""; }

void OpenStorageDialog() {
    // Closing a dialog with options runs the step of the state now set (the new request's, when
    // a request comes while a problem dialog is shown); the request goes on from where it left.
    CloseStorageDialog();
    int state = s_storageState;
    if (isActionState(state)) {
        NextState();
        return;
    }
    const DialogRow* row = nullptr;
    for (const DialogRow& r : kDialogs) {
        if (r.state == state) row = &r;
    }
    if (!row) return;

    int language = lText::GetLanguage();
    lDialog* d = s_storageDialog;
    SetText(d->m_title, row->title, language);
    SetText(d->m_body, row->body, language);
    d->m_optionList.Empty(0);
    d->m_optionScriptIdList.Empty(0);
    for (int id : row->options) {
        if (id >= 0) d->m_optionList.Push(lString(lText::SystemText(id, language)));
    }
    d->m_currentOption = 0;
    d->m_priority = lDialog::kPriorityStorage;
    if (language == L_LANGUAGE_NONE) {
        d->m_titleScriptId = row->title;
        d->m_bodyScriptId = row->body;
        for (int id : row->options) {
            if (id >= 0) d->m_optionScriptIdList.Push(id);
        }
    } else {
        d->m_titleScriptId = -1;
        d->m_bodyScriptId = -1;
    }
    lStorageManager::DisplayDialogSignal(d);

    // The message stays, but a save that reached it is over, unwritten: nothing waits for it.
    if (isFatalState(state) && s_saving && s_storageState == state) {
        s_saving = false;
        s_bLastBufWritten = false;
        lStorageManager::SaveCompleteSignal(false);
    }
}

void StorageEventHandler::OnScreen(lDialog* dialog) {
    if (dialog == s_storageDialog && dialog->m_optionList.Size() == 0) NextState();
}

void StorageEventHandler::Close(lDialog* dialog) {
    if (dialog == s_storageDialog && dialog->m_optionList.Size() > 0) NextState();
}

void AssertReady(const char* operation, const void* data) {
    lAssertReport(s_bInit, operation, "lstoragemanagerwii", __LINE__,
                  "!( \"lStorageManager: Not initialised\" )");
    lAssertReport(data != nullptr, operation, "lstoragemanagerwii", __LINE__,
                  "!( \"lStorageManager: No data buffer\" )");
}

} // namespace

void lStorageManager::Init(int dataSize, const char*, const char*) {
    lAssertReport(dataSize < MAX_FILE_SIZE, "Init", "lstoragemanagerwii", __LINE__, "s_dataSize < MAX_FILE_SIZE");
    lAssertReport(dataSize > 0, "Init", "lstoragemanagerwii", __LINE__, "s_dataSize > 0");
    s_dataSize = dataSize;
    s_dataLastBuf = (u8*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, (u32)dataSize);
    memset(s_dataLastBuf, 0, (size_t)dataSize);
    s_bLastBufWritten = false;
    lLogFmt("DataSize: %d\n", s_dataSize);

    EnterHomeAndBuildBanner();

    s_storageDialog = new lDialog("", "", lDialog::kPriorityOnRequest);
    s_eventHandler = new StorageEventHandler;
    lDialogManager::DialogOnScreenSignal.Connect(s_eventHandler, &StorageEventHandler::OnScreen);
    lDialogManager::DialogCloseSignal.Connect(s_eventHandler, &StorageEventHandler::Close);
    s_bInit = true;
}

void lStorageManager::Deinit() {
    if (!s_bInit) return;
    delete s_eventHandler;  // disconnects
    s_eventHandler = nullptr;
    CloseStorageDialog();
    delete s_storageDialog;
    s_storageDialog = nullptr;
    lPlatform_ReleaseFree(s_dataLastBuf);
    s_dataLastBuf = nullptr;
    s_storageState = s_lastStorageState = kIdle;
    s_lastError = 0;
    s_dataSize = 0;
    s_dataPtr = nullptr;
    s_bLastBufWritten = s_saving = s_bAutoSave = false;
    s_bContinueWithoutSaving = s_bConfirmSystemMenuWarning = false;
    lPlatform_snprintf(s_homeDir, sizeof s_homeDir, "%s", "/");
    s_bInit = false;
}

void lStorageManager::SetAutoSave(bool autoSave) { s_bAutoSave = autoSave; }

void lStorageManager::LoadData(void* buffer) {
    AssertReady("LoadData", buffer);
    // A save still waiting at a dialog is replaced, unwritten.
    if (s_saving) {
        s_saving = false;
        s_bLastBufWritten = false;
    }
    s_dataPtr = buffer;
    GoTo(s_bAutoSave ? kAutoLoad : kLoad);
}

void lStorageManager::SaveData(void* data) {
    AssertReady("SaveData", data);
    if (s_bLastBufWritten && memcmp(data, s_dataLastBuf, (size_t)s_dataSize) == 0) {
        lLogFmt("SaveData: No changes - nothing to save\n");
        return;
    }
    lLogFmt("SaveData: Saving\n");
    memcpy(s_dataLastBuf, data, (size_t)s_dataSize);
    s_bLastBufWritten = true;
    s_saving = true;
    s_dataPtr = data;
    GoTo(s_bAutoSave ? kAutoSave : kSave);
}

bool lStorageManager::IsSaving() { return s_saving; }

bool lStorageManager::IsContinueWithoutSaving() { return s_bContinueWithoutSaving; }

void lStorageManager::SetConfirmSystemMenuWarning(bool confirm) { s_bConfirmSystemMenuWarning = confirm; }

} // namespace Tarko_lib
