// Drives one or more screens of the game the way the program does, headless: the game and its
// world over a fixture disc and a fresh internal storage, screens pushed onto named layers of the
// world's UI manager, the remote played from an input script (sdk/input_script.h) one frame of
// 1/60 s at a time, every frame ticked by the game and drawn by the world through the renderer,
// and the last frame compared with a golden PNG (golden.h; QUORLIN_UPDATE_GOLDEN=1 rewrites it).
//
//     ScreenDriver driver;
//     uifixture::addUi(driver.disc);              // pointer, toolkit and list-menu sprites, fonts
//     driver.start();                              // texts of UK English, profiles, the world
//     driver.push("main", "help_menu", &screen);   // registered and pushed onto layer "main"
//     driver.play("click 100 200\nwait 2\n");      // every frame of the script, then one more
//     EXPECT_TRUE(driver.matchesGolden("game/help_page"));
//
// The world's sub-game list starts empty (no sub-game is current); a test that needs one adds
// its own stand-in with addSubGame. Sound is not started: effects requested by the screens are
// only logged ("QLSound::PlaySoundEffect no.N"), which EffectRecorder reads.
//
// Link quorlin_game, quorlin_tools and PNG::PNG; register the test with quorlin_screen_test
// (tests/game/tests.cmake), which adds the include folders and QUORLIN_GOLDEN_DIR.
#pragma once
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture_disc.h"
#include "framework/ldialog.h"
#include "framework/lstoragemanager.h"
#include "framework/ltext.h"
#include "game/lgameclient.h"
#include "golden.h"
#include "qlgame.h"
#include "qlgameworld.h"
#include "qllanguage.h"
#include "qllayoutdump.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "render_scenes.h"
#include "sdk/input_script.h"
#include "sdk/wpad.h"
#include "tarko/input/linputwii.h"
#include "temp_nand.h"
#include "ui/lui.h"
#include "ui/luiwidget.h"

class ScreenDriver {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // The client of the driven game: a black frame, then the world's view of its UI layers.
    class Client : public Tarko_lib::lGameClient {
    public:
        void ClientInit() override {}
        void ClientDeinit() override {}
        void Tick(float) override {}
        void Render() override {
            Tarko_lib::lRender::BufferClear(0x000000);
            if (Tarko_lib::lGame* game = GetGame())
                if (Tarko_lib::lGameWorld* world = game->GetWorld()) world->RenderClientView(GetClientView(), 0, nullptr);
        }
        void RenderLeafs(Tarko_lib::lGameRenderContext*, Tarko_lib::lGameLeaf**, int) override {}
    };

    ScreenDriver() = default;
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    ~ScreenDriver() {
        if (m_recordLayouts) Tarko_lib::QLLayoutDump::SetEnabled(false);
        if (!m_started) return;
        char error[64];
        sdkhost::setInputScript("", error, sizeof error);
        // Read once at rest, so that the next driver does not inherit a held button.
        Tarko_lib::lInput->Update();
        // Screens are taken off their layers and out of the registry (their owners delete them)
        // before the world goes.
        if (Tarko_lib::lUIManager* ui = this->ui()) {
            while (ui->GetNumLayers() > 0) ui->PopLayer();
            for (const std::string& name : m_registered) ui->RemoveUI(name.c_str());
        }
        m_game->RemoveClient(&m_client);
        m_game.reset();
        Tarko_lib::lUIWidget::SetDefaultFont(Tarko_lib::lSharedPtr<Tarko_lib::lFont>());
        Tarko_lib::lUIWidget::s_mouseFlagsPrev = 0;
        Tarko_lib::QLProfileManager::Deinit();
        Tarko_lib::lDialogManager::Deinit();
        Tarko_lib::lText::Reset();
        m_input.Deinit();
        Tarko_lib::lInputSystemBase::Select(nullptr);
        Tarko_lib::lRender::Deinit();
    }

    // Brings the game up over the disc as it stands: the renderer, the remote, the dialog
    // manager, the profiles from the fresh storage, the language's texts (the disc needs its
    // texts: FixtureDisc::addTexts), the default font when the disc has it, and the game with its
    // world and an empty UI manager. Call once, after the disc is filled.
    void start(int language = Tarko_lib::QL_LANGUAGE_UK_ENGLISH) {
        using namespace Tarko_lib;
        ASSERT_FALSE(m_started) << "start() once";
        m_started = true;
        renderscene::start(0x000000);
        lInputSystemBase::Select(&m_input);
        ASSERT_TRUE(m_input.Init(nullptr));
        lDialogManager::Init(nullptr, nullptr, nullptr);
        StorageManagerWiiForceEnglishOnly(true);
        QLProfileManager::Init();
        QLProfileManager::SetLanguage(language, false, false);
        lUIWidget::SetDefaultFont(QLResourceManager::GetDefaultFont());
        m_game = std::make_unique<QLGame>();
        m_game->AddClient(&m_client);
        world()->m_uiManager = new lUIManager;
    }

    Tarko_lib::QLGame* game() const { return m_game.get(); }
    Tarko_lib::QLGameWorld* world() const { return m_game ? m_game->GetGameWorld() : nullptr; }
    Tarko_lib::lUIManager* ui() const { return world() ? world()->GetUIManager() : nullptr; }
    Client& client() { return m_client; }
    Tarko_lib::lInputSystemWII& input() { return m_input; }

    // The layer of that name, pushed on top when there is none yet.
    Tarko_lib::lUILayer* layer(const char* name) {
        Tarko_lib::lUIManager* ui = this->ui();
        for (int i = 0; i < ui->GetNumLayers(); ++i)
            if (strcmp(ui->GetLayer(i)->GetId(), name) == 0) return ui->GetLayer(i);
        return ui->PushLayer(name);
    }
    // Registers the screen under its name (which calls its Init) unless a screen of that name is
    // registered already; the driver unregisters it at the end. The caller owns the screen and
    // must keep it alive as long as the driver.
    void add(const char* name, Tarko_lib::lUI* screen) {
        if (ui()->FindUI(name)) return;
        ui()->AddUI(name, screen);
        m_registered.push_back(name);
    }
    // Registers the screen (see add) and pushes it onto the named layer (which calls its
    // Activate).
    void push(const char* layerName, const char* name, Tarko_lib::lUI* screen) {
        add(name, screen);
        layer(layerName)->PushUI(screen);
    }
    // A sub-game of the world, given the world; the world deletes it. current makes it the
    // current one (its Activate runs).
    void addSubGame(Tarko_lib::QLSubGame* subGame, bool current = false) {
        subGame->m_world = world();
        world()->m_subGameList.Push(subGame);
        if (current) world()->SetCurrentSubGame(world()->m_subGameList.Size() - 1);
    }

    // Plays an input script from the next frame on (replacing the one before): runs as many
    // frames as the script lasts (its waits, clicks and drags; at least up to its last change),
    // plus `extra` more. The remote starts where the last script left it (pointer and buttons
    // held), not at rest. Returns false (with the parse error as a test failure) for a script
    // that does not parse.
    bool play(const std::string& script, int extra = 1) {
        char error[256];
        sdkhost::InputScript* parsed =
            sdkhost::inputScriptParse(script.data(), script.size(), "script", error, sizeof error);
        if (!parsed) {
            ADD_FAILURE() << error;
            return false;
        }
        sdkhost::inputScriptFree(parsed);
        const std::string text = continuation() + script;
        parsed = sdkhost::inputScriptParse(text.data(), text.size(), "script", error, sizeof error);
        if (!parsed) {
            ADD_FAILURE() << error;
            return false;
        }
        const long frames = std::max((long)sdkhost::inputScriptEnd(parsed) + 1, duration(script)) + extra;
        m_remote = sdkhost::inputScriptStateAt(parsed, (u64)(frames - 1));
        sdkhost::inputScriptFree(parsed);
        // The frame shown before the script is installed, so that its first frame is the next
        // one the remote is read in.
        showPending();
        if (!sdkhost::setInputScript(text.c_str(), error, sizeof error)) {
            ADD_FAILURE() << error;
            return false;
        }
        run(frames);
        return true;
    }
    // The remote as the last script left it.
    const sdkhost::RemoteState& remote() const { return m_remote; }
    // Frames a script lasts: its waits, 2 for a click and N + 2 for a drag over N frames.
    static long duration(const std::string& script) {
        long total = 0;
        size_t at = 0;
        while (at < script.size()) {
            size_t eol = script.find('\n', at);
            if (eol == std::string::npos) eol = script.size();
            std::string line = script.substr(at, eol - at);
            at = eol + 1;
            line = line.substr(0, line.find('#'));
            char word[16] = {};
            long a[5] = {};
            const int n = sscanf(line.c_str(), "%15s %ld %ld %ld %ld %ld", word, &a[0], &a[1], &a[2], &a[3], &a[4]);
            for (char* c = word; *c; ++c) *c = (char)tolower((unsigned char)*c);
            if (n >= 2 && strcmp(word, "wait") == 0) total += a[0];
            if (n >= 1 && strcmp(word, "click") == 0) total += 2;
            if (n >= 6 && strcmp(word, "drag") == 0) total += a[4] + 2;
        }
        return total;
    }
    // Runs n frames with the remote as the last script left it (at rest without one).
    void run(long n) {
        for (long i = 0; i < n; ++i) frame();
    }
    // One pass of the program's loop: the previous frame is shown, the remote read, the game
    // ticked and the new frame drawn (it stays in the frame buffer for capture).
    void frame() {
        showPending();
        Tarko_lib::lInput->Update();
        m_game->Tick(kFrameTime);
        if (m_recordLayouts) Tarko_lib::QLLayoutDump::BeginFrame(ui());
        m_client.Render();
        if (m_recordLayouts) m_layouts.push_back(Tarko_lib::QLLayoutDump::EndFrame(ui()).CStr());
        m_pending = true;
        ++m_frames;
    }
    long frames() const { return m_frames; }

    // From now on every frame drawn leaves its layout record (qllayoutdump.h: the layers with
    // their top screens, then what the top screen drew) in layouts(), oldest first.
    void recordLayouts() {
        Tarko_lib::QLLayoutDump::SetEnabled(true);
        m_recordLayouts = true;
    }
    const std::vector<std::string>& layouts() const { return m_layouts; }

    // Draws the current state once more without ticking (for a picture of a screen that was
    // just set up).
    void redraw() {
        showPending();
        m_client.Render();
        m_pending = true;
    }

    // The frame last drawn, 640 x 480.
    golden::Image capture() const {
        return golden::capture(renderscene::frame(), renderscene::kWidth, renderscene::kHeight, GX_MAX_EFB_WIDTH * 4);
    }
    // Compares the frame last drawn with tests/golden/<name>.png (or writes it when updating).
    ::testing::AssertionResult matchesGolden(const std::string& name) const { return golden::matches(name, capture()); }
    // 0xRRGGBB of a pixel of the frame last drawn.
    static u32 pixel(int x, int y) { return renderscene::screenPixel(x, y); }

    // Fill this before start(): the texts, fonts and sprites the screens read.
    FixtureDisc disc;

private:
    // Script lines that put the remote where the last script left it.
    std::string continuation() const {
        static const struct {
            u32 bit;
            const char* name;
        } buttons[] = {{WPAD_BUTTON_A, "A"},       {WPAD_BUTTON_B, "B"},       {WPAD_BUTTON_HOME, "HOME"},
                       {WPAD_BUTTON_PLUS, "PLUS"}, {WPAD_BUTTON_MINUS, "MINUS"}, {WPAD_BUTTON_1, "1"},
                       {WPAD_BUTTON_2, "2"},       {WPAD_BUTTON_UP, "UP"},     {WPAD_BUTTON_DOWN, "DOWN"},
                       {WPAD_BUTTON_LEFT, "LEFT"}, {WPAD_BUTTON_RIGHT, "RIGHT"}};
        std::string lines;
        if (!m_remote.nowhere) lines = "point " + std::to_string(m_remote.x) + " " + std::to_string(m_remote.y) + "\n";
        for (const auto& b : buttons)
            if (m_remote.hold & b.bit) lines += std::string("press ") + b.name + "\n";
        return lines;
    }
    void showPending() {
        if (m_pending) Tarko_lib::lRender::BufferSwap();
        m_pending = false;
    }

    TempNand m_nand;
    Tarko_lib::lInputSystemWII m_input;
    Client m_client;
    std::unique_ptr<Tarko_lib::QLGame> m_game;
    std::vector<std::string> m_registered;
    bool m_started = false;
    sdkhost::RemoteState m_remote = sdkhost::kRemoteAtRest;
    bool m_pending = false;  // a frame drawn and not yet shown
    bool m_recordLayouts = false;
    std::vector<std::string> m_layouts;
    long m_frames = 0;
};
