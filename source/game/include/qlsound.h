// Sound effects and music: 46 short effects played by number through the framework's sound
// manager, and four looping music cues, one at a time, through the engine's music stream.
//
// Volumes are levels 0-5, applied as level / 5. A music start is deferred: PlayMusic queues the
// cue and Tick starts it 0.15 s later, counting at most 0.03 s a tick, so a long frame (a load)
// does not cut the wait short. Fades (the system dialogs') step the effect and music volumes
// through whole levels from and to the levels last set, which they leave as they were; a
// completed fade-out stops the music, which the screens start again after the fade-in.
#pragma once

namespace Tarko_lib {

enum QLSoundEffectId {
    QL_SFX_FE_BACK = 0,
    QL_SFX_FE_CHANGE_SELECTION,
    QL_SFX_FE_CONFIRM_SELECTION,
    QL_SFX_FE_DONE,
    QL_SFX_FE_ERASE,
    QL_SFX_FE_ERROR,
    QL_SFX_FE_LEFT_ARROW,
    QL_SFX_FE_RIGHT_ARROW,
    QL_SFX_FE_SFX_VOL_CHANGE,
    QL_SFX_FE_TOGGLE_OFF,
    QL_SFX_FE_TOGGLE_ON,
    QL_SFX_GAME_COUNTDOWN_GO,
    QL_SFX_GAME_COUNTDOWN_TICK,
    QL_SFX_GAME_COUNTDOWN_TOCK,
    QL_SFX_GAME_CROSSWORD_ACROSS,
    QL_SFX_GAME_CROSSWORD_DOWN,
    QL_SFX_GAME_ENTRY_CORRECT,
    QL_SFX_GAME_ENTRY_INCORRECT,
    QL_SFX_GAME_ENTRY_REMOVE,
    QL_SFX_GAME_FITWORD_SHATTER,
    QL_SFX_GAME_PICK_WORD_ERROR,
    QL_SFX_GAME_PICK_WORD_OK,
    QL_SFX_GAME_REQUEST_HINT,
    QL_SFX_GAME_SCANNING_GRID,
    QL_SFX_GAME_SELECT_CELL_ERROR,
    QL_SFX_GAME_SELECT_CELL_OK,
    QL_SFX_GAME_SPELLOUT_LETTER_SELECT,
    QL_SFX_GAME_SUDOKU_NUMPAD_DOWN,
    QL_SFX_GAME_SUDOKU_NUMPAD_UP,
    QL_SFX_GAME_SUDOKU_PEN,
    QL_SFX_GAME_SUDOKU_PENCIL,
    QL_SFX_GAME_SUDOKU_SHOW_NUMBER,
    QL_SFX_GAME_SUDOKU_SHOW_ROW_COL,
    QL_SFX_GAME_SWAP_PLAYER,
    QL_SFX_GAME_TIMER_LIMIT_EXPIRED,
    QL_SFX_GAME_TIMER_LIMIT_TICK,
    QL_SFX_GAME_TIMER_TARGET_EXPIRED,
    QL_SFX_GAME_TIMER_TARGET_TICK,
    QL_SFX_GAME_TIMER_TARGET_TOCK,
    QL_SFX_GAME_WORDSEARCH_MYSTERY,
    QL_SFX_GAME_RATING_GOOD,
    QL_SFX_GAME_RATING_AVERAGE,
    QL_SFX_GAME_RATING_POOR,
    QL_SFX_GAME_RATING_FAILED,
    QL_SFX_KB_DELETE,
    QL_SFX_KB_KEYPRESS,
    QL_NUM_SFX,
};

enum QLMusicCue {
    QL_MUSIC_TITLE = 0,  // the front end
    QL_MUSIC_INGAME1,
    QL_MUSIC_INGAME2,
    QL_MUSIC_INGAME3,
    QL_NUM_MUSIC,
};

class QLSound {
public:
    // Where the effect and cue files lie: "wii/audio/" + name + ".dsp" or ".ogg".
    static const char* const kEffectNames[QL_NUM_SFX];
    static const char* const kMusicNames[QL_NUM_MUSIC];
    // A music start waits this long, counted in steps of at most kMaxTickStep.
    static constexpr float kMusicStartDelay = 0.15f;
    static constexpr float kMaxTickStep = 0.03f;

    // Starts the music stream system and the sound manager.
    static void Init();
    // Loads every effect (a missing or unreadable one is left unmapped: playing it only logs)
    // and makes the cues' streams.
    static void DoLoad();
    static void DeInit();

    // id 0-45 (asserted).
    static void PlaySoundEffect(int id);
    static void SetSoundEffectVolume(int level);

    // Queues cue 0-3 (asserted) to start after kMusicStartDelay; ignored while another start is
    // queued. The music playing goes on until then.
    static void PlayMusic(int cue);
    static void SetMusicVolume(int level);
    static void StopMusic();
    // The cue playing, -1 none.
    static int GetMusicPlayingIdx();

    // Every frame: the queued start, the fade and the music stream.
    static void Tick(float dt);

    // The next PlayRandomInGameMusic changes the cue even while an in-game cue plays.
    static void ForceRandomMusicChange();
    // Queues another in-game cue (1-3), picked at random, unless one plays already (and no
    // change was forced) or a start is queued.
    static void PlayRandomInGameMusic();

    static void FadeOut(float seconds);
    static void FadeIn(float seconds);
    // Seconds of fade left.
    static float GetFadeTime();
};

} // namespace Tarko_lib
