// The steps that solve the running puzzle, or make one wrong entry in it, for the end-to-end
// runner: what a player would press, as input-script lines (sdk/include/sdk/input_script.h).
//
// Which puzzle runs comes from the game's log: the last "Puzzle on screen: KIND ID, language L,
// game mode M" line (any later step of Simply Puzzle's debug stepping, " returned puzzle N",
// changes the id), or, when an "Anagram on screen: ..." line follows it, the anagram with the key
// corners that line gives. The record comes from the disc's puzzle bank through the game's own
// reader, and every position from the screens' fixed layouts over the disc's own sprite sizes and
// fonts (read in this process with the game's resource manager, so the disc folder is installed
// as the disc while it works and put back after).
//
// Where the steps start: the puzzle's screen is up, with its intro panel showing or already
// closed (the log's "CONTINUE" after the puzzle's line tells which; a shown panel is closed
// first, after a wait for it to take a release); the anagram is up and running. The steps end
// with the last entry made, followed by a wait long enough for the screen's completion scan to
// start; the solved puzzle's own game over follows within the screen's scan time (about 3 s).
//
// Fast and Fun's near-solved deals are read from the log's "Fast and Fun deal: open ..." line
// just before the puzzle's: only what it left open is entered.
//
// The wrong entry: Sudoku, a wrong number in the first open cell; Wordsearch, a selection that is
// no word; Fitword, an open word dropped on another slot of its length; Crossword, the first open
// word's answer with its first letter that is not locked changed; the anagram, the row filled in
// a wrong order (checked when confirmed).
//
// The steps assume nothing was entered since the puzzle came up, except that a Sudoku resumed
// from the save ("Previous sudoku game found") has every open cell cleared before its number goes
// in, and Wordsearch and Crossword steps do no harm to what is found or answered already. A
// resumed Fitword, whose placed words a press on the list would take off, is not handled.
#pragma once
#include <string>
#include <vector>

namespace e2e {

// Script lines that solve the puzzle the log shows running last (wrong=false), or make exactly
// one wrong entry in it (wrong=true). discDir: the built sample disc; logText: the game's log so
// far (stderr of the run). Answers false with *error set when the log shows no running puzzle or
// its record can't be read. Safe to call from several threads: the calls take turns.
bool puzzleSteps(const std::string& discDir, const std::string& logText, bool wrong, std::vector<std::string>* lines,
                 std::string* error);

} // namespace e2e
