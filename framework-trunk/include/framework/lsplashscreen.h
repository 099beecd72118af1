// The start-up sequence: a queue of screens, each a full-screen image shown for a time between
// a fade from black and a fade to black, or a movie that plays until it ends.
//
// The program queues the screens and calls Start; then every frame, until IsFinished, it ticks
// the sequence with the frame time, lets the player skip the current screen (AdvanceState
// (true)) where IsAllowKeySkip says so, and renders it; at the end it calls Clear.
//
// An image screen advances on the tick after its time runs out; a movie screen half a second
// after its movie stops playing, or after its time if it never starts. A movie that cannot be
// opened is passed over with a log line, and an image whose sprite the bank lacks shows black
// for its time.
#pragma once
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

class lMovie;

class lSplashScreen {
public:
    enum State {
        STATE_NOT_STARTED = 0,
        STATE_FADE_IN = 1,
        STATE_FADE_OUT = 2,
        STATE_SHOW = 3,
        STATE_MOVIE = 4,
        STATE_FINISHED = 5,
    };

    struct Screen {
        lSharedPtr<lSprite> m_sprite;  // empty for a movie screen
        bool m_bMovie = false;
        char moviename[256] = {};
        lMovie* m_movie = nullptr;  // open while its screen plays
        float m_time = 0.0f;  // seconds shown; for a movie, the longest wait for it to start
        float m_fadeIn = 0.0f;  // seconds of fade from and to black; 0: none
        float m_fadeOut = 0.0f;
        bool m_bAllowKeySkip = false;
    };

    // Queues the bank's sprite name over the whole display.
    static void AddImage(lSharedPtr<lSpriteBank> bank, const char* name, float time, float fadeIn, float fadeOut,
                         bool bAllowKeySkip);
    // Queues the movie "wii/movies/" + name + ".thp".
    static void AddMovie(const char* name, float time, bool bAllowKeySkip);
    static void Start();
    // Ends the current state; with bForce the current screen is left at once, without its
    // fade-out.
    static void AdvanceState(bool bForce);
    static bool IsFinished();
    static void Tick(float delta);
    static bool IsAllowKeySkip();
    static void Render();
    // Pauses the current movie; the next Tick leaves its screen.
    static void PauseMovie();
    static void ResumeMovie();
    // Stops the current movie and empties the queue.
    static void Clear();

    // The state, the current screen (-1 before the first) and the seconds left in the state.
    static int GetState();
    static int GetCurrentScreen();
    static float GetStateTime();
};

} // namespace Tarko_lib
