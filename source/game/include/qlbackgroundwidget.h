// The animated backdrop behind the menus and the puzzle screens: a two-colour gradient whose
// colour anchors wander along the screen edges, an optional puzzle-grid sprite that turns
// slowly, and up to ten drifting icons (digits, letters and shapes) that cross the screen and
// leave it. It draws only and takes no input.
//
// Looks (SetMode): 0 menus; 1 Sudoku, 2 Fitword, 3 Crossword, 4 Wordsearch; 5 to 8 Head to
// Head (first player Sudoku, first player Wordsearch, second player Sudoku, second player
// Wordsearch). A look outside 0 to 8 keeps the previous look's flags, colours and grid.
//
// Every random number comes from the game's one generator (QLProfile::GetRandomGen), drawn in
// a fixed order, so a seeded generator gives the same backdrop every time.
#pragma once
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "tarko/platform/ltypes.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

// One drifting icon; owned by the widget.
struct QLBackgroundIcon {
    enum Type { TYPE_NUMBER = 0, TYPE_LETTER = 1, TYPE_SHAPE = 2 };

    lSharedPtr<lSprite> sprite;
    int size = 0;  // size index 0 to 5
    float vectorX = 0.0f, vectorY = 0.0f;  // pixels a second
    int type = TYPE_NUMBER;
};

// One vertex of the gradient as the vertex stream holds it: 36 bytes, the colour's bytes in the
// order red, green, blue, alpha in memory whatever the processor's byte order.
struct lrVertexStruct {
    float p[3];
    float n[3];
    u32 colour;
    float u;
    float v;
};
static_assert(sizeof(lrVertexStruct) == 36, "the gradient's vertex stream has a 36-byte stride");

class QLBackgroundWidget
    : public lRTTI<QLBackgroundWidget, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static constexpr int kNumModes = 9;
    static constexpr int kMaxIcons = 10;

    // Look 0, and ten icons spread over the screen, all drifting right or down.
    QLBackgroundWidget();
    ~QLBackgroundWidget() override;

    // Selects the look; digit and letter icons the new look does not show are swapped in place.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }

    // Turns the grid, moves the gradient anchors and the icons, drops the icons that have left
    // the screen and may create one.
    void Tick(float dt) override;
    // Gradient, grid, icons.
    void Render() override;
    void DrawAnimatedGradient();

    // A new icon of a random digit or letter at a size index 0 to 5; the caller places it.
    QLBackgroundIcon* GetRandomNumberIcon(int size);
    QLBackgroundIcon* GetRandomLetterIcon(int size);

    // The seven vertices of the gradient for the current anchors and colours: 0 the bottom-left
    // corner, 1 the centre, 2 the top-right corner (blended colours), 3 and 4 the anchor on the
    // top or left edge (colour 1), 5 and 6 the anchor on the bottom or right edge (colour 2).
    void BuildGradientVertices(lrVertexStruct out[7]) const;

    int m_mode = 0;
    bool m_bLetterIcons = false;
    bool m_bNumberIcons = false;
    bool m_bShowGrid = false;
    float m_fGridRotation = 0.0f;  // degrees
    lArray<QLBackgroundIcon*> m_iconList;  // creation order, also the drawing order
    lSharedPtr<lSprite> m_gridSprite;
    u32 m_gradientColour1 = 0;  // ARGB
    u32 m_gradientColour2 = 0;
    float m_fGradientOffset1 = 0.0f;  // -1 to 1
    float m_fGradientOffset2 = 0.0f;
    bool m_bGradientDirection1 = true;  // rising
    bool m_bGradientDirection2 = false;
    bool m_bSpawnedLastTick = true;

private:
    QLBackgroundIcon* MakeCharacterIcon(int type, int size);
    void SpawnIcon();
};

} // namespace Tarko_lib
