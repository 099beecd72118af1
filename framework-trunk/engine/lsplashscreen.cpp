// The start-up sequence of logo images and movies.
#include "framework/lsplashscreen.h"

#include "framework/lspritemanager.h"
#include "tarko/movie/lmovie.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

lArray<lSplashScreen::Screen> s_screenList;
// An index into s_screenList: -1 before the first screen, and the list's size once NextScreen has
// run past the last. Current() gives null for both.
int s_currentScreen = -1;
int s_state = lSplashScreen::STATE_NOT_STARTED;
float s_time = 0.0f;  // seconds left in the state
// Set when a state's time runs out or a movie is paused, and acted on at the start of the next
// Tick. The frame in between can still draw the finished state.
bool s_bAdvanceNextFrame = false;

// A movie screen stops waiting this long after its movie stops playing.
constexpr float kMovieGrace = 0.5f;

lSplashScreen::Screen* Current() {
    if (s_currentScreen < 0 || s_currentScreen >= s_screenList.Size()) return nullptr;
    return &s_screenList(s_currentScreen);
}

// The pointer is cleared because a non-null m_movie is what marks a movie as open.
void CloseMovie(lSplashScreen::Screen& screen) {
    screen.m_movie->Stop();
    delete screen.m_movie;
    screen.m_movie = nullptr;
}

int FadeAlpha(float value) {
    const int alpha = (int)value;
    return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}

// Leaves the current screen for the next one that can be shown; past the last, the sequence
// is finished. A movie that cannot be opened is passed over.
void NextScreen() {
    if (lSplashScreen::Screen* screen = Current()) {
        if (screen->m_movie) {
            lLogFmt("Currently playing movie - stop + delete\n");
            CloseMovie(*screen);
        }
    }
    // Only a movie that fails to open goes round again; every other case sets a state and its time
    // and returns.
    for (;;) {
        ++s_currentScreen;
        if (s_currentScreen >= s_screenList.Size()) {
            s_state = lSplashScreen::STATE_FINISHED;
            s_time = 0.0f;
            return;
        }
        lSplashScreen::Screen& screen = s_screenList(s_currentScreen);
        if (screen.m_fadeIn > 0.0f) {
            s_state = lSplashScreen::STATE_FADE_IN;
            s_time = screen.m_fadeIn;
            return;
        }
        if (!screen.m_bMovie) {
            s_state = lSplashScreen::STATE_SHOW;
            s_time = screen.m_time;
            return;
        }
        lMovie* movie = lMovieManager::CreateMovie(screen.moviename, 16, 0, 0);
        if (!movie) {
            lLogFmt("Error loading movie %s\n", screen.moviename);
            continue;
        }
        lLogFmt("Loaded movie %s\n", screen.moviename);
        movie->Preload();
        s_state = lSplashScreen::STATE_MOVIE;
        screen.m_movie = movie;
        movie->Play(false);
        // This time holds only until Tick sees the movie playing and replaces it with kMovieGrace.
        s_time = screen.m_time;
        return;
    }
}

} // namespace

void lSplashScreen::AddImage(lSharedPtr<lSpriteBank> bank, const char* name, float time, float fadeIn, float fadeOut,
                             bool bAllowKeySkip) {
    Screen screen;
    // A sprite the bank lacks leaves the screen without a picture: black for its time.
    if (lSprite* sprite = lSprite::Create(bank, name)) {
        sprite->SetNormalCoordinates(true);
        sprite->SetPosition(0.0f, 0.0f);
        sprite->SetWidth(1.0f);
        sprite->SetHeight(1.0f);
        sprite->SetTransparent(false);
        screen.m_sprite = lSharedPtr<lSprite>(sprite);
    }
    screen.m_time = time;
    screen.m_fadeIn = fadeIn;
    screen.m_fadeOut = fadeOut;
    screen.m_bAllowKeySkip = bAllowKeySkip;
    s_screenList.Push(screen);
}

// Only the path is built here: "intro" becomes "wii/movies/intro.thp". The movie is opened when
// its turn comes, so a bad name shows up in NextScreen, not here.
void lSplashScreen::AddMovie(const char* name, float time, bool bAllowKeySkip) {
    Screen screen;
    screen.m_bMovie = true;
    lPlatform_snprintf(screen.moviename, sizeof screen.moviename, "wii/movies/%s.thp", name ? name : "");
    lLogFmt("Will load %s\n", screen.moviename);
    screen.m_time = time;
    screen.m_bAllowKeySkip = bAllowKeySkip;
    s_screenList.Push(screen);
}

// Begins as if a screen before the first had just faded out, so AdvanceState goes straight to
// NextScreen, which raises the index from -1 to 0.
void lSplashScreen::Start() {
    s_bAdvanceNextFrame = false;
    if (s_screenList.Size() == 0) {
        s_state = STATE_FINISHED;
        return;
    }
    s_time = 0.0f;
    s_currentScreen = -1;
    s_state = STATE_FADE_OUT;
    AdvanceState(false);
}

// Moves one step on. An image with a fade-in of 1, a time of 3 and a fade-out of 1 passes through
// three states in 5 seconds. With bForce the rest of the current screen is dropped, its fade-out
// included.
void lSplashScreen::AdvanceState(bool bForce) {
    if (bForce) s_state = STATE_FADE_OUT;
    lLogFmt("AdvanceState: %d - curscreen %d\n", s_state, s_currentScreen);
    switch (s_state) {
    case STATE_FADE_IN:
        s_state = STATE_SHOW;
        s_time = Current() ? Current()->m_time : 0.0f;
        break;
    case STATE_SHOW:
        // Without a fade-out the state is skipped, as a state entered with no time left would not
        // end by itself.
        if (Current() && Current()->m_fadeOut > 0.0f) {
            s_state = STATE_FADE_OUT;
            s_time = Current()->m_fadeOut;
            break;
        }
        NextScreen();
        break;
    case STATE_MOVIE:
        lLogFmt("State movie\n");
        NextScreen();
        break;
    case STATE_FADE_OUT:
        NextScreen();
        break;
    default:
        break;
    }
}

// A sequence that was never started counts as finished, so a caller waiting for the end is not
// held up.
bool lSplashScreen::IsFinished() { return s_state == STATE_NOT_STARTED || s_state == STATE_FINISHED; }

// Expects the seconds since the last call. Time beyond the end of a state is dropped: 0.1 left and
// a delta of 0.25 leaves 0, not a debt for the next state.
void lSplashScreen::Tick(float delta) {
    if (s_bAdvanceNextFrame) {
        s_bAdvanceNextFrame = false;
        AdvanceState(false);
    }
    // Fetched after the advance above, which may have changed the screen and deleted its movie.
    Screen* screen = Current();
    if (screen && screen->m_movie) {
        // Each tick of a playing movie refills the time, so the countdown gets under way once
        // playing stops.
        if (screen->m_movie->IsPlaying())
            s_time = kMovieGrace;
        else
            lLogFmt("Playing of movie stopped\n");
    }
    // A state that starts with time 0 never sets the flag, so an image with time 0 and no fade-in
    // stays until AdvanceState is called.
    if (s_time > 0.0f) {
        s_time -= delta;
        if (s_time <= 0.0f) {
            s_time = 0.0f;
            s_bAdvanceNextFrame = true;
        }
    }
    if (screen && screen->m_movie) screen->m_movie->Tick(delta);
}

// Only reports the permission; skipping itself is up to the caller, through AdvanceState.
bool lSplashScreen::IsAllowKeySkip() {
    const Screen* screen = Current();
    return screen && screen->m_bAllowKeySkip;
}

void lSplashScreen::Render() {
    if (s_screenList.Size() == 0 || IsFinished()) return;
    Screen* screen = Current();
    if (!screen) return;
    switch (s_state) {
    case STATE_FADE_IN:
    case STATE_FADE_OUT:
    case STATE_SHOW:
        if (screen->m_sprite.Get()) screen->m_sprite->Render();
        break;
    case STATE_MOVIE:
        if (screen->m_movie) {
            screen->m_movie->Render();
            // Applies to the second screen alone: its last picture is covered during the grace
            // time after the movie stops.
            if (s_currentScreen == 1 && !screen->m_movie->IsPlaying()) {
                lLogFmt("%d fading\n", s_currentScreen);
                lSpriteManager::SetScreenFade(255);
            }
        }
        break;
    default:
        break;
    }
    // Runs from 255, fully covered, down to 0. With a fade-in of 2 and 0.5 left the value is 63.
    // The test on m_fadeIn also keeps the division from zero.
    if (s_state == STATE_FADE_IN && screen->m_fadeIn > 0.0f)
        lSpriteManager::SetScreenFade(FadeAlpha(s_time * (255.0f / screen->m_fadeIn)));
    // The reverse of the fade-in: a fade-out of 2 with 0.5 left gives 191.
    if (s_state == STATE_FADE_OUT && screen->m_fadeOut > 0.0f)
        lSpriteManager::SetScreenFade(FadeAlpha((255.0f / screen->m_fadeOut) * (screen->m_fadeOut - s_time)));
}

// A pause also ends the movie: the flag makes the next Tick advance, and NextScreen then stops and
// deletes it. That leaves ResumeMovie nothing to resume.
void lSplashScreen::PauseMovie() {
    Screen* screen = Current();
    if (!screen || !screen->m_movie) return;
    lLogFmt("Pausing movie %d\n", s_currentScreen);
    screen->m_movie->Pause();
    s_bAdvanceNextFrame = true;
}

void lSplashScreen::ResumeMovie() {}

// The movie is closed while Current() can still find it, before the list is emptied. The state,
// index and time keep their values until Start.
void lSplashScreen::Clear() {
    if (Screen* screen = Current()) {
        if (screen->m_movie) CloseMovie(*screen);
    }
    s_screenList.SetSize(0);
}

int lSplashScreen::GetState() { return s_state; }
int lSplashScreen::GetCurrentScreen() { return s_currentScreen; }
float lSplashScreen::GetStateTime() { return s_time; }

} // namespace Tarko_lib
