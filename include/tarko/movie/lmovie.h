// Movies: an abstract movie and the factory that makes one. The one implementation plays a THP
// movie file from the disc through the engine's movie player; only one movie may exist at a
// time (delete the last before creating the next).
//
//   lMovie* m = lMovieManager::CreateMovie("wii/movies/logo.thp", 16, 0, 0);  // null: skip it
//   m->Preload(); m->Play(false);
//   every frame: m->IsPlaying(); m->Tick(dt); m->Render();
//   m->Stop(); delete m;
//
// A movie that cannot be opened or prepared gives null, with a log line. A movie whose playback
// fails later (a disc read or a damaged frame) stops, and from then on IsPlaying answers false.
#pragma once
#include "tarko/platform/ltypes.h"
#include "tarko/render/lresource.h"
#include "tarko/render/lrtexture.h"

namespace Tarko_lib {

class lMovie {
public:
    virtual ~lMovie() {}
    virtual bool Play(bool) = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool Preload() { return false; }
    virtual void SetVolume(float) = 0;
    virtual float GetVolume() = 0;
    virtual void SetLoop(bool) = 0;
    virtual bool GetLoop() = 0;
    virtual void Tick(float) = 0;
    virtual void SetRenderPos(bool, int, float, float, float, float) = 0;
    // The texture the picture is drawn from, for drawing it elsewhere; empty when the movie
    // draws its picture straight into the frame.
    virtual RcPtr<lrTextureResourceWII> GetTexture() = 0;
    // Draws the current picture. The renderer programs its own vertex format again before its
    // next draw.
    virtual void Render() = 0;
};

class lMovieManager {
public:
    // A movie playing fileName (a disc path), or null when it cannot be played. The three int
    // arguments are accepted and ignored.
    static lMovie* CreateMovie(const char* fileName, int, int, int);
};

} // namespace Tarko_lib
