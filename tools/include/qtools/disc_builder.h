// The sample disc: every file of the disc folder made from the sources in disc/ (mkdisc).
//
// The disc is a list of steps, one for each file, each with the source files it is made from:
//
//   text/<language>.txt        -> wii/<language>.txz      the text tables, checked against
//                                                         text/ids.txt and US English first
//   audio/<path>.sound         -> wii/audio/<path>.dsp    sound effects (mono DSP-ADPCM)
//   audio/<path>.music         -> wii/audio/<path>.ogg    music cues (looping, Ogg Vorbis)
//   movies/<name>.movie        -> wii/movies/<name>.thp   logo movies
//   save/banner.svg            -> save/save_banner.tpl.bin
//   save/icon.svg              -> save/save_icon_0N.tpl.bin, N = 1..8: the icon's frames, the
//                                 picture rendered with "{{frame}}" in its text replaced by N
//   (made in code)             -> wii/title.lsb           the file the drive probe reads
//   banks/<bank>/bank.txt      -> wii/<bank>.LSB          sprite banks (sprite_description.h):
//                                                         the pictures beside the description
//                                                         and the SVG templates in templates/
//   fonts/fonts.txt            -> wii/<bank>.LSB          a bank for each font listed
//   words/<code>/*.txt,        -> wii/puz_<code>.lql      the puzzle banks of the eight languages
//   words/blocklist.txt                                   (puzzle_generator.h, the default seed
//                                                         and counts; the banks share their Sudoku
//                                                         puzzles, made once; mkdisc then holds
//                                                         every bank to the puzzle checker)
//   HomeButton/home.csv, config.txt -> the same files   the home-button menu's texts and settings
//   HomeButton/<event>.sound   -> HomeButton/HomeButtonSe.arc, SpeakerSe.arc   its sounds (open,
//                                 close, hover, select), the speaker's at 8 kHz (home_sounds.h)
//
// What the sources hold but the disc does not: sprites.txt, the list of every bank, sprite and
// font the game asks for (sprite_list.h), which the disc's test holds the banks to, and sheets/,
// mock-ups of screens for mkcontactsheet (contact_sheet.h).
//
// Last, the list of every file the steps make, with its size, is written at the disc's root
// (sdkhost::kDiscContentsFile, see discContentsText): the game refuses a disc folder that lacks
// any file on it or holds one at another size, as a copy cut short does.
//
// A step runs only when its output is missing, differs from what the step last wrote, or
// any of its sources (or the program that makes the disc) has changed since; each output's
// stamp, in a folder beside the disc, records the hashes that decide this. Steps run in
// parallel; each output is written whole (to a temporary file renamed over the old one), and
// the same sources always give the same bytes. Files in the disc folder that no step makes are
// removed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qtools/byte_order.h"

namespace qtools {

struct DiscStep {
    std::string output;               // the path in the disc folder
    std::vector<std::string> inputs;  // the source files it is made from
    int weight = 1;                   // rough cost, so that long steps start first
    // Makes the file's bytes; previewDir, when not empty, receives what a person may want to
    // look at or listen to (rendered sound as WAV). Throws std::exception with a message that
    // names the source at fault.
    std::function<Bytes(const std::string& previewDir)> make;
};

struct DiscBuildOptions {
    std::string sources;    // the disc/ folder
    std::string output;     // the disc folder to make
    std::string stamps;     // default: output + ".stamps"
    std::string generator;  // identifies the program making the disc; a change remakes every file
    std::string previewDir; // empty: no previews
    unsigned jobs = 0;      // 0: one per processor
    bool force = false;     // remake every file
    std::function<void(const std::string&)> log;  // a line per file made and per error
};

struct DiscBuildResult {
    std::size_t made = 0, kept = 0, removed = 0;
    std::vector<std::string> errors;
};

// The steps the sources ask for. Throws std::runtime_error for sources that cannot be read
// or a recipe whose files cannot be listed.
std::vector<DiscStep> discSteps(const std::string& sources);

DiscBuildResult buildDisc(const DiscBuildOptions& options);

// A file of a disc: its path on the disc ('/' between folders) and its size in bytes.
struct DiscFile {
    std::string path;
    std::uint64_t size = 0;
};

// The list of a disc's files, which the game checks a disc folder against: under a comment line
// that says what the list is, a line "SIZE PATH" for each file, in the order of
// sdkhost::discContentsBefore (by path, byte by byte), and last "end COUNT", the number of files,
// so that a list cut short is known to be. The same files give the same bytes.
std::string discContentsText(std::vector<DiscFile> files);

// The files the disc folder holds now, with their sizes: every regular file under it (through
// links) but its list.
std::vector<DiscFile> discFilesIn(const std::string& disc);

// Writes the list of the files the disc folder holds now at its root, whole: for a disc whose
// files were changed after mkdisc made it (a test's, or one mended by hand), so that its list
// tells what it holds. Throws std::runtime_error when it cannot be written.
void writeDiscContents(const std::string& disc);

// A 64-bit content hash (FNV-1a), for stamps.
std::uint64_t contentHash(const void* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull);

} // namespace qtools
