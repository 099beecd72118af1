// The save file as loaded, whatever it holds. A file of at least the block's rounded length
// loads: the block is its first bytes. A shorter one is refused with the corrupted-data dialog,
// and the block is left as it was. Nothing is written, and nothing stays allocated.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "framework/ldialog.h"
#include "framework/lstoragemanager.h"
#include "fuzz_support.h"
#include "sdk/host.h"
#include "temp_nand.h"

using namespace Tarko_lib;

namespace {

using quorlinfuzz::expect;

constexpr int kBlock = 5972;
constexpr size_t kRounded = 5984;

TempNand* s_nand = nullptr;

class Game : public lHasSlots<> {
public:
    void OnDialog(lDialog* d) {
        m_dialog = d;
        lDialogManager::Open(d);
    }
    void OnLoad(bool success, bool, bool newSave) {
        ++m_loads;
        m_success = success;
        m_newSave = newSave;
    }
    lDialog* m_dialog = nullptr;
    int m_loads = 0;
    bool m_success = false, m_newSave = false;
};
Game* s_game = nullptr;

void dropReport(const char*) {}

// Loads file as the save into a block of 0xA5 bytes; answers the block.
std::vector<unsigned char> load(const uint8_t* file, size_t size) {
    std::vector<unsigned char> bytes(file, file + size);
    expect(TempNand::write(s_nand->home("save.dat"), bytes), "cannot write the save file");
    std::vector<unsigned char> block(kBlock, 0xA5);
    s_game->m_dialog = nullptr;
    s_game->m_loads = 0;
    lStorageManager::LoadData(block.data());
    if (s_game->m_dialog) {
        // Continue without saving.
        expect(s_game->m_dialog->m_bodyScriptId == 85, "not the corrupted-data dialog");
        s_game->m_dialog->m_currentOption = 0;
        lDialogManager::Close(s_game->m_dialog);
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static TempNand nand;
    s_nand = &nand;
    static Game game;
    s_game = &game;
    lDialogManager::Init(nullptr, nullptr, nullptr);
    lStorageManager::DisplayDialogSignal.Connect(&game, &Game::OnDialog);
    lStorageManager::LoadCompleteSignal.Connect(&game, &Game::OnLoad);
    lStorageManager::Init(kBlock, "", "");
    lStorageManager::SetAutoSave(true);
    // The first refusal fills the storage dialog for good.
    uint8_t none = 0;
    load(&none, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorlinfuzz::ArenaLeakCheck leaks;
    std::vector<unsigned char> block = load(data, size);
    expect(s_game->m_loads == 1, "a load that did not end once");
    expect(!s_game->m_newSave, "a load told as a new save");
    if (size >= kRounded) {
        expect(s_game->m_success, "a whole file was refused");
        expect(memcmp(block.data(), data, kBlock) == 0, "the block is not the file's start");
    } else {
        expect(!s_game->m_success, "a short file loaded");
        expect(block == std::vector<unsigned char>(kBlock, 0xA5), "a refused file changed the block");
    }
    std::vector<unsigned char> after = TempNand::read(s_nand->home("save.dat"));
    expect(after.size() == size && (size == 0 || memcmp(after.data(), data, size) == 0), "the load wrote the file");
    return 0;
}
