// Whether a folder holds a whole game disc, checked before the game starts: a folder that is
// not one (the disc's sources, an empty folder, a copy cut short) would start to a black screen
// and an empty backdrop and say nothing.
//
// Two checks. Every disc holds the files the game reads as it starts (the caller names them).
// A disc made by mkdisc also holds the list of all its files, kDiscContentsFile at its root, and
// then every file on it must be there: a copy that lacks any part of the disc is refused, while a
// disc made by other means, without a list, is held to the first check only. A listed file is
// checked for being there, not for its bytes, so that a disc with a file replaced still plays.
//
// C-style code over malloc and fixed buffers: it runs in main before the platform starts.
#pragma once
#include <stddef.h>

// The list: one path a line, relative to the disc's root, '/' between folders; blank lines and
// lines that begin with '#' are ignored.
constexpr const char* kDiscContentsFile = "contents.txt";
constexpr size_t kDiscContentsMaxBytes = 1u << 20;
constexpr size_t kDiscPathMax = 255;

// Reads the size bytes of a list: calls each(path, context) for every path, in order. Answers
// false with "line N: what is wrong" in error when the text is not a list: a NUL byte, a line
// longer than kDiscPathMax, a control character, a path that would leave the disc (one that
// begins with '/' or has an empty, "." or ".." part), or more than kDiscContentsMaxBytes.
typedef void (*DiscPathVisitor)(const char* path, void* context);
bool readDiscContents(const char* text, size_t size, DiscPathVisitor each, void* context, char* error,
                      size_t errorSize);

// Whether the folder dir holds each of the required files (count of them, paths on the disc) and,
// when it holds the list, every file on it. Answers false with what it lacks in why: how many of
// the files and the first few of them ("it lacks 52 of the 103 files its list (contents.txt)
// names: wii/fe.LSB, ..."), or why its list cannot be read.
bool checkDiscFolder(const char* dir, const char* const* required, int count, char* why, size_t whySize);
