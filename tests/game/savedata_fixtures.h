// Save blocks for the save tests and the fuzz target's seeds: the defaults, and a block of a
// game well under way in which every field the game checks holds a value of its own within its
// range.
#pragma once
#include <stdio.h>
#include <string.h>

#include <vector>

#include "qlsavedata.h"

namespace savefixtures {

inline std::vector<u8> image(const QLSaveData& block) {
    std::vector<u8> bytes(QL_SAVE_SIZE);
    QLSaveDataToImage(block, bytes.data());
    return bytes;
}

// What a first boot writes: header and profile defaults.
inline QLSaveData defaultBlock(const char* quickBlastName = "PLAYER") {
    QLSaveData block{};
    QLSaveDataHeaderDefaults(block);
    for (QLSaveProfileData& p : block.profile) QLSaveProfileDefaults(p, quickBlastName);
    return block;
}

// Four profiles in use, each with its own settings, progress and puzzles in progress.
inline QLSaveData playedBlock() {
    QLSaveData block = defaultBlock();
    block.global.language = 3;
    block.global.lastPlayerProfile = 2;
    for (int i = 0; i < QL_NUM_PROFILES; ++i) {
        QLSaveProfileData& p = block.profile[i];
        p.bUsed = true;
        snprintf(p.name, sizeof p.name, "PLAYER%d", i + 1);
        p.handedness = (u8)(i & 1);
        QLSetPuzzleUsed(p, 7 * i, true);
        QLSetPuzzleUsed(p, 2015 - i, true);
        p.musicVolume = (u8)i;
        p.soundVolume = (u8)(5 - i);
        p.sudokuOptions.rowColHighlight = i != 1;

        QLTournamentData& t = p.tournamentData;
        t.m_bNewGame = false;
        t.m_currentPuzzle = 3 + i;
        t.m_currentDifficulty = (s8)(i % 3);
        t.m_highestDifficultyUnlocked = 2;
        t.m_numPassesUsed = (s8)i;
        t.m_targetScore = 1400;
        t.m_currentScore = 250 * i;
        for (int s = 0; s < QL_NUM_TOURNAMENT_PUZZLES; ++s) {
            QLTournamentPuzzleData& slot = t.m_puzzleDataList[s];
            slot.m_puzzleType = (s8)(1 << (s % 4));
            slot.m_puzzleId = 100 * i + s;
            slot.m_puzzleStatus = (s8)(s % 6);
            slot.m_score = 10 * s;
            slot.m_fTargetTime = 90.5f + (float)s;
            slot.m_fCompleteTime = s < 3 ? 61.25f : 0.0f;
        }

        for (SaveGameActivePuzzle* a : {&p.tournamentActivePuzzle, &p.simplypuzzleActivePuzzle}) {
            a->bActive = true;
            a->type = 8u >> (i % 4);
            a->id = (u32)(1500 + i);
            for (int b = 0; b < QL_PUZZLE_STATE_SIZE; ++b) a->data[b] = (u8)(b * 7 + i);
        }

        QLQuickBlastData& q = p.quickblastData;
        q.m_bNewGame = false;
        snprintf(q.m_name, sizeof q.m_name, "RUNNER %d", i);
        q.m_difficulty = (s8)(2 - i % 3);
        q.m_fTimeLimit = 300.0f * (float)(i + 1);
        q.m_puzzles = (s8)(15 - i);
        q.m_currentScore = 40 * i;
        q.m_statOffset = i;
        for (int s = 0; s < 5 + i; ++s) q.m_statList[s].m_score = 1000 + s;

        p.fastandfunData = {i, 4 + i, 5 + i, 6 + i};
    }
    return block;
}

} // namespace savefixtures
