/*
 * Runs and draws the wordsearch on screen: an intro panel, then play, then a sweep of light across
 * the grid once the last word is found. Tick serves one of these phases per frame; in play it
 * advances the game, turns pointer and button into grid clicks, looks at the menu and hint
 * buttons, and last checks for the win. Render follows the same flags and only reads the game. The
 * button state is file-wide, and TickPointer must update it before TickButtons reads it. A
 * signal's handler may delete the widget, so a shared flag is tested before members are used
 * again.
 */
#include "qlwordsearchwidget.h"

#include <math.h>
#include <stdio.h>

#include <memory>
#include <utility>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlgametypes.h"
#include "qlheadtoheadplay.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlintropanel.h"
#include "qlspritehelp.h"
#include "qlwordsearch.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tui.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

L_REGISTER_CLASS(QLWordsearchWidget);

namespace {

// The size of "ws_cell", truncated: one grid's cells for every wordsearch widget.
int CELL_WIDTH = 0;
int CELL_HEIGHT = 0;
// The pointer button as the grid hears it, carried from frame to frame: -1 up, 1 pressed this
// frame, 2 held, 3 released this frame. Shared, like the cell size: one widget exists at a time.
int mouseState = -1;

enum SoundEffect {
    SFX_BUTTON_CLICK = 0,
    SFX_SCAN_TICK = 23,
};

enum TextId {
    TEXT_INTRO_TITLE = 58,
    TEXT_CONTINUE = 24,
    TEXT_HELP = 139,
    TEXT_HINT_BUTTON = 287,
    TEXT_MENU_BUTTON = 292,
    TEXT_FOUND_WORDS = 322,
};

constexpr int kHeadToHead = QL_GAMEMODE_HEADTOHEAD;
constexpr int kQuickBlast = QL_GAMEMODE_QUICKBLAST;
constexpr int kFastAndFun = QL_GAMEMODE_FASTANDFUN;

// Tells only whether the button is down now; TickPointer and TickIntro each work out presses and
// releases for themselves. Without an input object the button counts as up.
bool ButtonADown() {
    return lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f;
}


using namespace qlsprite;

lSharedPtr<lSprite> PuzzleSprite(const char* name) { return PixelSprite("puzzles", name); }



} // namespace

QLWordsearchWidget::QLWordsearchWidget() {
    QLSound::ForceRandomMusicChange();

    m_font = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_gridFont = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_clueFont = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_clueFont->SetPixelSpacingReduction(1, 0);
    m_font->SetScale(1.0f);
    m_buttonFont = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_buttonFont->SetColour(kWhite);
    m_buttonFont->SetScale(1.0f);
    m_titleFont = QLResourceManager::GetFont("wii_font_30", "wii_font_30");
    m_playerFont = QLResourceManager::GetFont("wii_grid_font_halo", "wii_grid_font_halo");

    m_cell = PuzzleSprite("ws_cell");
    m_capStart = PuzzleSprite("ws_cap_start");
    m_capEnd = PuzzleSprite("ws_cap_end");
    m_capMiddle = PuzzleSprite("ws_cap_middle");
    // A missing cell sprite is caught later by the size test in TickPointer, which then leaves the
    // grid alone.
    CELL_WIDTH = (int)Width(m_cell);
    CELL_HEIGHT = (int)Height(m_cell);
    const float displayWidth = (float)lSpriteManager::GetDisplayWidth();
    const float displayHeight = (float)lSpriteManager::GetDisplayHeight();
    m_gridBG = PuzzleSprite("WS_BG_Grid_BG");
    if (m_gridBG.Get()) m_gridBG->SetPosition(35.0f, 0.0f);
    m_clueBG = PuzzleSprite("WS_BG_Clue_BG");
    if (m_clueBG.Get()) m_clueBG->SetPosition(displayWidth - m_clueBG->GetWidth(), 45.0f);
    m_statusTab = StatusTab(m_clueBG);
    m_menu = PuzzleSprite("Generic_BG_Buttons");
    if (m_menu.Get()) m_menu->SetPosition(80.0f, displayHeight - m_menu->GetHeight());
    m_hint = PuzzleSprite("Generic_BG_Buttons");
    // Both buttons use the same picture, so 90 plus its width starts this one 10 pixels to the
    // right of the menu button, which stands at 80.
    if (m_hint.Get()) m_hint->SetPosition(90.0f + m_hint->GetWidth(), displayHeight - m_hint->GetHeight());

    m_mouseSprite = lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank("ptr"), "ptr"));

    m_fScanTime = 0.0f;
    // The sweep takes one unit of Tick's delta and the rest after it two. TickScan divides by the
    // sweep length, so it must not be zero.
    m_fScanLength = 1.0f;
    m_fPostScanTime = 0.0f;
    m_fPostScanLength = 2.0f;
    m_scanCurrentCol = 0;
    m_scanGrid.Clear();
    m_bScanMode = false;
    m_bMenuClick = false;

    m_wordsearch = new QLWordsearch;
    InitIntro();
}

// The flag goes false first: Tick, TickButtons and TickScan hold their own shared copies of it,
// which outlive the widget and tell them to stop touching members. The game belongs to the widget
// and goes with it.
QLWordsearchWidget::~QLWordsearchWidget() {
    *m_alive = false;
    delete m_wordsearch;
    m_wordsearch = nullptr;
}

void QLWordsearchWidget::InitIntro() {
    QLIntroPanelInit(m_introContinueButtonSprite, m_introHelpButtonSprite, m_introContinueButtonHot,
                     m_introHelpButtonHot);
    m_bShowIntro = true;
    // Starting debounced means that a button still held from the screen before must be let go
    // before a press counts here.
    m_bDebounce = true;
    m_bDown = false;
}

// Zero until the first widget has been constructed, as the size comes from its cell sprite.
int QLWordsearchWidget::GetCellWidth() { return CELL_WIDTH; }
int QLWordsearchWidget::GetCellHeight() { return CELL_HEIGHT; }

// Centres the columns in the background, whose left edge the constructor puts at 35. With a
// background 400 wide and ten cells of 30, the origin is 35 + (400 - 300) * 0.5 = 85.
float QLWordsearchWidget::GetGridOriginX() const {
    return 35.0f + (Width(m_gridBG) - (float)(m_wordsearch->GetNumCols() * CELL_WIDTH)) * 0.5f;
}

float QLWordsearchWidget::GetGridOriginY() const {
    return 5.0f + (Height(m_gridBG) - (float)(m_wordsearch->GetNumRows() * CELL_HEIGHT)) * 0.5f;
}

// The scan grid is sized only by StartScan, so the bounds test also covers a puzzle resumed
// complete, where scan mode is on without a sweep.
bool QLWordsearchWidget::IsCellLit(int cell) const {
    return m_bScanMode && cell >= 0 && cell < m_scanGrid.Size() && m_scanGrid(cell) == 1;
}

// Decides both whether the hint button is drawn and whether it reacts, so that a button out of
// sight cannot be clicked.
bool QLWordsearchWidget::AnyHintsLeft() {
    const int* hints = m_wordsearch->GetHintsLeft();
    return hints[0] > 0 || hints[1] > 0 || hints[2] > 0;
}

void QLWordsearchWidget::Tick(float delta) {
    // While this holds, everything stops: clock, pointer state, intro and sweep alike.
    if (QLHeadToHeadHeld(m_wordsearch->GetGameMode())) return;

    QLSound::PlayRandomInGameMusic();

    // The sweep comes before all else, so the clock stands still and no click reaches the grid or
    // the buttons once the puzzle is complete.
    if (m_bScanMode) {
        TickScan(delta);
        return;
    }
    if (m_bShowIntro) {
        TickIntro(delta);
        return;
    }

    // A copy on the stack keeps the flag itself in existence even if a handler deletes the widget
    // during this call.
    const std::shared_ptr<bool> alive = m_alive;
    if (m_wordsearch->CheckWin()) {
        // Complete before any find of this play (resumed from a block saved so): the game is
        // over now, and only now. The widget rests as it does after a sweep, with none to run.
        m_bScanMode = true;
        // With both timers at zero TickScan takes neither of its branches, so the game over signal
        // is not raised a second time.
        m_fScanTime = m_fPostScanTime = 0.0f;
        m_wordsearch->GameOverSignal();
        return;
    }
    // This can raise the game over signal by itself, through the cheat key, hence the test that
    // follows.
    m_wordsearch->Tick(delta);
    if (!*alive) return;
    TickPointer();
    if (!*alive) return;
    TickButtons();
    if (!*alive) return;
    // The last word is pushed by the release handled in TickPointer. MatchSelection raises no
    // signal for it, so the sweep started here has to announce it at its end.
    if (m_wordsearch->CheckWin()) StartScan();
}

void QLWordsearchWidget::StartScan() {
    m_bScanMode = true;
    m_fScanTime = m_fScanLength;
    // One before the first column, so that the first step of TickScan lights column 0. LightColumn
    // ignores -1.
    m_scanCurrentCol = -1;
    const int cells = m_wordsearch->GetNumCols() * m_wordsearch->GetNumRows();
    m_scanGrid.SetSize(cells);
    for (int i = 0; i < cells; ++i) m_scanGrid(i) = 0;
}

void QLWordsearchWidget::TickPointer() {
    const bool down = ButtonADown();
    // Turns the button's level into edges. Held for three frames and then let go, it gives 1, 2,
    // 2, 3 and then -1. This runs before the early return below, so the menu and hint buttons work
    // even without a cell sprite.
    if (down) mouseState = (mouseState == 1 || mouseState == 2) ? 2 : 1;
    else mouseState = (mouseState == 1 || mouseState == 2) ? 3 : -1;

    const int px = PointerPixelX();
    const int py = PointerPixelY();
    const float originX = GetGridOriginX();
    const float originY = GetGridOriginY();
    const int numCols = m_wordsearch->GetNumCols();
    const int numRows = m_wordsearch->GetNumRows();
    if (CELL_WIDTH <= 0 || CELL_HEIGHT <= 0) return;  // no cell sprite: no grid to point at

    // With the button up the last column and row are kept; they are worked out afresh while it is
    // down and on the frame of release.
    if (down || mouseState == 3) {
        m_column = (int)(((float)px - originX) / (float)CELL_WIDTH);
        m_row = (int)(((float)py - originY) / (float)CELL_HEIGHT);
    }

    // Tested in pixels and not by column and row, because the casts above cut towards zero: half a
    // cell left of the grid, -0.5 would become column 0.
    const bool inGrid = originX <= (float)px && (float)px < originX + (float)(numCols * CELL_WIDTH) &&
                        originY <= (float)py && (float)py < originY + (float)(numRows * CELL_HEIGHT);
    // The game ignores the column and row of such a call. Only a release matters here, and it ends
    // the selection at its last snapped cell.
    if (!inGrid) {
        m_wordsearch->GridClick(false, m_column, m_row, mouseState);
        return;
    }
    if (mouseState == 2) {
        const float left = originX + (float)(m_column * CELL_WIDTH);
        const float top = originY + (float)(m_row * CELL_HEIGHT);
        const float right = left + (float)CELL_WIDTH;
        const float bottom = top + (float)CELL_HEIGHT;
        // While dragging, a cell counts only when the pointer is at least 2 pixels inside it; in a
        // cell 30 wide that is from 2 to 28. A pointer resting on the line between two cells
        // therefore does not flip the selection back and forth. Presses and releases have no such
        // margin.
        if ((float)px >= left + 2.0f && (float)py >= top + 2.0f && (float)px <= right - 2.0f && (float)py <= bottom - 2.0f)
            m_wordsearch->GridClick(true, m_column, m_row, 2);
    } else if (mouseState == 1 || mouseState == 3) {
        m_wordsearch->GridClick(true, m_column, m_row, mouseState);
    }
}

// Works from the button state that TickPointer has just set, so it must run after it in the same
// frame.
void QLWordsearchWidget::TickButtons() {
    const float px = (float)PointerPixelX();
    const float py = (float)PointerPixelY();
    struct Button {
        lSprite* sprite;
        lSignal0<>* signal;
        bool active;
    };
    const Button buttons[2] = {
        {m_menu.Get(), &MenuSignal, true},
        {m_hint.Get(), &HintSignal, AnyHintsLeft()},
    };
    const std::shared_ptr<bool> alive = m_alive;
    // A click needs two frames: the press over an active button arms m_bMenuClick, and the release
    // over an active button raises that button's signal. The flag is cleared before the signal, as
    // the handler may delete the widget.
    for (const Button& button : buttons) {
        if (!button.active || !button.sprite || !button.sprite->MouseHit(px, py, false)) continue;
        if (mouseState == 1 && !m_bMenuClick) {
            m_bMenuClick = true;
        } else if (mouseState == 3 && m_bMenuClick) {
            m_bMenuClick = false;
            QLSound::PlaySoundEffect(SFX_BUTTON_CLICK);
            (*button.signal)();
            if (!*alive) return;
        }
    }
    // A release elsewhere disarms too, so a press on a button can be abandoned by sliding off it.
    if (mouseState == 3) m_bMenuClick = false;
}

// Cells are stored row by row, so with ten columns column 3 is cells 3, 13, 23 and so on. A column
// outside the grid is ignored, which lets TickScan pass its starting -1, and so is a scan grid too
// small for the puzzle.
void QLWordsearchWidget::LightColumn(int col, unsigned char lit) {
    const int numCols = m_wordsearch->GetNumCols();
    const int numRows = m_wordsearch->GetNumRows();
    if (col < 0 || col >= numCols || m_scanGrid.Size() < numCols * numRows) return;
    for (int row = 0; row < numRows; ++row) m_scanGrid(row * numCols + col) = lit;
}

// Two timers run one after the other: the sweep counts down first, then the rest, and then the end
// is signalled. Once both are at zero further calls do nothing.
void QLWordsearchWidget::TickScan(float delta) {
    if (m_fScanTime > 0.0f) {
        m_fScanTime -= delta;
        QLSound::PlaySoundEffect(SFX_SCAN_TICK);
        if (m_fScanTime <= 0.0f) {
            m_fScanTime = 0.0f;
            // A sweep cut short by a long frame may leave a column lit, so the whole grid is
            // darkened before the rest begins.
            for (int i = 0; i < m_scanGrid.Size(); ++i) m_scanGrid(i) = 0;
            m_fPostScanTime = m_fPostScanLength;
            return;
        }
        const int numCols = m_wordsearch->GetNumCols();
        // The elapsed share of the sweep is spread over one step more than there are columns; in
        // that last step the final column goes dark with none lit after it. With ten columns and
        // half the time left, (int)(0.5 * 11) gives 5.
        const int target = (int)((1.0f - m_fScanTime / m_fScanLength) * (float)(numCols + 1));
        if (target > m_scanCurrentCol) {
            LightColumn(m_scanCurrentCol, 0);
            if (target < numCols) {
                // One column at most per tick: after a slow frame the light lags behind the target
                // and does not jump over columns.
                ++m_scanCurrentCol;
                LightColumn(m_scanCurrentCol, 1);
            }
        }
    } else if (m_fPostScanTime > 0.0f) {
        m_fPostScanTime -= delta;
        if (m_fPostScanTime <= 0.0f) {
            m_fPostScanTime = 0.0f;
            const std::shared_ptr<bool> alive = m_alive;
            // The handler may delete the widget and the game with it, so the flag is tested before
            // the game is used again.
            m_wordsearch->GameOverSignal();
            if (!*alive) return;
            // This is the signal that MatchSelection held back for the last word.
            m_wordsearch->ValidEntrySignal();
        }
    }
}

// A click is a press followed by a release, and it is the release that acts. The button is thus
// already up when the intro closes, and the same click does not begin a selection in the grid.
void QLWordsearchWidget::TickIntro(float) {
    bool click = false;
    if (ButtonADown()) {
        if (!m_bDebounce) {
            m_bDown = true;
            m_bDebounce = true;
        }
    } else {
        if (m_bDown) {
            m_bDown = false;
            click = true;
        }
        // On the frame of a click the debounce stays on; it takes one more frame with the button
        // up before a new press counts.
        if (m_bDebounce && !click) m_bDebounce = false;
    }

    const QLIntroAction action = QLIntroPanelTick(m_introContinueButtonSprite, m_introHelpButtonSprite,
                                                  m_introContinueButtonHot, m_introHelpButtonHot, PointerPixelX(), PointerPixelY(), click);
    if (action == QLIntroAction::Continue) m_bShowIntro = false;
    // Nothing of the widget is touched after this signal, so no test of the flag is needed.
    if (action == QLIntroAction::Help) HelpSignal();
}

} // namespace Tarko_lib

// ---- Drawing ----

namespace Tarko_lib {

namespace {

void PrintTime(lFont* font, float seconds, int x, int y) {
    const int total = QLClockDisplaySeconds(seconds);
    char text[32];
    // A total of 3725 seconds prints as 01:02:05.
    snprintf(text, sizeof text, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
    font->Print(x, y, text, 0, 0.0f);
}

// One sprite is drawn many times over, as with the grid cells, so position and colour are set
// afresh for each drawing. A missing sprite draws nothing.
void RenderAt(const lSharedPtr<lSprite>& sprite, float x, float y, unsigned int colour) {
    if (!sprite.Get()) return;
    sprite->SetPosition(x, y);
    sprite->SetColour(colour);
    sprite->Render();
}

} // namespace

// Centres the text across the button: 40 pixels of text on a button 100 wide starts 30 in. An
// offset of zero or more is measured from the button's top; a negative one centres the text
// vertically as well.
void QLWordsearchWidget::PrintOnButton(lFont* font, lSprite* button, const char* text, int yOffset) {
    if (!font || !button) return;
    int w = 0, h = 0;
    font->GetStringBound(w, h, text);
    const float y = yOffset >= 0 ? button->GetY() + (float)yOffset : button->GetY() + (button->GetHeight() - (float)h) * 0.5f;
    font->Print((int)(button->GetX() + (button->GetWidth() - (float)w) * 0.5f), (int)y, text, 0, 0.0f);
}

// Takes a cell index counted row by row and needs at least one column. In a grid of ten columns
// cell 23 lies in column 3 and row 2, so its centre is 3.5 cells right of the origin and, in
// CellCentreY, 2.5 cells below it.
float QLWordsearchWidget::CellCentreX(int cell) const {
    const int numCols = m_wordsearch->GetNumCols();
    return GetGridOriginX() + (float)((cell % numCols) * CELL_WIDTH) + (float)CELL_WIDTH * 0.5f;
}

float QLWordsearchWidget::CellCentreY(int cell) const {
    const int numCols = m_wordsearch->GetNumCols();
    return GetGridOriginY() + (float)((cell / numCols) * CELL_HEIGHT) + (float)CELL_HEIGHT * 0.5f;
}

// Draws from back to front, so the order of the calls decides what covers what; the pointer comes
// last to stay on top. The intro takes the place of the whole game view.
void QLWordsearchWidget::Render() {
    if (m_bShowIntro) {
        RenderIntro();
        return;
    }

    m_font->SetFixedCharWidth(0);
    m_font->SetScale(1.0f);
    m_font->SetColour(kWhite);

    if (m_gridBG.Get()) m_gridBG->Render();
    RenderGrid();

    m_font->SetColour(kWhite);
    if (AnyHintsLeft() && m_hint.Get()) {
        m_hint->Render();
        PrintOnButton(m_buttonFont.Get(), m_hint.Get(), lText::Text(TEXT_HINT_BUTTON), 5);
    }
    if (m_menu.Get()) {
        m_menu->Render();
        PrintOnButton(m_buttonFont.Get(), m_menu.Get(), lText::Text(TEXT_MENU_BUTTON), 5);
    }

    if (m_clueBG.Get()) m_clueBG->Render();
    RenderWordList();
    Draw(m_statusTab);
    RenderStatus();
    RenderPointer();
}

void QLWordsearchWidget::RenderWordList() {
    // The title heads the clue panel, drawn over it so that the panel does not hide it.
    m_font->SetColour(kTitleColour);
    const lString title = SplitText(m_font.Get(), lString(m_wordsearch->GetTitle()), 0.35f);
    const int panelX = (int)X(m_clueBG);
    const int panelY = (int)Y(m_clueBG);
    m_font->Print(panelX + 10, panelY + 10, title.CStr(), 0, 0.0f);
    int titleWidth = 0, titleHeight = 0;
    m_font->GetStringBound(titleWidth, titleHeight, title.CStr());

    lFont* font = m_clueFont.Get();
    // Half the panel less room for the margins. A panel 300 wide gives columns of 120, the second
    // starting 140 from the panel's edge.
    const int columnWidth = (int)(Width(m_clueBG) * 0.5f - 30.0f);
    const int column1 = panelX + 10;
    const int column2 = panelX + 10 + columnWidth + 10;
    int y = panelY + 10 + titleHeight;
    const int numWords = m_wordsearch->GetNumWords();

    // Prints at the current y, captured by reference, and returns the text's height so that the
    // caller decides when to move down a line.
    auto printWord = [&](int i, int x) {
        const char* word = m_wordsearch->GetWord(i);
        font->SetColour(m_wordsearch->IsWordFound(i) ? kFoundWordColour : kTextColour);
        font->Print(x, y, word, 0, 0.0f);
        int w = 0, h = 0;
        font->GetStringBound(w, h, word);
        return h;
    };
    auto isShort = [&](int i) {
        int w = 0, h = 0;
        font->GetStringBound(w, h, m_wordsearch->GetWord(i));
        return w < columnWidth;
    };

    // Short words two to a line, then every long word on a line of its own.
    bool secondColumn = false;
    // Read only when a line is left half full, which takes at least one short word, so the -1
    // never reaches GetWord.
    int lastShort = -1;
    for (int i = 0; i < numWords; ++i) {
        if (!isShort(i)) continue;
        lastShort = i;
        const int h = printWord(i, secondColumn ? column2 : column1);
        // Only the second word of a pair moves down. Taking 3 off the height sets the lines closer
        // together.
        if (secondColumn) y += h - 3;
        secondColumn = !secondColumn;
    }
    // With an odd number of short words the last one stands alone in the first column and y has
    // not moved yet; without this step the first long word would be printed over it.
    if (secondColumn) {
        int w = 0, h = 0;
        font->GetStringBound(w, h, m_wordsearch->GetWord(lastShort));
        y += h - 3;
    }
    for (int i = 0; i < numWords; ++i) {
        if (isShort(i)) continue;
        y += printWord(i, column1) - 3;
    }
}

void QLWordsearchWidget::RenderStatus() {
    lFont* font = m_font.Get();
    const int displayWidth = lSpriteManager::GetDisplayWidth();
    const int mode = m_wordsearch->GetGameMode();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    if (mode != kHeadToHead) {
        font->SetColour(kTextColour);
        float seconds = m_wordsearch->GetTime();
        // These two modes show the active profile's timer, not the game's own. With no profile the
        // game's time is shown after all.
        if ((mode == kQuickBlast || mode == kFastAndFun) && profile) seconds = profile->m_hackTimer;
        PrintTime(font, seconds, displayWidth - 120, 16);
        lString found;
        found.Format("%s %d/%d", lText::Text(TEXT_FOUND_WORDS), m_wordsearch->GetNumWordsFound(), m_wordsearch->GetNumWords());
        font->Print(60, 5, found.CStr(), 0, 0.0f);
        return;
    }
    if (!profile) return;
    const QLHeadToHeadData* h2h = profile->GetHeadToHeadData();
    lString lines[2];
    const char* names[2] = {h2h->m_player1Name, h2h->m_player2Name};
    const int lives[2] = {h2h->m_player1Lives, h2h->m_player2Lives};
    const int times[2] = {h2h->m_player1Time, h2h->m_player2Time};
    int y = 2;
    for (int p = 0; p < 2; ++p) {
        // Sprint play shows the lives left, other play the time: 125 seconds prints as 2:05.
        if (h2h->m_sprintMode) lines[p].Format("%s: %d", names[p], lives[p]);
        else lines[p].Format("%s: %d:%.2d", names[p], times[p] / 60, times[p] % 60);
        // True for the first line when player 1 is active and for the second when not, so exactly
        // one line is highlighted.
        const bool active = (p == 0) == h2h->m_player1Active;
        lFont* lineFont = QLPlayerLineFont(active, m_playerFont, m_font).Get();
        lineFont->SetColour(active ? kHighlightColour : kTextColour);
        int w = 0, h = 0;
        // Measured in the font chosen for this very line, so that both lines end 40 pixels from
        // the right edge even when their fonts differ.
        lineFont->GetStringBound(w, h, lines[p].CStr());
        lineFont->Print(displayWidth - w - 40, y, lines[p].CStr(), 0, 0.0f);
        y += h;
    }
}

void QLWordsearchWidget::RenderPointer() {
    RenderAt(m_mouseSprite, (float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY(), kWhite);
}

// Draws in full passes: all cells, then all letters, then the capsules for found words, hints and
// the current selection, so that no cell covers a neighbour's letter and the selection lies over
// the other capsules.
void QLWordsearchWidget::RenderGrid() {
    lFont* font = m_gridFont.Get();
    font->SetColour(kTextColour, true);
    const int numCols = m_wordsearch->GetNumCols();
    const int numRows = m_wordsearch->GetNumRows();
    const float originX = GetGridOriginX();
    const float originY = GetGridOriginY();

    for (int y = 0; y < numRows; ++y)
        for (int x = 0; x < numCols; ++x)
            RenderAt(m_cell, (float)(int)(originX + (float)(x * CELL_WIDTH)), (float)(int)(originY + (float)(y * CELL_HEIGHT)),
                     IsCellLit(y * numCols + x) ? kSelectionColour : kWhite);

    for (int y = 0; y < numRows; ++y) {
        for (int x = 0; x < numCols; ++x) {
            const char letter[2] = {m_wordsearch->GetLetter(y * numCols + x), 0};
            int w = 0, h = 0;
            font->GetStringBound(w, h, letter);
            // Cut to whole pixels just as the cell sprites are above, so a letter stays centred in
            // its own cell.
            const int cellX = (int)(originX + (float)(x * CELL_WIDTH));
            const int cellY = (int)(originY + (float)(y * CELL_HEIGHT));
            font->Print(cellX + (CELL_WIDTH - w) / 2, cellY + (CELL_HEIGHT - h) / 2, letter, 0, 0.0f);
        }
    }

    for (int i = 0; i < m_wordsearch->GetNumWords(); ++i) {
        if (!m_wordsearch->IsWordFound(i)) continue;
        // A word's start and end are places in the trail list, not cells; GetWordTrail turns them
        // into the cell indices that CellCentreX and CellCentreY expect.
        const int first = m_wordsearch->GetWordTrail(m_wordsearch->GetWordStartIndex(i));
        const int last = m_wordsearch->GetWordTrail(m_wordsearch->GetWordEndIndex(i));
        RenderCapsule(CellCentreX(first), CellCentreY(first), CellCentreX(last), CellCentreY(last), kFoundCapsuleColour);
    }
    for (int h = 0; h < 2; ++h) {
        const int cell = m_wordsearch->GetHintPositions(h);
        // Both ends are the same cell, giving a capsule of length zero around a single letter. A
        // position of -1 means no hint.
        if (cell >= 0) RenderCapsule(CellCentreX(cell), CellCentreY(cell), CellCentreX(cell), CellCentreY(cell), kHintCapsuleColour);
    }
    // The current end is already snapped by DragTo, so the capsule shows exactly the line that a
    // release would test.
    const int start = m_wordsearch->GetStartSelection();
    const int current = m_wordsearch->GetCurrentSelection();
    if (start != -1 && current != -1)
        RenderCapsule(CellCentreX(start), CellCentreY(start), CellCentreX(current), CellCentreY(current), kSelectionColour);
}

// Works from the signs alone for rows, columns and diagonals, so a diagonal is exactly 45 or 135.
// RenderCapsule orders its ends so that dy is never negative, nor dx on a row; from there only a
// single cell, with both at zero, reaches atan2f, which gives 0.
float QLWordsearchWidget::CapsuleAngle(float dx, float dy) {
    if (dx == 0.0f && dy > 0.0f) return 90.0f;
    if (dx > 0.0f && dy == 0.0f) return 0.0f;
    if (dx > 0.0f && dy > 0.0f) return 45.0f;
    if (dx < 0.0f && dy > 0.0f) return 135.0f;
    return atan2f(dy, dx) * 57.29578f;
}

void QLWordsearchWidget::RenderCapsule(float x0, float y0, float x1, float y1, unsigned int colour) {
    if (!m_capStart.Get() || !m_capMiddle.Get() || !m_capEnd.Get()) return;
    // The upper end first, or on a row the left one, so that a capsule looks the same whichever
    // end it is given first.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // This second swap has the last word. From (10, 50) to (50, 10) the first leaves the ends
    // alone and this one turns them round: dx is -40, dy is 40 and the angle 135.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float dx = x1 - x0, dy = y1 - y0;
    const float angle = CapsuleAngle(dx, dy);
    const float length = sqrtf(dx * dx + dy * dy);

    // The pieces turn about the point half their height below where they stand (the first
    // offset pair moves the pivot, not the picture): standing them that much higher puts the
    // pivot, and so the bar's centre line, on (x0, y0).
    const float halfHeight = m_capStart->GetHeight() * 0.5f;
    lSprite* pieces[3] = {m_capStart.Get(), m_capMiddle.Get(), m_capEnd.Get()};
    for (lSprite* piece : pieces) {
        piece->SetPosition(x0, y0 - halfHeight);
        piece->SetRotation(angle);
        piece->SetColour(colour);
        // The top byte of the colour is its alpha, so 0x80FFFFFF sets 128.
        piece->SetAlpha((int)(colour >> 24));
    }
    // Only the middle piece is stretched; the caps keep their own width. For a single cell it has
    // no length and the two caps make up the shape.
    m_capMiddle->SetWidth(length);

    lSpriteManager::s_hackOffsetx = 0.0f;
    lSpriteManager::s_hackOffsety = -halfHeight;
    lSpriteManager::s_hackOffsety2 = 0.0f;
    // The start cap moves back by one pixel less than its width, so a cap 16 wide moves by -15 and
    // overlaps the middle by a pixel. The end cap moves forward by the full length.
    const float shifts[3] = {1.0f - m_capStart->GetWidth(), 0.0f, length};
    for (int i = 0; i < 3; ++i) {
        lSpriteManager::s_hackOffsetx2 = shifts[i];
        pieces[i]->Render();
    }
    // The offsets are static in the sprite manager and would shift whatever is drawn next, so they
    // go back to zero.
    lSpriteManager::s_hackOffsetx = 0.0f;
    lSpriteManager::s_hackOffsety = 0.0f;
    lSpriteManager::s_hackOffsetx2 = 0.0f;
    lSpriteManager::s_hackOffsety2 = 0.0f;
}

void QLWordsearchWidget::RenderIntro() {
    m_titleFont->SetColour(kWhite);
    const char* title = lText::Text(TEXT_INTRO_TITLE);
    int w = 0, h = 0;
    m_titleFont->GetStringBound(w, h, title);
    m_titleFont->Print(lSpriteManager::GetDisplayWidth() / 2 - w / 2, 24, title, 0, 0.0f);

    struct IntroButton {
        lSprite* sprite;
        bool hot;
        int text;
    };
    const IntroButton buttons[2] = {
        {m_introContinueButtonSprite.Get(), m_introContinueButtonHot, TEXT_CONTINUE},
        {m_introHelpButtonSprite.Get(), m_introHelpButtonHot, TEXT_HELP},
    };
    // The hot colour is applied to both label and sprite. The offset of -1 asks PrintOnButton to
    // centre the label vertically, unlike the 5 used for the buttons during play.
    for (const IntroButton& button : buttons) {
        if (!button.sprite) continue;
        const unsigned int colour = button.hot ? kHighlightColour : kWhite;
        m_font->SetColour(colour);
        button.sprite->SetColour(colour);
        button.sprite->Render();
        PrintOnButton(m_font.Get(), button.sprite, lText::Text(button.text), -1);
    }
    RenderPointer();
}

} // namespace Tarko_lib
