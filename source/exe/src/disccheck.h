// Whether a folder holds a whole game disc, checked before the game starts: a folder that is
// not one (the disc's sources, an empty folder, a copy cut short) would start to a black screen
// and an empty backdrop, or play with texts, buttons or puzzles missing, and say why only in the
// log.
//
// Two checks. Every disc holds the files the game reads as it starts (the caller names them).
// A disc made by mkdisc also holds the list of all its files with their sizes,
// sdkhost::kDiscContentsFile at its root, and then every file on it must be there at that size: a
// copy that lacks any part of the disc, or whose last file was cut short, is refused, while a
// disc made by other means, without a list, is held to the first check only. Names are found as
// the disc's reader finds them, in any case (sdkhost::discHostPath), so that the check takes
// exactly the files the game will read. Nothing is opened that could block: what a name is is
// known before it is opened, and only regular files are.
//
// C-style code over malloc and fixed buffers: it runs in main before the platform starts.
#pragma once
#include <stddef.h>

#include "sdk/dvd.h"

using sdkhost::kDiscContentsFile;

// The list: lines that end with '\n' ("\r\n" too); blank lines and lines that begin with '#' are
// ignored. Each file is a line "SIZE PATH": its size in bytes (plain digits, no leading zero), one
// space, and its path relative to the disc's root, '/' between folders. The last line is
// "end COUNT", COUNT being the number of files listed, so that a list cut short anywhere is known
// to be. The list is held to the form mkdisc gives it, so that one edited by hand or merged from
// two is refused rather than trusted: the files in the order of sdkhost::discContentsBefore, each
// named once in any case (the disc's reader takes names so), and nothing after the end line.
constexpr size_t kDiscContentsMaxBytes = 1u << 20;
constexpr size_t kDiscPathMax = 255;
constexpr size_t kDiscLineMax = kDiscPathMax + 20;

// Reads the size bytes of a list: calls each(path, size, context) for every file, in order.
// Answers false with what is wrong in error when the text is not a whole list: "line N: ..." for
// a line that is not one (a NUL byte, a line longer than kDiscLineMax, a control character, no
// size, a number with a leading zero, a path that would leave the disc: one that begins with '/'
// or has an empty, "." or ".." part; a path out of order or named again; an end line whose count
// is not the files', or any line after it), or, naming no line, a list that is empty, cut short
// (its last line unended, or no end line) or larger than kDiscContentsMaxBytes. The files before
// the fault have been visited, all of them for a name listed again in another case, which is
// known only once every line is read.
typedef void (*DiscFileVisitor)(const char* path, long size, void* context);
bool readDiscContents(const char* text, size_t size, DiscFileVisitor each, void* context, char* error,
                      size_t errorSize);

// Whether the folder dir holds each of the required files (count of them, paths on the disc) and,
// when it holds the list, every file on it at the size it gives. Answers false with why in why:
// the folder cannot be read ("it cannot be read: Permission denied"); its list is not a file, or
// cannot be read, or is damaged ("its list contents.txt is damaged: it is empty"); or, for the
// listed files, else the required ones, how many of them and the first few: those that cannot be
// read, else those it lacks ("it lacks 52 of the 103 files its list contents.txt names:
// wii/fe.LSB, ..."), else those smaller than the list gives (as a copy cut short), else those
// larger.
bool checkDiscFolder(const char* dir, const char* const* required, int count, char* why, size_t whySize);
