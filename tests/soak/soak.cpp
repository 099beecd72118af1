// soak: the whole game on the sample disc, headless, under random input for a number of frames.
//   soak --frames N --seed S [--equal-blocks] [--census] [--cost] [--verbose]
// It runs the program's own start-up, main loop and exit (MainStartUp, MainLoopPass, MainExit,
// as quorlin does) on a storage folder made fresh under the temporary directory, and writes the
// remote's input a few frames at a time, as an input script, from what it sees on screen: so its
// random presses never choose the home menu's ways out of the program, and it can always find its
// way back to the front end. After the boot (a new profile ZUMBRELK, whose PLUS completes the
// puzzle on screen) it plays rounds until N frames have been shown: each round enters the next
// mode (Simply Puzzle, Tournament, Quick Blast, Fast and Fun, Head to Head) by a scripted
// prefix, then random pointer moves, presses and drags, PLUS, the pad's keys and HOME (the home
// menu closed with B), then goes back to the main menu, where it prints the tracked allocator's
// live blocks. It fails (status 1) when
// - it cannot get back to the main menu;
// - the save left at the end is not whole or does not pass the game's own load checks unchanged;
// - with --equal-blocks, the live blocks at the main menu differ between rounds from the second
//   round on (the first round loads what the front end keeps for good). Not asked for by default:
//   the backdrop's drifting icons come and go at random, and each mode keeps its last puzzle
//   screen until it deals the next, so the count moves by up to about a hundred blocks;
// and the program's own checks (a fatal assertion aborts it) and, in a sanitizer build, ASan,
// UBSan and LeakSanitizer at exit fail it too. The last line it prints is the hash of the last
// frame shown: two runs with one seed end on the same one. --cost adds a table of each screen's
// cost (see Pass); --census a census of the blocks live at the end (see ShowCensus); --verbose
// echoes the game's log.
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "qlcrosswordui.h"
#include "qlcrosswordwidget.h"
#include "qlfitwordui.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qlmain.h"
#include "qlmode.h"
#include "qlsavedata.h"
#include "qlsudokuui.h"
#include "qlwordsearchui.h"
#include "script_frames.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/mem.h"
#include "sdk/os.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "temp_nand.h"
#include "ui/lui.h"

using namespace Tarko_lib;

namespace {

QLMainState g_state;
bool g_verbose = false;
bool g_finished = false;  // main got to its end: any other exit is the program leaving by itself

// The last part of the game's log, shown when the soak fails. A fixed buffer, so that keeping
// it allocates nothing the live-block counts would see.
char g_log[64 * 1024];
size_t g_logEnd = 0;

void KeepLog(const char* text) {
    if (g_verbose) fputs(text, stderr);
    const size_t n = strlen(text);
    if (n >= sizeof g_log) return;
    if (g_logEnd + n >= sizeof g_log) {
        const size_t keep = sizeof g_log / 2;
        memmove(g_log, g_log + g_logEnd - keep, keep);
        g_logEnd = keep;
    }
    memcpy(g_log + g_logEnd, text, n);
    g_logEnd += n;
}

void ShowLog() {
    fprintf(stderr, "---- the end of the game's log ----\n%.*s---- end ----\n", (int)g_logEnd, g_log);
}

void OnPanic(const char*, int, const char*) { ShowLog(); }

void LeftByItself() {
    if (g_finished) return;
    fprintf(stderr, "soak: the program ended by itself\n");
    ShowLog();
    _exit(1);
}

// The sizes of the tracked allocator's live blocks, sorted, into sizes (at most kMaxBlocks);
// answers how many blocks are live. Kept in static arrays: the count must not see itself.
constexpr int kMaxBlocks = 1 << 18;
int LiveBlockSizes(u32 (&sizes)[kMaxBlocks]) {
    int total = 0;
    for (const lMemBlockHeader* block = s_memHead; block; block = block->next) {
        if (total < kMaxBlocks) sizes[total] = block->size;
        ++total;
    }
    std::sort(sizes, sizes + std::min(total, kMaxBlocks));
    return total;
}

// Prints the block sizes one list has more of than the other.
void ShowDifference(const u32* now, int numNow, const u32* before, int numBefore) {
    std::vector<u32> more, fewer;
    std::set_difference(now, now + numNow, before, before + numBefore, std::back_inserter(more));
    std::set_difference(before, before + numBefore, now, now + numNow, std::back_inserter(fewer));
    for (u32 size : more) fprintf(stderr, "soak: a block of %u bytes more\n", size);
    for (u32 size : fewer) fprintf(stderr, "soak: a block of %u bytes fewer\n", size);
}

// --census: where the blocks live at the end were made. A leak, or a list that grows without
// bound, keeps blocks from every round it ran in; a cache that replaces what it holds keeps
// only the latest. So the census counts the live blocks by the round that made them, and names
// those made early in the run after the warm-up, which a bounded program lets go of sooner or
// later: by type where the block starts with a vtable, else by size.
constexpr int kMaxRounds = 1 << 16;
u32 g_roundEnd[kMaxRounds];  // the allocator's next ordinal at each main-menu visit; 0: the boot's
int g_numRounds = 0;         // visits recorded

// The round that made the block of that ordinal: 0 for start-up and the boot, n for round n.
int RoundOf(u32 ordinal) {
    return (int)(std::upper_bound(g_roundEnd, g_roundEnd + g_numRounds, ordinal) - g_roundEnd);
}

// The dynamic type of the object that starts the block, or its size. A word counts as a vtable
// pointer only when it lies inside a vtable symbol (the soak exports its symbols for this).
std::string KindOf(const void* firstWord, u32 size) {
    Dl_info info;
    const ElfW(Sym)* symbol = nullptr;
    if (size >= sizeof(void*) && dladdr1(firstWord, &info, (void**)&symbol, RTLD_DL_SYMENT) && info.dli_sname &&
        symbol && strncmp(info.dli_sname, "_ZTV", 4) == 0 &&
        (const char*)firstWord < (const char*)info.dli_saddr + symbol->st_size) {
        int status = 0;
        char* type = abi::__cxa_demangle(info.dli_sname + 4, nullptr, nullptr, &status);
        std::string name = status == 0 && type ? type : info.dli_sname;
        free(type);
        return name + " (" + std::to_string(size) + " bytes)";
    }
    return std::to_string(size) + " bytes";
}

void ShowCensus(int warmUp) {
    struct Block {
        const void* firstWord;
        u32 size, ordinal;
    };
    // Taken whole before anything is printed: the report allocates, and must not see itself.
    static Block blocks[kMaxBlocks];
    int total = 0;
    for (const lMemBlockHeader* block = s_memHead; block && total < kMaxBlocks; block = block->next) {
        const void* firstWord = nullptr;
        if (block->size >= sizeof firstWord) memcpy(&firstWord, block + 1, sizeof firstWord);
        blocks[total++] = {firstWord, block->size, block->ordinal};
    }
    const int lastRound = g_numRounds - 1;
    std::map<int, int> byRound;
    for (int i = 0; i < total; ++i) ++byRound[RoundOf(blocks[i].ordinal)];
    fprintf(stderr, "soak: census: %d blocks live at the end, by the round that made them:", total);
    for (auto [round, count] : byRound) {
        if (round == 0) fprintf(stderr, " start-up %d", count);
        else fprintf(stderr, ", %d: %d", round, count);
    }
    fprintf(stderr, "\n");
    // Rounds after the warm-up and up to half way: every mode has been played again since.
    const int first = warmUp + 1, last = lastRound / 2;
    if (last < first) {
        fprintf(stderr, "soak: census: too few rounds to look back past round %d\n", warmUp);
        return;
    }
    struct Kept {
        int count = 0;
        std::vector<int> rounds;
    };
    std::map<std::string, Kept> kept;
    int numKept = 0;
    for (int i = 0; i < total; ++i) {
        const int round = RoundOf(blocks[i].ordinal);
        if (round < first || round > last) continue;
        Kept& k = kept[KindOf(blocks[i].firstWord, blocks[i].size)];
        ++k.count;
        if (k.rounds.empty() || k.rounds.back() != round) k.rounds.push_back(round);
        ++numKept;
    }
    fprintf(stderr, "soak: census: %d blocks made in rounds %d-%d are still live\n", numKept, first, last);
    for (auto& [kind, k] : kept) {
        std::sort(k.rounds.begin(), k.rounds.end());
        k.rounds.erase(std::unique(k.rounds.begin(), k.rounds.end()), k.rounds.end());
        std::string rounds;
        for (int round : k.rounds) rounds += (rounds.empty() ? "" : ", ") + std::to_string(round);
        fprintf(stderr, "soak: census:   %d x %s, from round%s %s\n", k.count, kind.c_str(),
                k.rounds.size() > 1 ? "s" : "", rounds.c_str());
    }
}

[[noreturn]] void Fail(const std::string& why) {
    fprintf(stderr, "soak: %s (frame %ld)\n", why.c_str(), sdkhost::presentedFrames());
    ShowLog();
    g_finished = true;
    exit(1);
}

// --cost: the wall time of each pass of the main loop that shows one frame (a pass that runs a
// loop of its own, as the home menu and the system dialogs do, shows more and is left out), by
// the mode and the screen on top when it began, and the arenas' peak use after it.
struct Cost {
    std::vector<double> ms;
    u32 mem1 = 0, mem2 = 0;  // the highest use seen, bytes
};
std::map<std::string, Cost>* g_costs = nullptr;

// The mode and the screen on top, for the cost table: "Sudoku" and the like for a puzzle screen.
std::string CostKey() {
    static const char* const kModeNames[] = {"front end", "Tournament", "Quick Blast", "Simply Puzzle",
                                             "Fast and Fun", "Head to Head"};
    QLGameWorld* world = g_state.game ? g_state.game->GetGameWorld() : nullptr;
    lUIManager* ui = world ? world->GetUIManager() : nullptr;
    if (!ui || ui->GetNumLayers() == 0) return "start-up | title";
    const int index = world->GetCurrentSubGameIndex();
    std::string key = index >= 0 && index < 6 ? kModeNames[index] : "mode " + std::to_string(index);
    lUILayer* layer = ui->GetLayer(ui->GetNumLayers() - 1);
    lUI* top = layer ? layer->GetTopUI() : nullptr;
    if (!top) return key + " | (none)";
    const QLMode* running = dynamic_cast<const QLMode*>(world->GetCurrentSubGame());
    if (running && running->IsAnagramRunning()) return key + " | Anagram";
    if (dynamic_cast<QLSudokuUI*>(top)) return key + " | Sudoku";
    if (dynamic_cast<QLWordsearchUI*>(top)) return key + " | Wordsearch";
    if (dynamic_cast<QLFitwordUI*>(top)) return key + " | Fitword";
    // A Crossword draws its answer keyboard over the grid while a word is being typed: a row
    // of its own, so that its cost is not blended into the grid's.
    if (auto* crossword = dynamic_cast<QLCrosswordUI*>(top))
        return key + (crossword->GetWidget() && crossword->GetWidget()->GetState() == QLCrosswordWidget::STATE_ANSWER
                          ? " | Crossword, keyboard"
                          : " | Crossword");
    return key + " | " + top->GetId();
}

void Pass() {
    if (!g_costs) {
        MainLoopPass(g_state);
        return;
    }
    const std::string key = CostKey();
    const long frame = sdkhost::presentedFrames();
    const auto start = std::chrono::steady_clock::now();
    MainLoopPass(g_state);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (sdkhost::presentedFrames() != frame + 1) return;
    Cost& cost = (*g_costs)[key];
    cost.ms.push_back(ms);
    if (MyDemoHeap1 && MyDemoHeap2) {
        cost.mem1 = std::max(cost.mem1, sdkhost::config().mem1Bytes - MEMGetTotalFreeSizeForExpHeap(MyDemoHeap1));
        cost.mem2 = std::max(cost.mem2, sdkhost::config().mem2Bytes - MEMGetTotalFreeSizeForExpHeap(MyDemoHeap2));
    }
}

void ShowCosts() {
    printf("| mode | screen | passes | median ms | worst ms | MEM1 peak MiB | MEM2 peak MiB |\n");
    printf("|---|---|---|---|---|---|---|\n");
    const double mib = 1024.0 * 1024.0;
    for (auto& [key, cost] : *g_costs) {
        std::sort(cost.ms.begin(), cost.ms.end());
        printf("| %s | %zu | %.3f | %.2f | %.1f | %.1f |\n", key.c_str(), cost.ms.size(), cost.ms[cost.ms.size() / 2],
               cost.ms.back(), cost.mem1 / mib, cost.mem2 / mib);
    }
}

// Plays the script from the current frame to its end; first, when startUp, runs the program's
// start-up under it.
void Play(const std::string& text, bool startUp = false) {
    std::string why;
    const long frames = scriptFrames(text, &why);
    if (frames < 0) Fail("a script of the soak's does not parse: " + why + "\n" + text);
    char error[256];
    if (!sdkhost::setInputScript(text.c_str(), error, sizeof error)) Fail(error);
    const long end = sdkhost::presentedFrames() + frames;
    if (startUp) MainStartUp(g_state);
    while (sdkhost::presentedFrames() < end) {
        if (!lPlatform_Process()) Fail("the platform stopped");
        Pass();
    }
}

std::string ReadText(const std::string& path) {
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        fclose(f);
    }
    if (text.empty()) Fail("cannot read " + path);
    return text;
}

// A script of tests/scripts/ up to (not including) the line that begins with marker.
std::string ScriptUntil(const char* name, const char* marker) {
    const std::string text = ReadText(std::string(QUORLIN_SCRIPTS) + "/" + name);
    const size_t at = text.find(std::string("\n") + marker);
    if (at == std::string::npos) Fail(std::string("no line \"") + marker + "\" in " + name);
    return text.substr(0, at + 1);
}

// The screen on top of the world's screens ("" before the world runs).
std::string TopScreen() {
    QLGameWorld* world = g_state.game ? g_state.game->GetGameWorld() : nullptr;
    lUIManager* ui = world ? world->GetUIManager() : nullptr;
    if (!ui || ui->GetNumLayers() == 0) return "";
    lUILayer* layer = ui->GetLayer(ui->GetNumLayers() - 1);
    lUI* top = layer ? layer->GetTopUI() : nullptr;
    return top ? top->GetId() : "";
}

std::string Click(int x, int y, int after) {
    return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\nclick " + std::to_string(x) + " " +
           std::to_string(y) + "\nwait " + std::to_string(after) + "\n";
}

struct Spot {
    int x, y;
};

// Where the screens keep their buttons: the puzzle screens' Menu (two places), the intro panel's
// and the results' Continue, Done, the difficulty and choice rows, the pause menu's rows, the
// puzzle screens' Hint, and the menus' Back and Help.
const Spot kButtons[] = {{108, 438}, {128, 465}, {320, 266}, {320, 405}, {320, 344}, {320, 392}, {320, 247},
                         {480, 295}, {480, 343}, {320, 367}, {320, 110}, {320, 160}, {320, 210}, {213, 438},
                         {64, 438},  {575, 438}, {127, 165}, {127, 323}, {320, 232}, {320, 424}};

class Soak {
public:
    explicit Soak(unsigned long seed) : m_random(seed) {}

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Between(0, 99) < percent; }

    // One random action and the frames after it.
    std::string RandomAction() {
        const int kind = Between(0, 99);
        const int x = Between(0, 639), y = Between(0, 479);
        if (kind < 25) return "point " + std::to_string(x) + " " + std::to_string(y) + "\nwait " +
                              std::to_string(Between(1, 10)) + "\n";
        if (kind < 60) {
            if (Chance(40)) {
                const Spot& s = kButtons[Between(0, (int)(sizeof kButtons / sizeof kButtons[0]) - 1)];
                return Click(s.x, s.y, Between(2, 40));
            }
            return Click(x, y, Between(2, 30));
        }
        if (kind < 72) {
            return "drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(Between(0, 639)) + " " +
                   std::to_string(Between(0, 479)) + " " + std::to_string(Between(1, 30)) + "\nwait " +
                   std::to_string(Between(2, 20)) + "\n";
        }
        if (kind < 80) return "press PLUS\nwait 2\nrelease PLUS\nwait " + std::to_string(Between(10, 60)) + "\n";
        if (kind < 97) {
            static const char* const kPad[] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "1", "2", "MINUS"};
            const char* key = kPad[Between(0, 8)];
            return std::string("press ") + key + "\nwait " + std::to_string(Between(1, 8)) + "\nrelease " + key +
                   "\nwait " + std::to_string(Between(1, 20)) + "\n";
        }
        // HOME: the home menu, the pointer moved about in it, and B, which closes it; nothing
        // there is pressed, so none of its ways out of the program is chosen.
        std::string home = "press HOME\nwait 2\nrelease HOME\nwait " + std::to_string(Between(20, 60)) + "\n";
        for (int i = Between(0, 3); i > 0; --i)
            home += "point " + std::to_string(Between(0, 639)) + " " + std::to_string(Between(0, 479)) + "\nwait " +
                    std::to_string(Between(2, 10)) + "\n";
        return home + "press B\nwait 2\nrelease B\nwait 60\n";
    }

    // From the main menu into a mode, by the presses a player makes to reach its first puzzle.
    std::string EnterMode(int mode) {
        switch (mode) {
        case 0: {  // Simply Puzzle: a type (Crossword, Fitword, Sudoku, Wordsearch), Play, Continue
            static const int kRows[] = {199, 242, 285, 328};
            return Click(160, 210, 40) + Click(320, kRows[Between(0, 3)], 4) + Click(320, 391, 40) +
                   Click(320, 266, 40);
        }
        case 1:  // Tournament: Beginner, or Resume, then Play and Continue
            return Click(160, 110, 40) + Click(320, Chance(50) ? 247 : 295, 40) + Click(480, 295, 40) +
                   Click(320, 267, 30);
        case 2:  // Quick Blast: Play with the settings kept, or Set Up, Yes and Done; Continue
            if (Chance(50)) return Click(160, 160, 40) + Click(147, 344, 40) + Click(320, 266, 30);
            return Click(160, 160, 40) + Click(147, 248, 10) + Click(320, 248, 10) + Click(320, 392, 40) +
                   Click(320, 266, 30);
        case 3:  // Fast and Fun: Beginner, Play, Continue
            return Click(160, 260, 40) + Click(320, 247, 30) + Click(320, 367, 40) + Click(320, 266, 40);
        default:  // Head to Head: the profile and the guest, Sprint or Marathon, a type, Done, Continue
            return Click(160, 310, 40) + Click(320, 232, 10) + Click(320, 232, 20) + Click(320, 424, 10) +
                   Click(320, 424, 30) + Click(127, Chance(50) ? 165 : 323, 30) +
                   Click(320, 199 + 43 * Between(0, 3), 10) + Click(320, 405, 40) + Click(320, 266, 40);
        }
    }

    // Presses that lead from the screen on top towards the main menu, the n-th try on it.
    std::string WayOut(const std::string& top, int n) {
        if (top == "profile_menu") return Click(320, 88, 40);  // the first slot: the soak's profile
        // A screen the tries below have not left (a page of it they do not know): Back, or any
        // of the buttons that end a page (Done, Continue, Yes, No, End Run, the pause menu's
        // rows), chosen at random so that no two pages can send the tries round in a circle.
        static const Spot kAny[] = {{64, 438}, {320, 405}, {320, 392}, {320, 344}, {320, 295},
                                    {320, 266}, {320, 210}, {320, 248}, {320, 160}};
        if (n >= 4 && top != "game") {
            const Spot& s = kAny[Between(0, 8)];
            return Click(s.x, s.y, 30);
        }
        if (top == "pause_menu") {
            // Quit (saving), or give up and yes.
            if (n % 2 == 0) return Click(320, 160, 60);
            return Click(320, 210, 30) + Click(320, 210, 60);
        }
        if (top == "hint_main") return Click(160, 184, 40);
        if (top == "help_menu") return Click(64, 438, 30);
        if (top == "game") {
            // Any panel's Continue, then the Menu button, in either place.
            static const Spot kGame[] = {{320, 266}, {108, 438}, {128, 465}, {320, 405}, {320, 344}};
            const Spot& s = kGame[n % 5];
            return Click(s.x, s.y, 30);
        }
        return Click(64, 438, 30);  // a menu's Back
    }

    // Back to the main menu; then it settles, with the pointer away from its buttons.
    void GoHome() {
        std::string last;
        int tries = 0;
        for (int n = 0; n < 400; ++n) {
            const std::string top = TopScreen();
            if (top == "main_menu") {
                Play("point 620 20\nwait 90\n");
                if (TopScreen() == "main_menu") return;
                continue;
            }
            tries = top == last ? tries + 1 : 0;
            last = top;
            // Every tenth try a B and a random press, in case the screen is one the list does
            // not know.
            if (n % 10 == 9) {
                Play("press B\nwait 2\nrelease B\nwait 10\n" + Click(Between(0, 639), Between(0, 479), 20));
                continue;
            }
            if (g_verbose)
                fprintf(stderr, "soak: way out of \"%s\", try %d, frame %ld\n", top.c_str(), tries,
                        sdkhost::presentedFrames());
            Play(WayOut(top, tries));
        }
        Fail("no way back to the main menu from \"" + TopScreen() + "\"");
    }

    // Random input for about frames frames, or until the game is back at the front end.
    void Random(long frames) {
        const long end = sdkhost::presentedFrames() + frames;
        while (sdkhost::presentedFrames() < end) {
            const std::string top = TopScreen();
            if (top == "main_menu" || top == "profile_menu") return;
            Play(RandomAction());
        }
    }

private:
    std::mt19937_64 m_random;
};

// A 64-bit FNV-1a hash of the frame shown next: the program draws it into a PNG file.
unsigned long long NextFrameHash() {
    TempDir dir("quorlin-soak-frame");
    snprintf(sdkhost::config().dumpFramesDir, sizeof sdkhost::config().dumpFramesDir, "%s", dir.path().c_str());
    const long frame = sdkhost::presentedFrames() + 1;
    while (sdkhost::presentedFrames() < frame && lPlatform_Process()) MainLoopPass(g_state);
    sdkhost::config().dumpFramesDir[0] = '\0';
    char name[64];
    snprintf(name, sizeof name, "/frame_%06ld.png", frame);
    const std::string png = ReadText(dir.path() + name);
    unsigned long long hash = 14695981039346656037ull;
    for (unsigned char c : png) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The save as the program left it must be whole and pass the load checks unchanged.
void CheckSave(const TempNand& nand) {
    const std::vector<unsigned char> file = TempNand::read(nand.home("save.dat"));
    if (file.size() < (size_t)QL_SAVE_SIZE) Fail("the save is " + std::to_string(file.size()) + " bytes");
    static QLSaveData block;
    QLSaveDataFromImage(file.data(), block);
    static u8 image[QL_SAVE_SIZE];
    QLSaveDataToImage(block, image);
    if (memcmp(image, file.data(), QL_SAVE_SIZE) != 0) Fail("the save does not read back as written");
    const int reset = QLSaveDataSanitise(block);
    if (reset != 0) Fail("the save's load checks reset " + std::to_string(reset) + " fields");
}

void Usage() {
    fprintf(stderr, "usage: soak --frames N --seed S [--equal-blocks] [--census] [--cost] [--verbose]\n");
    exit(2);
}

} // namespace

int main(int argc, char** argv) {
    long frames = 0;
    unsigned long seed = 0;
    bool seeded = false;
    bool strictBlocks = false;
    bool census = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            g_verbose = true;
        } else if (arg == "--cost") {
            g_costs = new std::map<std::string, Cost>;
        } else if (arg == "--census") {
            census = true;
        } else if (arg == "--equal-blocks") {
            strictBlocks = true;
        } else if ((arg == "--frames" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long value = strtoul(argv[++i], &end, 10);
            if (*end != '\0' || argv[i][0] == '\0' || argv[i][0] == '-') Usage();
            if (arg == "--frames") {
                frames = (long)value;
            } else {
                seed = value;
                seeded = true;
            }
        } else {
            Usage();
        }
    }
    if (frames <= 0 || !seeded) Usage();

    sdkhost::config().headless = true;
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", QUORLIN_SAMPLE_DISC);
    sdkhost::setReportSink(KeepLog);
    sdkhost::setPanicHandler(OnPanic);
    atexit(LeftByItself);
    TempNand nand;
    if (!nand.ok()) Fail("cannot make a storage folder");
    Soak soak(seed);

    // The boot to the profile screen, then a new profile ZUMBRELK, chosen: the main menu. The
    // script is in place before start-up, whose strap screen reads the remote.
    Play(ScriptUntil("boot.txt", "# The front end opens on the profile screen") +
             ScriptUntil("fastandfun_solve.txt", "# The main menu: Fast and Fun"),
         true);
    soak.GoHome();
    g_roundEnd[g_numRounds++] = s_ordinal;

    // Each round's random part: about a tenth of the run, at least 200 frames.
    const long randomFrames = std::max(200L, std::min(3000L, frames / 10));
    static const char* const kModes[] = {"Simply Puzzle", "Tournament", "Quick Blast", "Fast and Fun", "Head to Head"};
    int round = 0;
    int liveBlocks = -1;
    while (sdkhost::presentedFrames() < frames) {
        const int mode = round % 5;
        const long start = sdkhost::presentedFrames();
        Play(soak.EnterMode(mode));
        soak.Random(randomFrames);
        soak.GoHome();
        ++round;
        static u32 sizes[kMaxBlocks], before[kMaxBlocks];
        const int live = LiveBlockSizes(sizes);
        if (g_numRounds < kMaxRounds) g_roundEnd[g_numRounds++] = s_ordinal;
        fprintf(stderr, "soak: round %d, %s, frames %ld-%ld: %d blocks (%d bytes) live at the main menu\n", round,
                kModes[mode], start, sdkhost::presentedFrames(), live, memStats.actualSize);
        if (round == 2) {
            liveBlocks = live;
            memcpy(before, sizes, sizeof before);
        }
        if (round > 2 && live != liveBlocks && strictBlocks) {
            ShowDifference(sizes, std::min(live, kMaxBlocks), before, std::min(liveBlocks, kMaxBlocks));
            Fail("the main menu has " + std::to_string(live) + " blocks live, " + std::to_string(liveBlocks) +
                 " after round 2");
        }
    }
    // Ten rounds of warm-up: every mode entered twice, the front end's screens made.
    if (census) ShowCensus(10);
    const unsigned long long hash = NextFrameHash();
    const long shown = sdkhost::presentedFrames();
    MainExit(g_state);
    sdkhost::shutdown();
    CheckSave(nand);
    g_finished = true;
    printf("soak: %d rounds, %ld frames, seed %lu: passed\nsoak: last frame hash %016llx\n", round, shown, seed, hash);
    if (g_costs) {
        ShowCosts();
        delete g_costs;
    }
    return 0;
}
