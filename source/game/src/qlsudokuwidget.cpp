/*
 * Plays and draws a sudoku grid of 9x9 or 6x6 cells, with a zoomed view of the selected cell, a
 * number pad and pen and pencil tools. Tick takes one path per frame: the intro panel, the scan of
 * a filled grid, or normal play, where a new press goes to the grid, the pad and the buttons in
 * turn. The numbers live in the QLSudoku game that the widget owns, while m_mode and the active
 * column and row tie input to drawing. InitGridSizes must run again whenever a puzzle of another
 * size is dealt, since hit tests and drawing share its position tables.
 */
#include "qlsudokuwidget.h"

#include <stdio.h>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlgametypes.h"
#include "qlheadtoheadplay.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlintropanel.h"
#include "qlspritehelp.h"
#include "qlsudoku.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLSudokuWidget, "QLSudokuWidget");

// These tables are static, so all widgets share them. InitGridSizes fills the first 9 or the first
// 6 entries, and the rest must not be read for the current puzzle.
int QLSudokuWidget::s_gridXList[kMaxSize];
int QLSudokuWidget::s_gridYList[kMaxSize];
const int QLSudokuWidget::s_blockXList[3] = {460, 495, 505};
const int QLSudokuWidget::s_blockYList[3] = {100, 135, 155};
// Not const like its neighbours: InitGridSizes moves the pad's columns to the right for 6x6
// puzzles and back again for 9x9.
int QLSudokuWidget::s_numberXList[3] = {455, 490, 525};
const int QLSudokuWidget::s_numberYList[3] = {257, 292, 327};
int QLSudokuWidget::s_gridCellWidth, QLSudokuWidget::s_gridCellHeight;
int QLSudokuWidget::s_blockCellWidth = 24, QLSudokuWidget::s_blockCellHeight = 24;
int QLSudokuWidget::s_numberCellWidth, QLSudokuWidget::s_numberCellHeight;

namespace {

constexpr const char* kBank = "puzzles";

// Colours.
constexpr unsigned kWhite = 0xFFFFFFFF;
constexpr unsigned kBlack = 0xFF000000;
constexpr unsigned kYellow = 0xFFFFFF00;
constexpr unsigned kGrey = 0xFF808080;
constexpr unsigned kGivenGrey = 0xFF606060;
constexpr unsigned kOrange = 0xFFFF8000;
constexpr unsigned kCellTint = 0xFFBDDADE;
constexpr unsigned kZoomTint = 0xFFCDEFF2;
constexpr unsigned kFrameTint = 0xFF0000FF;
// The top byte is the alpha. At 0x80 the scan colours are about half transparent, so the cells
// show through them.
constexpr unsigned kScanRight = 0x8000FF00;
constexpr unsigned kScanWrong = 0x80FF0000;
constexpr unsigned kToolOff = 0xFF8EE6DA;
constexpr unsigned kToolOn = 0xFFE2E580;

// Where the paper tab's foot stands, so that what is printed on it stands in the middle of its
// paper: the clock, which prints lower here than on the word puzzles, and Head to Head's two
// lines, which print from the top of the screen as on every puzzle screen. The zoom panel below
// starts lower than the word puzzles' panels, and leaves the tab room for both.
constexpr float kClockTabFoot = 60.0f;
constexpr float kLinesTabFoot = 46.0f;

// Text ids.
constexpr int kTextIntroTitle = 60;
constexpr int kTextContinue = 24;
constexpr int kTextHelp = 139;
constexpr int kTextMenu = 292;
constexpr int kTextHint = 287;
constexpr int kTextPen = 326;
constexpr int kTextPencil = 327;
constexpr int kTextErrors = 328;

lSharedPtr<lSprite> PuzzleSprite(const char* name) { return QLResourceManager::GetSprite(kBank, name); }

lSharedPtr<lFont> Font(const char* bank, const char* name) { return QLResourceManager::GetFont(bank, name); }

using namespace qlsprite;
// The point lies strictly inside the box.
bool Inside(int x, int y, float bx, float by, float bw, float bh) {
    // Both edges are left out. A box at 100 that is 24 wide takes 101 to 123, so a press on the
    // line between two touching cells belongs to neither.
    return (float)x > bx && (float)x < bx + bw && (float)y > by && (float)y < by + bh;
}
// Two cells share a row, a column or a block of bw by bh cells.
bool SameUnit(int x1, int y1, int x2, int y2, int bw, int bh) {
    // Whole division gives the block. With 3 by 3 blocks, cells (4,1) and (5,2) both come to block
    // (1,0) and so share a unit. The sizes must not be 0, and a cell always shares a unit with
    // itself.
    return x1 == x2 || y1 == y2 || (x1 / bw == x2 / bw && y1 / bh == y2 / bh);
}

void Print(const lSharedPtr<lFont>& font, int x, int y, const char* text) {
    if (font.Get()) font->Print(x, y, text);
}
void Bound(const lSharedPtr<lFont>& font, const char* text, int& w, int& h) {
    // Zeroed first, so that a missing font measures as 0 by 0 and callers can centre without a
    // check of their own.
    w = h = 0;
    if (font.Get()) font->GetStringBound(w, h, text);
}
void Colour(const lSharedPtr<lFont>& font, unsigned colour) {
    if (!font.Get()) return;
    font->SetColour(colour);
    // The scale goes back to 1 with each colour, so a scale set on the font elsewhere does not
    // carry over into the text printed next.
    font->SetScale(1.0f);
}
// Captions of the puzzle buttons: centred across the sprite, 5 pixels below its top.
void PrintOnButton(const lSharedPtr<lFont>& font, const lSharedPtr<lSprite>& sprite, const char* text) {
    int w, h;
    Bound(font, text, w, h);
    Print(font, (int)(X(sprite) + (Width(sprite) - (float)w) * 0.5f), (int)(Y(sprite) + 5.0f), text);
}
// Centred in a box of whole pixels, the halves truncated.
void PrintCentred(const lSharedPtr<lFont>& font, int x, int y, int bw, int bh, const char* text) {
    int w, h;
    Bound(font, text, w, h);
    Print(font, x + (bw - w) / 2, y + (bh - h) / 2, text);
}

void PlaySound(int id) { QLSound::PlaySoundEffect(id); }

// Without an input object the button reads as released, so the callers need no test for it.
float ButtonA() { return lInput ? lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) : 0.0f; }

int DisplayWidth() { return lSpriteManager::GetDisplayWidth(); }

} // namespace

QLSudokuWidget::QLSudokuWidget() {
    QLSound::ForceRandomMusicChange();
    // The game must exist before InitGridSizes runs at the end of the constructor, as that asks it
    // for the grid size.
    m_sudoku = new QLSudoku;

    m_gridCellSprite = PuzzleSprite("su_grid_cell");
    m_zoomCellSprite = PuzzleSprite("su_zoom_cell");
    m_zoomCellSprite6 = PuzzleSprite("su_zoom_cell_6x6");
    m_gridBGSprite = PuzzleSprite("SU_Grid_BG");
    m_zoomBGSprite = PuzzleSprite("SU_Zoom_BG");
    m_penSprite = PuzzleSprite("su_pen_icon");
    m_pencilSprite = PuzzleSprite("su_pencil_icon");
    m_penCellSprite = PuzzleSprite("su_pen_number_off");
    m_penCellSpriteHighlight = PuzzleSprite("su_pen_number_on");
    m_gridCellSpriteHighlight = PuzzleSprite("su_grid_cell_highlight");
    m_gridCellSpriteSuperHighlight = PuzzleSprite("su_grid_cell_highlight");
    m_penOnSprite = PuzzleSprite("su_pen_icon_on");
    m_penOffSprite = PuzzleSprite("su_pen_icon_off");
    m_menuSprite = PuzzleSprite("Generic_BG_Buttons");
    m_hintSprite = PuzzleSprite("Generic_BG_Buttons");
    m_mouseSprite = lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank("ptr"), "ptr"));

    // Cell sizes come from the art. The layout, the hit tests and the centring of numbers all work
    // from these whole pixel values.
    s_gridCellWidth = (int)Width(m_gridCellSprite);
    s_gridCellHeight = (int)Height(m_gridCellSprite);
    lLogFmt("gridcell: %d, %d\n", s_gridCellWidth, s_gridCellHeight);
    s_blockCellWidth = (int)Width(m_zoomCellSprite);
    s_blockCellHeight = (int)Height(m_zoomCellSprite);
    lLogFmt("blockcell: %d, %d\n", s_blockCellWidth, s_blockCellHeight);
    // The measured zoom size is logged and then replaced. RenderZoom centres the big number in a
    // 24 by 24 box at 495,135, so its middle falls at 507,147.
    s_blockCellWidth = 24;
    s_blockCellHeight = 24;
    s_numberCellWidth = (int)Width(m_penCellSprite);
    s_numberCellHeight = (int)Height(m_penCellSprite);
    lLogFmt("numbercell: %d, %d\n", s_numberCellWidth, s_numberCellHeight);

    Place(m_zoomCellSprite, 460.0f, 100.0f);
    Place(m_zoomCellSprite6, 460.0f, 100.0f);
    Tint(m_zoomCellSprite, kZoomTint);
    Tint(m_zoomCellSprite6, kZoomTint);
    Place(m_penSprite, 455.0f - Width(m_penSprite) - 1.0f, 257.0f);
    Place(m_pencilSprite, 525.0f + (float)s_numberCellWidth + 1.0f, 257.0f);
    if (m_penSprite.Get()) m_penSprite->SetTransparent(false);
    if (m_pencilSprite.Get()) m_pencilSprite->SetTransparent(false);
    Place(m_menuSprite, 60.0f, 425.0f);
    Place(m_hintSprite, 60.0f + Width(m_hintSprite) + 10.0f, 425.0f);
    Place(m_gridBGSprite, 35.0f, 0.0f);
    Place(m_zoomBGSprite, (float)DisplayWidth() - Width(m_zoomBGSprite), 65.0f);
    // The zoom panel is passed in after it has been placed. Render later sets the tab's height on
    // the screen again to suit the game mode.
    m_statusTab = StatusTab(m_zoomBGSprite, kClockTabFoot);

    m_bigFont = Font("font20", "quorlin20");
    m_bigBareFont = Font("font20_bare", "quorlin20_bare");
    m_mediumFont = Font("wii_font_30", "wii_font_30");
    m_smallFont = Font("font10", "quorlin10");
    m_tinyFont = Font("font10", "quorlin10");
    m_zoomFont = Font("wii_font_64", "wii_font_64");
    m_mainFont = Font("wii_grid_font", "wii_grid_font");
    m_playerFont = Font("wii_grid_font_halo", "wii_grid_font_halo");
    m_titleFont = Font("wii_font_30", "wii_font_30");

    // Has to follow the sprite setup: it reads the position of the grid background and the widths
    // of the tool and key sprites. No puzzle is dealt yet, so this lays out whatever GridSize
    // falls back to, and SetPuzzle repeats the call.
    InitGridSizes();
    m_mode = MODE_PEN;
    m_lastPenPencilMode = MODE_PEN;
    // Starts as if the button were down, so that a press carried over from an earlier screen must
    // be let go before a new one counts.
    m_bDebounce = true;
    m_bHighlightMatchingNumbers = false;
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    m_bHighlightRowCol = profile && profile->GetSudokuRowColHighlight();
    m_bClashHighlight = true;
    m_bCheckProfileChanges = false;
    m_scanCurrentCol = 0;
    InitIntro();
    lLogFmt("SUD INIT OUT\n");
}

QLSudokuWidget::~QLSudokuWidget() {
    delete m_sudoku;
    m_sudoku = nullptr;
}

// Sizes other than 6 count as 9. This includes the 0 of a game with no puzzle yet, so layout and
// loops have sound bounds before the first deal.
int QLSudokuWidget::GridSize() const { return m_sudoku->GetGridSize() == 6 ? 6 : 9; }

// Numbers the blocks row by row. Both sizes have three blocks across (9 / 3 and 6 / 2), so block
// column 2 in block row 1 gives 2 + 1 * 3 = 5.
int QLSudokuWidget::GetActiveBlock() const {
    const int blockWidth = GridSize() == 6 ? 2 : 3;
    return m_activeBlockX + m_activeBlockY * (GridSize() / blockWidth);
}

// Works out the left and top edge of each grid column and row, and moves the number pad and its
// tools to suit. Drawing and hit tests read the same tables, so a change here moves both together.
void QLSudokuWidget::InitGridSizes() {
    const int n = GridSize();
    const int w = s_gridCellWidth, h = s_gridCellHeight;
    const float gx = X(m_gridBGSprite), gw = Width(m_gridBGSprite);
    if (n == 9) {
        for (int i = 0; i < 9; ++i) {
            // Each third row adds a gap of 4 pixels between blocks. With cells 30 pixels high, row
            // 4 would start at 65 + 120 + 4 = 189.
            s_gridYList[i] = 65 + i * h + 4 * (i / 3);
            s_gridXList[i] = (int)(gx + 10.0f + 7.0f + (float)(i * w + 4 * (i / 3)));
        }
        // Written back even though these are the starting values, because an earlier 6x6 puzzle
        // may have changed the shared table.
        s_numberXList[0] = 455, s_numberXList[1] = 490, s_numberXList[2] = 525;
    } else {
        for (int i = 0; i < 6; ++i) {
            s_gridYList[i] = 80 + i * h + 4 * (i / 3);
            // Blocks here are 2 cells wide and 3 high, so columns gap after every second cell and
            // rows after every third. The 10 in the centring is the 2 pixel lead plus two gaps of
            // 4, which makes the whole width 6 * w + 10.
            s_gridXList[i] = (int)(gx + 5.0f + (gw - (float)(6 * w + 10)) * 0.5f + (float)(i * w + 2 + 4 * (i / 2)));
        }
        Place(m_zoomCellSprite6, 463.0f, 100.0f);
        s_numberXList[0] = 475, s_numberXList[1] = 510, s_numberXList[2] = 545;
    }
    // The tools stand beside the pad as drawing puts them, so that a press finds them there
    // before the first frame too.
    const int lastColumn = n == 6 ? 1 : 2;
    Place(m_penSprite, (float)s_numberXList[0] - Width(m_penOnSprite), 257.0f);
    Place(m_pencilSprite, (float)(s_numberXList[lastColumn] + s_numberCellWidth), 257.0f);
}

// Keys run from 1, left to right and then down. Key 5 stands in column 1, row 1 of the 9x9 pad, at
// 490,292. On the two column 6x6 pad it stands in column 0, row 2, at 475,327.
void QLSudokuWidget::GetNumberKeyPos(int n, int& x, int& y) const {
    const int columns = GridSize() == 6 ? 2 : 3;
    x = s_numberXList[(n - 1) % columns];
    y = s_numberYList[(n - 1) / columns];
}

// Tells whether the cell's pen number also stands elsewhere in its row, column or block. It
// compares entries with each other and not with the solution, so a wrong number without a twin
// does not clash. An empty cell never does.
bool QLSudokuWidget::CheckClash(int cellX, int cellY) const {
    const int n = GridSize();
    const int number = m_sudoku->GetPenNumber(cellY * n + cellX);
    if (number <= 0) return false;
    const int bw = m_sudoku->GetBlockSizeX(), bh = m_sudoku->GetBlockSizeY();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The cell shares every unit with itself, so without this skip each filled cell would
            // clash.
            if (x == cellX && y == cellY) continue;
            if (SameUnit(x, y, cellX, cellY, bw, bh) && m_sudoku->GetPenNumber(y * n + x) == number) return true;
        }
    return false;
}

// ---- Intro panel ---------------------------------------------------------------------------

void QLSudokuWidget::InitIntro() {
    QLIntroPanelInit(m_introContinueButtonSprite, m_introHelpButtonSprite, m_introContinueButtonHot,
                     m_introHelpButtonHot);
    m_bShowIntro = true;
    // A button still held when the panel opens is ignored until it has been released.
    m_bDebounce = true;
    m_bDown = false;
}

// A click counts on release, not on press. A fresh press sets m_bDown and m_bDebounce, the release
// turns m_bDown into a click, and the next frame with the button up clears m_bDebounce. A button
// held since before the panel opened never sets m_bDown, so letting it go clicks nothing.
void QLSudokuWidget::TickIntro() {
    const int x = PointerPixelX();
    const int y = PointerPixelY();

    bool click = false;
    if (ButtonA() != 0.0f) {
        if (!m_bDebounce) m_bDown = m_bDebounce = true;
    } else if (m_bDown) {
        m_bDown = false;
        click = true;
    } else {
        m_bDebounce = false;
    }

    const QLIntroAction action = QLIntroPanelTick(m_introContinueButtonSprite, m_introHelpButtonSprite,
                                                  m_introContinueButtonHot, m_introHelpButtonHot, x, y, click);
    // Play starts with the next Tick, while Help leaves the panel open behind its signal.
    if (action == QLIntroAction::Continue) m_bShowIntro = false;
    if (action == QLIntroAction::Help) HelpSignal();
}

// ---- Play --------------------------------------------------------------------------------------

void QLSudokuWidget::Tick(float delta) {
    const int n = GridSize();
    const int gameMode = m_sudoku->GetGameMode();
    QLProfile* profile = QLProfileManager::GetActiveProfile();

    if (QLHeadToHeadHeld(gameMode)) return;
    if (gameMode == QL_GAMEMODE_HEADTOHEAD && profile) {
        const QLHeadToHeadData* h2h = profile->GetHeadToHeadData();
        if (h2h->m_player1Active != m_player1Active) {
            // Each player starts a turn without the other's marks.
            m_sudoku->ClearPencilNumbers();
            // Remembered so that the pencil marks are cleared once per change of player and not on
            // every frame of the turn.
            m_player1Active = h2h->m_player1Active;
        }
    }

    QLSound::PlayRandomInGameMusic();

    if (m_bShowIntro) {
        TickIntro();
        return;
    }
    if (m_mode == MODE_SCANNING || m_mode == MODE_SCANNED) {
        TickCompletion(delta);
        return;
    }

    // A full grid is judged at once in Head to Head, and with errors in it play simply goes on. In
    // the other modes the scan is set up here, and TickCompletion carries it out from the next
    // frame.
    if (m_sudoku->IsGridFull()) {
        lLogFmt("GRIDFULL\n");
        if (gameMode == QL_GAMEMODE_HEADTOHEAD) {
            lLogFmt("HEADHEAD\n");
            if (m_sudoku->Check(true) == 0) {
                lLogFmt("NOERRORS\n");
                m_sudoku->GameOverSignal();
            }
        } else {
            m_bWaitAfterScan = false;
            m_mode = MODE_SCANNING;
            m_fScanTime = m_fScanLength;
            // No column has been marked yet. TickCompletion raises the index before it marks, so
            // the first column is 0.
            m_scanCurrentCol = -1;
            m_scanGrid.SetSize(n * n);
            // Marks are 0 for none, 1 for right and 2 for wrong. An earlier scan leaves its 2s
            // behind, so they are cleared before a new one.
            for (int i = 0; i < n * n; ++i) m_scanGrid(i) = 0;
            m_incorrectFlashes = 0;
            m_fIncorrectFlashTime = 0.0f;
        }
    }

    // Normal play needs state 1. A scan that was set up just above may still finish this frame.
    if (m_sudoku->GetState() != 1 && m_mode != MODE_SCANNING) return;

    // A flash shows the number that clashed: once the cell holds another, it is over.
    if (m_incorrectFlashes > 0 &&
        m_sudoku->GetPenNumber(m_incorrectFlashCellX + m_incorrectFlashCellY * n) != m_incorrectFlashNumber) {
        m_incorrectFlashes = 0;
        m_fIncorrectFlashTime = 0.0f;
    }
    if (m_incorrectFlashes > 0 && m_fIncorrectFlashTime > 0.0f) {
        // The flash counts down in steps of kFlashStep seconds, and RenderGrid lights it while the
        // count is odd. Three steps left would show as lit, dark, lit.
        m_fIncorrectFlashTime -= delta;
        if (m_fIncorrectFlashTime <= 0.0f) {
            --m_incorrectFlashes;
            m_fIncorrectFlashTime = m_incorrectFlashes > 0 ? kFlashStep : 0.0f;
        }
    }

    if (lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_B, 0) != 0.0f) {
        // The press is used up here by setting B back to 0, so a later reader in the same frame
        // does not act on it as well.
        lInput->SetInputState(LI_WII_PAD1_BUTTON_B, 0.0f, 0);
        m_bHighlightRowCol = !m_bHighlightRowCol;
        if (profile) profile->SetSudokuRowColHighlight(m_bHighlightRowCol);
        PlaySound(QL_SFX_GAME_SUDOKU_SHOW_ROW_COL);
    }
    // Once the menu has been opened, the profile decides on every frame, so a change of the option
    // there shows at once. The B button above also writes to the profile, and its toggle is
    // therefore not undone here.
    if (m_bCheckProfileChanges && profile) m_bHighlightRowCol = profile->GetSudokuRowColHighlight();

    m_sudoku->Tick(delta);

    // The grid acts on the edge of a press and leaves the button for the others.
    bool press = false;
    if (ButtonA() == 0.0f) {
        m_bDebounce = false;
    } else if (!m_bDebounce) {
        press = true;
        m_bDebounce = true;
    }
    // The pointer is updated before it is read, so that a press is tested against this frame's
    // position.
    lUIMouse::Tick(delta);
    const int x = lUIMouse::GetIntX(), y = lUIMouse::GetIntY();
    if (press) {
        // The grid goes first, because a press on a cell brings back the last tool and PressPad
        // acts according to m_mode.
        PressGrid(x, y);
        PressPad(x, y);
        PressButtons(x, y);
    }
    m_activeCell = m_activeCellX + m_activeCellY * n;
}

// Selects the cell under the point. A second press on the selected cell, if it holds a pen number,
// switches the highlight of matching numbers, and selecting a different cell turns that off. Since
// Inside leaves out the edges, cells that do not overlap cannot both be hit.
void QLSudokuWidget::PressGrid(int x, int y) {
    const int n = GridSize();
    const int bw = m_sudoku->GetBlockSizeX(), bh = m_sudoku->GetBlockSizeY();
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            if (!Inside(x, y, (float)s_gridXList[col], (float)s_gridYList[row], (float)s_gridCellWidth,
                        (float)s_gridCellHeight))
                continue;
            // After a failed scan m_mode is MODE_NONE, and this is where the pen or pencil comes
            // back into use.
            m_mode = m_lastPenPencilMode;
            PlaySound(m_mode == MODE_PEN ? QL_SFX_GAME_SUDOKU_PEN : QL_SFX_GAME_SUDOKU_PENCIL);
            const int cell = row * n + col;
            // Compared before the active column and row are overwritten below, otherwise each
            // press would look like a second one.
            if (col == m_activeCellX && row == m_activeCellY && m_sudoku->GetPenNumber(cell) > 0) {
                m_bHighlightMatchingNumbers = !m_bHighlightMatchingNumbers;
                PlaySound(QL_SFX_GAME_SUDOKU_SHOW_NUMBER);
            } else {
                m_bHighlightMatchingNumbers = false;
                // A locked cell can still be selected, so its number can be highlighted and
                // zoomed. It differs only in the sound.
                PlaySound(m_sudoku->IsCellLocked(cell) ? QL_SFX_GAME_SELECT_CELL_ERROR : QL_SFX_GAME_SELECT_CELL_OK);
            }
            m_activeCellX = col;
            m_activeCellY = row;
            m_activeBlockX = m_activeBlockY = 0;
            // The test of bw keeps a block width of 0 from looping for ever, as bx * bw would then
            // stay 0. With blocks 2 wide, column 3 falls in block 1, since 2 <= 3 < 4.
            for (int bx = 0; bw > 0 && bx * bw < n; ++bx)
                if (bx * bw <= col && col < (bx + 1) * bw) {
                    m_activeBlockX = bx;
                    PlaySound(QL_SFX_GAME_SELECT_CELL_OK);
                    break;
                }
            for (int by = 0; bh > 0 && by * bh < n; ++by)
                if (by * bh <= row && row < (by + 1) * bh) {
                    m_activeBlockY = by;
                    PlaySound(QL_SFX_GAME_SELECT_CELL_OK);
                    break;
                }
        }
}

// Returns the pad number under the point, or 0 for none. Keys start at 1, so callers can use the
// result as a yes or no.
int QLSudokuWidget::KeyAt(int x, int y) const {
    for (int number = 1; number <= GridSize(); ++number) {
        int kx, ky;
        GetNumberKeyPos(number, kx, ky);
        if (Inside(x, y, (float)kx, (float)ky, (float)s_numberCellWidth, (float)s_numberCellHeight)) return number;
    }
    return 0;
}

// Switches tools or enters a number in the active cell. In modes other than pen and pencil, such
// as after a failed scan, presses here do nothing until a cell is pressed.
void QLSudokuWidget::PressPad(int x, int y) {
    // Worked out from column and row, because Tick brings m_activeCell up to date only after the
    // presses are handled.
    const int cell = m_activeCellX + m_activeCellY * GridSize();
    const int number = KeyAt(x, y);
    if (m_mode == MODE_PENCIL) {
        if (Hit(m_penSprite, x, y)) {
            m_mode = m_lastPenPencilMode = MODE_PEN;
            PlaySound(QL_SFX_GAME_SUDOKU_PEN);
        }
        if (number) m_sudoku->EnterPencilNumber(cell, number);
    } else if (m_mode == MODE_PEN) {
        if (Hit(m_pencilSprite, x, y)) {
            m_mode = m_lastPenPencilMode = MODE_PENCIL;
            PlaySound(QL_SFX_GAME_SUDOKU_PENCIL);
        }
        if (!number) return;
        m_sudoku->EnterPenNumber(cell, number);
        // A number that went in (the same number again erases it) and meets its twin flashes.
        if (m_bClashHighlight && m_sudoku->GetPenNumber(cell) == number && CheckClash(m_activeCellX, m_activeCellY)) {
            // Starts the flash again from its full count. The number is kept with the cell so that
            // Tick can end the flash as soon as the cell holds something else.
            m_incorrectFlashes = kFlashSteps;
            m_incorrectFlashCellX = m_activeCellX;
            m_incorrectFlashCellY = m_activeCellY;
            m_incorrectFlashNumber = number;
            m_fIncorrectFlashTime = kFlashStep;
        }
    }
}

void QLSudokuWidget::PressButtons(int x, int y) {
    const int* hints = m_sudoku->GetHintsLeft();
    // Render uses the same test to draw the hint button, so a button that is not on the screen
    // cannot be pressed.
    const bool anyHints = hints[0] > 0 || hints[1] > 0 || hints[2] > 0;
    if (anyHints && Hit(m_hintSprite, x, y)) {
        PlaySound(QL_SFX_FE_BACK);
        HintSignal(m_mode);
    }
    if (Hit(m_menuSprite, x, y)) {
        PlaySound(QL_SFX_FE_BACK);
        MenuSignal();
        // From now on Tick follows the row and column highlight stored in the profile.
        m_bCheckProfileChanges = true;
    }
}

void QLSudokuWidget::ScanColumn(int col) {
    const int n = GridSize();
    for (int row = 0; row < n; ++row) {
        const int cell = row * n + col;
        // Judged against the solution, unlike CheckClash: 1 marks a right cell and 2 a wrong one.
        m_scanGrid(cell) = m_sudoku->GetPenNumber(cell) == m_sudoku->GetCorrectNumber(cell) ? 1 : 2;
    }
}

// Runs the scan in two stages. While m_fScanTime lasts, columns are marked from left to right. A
// pause of m_fPostScanLength follows, and when it ends the grid is either handed back without its
// errors or reported as finished.
void QLSudokuWidget::TickCompletion(float delta) {
    const int n = GridSize();
    if (m_fScanTime > 0.0f) {
        m_fScanTime -= delta;
        PlaySound(QL_SFX_GAME_SCANNING_GRID);
        if (m_fScanTime <= 0.0f) {
            m_fScanTime = 0.0f;
            // A frame slow enough to skip columns must not let a wrong cell through unmarked:
            // the grid would then stay full and wrong with no way on.
            while (m_scanCurrentCol < n - 1) ScanColumn(++m_scanCurrentCol);
            // With the 1s gone, a mark other than 0 means a wrong cell, which is what the test
            // after the pause relies on.
            for (int i = 0; i < m_scanGrid.Size(); ++i)
                if (m_scanGrid(i) == 1) m_scanGrid(i) = 0;
            m_mode = MODE_SCANNED;
            m_fPostScanTime = m_fPostScanLength;
            return;
        }
        // The 1 / m_fScanLength term adds one extra step, so the count passes the last column
        // before time is up. For a scan of 1 second over 9 columns the factor is 10: after 0.35
        // seconds column 3 is due, and from 0.9 seconds the count is 9, past the last column.
        const int due = (int)((m_fScanLength - m_fScanTime) * ((float)n + 1.0f / m_fScanLength));
        if (due > m_scanCurrentCol) {
            if (m_scanCurrentCol >= 0)
                for (int row = 0; row < n; ++row) {
                    unsigned char& mark = m_scanGrid(row * n + m_scanCurrentCol);
                    // Right cells lose their mark as the scan moves on, while wrong ones keep
                    // theirs to the end.
                    if (mark == 1) mark = 0;
                }
            // Marks at most one column per frame. When due reaches n there is none left to mark,
            // and just the last column's right marks are cleared.
            if (due < n) ScanColumn(++m_scanCurrentCol);
        }
        return;
    }
    // After a correct grid m_mode stays MODE_SCANNED, so Tick keeps coming here. The spent timer
    // stops it at this point, and the game over signal is not sent again.
    if (m_fPostScanTime <= 0.0f) return;
    m_fPostScanTime -= delta;
    if (m_fPostScanTime > 0.0f) return;
    m_fPostScanTime = 0.0f;
    bool wrong = false;
    for (int i = 0; i < m_scanGrid.Size(); ++i) wrong = wrong || m_scanGrid(i) != 0;
    if (wrong) {
        // Leaving the scan modes lets Tick reach normal play again. The wrong entries must go too,
        // or the grid would still be full and be scanned once more.
        m_mode = MODE_NONE;
        m_sudoku->Play();
        m_sudoku->RemoveErrors();
    }
    if (m_sudoku->Check(true) != 0) {
        PlaySound(QL_SFX_GAME_ENTRY_INCORRECT);
    } else {
        PlaySound(QL_SFX_GAME_ENTRY_CORRECT);
        m_sudoku->GameOverSignal();
    }
}

// ---- Drawing ---------------------------------------------------------------------------------

void QLSudokuWidget::Render() {
    if (m_bShowIntro) {
        RenderIntro();
        return;
    }
    RenderGrid();
    RenderZoom();
    RenderPad();

    Colour(m_mainFont, kWhite);
    Draw(m_menuSprite);
    PrintOnButton(m_mainFont, m_menuSprite, lText::Text(kTextMenu));
    const int* hints = m_sudoku->GetHintsLeft();
    if (hints[0] > 0 || hints[1] > 0 || hints[2] > 0) {
        Colour(m_mainFont, kWhite);
        Draw(m_hintSprite);
        PrintOnButton(m_mainFont, m_hintSprite, lText::Text(kTextHint));
    }
    const float foot = m_sudoku->GetGameMode() == QL_GAMEMODE_HEADTOHEAD ? kLinesTabFoot : kClockTabFoot;
    // Places the tab by its lower edge. With the foot at 60, a tab 80 pixels high would start at
    // -20 and be partly cut off by the top of the screen.
    Place(m_statusTab, X(m_statusTab), foot - Height(m_statusTab));
    Draw(m_statusTab);
    RenderStatus();
    Place(m_mouseSprite, (float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
    Draw(m_mouseSprite);
}

// Draws in passes over the whole grid: cells, scan marks, the frame of the active cell, then the
// numbers, so that no tint or frame covers a digit.
void QLSudokuWidget::RenderGrid() {
    const int n = GridSize();
    // The fallback of 3 keeps SameUnit from dividing by 0 when the game has no block size yet.
    const int bw = m_sudoku->GetBlockSizeX() > 0 ? m_sudoku->GetBlockSizeX() : 3;
    const int bh = m_sudoku->GetBlockSizeY() > 0 ? m_sudoku->GetBlockSizeY() : 3;
    const bool dealt = m_sudoku->GetGridSize() > 0;
    const int selected = m_activeCellX + m_activeCellY * n;
    const int selectedPen = dealt ? m_sudoku->GetPenNumber(selected) : 0;

    Draw(m_gridBGSprite);
    Colour(m_bigFont, kBlack);
    Colour(m_tinyFont, kGrey);

    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const int pen = dealt ? m_sudoku->GetPenNumber(row * n + col) : 0;
            // Matching numbers only while the selected cell holds one: empty cells never match.
            const bool match = m_bHighlightMatchingNumbers && selectedPen > 0 && pen == selectedPen;
            const bool line = m_bHighlightRowCol && (col == m_activeCellX || row == m_activeCellY);
            // One sprite serves all the cells, so its tint has to be set for each, white included,
            // or the last colour would carry over.
            Tint(m_gridCellSprite, match || line ? kCellTint : kWhite);
            Place(m_gridCellSprite, (float)s_gridXList[col], (float)s_gridYList[row]);
            Draw(m_gridCellSprite);
        }

    // The size is checked so that the marks are not read with the row length of a different grid.
    if (m_mode == MODE_SCANNING && m_scanGrid.Size() == n * n)
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                const unsigned char mark = m_scanGrid(row * n + col);
                if (mark == 0) continue;
                lSpriteManager::DrawRect2((unsigned)s_gridXList[col], (unsigned)s_gridYList[row],
                                          (unsigned)s_gridCellWidth, (unsigned)s_gridCellHeight,
                                          mark == 1 ? kScanRight : kScanWrong);
            }

    Place(m_gridCellSpriteSuperHighlight, (float)(s_gridXList[m_activeCellX] + 1), (float)(s_gridYList[m_activeCellY] + 1));
    Tint(m_gridCellSpriteSuperHighlight, kFrameTint);
    Draw(m_gridCellSpriteSuperHighlight);

    if (!dealt) return;
    const int flashNumber = m_incorrectFlashNumber;
    // Lit on odd counts. The cell's number is compared here too, so a flash is not drawn for a
    // number that has already changed.
    const bool flashOn = m_incorrectFlashes > 0 && (m_incorrectFlashes & 1) != 0 &&
                         m_sudoku->GetPenNumber(m_incorrectFlashCellX + m_incorrectFlashCellY * n) == flashNumber;
    const int gameMode = m_sudoku->GetGameMode();
    char text[16];
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const int cell = row * n + col;
            const int x = s_gridXList[col], y = s_gridYList[row];
            const int pen = m_sudoku->GetPenNumber(cell);
            if (pen > 0) {
                // The first case that fits sets the colour: a flashing clash, then a wrong entry,
                // then a given. The rest stay black.
                unsigned colour = kBlack;
                const bool related = SameUnit(col, row, m_incorrectFlashCellX, m_incorrectFlashCellY, bw, bh);
                // The cell that started the flash is related to itself, so it lights up together
                // with its twins.
                if (flashOn && related && pen == flashNumber) {
                    colour = kOrange;
                    lLogFmt("MATCH %d=%d %dx%d %dx%d\n", pen, flashNumber, col, row, m_incorrectFlashCellX,
                            m_incorrectFlashCellY);
                } else if (m_difficulty == 1 && pen != m_sudoku->GetCorrectNumber(cell)) {
                    colour = kOrange;  // wrong entries show at once on this level
                } else if (m_sudoku->IsCellLocked(cell) &&
                           (m_sudoku->IsPrePlaced(cell) || gameMode == QL_GAMEMODE_FASTANDFUN)) {
                    // Being locked is not enough for grey: the number must also be pre-placed,
                    // except in QL_GAMEMODE_FASTANDFUN, where each locked number is grey.
                    colour = kGivenGrey;
                }
                // Plain black digits use the bare font if it has a sprite. Coloured digits always
                // take m_bigFont.
                const lSharedPtr<lFont>& font = colour == kBlack && m_bigBareFont->HasSprite() ? m_bigBareFont : m_bigFont;
                Colour(font, colour);
                snprintf(text, sizeof text, "%d", pen);
                PrintCentred(font, x, y, s_gridCellWidth, s_gridCellHeight, text);
                continue;
            }
            for (int mark = 1; mark <= n; ++mark) {
                if (!m_sudoku->GetPencilNumber(cell, mark)) continue;
                // Marks stand 9 pixels apart, in three columns or, for 6x6, two. Mark 5 is offset
                // by 11,11 in a 9x9 cell and by 6,20 in a 6x6 cell.
                const int dx = n == 6 ? ((mark - 1) % 2) * 9 + 6 : ((mark - 1) % 3) * 9 + 2;
                const int dy = n == 6 ? ((mark - 1) / 2) * 9 + 2 : ((mark - 1) / 3) * 9 + 2;
                snprintf(text, sizeof text, "%d", mark);
                Print(m_tinyFont, x + dx, y + dy, text);
            }
        }
}

// Shows the active cell enlarged. A pen number hides the pencil marks, as it does in the grid, and
// is grey when the cell is locked.
void QLSudokuWidget::RenderZoom() {
    const int n = GridSize();
    Draw(m_zoomBGSprite);
    Draw(m_zoomCellSprite);
    if (m_sudoku->GetGridSize() == 0) return;
    const int cell = m_activeCellX + m_activeCellY * n;
    const int pen = m_sudoku->GetPenNumber(cell);
    char text[16];
    if (pen > 0) {
        Colour(m_zoomFont, m_sudoku->IsCellLocked(cell) ? kGrey : kBlack);
        snprintf(text, sizeof text, "%d", pen);
        PrintCentred(m_zoomFont, s_blockXList[1], s_blockYList[1], s_blockCellWidth, s_blockCellHeight, text);
        return;
    }
    Colour(m_mediumFont, kBlack);
    for (int mark = 1; mark <= n; ++mark) {
        if (!m_sudoku->GetPencilNumber(cell, mark)) continue;
        // The same layout as in the grid with steps of 28 pixels. Mark 5 prints at 498,135 for 9x9
        // and at 483,163 for 6x6.
        const int dx = n == 6 ? ((mark - 1) % 2) * 28 + 23 : ((mark - 1) % 3) * 28 + 10;
        const int dy = n == 6 ? ((mark - 1) / 2) * 28 + 7 : ((mark - 1) / 3) * 28 + 7;
        snprintf(text, sizeof text, "%d", mark);
        Print(m_mediumFont, 460 + dx, 100 + dy, text);
    }
}

// Draws the tools, the name of the current one and the number keys. The lit backing stands behind
// the tool in use and the unlit one on the other side. In other modes there is no name, and the
// backings stay where they last stood.
void QLSudokuWidget::RenderPad() {
    const int n = GridSize();
    const int last = n == 6 ? 1 : 2;
    const float left = (float)s_numberXList[0], right = (float)(s_numberXList[last] + s_numberCellWidth);
    const float top = (float)s_numberYList[0];
    const char* label = nullptr;
    if (m_mode == MODE_PEN) {
        Place(m_penOnSprite, left - Width(m_penOnSprite), top);
        Place(m_penOffSprite, right, top);
        Tint(m_pencilSprite, kToolOff);
        Tint(m_penSprite, kToolOn);
        label = lText::Text(kTextPen);
    } else if (m_mode == MODE_PENCIL) {
        Place(m_penOffSprite, left - Width(m_penOffSprite), top);
        Place(m_penOnSprite, right, top);
        Tint(m_penSprite, kToolOff);
        Tint(m_pencilSprite, kToolOn);
        label = lText::Text(kTextPencil);
    }
    if (label) {
        int w, h;
        Colour(m_mainFont, kBlack);
        Bound(m_mainFont, label, w, h);
        // Centred on x = 508: a name 40 pixels wide starts at 488.
        Print(m_mainFont, 508 - w / 2, 365, label);
    }
    Draw(m_penOnSprite);
    Draw(m_penOffSprite);
    // Only x is set, as InitGridSizes has already given the height. PressPad tests these same
    // sprites, so they must stay where they are seen.
    if (m_penSprite.Get()) m_penSprite->SetX(left - Width(m_penOnSprite));
    Draw(m_penSprite);
    if (m_pencilSprite.Get()) m_pencilSprite->SetX(right);
    Draw(m_pencilSprite);

    Colour(m_mediumFont, kBlack);
    const bool dealt = m_sudoku->GetGridSize() > 0;
    const int cell = m_activeCellX + m_activeCellY * n;
    const int pen = dealt ? m_sudoku->GetPenNumber(cell) : 0;
    char text[16];
    for (int number = 1; number <= n; ++number) {
        int x, y;
        GetNumberKeyPos(number, x, y);
        Place(m_penCellSprite, (float)x, (float)y);
        Draw(m_penCellSprite);
        // With the pen, the key of the number in the cell is lit. With the pencil, the keys of all
        // its marks are lit, but not while a pen number hides them.
        const bool lit = dealt && ((m_mode == MODE_PEN && pen == number) ||
                                   (m_mode == MODE_PENCIL && pen == 0 && m_sudoku->GetPencilNumber(cell, number)));
        if (lit) {
            Place(m_penCellSpriteHighlight, (float)x, (float)y);
            Draw(m_penCellSpriteHighlight);
        }
        snprintf(text, sizeof text, "%d", number);
        PrintCentred(m_mediumFont, x, y, s_numberCellWidth, s_numberCellHeight, text);
    }
}

// Head to Head prints a line per player with lives or time left of the right edge. The other modes
// print a clock and, on some levels, the number of errors.
void QLSudokuWidget::RenderStatus() {
    const int gameMode = m_sudoku->GetGameMode();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    char text[128];
    int w, h;
    if (gameMode == QL_GAMEMODE_HEADTOHEAD) {
        if (!profile) return;
        const QLHeadToHeadData* h2h = profile->GetHeadToHeadData();
        for (int player = 0; player < 2; ++player) {
            const char* name = player == 0 ? h2h->m_player1Name : h2h->m_player2Name;
            if (h2h->m_sprintMode) {
                // A name is cut to 31 characters, so the lives or time after it always fit into
                // the buffer.
                snprintf(text, sizeof text, "%.31s: %d", name, player == 0 ? h2h->m_player1Lives : h2h->m_player2Lives);
            } else {
                const int seconds = player == 0 ? h2h->m_player1Time : h2h->m_player2Time;
                // 125 seconds print as 2:05, since %.2d pads to two digits.
                snprintf(text, sizeof text, "%.31s: %d:%.2d", name, seconds / 60, seconds % 60);
            }
            // Player 0 is active when m_player1Active is true and player 1 when it is false, so
            // exactly one line is yellow.
            const bool active = (player == 0) == h2h->m_player1Active;
            const lSharedPtr<lFont>& font = QLPlayerLineFont(active, m_playerFont, m_mainFont);
            Colour(font, active ? kYellow : kBlack);
            Bound(font, text, w, h);
            // The text's width is taken off first, so both lines end 40 pixels from the right edge
            // whatever their length. The second starts one text height lower.
            Print(font, DisplayWidth() - w - 40, player == 0 ? 2 : h + 2, text);
        }
        return;
    }
    float seconds = m_sudoku->GetTime();
    if ((gameMode == QL_GAMEMODE_QUICKBLAST || gameMode == QL_GAMEMODE_FASTANDFUN) && profile)
        seconds = profile->m_hackTimer;
    const int whole = QLClockDisplaySeconds(seconds);
    // 3725 seconds print as 1:02:05.
    snprintf(text, sizeof text, "%d:%.2d:%.2d", whole / 3600, whole / 60 % 60, whole % 60);
    Colour(m_mainFont, kBlack);
    Print(m_mainFont, DisplayWidth() - 120, 20, text);
    if (gameMode <= QL_GAMEMODE_SIMPLYPUZZLE && (m_difficulty == 0 || m_difficulty == 1)) {
        snprintf(text, sizeof text, "%s: %d", lText::Text(kTextErrors), m_sudoku->GetNumErrors());
        Print(m_mainFont, (int)(X(m_gridBGSprite) + 10.0f), 20, text);
    }
}

void QLSudokuWidget::RenderIntro() {
    const char* title = lText::Text(kTextIntroTitle);
    int w, h;
    Colour(m_titleFont, kWhite);
    Bound(m_titleFont, title, w, h);
    Print(m_titleFont, DisplayWidth() / 2 - w / 2, 24, title);

    // Holds references to the sprite members, so the loop tints and draws the same sprites that
    // TickIntro tests against the pointer.
    const struct {
        const lSharedPtr<lSprite>& sprite;
        bool hot;
        int text;
    } buttons[2] = {{m_introContinueButtonSprite, m_introContinueButtonHot, kTextContinue},
                    {m_introHelpButtonSprite, m_introHelpButtonHot, kTextHelp}};
    for (const auto& button : buttons) {
        // The hot flags were handed to the panel in TickIntro, and a hot button turns yellow along
        // with its caption.
        const unsigned colour = button.hot ? kYellow : kWhite;
        Tint(button.sprite, colour);
        Draw(button.sprite);
        const char* text = lText::Text(button.text);
        Colour(m_mainFont, colour);
        Bound(m_mainFont, text, w, h);
        Print(m_mainFont, (int)(X(button.sprite) + Width(button.sprite) * 0.5f - (float)w / 2.0f),
              (int)(Y(button.sprite) + Height(button.sprite) * 0.5f - (float)h / 2.0f), text);
    }
    Place(m_mouseSprite, (float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
    Draw(m_mouseSprite);
}

} // namespace Tarko_lib
