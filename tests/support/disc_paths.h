// Where a disc keeps its files, for the rigs that write discs.
#pragma once
#include <cctype>
#include <string>

// A sprite bank's file: "wii/" and the bank's name in lower case, with ".LSB".
inline std::string discBankPath(const std::string& bank) {
    std::string lower = bank;
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    return "wii/" + lower + ".LSB";
}
