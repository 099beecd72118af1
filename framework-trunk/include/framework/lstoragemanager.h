// Save storage: one block of the game's data kept in "save.dat" in the title's home directory of
// the console's internal storage, with the banner file "banner.bin" that the console's data
// management screen shows.
//
// The game hands over a buffer and its size. LoadData reads the file into the buffer (writing
// the banner when there is no file); SaveData writes the buffer, making the file when there is
// none, when its bytes differ
// from those of the last save that was written. Every problem the storage reports leads to one
// of a fixed set of dialogs, with texts from the system messages, raised through
// DisplayDialogSignal for the game to open with lDialogManager; the player's answer (the dialog's
// m_currentOption when the game closes it) decides what happens next. A request runs to its end
// inside the call that starts it, or inside the dialog manager's close notification when it
// stopped at a dialog; its end is told by LoadCompleteSignal or SaveCompleteSignal. Storage
// operations wait on the main thread, keeping the input system and lEvent::Check running.
//
// Automatic flow (SetAutoSave(true), the game's): a load that finds no file writes the banner
// and reports (false, false, true); a save that finds none makes it. The manual flow shows
// progress dialogs that go on when the game's dialog renderer raises DialogOnScreenSignal for
// them.
//
// Every file is written whole: a new one (the banner, a first save, a save over a file longer
// than the block) is made in the storage's work folder and moved into place, a save over the
// file works on a safe copy. A program stopped at any moment so leaves no save file or a whole
// one, never an empty or a partly written file.
#pragma once
#include "framework/ldialog.h"
#include "framework/lsigslot.h"

// Shows the English title on the save banner whatever the console's language. Called once
// before lStorageManager::Init.
void StorageManagerWiiForceEnglishOnly(bool englishOnly);

namespace Tarko_lib {

class lStorageManager {
public:
    // The largest block the storage keeps is one byte less.
    static constexpr int MAX_FILE_SIZE = 102400;

    // Takes the block's size (1 to MAX_FILE_SIZE - 1, asserted), makes the home directory
    // current, builds the banner from the disc's images ("save/save_banner.tpl.bin" and
    // "save/save_icon_01.tpl.bin" to "_08") and connects to the dialog manager. The two names are
    // not used.
    static void Init(int dataSize, const char* name, const char* title);
    // Undoes Init: disconnects, closes the storage dialog and forgets every request and choice.
    static void Deinit();

    static void SetAutoSave(bool autoSave);
    // Starts a load into buffer (which must stay valid until the load ends). The buffer changes
    // only when the whole file was read.
    static void LoadData(void* buffer);
    // Starts a save of the block at data, unless its bytes are those of the last save that was
    // written ("SaveData: No changes - nothing to save").
    static void SaveData(void* data);
    // True from a save that found changes until that save ends (a fatal storage message ends it).
    static bool IsSaving();
    // True for the rest of the run once the player chose to go on without saving.
    static bool IsContinueWithoutSaving();
    // When set, choosing to return to the console's menu asks for confirmation first.
    static void SetConfirmSystemMenuWarning(bool confirm);

    // The storage dialog to show, each time its state changes.
    static inline lSignal1<lDialog*> DisplayDialogSignal;
    // (success, corrupt, newSave): (true, false, false) the block was loaded (or, in the manual
    // flow, there was no file, or the player chose "Delete file", and the banner was written);
    // (false, false, true) the banner was written and the buffer is untouched: there was no file,
    // or the player chose "Delete file" after a failed load. "Delete file" deletes nothing: the
    // old file stays, and the next save writes the block over it (or, should that fail and the
    // player choose "Delete file" again, a new file made whole aside is moved over it), so a start
    // before that finds the old file again; (false, false, false) nothing was loaded and the
    // player goes on without saving.
    static inline lSignal3<bool, bool, bool> LoadCompleteSignal;
    // True when the block was written.
    static inline lSignal1<bool> SaveCompleteSignal;
};

} // namespace Tarko_lib
