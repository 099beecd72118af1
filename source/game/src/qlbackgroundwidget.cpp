/*
 * Draws a moving backdrop of a two-colour gradient, an optional slowly turning grid, and digits,
 * letters and shapes drifting across the display. SetMode picks the colours, the grid sprite and
 * the permitted characters from a table, and swaps icons of a kind the new mode bars. Tick
 * advances the rotation, the two gradient anchors and the icons, deletes icons that have left the
 * display and now and then spawns one outside an edge. Render then draws from that state, back to
 * front. The icon list owns its icons through raw pointers, so whatever takes an icon out of it
 * must delete it.
 */
#include "qlbackgroundwidget.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "framework/lspritemanager.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "tarko/math/lmmatrix.h"
#include "tarko/platform/llog.h"
#include "tarko/render/lrcamera.h"
#include "tarko/render/lrdrawhelp.h"
#include "tarko/render/lrender.h"
#include "tarko/render/lrvertexdesc.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLBackgroundWidget, "QLBackgroundWidget");

namespace {

const char* const kBank = "fe";

// Pixel sizes by size index. The number becomes part of the sprite name, so a size listed here
// needs a sprite of that size in the bank. Shapes have no 256 entry and so draw from five sizes
// instead of six.
constexpr int kCharacterSizes[6] = {32, 48, 64, 96, 128, 256};
constexpr int kShapeSizes[5] = {32, 48, 64, 96, 128};
constexpr const char kDigits[] = "0123456789";
constexpr const char kLetters[] = "abcdefhknqst";
// The counts leave out the terminating null of the strings above and must change with them, or a
// draw could pick the terminator as a character.
constexpr int kNumDigits = 10;
constexpr int kNumLetters = 12;
const char* const kShapeNames[5] = {"bulb", "clock", "hex", "penta", "star"};

// These caps hold for spawned icons only: the constructor's first fill draws its sizes freely.
constexpr int kMaxLargestIcons = 1;   // size index 5
constexpr int kMaxLargeIcons = 3;     // size index 4
constexpr float kMinSpeed = 8.0f;     // pixels a second
// Speeds are drawn up to an eighth of the display's extent a second, so an icon needs at least
// about eight seconds to cross: 640 pixels give at most 80 a second.
constexpr float kSpeedScale = 0.125f;

struct ModeLook {
    bool letters, numbers, grid;
    u32 colour1, colour2;
    const char* gridSprite;  // null: the grid sprite is kept
};

// Indexed by mode number, so the order of the rows matters. Each row permits letters, numbers or
// both; SetMode relies on that when it replaces a barred kind with the other one.
const ModeLook kLooks[QLBackgroundWidget::kNumModes] = {
    {true, true, false, 0xFF2A3595u, 0xFFE4008Cu, nullptr},
    {false, true, true, 0xFF779100u, 0xFFC9B900u, "wii_bg_grid_sudoku"},
    {true, false, true, 0xFFE4008Cu, 0xFF2E0035u, "wii_bg_grid_fitword"},
    {true, false, true, 0xFF00AEEFu, 0xFFF5EB08u, "wii_bg_grid_crossword"},
    {true, false, true, 0xFF00AEEFu, 0xFFF5EB08u, "wii_bg_grid_wordsearch"},
    {false, true, true, 0xFF779100u, 0xFFC9B900u, "wii_bg_grid_sudoku"},
    {true, false, true, 0xFFE4008Cu, 0xFF2E0035u, "wii_bg_grid_wordsearch"},
    {false, true, true, 0xFFE4008Cu, 0xFF2E0035u, "wii_bg_grid_sudoku"},
    {true, false, true, 0xFF779100u, 0xFFC9B900u, "wii_bg_grid_wordsearch"},
};

// A draw from the game's generator for choosing among n cases: the single-precision scaling can
// answer n itself, which counts as 0.
int RandIndex(int n) {
    const int r = QLProfile::GetRandomGen().randInt(n);
    return r >= n ? 0 : r;
}

// The raw draw, which can answer n itself. It serves for coordinates and for comparing with one
// value, while array indices go through RandIndex.
int RandInt(int n) { return QLProfile::GetRandomGen().randInt(n); }

lSharedPtr<lSprite> IconSprite(const char* name, int pixels) {
    char spriteName[32];
    snprintf(spriteName, sizeof spriteName, "%s_%d", name, pixels);
    return QLResourceManager::GetSprite(kBank, spriteName);
}

// ARGB to the vertex stream's bytes red, green, blue, alpha, in memory order.
u32 VertexColour(u32 argb) {
    // Bytes are placed one by one and copied, so the order in memory is the same on a big-endian
    // and a little-endian machine: 0xFF2A3595 becomes 2A, 35, 95, FF.
    const u8 bytes[4] = {(u8)(argb >> 16), (u8)(argb >> 8), (u8)argb, (u8)(argb >> 24)};
    u32 packed;
    memcpy(&packed, bytes, sizeof packed);
    return packed;
}

struct Point2 {
    float x, y;
};

float Distance(Point2 a, Point2 b) { return lmVector3(a.x, a.y, 0.0f).Distance(lmVector3(b.x, b.y, 0.0f)); }

// The two colours mixed by the point's distances to the anchors: the nearer anchor's colour
// weighs more. Opaque.
u32 BlendedColour(Point2 q, Point2 a, Point2 b, u32 colour1, u32 colour2) {
    // Each colour is weighted by the distance to the other anchor. With dA 5 and dB 15, channels
    // of 200 and 100 mix to 200 * 15 / 20 + 100 * 5 / 20 = 175, close to the nearer colour 1.
    const float dA = Distance(q, a), dB = Distance(q, b);
    const float t = dA + dB;
    u32 out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float c1 = (float)((colour1 >> shift) & 0xFF), c2 = (float)((colour2 >> shift) & 0xFF);
        // Both anchors on one point (they never are: they lie on opposite edges) would leave
        // t at 0; colour 1 then stands.
        const float mixed = t > 0.0f ? c1 * dB / t + c2 * dA / t : c1;
        out |= (u32)(int)mixed << shift;
    }
    return out;
}

lrVertexDesc* GradientVertexDesc() {
    static lrVertexDesc* desc = nullptr;
    if (!desc) {
        // Kept for the whole run, as the renderer may still refer to it at exit.
        static lrVertexDesc storage;
        desc = &storage;
        // The byte offsets must match the layout of lrVertexStruct: three floats of position,
        // three of normal, four colour bytes, then the texture coordinates. A field moved there
        // has to be moved here too.
        desc->Reg(0, 0, LR_VTYPE_FLOAT3, LR_VUSAGE_POSITION, 0);
        desc->Reg(0, 12, LR_VTYPE_FLOAT3, LR_VUSAGE_NORMAL, 0);
        desc->Reg(0, 24, LR_VTYPE_COLOUR, LR_VUSAGE_COLOUR, 0);
        desc->Reg(0, 28, LR_VTYPE_FLOAT2, LR_VUSAGE_TEXCOORD, 0);
    }
    return desc;
}

// One colour anchor's step along its edge: it rises or falls and turns back at 1 and -1.
void MoveAnchor(float& offset, bool& rising, float rise, float fall) {
    // The clamp at either end keeps a long frame from carrying the anchor past its edge. At a rate
    // of 0.2 a second the way from -1 to 1 takes ten seconds.
    if (rising) {
        offset += rise;
        if (offset >= 1.0f) {
            offset = 1.0f;
            rising = false;
        }
    } else {
        offset -= fall;
        if (offset <= -1.0f) {
            offset = -1.0f;
            rising = true;
        }
    }
}

// Six triangles that share vertex 1, the centre. Round the rim the order is 0 bottom left, 4 left
// edge, 3 top edge, 2 top right, 6 right edge, 5 bottom edge, so together they fill the rectangle.
// All wind clockwise with x to the right and y up.
const u16 kGradientIndices[18] = {0, 4, 1, 4, 3, 1, 3, 2, 1, 0, 1, 5, 5, 1, 6, 1, 2, 6};

// The fixed-function shader without depth: the gradient is the first thing drawn over the
// cleared frame and lies behind everything after it, none of which tests depth, so a depth
// test could never fail and a depth write would never be read.
class GradientShader : public lrShaderFF {
public:
    GradientShader() {
        m_drawContext.zEnable = false;
        m_drawContext.zWriteEnable = false;
    }
};

} // namespace

QLBackgroundWidget::QLBackgroundWidget() {
    // Runs while the icon list is still empty, so it only sets flags and colours. Mode 0 shows no
    // grid and permits both kinds of character, which suits the mixed fill below.
    SetMode(0);
    m_fGridRotation = 0.0f;
    m_fGradientOffset1 = 0.0f;
    m_fGradientOffset2 = 0.0f;
    m_bGradientDirection1 = true;
    m_bGradientDirection2 = false;
    m_bSpawnedLastTick = true;

    const int width = lSpriteManager::GetDisplayWidth();
    const int height = lSpriteManager::GetDisplayHeight();
    // The first icons are scattered over the display instead of entering from an edge, alternating
    // digits at even and letters at odd places. They move only rightwards or downwards.
    for (int i = 0; i < kMaxIcons; ++i) {
        const int size = RandIndex(6);
        QLBackgroundIcon* icon = (i & 1) ? GetRandomLetterIcon(size) : GetRandomNumberIcon(size);
        icon->size = size;
        m_iconList.Push(icon);
        const float x = (float)RandInt(width);
        const float y = (float)RandInt(height);
        if (lSprite* sprite = icon->sprite.Get()) sprite->SetPosition(x, y);
        if (RandInt(2) == 1) {
            // On a display 640 wide the draw is over 80 - 8 = 72, so the speed runs from 8 to 80
            // pixels a second. The offset of 8 keeps an icon from standing still.
            icon->vectorX = (float)(8 + RandInt((int)((float)width * kSpeedScale - 8.0f)));
            icon->vectorY = 0.0f;
        } else {
            icon->vectorX = 0.0f;
            icon->vectorY = (float)(8 + RandInt((int)((float)height * kSpeedScale - 8.0f)));
        }
    }
}

QLBackgroundWidget::~QLBackgroundWidget() {
    m_gridSprite = lSharedPtr<lSprite>();
    for (int i = 0; i < m_iconList.Size(); ++i) delete m_iconList(i);
    m_iconList.Clear();
}

// A mode outside the table is stored and logged but leaves the former flags, colours and grid
// sprite in force. Shapes survive every change of mode, as only digits and letters can be barred.
void QLBackgroundWidget::SetMode(int mode) {
    m_mode = mode;
    lLogFmt("BACKGROUND MODE %d\n", mode);
    if (mode >= 0 && mode < kNumModes) {
        const ModeLook& look = kLooks[mode];
        m_bLetterIcons = look.letters;
        m_bNumberIcons = look.numbers;
        m_bShowGrid = look.grid;
        m_gradientColour1 = look.colour1;
        m_gradientColour2 = look.colour2;
        if (look.gridSprite) m_gridSprite = QLResourceManager::GetSprite(kBank, look.gridSprite);
    }
    if (m_bShowGrid) {
        if (lSprite* grid = m_gridSprite.Get()) {
            grid->SetPosition(220.0f, 90.0f);
            grid->SetTransparent(true);
        }
    }

    for (int i = 0; i < m_iconList.Size(); ++i) {
        QLBackgroundIcon* old = m_iconList(i);
        QLBackgroundIcon* swapped = nullptr;
        if (old->type == QLBackgroundIcon::TYPE_NUMBER && !m_bNumberIcons)
            swapped = GetRandomLetterIcon(old->size);
        else if (old->type == QLBackgroundIcon::TYPE_LETTER && !m_bLetterIcons)
            swapped = GetRandomNumberIcon(old->size);
        if (!swapped) continue;
        // The replacement takes over size, position and direction, so the change shows as a new
        // character on the same path.
        swapped->size = old->size;
        if (lSprite* sprite = swapped->sprite.Get()) {
            if (const lSprite* oldSprite = old->sprite.Get()) sprite->SetPosition(oldSprite->GetX(), oldSprite->GetY());
        }
        // Dropping the fraction cannot stop an icon: speeds start at 8 or more, so 8.6 becomes 8
        // and -12.4 becomes -12. An icon with no speed would never meet the leaving test in Tick.
        swapped->vectorX = truncf(old->vectorX);
        swapped->vectorY = truncf(old->vectorY);
        m_iconList(i) = swapped;
        delete old;
    }
    lLogFmt("DONE\n");
}

// Returns a new icon that the caller owns, with only sprite and type filled in; size, speed and
// position are the caller's to set. A size outside 0 to 5 falls back to the smallest. A letter
// with pick 6 and size 3 asks for the sprite "h_96".
QLBackgroundIcon* QLBackgroundWidget::MakeCharacterIcon(int type, int size) {
    const bool letter = type == QLBackgroundIcon::TYPE_LETTER;
    const int pick = RandIndex(letter ? kNumLetters : kNumDigits);
    const char name[2] = {letter ? kLetters[pick] : kDigits[pick], 0};
    QLBackgroundIcon* icon = new QLBackgroundIcon;
    const int pixels = kCharacterSizes[size >= 0 && size < 6 ? size : 0];
    icon->sprite = IconSprite(name, pixels);
    icon->type = type;
    return icon;
}

QLBackgroundIcon* QLBackgroundWidget::GetRandomNumberIcon(int size) {
    return MakeCharacterIcon(QLBackgroundIcon::TYPE_NUMBER, size);
}

QLBackgroundIcon* QLBackgroundWidget::GetRandomLetterIcon(int size) {
    return MakeCharacterIcon(QLBackgroundIcon::TYPE_LETTER, size);
}

void QLBackgroundWidget::Tick(float dt) {
    if (m_bShowGrid) {
        // One degree a second, so a full turn takes six minutes. The grid's angle stands still
        // while a mode without a grid is on.
        m_fGridRotation += dt;
        if (m_fGridRotation > 360.0f) m_fGridRotation -= 360.0f;
        if (lSprite* grid = m_gridSprite.Get()) grid->SetRotation(m_fGridRotation);
    }

    MoveAnchor(m_fGradientOffset1, m_bGradientDirection1, 0.2f * dt, 0.2f * dt);
    // The second anchor falls a little faster than it rises, so the two drift out of step and the
    // gradient does not repeat after one ten-second sweep.
    MoveAnchor(m_fGradientOffset2, m_bGradientDirection2, 0.2f * dt, 0.23f * dt);

    if (m_fGridRotation > 360.0f) m_fGridRotation -= 360.0f;

    const float width = (float)lSpriteManager::GetDisplayWidth();
    const float height = (float)lSpriteManager::GetDisplayHeight();
    // The index moves on only when the icon stays, since a removal brings the next icon to the
    // same place.
    for (int i = 0; i < m_iconList.Size();) {
        QLBackgroundIcon* icon = m_iconList(i);
        lSprite* sprite = icon->sprite.Get();
        bool gone = true;  // an icon whose sprite the disc lacks has nothing to show
        if (sprite) {
            const float x = sprite->GetX() + dt * icon->vectorX;
            const float y = sprite->GetY() + dt * icon->vectorY;
            sprite->SetPosition(x, y);
            // Only the edge an icon is heading for counts. One spawned at x = -64 and moving right
            // is outside too, but must not be removed before it has come in. Leftward and upward
            // icons go once their whole width or height is past the edge.
            gone = (icon->vectorX > 0.0f && x > width) || (icon->vectorX < 0.0f && x < -sprite->GetWidth()) ||
                   (icon->vectorY > 0.0f && y > height) || (icon->vectorY < 0.0f && y < -sprite->GetHeight());
        }
        if (gone) {
            delete icon;
            m_iconList.Remove(i, 1);
        } else {
            ++i;
        }
    }

    // The chance is about one in a hundred for each tick, not for each second, and is drawn only
    // while there is room in the list. The flag keeps two consecutive ticks from both spawning.
    if (m_iconList.Size() < kMaxIcons && RandInt(100) == 1 && !m_bSpawnedLastTick)
        SpawnIcon();
    else
        m_bSpawnedLastTick = false;
}

void QLBackgroundWidget::SpawnIcon() {
    m_bSpawnedLastTick = true;
    int size = RandIndex(6);
    int largest = 0, large = 0;
    // The count is taken before the new icon joins the list. With one icon of index 5 already
    // drifting, another draw of 5 falls back to index 0, 32 pixels for a character.
    for (int i = 0; i < m_iconList.Size(); ++i) {
        if (m_iconList(i)->size == 5) ++largest;
        if (m_iconList(i)->size == 4) ++large;
    }
    if (size == 5 && largest >= kMaxLargestIcons) size = 0;
    if (size == 4 && large >= kMaxLargeIcons) size = 0;

    QLBackgroundIcon* icon;
    if (RandInt(3) == 1) {
        const int shapeSize = RandIndex(5);
        const int shape = RandIndex(5);
        icon = new QLBackgroundIcon;
        icon->sprite = IconSprite(kShapeNames[shape], kShapeSizes[shapeSize]);
        icon->type = QLBackgroundIcon::TYPE_SHAPE;
    } else {
        const bool oddCount = (m_iconList.Size() & 1) != 0;
        // Where both kinds are permitted, the parity of the list's size chooses between them; with
        // one kind permitted, that kind is taken.
        const bool letter = (m_bLetterIcons && !m_bNumberIcons) || (m_bLetterIcons && m_bNumberIcons && oddCount);
        icon = letter ? GetRandomLetterIcon(size) : GetRandomNumberIcon(size);
    }
    m_iconList.Push(icon);
    icon->size = size;

    const int width = lSpriteManager::GetDisplayWidth();
    const int height = lSpriteManager::GetDisplayHeight();
    lSprite* sprite = icon->sprite.Get();
    // Without a sprite the icon is placed as if it had no size, and the next Tick removes it.
    const float spriteWidth = sprite ? sprite->GetWidth() : 0.0f;
    const float spriteHeight = sprite ? sprite->GetHeight() : 0.0f;
    float x, y;
    switch (RandInt(4)) {
    case 1:  // from the bottom, upwards
        y = (float)height;
        x = (float)RandInt(width);
        icon->vectorX = 0.0f;
        // Upward speed is negative, so the minimum enforces the least speed: a draw of 40 gives
        // -5, which becomes -8.
        icon->vectorY = fminf(-((float)RandInt(height) * kSpeedScale), -kMinSpeed);
        break;
    case 2:  // from the left, rightwards
        x = -spriteWidth;
        y = (float)RandInt(height);
        icon->vectorX = fmaxf((float)RandInt(width) * kSpeedScale, kMinSpeed);
        icon->vectorY = 0.0f;
        break;
    case 3:  // from the right, leftwards
        x = (float)width;
        y = (float)RandInt(height);
        icon->vectorX = fminf(-((float)RandInt(width) * kSpeedScale), -kMinSpeed);
        icon->vectorY = 0.0f;
        break;
    default:  // from the top, downwards (0, and 4 from the scaling)
        y = -spriteHeight;
        x = (float)RandInt(width);
        icon->vectorX = 0.0f;
        icon->vectorY = fmaxf((float)RandInt(height) * kSpeedScale, kMinSpeed);
        break;
    }
    if (sprite) {
        sprite->SetPosition(x, y);
        sprite->SetTransparent(true);
        sprite->SetColour(0xFFFFFFFFu);
        sprite->SetAlpha(255);
    }
}

void QLBackgroundWidget::Render() {
    DrawAnimatedGradient();
    if (m_bShowGrid) {
        if (lSprite* grid = m_gridSprite.Get()) grid->Render();
        lSpriteManager::s_hackOffsetx = 0.0f;
        lSpriteManager::s_hackOffsety = 0.0f;
        lSpriteManager::s_hackOffsetx2 = 0.0f;
        lSpriteManager::s_hackOffsety2 = 0.0f;
    }
    for (int i = 0; i < m_iconList.Size(); ++i)
        if (lSprite* sprite = m_iconList(i)->sprite.Get()) sprite->Render();
}

void QLBackgroundWidget::BuildGradientVertices(lrVertexStruct out[7]) const {
    constexpr float kLeft = -11.5f, kRight = 14.5f, kTop = 10.0f, kBottom = -10.0f;
    // 0.65 of the width 26 and of the height 20: how far along an edge an anchor travels.
    constexpr float kAlongX = 16.9f, kAlongY = 13.0f;
    const float o1 = m_fGradientOffset1, o2 = m_fGradientOffset2;
    const Point2 topLeft = {kLeft, kTop}, bottomRight = {kRight, kBottom};
    // Each anchor has two vertices, one for either edge at its corner, and the idle one waits in
    // the corner to keep the rectangle covered. With o1 at 0.5, a1 is (-3.05, 10) and a2 the
    // corner; at -0.5, a2 is (-11.5, 3.5) and a1 the corner.
    const Point2 a1 = o1 > 0.0f ? Point2{kLeft + o1 * kAlongX, kTop} : topLeft;
    const Point2 a2 = o1 <= 0.0f ? Point2{kLeft, kTop - kAlongY * -o1} : topLeft;
    const Point2 b1 = o2 > 0.0f ? Point2{kRight - o2 * kAlongX, kBottom} : bottomRight;
    const Point2 b2 = o2 <= 0.0f ? Point2{kRight, kBottom + kAlongY * -o2} : bottomRight;
    const Point2 anchorA = o1 > 0.0f ? a1 : a2;
    const Point2 anchorB = o2 > 0.0f ? b1 : b2;

    const Point2 blended[3] = {{kLeft, kBottom}, {1.5f, 0.0f}, {kRight, kTop}};
    // The order is what kGradientIndices refers to: first the three blended points, then the pair
    // of colour 1, then the pair of colour 2.
    const Point2 points[7] = {blended[0], blended[1], blended[2], a1, a2, b1, b2};
    for (int i = 0; i < 7; ++i) {
        lrVertexStruct& v = out[i];
        v.p[0] = points[i].x;
        v.p[1] = points[i].y;
        v.p[2] = 11.0f;
        v.n[0] = v.n[1] = v.n[2] = 0.0f;
        u32 argb;
        if (i < 3)
            argb = BlendedColour(points[i], anchorA, anchorB, m_gradientColour1, m_gradientColour2);
        else
            argb = i < 5 ? m_gradientColour1 : m_gradientColour2;
        v.colour = VertexColour(argb);
        v.u = 0.0f;
        v.v = 0.0f;
    }
}

void QLBackgroundWidget::DrawAnimatedGradient() {
    // Quads queued before the backdrop go first: the gradient is drawn at once.
    lrDrawHelp::Flush();

    // Static, so the address handed to the renderer stays valid after this function returns; the
    // contents are rewritten on each call.
    static lrVertexStruct vertices[7];
    BuildGradientVertices(vertices);

    lrCamera camera;
    camera.localToWorld.LookAt(lmVector3(0.0f, 0.0f, 0.0f), lmVector3(0.0f, 1.0f, 0.0f), lmVector3(0.0f, 0.0f, 1.0f));
    camera.Select();
    lRender::TransformSet(LR_TRANSFORM_WORLD, lmMatrix4::Identity());
    GradientShader shader;
    lRender::SetShader(&shader);
    lRender::SetVertexDesc(GradientVertexDesc());
    // Textures left bound by earlier draws are taken off, as the gradient uses vertex colours
    // alone.
    for (int stage = 0; stage < 4; ++stage) lRender::SetTextureResource(stage, RcPtr<lrTextureResourceWII>());
    lRender::SetVertexStream(0, vertices, sizeof(lrVertexStruct), sizeof vertices, nullptr);
    lRender::SetIndexStream(kGradientIndices, 2, sizeof kGradientIndices, nullptr);
    lRender::PostGeometryAdv(LR_PRIM_TRILIST, 0, 18, "qlbackgroundwidget.cpp", "DrawAnimatedGradient", __LINE__);
    // The shader above is a local object, so the renderer has to be pointed elsewhere before it
    // goes out of scope.
    lRender::SetDefaultShader();
}

} // namespace Tarko_lib
