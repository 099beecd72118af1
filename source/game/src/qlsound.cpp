// Sound effects by number, the deferred music start, the random in-game cue and the fades.
#include "qlsound.h"

#include "framework/lsoundmanager.h"
#include "qlprofile.h"
#include "tarko/audio/laudiostream.h"
#include "tarko/audio/logg.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

// The position in this list is the effect id that callers pass, so moving an entry changes which
// sound they get. DoLoad builds the path from the name: entry 0 becomes
// wii/audio/frontend/FE_back.dsp.
const char* const QLSound::kEffectNames[QL_NUM_SFX] = {
    "frontend/FE_back",
    "frontend/FE_change_selection",
    "frontend/FE_Confirm_Selection",
    "frontend/FE_Done",
    "frontend/FE_Erase",
    "frontend/FE_Error",
    "frontend/FE_Left_Arrow",
    "frontend/FE_Right_Arrow",
    "frontend/FE_Sfx_Vol_Change",
    "frontend/FE_Toggle_Off",
    "frontend/FE_Toggle_On",
    "InGame/GAME_Countdown_Go",
    "InGame/GAME_Countdown_Tick",
    "InGame/GAME_Countdown_Tock",
    "InGame/GAME_Crossword_Across",
    "InGame/GAME_Crossword_Down",
    "InGame/GAME_Entry_Correct",
    "InGame/GAME_Entry_Incorrect",
    "InGame/GAME_Entry_Remove",
    "InGame/GAME_Fitword_Shatter",
    "InGame/GAME_Pick_Word_Error",
    "InGame/GAME_Pick_Word_Ok",
    "InGame/GAME_Request_Hint",
    "InGame/GAME_Scanning_Grid",
    "InGame/GAME_Select_Cell_Error",
    "InGame/GAME_Select_Cell_Ok",
    "InGame/GAME_Spellout_Letter_Select",
    "InGame/GAME_Sudoku_Numpad_Down",
    "InGame/GAME_Sudoku_Numpad_Up",
    "InGame/GAME_Sudoku_Pen",
    "InGame/GAME_Sudoku_Pencil",
    "InGame/GAME_Sudoku_Show_Number",
    "InGame/GAME_Sudoku_Show_Row_Col",
    "InGame/GAME_Swap_Player",
    "InGame/GAME_Timer_Limit_Expired",
    "InGame/GAME_Timer_Limit_Tick",
    "InGame/GAME_Timer_Target_Expired",
    "InGame/GAME_Timer_Target_Tick",
    "InGame/GAME_Timer_Target_Tock",
    "InGame/GAME_Wordsearch_Mystery",
    "InGame/GAME_Rating_Good",
    "InGame/GAME_Rating_Average",
    "InGame/GAME_Rating_Poor",
    "InGame/GAME_Rating_Failed",
    "frontend/KB_Delete",
    "frontend/KB_Keypress",
};

// Indexed by cue number. PlayRandomInGameMusic tests for the in-game cues as one range, so they
// have to stay next to each other.
const char* const QLSound::kMusicNames[QL_NUM_MUSIC] = {
    "cues/title",
    "cues/ingame1",
    "cues/ingame2",
    "cues/ingame3",
};

namespace {

// The order the effects are loaded in (and so take their sound ids).
const int kEffectLoadOrder[QL_NUM_SFX] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 44, 45, 11, 12, 13,
                                          14, 15, 16, 17, 18, 19, 20, 21, 41, 43, 40, 42, 22, 23, 24, 25,
                                          26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
// Every cue must stand here once, or its path and stream stay unset. The arrays are filled by cue
// number, so the order affects only when each stream is created.
const int kMusicLoadOrder[QL_NUM_MUSIC] = {1, 2, 3, 0};
// Divides a level into a volume: level 3 gives 0.6 and level 5 gives 1.0.
constexpr float kLevels = 5.0f;

lArray<int> s_effectMap;  // effect id -> sound manager id, -1 none
lArray<lString> s_musicNames;
// Indexed by cue like s_musicNames. The streams are owned here and deleted in DeInit; the audio
// player is only lent one.
lArray<lOGGStream*> s_musicStreams;
// Changes to a new cue only once its stream has loaded, so during the start delay it does not yet
// name the queued one.
int s_cuePlaying = -1;
int s_queuedCue = -1;
float s_queueTime = 0.0f;  // above 0: a start is queued
// Remembered so that the next random pick is a different cue.
int s_lastInGameCue = QL_MUSIC_INGAME1;
bool s_forceChange = false;
// The two levels last set by the caller. Fades leave them alone and so know which level to come
// back to.
int s_lastSoundLevel = 0;
int s_lastMusicLevel = 0;
bool s_fadeOut = false;  // set from a fade-out until the next fade-in
float s_fadeLength = 0.0f;
float s_fadeTime = 0.0f;  // above 0: a fade is under way
int s_preFadeCue = -1;    // playing when the last fade-out completed

// Sets the volume without touching s_lastSoundLevel, which lets a fade go to silence and return.
void ApplySoundEffectVolume(float volume) {
    lLogFmt("SFX VOLUME DIRECT %f\n", (double)volume);
    lSoundManager::SetMasterVolume(volume);
}

void ApplyMusicVolume(float volume) {
    lLogFmt("SETMUSICVOLUMEDIRECT: %.2f\n", (double)volume);
    lAudioStream::SetVolume(volume);
}

// Looks for a recorded path, not for the file itself. The list is empty before DoLoad and after
// DeInit, so no cue passes then.
bool HasMusicFile(int cue) { return cue < s_musicNames.Size() && s_musicNames(cue).CStr()[0] != '\0'; }

// Makes cue the one the next deferred start plays; false (no cue playing) when it has no file.
bool DeferCue(int cue) {
    if (!HasMusicFile(cue)) {
        lLogFmt("QLSound::PlayMusic no.%d (NO FILE)\n", cue);
        s_cuePlaying = -1;
        return false;
    }
    lLogFmt("QLSound::PlayMusic Defer no.%d (%s)\n", cue, s_musicNames(cue).CStr());
    s_queuedCue = cue;
    return true;
}

// The deferred start: the queued cue's stream replaces the music.
bool StartQueuedCue() {
    lAudioStream::Reset();
    lLogFmt("   Load\n");
    lOGGStream* stream = s_queuedCue >= 0 && s_queuedCue < s_musicStreams.Size() ? s_musicStreams(s_queuedCue) : nullptr;
    if (!lAudioStream::LoadStream(stream, true)) {
        // The music before is gone and nothing replaced it.
        s_cuePlaying = -1;
        s_queuedCue = -1;
        return false;
    }
    lLogFmt("  Play\n");
    lAudioStream::Play();
    s_cuePlaying = s_queuedCue;
    s_queuedCue = -1;
    return true;
}

// The level a fade has reached, in whole levels between 0 and the level it fades from or to.
// A fade turned round keeps its time left, which may exceed its new length.
int FadeLevel(int lastLevel) {
    // With level 5, a length of 2 seconds and 0.5 left, a fade-out gives 1.25 and a fade-in 3.75,
    // cut to 1 and 3. If 2 seconds are left of a new length of 1, the results are 10 and -5, which
    // the limits below turn into 5 and 0.
    float level = s_fadeOut ? s_fadeTime * (float)lastLevel / s_fadeLength
                            : (float)lastLevel / s_fadeLength * (s_fadeLength - s_fadeTime);
    if (!(level > 0.0f)) return 0;
    if (level > (float)lastLevel) return lastLevel;
    return (int)level;
}

void TickFade(float step) {
    s_fadeTime -= step;
    // A length of zero can meet time left over from an earlier fade. Ending the fade here also
    // keeps FadeLevel from dividing by zero.
    if (s_fadeTime <= 0.0f || !(s_fadeLength > 0.0f)) {
        s_fadeTime = 0.0f;
        if (s_fadeOut) {
            // Has to be read before StopMusic, which sets s_cuePlaying to -1. If nothing was
            // playing, -1 is kept and FadeIn has no cue to bring back.
            s_preFadeCue = s_cuePlaying;
            QLSound::StopMusic();
            ApplySoundEffectVolume(0.0f);
            ApplyMusicVolume(0.0f);
        } else {
            // Ends on the exact levels, which also takes in a volume set while the fade ran.
            ApplySoundEffectVolume((float)s_lastSoundLevel / kLevels);
            ApplyMusicVolume((float)s_lastMusicLevel / kLevels);
        }
        return;
    }
    ApplySoundEffectVolume((float)FadeLevel(s_lastSoundLevel) / kLevels);
    ApplyMusicVolume((float)FadeLevel(s_lastMusicLevel) / kLevels);
}

void LogFade(const char* what, float seconds) {
    lLogFmt("%s %f\n", what, (double)seconds);
    lLogFmt("Lastvol: %d / %d\n", s_lastSoundLevel, s_lastMusicLevel);
}

// A fade under way turns (or keeps) its direction and takes the new length, keeping the time
// it has left; otherwise a fade of that length begins.
void StartFade(bool out, float seconds) {
    // The log line needs the old direction, so it comes before s_fadeOut is changed. With 0.5
    // seconds left, a new fade of 1 second is over after those 0.5 seconds.
    if (s_fadeTime > 0.0f) lLogFmt(s_fadeOut ? " Already fading out\n" : " Already fading in\n");
    else s_fadeTime = seconds;
    s_fadeOut = out;
    s_fadeLength = seconds;
}

} // namespace

// Puts cue, queue and fade state back to idle, but keeps the last volume levels.
void QLSound::Init() {
    lAudioStream::Init();
    lSoundManager::Init();
    s_cuePlaying = -1;
    s_queuedCue = -1;
    s_queueTime = 0.0f;
    s_lastInGameCue = QL_MUSIC_INGAME1;
    s_forceChange = false;
    s_fadeOut = false;
    s_fadeLength = s_fadeTime = 0.0f;
    s_preFadeCue = -1;
}

void QLSound::DoLoad() {
    s_effectMap.Empty(0);
    s_effectMap.Add(QL_NUM_SFX);
    // Every id starts without a sound, so an effect whose file cannot be opened stays at -1 and
    // PlaySoundEffect passes over it.
    for (int i = 0; i < QL_NUM_SFX; ++i) s_effectMap(i) = -1;
    for (int id : kEffectLoadOrder) {
        char path[128];
        lPlatform_snprintf(path, sizeof path, "wii/audio/%s.dsp", kEffectNames[id]);
        lFileIOStream stream(path);
        if (!stream.IsValid()) {
            lLogFmt("Error loading %s\n", path);
            continue;
        }
        const int sound = lSoundManager::Load(&stream, path);
        s_effectMap(id) = sound;
        lLogFmt("SFX Index %d, Sound id %d, for %s\n", id, sound, path);
        if (sound == -1) lLogFmt("Import failed %s\n", path);
        stream.Close();
    }

    s_musicNames.Empty(0);
    s_musicNames.Add(QL_NUM_MUSIC);
    s_musicStreams.Empty(0);
    s_musicStreams.Add(QL_NUM_MUSIC);
    for (int cue : kMusicLoadOrder) {
        char path[128];
        lPlatform_snprintf(path, sizeof path, "wii/audio/%s.ogg", kMusicNames[cue]);
        s_musicNames(cue) = path;
        // The stream object is made here, but it reaches the player only when StartQueuedCue runs
        // for its cue.
        lOGGStream* stream = new lOGGStream(path, false);
        stream->m_bLoop = true;
        s_musicStreams(cue) = stream;
    }
}

void QLSound::DeInit() {
    StopMusic();
    // The player holds the stream it plays: it lets go before the streams are deleted.
    lAudioStream::Deinit();
    // The sounds are given back while the sound manager is still running; its own DeInit comes
    // last.
    for (int i = 0; i < s_effectMap.Size(); ++i)
        if (s_effectMap(i) != -1) lSoundManager::Free(s_effectMap(i));
    s_effectMap.Empty(0);
    for (int i = 0; i < s_musicStreams.Size(); ++i) delete s_musicStreams(i);
    s_musicStreams.Empty(0);
    s_musicNames.Empty(0);
    lSoundManager::DeInit();
}

void QLSound::PlaySoundEffect(int id) {
    lAssertReport(id >= 0 && id < QL_NUM_SFX, "PlaySoundEffect", "qlsound", __LINE__, "index >= 0 && index < QL_NUM_SFX");
    // The size test covers a call before DoLoad or after DeInit, when the map is empty and the id
    // has no entry.
    const int sound = id < s_effectMap.Size() ? s_effectMap(id) : -1;
    if (sound == -1) {
        lLogFmt("QLSound::PlaySoundEffect no.%d - no internal mapping\n", id);
        return;
    }
    lLogFmt("QLSound::PlaySoundEffect no.%d (internal %d)\n", id, sound);
    if (!lSoundManager::Play(sound, true)) lLogFmt("failed to play.\n");
}

void QLSound::SetSoundEffectVolume(int level) {
    lLogFmt("SetSFXVolume: %d\n", level);
    // The level is stored as well as applied: while a fade is under way, its next step sets the
    // volume again, worked out from this stored level.
    s_lastSoundLevel = level;
    ApplySoundEffectVolume((float)level / kLevels);
}

void QLSound::SetMusicVolume(int level) {
    lLogFmt("SetMusicVolume: %d\n", level);
    s_lastMusicLevel = level;
    ApplyMusicVolume((float)level / kLevels);
}

void QLSound::PlayMusic(int cue) {
    lAssertReport(cue >= 0 && cue < QL_NUM_MUSIC, "PlayMusic", "qlsound", __LINE__, "index >= 0 && index < QL_NUM_MUSIC");
    // The first request wins: until the queued start has happened, later ones are dropped.
    if (s_queueTime > 0.0f) return;
    // The delay begins only for a cue with a path. Tick counts it down and makes the start.
    if (DeferCue(cue)) s_queueTime = kMusicStartDelay;
}

// Ends what is playing but not what is waiting: a queued start keeps its time and still takes
// place.
void QLSound::StopMusic() {
    if (s_cuePlaying == -1) return;
    lAudioStream::Stop();
    s_cuePlaying = -1;
}

int QLSound::GetMusicPlayingIdx() { return s_cuePlaying; }

void QLSound::Tick(float dt) {
    // A long frame counts as no more than kMaxTickStep, so a stall cannot use up a whole delay or
    // fade at once.
    const float step = dt < kMaxTickStep ? dt : kMaxTickStep;
    // The queue stands still from a fade-out until the next fade-in, so no new music starts while
    // the sound is down.
    if (!s_fadeOut && s_queueTime > 0.0f) {
        s_queueTime -= step;
        // After a failed start the queue time is no longer above 0, so it is not tried again. The
        // fade and the player miss this one step.
        if (s_queueTime <= 0.0f && !StartQueuedCue()) return;
    }
    if (s_fadeTime > 0.0f) TickFade(step);
    lAudioStream::Tick();
}

void QLSound::ForceRandomMusicChange() { s_forceChange = true; }

void QLSound::PlayRandomInGameMusic() {
    if (s_queueTime > 0.0f) return;
    // An in-game cue that is already playing goes on, unless a change was asked for. A call that
    // returns above, while a start is queued, leaves that request standing.
    if (!s_forceChange && s_cuePlaying >= QL_MUSIC_INGAME1 && s_cuePlaying <= QL_MUSIC_INGAME3) return;
    s_forceChange = false;
    StopMusic();
    const bool b = (QLProfile::GetRandomGen().randU32() & 1u) != 0;
    int next;
    // One random bit chooses between the two cues that were not the last pick. After INGAME2, a
    // set bit gives INGAME3 and a clear one INGAME1; the default case serves INGAME3.
    switch (s_lastInGameCue) {
    case QL_MUSIC_INGAME1: next = b ? QL_MUSIC_INGAME3 : QL_MUSIC_INGAME2; break;
    case QL_MUSIC_INGAME2: next = b ? QL_MUSIC_INGAME3 : QL_MUSIC_INGAME1; break;
    default: next = b ? QL_MUSIC_INGAME2 : QL_MUSIC_INGAME1; break;
    }
    s_lastInGameCue = next;
    PlayMusic(next);
}

// Only sets the fade up. Tick lowers the volume step by step, and the last step stops the music
// and notes its cue.
void QLSound::FadeOut(float seconds) {
    LogFade("FADE OUT", seconds);
    StartFade(true, seconds);
}

void QLSound::FadeIn(float seconds) {
    LogFade("FADE IN", seconds);
    if (s_preFadeCue != -1) {
        // The cue the fade-out stopped comes back full at once, when a screen asks for music.
        g_preBufferOGG = true;
        if (!(s_queueTime > 0.0f)) DeferCue(s_preFadeCue);
        // Tick starts a cue only when the queue time runs down from above 0, so this holds the
        // start back. It also lets PlayMusic accept requests again.
        s_queueTime = 0.0f;
    }
    StartFade(false, seconds);
}

float QLSound::GetFadeTime() { return s_fadeTime; }

} // namespace Tarko_lib
