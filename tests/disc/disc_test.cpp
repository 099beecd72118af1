// The sample disc as mkdisc makes it (the disc target, built once for the suite), read through
// the game's own readers: every effect and cue the sound service loads, every text table with
// every catalogued id, every logo movie the splash sequence queues within its time, the save
// banner and icon, the drive's probe file; and a second mkdisc run that gives the same bytes.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dsp_decoder.h"
#include "framework/ltext.h"
#include "qtools/file_bytes.h"
#include "qtools/save_banner.h"
#include "qtools/text_ids.h"
#include "qtools/text_table.h"
#include "sdk/host.h"
#include "sdk/vi.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/logg.h"
#include "tarko/audio/lsound.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/movie/lmovie.h"
#include "temp_dir.h"

namespace {

using namespace Tarko_lib;
namespace fs = std::filesystem;

const std::string kDisc = QUORLIN_BUILT_DISC;
const std::string kSources = QUORLIN_DISC_SOURCES;

// The game reads the built disc.
class BuiltDisc : public ::testing::Environment {
public:
    void SetUp() override {
        snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", kDisc.c_str());
    }
};
const ::testing::Environment* const kBuiltDisc = ::testing::AddGlobalTestEnvironment(new BuiltDisc);

// The effects the sound service loads, by id.
const char* const kEffects[46] = {
    "frontend/FE_back", "frontend/FE_change_selection", "frontend/FE_Confirm_Selection", "frontend/FE_Done",
    "frontend/FE_Erase", "frontend/FE_Error", "frontend/FE_Left_Arrow", "frontend/FE_Right_Arrow",
    "frontend/FE_Sfx_Vol_Change", "frontend/FE_Toggle_Off", "frontend/FE_Toggle_On", "InGame/GAME_Countdown_Go",
    "InGame/GAME_Countdown_Tick", "InGame/GAME_Countdown_Tock", "InGame/GAME_Crossword_Across",
    "InGame/GAME_Crossword_Down", "InGame/GAME_Entry_Correct", "InGame/GAME_Entry_Incorrect",
    "InGame/GAME_Entry_Remove", "InGame/GAME_Fitword_Shatter", "InGame/GAME_Pick_Word_Error",
    "InGame/GAME_Pick_Word_Ok", "InGame/GAME_Request_Hint", "InGame/GAME_Scanning_Grid",
    "InGame/GAME_Select_Cell_Error", "InGame/GAME_Select_Cell_Ok", "InGame/GAME_Spellout_Letter_Select",
    "InGame/GAME_Sudoku_Numpad_Down", "InGame/GAME_Sudoku_Numpad_Up", "InGame/GAME_Sudoku_Pen",
    "InGame/GAME_Sudoku_Pencil", "InGame/GAME_Sudoku_Show_Number", "InGame/GAME_Sudoku_Show_Row_Col",
    "InGame/GAME_Swap_Player", "InGame/GAME_Timer_Limit_Expired", "InGame/GAME_Timer_Limit_Tick",
    "InGame/GAME_Timer_Target_Expired", "InGame/GAME_Timer_Target_Tick", "InGame/GAME_Timer_Target_Tock",
    "InGame/GAME_Wordsearch_Mystery", "InGame/GAME_Rating_Good", "InGame/GAME_Rating_Average",
    "InGame/GAME_Rating_Poor", "InGame/GAME_Rating_Failed", "frontend/KB_Delete", "frontend/KB_Keypress",
};

const char* const kCues[4] = {"cues/title", "cues/ingame1", "cues/ingame2", "cues/ingame3"};

// The start-up's logo movies and the seconds the splash sequence gives each.
const struct {
    const char* name;
    double seconds;
} kMovies[] = {{"kib", 5.0}, {"vexa", 5.5}, {"malvo2", 4.0}, {"vostrema", 4.2}, {"quor", 5.5}};

// The game's text files and the text language each header names.
const struct {
    const char* file;
    int language;
} kTables[] = {
    {"uk_english", L_LANGUAGE_UK_ENGLISH}, {"french", L_LANGUAGE_FRENCH},   {"italian", L_LANGUAGE_ITALIAN},
    {"german", L_LANGUAGE_GERMAN},         {"spanish", L_LANGUAGE_SPANISH}, {"dutch", L_LANGUAGE_DUTCH},
    {"us_english", L_LANGUAGE_US_ENGLISH}, {"canadian_english", L_LANGUAGE_CANADIAN_ENGLISH},
};

constexpr double kFullScale = 32768.0;
// Under full scale with room for the encoders' own overshoot.
constexpr double kMaxPeak = 0.95 * kFullScale;
// A mean this far from zero would be a DC offset.
constexpr double kMaxDc = 0.002 * kFullScale;

qtools::Bytes discBytes(const std::string& path) {
    qtools::Bytes bytes;
    EXPECT_TRUE(qtools::readFileBytes(kDisc + "/" + path, bytes)) << path;
    return bytes;
}

std::string sourceText(const std::string& path) {
    qtools::Bytes bytes;
    EXPECT_TRUE(qtools::readFileBytes(kSources + "/" + path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

struct Levels {
    double peak = 0, mean = 0;
};
Levels levels(const std::vector<int>& x) {
    Levels l;
    for (int v : x) {
        l.peak = std::max(l.peak, (double)std::abs(v));
        l.mean += v;
    }
    if (!x.empty()) l.mean /= (double)x.size();
    return l;
}

// An effect as the sound service loads it, decoded.
struct Effect {
    unsigned rate = 0;
    std::vector<int> samples;
};
Effect loadEffect(const std::string& name) {
    const std::string path = "wii/audio/" + name + ".dsp";
    Effect e;
    lFileIOStream stream(path.c_str());
    EXPECT_TRUE(stream.IsValid()) << path;
    if (!stream.IsValid()) return e;
    lSound* sound = lSound::Import(&stream, path.c_str());
    stream.Close();
    EXPECT_NE(sound, nullptr) << path << " is refused by the game's loader";
    if (!sound) return e;
    EXPECT_EQ(L_SAMPLE_DATA_DSP_ADPCM, sound->DataType()) << path;
    e.rate = sound->Frequency();
    delete sound;
    qtools::Bytes file = discBytes(path);
    e.samples = decodeDsp(file, qtools::getBE32(&file[0]));
    return e;
}

// Zero crossings a second over the second half of the part that sounds: how high an effect
// ends, for pitched sounds its pitch.
double endingCrossings(const Effect& e) {
    const double threshold = levels(e.samples).peak * 0.05;
    size_t first = 0, last = e.samples.size();
    while (first < last && std::abs(e.samples[first]) < threshold) ++first;
    while (last > first && std::abs(e.samples[last - 1]) < threshold) --last;
    size_t from = (first + last) / 2, crossings = 0;
    for (size_t i = from + 1; i < last; ++i) crossings += (e.samples[i - 1] < 0) != (e.samples[i] < 0);
    return last > from ? crossings * (double)e.rate / (double)(last - from) : 0;
}

TEST(DiscSound, EveryEffectLoadsShortCleanAndBelowFullScale) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        Effect e = loadEffect(name);
        ASSERT_FALSE(e.samples.empty());
        EXPECT_LE(e.rate, 32000u);
        EXPECT_GE(e.rate, 16000u);
        EXPECT_LE(e.samples.size(), (size_t)(1.6 * e.rate)) << "an effect is short";
        Levels l = levels(e.samples);
        EXPECT_LT(l.peak, kMaxPeak);
        EXPECT_GT(l.peak, 0.05 * kFullScale) << "and can be heard";
        EXPECT_LT(std::fabs(l.mean), kMaxDc);
        // It starts and ends in silence, so it never clicks in or out.
        EXPECT_LT(std::abs(e.samples.front()), 0.01 * kFullScale);
        for (size_t i = e.samples.size() - std::min<size_t>(32, e.samples.size()); i < e.samples.size(); ++i)
            ASSERT_LT(std::abs(e.samples[i]), 0.01 * kFullScale) << "sample " << i << " of the end";
    }
}

TEST(DiscSound, EffectsThatAnswerEachOtherDiffer) {
    // The second of each pair ends higher than the first.
    const struct {
        int low, high;
    } pairs[] = {
        {27, 28},  // the number pad's button going down and coming up
        {13, 12},  // the countdown's tock and tick
        {38, 37},  // the target timer's tock and tick
        {6, 7},    // left and right arrows
        {9, 10},   // toggle off and on
        {43, 40},  // a failed rating and a good one
        {42, 41},  // a poor rating and an average one
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(kEffects[p.low]) + " and " + kEffects[p.high]);
        Effect low = loadEffect(kEffects[p.low]), high = loadEffect(kEffects[p.high]);
        EXPECT_NE(low.samples, high.samples);
        EXPECT_GT(endingCrossings(high), endingCrossings(low) * 1.15);
    }
}

// ---- Loudness ---------------------------------------------------------------------------------
// Every effect is levelled by its role, and what the screens play at once stays clear of full
// scale. Levels are of the effect as the mixer plays it at full effects volume in mono (a
// centred voice in stereo is 3 dB lower on each side): the decoded samples, taken to the
// mixer's 32 kHz, effects started on the same frame summed sample for sample.

constexpr double kMixRate = 32000.0;
constexpr double kFrame = kMixRate / 59.94;  // samples of one retrace

double dBFS(double amplitude) { return 20.0 * log10(std::max(amplitude, 1e-9) / kFullScale); }

// The effect at the mixer's rate (linear steps between its samples).
std::vector<double> atMixRate(const Effect& e) {
    std::vector<double> out;
    if (e.samples.empty() || e.rate == 0) return out;
    const double step = (double)e.rate / kMixRate;
    for (double at = 0; at < (double)(e.samples.size() - 1); at += step) {
        const size_t i = (size_t)at;
        const double f = at - (double)i;
        out.push_back(e.samples[i] * (1.0 - f) + e.samples[i + 1] * f);
    }
    return out;
}

struct Loudness {
    double peak = -200;  // dBFS
    double level = -200; // dBFS: RMS of the loudest 50 ms, about as long as the ear sums a click
};
Loudness loudness(const std::vector<double>& x) {
    Loudness l;
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    l.peak = dBFS(peak);
    const size_t window = (size_t)(0.05 * kMixRate);
    std::vector<double> sums(x.size() + 1, 0.0);
    for (size_t i = 0; i < x.size(); ++i) sums[i + 1] = sums[i] + x[i] * x[i];
    double best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const size_t end = std::min(x.size(), i + window);
        best = std::max(best, (sums[end] - sums[i]) / (double)window);
    }
    l.level = dBFS(sqrt(best));
    return l;
}

// An effect started on each of the given frames (counted from the first), all summed.
struct Start {
    int effect;
    int frame;
};
std::vector<double> mix(const std::vector<Start>& starts) {
    static std::map<int, std::vector<double>> cache;
    std::vector<double> out;
    for (const Start& s : starts) {
        auto found = cache.find(s.effect);
        if (found == cache.end()) found = cache.emplace(s.effect, atMixRate(loadEffect(kEffects[s.effect]))).first;
        const std::vector<double>& x = found->second;
        const size_t at = (size_t)lround(s.frame * kFrame);
        if (out.size() < at + x.size()) out.resize(at + x.size(), 0.0);
        for (size_t i = 0; i < x.size(); ++i) out[at + i] += x[i];
    }
    return out;
}
std::vector<Start> everyFrame(int effect, int frames, int from = 0) {
    std::vector<Start> starts;
    for (int f = from; f < from + frames; ++f) starts.push_back({effect, f});
    return starts;
}
std::vector<Start> operator+(std::vector<Start> a, const std::vector<Start>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What an effect is for sets how loud it is. Taps are heard over and over (a highlight moving,
// the sweep's ratchet) and stay in the background; clicks answer a press; entries and errors
// answer a move, the one as loud as the other; fanfares mark an end.
enum Role { kTap, kClick, kEntry, kError, kFanfare };
const struct {
    const char* name;
    double low, high;  // the level's range, dBFS
    double peak;       // the highest peak, dBFS
} kRoles[] = {
    {"tap", -34, -27, -16}, {"click", -29, -23, -13}, {"entry", -22, -17, -10},
    {"error", -22, -17, -10}, {"fanfare", -20, -15, -9},
};
// Whatever the screens start together stays this far under full scale.
constexpr double kMostTogether = -6.0;

// Each effect's role, and how it is heard where the game starts more than one copy: so many at
// once (a Sudoku cell's choice starts three cell taps, heard as one click; a Fitword clash three
// shatters), or one on each of so many frames (the sweep's tick, on every frame of its second).
const struct {
    int effect;
    Role role;
    int copies = 1, frames = 1;
} kHeard[] = {
    {0, kEntry},       {1, kTap},         {2, kEntry},       {3, kEntry},       {4, kClick},
    {5, kError},       {6, kClick},       {7, kClick},       {8, kEntry},       {9, kClick},
    {10, kClick},      {11, kFanfare},    {12, kClick},      {13, kClick},      {14, kClick},
    {15, kClick},      {16, kEntry},      {17, kError},      {18, kClick},      {19, kError, 3},
    {20, kError},      {21, kEntry},      {22, kEntry},      {23, kTap, 1, 60}, {24, kError},
    {25, kClick, 3},   {26, kClick},      {27, kClick},      {28, kTap},        {29, kClick},
    {30, kClick},      {31, kEntry},      {32, kClick},      {33, kEntry},      {34, kFanfare},
    {35, kClick},      {36, kFanfare},    {37, kTap},        {38, kTap},        {39, kEntry},
    {40, kFanfare},    {41, kFanfare},    {42, kFanfare},    {43, kFanfare},    {44, kClick},
    {45, kClick},
};

std::string describe(const Loudness& l) {
    char text[64];
    snprintf(text, sizeof text, "peak %.1f dBFS, level %.1f dBFS", l.peak, l.level);
    return text;
}

TEST(DiscSound, EveryEffectIsAsLoudAsItsRole) {
    ASSERT_EQ(std::size(kHeard), std::size(kEffects));
    for (size_t i = 0; i < std::size(kHeard); ++i) {
        const auto& h = kHeard[i];
        ASSERT_EQ(h.effect, (int)i);
        std::vector<Start> starts;
        for (int c = 0; c < h.copies; ++c) starts = starts + everyFrame(h.effect, h.frames);
        const Loudness l = loudness(mix(starts));
        const auto& role = kRoles[h.role];
        const std::string what = std::string(kEffects[i]) + " as a " + role.name + ": " + describe(l);
        SCOPED_TRACE(what);
        // The measures go to the test's report too (--gtest_output=xml), for levelling by.
        RecordProperty(kEffects[i], what);
        EXPECT_GE(l.level, role.low);
        EXPECT_LE(l.level, role.high);
        EXPECT_LE(l.peak, role.peak);
    }
}

TEST(DiscSound, WhatTheScreensPlayTogetherStaysClearOfFullScale) {
    enum {
        Back = 0, Confirm = 2, Shatter = 19, Correct = 16, Incorrect = 17, PickWordOk = 21, Sweep = 23,
        CellError = 24, CellOk = 25, NumpadDown = 27, Pen = 29, Pencil = 30, ShowNumber = 31,
        TimeUp = 34, Good = 40, Average = 41, Failed = 43,
    };
    const std::vector<Start> sweep = everyFrame(Sweep, 60);
    const struct {
        const char* what;
        std::vector<Start> starts;
        Role role;  // its level stays within two of this role's loudest
    } cases[] = {
        {"a Sudoku cell chosen in pen", {{Pen, 0}, {CellOk, 0}, {CellOk, 0}, {CellOk, 0}}, kClick},
        {"a Sudoku cell chosen in pencil", {{Pencil, 0}, {CellOk, 0}, {CellOk, 0}, {CellOk, 0}}, kClick},
        {"a locked Sudoku cell", {{Pen, 0}, {CellError, 0}, {CellOk, 0}, {CellOk, 0}}, kError},
        {"a Sudoku number shown", {{Pen, 0}, {ShowNumber, 0}, {CellOk, 0}, {CellOk, 0}}, kEntry},
        {"a Sudoku's last number and its sweep", std::vector<Start>{{NumpadDown, 0}} + sweep, kClick},
        {"a Wordsearch's last word (or a Head to Head Sudoku's) and its sweep", std::vector<Start>{{Correct, 0}} + sweep,
         kEntry},
        {"a Fitword word that clashes", {{Shatter, 0}, {Shatter, 0}, {Shatter, 0}}, kError},
        {"a right Fitword word that moves others", {{Shatter, 0}, {Correct, 0}}, kEntry},
        {"a Crossword answer opened with its button", {{PickWordOk, 0}, {Confirm, 0}}, kEntry},
        {"a puzzle won in Fast and Fun", {{Correct, 0}, {Average, 0}}, kFanfare},
        {"a puzzle won in Fast and Fun that unlocks", {{Correct, 0}, {Good, 0}}, kFanfare},
        {"time up in Fast and Fun", {{TimeUp, 0}, {Failed, 0}}, kFanfare},
        {"time up in Fast and Fun that unlocks", {{TimeUp, 0}, {Good, 0}}, kFanfare},
        {"a Sudoku hint or menu button and the cell", {{Back, 0}, {CellOk, 0}}, kEntry},
        {"a Wordsearch drag across ten cells", everyFrame(CellOk, 10), kTap},
        {"a wrong grid's end", std::vector<Start>{{Incorrect, 60}} + sweep, kError},
    };
    for (const auto& c : cases) {
        const Loudness l = loudness(mix(c.starts));
        SCOPED_TRACE(std::string(c.what) + ": " + describe(l));
        RecordProperty(c.what, describe(l));
        EXPECT_LT(l.peak, kMostTogether);
        EXPECT_LE(l.level, kRoles[c.role].high + 3.0);
    }

    // The sweep's ratchet stays under the success it follows: the end of a Wordsearch sounds as
    // a success, not as the sweep.
    const Loudness correct = loudness(mix({{Correct, 0}})), ratchet = loudness(mix(sweep));
    EXPECT_GE(correct.level - ratchet.level, 8.0) << describe(correct) << " over a ratchet of " << describe(ratchet);
}

// The home-button menu's sounds stand beside the game's: each as loud as the game's effects of
// its role, at the volume the menu's settings give them.
TEST(DiscSound, TheHomeButtonMenusSoundsAreLevelledWithTheGames) {
    const qtools::Bytes arc = discBytes("HomeButton/HomeButtonSe.arc");
    const std::string config = sourceText("HomeButton/config.txt");
    const size_t setting = config.find("volume = ");
    ASSERT_NE(setting, std::string::npos);
    const double volume = atoi(config.c_str() + setting + 9) / 100.0;
    ASSERT_GE(arc.size(), 8u);
    ASSERT_EQ(std::string(arc.begin(), arc.begin() + 4), "QHSE");
    const unsigned count = qtools::getBE16(&arc[6]);
    ASSERT_EQ(count, 4u);
    ASSERT_GE(arc.size(), 8 + 12 * count);
    const struct {
        const char* what;
        Role role;
    } events[4] = {{"open", kEntry}, {"close", kEntry}, {"hover", kTap}, {"select", kEntry}};
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* row = &arc[8 + 12 * i];
        const unsigned event = qtools::getBE16(row);
        ASSERT_LT(event, 4u);
        Effect e;
        e.rate = qtools::getBE16(row + 2);
        const size_t at = qtools::getBE32(row + 4), n = qtools::getBE32(row + 8);
        ASSERT_LE(at + 2 * n, arc.size());
        for (size_t k = 0; k < n; ++k) e.samples.push_back((int16_t)qtools::getBE16(&arc[at + 2 * k]));
        std::vector<double> heard = atMixRate(e);
        for (double& v : heard) v *= volume;
        const Loudness l = loudness(heard);
        const auto& role = kRoles[events[event].role];
        SCOPED_TRACE(std::string(events[event].what) + " as a " + role.name + ": " + describe(l));
        RecordProperty(std::string("home ") + events[event].what, describe(l));
        EXPECT_GE(l.level, role.low);
        EXPECT_LE(l.level, role.high);
        EXPECT_LE(l.peak, role.peak);
    }
}

class DiscMusic : public ::testing::Test {
protected:
    void SetUp() override {
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
    }
    void TearDown() override { lAudio::Deinit(); }
};

// Reads up to `frames` sample pairs through the stream, handing each to fn(index, left, right);
// answers how many there were.
template <class Fn>
size_t readPairs(lOGGStream& s, size_t frames, Fn&& fn) {
    std::vector<s16> buf(4096);
    size_t done = 0;
    while (done < frames) {
        u32 want = (u32)std::min<size_t>(buf.size() / 2, frames - done) * 4;
        u32 n = s.Read(buf.data(), want);
        for (u32 i = 0; i < n / 4; ++i, ++done) fn(done, buf[2 * i], buf[2 * i + 1]);
        if (n < want) break;
    }
    return done;
}

TEST_F(DiscMusic, EveryCueIsAHalfMinuteToAMinuteLoopThatJoinsWithoutASeam) {
    constexpr size_t kAround = 2048;  // pairs looked at on either side of the join
    for (const char* name : kCues) {
        SCOPED_TRACE(name);
        const std::string path = "wii/audio/" + std::string(name) + ".ogg";
        lOGGStream once(path.c_str(), false);
        ASSERT_FALSE(once.IsEOF()) << "the game's stream refuses " << path;
        EXPECT_EQ(32000u, once.Frequency());
        EXPECT_EQ(L_SAMPLE_PCM_I16_2CH, once.Format());
        double peak[2] = {0, 0}, sum[2] = {0, 0};
        std::vector<int> start[2];
        const size_t n = readPairs(once, 70 * 32000, [&](size_t i, int l, int r) {
            const int v[2] = {l, r};
            for (int c = 0; c < 2; ++c) {
                peak[c] = std::max(peak[c], (double)std::abs(v[c]));
                sum[c] += v[c];
                if (i < kAround) start[c].push_back(v[c]);
            }
        });
        ASSERT_GE(n, 30u * 32000);
        ASSERT_LE(n, 60u * 32000);
        for (int c = 0; c < 2; ++c) {
            EXPECT_LT(peak[c], kMaxPeak);
            EXPECT_GT(peak[c], 0.3 * kFullScale);
            EXPECT_LT(std::fabs(sum[c] / (double)n), kMaxDc);
        }

        // Played as the game plays it, looping: past the end the cue starts again, and the
        // join is as smooth in level and in slope as the sound on either side of it.
        lOGGStream looped(path.c_str(), false);
        looped.m_bLoop = true;
        std::vector<int> join[2];
        ASSERT_EQ(n + kAround, readPairs(looped, n + kAround, [&](size_t i, int l, int r) {
                      if (i < n - kAround) return;
                      join[0].push_back(l);
                      join[1].push_back(r);
                  }));
        for (int c = 0; c < 2; ++c) {
            const std::vector<int>& x = join[c];
            const size_t at = kAround;  // the first pair of the second time round
            ASSERT_TRUE(std::equal(x.begin() + at, x.end(), start[c].begin())) << "the loop starts the cue again";
            auto step = [&](size_t i) { return std::abs(x[i] - x[i - 1]); };
            auto bend = [&](size_t i) { return std::abs(x[i + 1] - 2 * x[i] + x[i - 1]); };
            int nearStep = 0, nearBend = 0;
            for (size_t i = at - 64; i < at + 64; ++i) {
                if (i == at || i + 1 == at) continue;
                nearStep = std::max(nearStep, step(i));
                nearBend = std::max(nearBend, bend(i));
            }
            EXPECT_LE(step(at), nearStep * 1.5 + 40) << "channel " << c << ": a step in level at the loop";
            EXPECT_LE(bend(at - 1), nearBend * 1.5 + 40) << "channel " << c << ": a step in slope at the loop";
            EXPECT_LE(bend(at), nearBend * 1.5 + 40) << "channel " << c << ": a step in slope at the loop";
        }
    }
}

TEST(DiscText, EveryTableLoadsWithEveryCataloguedId) {
    qtools::TextIdList ids = qtools::readTextIds(sourceText("text/ids.txt"));
    ASSERT_TRUE(ids.problems.empty());
    ASSERT_GT(ids.ids.size(), 100u);
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.file);
        qtools::TextSource source = qtools::readTextSource(sourceText(std::string("text/") + t.file + ".txt"));
        ASSERT_TRUE(source.problems.empty());
        const std::string path = std::string("wii/") + t.file + ".txz";
        lFileIOStream stream(path.c_str());
        ASSERT_TRUE(stream.IsValid()) << path;
        lText::Reset();
        ASSERT_TRUE(lText::Load(&stream));
        stream.Close();
        EXPECT_EQ(t.language, lText::GetLanguage());
        for (const qtools::TextIdInfo& id : ids.ids) {
            ASSERT_LT((size_t)id.id, source.entries.size());
            std::string expected = source.entries[id.id].text;
            for (size_t at; (at = expected.find("\\n")) != std::string::npos;) expected.replace(at, 2, "\n");
            ASSERT_EQ(expected, lText::Text(id.id)) << "text " << id.id;
            if (id.maxBytes >= 0) {
                EXPECT_LE(strlen(lText::Text(id.id)), (size_t)id.maxBytes) << "text " << id.id;
            }
        }
    }
    lText::Reset();
}

class DiscMovies : public DiscMusic {};

TEST_F(DiscMovies, EveryLogoMoviePlaysToItsEndWithinItsTime) {
    // One retrace is 1/59.94 s in the default TV format.
    ASSERT_NE(VI_PAL, VIGetTvFormat());
    for (const auto& m : kMovies) {
        SCOPED_TRACE(m.name);
        const std::string path = std::string("wii/movies/") + m.name + ".thp";
        lMovie* movie = lMovieManager::CreateMovie(path.c_str(), 16, 0, 0);
        ASSERT_NE(movie, nullptr) << path;
        EXPECT_TRUE(movie->Preload());
        EXPECT_TRUE(movie->Play(false));
        int retraces = 0;
        while (movie->IsPlaying() && retraces < 60 * 60) {
            movie->Tick(1.0f / 59.94f);
            // Drawing a whole picture in software is the slow part, and the player keeps its
            // time by the retraces and the sound whether each picture is drawn or not.
            if (retraces % 30 == 0) movie->Render();
            VIWaitForRetrace();
            ++retraces;
        }
        delete movie;
        const double seconds = retraces / 59.94;
        EXPECT_LE(seconds, m.seconds) << "the splash sequence waits no longer";
        EXPECT_GE(seconds, 2.5) << "it plays its pictures at their rate";
    }
}

TEST(DiscSave, BannerAndIconFramesAreTheSizesTheGameChecks) {
    EXPECT_EQ(qtools::kSaveBannerBytes, discBytes("save/save_banner.tpl.bin").size());
    qtools::Bytes previous;
    for (unsigned n = 1; n <= qtools::kSaveIconCount; ++n) {
        char name[64];
        snprintf(name, sizeof name, "save/save_icon_%02u.tpl.bin", n);
        qtools::Bytes icon = discBytes(name);
        EXPECT_EQ(qtools::kSaveIconBytes, icon.size()) << name;
        EXPECT_NE(previous, icon) << name << " moves on from the frame before";
        previous = icon;
    }
}

TEST(DiscLayout, TheProbeFileHoldsWhatTheProbeReadsAndTheHomeButtonFolderIsThere) {
    EXPECT_GE(discBytes("wii/title.lsb").size(), 128u);
    EXPECT_TRUE(fs::is_directory(kDisc + "/HomeButton"));
}

// Every file of a disc folder, by its path there.
std::vector<std::string> discFileNames(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DiscBuild, AnotherRunWithOtherParallelismGivesTheSameBytes) {
    TempDir dir("quorlin-mkdisc");
    const std::string again = dir / "disc";
    std::string cmd = std::string(QUORLIN_MKDISC) + " --jobs 3 " + kSources + " " + again + " 2>" + (dir / "log");
#ifdef QUORLIN_ASAN
    cmd = "LSAN_OPTIONS=suppressions=" QUORLIN_LSAN_SUPPRESSIONS ":print_suppressions=0 " + cmd;
#endif
    ASSERT_EQ(0, std::system(cmd.c_str()));
    const std::vector<std::string> names = discFileNames(kDisc);
    ASSERT_EQ(names, discFileNames(again));
    for (const std::string& name : names) {
        qtools::Bytes built, made;
        ASSERT_TRUE(qtools::readFileBytes(kDisc + "/" + name, built) && qtools::readFileBytes(again + "/" + name, made));
        EXPECT_TRUE(built == made) << name << " differs";
    }
}

} // namespace
