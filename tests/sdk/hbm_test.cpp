// The home-button menu, opened over a drawn frame and driven through the remotes: its three
// choices and its ways to close, its picture, its data files, its sounds, and the GX state a
// caller keeps around it.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "audio_capture.h"
#include "gx_scene.h"
#include "qtools/home_sounds.h"
#include "report_capture.h"
#include "sdk/ax.h"
#include "sdk/hbm.h"
#include "sdk/host.h"
#include "sdk/input_script.h"
#include "sdk/kpad.h"
#include "sdk/mem.h"
#include "sdk/sc.h"
#include "sdk/vi.h"
#include "sdk/wpad.h"

namespace {

constexpr u32 kWorkSize = 0x80000;
alignas(32) u8 s_work[kWorkSize];
alignas(32) u8 s_frameBuffer[32];

// Shows what the EFB holds, as the game's frame end does.
void present() {
    GXCopyDisp(s_frameBuffer, TRUE);
    VISetNextFrameBuffer(s_frameBuffer);
    VISetBlack(FALSE);
    VIFlush();
    VIWaitForRetrace();
}

golden::Image shown() {
    int w = 0, h = 0;
    const u8* px = sdkhost::internal::displayBuffer(s_frameBuffer, &w, &h);
    return px ? golden::capture(px, w, h, w * 4) : golden::Image{};
}

golden::Image crop(const golden::Image& im, int y0, int y1) {
    golden::Image out;
    out.width = im.width;
    out.height = y1 - y0;
    out.rgba.assign(im.rgba.begin() + (size_t)y0 * im.width * 4, im.rgba.begin() + (size_t)y1 * im.width * 4);
    return out;
}

double meanLevel(const golden::Image& im) {
    double sum = 0;
    for (size_t i = 0; i < im.rgba.size(); i += 4) sum += im.rgba[i] + im.rgba[i + 1] + im.rgba[i + 2];
    return sum / (3.0 * im.width * im.height);
}

// A game's frame: a teal sky, a cream panel with a grid of coloured cells.
void drawGameFrame() {
    gxscene::start(640, 480);
    gxscene::ortho(640, 480);
    gxscene::directFormat(false);
    gxscene::combiner(false);
    gxscene::noDepth();
    gxscene::quad(0, 0, 640, 480, 0x2E7D8CFF, 0, 0, 1, 1, false);
    gxscene::quad(120, 60, 520, 420, 0xF6EBD2FF, 0, 0, 1, 1, false);
    const u32 colours[] = {0xD9534FFF, 0x5CB85CFF, 0x428BCAFF, 0xF0AD4EFF};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            gxscene::quad(150 + 58 * c, 90 + 52 * r, 200 + 58 * c, 134 + 52 * r, colours[(r + c) % 4], 0, 0, 1, 1,
                          false);
}

// The record the game gives: no data files, the frame delta and adjustments it passes.
HBMDataInfo plainRecord() {
    HBMDataInfo info = {};
    info.mem = s_work;
    info.memSize = kWorkSize;
    info.backFlag = 1;
    info.frameDelta = 1.2f;
    info.adjustX = 1.0f;
    info.adjustY = 1.0f;
    return info;
}

// Memory in the arenas (AX plays from there), from the second arena's low end.
u8* arenaAlloc(u32 size) {
    uintptr_t lo = ((uintptr_t)OSGetMEM2ArenaLo() + 31) & ~(uintptr_t)31;
    OSSetMEM2ArenaLo((void*)(lo + size));
    memset((void*)lo, 0, size);
    return (u8*)lo;
}

// A pointer on a pixel, in KPAD's centred coordinates (the sensor bar below the screen).
KPADVec2 pointingAt(float x, float y) {
    return KPADVec2{(x + 0.5f) / 640 * 2.7f - 1.35f, (y + 0.5f) / 480 * 1.6f - 0.6f};
}

class HbmTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdkhost::config().language = SC_LANG_ENGLISH;
        drawGameFrame();
        present();
        m_game = shown();
        KPADEnableDPD(0);
        char error[128];
        ASSERT_TRUE(sdkhost::setInputScript(nullptr, error, sizeof error));
    }
    void TearDown() override {
        char error[128];
        sdkhost::setInputScript(nullptr, error, sizeof error);
        HBMDeleteSound();
        sdkhost::config().language = SC_LANG_ENGLISH;
    }

    // The game's frame shown, then the menu opened over it.
    void open(const HBMDataInfo& info) {
        drawGameFrame();
        present();
        ASSERT_TRUE(HBMCreate(&info));
        HBMInit();
    }

    // One frame with the first remote's reading, as the game's loop runs it: answers HBMCalc's
    // result and, while the menu goes on, draws and shows it.
    HBMSelectBtnNum frame() {
        HBMControllerData con = {};
        KPADStatus reading[16];
        if (WPADProbe(0, nullptr) == WPAD_ERR_NONE && KPADRead(0, reading, 16) > 0) {
            m_reading = reading[0];
            con.wiiCon[0].kpad = &m_reading;
            con.wiiCon[0].pos = m_reading.pos;
            con.wiiCon[0].useDevType = m_reading.devType;
        }
        return step(con);
    }

    HBMSelectBtnNum step(const HBMControllerData& con) {
        HBMSelectBtnNum result = HBMCalc(&con);
        ++m_frames;
        if (result >= 0) return result;
        HBMUpdateSound();
        HBMDraw();
        present();
        return result;
    }

    // Plays the script on the first remote until the menu has ended or the frames run out.
    HBMSelectBtnNum run(const char* script, int frames = 240) {
        char error[128];
        EXPECT_TRUE(sdkhost::setInputScript(script, error, sizeof error)) << error;
        m_frames = 0;
        for (int i = 0; i < frames; ++i) {
            HBMSelectBtnNum r = frame();
            if (r >= 0) return r;
        }
        return HBM_SELECT_NULL;
    }

    // The band of the menu, fully open and with the pointer away from it, for the record given.
    golden::Image band(const HBMDataInfo& info) {
        open(info);
        run("point 600 440\nwait 30\n", 30);
        return crop(shown(), 160, 360);
    }

    golden::Image m_game;
    KPADStatus m_reading = {};
    int m_frames = 0;
};

TEST_F(HbmTest, TheOpenMenuOverTheFrozenGame) {
    open(plainRecord());
    EXPECT_EQ(HBM_SELECT_NULL, run("point 372 262\nwait 30\n", 30));
    EXPECT_TRUE(golden::matches("hbm/open_menu", shown()));

    // A record's cursor other than 0 leaves the pointers to the caller: the picture is the
    // one with no pointer at all.
    HBMDataInfo info = plainRecord();
    info.cursor = 1;
    open(info);
    run("point 600 440\nwait 30\n", 30);
    golden::Image noCursor = shown();
    KPADDisableDPD(0);
    open(plainRecord());
    run("wait 30\n", 30);
    EXPECT_TRUE(noCursor.rgba == shown().rgba);
    KPADEnableDPD(0);
    open(plainRecord());
    run("point 600 440\nwait 30\n", 30);
    EXPECT_FALSE(noCursor.rgba == shown().rgba);
}

// Each choice ends the menu once it has closed: back to the game by fading the menu away,
// leaving it (console menu, reset) by fading to black.
TEST_F(HbmTest, EachChoiceEndsTheMenuOnceItHasClosed) {
    struct Case {
        const char* what;
        const char* script;
        HBMSelectBtnNum expected;
        s32 backFlag;
        f32 adjustX;
    };
    const Case cases[] = {
        {"A on Close", "wait 15\nclick 120 240\n", HBM_SELECT_CLOSE, 1, 1},
        {"A on Console Menu", "wait 15\nclick 320 240\n", HBM_SELECT_MENU, 1, 1},
        {"A on Reset", "wait 15\nclick 520 240\n", HBM_SELECT_RESET, 1, 1},
        {"B", "wait 15\npress B\n", HBM_SELECT_CLOSE, 1, 1},
        {"HOME", "wait 15\npress HOME\n", HBM_SELECT_CLOSE, 1, 1},
        {"HOME without the back flag", "wait 15\npress HOME\n", HBM_SELECT_CLOSE, 0, 1},
        {"B without the back flag", "wait 15\npress B\n", HBM_SELECT_NULL, 0, 1},
        {"A off the buttons", "wait 15\nclick 320 120\nwait 5\nclick 320 330\n", HBM_SELECT_NULL, 1, 1},
        {"A between two buttons", "wait 15\nclick 220 240\n", HBM_SELECT_NULL, 1, 1},
        {"A on Reset drawn at half width", "wait 15\nclick 410 240\n", HBM_SELECT_RESET, 1, 0.5f},
        {"A where Reset is at full width", "wait 15\nclick 520 240\n", HBM_SELECT_NULL, 1, 0.5f},
        {"A as the menu opens", "click 520 240\n", HBM_SELECT_RESET, 1, 1},
    };
    for (const Case& c : cases) {
        HBMDataInfo info = plainRecord();
        info.backFlag = c.backFlag;
        info.adjustX = c.adjustX;
        open(info);
        EXPECT_EQ(c.expected, run(c.script)) << c.what;
        EXPECT_EQ(c.expected, HBMGetSelectBtnNum()) << c.what;
        if (c.expected == HBM_SELECT_NULL) continue;
        // It fades out (12 frames of 1/60 s at 1.2 a call: 10 calls) before it ends, and goes
        // on answering its choice.
        EXPECT_GE(m_frames, 10 + (c.script[0] == 'w' ? 15 : 0)) << c.what;
        EXPECT_EQ(c.expected, HBMCalc(nullptr)) << c.what;
        double last = meanLevel(shown()), game = meanLevel(m_game);
        if (c.expected == HBM_SELECT_CLOSE) {
            EXPECT_GT(last, 0.85 * game) << c.what << ": the last frame is nearly the game again";
        } else {
            EXPECT_LT(last, 0.15 * game) << c.what << ": the last frame is nearly black";
        }
    }
}

// The press that closes the menu stays with the menu, however long it is held: the remote
// reports the button to the game again only after it has been let go.
TEST_F(HbmTest, TheButtonThatClosedTheMenuIsReportedAgainOnlyAfterARelease) {
    struct Case {
        const char* what;
        u32 button;
        const char* script;  // held well past the end of the menu, let go, pressed again
    };
    const Case cases[] = {
        {"A on Close", WPAD_BUTTON_A, "wait 15\npoint 120 240\npress A\nwait 60\nrelease A\nwait 3\npress A\n"},
        {"B", WPAD_BUTTON_B, "wait 15\npress B\nwait 60\nrelease B\nwait 3\npress B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(plainRecord());
        ASSERT_EQ(HBM_SELECT_CLOSE, run(c.script));
        ASSERT_LT(m_frames + 15, 75) << "the menu ended while the button was still held";
        int heldBefore = 0, presses = 0;
        KPADStatus k = {};
        for (int i = 0; i < 80; ++i) {
            present();
            ASSERT_EQ(1, KPADRead(0, &k, 1));
            presses += (k.trigger & c.button) != 0;
            heldBefore += presses == 0 && (k.hold & c.button) != 0;
            EXPECT_EQ(0u, k.release & c.button) << "nothing was let go that the game saw held";
        }
        EXPECT_EQ(0, heldBefore) << "the press that closed the menu reached the game";
        EXPECT_EQ(1, presses) << "the press after the release";
        EXPECT_NE(0u, k.hold & c.button);
    }
}

// The record takes four remotes; each may point and choose, and a classic controller's
// buttons count only when the remote says one is attached.
TEST_F(HbmTest, EveryRemoteAndTheClassicControllerCount) {
    KPADStatus k = {};
    k.pointerValid = 1;
    k.pos = pointingAt(320, 240);
    HBMControllerData con = {};
    con.wiiCon[2].kpad = &k;
    con.wiiCon[2].pos = k.pos;

    open(plainRecord());
    k.trigger = WPAD_BUTTON_A;
    EXPECT_EQ(HBM_SELECT_NULL, step(con));
    k.trigger = 0;
    for (int i = 0; i < 60 && HBMGetSelectBtnNum() == HBM_SELECT_NULL; ++i) step(con);
    EXPECT_EQ(HBM_SELECT_MENU, HBMGetSelectBtnNum()) << "remote 3 chose Console Menu";

    open(plainRecord());
    k.extension.classic.trigger = WPAD_BUTTON_HOME;
    con.wiiCon[2].useDevType = WPAD_DEV_CORE;
    for (int i = 0; i < 5; ++i) step(con);
    EXPECT_EQ(HBM_SELECT_NULL, HBMGetSelectBtnNum()) << "no classic controller attached";
    con.wiiCon[2].useDevType = WPAD_DEV_CLASSIC;
    step(con);
    EXPECT_EQ(HBM_SELECT_CLOSE, HBMGetSelectBtnNum()) << "the classic controller's HOME";

    // A remote whose pointer is off, or whose pointer is not a number, points nowhere.
    k.extension.classic.trigger = 0;
    k.trigger = WPAD_BUTTON_A;
    for (KPADVec2 pos : {pointingAt(320, 240), KPADVec2{NAN, 0}, KPADVec2{0, INFINITY}}) {
        open(plainRecord());
        k.pointerValid = pos.x == pointingAt(320, 240).x ? 0 : 1;
        con.wiiCon[2].pos = pos;
        for (int i = 0; i < 5; ++i) step(con);
        EXPECT_EQ(HBM_SELECT_NULL, HBMGetSelectBtnNum()) << pos.x << ", " << pos.y;
    }
}

TEST_F(HbmTest, ABlackOutTakesNoInputAndNeverEnds) {
    open(plainRecord());
    run("wait 3\n", 3);
    HBMStartBlackOut();
    EXPECT_EQ(HBM_SELECT_NULL, run("click 320 240\nwait 5\npress HOME\n", 60));
    EXPECT_EQ(HBM_SELECT_NULL, HBMGetSelectBtnNum());
    EXPECT_EQ(meanLevel(shown()), 0.0);
}

TEST_F(HbmTest, ARecordThatCannotBeUsedIsRefusedAndTheMenuClosesAtOnce) {
    struct Case {
        const char* what;
        void (*change)(HBMDataInfo&);
    };
    const Case cases[] = {
        {"no work memory", [](HBMDataInfo& i) { i.mem = nullptr; }},
        {"too little work memory", [](HBMDataInfo& i) { i.memSize = HBM_MEM_SIZE_MIN - 1; }},
        {"frame delta 0", [](HBMDataInfo& i) { i.frameDelta = 0; }},
        {"frame delta 11", [](HBMDataInfo& i) { i.frameDelta = 11; }},
        {"frame delta NaN", [](HBMDataInfo& i) { i.frameDelta = NAN; }},
        {"adjust x 0.2", [](HBMDataInfo& i) { i.adjustX = 0.2f; }},
        {"adjust y 5", [](HBMDataInfo& i) { i.adjustY = 5; }},
    };
    ReportCapture report;
    EXPECT_FALSE(HBMCreate(nullptr));
    for (const Case& c : cases) {
        HBMDataInfo info = plainRecord();
        c.change(info);
        report.clear();
        EXPECT_FALSE(HBMCreate(&info)) << c.what;
        EXPECT_NE(report.text().find("HBM: HBMCreate"), std::string::npos) << c.what;
        HBMInit();
        EXPECT_EQ(HBM_SELECT_CLOSE, HBMCalc(nullptr)) << c.what;
    }
    HBMDataInfo info = plainRecord();
    info.memSize = HBM_MEM_SIZE_MIN;
    EXPECT_TRUE(HBMCreate(&info));
}

// The frozen picture may come from the record's allocator; it goes back once the menu ends.
TEST_F(HbmTest, TheFrozenPictureComesFromTheAllocatorUntilTheMenuEnds) {
    static std::vector<u8> heapMemory(2u << 20);
    MEMHeapHandle heap = MEMCreateExpHeapEx(heapMemory.data(), (u32)heapMemory.size(), 0);
    ASSERT_NE(heap, MEM_HEAP_INVALID_HANDLE);
    MEMAllocator allocator;
    MEMInitAllocatorForExpHeap(&allocator, heap, 32);
    u32 free = MEMGetTotalFreeSizeForExpHeap(heap);

    HBMDataInfo info = plainRecord();
    info.allocator = &allocator;
    open(info);
    EXPECT_LT(MEMGetTotalFreeSizeForExpHeap(heap), free - 640 * 480 * 4);
    EXPECT_EQ(HBM_SELECT_CLOSE, run("wait 3\npress B\n"));
    EXPECT_EQ(MEMGetTotalFreeSizeForExpHeap(heap), free);
}

// A caller keeps the projection, viewport, culling and scissor around the menu and sets them
// back: the getters give what the setters take, and the game draws as before.
TEST_F(HbmTest, TheGraphicsStateSurvivesTheMenu) {
    drawGameFrame();
    f32 viewport[6] = {};
    GXSetViewportJitter(8, 4, 600, 440, 0.25f, 0.75f, 0);
    GXSetScissor(16, 12, 500, 400);
    GXSetCullMode(GX_CULL_BACK);
    Mtx44 p;
    MTXOrtho(p, -228, 228, -304, 304, 0, 500);
    GXSetProjection(p, GX_ORTHOGRAPHIC);

    f32 projection[7], projectionAfter[7], viewportAfter[6];
    u32 scissor[4], scissorAfter[4];
    GXCullMode cull, cullAfter;
    GXGetProjectionv(projection);
    GXGetViewportv(viewport);
    GXGetScissor(&scissor[0], &scissor[1], &scissor[2], &scissor[3]);
    GXGetCullMode(&cull);
    EXPECT_EQ(viewport[1], 3.5f) << "the lower field's viewport is half a line up";
    EXPECT_EQ(cull, GX_CULL_BACK);
    EXPECT_EQ(scissor[2], 500u);

    open(plainRecord());
    run("wait 5\n", 5);

    GXSetProjectionv(projection);
    GXSetViewportv(viewport);
    GXSetScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    GXSetCullMode(cull);
    GXGetProjectionv(projectionAfter);
    GXGetViewportv(viewportAfter);
    GXGetScissor(&scissorAfter[0], &scissorAfter[1], &scissorAfter[2], &scissorAfter[3]);
    GXGetCullMode(&cullAfter);
    EXPECT_EQ(0, memcmp(projection, projectionAfter, sizeof projection));
    EXPECT_EQ(0, memcmp(viewport, viewportAfter, sizeof viewport));
    EXPECT_EQ(0, memcmp(scissor, scissorAfter, sizeof scissor));
    EXPECT_EQ(cull, cullAfter);

    // The same triangles, drawn before the menu and after the state came back.
    auto scene = [] {
        gxscene::directFormat(false);
        gxscene::combiner(false);
        gxscene::noDepth();
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
        Mtx m;
        MTXIdentity(m);
        GXLoadPosMtxImm(m, GX_PNMTX0);
        GXSetCurrentMtx(GX_PNMTX0);
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
        gxscene::vertex(-300, -200, -1, 0xFF0000FF);  // clockwise on screen: culled
        gxscene::vertex(300, -200, -1, 0xFF0000FF);
        gxscene::vertex(0, 220, -1, 0xFF0000FF);
        gxscene::vertex(-300, -200, -1, 0x00FF00FF);  // the other way round: drawn
        gxscene::vertex(0, 220, -1, 0x00FF00FF);
        gxscene::vertex(300, -200, -1, 0x00FF00FF);
        GXEnd();
        present();
        return shown();
    };
    golden::Image after = scene();
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    GXSetViewportJitter(8, 4, 600, 440, 0.25f, 0.75f, 0);
    GXSetScissor(16, 12, 500, 400);
    GXSetCullMode(GX_CULL_BACK);
    golden::Image before = scene();
    EXPECT_TRUE(before.rgba == after.rgba);
}

// ---- Data files ------------------------------------------------------------------------------

const char* const kTable =
    "# the menu's texts\r\n"
    "id,en,de,ja,fr\r\n"
    "close,Back,Zur\xC3\xBC" "ck,\xE9\x96\x89\xE3\x81\x98\xE3\x82\x8B,\n"
    "menu,Home Screen,Men\xC3\xBC der Konsole,,\"Menu, console\"\n"
    "reset,Restart,Neu starten,,Tout r\xC3\xA9initialiser maintenant\n"
    "notice,Unsaved progress is lost.,Nicht Gespeichertes geht verloren.\n";

const char* const kEnglishOnly =
    "id,en\n"
    "close,Back\n"
    "menu,Home Screen\n"
    "reset,Restart\n"
    "notice,Unsaved progress is lost.\n";

HBMDataInfo withTable(const char* table, s32 messageFlag = 0) {
    HBMDataInfo info = plainRecord();
    info.messageBuf = table;
    info.messageSize = (u32)strlen(table);
    info.messageFlag = messageFlag;
    return info;
}

TEST_F(HbmTest, LabelsComeFromTheMessageTableByLanguage) {
    sdkhost::config().language = SC_LANG_GERMAN;
    EXPECT_TRUE(golden::matches("hbm/labels_german", band(withTable(kTable, 1))));

    // A language's text that is missing, empty or undrawable (Japanese) gives way to
    // English's; so does a language the table lacks.
    sdkhost::config().language = SC_LANG_ENGLISH;
    golden::Image english = band(withTable(kEnglishOnly, 1));
    const u8 languages[] = {SC_LANG_JAPANESE, SC_LANG_ITALIAN};
    for (u8 language : languages) {
        sdkhost::config().language = language;
        EXPECT_TRUE(band(withTable(kTable, 1)).rgba == english.rgba) << "language " << (int)language;
    }
    // French: its quoted menu label with a comma is taken; its reset label, too long for two
    // lines of its button, and its empty close label give way to English's.
    const char* const frenchAsTaken =
        "id,en\n"
        "close,Back\n"
        "menu,\"Menu, console\"\n"
        "reset,Restart\n"
        "notice,Unsaved progress is lost.\n";
    golden::Image french = band(withTable(frenchAsTaken, 1));
    sdkhost::config().language = SC_LANG_FRENCH;
    EXPECT_TRUE(band(withTable(kTable, 1)).rgba == french.rgba);
    EXPECT_FALSE(french.rgba == english.rgba);
}

// A file that does not follow its format is refused whole with a line naming it and the fault,
// and the menu shows and sounds exactly as with no file at all.
TEST_F(HbmTest, ABadDataFileIsRefusedAndTheBuiltInDataTakeItsPlace) {
    struct Case {
        const char* file;  // "home.csv", "config.txt" or "SpeakerSe.arc"
        std::string content;
        const char* report;
    };
    const std::string big(70000, 'x');
    const Case cases[] = {
        {"home.csv", "# only a comment\n", "HBM: home.csv no header line"},
        {"home.csv", "key,en\nclose,Back\n", "HBM: home.csv line 1: the header does not start with \"id\""},
        {"home.csv", "id,en,xx\n", "HBM: home.csv line 1: unknown language \"xx\""},
        {"home.csv", "id,en,de,en\n", "HBM: home.csv line 1: language en comes twice"},
        {"home.csv", "id,en\nclose,Back,Extra\n", "HBM: home.csv line 2: more fields than the header has"},
        {"home.csv", "id,en\nquit,Quit\n", "HBM: home.csv line 2: unknown key \"quit\""},
        {"home.csv", "id,en\nclose,A\nclose,B\n", "HBM: home.csv line 3: key close comes twice"},
        {"home.csv", "id,en\nclose,\"Back\n", "HBM: home.csv line 2: a quoted field is not closed"},
        {"home.csv", "id,en\nclose,\"Back\"x\n", "HBM: home.csv line 2: text after a quoted field"},
        {"home.csv", "id,en\nclose,Ba\"ck\n", "HBM: home.csv line 2: a quote inside an unquoted field"},
        {"home.csv", "id,en\nclose,Back\xC3\n", "HBM: home.csv line 2: malformed UTF-8"},
        {"home.csv", "id,en\nclose,\xC0\xAF\n", "HBM: home.csv line 2: malformed UTF-8"},
        {"home.csv", "id,en\nclose,\xED\xA0\x80\n", "HBM: home.csv line 2: malformed UTF-8"},
        {"home.csv", "id,en\nclose,Ba\tck\n", "HBM: home.csv line 2: a control character"},
        {"home.csv", "id,en\nclose," + std::string(41, 'x') + "\n", "HBM: home.csv line 2: a text is longer than 40"},
        {"home.csv", std::string("id,en\nclose,B\0ck\n", 17), "HBM: home.csv holds a NUL byte"},
        {"home.csv", big, "HBM: home.csv larger than 64 KiB"},
        {"config.txt", "fade_frames = 0\n", "HBM: config.txt line 1: fade_frames wants a whole number from 1 to 120"},
        {"config.txt", "volume = 101\n", "HBM: config.txt line 1: volume wants a whole number from 0 to 100"},
        {"config.txt", "volume = -5\n", "HBM: config.txt line 1: volume wants a whole number from 0 to 100"},
        {"config.txt", "# fine\nvolume = 1e2\n", "HBM: config.txt line 2: volume wants a whole number from 0 to 100"},
        {"config.txt", "volume = 50\nvolume = 60\n", "HBM: config.txt line 2: volume comes twice"},
        {"config.txt", "speed = 3\n", "HBM: config.txt line 1: unknown key \"speed\""},
        {"config.txt", "volume 50\n", "HBM: config.txt line 1: not \"key = value\""},
        {"config.txt", "volume = 50 60\n", "HBM: config.txt line 1: not \"key = value\""},
        {"config.txt", "volume = " + std::string(300, '0') + "\n", "HBM: config.txt line 1: longer than 255"},
        {"SpeakerSe.arc", "QHSE", "HBM: SpeakerSe.arc: not a sound archive"},
        {"SpeakerSe.arc", "RIFF\0\1\0\1", "HBM: SpeakerSe.arc: not a sound archive"},
    };
    HBMDataInfo plain = plainRecord();
    golden::Image builtIn = band(plain);
    ReportCapture report;
    for (const Case& c : cases) {
        HBMDataInfo info = plainRecord();
        std::string file(c.file);
        if (file == "home.csv") {
            info.messageBuf = c.content.data();
            info.messageSize = (u32)c.content.size();
        } else if (file == "config.txt") {
            info.configBuf = c.content.data();
            info.configSize = (u32)c.content.size();
        } else {
            info.speakerSoundBuf = c.content.data();
            info.speakerSoundSize = (u32)c.content.size();
        }
        report.clear();
        EXPECT_TRUE(band(info).rgba == builtIn.rgba) << c.file << ": " << c.content.substr(0, 40);
        EXPECT_NE(report.text().find(c.report), std::string::npos)
            << c.content.substr(0, 40) << "\n-> " << report.text();
    }
}

// The configuration's fade length: twice the frames, twice as long to close.
TEST_F(HbmTest, TheConfigurationSetsTheFade) {
    auto framesToClose = [this](const char* config) {
        HBMDataInfo info = plainRecord();
        info.frameDelta = 1.0f;
        info.configBuf = config;
        info.configSize = (u32)strlen(config);
        open(info);
        run("wait 40\n", 40);
        EXPECT_EQ(HBM_SELECT_CLOSE, run("press HOME\n"));
        return m_frames;
    };
    EXPECT_EQ(framesToClose("# defaults\n\n"), 12);
    EXPECT_EQ(framesToClose("fade_frames = 24\r\nvolume=80\n"), 24);
}

// ---- Sounds ----------------------------------------------------------------------------------

class HbmSoundTest : public HbmTest {
protected:
    static void SetUpTestSuite() {
        AXInitSpecifyMem(AX_MAX_VOICES, arenaAlloc(AX_MEM_SIZE));
        s_soundMem = arenaAlloc(0x18700);
    }

    // Every output level heard while the script runs (frames of the menu).
    std::set<int> levelsHeard(const char* script, int frames) {
        AudioCapture capture;
        run(script, frames);
        std::vector<int> left = AudioCapture::channel(0);
        return std::set<int>(left.begin(), left.end());
    }

    static inline u8* s_soundMem = nullptr;
};

// An archive of four steady levels, one per event, so each event's sound can be told apart.
qtools::Bytes levelsArchive() {
    std::vector<qtools::HomeSound> sounds;
    for (u16 e = 0; e < 4; ++e) sounds.push_back({e, 32000, std::vector<s16>(400, (s16)(1000 * (e + 1)))});
    return qtools::writeHomeSounds(sounds);
}

TEST_F(HbmSoundTest, EachEventPlaysItsSoundFromTheArchive) {
    qtools::Bytes archive = levelsArchive();
    open(plainRecord());
    ASSERT_TRUE(HBMCreateSound(archive.data(), (u32)archive.size(), s_soundMem, 0x18700));
    std::set<int> opening = levelsHeard("point 320 240\nwait 20\n", 20);
    EXPECT_TRUE(opening.count(1000)) << "the opening sound";
    EXPECT_FALSE(opening.count(3000) || opening.count(4000)) << "the pointer was on a button as the menu opened";

    levelsHeard("point 320 100\nwait 20\n", 20);
    std::set<int> pointing = levelsHeard("point 320 240\nwait 20\n", 20);
    EXPECT_TRUE(pointing.count(3000)) << "a pointer reaching a button";
    EXPECT_FALSE(pointing.count(1000));
    EXPECT_FALSE(levelsHeard("point 330 250\nwait 20\n", 20).count(3000)) << "nothing new within the button";
    EXPECT_TRUE(levelsHeard("point 520 240\nwait 20\n", 20).count(3000)) << "the next button";

    std::set<int> choosing = levelsHeard("click 520 240\nwait 20\n", 20);
    EXPECT_TRUE(choosing.count(4000)) << "a choice";

    open(plainRecord());
    ASSERT_TRUE(HBMCreateSound(archive.data(), (u32)archive.size(), s_soundMem, 0x18700));
    levelsHeard("point 320 100\nwait 20\n", 20);
    EXPECT_TRUE(levelsHeard("point 320 100\npress B\nwait 5\n", 5).count(2000)) << "closing";

    open(plainRecord());
    ASSERT_TRUE(HBMCreateSound(archive.data(), (u32)archive.size(), s_soundMem, 0x18700));
    HBMDeleteSound();
    EXPECT_EQ(levelsHeard("point 320 240\nwait 5\n", 5), std::set<int>{0}) << "deleted: silence";
}

TEST_F(HbmSoundTest, TheVolumeAndTheSoundCallbackApply) {
    qtools::Bytes archive = levelsArchive();
    static std::vector<s32> told;
    told.clear();
    const char* config = "volume = 50\n";
    HBMDataInfo info = plainRecord();
    info.configBuf = config;
    info.configSize = (u32)strlen(config);
    info.soundCallback = [](s32 event) -> BOOL {
        told.push_back(event);
        return event == HBM_SOUND_HOVER;  // the caller plays this one itself
    };
    open(info);
    ASSERT_TRUE(HBMCreateSound(archive.data(), (u32)archive.size(), s_soundMem, 0x18700));
    std::set<int> heard = levelsHeard("point 320 100\nwait 20\npoint 120 240\nwait 20\n", 40);
    EXPECT_TRUE(heard.count(500)) << "the opening sound at half level";
    EXPECT_FALSE(heard.count(1500)) << "the callback took the pointer's sound";
    EXPECT_EQ(told, (std::vector<s32>{HBM_SOUND_OPEN, HBM_SOUND_HOVER}));
}

TEST_F(HbmSoundTest, WithoutAnArchiveTheBuiltInSoundsPlay) {
    open(plainRecord());
    ASSERT_TRUE(HBMCreateSound(nullptr, 0, s_soundMem, 0x18700));
    EXPECT_GT(levelsHeard("point 320 100\nwait 20\n", 20).size(), 100u) << "the opening glide";
    run("wait 20\n", 20);
    EXPECT_GT(levelsHeard("point 120 240\nwait 3\n", 3).size(), 100u) << "the tick";

    // A bad archive, or one too large for the memory, leaves the built-in sounds; memory too
    // small for those leaves the menu silent.
    ReportCapture report;
    qtools::Bytes archive = levelsArchive();
    archive[5] = 2;  // version 2
    EXPECT_TRUE(HBMCreateSound(archive.data(), (u32)archive.size(), s_soundMem, 0x18700));
    EXPECT_NE(report.text().find("HBM: HomeButtonSe.arc: version 2 is not 1"), std::string::npos) << report.text();
    std::vector<qtools::HomeSound> long1 = {{3, 32000, std::vector<s16>(48000, 7)}};
    qtools::Bytes tooLarge = qtools::writeHomeSounds(long1);
    EXPECT_TRUE(HBMCreateSound(tooLarge.data(), (u32)tooLarge.size(), s_soundMem, 0x8000));
    EXPECT_NE(report.text().find("the built-in sounds play"), std::string::npos) << report.text();
    EXPECT_FALSE(HBMCreateSound(nullptr, 0, s_soundMem, 0x1000));
    EXPECT_NE(report.text().find("the menu is silent"), std::string::npos) << report.text();
}

// The archive reader against damaged archives: each is refused with its reason.
TEST(HbmSoundArchive, DamagedArchivesAreRefused) {
    qtools::Bytes good = levelsArchive();
    struct Case {
        const char* what;
        void (*damage)(qtools::Bytes&);
        const char* report;
    };
    const Case cases[] = {
        {"cut in the table", [](qtools::Bytes& b) { b.resize(20); }, "the list of sounds is cut short"},
        {"no sounds", [](qtools::Bytes& b) { b[7] = 0; }, "0 sounds"},
        {"five sounds", [](qtools::Bytes& b) { b[7] = 5; }, "5 sounds"},
        {"event 4", [](qtools::Bytes& b) { b[9] = 4; }, "sound 0: unknown event 4"},
        {"an event twice", [](qtools::Bytes& b) { b[21] = 0; }, "sound 1: event 0 comes twice"},
        {"rate 7999", [](qtools::Bytes& b) { b[10] = 0x1F; b[11] = 0x3F; }, "sound 0: rate 7999 Hz"},
        {"no samples", [](qtools::Bytes& b) { b[16] = b[17] = b[18] = b[19] = 0; }, "sound 0: 0 samples"},
        {"an odd offset", [](qtools::Bytes& b) { b[15] |= 1; }, "sound 0: its samples lie outside"},
        {"samples past the end", [](qtools::Bytes& b) { b.resize(b.size() - 1); }, "sound 3: its samples lie outside"},
        {"an offset past the end", [](qtools::Bytes& b) { b[12] = 0x7F; }, "sound 0: its samples lie outside"},
    };
    ReportCapture report;
    alignas(32) static u8 mem[0x18700];
    for (const Case& c : cases) {
        qtools::Bytes b = good;
        c.damage(b);
        report.clear();
        EXPECT_TRUE(HBMCreateSound(b.data(), (u32)b.size(), mem, sizeof mem)) << c.what;
        EXPECT_NE(report.text().find(std::string("HBM: HomeButtonSe.arc: ") + c.report), std::string::npos)
            << c.what << "\n-> " << report.text();
    }
    report.clear();
    EXPECT_TRUE(HBMCreateSound(good.data(), (u32)good.size(), mem, sizeof mem));
    EXPECT_EQ(report.text(), "");
    HBMDeleteSound();
}

} // namespace
