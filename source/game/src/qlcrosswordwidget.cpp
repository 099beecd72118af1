/*
 * Runs the crossword screen, from input to drawing. Tick first serves the intro panel, then play,
 * where presses scroll the clues, pick a clue or cell and open the answer; a confirmed answer goes
 * from the keyboard into the QLCrossword. Outside Head to Head a full grid starts a
 * column-by-column scan that ends in a win or a return to play. m_state chooses both the input
 * handler and what Render draws, so the two must change together. Signals can delete the widget in
 * mid-call, which is why several methods hold a copy of m_alive and test it before touching
 * members again.
 */
#include "qlcrosswordwidget.h"

#include <stdio.h>
#include <string.h>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlcrossword.h"
#include "qlgametypes.h"
#include "qlheadtoheadplay.h"
#include "qlintropanel.h"
#include "qlkeyboard.h"
#include "qlprofile.h"
#include "qlpuzzlestate.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tui.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

L_REGISTER_CLASS(QLCrosswordWidget);

namespace {

// The A button as the widget hears it, carried from tick to tick: -1 up, 1 pressed this tick,
// 2 held, 3 released this tick. One widget exists at a time.
int s_mouseState = -1;
// These numbers also leave the file, as QLKeyboard::MouseHit receives the state unchanged, so they
// cannot be renumbered here alone.
constexpr int MOUSE_UP = -1;
constexpr int MOUSE_PRESS = 1;
constexpr int MOUSE_HELD = 2;
constexpr int MOUSE_RELEASE = 3;

// The values go to lText::Text as they stand, so each has to match its entry in the game's texts.
enum TextId {
    TEXT_BACK = 20,
    TEXT_CONTINUE = 24,
    TEXT_INTRO_TITLE = 54,
    TEXT_HELP = 139,
    TEXT_HINT_BUTTON = 287,
    TEXT_MENU_BUTTON = 292,
    TEXT_CLUES = 294,
    TEXT_ANSWER_BUTTON = 296,
    TEXT_CONFIRM = 299,
    TEXT_HEADING_ACROSS = 310,
    TEXT_HEADING_DOWN = 311,
    TEXT_TAB_ACROSS = 505,
    TEXT_TAB_DOWN = 506,
};

// Colours of the drawing (ARGB).
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr u32 kBlack = 0xFF000000u;
constexpr u32 kBlackNoShadow = 0xFF000001u;
constexpr u32 kYellow = 0xFFFFFF00u;
constexpr u32 kGrey = 0xFF808080u;
constexpr u32 kRevealColour = 0xFFFFFF82u;
constexpr u32 kLetterColour = 0xFFFAFAFAu;
constexpr u32 kLockedSelectedColour = 0xFFAAAAFFu;
constexpr u32 kLockedColour = 0xFFB4B4B4u;
constexpr u32 kScanLitColour = 0xFF00FF00u;
constexpr u32 kScanWrongColour = 0xFFFF0000u;
constexpr u32 kScanFlashColour = 0xC8FF8000u;
constexpr u32 kNumberColour = 0xFF646464u;
constexpr u32 kCursorLockedColour = 0xFFC8FAC8u;
constexpr u32 kCursorColour = 0xFF00C864u;
constexpr u32 kAnswerLockedColour = 0xFFC8C8C8u;

// The tabs' hit areas on the clue panel, from its top-left corner.
constexpr float kTabHeight = 35.0f;
// A press between 115 and 170 pixels from the panel's left edge hits neither tab.
constexpr float kAcrossTabRight = 115.0f;
constexpr float kDownTabLeft = 170.0f, kDownTabRight = 285.0f;
// The clue lines' right limit, from the display's right edge.
constexpr int kLineRightMargin = 15;
// A clue wider than the panel less this wraps, at this fraction of the display width.
constexpr float kWrapMargin = 50.0f;
constexpr float kClueWrap = 0.39f;
constexpr float kAnswerClueWrap = 0.4f;
constexpr float kScanFlashLength = 2.0f;
constexpr float kFlashStep = 1.0f;

using namespace qlsprite;

// Without an input object the button counts as up.
bool ButtonADown() { return lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f; }

lSharedPtr<lSprite> PuzzleSprite(const char* name) { return PixelSprite("puzzles", name); }

int DisplayWidth() { return lSpriteManager::GetDisplayWidth(); }
int DisplayHeight() { return lSpriteManager::GetDisplayHeight(); }

// Text centred on a sprite.
void PrintCentred(lFont* font, const lSharedPtr<lSprite>& s, const char* text) {
    // With no sprite there is nothing to centre on, so the text is dropped as well.
    if (!s.Get()) return;
    int w = 0, h = 0;
    font->GetStringBound(w, h, text);
    // The halving of w is a whole-number division: on a sprite at x 100 and 80 wide, a text 31
    // wide starts at 100 + 40 - 15 = 125.
    font->Print((int)(X(s) + Width(s) * 0.5f - (float)(w / 2)), (int)(Y(s) + Height(s) * 0.5f - (float)(h / 2)), text, 0,
                0.0f);
}

// A button's label: centred across it, 5 pixels below its top.
void PrintLabel(lFont* font, const lSharedPtr<lSprite>& s, const char* text) {
    if (!s.Get()) return;
    int w = 0, h = 0;
    font->GetStringBound(w, h, text);
    font->Print((int)(X(s) + (Width(s) - (float)w) * 0.5f), (int)Y(s) + 5, text, 0, 0.0f);
}

// A disc text with its first "%d" replaced by the number; nothing else in it is a conversion.
lString WithNumber(const char* text, int number) {
    const char* at = strstr(text, "%d");
    if (!at) return lString(text);
    char digits[16];
    snprintf(digits, sizeof digits, "%d", number);
    const lString all(text);
    const int before = (int)(at - text);
    // The 2 is the length of "%d". For "A%dB" and 7, before is 1 and one character remains on the
    // right, which gives "A7B".
    return all.Left(before) + lString(digits) + all.Right(all.Size() - before - 2);
}

} // namespace

// The state is static and outlives any one widget, so without a reset a new widget starts from the
// button state the last one left. A button still down after the reset reads as a new press on the
// next tick that samples it.
void QLCrosswordWidget::ResetMouseState() { s_mouseState = MOUSE_UP; }

QLCrosswordWidget::QLCrosswordWidget() {
    QLSound::ForceRandomMusicChange();
    m_state = STATE_INTRO;
    m_lastState = -1;
    m_scanGrid.Empty(0);
    // Owned by the widget and deleted in its destructor. The grid and clue methods use it without
    // a null test.
    m_crossword = new QLCrossword;
    InitIntro();

    m_keyboardFont = QLResourceManager::GetFont("keyboard", "wii_keyboard");
    m_titleFont = QLResourceManager::GetFont("wii_font_30", "wii_font_30");
    m_font = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_font->SetColour(kBlack);
    m_gridFont = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_buttonFont = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_buttonFont->SetColour(kWhite);
    m_buttonFont->SetScale(1.0f);
    m_clueFont = QLResourceManager::GetFont("wii_grid_font", "wii_grid_font");
    m_clueFont->SetColour(kWhite);
    m_clueFont->SetScale(1.0f);
    m_clueFont->SetPixelSpacingReduction(1, 3);
    m_gridNumberFont = QLResourceManager::GetFont("wii_font_11a", "wii_font_11a");
    m_playerFont = QLResourceManager::GetFont("wii_grid_font_halo", "wii_grid_font_halo");

    const float dw = (float)DisplayWidth(), dh = (float)DisplayHeight();
    // One sprite serves as every cell: RenderGrid and RenderInputScreen move, tint and draw it
    // over and over, so its position and colour mean nothing between draws. TickAnswer relies on
    // its size alone.
    m_spriteCell = PuzzleSprite("cw_grid_white_cell");
    m_inputBg = PuzzleSprite("CW_BG_Clue_BG");
    // The order of these placements matters, since several read the position or size of a sprite
    // placed before them: the confirm box and the back button line up from this panel, the arrows
    // from the across tab.
    Place(m_inputBg, dw - Width(m_inputBg), 43.0f);
    m_answer = PuzzleSprite("cw_confirm_box ");
    Place(m_answer, X(m_inputBg), 255.0f);
    m_resolve = PuzzleSprite("cw_resolve_button");
    Place(m_resolve, 30.0f, 311.0f);
    m_bSwapBackDown = false;
    m_swapback = PuzzleSprite("cw_back_box ");
    Place(m_swapback, X(m_answer) + Width(m_answer) + 10.0f, 255.0f);
    m_across = PuzzleSprite("CW_Tab_BG_Across");
    Place(m_across, dw - Width(m_across), 43.0f);
    m_down = PuzzleSprite("CW_Tab_BG_Down");
    Place(m_down, dw - Width(m_down), 43.0f);
    m_gridBG = PuzzleSprite("CW_BG_Grid_BG");
    Place(m_gridBG, 30.0f, 0.0f);
    m_statusTab = StatusTab(m_across);
    m_menu = PuzzleSprite("Generic_BG_Buttons");
    Place(m_menu, 80.0f, dh - Height(m_menu));
    m_hint = PuzzleSprite("Generic_BG_Buttons");
    // Both buttons use the same picture, so this leaves a gap of 10 pixels to the right of the
    // menu button.
    Place(m_hint, 80.0f + Width(m_hint) + 10.0f, dh - Height(m_hint));
    m_upArrow = PuzzleSprite("CW_scroll_Arrow_Up");
    Place(m_upArrow, X(m_across) + Width(m_across) * 0.5f - Width(m_upArrow) * 0.5f, Y(m_across) + 40.0f);
    m_downArrow = PuzzleSprite("CW_scroll_Arrow_Down");
    Place(m_downArrow, X(m_across) + Width(m_across) * 0.5f - Width(m_downArrow) * 0.5f,
          Y(m_across) + Height(m_across) - Height(m_downArrow) - 10.0f);
    m_clueHighlight = PuzzleSprite("cw_single_clue_bg");
    // Size and colour are set once here; RenderClueList only moves the bar.
    if (m_clueHighlight.Get()) {
        m_clueHighlight->SetHeight(16.0f);
        m_clueHighlight->SetWidth(Width(m_across) - 20.0f);
        m_clueHighlight->SetColour(kYellow);
    }
    m_mouseSprite = lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank("ptr"), "ptr"));
    m_clueListPos = 0;
}

// m_alive is cleared first. Methods further up the call stack hold their own copy of the shared
// flag, so they can still read it after the widget is gone.
QLCrosswordWidget::~QLCrosswordWidget() {
    *m_alive = false;
    m_renderedWordListAcross.Empty(0);
    m_renderedWordListDown.Empty(0);
    delete m_crossword;
    m_crossword = nullptr;
}

void QLCrosswordWidget::InitIntro() {
    QLIntroPanelInit(m_introContinueButtonSprite, m_introHelpButtonSprite, m_introContinueButtonHot,
                     m_introHelpButtonHot);
    // Starting debounced means that a button still held from the screen before must be let go
    // before a press counts.
    m_bDebounce = true;
    m_bDown = false;
}

// A true direction view stands for the down list. Drawing and hit testing both fetch their list
// here, so a line number means the same clue in both.
lArray<QLCrosswordWidget::RenderedWords>& QLCrosswordWidget::ShownList() {
    return m_crossword->GetDirectionView() ? m_renderedWordListDown : m_renderedWordListAcross;
}

// Cells read as unmarked outside the scan because m_scanGrid keeps its old marks after play
// resumes.
int QLCrosswordWidget::GetScanMark(int cell) const {
    if (m_state != STATE_SCAN || cell < 0 || cell >= m_scanGrid.Size()) return SCAN_NONE;
    return m_scanGrid(cell);
}

// Half of the paper left over goes on each side: paper 300 wide at x 30 with 10 columns of 20
// gives 30 + (300 - 200) / 2 = 80. TickGrid and RenderGrid share this value, so a press lands on
// the cell that is drawn there.
float QLCrosswordWidget::GetGridLeft() const {
    return X(m_gridBG) + (Width(m_gridBG) - (float)m_crossword->GetNumCols() * m_crossword->GetGridScaleX()) * 0.5f;
}

float QLCrosswordWidget::GetGridTop() const {
    // The grid's paper stands at the top of the screen.
    return (Height(m_gridBG) - (float)m_crossword->GetNumRows() * m_crossword->GetGridScaleY()) * 0.5f;
}

// ---- Clue lines --------------------------------------------------------------------------------

void QLCrosswordWidget::InitWordList() {
    // Both lists are rebuilt from the loaded puzzle, so this has to run again after a new one is
    // set. Each entry pairs one screen line with its word index. The lines of a wrapped clue share
    // that index, which lets a press or the highlight on any of them stand for the whole clue.
    m_renderedWordListAcross.Empty(0);
    m_renderedWordListDown.Empty(0);
    lFont* font = m_clueFont.Get();
    for (int i = 0; i < m_crossword->GetNumWords(); ++i) {
        // Widths are measured with the settings RenderClueList prints with; otherwise a line that
        // fits here could overrun the panel.
        font->SetFixedCharWidth(0);
        font->SetScale(1.0f);
        lString text;
        text.Format("%d. %s", m_crossword->GetNumberedCell(i), m_crossword->GetClue(i));
        int w = 0, h = 0;
        font->GetStringBound(w, h, text.CStr());
        lArray<RenderedWords>& list = m_crossword->GetWordDirection(i) ? m_renderedWordListDown : m_renderedWordListAcross;
        if ((float)w <= Width(m_across) - kWrapMargin) {
            list.Push(RenderedWords{text, i});
            continue;
        }
        // Continuation lines are indented by four blanks.
        const lString wrapped = SplitText(font, text, kClueWrap);
        int start = 0;
        for (int at = 0; at < wrapped.Size(); ++at) {
            // SubStr gets a start and an end here. In "1. ab", a line break and "cd", the break is
            // at 5, so the first line takes characters 0 to 4 and start moves on to 6.
            if (*wrapped(at) != '\n') continue;
            lString line = wrapped.SubStr(start, at);
            if (start > 0) line = lString("    ") + line;
            list.Push(RenderedWords{line, i});
            start = at + 1;
        }
        // The text after the last break has no newline of its own and is added here. A clue that
        // ends in a break leaves nothing to add.
        if (start < wrapped.Size()) {
            lString line = wrapped.SubStr(start, wrapped.Size());
            if (start > 0) line = lString("    ") + line;
            list.Push(RenderedWords{line, i});
        }
    }
}

// ---- Input -------------------------------------------------------------------------------------

void QLCrosswordWidget::Tick(float delta) {
    QLCrossword& crossword = *m_crossword;
    const int mode = crossword.GetGameMode();
    // While Head to Head is held, neither music, crossword nor input runs.
    if (QLHeadToHeadHeld(mode)) return;

    QLSound::PlayRandomInGameMusic();

    // The intro and the scan return before crossword.Tick and before the button is sampled, so the
    // crossword does not advance during them and s_mouseState keeps its last value.
    if (m_state == STATE_INTRO) {
        TickIntro(delta);
        return;
    }
    if (m_state == STATE_SCAN) {
        TickScan(delta);
        return;
    }

    // The copy lives on the stack because the calls below may delete this widget, and the m_alive
    // member with it.
    const std::shared_ptr<bool> alive = m_alive;
    // A full grid is not judged while an answer is open. In Head to Head a full grid with a wrong
    // letter simply plays on; the other modes start the scan.
    if (m_state != STATE_ANSWER && crossword.IsGridFull()) {
        if (mode == QL_GAMEMODE_HEADTOHEAD) {
            // Once right, the game is over at once (on every tick until the mode stops listening).
            if (crossword.CheckWin()) {
                crossword.GameOverSignal();
                if (!*alive) return;
            }
        } else {
            StartScan();
        }
    }
    crossword.Tick(delta);
    if (!*alive) return;

    // A button down for three ticks and then up for two gives 1, 2, 2, 3, -1. Press and release
    // thus last one tick each, and the handlers can act on them without repeating.
    if (ButtonADown()) s_mouseState = (s_mouseState == MOUSE_PRESS || s_mouseState == MOUSE_HELD) ? MOUSE_HELD : MOUSE_PRESS;
    else s_mouseState = (s_mouseState == MOUSE_PRESS || s_mouseState == MOUSE_HELD) ? MOUSE_RELEASE : MOUSE_UP;
    lUIMouse::Tick(delta);
    const int x = PointerPixelX(), y = PointerPixelY();

    // Either of these two calls can open the answer. The state is therefore tested again after
    // each, and an answer opened now gets its first TickAnswer in this same tick.
    if (m_state != STATE_ANSWER) {
        TickClueList(x, y);
        if (m_state != STATE_ANSWER) TickGrid(x, y);
    }
    // False means that placing the word deleted the widget, so TickButtons must not run.
    if (m_state == STATE_ANSWER && !TickAnswer(x, y)) return;
    TickButtons(x, y);
}

void QLCrosswordWidget::TickIntro(float) {
    // A click is reported on release. The press sets both flags, the release reports the click,
    // and one more tick with the button up clears m_bDebounce. A press in the tick right after a
    // release is therefore ignored.
    bool click = false;
    if (ButtonADown()) {
        if (!m_bDebounce) m_bDown = m_bDebounce = true;
    } else {
        click = m_bDown;
        m_bDown = false;
        if (m_bDebounce && !click) m_bDebounce = false;
    }
    const QLIntroAction action = QLIntroPanelTick(m_introContinueButtonSprite, m_introHelpButtonSprite,
                                                  m_introContinueButtonHot, m_introHelpButtonHot, PointerPixelX(),
                                                  PointerPixelY(), click);
    if (action == QLIntroAction::Continue) m_state = STATE_PLAY;
    // Help leaves the state alone. The signal comes last, so nothing in this method touches the
    // widget after its listeners have run.
    if (action == QLIntroAction::Help) HelpSignal();
}

// Starts the first of TickScan's three timers; the other two are set as the one before runs out.
// Column -1 means that none is lit yet. There is one mark per cell, indexed by row * cols +
// column.
void QLCrosswordWidget::StartScan() {
    m_state = STATE_SCAN;
    m_fScanTime = m_fScanLength;
    m_scanCurrentCol = -1;
    const int cells = m_crossword->GetNumCols() * m_crossword->GetNumRows();
    m_scanGrid.Empty(0);
    m_scanGrid.SetSize(cells);
    for (int i = 0; i < cells; ++i) m_scanGrid(i) = SCAN_NONE;
}

// Makes the spell-out cells blink: RenderGrid gives SCAN_FLASH its own colour and leaves
// SCAN_SPELLOUT white. The else keeps a cell from being swapped back within the same pass.
void QLCrosswordWidget::SwapFlash() {
    for (int i = 0; i < m_scanGrid.Size(); ++i) {
        if (m_scanGrid(i) == SCAN_FLASH) m_scanGrid(i) = SCAN_SPELLOUT;
        else if (m_scanGrid(i) == SCAN_SPELLOUT) m_scanGrid(i) = SCAN_FLASH;
    }
}

// Works through three timed phases, one step per call: the sweep, a flash, and a last blink that
// ends in the verdict. Each phase sets the next one's timer as its own reaches 0. The result is
// false only when the game-over signal has deleted the widget.
bool QLCrosswordWidget::TickScan(float delta) {
    QLCrossword& crossword = *m_crossword;
    const int cols = crossword.GetNumCols(), rows = crossword.GetNumRows();
    if (m_fScanTime > 0.0f) {
        // Spell-out cells flash only if every letter is right, so the whole grid is checked and
        // not just the part already swept. A cell whose correct letter is 0 passes whatever it
        // holds.
        bool allRight = true;
        for (int i = 0; i < cols * rows && allRight; ++i)
            allRight = crossword.GetCorrectLetter(i) == 0 || crossword.GetUserLetter(i) == crossword.GetCorrectLetter(i);
        m_fScanTime -= delta;
        QLSound::PlaySoundEffect(QL_SFX_GAME_SCANNING_GRID);
        if (m_fScanTime <= 0.0f) {
            m_fScanTime = 0.0f;
            // Only the moving light is put out. Wrong marks stay visible through the next phases
            // and decide the outcome at the end.
            for (int i = 0; i < m_scanGrid.Size(); ++i)
                if (m_scanGrid(i) == SCAN_LIT) m_scanGrid(i) = SCAN_NONE;
            m_fPostScanFlashTime = kScanFlashLength;
            m_fFlashTime = kFlashStep;
            return true;
        }
        // The time passed, multiplied by 1 / length + columns, gives the column to reach. With
        // length 2, 10 columns and 0.5 passed it is 0.5 * 10.5 = 5.25, so column 5.
        const int col = (int)((m_fScanLength - m_fScanTime) * (1.0f / m_fScanLength + (float)cols));
        if (col <= m_scanCurrentCol) return true;
        // The column lit last goes dark, also when the target has passed the last column and no
        // new one follows.
        if (m_scanCurrentCol >= 0) {
            for (int row = 0; row < rows; ++row) {
                unsigned char& mark = m_scanGrid(row * cols + m_scanCurrentCol);
                if (mark == SCAN_LIT) mark = SCAN_NONE;
            }
        }
        // Past this test the target lies inside the grid and beyond the current column, so the
        // increment cannot leave the grid.
        if (col >= cols) return true;
        // One column a tick, however much time has passed.
        ++m_scanCurrentCol;
        for (int row = 0; row < rows; ++row) {
            const int cell = row * cols + m_scanCurrentCol;
            const char right = crossword.GetCorrectLetter(cell);
            // A cell with no correct letter counts as right, so the sweep lights it as well.
            if (crossword.GetUserLetter(cell) == right || right == 0)
                m_scanGrid(cell) = crossword.IsSpelloutCell(cell) && allRight ? SCAN_FLASH : SCAN_LIT;
            else
                m_scanGrid(cell) = SCAN_WRONG;
        }
    } else if (m_fPostScanFlashTime > 0.0f) {
        m_fPostScanFlashTime -= delta;
        if (m_fPostScanFlashTime <= 0.0f) {
            m_fPostScanFlashTime = 0.0f;
            m_fPostScanTime = m_fPostScanLength;
            // The blink may stop on either mark, so the cells return to the flash colour before
            // the last phase begins.
            for (int i = 0; i < m_scanGrid.Size(); ++i)
                if (m_scanGrid(i) == SCAN_SPELLOUT) m_scanGrid(i) = SCAN_FLASH;
            return true;
        }
        // The marks swap on each tick except the one where the step runs out, which only starts
        // the next step.
        if (m_fFlashTime > 0.0f) {
            m_fFlashTime -= delta;
            if (m_fFlashTime <= 0.0f) m_fFlashTime = kFlashStep;
            else SwapFlash();
        }
    } else if (m_fPostScanTime > 0.0f) {
        m_fPostScanTime -= delta;
        SwapFlash();
        if (m_fPostScanTime > 0.0f) return true;
        m_fPostScanTime = 0.0f;
        bool marked = false;
        for (int i = 0; i < m_scanGrid.Size() && !marked; ++i)
            marked = m_scanGrid(i) == SCAN_LIT || m_scanGrid(i) == SCAN_WRONG;
        // A wrong letter the sweep did not reach (a grid wider than the sweep's ticks) goes back
        // to play as a marked one does, rather than leaving the scan with no way out.
        if (marked || !crossword.CheckWin()) {
            // The state goes back to play and the errors come out together, because a grid that
            // stayed full would start another scan on the next Tick.
            m_state = STATE_PLAY;
            crossword.RemoveErrors();
            QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_INCORRECT);
            return true;
        }
        QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_CORRECT);
        const std::shared_ptr<bool> alive = m_alive;
        crossword.GameOverSignal();
        return *alive;
    }
    // After a win the scan stays, timers at 0, taking no input.
    return true;
}

void QLCrosswordWidget::TickClueList(int x, int y) {
    QLCrossword& crossword = *m_crossword;
    const lArray<RenderedWords>& list = ShownList();
    const int lines = list.Size();
    // The limits are tested along with the press, which keeps the position between 0 and lines -
    // kVisibleLines. With 3 lines too many it stops at 3, and a list that fits does not move.
    if (Hit(m_upArrow, (float)x, (float)y) && s_mouseState == MOUSE_PRESS && m_clueListPos > 0) {
        --m_clueListPos;
        QLSound::PlaySoundEffect(QL_SFX_FE_LEFT_ARROW);
    }
    if (Hit(m_downArrow, (float)x, (float)y) && s_mouseState == MOUSE_PRESS && m_clueListPos < lines - kVisibleLines) {
        ++m_clueListPos;
        QLSound::PlaySoundEffect(QL_SFX_FE_RIGHT_ARROW);
    }

    // Lines meet on a shared pixel row, which acts on both, the upper first. The answer opens
    // after the loop, so it belongs to the clue left selected.
    bool open = false;
    const int end = m_clueListPos + kVisibleLines < lines ? m_clueListPos + kVisibleLines : lines;
    const bool inColumn = X(m_across) < (float)x && x < DisplayWidth() - kLineRightMargin;
    for (int k = m_clueListPos; k < end; ++k) {
        const int j = k - m_clueListPos;
        const int top = kFirstLineY + kLineHeight * j;
        if (y < top || y > top + kLineHeight || !inColumn || s_mouseState != MOUSE_PRESS) continue;
        // The first press on a clue selects it; a later press on one of its lines opens the
        // answer.
        if (list(k).wordIndex == crossword.GetSelectedClue()) {
            open = true;
        } else {
            crossword.SelectClue(list(k).wordIndex);
            QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_OK);
        }
    }
    if (open) {
        lLogFmt("Setting input mode\n");
        // TickAnswer returns to this state after a confirm or a step back.
        m_lastState = m_state;
        m_state = STATE_ANSWER;
        QLSound::PlaySoundEffect(QL_SFX_GAME_PICK_WORD_OK);
        SetUpAnswer();
        // The press that opened the answer types nothing.
        s_mouseState = MOUSE_HELD;
    }

    // Only the tab that is not showing reacts. Opening the answer above has turned the press into
    // a held button, so the same press cannot also switch lists.
    const float tabTop = Y(m_across);
    const bool onTabRow = tabTop < (float)y && (float)y < tabTop + kTabHeight && s_mouseState == MOUSE_PRESS;
    if (crossword.GetDirectionView()) {
        if (onTabRow && X(m_across) < (float)x && (float)x < X(m_across) + kAcrossTabRight) {
            crossword.SetDirectionView(false);
            // The two lists can differ in length, so a scroll position from one might lie past the
            // end of the other.
            m_clueListPos = 0;
            QLSound::PlaySoundEffect(QL_SFX_GAME_CROSSWORD_DOWN);
        }
    } else if (onTabRow && X(m_down) + kDownTabLeft < (float)x && (float)x < X(m_down) + kDownTabRight) {
        crossword.SetDirectionView(true);
        m_clueListPos = 0;
        QLSound::PlaySoundEffect(QL_SFX_GAME_CROSSWORD_ACROSS);
    }
}

void QLCrosswordWidget::TickGrid(int x, int y) {
    QLCrossword& crossword = *m_crossword;
    const int selected = crossword.GetSelectedClue();
    // The answer button acts on release and needs a selected clue; -1 stands for none.
    if (selected != -1 && Hit(m_resolve, (float)x, (float)y) && s_mouseState == MOUSE_RELEASE) {
        lLogFmt("Setting input mode\n");
        m_lastState = m_state;
        m_state = STATE_ANSWER;
        m_bSwapBackDown = false;
        QLSound::PlaySoundEffect(QL_SFX_GAME_PICK_WORD_OK);
        // TickAnswer passes the shown direction to PlaceWord, so the view must match the word. A
        // selected word may run the other way from the list on show. TickClueList needs no such
        // step, as the pressed line comes from the shown list.
        crossword.SetDirectionView(crossword.GetWordDirection(selected));
        SetUpAnswer();
        QLSound::PlaySoundEffect(QL_SFX_FE_CONFIRM_SELECTION);
        return;
    }

    const int cols = crossword.GetNumCols(), rows = crossword.GetNumRows();
    const float scaleX = crossword.GetGridScaleX(), scaleY = crossword.GetGridScaleY();
    const float left = GetGridLeft(), top = GetGridTop();
    const float fx = (float)x, fy = (float)y;
    // The right and bottom edges are excluded. An empty grid or a zero scale therefore has no
    // point inside it, and the divisions below are not reached.
    if (s_mouseState != MOUSE_PRESS || fx < left || fx >= left + (float)cols * scaleX || fy < top ||
        fy >= top + (float)rows * scaleY)
        return;
    // With left at 80 and cells 20 wide, x 125 gives 45 / 20 = 2.25, so column 2. The clamps below
    // catch rounding at the edges.
    int column = (int)((fx - left) / scaleX), row = (int)((fy - top) / scaleY);
    column = column < 0 ? 0 : column >= cols ? cols - 1 : column;
    row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
    QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_OK);
    crossword.SetSelectedIndex(row * cols + column);
    // The index is read back from the crossword, and one outside the grid falls back to cell 0.
    if (crossword.GetSelectedIndex() < 0 || crossword.GetSelectedIndex() >= cols * rows) crossword.SetSelectedIndex(0);
    crossword.SelectCell(crossword.GetSelectedIndex(), crossword.GetDirectionView() ? DIR_HORIZONTAL : DIR_VERTICAL);
}

// The keyboard gets the selected word's length, an empty cursor, and the word's letters from the
// grid with its locked cells locked.
void QLCrosswordWidget::SetUpAnswer() {
    // The keyboard is loaded afresh at each opening, so letters typed earlier but not confirmed
    // are gone. The resets come before the early return, which leaves the keyboard empty when no
    // valid clue is selected.
    QLCrossword& crossword = *m_crossword;
    QLKeyboard* keyboard = crossword.GetKeyboard();
    if (!keyboard) return;
    keyboard->m_string[0] = '\0';
    // The cursor names the cell before the one to be typed next, so -1 makes cell 0 the next.
    keyboard->m_cursorPos = -1;
    memset(keyboard->m_locked, 0, sizeof keyboard->m_locked);
    const int selected = crossword.GetSelectedClue();
    if (selected < 0 || selected >= crossword.GetNumWords()) return;
    const int n = (int)strlen(crossword.GetWord(selected));
    keyboard->SetMaxStringLength(n);
    // All zeros and one longer than the cell limit, so the string stays terminated at full length.
    char answer[QLKeyboard::kMaxCells + 1] = {};
    // A down word moves by a whole row per letter: with 10 columns, a word from cell 23 covers 23,
    // 33 and 43, while an across word covers 23, 24 and 25.
    const int step = crossword.GetDirection() ? crossword.GetNumCols() : 1;
    const int cells = crossword.GetNumCols() * crossword.GetNumRows();
    for (int i = 0; i < n && i < QLKeyboard::kMaxCells; ++i) {
        const int cell = crossword.GetFirstCell() + i * step;
        answer[i] = cell >= 0 && cell < cells ? crossword.GetUserLetter(cell) : ' ';
        if (crossword.IsCellLocked(cell)) keyboard->SetLockedCells(i);
    }
    keyboard->SetString(answer);
}

// A cell still to fill is a blank in the string, so one search decides it. A string with no
// characters holds no blank and counts as complete; a missing keyboard does not.
bool QLCrosswordWidget::IsAnswerComplete() {
    QLKeyboard* keyboard = m_crossword->GetKeyboard();
    return keyboard && strchr(keyboard->GetString(), ' ') == nullptr;
}

// Tests the cell after the cursor, which must exist and be unlocked. In a word of five letters,
// cursor 3 looks at cell 4 and can pass; cursor 4 looks at cell 5 and fails the length test.
bool QLCrosswordWidget::IsHintAllowed() const {
    QLKeyboard* keyboard = m_crossword->GetKeyboard();
    if (!keyboard) return false;
    const int next = keyboard->GetCursorPos() + 1;
    return !keyboard->GetLockedCells(next) && next < (int)strlen(keyboard->GetString());
}

// The result tells whether the widget still exists, not whether the answer is still open: it stays
// true after a confirm that only returns to play.
bool QLCrosswordWidget::TickAnswer(int x, int y) {
    QLCrossword& crossword = *m_crossword;
    QLKeyboard* keyboard = crossword.GetKeyboard();
    if (!keyboard) return true;
    const float fx = (float)x, fy = (float)y;
    // The keyboard takes the input before completeness is tested, so a letter typed in this tick
    // already counts.
    keyboard->MouseHit(fx, fy, false, s_mouseState);

    // A press on an answer cell puts the cursor before it.
    const int w = (int)Width(m_spriteCell), h = (int)Height(m_spriteCell);
    // This has to match RenderInputScreen, which draws the cells 30 pixels above the panel's
    // bottom edge.
    const int b = (int)(Y(m_inputBg) + Height(m_inputBg) - 30.0f);
    for (int i = 0; i < keyboard->GetMaxStringLength(); ++i) {
        // Neighbouring cells share an edge pixel. A press there sets the cursor for both, and the
        // right-hand cell comes last.
        if (kAnswerX + i * w <= x && x <= kAnswerX + (i + 1) * w && b <= y && y <= b + h && s_mouseState == MOUSE_PRESS)
            keyboard->SetCursorPos(i - 1);
    }

    const bool complete = IsAnswerComplete();
    const bool onConfirm = Hit(m_answer, fx, fy);
    // Confirming takes a press and a release on the box. The press arms it only when every cell is
    // filled, and a press elsewhere disarms it.
    if (onConfirm && s_mouseState == MOUSE_PRESS && complete) m_answerClick = true;
    else if (s_mouseState == MOUSE_PRESS && !onConfirm) m_answerClick = false;
    if (onConfirm && s_mouseState == MOUSE_RELEASE && complete && m_answerClick) {
        const std::shared_ptr<bool> alive = m_alive;
        crossword.PlaceWord(keyboard->GetString(), crossword.GetFirstCell(),
                            crossword.GetDirectionView() ? DIR_VERTICAL : DIR_HORIZONTAL);
        // PlaceWord can lead to the end of the game and of this widget, so the state and the flag
        // are written only if it is still alive.
        if (!*alive) return false;
        if (crossword.GetGameMode() != QL_GAMEMODE_HEADTOHEAD) QLSound::PlaySoundEffect(QL_SFX_FE_CONFIRM_SELECTION);
        m_state = m_lastState;
        m_answerClick = false;
    }

    const bool onBack = Hit(m_swapback, fx, fy);
    // Going back also takes a press and a release on the same button, and a press elsewhere
    // cancels it.
    if (onBack && s_mouseState == MOUSE_PRESS && !m_bSwapBackDown) {
        m_bSwapBackDown = true;
    } else if (onBack && s_mouseState == MOUSE_RELEASE && m_bSwapBackDown) {
        // The typed answer stays in the keyboard; nothing is placed.
        m_bSwapBackDown = false;
        QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
        m_state = m_lastState;
    }
    if (s_mouseState == MOUSE_PRESS && !onBack) m_bSwapBackDown = false;
    return true;
}

bool QLCrosswordWidget::TickButtons(int x, int y) {
    const float fx = (float)x, fy = (float)y;
    const bool onMenu = Hit(m_menu, fx, fy);
    if (onMenu && s_mouseState == MOUSE_PRESS) {
        m_bMenuPressed = true;
    } else if (onMenu && s_mouseState == MOUSE_RELEASE && m_bMenuPressed) {
        // The flag is cleared before the signal, since no member may be touched afterwards until
        // the widget is known to be alive.
        m_bMenuPressed = false;
        QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
        const std::shared_ptr<bool> alive = m_alive;
        MenuSignal();
        if (!*alive) return false;
    }
    if (s_mouseState == MOUSE_RELEASE) m_bMenuPressed = false;

    const int mode = m_crossword->GetGameMode();
    // Hints depend on the order of the game modes: those numbered after QL_GAMEMODE_SIMPLYPUZZLE
    // have none. Render repeats this test to draw the button, so the two must change together.
    if (m_state != STATE_ANSWER || mode > QL_GAMEMODE_SIMPLYPUZZLE) return true;
    const bool onHint = Hit(m_hint, fx, fy);
    if (onHint && s_mouseState == MOUSE_PRESS) {
        m_bHintPressed = true;
    } else if (onHint && s_mouseState == MOUSE_RELEASE && m_bHintPressed && IsHintAllowed()) {
        QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
        m_crossword->Hint();
    }
    // A release anywhere ends the press, so sliding off the button and letting go cancels the
    // hint.
    if (s_mouseState == MOUSE_RELEASE) m_bHintPressed = false;
    return true;
}

// ---- Drawing -----------------------------------------------------------------------------------

void QLCrosswordWidget::Render() {
    QLCrossword& crossword = *m_crossword;
    QLKeyboard* keyboard = crossword.GetKeyboard();
    if (keyboard) {
        keyboard->SetColour(kWhite);
        keyboard->SetFont(m_keyboardFont);
    }
    if (m_state == STATE_INTRO) {
        RenderIntro();
        return;
    }
    m_font->SetFixedCharWidth(0);
    Draw(m_statusTab);  // under the clock, which RenderGrid prints, and Head to Head's lines
    RenderGrid();
    // The scan takes the second branch, so the clues stay on show during the sweep although they
    // take no input.
    if (m_state == STATE_ANSWER) {
        RenderInputScreen();
        Draw(m_swapback);
        PrintCentred(m_font.Get(), m_swapback, lText::Text(TEXT_BACK));
    } else {
        RenderClueList();
        Tint(m_resolve, kYellow);
        Draw(m_resolve);
        PrintCentred(m_font.Get(), m_resolve, lText::Text(TEXT_ANSWER_BUTTON));
    }
    const int mode = crossword.GetGameMode();
    if (m_state == STATE_ANSWER && mode <= QL_GAMEMODE_SIMPLYPUZZLE) {
        // This is the test TickButtons applies, so the button is grey whenever a click on it would
        // do nothing.
        const u32 colour = IsHintAllowed() ? kWhite : kGrey;
        Tint(m_hint, colour);
        m_buttonFont->SetColour(colour);
        Draw(m_hint);
        PrintLabel(m_buttonFont.Get(), m_hint, lText::Text(TEXT_HINT_BUTTON));
    }
    if (m_state == STATE_ANSWER) m_font->SetColour(kBlack);
    Draw(m_menu);
    // The hint's label may have left this font grey.
    m_buttonFont->SetColour(kWhite);
    PrintLabel(m_buttonFont.Get(), m_menu, lText::Text(TEXT_MENU_BUTTON));
    // The pointer is drawn after the panels and buttons so that it lies on top of them; only the
    // Head to Head lines come later.
    RenderPointer();
    if (mode == QL_GAMEMODE_HEADTOHEAD) RenderHeadToHead();
}

void QLCrosswordWidget::RenderPointer() {
    Place(m_mouseSprite, (float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
    Draw(m_mouseSprite);
}

void QLCrosswordWidget::RenderIntro() {
    const char* title = lText::Text(TEXT_INTRO_TITLE);
    int w = 0, h = 0;
    m_titleFont->SetColour(kWhite);
    m_titleFont->GetStringBound(w, h, title);
    m_titleFont->Print(DisplayWidth() / 2 - w / 2, 24, title, 0, 0.0f);

    // The sprites are held by reference, so the array is good only while the widget's members
    // exist, which covers this method.
    struct IntroButton {
        const lSharedPtr<lSprite>& sprite;
        bool hot;
        int text;
    };
    const IntroButton buttons[2] = {{m_introContinueButtonSprite, m_introContinueButtonHot, TEXT_CONTINUE},
                                    {m_introHelpButtonSprite, m_introHelpButtonHot, TEXT_HELP}};
    for (const IntroButton& button : buttons) {
        const u32 colour = button.hot ? kYellow : kWhite;
        m_font->SetColour(colour);
        Tint(button.sprite, colour);
        Draw(button.sprite);
        PrintCentred(m_font.Get(), button.sprite, lText::Text(button.text));
    }
    RenderPointer();
}

void QLCrosswordWidget::RenderGrid() {
    QLCrossword& crossword = *m_crossword;
    const int cols = crossword.GetNumCols(), rows = crossword.GetNumRows();
    const float scaleX = crossword.GetGridScaleX(), scaleY = crossword.GetGridScaleY();
    const float left = GetGridLeft(), top = GetGridTop();
    Draw(m_gridBG);
    m_gridFont->SetFixedCharWidth(0);
    m_gridFont->SetScale(1.0f);
    m_gridFont->SetColour(kBlack);

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < cols; ++column) {
            const int cell = row * cols + column;
            const char letter = crossword.GetUserLetter(cell);
            const bool block = crossword.GetCellsDone(cell) == 0;
            // The first match wins: highlight, then reveal, then a letter. A locked cell replaces
            // these colours, and a block turns black after that.
            u32 colour = crossword.IsHighlight(cell) ? kYellow
                         : crossword.IsReveal(cell) ? kRevealColour
                         : letter != ' '            ? kLetterColour
                                                    : kWhite;
            if (crossword.IsCellLocked(cell)) colour = crossword.IsHighlight(cell) ? kLockedSelectedColour : kLockedColour;
            if (block) colour = kBlack;
            // The scan sets aside the play colours. An unmarked cell is white, and so is a
            // spell-out cell in the dark half of its blink. Blocks stay black except while the
            // sweep lights them.
            if (m_state == STATE_SCAN) {
                const int mark = GetScanMark(cell);
                if (mark == SCAN_LIT) colour = kScanLitColour;
                else if (mark == SCAN_WRONG) colour = kScanWrongColour;
                else if (mark == SCAN_FLASH) colour = kScanFlashColour;
                else if (!block) colour = kWhite;
            }
            const float x = left + (float)column * scaleX, y = top + (float)row * scaleY;
            Place(m_spriteCell, x, y);
            Tint(m_spriteCell, colour);
            Draw(m_spriteCell);

            // A cell that holds a letter shows no number.
            for (int i = 0; i < crossword.GetNumWords(); ++i) {
                // An across and a down word may start in the same cell; leaving the loop at the
                // first match prints the number once.
                if (crossword.GetStartCell(i) != cell) continue;
                if (letter == ' ') {
                    char number[16];
                    snprintf(number, sizeof number, "%d", crossword.GetNumberedCell(i));
                    int w = 0, h = 0;
                    m_gridNumberFont->SetColour(kNumberColour);
                    m_gridNumberFont->GetStringBound(w, h, number);
                    m_gridNumberFont->Print((int)(x + (scaleX - (float)w) * 0.5f), (int)(1.0f + y), number, 0, 0.0f);
                }
                break;
            }
            m_gridFont->SetColour(kBlack);
            if (letter != ' ') {
                const char text[2] = {letter, '\0'};
                int w = 0, h = 0;
                m_gridFont->GetStringBound(w, h, text);
                m_gridFont->Print((int)(x + (scaleX * 0.5f - (float)(w / 2))), (int)(y + (scaleY * 0.5f - (float)(h / 2))), text,
                                  0, 0.0f);
            }
        }
    }

    m_font->SetColour(kWhite);
    m_font->SetFixedCharWidth(0);
    const int mode = crossword.GetGameMode();
    // RenderHeadToHead prints lines of its own, so the clock and the clue count are left out in
    // that mode.
    if (mode == QL_GAMEMODE_HEADTOHEAD) return;
    m_font->SetColour(kBlackNoShadow);
    float seconds = crossword.GetTime();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    // Two modes show the profile's m_hackTimer instead; with no active profile they keep the
    // crossword's own time.
    if ((mode == QL_GAMEMODE_QUICKBLAST || mode == QL_GAMEMODE_FASTANDFUN) && profile) seconds = profile->m_hackTimer;
    const int t = QLClockDisplaySeconds(seconds);
    char time[32];
    // A t of 3725 prints as 01:02:05.
    snprintf(time, sizeof time, "%02d:%02d:%02d", t / 3600, t % 3600 / 60, t % 60);
    m_font->Print(530, 16, time, 0, 0.0f);
    lString count;
    count.Format("%s: %d/%d", lText::Text(TEXT_CLUES), crossword.GetCluesUsed(), crossword.GetNumWords());
    m_font->Print(45, 5, count.CStr(), 0, 0.0f);
}

void QLCrosswordWidget::RenderClueList() {
    QLCrossword& crossword = *m_crossword;
    const lArray<RenderedWords>& list = ShownList();
    const int lines = list.Size();
    // Each direction has its own panel picture, but both tab labels are printed on either.
    Draw(crossword.GetDirectionView() ? m_down : m_across);

    lFont* font = m_clueFont.Get();
    font->SetColour(kWhite);
    font->SetFixedCharWidth(0);
    font->SetScale(1.0f);
    font->Print(345, 50, lText::Text(TEXT_TAB_ACROSS), 0, 0.0f);
    font->Print(535, 50, lText::Text(TEXT_TAB_DOWN), 0, 0.0f);
    font->SetColour(kBlack);

    const int x0 = (int)(X(m_across) + 10.0f);
    const int end = m_clueListPos + kVisibleLines < lines ? m_clueListPos + kVisibleLines : lines;
    // Every line of the selected clue is lit, then every line is printed over the bars.
    for (int k = m_clueListPos; k < end; ++k) {
        if (list(k).wordIndex != crossword.GetSelectedClue()) continue;
        // The row comes from the same formula as the hit test in TickClueList. If one changes, the
        // other has to follow, or presses land on the wrong clue.
        Place(m_clueHighlight, (float)(x0 - 4), (float)(kFirstLineY + kLineHeight * (k - m_clueListPos)));
        Draw(m_clueHighlight);
    }
    for (int k = m_clueListPos; k < end; ++k) {
        font->SetColour(crossword.IsClueUsed(list(k).wordIndex) ? kGrey : kBlack);
        font->Print(x0 - 3, kFirstLineY + kLineHeight * (k - m_clueListPos), list(k).line.CStr(), 0, 0.0f);
    }
    // The arrows show under the same limits that let TickClueList scroll, so an arrow on screen
    // means there are more lines that way.
    if (m_clueListPos > 0) Draw(m_upArrow);
    if (m_clueListPos < lines - kVisibleLines) Draw(m_downArrow);
}

void QLCrosswordWidget::RenderInputScreen() {
    QLCrossword& crossword = *m_crossword;
    QLKeyboard* keyboard = crossword.GetKeyboard();
    const int selected = crossword.GetSelectedClue();
    // The clue's word, number and text are looked up by this index, so an index outside the puzzle
    // draws nothing.
    if (!keyboard || selected < 0 || selected >= crossword.GetNumWords()) return;
    const int n = (int)strlen(crossword.GetWord(selected));
    const int w = (int)Width(m_spriteCell);
    const float b = Y(m_inputBg) + Height(m_inputBg);
    const int left = (int)(X(m_inputBg) + 10.0f);
    lFont* font = m_clueFont.Get();

    Draw(m_inputBg);
    font->SetColour(kWhite);
    font->SetFixedCharWidth(0);
    font->SetScale(1.0f);
    const lString heading = WithNumber(
        lText::Text(crossword.GetWordDirection(selected) ? TEXT_HEADING_DOWN : TEXT_HEADING_ACROSS),
        crossword.GetNumberedCell(selected));
    font->Print(left, 50, heading.CStr(), 0, 0.0f);

    font->SetColour(kBlack);
    const lString clue = SplitText(font, lString(crossword.GetClue(selected)), kAnswerClueWrap);
    int cw = 0, ch = 0;
    font->GetStringBound(cw, ch, clue.CStr());
    // Starting half the text's height above the panel's middle centres the clue vertically,
    // however many lines it wraps to.
    font->Print(left, (int)(Y(m_inputBg) + Height(m_inputBg) * 0.5f - (float)(ch / 2)), clue.CStr(), 0, 0.0f);

    // The marked cell is the one to be typed next. With the cursor at -1 that is the first cell.
    const int next = keyboard->GetCursorPos() + 1;
    for (int i = 0; i < n; ++i) {
        const bool locked = keyboard->GetLockedCells(i);
        const u32 colour = i == next ? (locked ? kCursorLockedColour : kCursorColour) : locked ? kAnswerLockedColour : kWhite;
        Place(m_spriteCell, (float)(kAnswerX + i * w), b - 30.0f);
        Tint(m_spriteCell, colour);
        Draw(m_spriteCell);
    }
    font->SetColour(kBlack);
    const char* answer = keyboard->GetString();
    for (int i = 0; answer[i]; ++i) {
        // Blanks are skipped but still counted by i, so later letters keep to their own cells.
        if (answer[i] == ' ') continue;
        const char letter[2] = {answer[i], '\0'};
        int lw = 0, lh = 0;
        font->GetStringBound(lw, lh, letter);
        // With cells 24 wide and a letter 10 wide, the third letter starts 1 + 48 + 12 - 5 = 56
        // pixels right of kAnswerX.
        font->Print(kAnswerX + 1 + i * w + w / 2 - lw / 2, (int)(b - 32.0f + Height(m_spriteCell) * 0.5f - (float)(lh / 2)),
                    letter, 0, 0.0f);
    }

    m_font->SetColour(kWhite);
    keyboard->SetFont(m_keyboardFont);
    keyboard->Render();
    // The box appears only when TickAnswer would accept a press on it.
    if (IsAnswerComplete()) {
        Draw(m_answer);
        PrintCentred(m_font.Get(), m_answer, lText::Text(TEXT_CONFIRM));
    }
}

void QLCrosswordWidget::RenderHeadToHead() {
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    // The names, lives and times come from the active profile, so without one there is nothing to
    // print.
    if (!profile) return;
    const QLHeadToHeadData* h2h = profile->GetHeadToHeadData();
    const char* names[2] = {h2h->m_player1Name, h2h->m_player2Name};
    const int lives[2] = {h2h->m_player1Lives, h2h->m_player2Lives};
    const int times[2] = {h2h->m_player1Time, h2h->m_player2Time};
    for (int p = 0; p < 2; ++p) {
        lString line;
        // Sprint mode shows lives; otherwise the time is split into minutes and two-digit seconds,
        // so 125 prints as 2:05.
        if (h2h->m_sprintMode) line.Format("%s: %d", names[p], lives[p]);
        else line.Format("%s: %d:%.2d", names[p], times[p] / 60, times[p] % 60);
        // The comparison makes exactly one player active: with m_player1Active false it fails for
        // p 0 and holds for p 1.
        const bool active = (p == 0) == h2h->m_player1Active;
        lFont* font = QLPlayerLineFont(active, m_playerFont, m_font).Get();
        font->SetColour(active ? kYellow : kBlack);
        int w = 0, h = 0;
        // The line is measured in the font chosen for it, so that it ends 40 pixels before the
        // right edge whatever its length.
        font->GetStringBound(w, h, line.CStr());
        // Player 2's line stands its own height down.
        font->Print(DisplayWidth() - w - 40, p == 0 ? 2 : h + 2, line.CStr(), 0, 0.0f);
    }
}

} // namespace Tarko_lib
