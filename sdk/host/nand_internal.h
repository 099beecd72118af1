// Links between the internal-storage calls (src/nand) and the host folder that holds the
// storage (host/nand_folder.cpp), and the error script they consume.
#pragma once
#include "sdk/nand.h"

namespace sdkhost::internal::nand {

constexpr size_t kHostPathMax = 4096;

// ---- The folder -------------------------------------------------------------------------------

// The storage folder the configuration asks for now: the configured one, else
// $XDG_DATA_HOME/quorlin or ~/.local/share/quorlin. False when there is none.
bool wantedRoot(char* out, size_t size);
// Makes root, its work folder and the home directory, and removes stale working copies.
// Answers a NAND_RESULT_*.
s32 prepareRoot(const char* root);
// The work folder of root, where safe copies live.
bool workFolder(const char* root, char* out, size_t size);
// Takes root for this program alone (see sdkhost::claimNandRoot), making it first when make is
// set. Answers 0, EBUSY when another program holds it, or the errno of why it cannot be taken:
// ENOENT when it does not exist and make is not set. ENOLCK: its file system takes no lock, and
// the folder is the program's as far as it can be (the next call answers 0).
int holdRoot(const char* root, bool make);

// The nearest storage result to a host errno.
s32 resultOf(int err);

// Blocks (NAND_BLOCK_SIZE each, a partly used one counting whole) of a file of size bytes.
long blocksOf(long long size);
// What root holds: blocks of its files and inodes of its files and folders (root itself not
// counted). False when the walk fails.
bool usage(const char* root, long* blocks, long* inodes);
// Free blocks and inodes of the host disk under root (inodes: LONG_MAX when the disk has no
// fixed number).
bool hostFree(const char* root, long* blocks, long* inodes);

// Writes a file's data and its folder's entry to the disk. Answer NAND_RESULT_*.
s32 syncFile(int fd);
s32 syncFolderOf(const char* path);

// Copies the file from into the new file to (mode 0600) through the work buffer. Answers a
// NAND_RESULT_*; on failure to does not exist.
s32 copyFile(const char* from, const char* to, void* buf, u32 length);

// ---- The error script -------------------------------------------------------------------------

enum class Op {
    Open,
    Read,
    Write,
    Close,
    Create,
    Delete,
    Check,
    SafeOpen,
    SafeClose,
    SafeCancel,
    HomeDir,
    ChangeDir,
    Move,
    Length
};

struct Injection {
    enum Kind { None, NotStarted, Result, Count } kind = None;
    s32 value = 0;  // Result: the result; Count: the byte count or the answer bits
};

// Takes the next step for op (loading the configured script first when it changed).
Injection takeStep(Op op);
// The quota the script set: false when it set none.
bool scriptQuota(long* blocks, long* inodes);

} // namespace sdkhost::internal::nand
