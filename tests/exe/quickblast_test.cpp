// A Quick Blast run end to end on the sample disc, as a player goes: quorlin boots on a fresh
// storage folder, a new profile sets up a run of 5:00 with Wordsearch only under a typed name,
// solves the first puzzle by dragging over its words, then lets the clock run out on the second;
// the results show the score in hundreds and the save holds the run in the history. The program
// starts again on the same storage, plays a run that it ends at once from the pause menu, and
// shows both runs in the history. The frames of the second program stay in
// <build>/quickblast_frames for a person to look at.
//
// Which puzzle the run deals is the game's own draw, so the test first plays the set-up alone and
// reads the puzzle's number from the log; the same inputs give the same draw again, and the drags
// for its words are written from the bank, read with the game's own reader.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "qlgametypes.h"
#include "qllanguage.h"
#include "qlpuzzlebank.h"
#include "qlsavedata.h"
#include "qtools/file_bytes.h"
#include "qtools/sprite_list.h"
#include "run_quorlin.h"
#include "temp_dir.h"
#include "temp_disc.h"
#include "temp_nand.h"

using namespace Tarko_lib;

namespace {

// Frames the set-up script lasts (its waits and clicks): the first puzzle's grid is up by then.
constexpr int kSetUpFrames = 940;
constexpr int kRestartFrames = 860;

class NoDraws : public PuzzleRandom {
public:
    u32 RandU32() override { return 0; }
    float RandFloat() override { return 1.0f; }
};

std::string RunQuorlin(const std::string& nand, const std::string& script, int frames, const std::string& dump = "") {
    std::string err;
    const int status = runQuorlin("--headless --disc " QUORLIN_SAMPLE_DISC " --nand " + nand + " --input " + script +
                                      " --frames " + std::to_string(frames) +
                                      (dump.empty() ? std::string() : " --dump-frames " + dump),
                                  &err);
    EXPECT_EQ(0, status) << err;
    for (const char* fault : {"Assertion :", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(std::string::npos, err.find(fault)) << fault << "\n" << err;
    return err;
}

// Each line in its turn in the log.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t next = log.find(line, at);
        ASSERT_NE(std::string::npos, next) << "'" << line << "' in its turn";
        at = next + line.size();
    }
}

// The first profile's Quick Blast record in the storage's save.
QLQuickBlastData SavedRun(const TempNand& nand) {
    const std::vector<u8> save = TempNand::read(nand.home("save.dat"));
    QLSaveData block{};
    if (save.size() >= (size_t)QL_SAVE_SIZE) QLSaveDataFromImage(save.data(), block);
    else ADD_FAILURE() << "no save";
    return block.profile[0].quickblastData;
}

std::vector<int> History(const QLQuickBlastData& q) {
    std::vector<int> runs;
    for (const QLQuickBlastStat& s : q.m_statList)
        if (s.m_score >= 0) runs.push_back(s.m_score);
    return runs;
}

const qtools::ListedSprite* Listed(const std::vector<qtools::ListedSprite>& list, const char* name) {
    for (const qtools::ListedSprite& s : list)
        if (s.name == name) return &s;
    return nullptr;
}

// The drags that find every word of the Wordsearch, each from its first letter to its last, as
// its screen lays the grid out: centred in its paper at (35, 5) in cells of ws_cell's size.
std::string SolvingDrags(const WordsearchData& ws) {
    const std::vector<qtools::ListedSprite> list = qtools::loadSpriteList(QUORLIN_DISC_SOURCES "/sprites.txt");
    const qtools::ListedSprite* paper = Listed(list, "WS_BG_Grid_BG");
    const qtools::ListedSprite* cell = Listed(list, "ws_cell");
    if (!paper || !cell) {
        ADD_FAILURE() << "the Wordsearch's sprites are not listed";
        return "";
    }
    const int w = (int)cell->width, h = (int)cell->height;
    const float originX = 35.0f + ((float)paper->width - (float)(ws.numCols * w)) * 0.5f;
    const float originY = 5.0f + ((float)paper->height - (float)(ws.numRows * h)) * 0.5f;
    auto x = [&](int c) { return std::to_string((int)originX + c % ws.numCols * w + w / 2); };
    auto y = [&](int c) { return std::to_string((int)originY + c / ws.numCols * h + h / 2); };
    std::string script = "# The drags that find the words.\n";
    for (int i = 0; i < ws.words.Size(); ++i) {
        const int first = ws.wordTrails(ws.words(i).cellStartIndex), last = ws.wordTrails(ws.words(i).cellEndIndex);
        const int steps = std::max(std::abs(first % ws.numCols - last % ws.numCols), std::abs(first / ws.numCols - last / ws.numCols));
        script += "point " + x(first) + " " + y(first) + "\nwait 2\ndrag " + x(first) + " " + y(first) + " " + x(last) + " " +
                  y(last) + " " + std::to_string(steps + 1) + "\nwait 6\n";
    }
    return script;
}

TEST(QuickBlast, ARunOfFiveMinutesIsScoredAndKeptInTheHistoryAcrossARestart) {
    // The set-up alone, to see which Wordsearch the run deals.
    int puzzleId = -1;
    {
        TempNand nand;
        const std::string log = RunQuorlin(nand.root(), QUORLIN_QUICKBLAST_SETUP_SCRIPT, kSetUpFrames);
        ExpectInOrder(log, {"PushUI: Activating quick_blast_menu\n", "NAME MAX\n", "QuickBlast: puzzle type = 4\n",
                            "Random puzzle chosen: "});
        const size_t at = log.find("Random puzzle chosen: ");
        ASSERT_NE(std::string::npos, at);
        puzzleId = atoi(log.c_str() + at + strlen("Random puzzle chosen: "));
    }
    WordsearchData ws;
    {
        qtools::Bytes bytes;
        ASSERT_TRUE(qtools::readFileBytes(QUORLIN_SAMPLE_DISC "/wii/puz_usen.lql", bytes));
        TempDisc disc;
        disc.write("wii/bank.lql", bytes);
        NoDraws random;
        PuzzleBank bank(random);
        bank.Load("wii/bank.lql");
        Puzzle* puzzle = bank.GetPuzzle(puzzleId, QL_LANGUAGE_US_ENGLISH);
        ASSERT_TRUE(puzzle && puzzle->GetPuzzleType() == PUZZLE_TYPE_WORDSEARCH) << puzzleId;
        ws = *static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch;
    }
    const int words = ws.words.Size();
    ASSERT_GT(words, 0);

    // The whole run: set up, the first puzzle solved, the clock run out on the second.
    TempDir dir;
    const std::string script = dir / "run.txt";
    {
        std::ofstream out(script);
        out << readFile(QUORLIN_QUICKBLAST_SETUP_SCRIPT) << SolvingDrags(ws) << readFile(QUORLIN_QUICKBLAST_FINISH_SCRIPT);
    }
    TempNand nand;
    // Solved within its time and without a fault: time bonus, completion, perfection and every
    // word; the second puzzle, cut off with nothing found, adds nothing.
    const int score = 300 + 500 + 200 + 100 * words;
    {
        const std::string log = RunQuorlin(nand.root(), script, kSetUpFrames + words * 60 + 18600);
        ExpectInOrder(log, {"Random puzzle chosen: " + std::to_string(puzzleId) + "\n", "Perfection Bonus",
                            "Score > 0 : " + std::to_string(score) + " after quickblast puzzle\n",
                            "QuickBlast: puzzle type = 4\n", "Doing game end stuff\n", "Score > 0 : 0 after quickblast puzzle\n",
                            "PostGameMenu\n", "Score shown: " + std::to_string(score / 100) + "\n", "Saving data\n",
                            "results continue button\n", "PushUI: Activating main_menu\n"});
        const QLQuickBlastData q = SavedRun(nand);
        EXPECT_FALSE(q.m_bNewGame);
        EXPECT_STREQ("MAX", q.m_name);
        EXPECT_EQ(300.0f, q.m_fTimeLimit);
        EXPECT_EQ(QL_PUZZLE_WORDSEARCH, q.m_puzzles);
        EXPECT_EQ(0, q.m_difficulty);
        EXPECT_EQ(std::vector<int>{score}, History(q));
        EXPECT_EQ(0, q.m_statOffset);
        EXPECT_EQ(0, q.m_currentScore);
    }

    // The program again on the same storage: the set-up is kept, and a second run joins the first.
    const std::string frames = QUORLIN_QUICKBLAST_FRAMES;
    ASSERT_EQ(0, system(("rm -rf " + frames).c_str()));
    const std::string log = RunQuorlin(nand.root(), QUORLIN_QUICKBLAST_RESTART_SCRIPT, kRestartFrames, frames);
    ExpectInOrder(log, {"PushUI: Activating quick_blast_menu\n", "NAME MAX\n", "QLQuickBlast::OnPlay\n", "PostGameMenu\n",
                        "Score shown: 0\n", "results continue button\n", "PushUI: Activating main_menu\n"});
    EXPECT_EQ((std::vector<int>{score, 0}), History(SavedRun(nand)));

    // The start screen with the set-up, the results and the history each show on their own.
    const int shown[] = {560, 740, 770, 810};
    golden::Image previous;
    for (int frame : shown) {
        golden::Image image;
        char name[64];
        snprintf(name, sizeof name, "/frame_%06d.png", frame);
        ASSERT_TRUE(golden::readPng(frames + name, image)) << frame;
        EXPECT_FALSE(image.rgba == previous.rgba) << frame;
        previous = image;
    }
}

} // namespace
