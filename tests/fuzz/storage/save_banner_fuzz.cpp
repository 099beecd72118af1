// The banner built from the disc's pictures, whatever they hold. The input is a list of files,
// each [which: 1 byte][length: 2 bytes, little-endian][bytes], which 0 for
// "save/save_banner.tpl.bin" and 1 to 8 for "save/save_icon_0N.tpl.bin" (other values are
// skipped; a later record of a file replaces it; a length past the input's end is cut). The
// banner file written on first boot must be exactly the record that the pictures of the right
// sizes make, by the rule worked out here on its own; nothing may stay allocated.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "framework/ldialog.h"
#include "framework/lstoragemanager.h"
#include "fuzz_support.h"
#include "sdk/host.h"
#include "temp_disc.h"
#include "temp_nand.h"

using namespace Tarko_lib;

namespace {

using quorlinfuzz::expect;
using Bytes = std::vector<unsigned char>;

TempNand* s_nand = nullptr;
TempDisc* s_disc = nullptr;

class Game : public lHasSlots<> {
public:
    void OnLoad(bool success, bool, bool newSave) { m_newSave = !success && newSave; }
    bool m_newSave = false;
};
Game* s_game = nullptr;

void dropReport(const char*) {}

std::string fileOf(int which) {
    return which == 0 ? std::string("save/save_banner.tpl.bin")
                      : "save/save_icon_0" + std::to_string(which) + ".tpl.bin";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sdkhost::setReportSink(dropReport);
    static TempNand nand;
    static TempDisc disc;
    static Game game;
    s_nand = &nand;
    s_disc = &disc;
    s_game = &game;
    lStorageManager::LoadCompleteSignal.Connect(&game, &Game::OnLoad);
    StorageManagerWiiForceEnglishOnly(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The disc's pictures.
    bool present[9] = {};
    Bytes files[9];
    for (size_t at = 0; at + 3 <= size;) {
        int which = data[at];
        size_t length = (size_t)(data[at + 1] | data[at + 2] << 8);
        at += 3;
        if (length > size - at) length = size - at;
        if (which <= 8) {
            present[which] = true;
            files[which].assign(data + at, data + at + length);
        }
        at += length;
    }
    for (int which = 0; which <= 8; ++which) {
        std::string path = s_disc->root() + "/" + fileOf(which);
        remove(path.c_str());
        if (present[which]) expect(s_disc->write(fileOf(which), files[which]), "cannot write a picture");
    }
    remove(s_nand->home("save.dat").c_str());
    remove(s_nand->home("banner.bin").c_str());

    // The record they make.
    Bytes expected(61600, 0);
    memcpy(expected.data(), "WIBN", 4);
    const char* title = "QUORLIN COLLECTION";
    for (size_t i = 0; title[i]; ++i) expected[32 + 2 * i + 1] = (unsigned char)title[i];
    expected[97] = ' ';
    if (present[0] && files[0].size() == 24576) {
        int icons = 0;
        while (icons < 8 && present[icons + 1] && files[icons + 1].size() == 4608) {
            memcpy(&expected[24736 + 4608 * icons], files[icons + 1].data(), 4608);
            ++icons;
        }
        unsigned speeds = 0;
        for (int n = 0; n < icons; ++n) speeds |= 2u << (2 * n);
        expected[8] = (unsigned char)(speeds >> 8);
        expected[9] = (unsigned char)speeds;
        if (icons == 8) memcpy(&expected[160], files[0].data(), 24576);
    }

    {
        quorlinfuzz::ArenaLeakCheck leaks;
        lDialogManager::Init(nullptr, nullptr, nullptr);
        lStorageManager::Init(64, "", "");
        lStorageManager::SetAutoSave(true);
        Bytes block(64);
        s_game->m_newSave = false;
        lStorageManager::LoadData(block.data());
        expect(s_game->m_newSave, "first boot did not make a new save");
        lStorageManager::Deinit();
        lDialogManager::Deinit();
    }
    expect(TempNand::read(s_nand->home("banner.bin")) == expected, "the banner file is not the record expected");
    return 0;
}
