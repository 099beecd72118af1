// The THP movie: the movie interface over the engine's movie player. The player is one module
// instance, so one movie exists at a time: constructing it starts the player, destroying it
// shuts the player down.
#include <stddef.h>

#include "sdk/gx.h"
#include "tarko/movie/lmovie.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"
#include "tarko/render/lrvertexdesc.h"
#include "thpplayer.h"

namespace Tarko_lib {

namespace {

class lMovieTHP : public lMovie {
public:
    lMovieTHP();
    ~lMovieTHP() override;

    bool load(const char* fileName);

    bool Play(bool) override;
    bool Pause() override;
    bool Resume() override;
    bool Stop() override;
    bool IsPlaying() override { return m_bOpen && !m_bComplete && !m_bPaused; }
    bool Preload() override { return true; }
    void SetVolume(float) override {}
    float GetVolume() override { return 1.0f; }
    void SetLoop(bool loop) override { m_bLoop = loop; }
    bool GetLoop() override { return m_bLoop; }
    void Tick(float) override;
    void SetRenderPos(bool, int, float, float, float, float) override {}
    RcPtr<lrTextureResourceWII> GetTexture() override { return m_tex; }
    void Render() override;

private:
    bool m_bLoop = false;
    bool m_bOpen = false;
    bool m_bPlay = false;
    bool m_bComplete = false;
    bool m_bPaused = false;
    int m_frameIdx = 0;
    int m_x = 0;
    int m_y = 0;
    THPVideoInfo m_videoInfo = {};
    THPAudioInfo m_audioInfo = {};
    u8* m_buffer = nullptr;
    u8* m_bufferAligned = nullptr;
    // Always empty: the picture is drawn straight into the frame at its own size, centred, so
    // no texture and no render rectangle are kept.
    RcPtr<lrTextureResourceWII> m_tex;
};

// Centred, but never off the top-left corner for a picture larger than the mode.
int centre(u32 space, u32 size) { return size >= space ? 0 : (int)((space - size) >> 1); }

lMovieTHP::lMovieTHP() {
    // The player mixes its sound into the audio library's output; a failure here shows up as a
    // failed open.
    THPPlayerInit(1);
}

lMovieTHP::~lMovieTHP() {
    Stop();
    // The file is closed too, so that no movie leaves its file open.
    if (m_bOpen) THPPlayerClose();
    m_bOpen = false;
    m_bPlay = false;
    if (m_buffer) lPlatform_ReleaseFree(m_buffer);
    m_buffer = nullptr;
    m_bufferAligned = nullptr;
    THPPlayerQuit();
    m_tex = nullptr;
}

bool lMovieTHP::load(const char* fileName) {
    lLogFmt("Load: %s\n", fileName);
    if (!THPPlayerOpen(fileName, 0)) {
        lLogFmt("Fail to open the thp file\n");
        return false;
    }
    m_bOpen = true;
    THPPlayerGetVideoInfo(&m_videoInfo);
    THPPlayerGetAudioInfo(&m_audioInfo);
    const GXRenderModeObj* mode = s_curMode ? s_curMode : &GXNtsc480IntDf;
    m_x = centre(mode->fbWidth, m_videoInfo.xSize);
    m_y = centre(mode->efbHeight, m_videoInfo.ySize);

    m_buffer = (u8*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, THPPlayerCalcNeedMemory() + 32);
    if (!m_buffer) {
        lLogFmt("Can't allocate the memory\n");
        return false;
    }
    m_bufferAligned = (u8*)(((uintptr_t)m_buffer + 31) & ~(uintptr_t)31);
    THPPlayerSetBuffer(m_bufferAligned);
    if (!THPPlayerPrepare(0, 0, 0)) {
        lLogFmt("Fail to prepare\n");
        return false;
    }
    m_bPlay = false;
    m_bComplete = false;
    m_bPaused = true;
    return true;
}

bool lMovieTHP::Play(bool) {
    if (!m_bOpen) return true;
    THPPlayerPlay();
    m_bPlay = true;
    m_bPaused = false;
    return true;
}

bool lMovieTHP::Pause() {
    if (!m_bOpen || THPPlayerGetState() == THP_PLAYER_PAUSE) return true;
    THPPlayerPause();
    m_bPaused = true;
    return true;
}

bool lMovieTHP::Resume() {
    if (!m_bOpen) return true;
    if (THPPlayerGetState() == THP_PLAYER_PAUSE) {
        THPPlayerPlay();
        m_bPaused = false;
    }
    m_bComplete = false;
    return true;
}

bool lMovieTHP::Stop() {
    if (!m_bOpen) return true;
    m_bPlay = false;
    THPPlayerStop();
    return true;
}

void lMovieTHP::Tick(float) {
    if (THPPlayerGetState() == THP_PLAYER_PLAYED) m_bComplete = true;
}

void lMovieTHP::Render() {
    const GXRenderModeObj* mode = s_curMode ? s_curMode : &GXNtsc480IntDf;
    m_frameIdx = (int)THPPlayerDrawCurrentFrame(mode, (u32)m_x, (u32)m_y, m_videoInfo.xSize, m_videoInfo.ySize);
    THPPlayerDrawDone();
    // The picture was drawn with a vertex format of its own.
    g_resetWiiVertexDesc = true;
    if (THPPlayerGetState() == THP_PLAYER_ERROR) {
        THPPlayerStop();
        THPPlayerClose();
        lLogFmt("THP: Error happen\n");
        // Nothing more will be shown: the movie is over for whoever waits on it.
        m_bComplete = true;
    }
}

} // namespace

lMovie* lMovieManager::CreateMovie(const char* fileName, int, int, int) {
    lMovieTHP* movie = new lMovieTHP();
    lLogFmt("Created THP movie, loading %s\n", fileName ? fileName : "(null)");
    if (!fileName || !movie->load(fileName)) {
        delete movie;
        return nullptr;
    }
    return movie;
}

} // namespace Tarko_lib
