#include "qlfitwordwidget.h"

#include <stdio.h>
#include <string.h>

#include <memory>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlfitword.h"
#include "qlgametypes.h"
#include "qlheadtoheadplay.h"
#include "qlintropanel.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

L_REGISTER_CLASS(QLFitwordWidget);

namespace {

using namespace qlsprite;

// The A button as the widget hears it, carried from tick to tick: -1 up, 1 pressed this tick, 2
// held, 3 released this tick. Shared: one Fitword widget exists at a time.
int mouseState = -1;

enum TextId {
    TEXT_CONTINUE = 24,
    TEXT_INTRO_TITLE = 56,
    TEXT_HELP = 139,
    TEXT_HINT_BUTTON = 287,
    TEXT_MENU_BUTTON = 292,
    TEXT_WORDS = 313,
};

// Colours of the drawing (ARGB).
constexpr unsigned int kBlack = 0xFF000000;
constexpr unsigned int kWhite = 0xFFFFFFFF;
constexpr unsigned int kYellow = 0xFFFFFF00;
constexpr unsigned int kListColour = 0xFF7D7D7D;
constexpr unsigned int kHeadingColour = 0xFF0096C8;
constexpr unsigned int kPlacedHotColour = 0xFF8080C8;
constexpr unsigned int kLockedColour = 0xFFC8EEFF;
constexpr unsigned int kLockedShadow = 0xFF939CB3;
constexpr unsigned int kClashRed = 0xFFFF0000;
constexpr unsigned int kCellEmpty = 0xC8FFFFFF;
constexpr unsigned int kCellFilled = 0xC8C8C8C8;
constexpr unsigned int kCellHighlight = 0xC8FFFF00;
constexpr unsigned int kCellReveal = 0xC800FF00;
constexpr unsigned int kCellLocked = 0xC8A0C8C8;
constexpr unsigned int kScanLit = 0xC800FF00;
constexpr unsigned int kScanWrong = 0xC8FF0000;
constexpr unsigned int kScanSpellout = 0xC8FF8000;

// The grid is drawn this far below the centre of its panel.
constexpr float kGridDrop = 10.0f;
// The spell-out flash, the wait after it when asked for, and the flash's beat.
constexpr float kPostScanFlash = 3.0f;
constexpr float kLongWait = 30.0f;
constexpr float kFlashBeat = 1.0f;

bool ButtonADown() { return lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f; }

lSharedPtr<lFont> GridFont() { return QLResourceManager::GetFont("wii_grid_font", "wii_grid_font"); }

lSharedPtr<lSprite> PuzzleSprite(const char* name) { return PixelSprite("puzzles", name); }

} // namespace

QLFitwordWidget::QLFitwordWidget() {
    QLSound::ForceRandomMusicChange();
    m_state = STATE_READY;
    ResetScan();
    InitIntro();

    m_gridFont = GridFont();
    m_gridFont->SetPixelSpacingReduction(1, 0);
    m_gridFont->SetScale(1.0f);
    m_gridFont->SetColour(kBlack);
    m_titleFont = QLResourceManager::GetFont("wii_font_30", "wii_font_30");
    m_buttonFont = GridFont();
    m_buttonFont->SetColour(kWhite);
    m_buttonFont->SetScale(1.0f);
    m_font = GridFont();
    m_font->SetColour(kWhite);
    m_font->SetScale(1.0f);
    // The list's own face, the grid font but for a J and a Q kept above the baseline, so that
    // they leave a clear row above the entry twelve pixels below; the grid font on a disc
    // without it.
    m_clueFont = QLResourceManager::GetFont("wii_list_font", "wii_list_font");
    if (!m_clueFont->HasSprite()) m_clueFont = GridFont();
    m_clueFont->SetColour(kWhite);
    m_clueFont->SetScale(1.0f);
    m_playerFont = QLResourceManager::GetFont("wii_grid_font_halo", "wii_grid_font_halo");
    m_haloFont = QLResourceManager::GetFont("wii_grid_font_halo", "wii_grid_font_halo");
    m_haloFont->SetScale(1.0f);
    m_listFont = QLResourceManager::GetFont("wii_list_font_halo", "wii_list_font_halo");
    m_listFont->SetScale(1.0f);

    const float displayWidth = (float)lSpriteManager::GetDisplayWidth();
    const float displayHeight = (float)lSpriteManager::GetDisplayHeight();
    m_spriteCell = PuzzleSprite("fw_grid_cell");
    m_menu = PuzzleSprite("Generic_BG_Buttons");
    Place(m_menu, 80.0f, displayHeight - Height(m_menu));
    m_hint = PuzzleSprite("Generic_BG_Buttons");
    Place(m_hint, 80.0f + Width(m_hint) + 10.0f, displayHeight - Height(m_hint));
    m_bgWordlist = PuzzleSprite("FW_BG_Clue_BG");
    Place(m_bgWordlist, displayWidth - Width(m_bgWordlist), 45.0f);
    m_bgGrid = PuzzleSprite("FW_BG_Grid_BG");
    Place(m_bgGrid, 35.0f, 0.0f);
    m_statusTab = StatusTab(m_bgWordlist);
    m_mouseSprite = lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank("ptr"), "ptr"));

    m_fitword = new QLFitword;
    m_state = STATE_INTRO;
}

QLFitwordWidget::~QLFitwordWidget() {
    lLogFmt("~QLFitwordWidget()\n");
    *m_alive = false;
    delete m_fitword;
    m_fitword = nullptr;
}

void QLFitwordWidget::ResetButtonTracker() { mouseState = -1; }

void QLFitwordWidget::Reset() {
    lLogFmt("RRRREEEEESSSSEEEEEETTTT\n");
    if (m_state != STATE_INTRO) m_state = STATE_READY;
    ResetScan();
}

void QLFitwordWidget::ResetScan() {
    m_fScanTime = 0.0f;
    m_fScanLength = 1.0f;
    m_fPostScanTime = 0.0f;
    m_fPostScanLength = 2.0f;
    m_scanCurrentCol = 0;
    m_scanGrid.Empty(0);
    m_wiiRemoveWord = -1;
}

void QLFitwordWidget::InitIntro() {
    QLIntroPanelInit(m_introContinueButtonSprite, m_introHelpButtonSprite, m_introContinueButtonHot,
                     m_introHelpButtonHot);
    m_state = STATE_INTRO;
    m_bDebounce = true;
    m_bDown = false;
}

int QLFitwordWidget::GetScanMark(int cell) const {
    if (m_state != STATE_SCAN || cell < 0 || cell >= m_scanGrid.Size()) return SCAN_NONE;
    return m_scanGrid(cell);
}

float QLFitwordWidget::GetGridLeft() const {
    return X(m_bgGrid) + (Width(m_bgGrid) - (float)m_fitword->GetNumCols() * m_fitword->GetGridScaleX()) * 0.5f;
}

// The drawn top. The pointer uses it too, so that a press lands on the cell drawn under it.
float QLFitwordWidget::GetGridTop() const {
    return kGridDrop + (Height(m_bgGrid) - (float)m_fitword->GetNumRows() * m_fitword->GetGridScaleY()) * 0.5f;
}

bool QLFitwordWidget::AnyHintsLeft() const {
    const int* hints = m_fitword->GetHintsLeft();
    return hints[0] > 0 || hints[1] > 0 || hints[2] > 0;
}

// ---- The tick ----------------------------------------------------------------------------------

void QLFitwordWidget::Tick(float dt) {
    if (m_fitword->GetState() != 1) return;
    const int mode = m_fitword->GetGameMode();
    if (QLHeadToHeadHeld(mode)) return;
    QLSound::PlayRandomInGameMusic();
    if (m_state == STATE_INTRO) {
        TickIntro(dt);
        return;
    }
    if (m_wordList.Size() == 0) lLogFmt("Init word / grid list\n");
    if (m_state == STATE_SCAN) {
        TickScan(dt);
        return;
    }

    const std::shared_ptr<bool> alive = m_alive;
    if (m_fitword->IsGridFull() && !m_fitword->IsClashes() && dt != 0.0f) {
        if (mode == QL_GAMEMODE_HEADTOHEAD) {
            if (m_fitword->CheckWin()) {
                m_fitword->SetState(4);
                lLogFmt("GAMEOVERSIGNAL\n");
                m_fitword->GameOverSignal();
                if (!*alive) return;
            }
        } else {
            lLogFmt("DoScan\n");
            StartScan();
        }
    }

    if (m_state == STATE_CLASH) {
        if (m_clashTimer >= kClashClear) {
            if (m_fitword->IsClashes()) m_fitword->ClearClashes();
            m_clashTimer += dt;
            if (m_clashTimer >= kClashEnd) {
                m_state = STATE_PLACED;
                m_clashTimer = 0.0f;
            }
        } else {
            m_clashTimer += dt;
        }
    } else if (m_fitword->IsClashes()) {
        lLogFmt("CLASH\n");
        m_state = STATE_CLASH;
        m_clashTimer = 0.0f;
    }

    m_fitword->Tick(dt);
    if (!*alive) return;

    if (ButtonADown()) mouseState = (mouseState == 1 || mouseState == 2) ? 2 : 1;
    else mouseState = (mouseState == 1 || mouseState == 2) ? 3 : -1;
    const bool press = mouseState == 1;
    const int x = PointerPixelX();
    const int y = PointerPixelY();

    if (m_state == STATE_READY) m_state = STATE_NEW_PICK;
    switch (m_state) {
    case STATE_NEW_PICK:
        // The new pick starts with the next tick.
        m_fitword->SelectWord(-1);
        m_state = STATE_CHOOSING;
        break;
    case STATE_CHOOSING: TickChoosing(x, y, press); break;
    case STATE_CARRYING: TickCarrying(x, y, press); break;
    case STATE_PLACED: m_state = STATE_NEW_PICK; break;
    default: break;
    }
    if (!*alive) return;
    TickButtons(x, y, press);
}

void QLFitwordWidget::StartScan() {
    lLogFmt("SCAN\n");
    m_bWaitAfterScan = false;
    m_state = STATE_SCAN;
    m_fScanTime = m_fScanLength;
    m_scanCurrentCol = -1;
    const int cells = m_fitword->GetNumCols() * m_fitword->GetNumRows();
    m_scanGrid.SetSize(cells);
    for (int c = 0; c < cells; ++c) m_scanGrid(c) = SCAN_NONE;
    m_fitword->SelectWord(-1);
}

bool QLFitwordWidget::WordUnderPointer(int i, int x, int y) const {
    const word& entry = m_wordList(i);
    return entry.y <= y && y <= entry.y + entry.h && entry.x < x && x < entry.x + entry.w;
}

void QLFitwordWidget::PressWord(int i, int sel) {
    if (i != sel) {
        QLSound::PlaySoundEffect(QL_SFX_GAME_SELECT_CELL_OK);
        return;
    }
    if (!m_fitword->IsWordUsed(i)) {
        m_state = STATE_CARRYING;
        QLSound::PlaySoundEffect(QL_SFX_GAME_PICK_WORD_OK);
        return;
    }
    if (m_fitword->IsWordLocked(i)) return;
    // A placed word is armed by a first press and taken off by a second.
    if (m_wiiRemoveWord != i) {
        m_wiiRemoveWord = i;
        return;
    }
    if (m_fitword->RemoveWordFromGrid(i)) m_fitword->RemoveUsedWord(i);
    QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_REMOVE);
    m_wiiRemoveWord = -1;
}

void QLFitwordWidget::TickChoosing(int x, int y, bool press) {
    const int sel = m_fitword->GetSelectedWord();
    m_fitword->HighlightPossiblePos();
    m_mouseOverWord = -1;
    for (int i = 0; i < m_fitword->GetNumWords() && i < m_wordList.Size(); ++i) {
        if (m_fitword->IsWordLocked(i) || !WordUnderPointer(i, x, y)) continue;
        m_mouseOverWord = i;
        m_fitword->SelectWord(i);
        m_fitword->HighlightPossiblePos();
        if (press) PressWord(i, sel);
    }
    if (m_mouseOverWord == -1) {
        m_fitword->SelectWord(-1);
        m_fitword->HighlightPossiblePos();
    }
}

void QLFitwordWidget::TickCarrying(int x, int y, bool press) {
    const int cols = m_fitword->GetNumCols(), rows = m_fitword->GetNumRows();
    const float scaleX = m_fitword->GetGridScaleX(), scaleY = m_fitword->GetGridScaleY();
    const float left = GetGridLeft(), top = GetGridTop();
    const float gridW = (float)cols * scaleX, gridH = (float)rows * scaleY;

    m_mouseOverWord = -1;
    for (int i = 0; i < m_fitword->GetNumWords() && i < m_wordList.Size(); ++i) {
        if (WordUnderPointer(i, x, y)) {
            m_mouseOverWord = i;
            break;
        }
    }
    m_fitword->HighlightPossiblePos();
    if (!press) return;

    if (left <= (float)x && (float)x < left + gridW && top <= (float)y && (float)y < top + gridH) {
        int column = (int)(((float)x - left) / scaleX), row = (int)(((float)y - top) / scaleY);
        column = column < 0 ? 0 : column >= cols ? cols - 1 : column;
        row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
        m_fitword->SetSelectedIndex(column + row * cols);
        if (m_fitword->GetSelectedIndex() < 0 || m_fitword->GetSelectedIndex() >= cols * rows) m_fitword->SetSelectedIndex(0);
        if (m_fitword->GetSelectedWord() < 0) return;
        const std::shared_ptr<bool> alive = m_alive;
        bool placed = m_fitword->PlaceWord(m_fitword->GetSelectedIndex(), DIR_NONE, false);
        if (!*alive) return;
        if (!placed) placed = m_fitword->PlaceWord(m_fitword->GetSelectedIndex(), DIR_NONE, false);
        if (!*alive) return;
        if (placed) m_state = STATE_PLACED;
        return;
    }

    // A press elsewhere: on the list it picks, arms or removes as when choosing.
    const int sel = m_fitword->GetSelectedWord();
    for (int i = 0; i < m_fitword->GetNumWords() && i < m_wordList.Size(); ++i) {
        if (m_fitword->IsWordLocked(i) || !WordUnderPointer(i, x, y)) continue;
        m_fitword->SelectWord(i);
        m_fitword->HighlightPossiblePos();
        PressWord(i, sel);
    }
}

void QLFitwordWidget::TickButtons(int x, int y, bool press) {
    if (!press) return;
    const std::shared_ptr<bool> alive = m_alive;
    if (Hit(m_menu, (float)x, (float)y)) {
        QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
        MenuSignal();
        if (!*alive) return;
    }
    if (AnyHintsLeft() && Hit(m_hint, (float)x, (float)y) && !m_fitword->IsClashes()) {
        QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
        HintSignal();
        if (!*alive) return;
        m_state = STATE_NEW_PICK;
    }
}

// ---- The completion scan -----------------------------------------------------------------------

void QLFitwordWidget::MarkColumn(int col) {
    const int cols = m_fitword->GetNumCols(), rows = m_fitword->GetNumRows();
    const bool fastAndFun = m_fitword->GetGameMode() == QL_GAMEMODE_FASTANDFUN;
    for (int row = 0; row < rows; ++row) {
        const int c = col + row * cols;
        unsigned char mark;
        if (fastAndFun) {
            const char letter = m_fitword->GetLetter(c);
            mark = letter == m_fitword->GetUserLetter(c) || letter == ' ' ? SCAN_LIT : SCAN_WRONG;
        } else {
            mark = m_fitword->IsSpelloutCell(c) ? SCAN_SPELLOUT : SCAN_LIT;
        }
        m_scanGrid(c) = mark;
    }
}

void QLFitwordWidget::TickScan(float dt) {
    const int cols = m_fitword->GetNumCols(), rows = m_fitword->GetNumRows();
    auto swap = [this](unsigned char from, unsigned char to) {
        for (int c = 0; c < m_scanGrid.Size(); ++c)
            if (m_scanGrid(c) == from) m_scanGrid(c) = to;
    };

    if (m_fScanTime > 0.0f) {
        m_fScanTime -= dt;
        QLSound::PlaySoundEffect(QL_SFX_GAME_SCANNING_GRID);
        if (m_fScanTime <= 0.0f) {
            m_fScanTime = 0.0f;
            swap(SCAN_LIT, SCAN_NONE);
            m_fPostScanFlashTime = kPostScanFlash;
            m_fFlashTime = kFlashBeat;
            return;
        }
        const int c = (int)((m_fScanLength - m_fScanTime) * (1.0f / m_fScanLength + (float)cols));
        if (c <= m_scanCurrentCol) return;
        if (m_scanCurrentCol >= 0)
            for (int row = 0; row < rows; ++row) {
                unsigned char& mark = m_scanGrid(m_scanCurrentCol + row * cols);
                if (mark == SCAN_LIT) mark = SCAN_NONE;
            }
        if (c >= cols) return;
        // One column a tick at most, however far the sweep has run ahead.
        ++m_scanCurrentCol;
        MarkColumn(m_scanCurrentCol);
        return;
    }
    if (m_fPostScanFlashTime > 0.0f) {
        m_fPostScanFlashTime -= dt;
        if (m_fPostScanFlashTime <= 0.0f) {
            m_fPostScanFlashTime = 0.0f;
            m_fPostScanTime = m_bWaitAfterScan ? kLongWait : m_fPostScanLength;
            swap(SCAN_SPELLOUT_OFF, SCAN_SPELLOUT);
            return;
        }
        if (m_fFlashTime > 0.0f) {
            m_fFlashTime -= dt;
            if (m_fFlashTime <= 0.0f) {
                m_fFlashTime = kFlashBeat;
                return;
            }
            for (int c = 0; c < m_scanGrid.Size(); ++c) {
                if (m_scanGrid(c) == SCAN_SPELLOUT) m_scanGrid(c) = SCAN_SPELLOUT_OFF;
                else if (m_scanGrid(c) == SCAN_SPELLOUT_OFF) m_scanGrid(c) = SCAN_SPELLOUT;
            }
        }
        return;
    }
    if (m_fPostScanTime > 0.0f) {
        m_fPostScanTime -= dt;
        if (m_fPostScanTime <= 0.0f) {
            m_fPostScanTime = 0.0f;
            Verdict();
        }
    }
}

// A right grid ends the game. A wrong one goes back to play: in Fast and Fun without its wrong
// letters, otherwise without the placed words that are wrong, so that the grid is open again.
void QLFitwordWidget::Verdict() {
    if (m_fitword->GetGameMode() == QL_GAMEMODE_FASTANDFUN) {
        bool wrong = false;
        for (int c = 0; c < m_scanGrid.Size(); ++c) wrong = wrong || m_scanGrid(c) == SCAN_LIT || m_scanGrid(c) == SCAN_WRONG;
        if (wrong) {
            m_state = STATE_NEW_PICK;
            m_fitword->RemoveErrors();
        }
    } else if (!m_fitword->CheckWin()) {
        const int cols = m_fitword->GetNumCols();
        for (int i = 0; i < m_fitword->GetNumWords(); ++i) {
            if (!m_fitword->IsWordUsed(i) || m_fitword->IsWordLocked(i)) continue;
            bool wrong = !m_fitword->CheckWord(i);
            for (int c = 0; c < cols * m_fitword->GetNumRows() && !wrong; ++c) {
                const QLFitword::Cell& cell = m_fitword->GetCell(c);
                wrong = (cell.wordIndexA == i || cell.wordIndexD == i) && cell.userLetter != cell.letter;
            }
            if (wrong && m_fitword->RemoveWordFromGrid(i)) m_fitword->RemoveUsedWord(i);
        }
    }
    if (m_fitword->CheckWin()) {
        QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_CORRECT);
        m_fitword->SetState(4);
        lLogFmt("GAMEOVERSIGNAL\n");
        m_fitword->GameOverSignal();
        return;
    }
    QLSound::PlaySoundEffect(QL_SFX_GAME_ENTRY_INCORRECT);
    m_state = STATE_NEW_PICK;
}

// ---- The intro ---------------------------------------------------------------------------------

void QLFitwordWidget::TickIntro(float) {
    bool release = false;
    if (ButtonADown()) {
        if (!m_bDebounce) {
            m_bDown = true;
            m_bDebounce = true;
        }
    } else {
        if (m_bDown) {
            m_bDown = false;
            release = true;
        }
        if (m_bDebounce && !release) m_bDebounce = false;
    }
    const QLIntroAction action = QLIntroPanelTick(m_introContinueButtonSprite, m_introHelpButtonSprite,
                                                  m_introContinueButtonHot, m_introHelpButtonHot, PointerPixelX(),
                                                  PointerPixelY(), release);
    if (action == QLIntroAction::Continue) m_state = STATE_READY;
    if (action == QLIntroAction::Help) HelpSignal();
}

// ---- Layout ------------------------------------------------------------------------------------

bool QLFitwordListLayout::Start(int length) {
    if (length == m_lastLen) return false;
    ++m_groups;
    m_lastLen = length;
    if (length > 8) {
        m_y = m_rowBottom + 6;
        m_rowTop = m_y;
        m_x = 0;
        m_rowBottom = m_right = m_inRow = 0;
    } else if ((m_groups < 4 && length < 6) || m_inRow == 0) {
        m_x = m_right + 12;
        m_y = m_rowTop;
        ++m_inRow;
        m_right = 0;
    } else {
        m_y = m_rowBottom + 12;
        m_rowTop = m_y;
        m_x = 0;
        m_rowBottom = m_right = m_inRow = 0;
    }
    m_y += m_lineHeight;
    return true;
}

void QLFitwordListLayout::Placed(int width) {
    m_y += m_lineHeight;
    if (m_y > m_rowBottom) m_rowBottom = m_y;
    if (m_x + width > m_right) m_right = m_x + width;
}

void QLFitwordWidget::InitWordList() {
    m_wordList.Empty(0);
    m_wordHeaderList.Empty(0);
    const int base = m_fitword->GetTitle()[0] == 0 ? 52 : 72;
    QLFitwordListLayout layout(kLineHeight);
    for (int i = 0; i < m_fitword->GetNumWords(); ++i) {
        const char* text = m_fitword->GetWord(i);
        const int len = (int)strlen(text);
        if (layout.Start(len)) {
            word heading = {kListX + layout.X(), base + layout.HeadingY(), 0, 0, kListColour, lString()};
            heading.str.Format("%d.", len);
            m_wordHeaderList.Push(heading);
        }
        word entry = {kListX + layout.X(), base + layout.Y(), 0, 0, kListColour, lString(text)};
        m_font->GetStringBound(entry.w, entry.h, text);
        entry.h = kLineHeight;
        m_wordList.Push(entry);
        layout.Placed(entry.w);
    }
}

// The slots of the words; entries of equal length then change places at random. Nothing drawn or
// pressed reads the list, but its 2,000 draws move the game's generator on.
void QLFitwordWidget::InitGridList() {
    m_gridLineList.Empty(0);
    const int count = m_fitword->GetNumWords();
    const int cols = m_fitword->GetNumCols();
    for (int i = 0; i < count; ++i) {
        const char* text = m_fitword->GetWord(i);
        const int s = m_fitword->GetWordStart(i);
        gridline line;
        line.x1 = s % cols;
        line.y1 = s / cols;
        line.len = (int)strlen(text);
        line.x2 = m_fitword->IsWordDown(i) ? line.x1 : line.x1 + line.len;
        line.y2 = m_fitword->IsWordDown(i) ? line.y1 + line.len : line.y1;
        line.init = true;
        m_gridLineList.Push(line);
    }
    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    for (int pass = 0; pass < 1000; ++pass) {
        const int a = (int)((double)count / 4294967296.0 * (double)random.randU32());
        const int b = (int)((double)count / 4294967296.0 * (double)random.randU32());
        if (a == b || m_gridLineList(a).len != m_gridLineList(b).len) continue;
        const gridline kept = m_gridLineList(a);
        m_gridLineList(a) = m_gridLineList(b);
        m_gridLineList(b) = kept;
    }
    for (int i = 0; i < count; ++i) lLogFmt("%d : %d\n", i, m_fitword->GetWordStart(i));
}

// ---- Drawing -----------------------------------------------------------------------------------

namespace {

void TextSize(lFont* font, const char* text, int& w, int& h) {
    w = h = 0;
    font->GetStringBound(w, h, text);
}

// A caption over a button: centred across it, 5 pixels below its top.
void PrintOnButton(lFont* font, const lSharedPtr<lSprite>& button, const char* text) {
    int w, h;
    TextSize(font, text, w, h);
    font->Print((int)(X(button) + (Width(button) - (float)w) * 0.5f), (int)Y(button) + 5, text, 0, 0.0f);
}

} // namespace

void QLFitwordWidget::Render() {
    if (m_state == STATE_INTRO) {
        RenderIntro();
        return;
    }
    m_font->SetFixedCharWidth(0);
    RenderWordList();

    const char* title = m_fitword->GetTitle();
    if (strlen(title) >= 2) {
        m_font->SetColour(kBlack);
        m_font->SetFixedCharWidth(0);
        int w, h;
        TextSize(m_font.Get(), title, w, h);
        m_font->Print((int)(X(m_bgWordlist) + Width(m_bgWordlist) * 0.5f - (float)(w / 2)), 50, title, 0, 0.0f);
    }
    RenderGrid();
    Draw(m_statusTab);
    RenderStatus();

    m_font->SetColour(kWhite);
    const int selected = m_fitword->GetSelectedWord();
    if (selected != -1 && (m_state == STATE_CARRYING || m_state == STATE_PLACED)) {
        const char* text = m_fitword->GetWord(selected);
        int w, h;
        TextSize(m_font.Get(), text, w, h);
        lFont* font = m_haloFont->HasSprite() ? m_haloFont.Get() : m_font.Get();
        font->SetColour(kWhite);
        font->Print((int)(X(m_bgWordlist) + Width(m_bgWordlist) * 0.5f - (float)(w / 2)),
                    (int)(Y(m_bgWordlist) + Height(m_bgWordlist) + (float)h), text, 0, 0.0f);
    }
    if (AnyHintsLeft()) {
        Draw(m_hint);
        PrintOnButton(m_buttonFont.Get(), m_hint, lText::Text(TEXT_HINT_BUTTON));
    }
    Draw(m_menu);
    PrintOnButton(m_buttonFont.Get(), m_menu, lText::Text(TEXT_MENU_BUTTON));
    RenderPointer();
}

void QLFitwordWidget::RenderStatus() {
    lFont* font = m_font.Get();
    const int displayWidth = lSpriteManager::GetDisplayWidth();
    const int mode = m_fitword->GetGameMode();
    QLProfile* profile = QLProfileManager::GetActiveProfile();
    if (mode != QL_GAMEMODE_HEADTOHEAD) {
        font->SetFixedCharWidth(0);
        font->SetColour(kBlack);
        lString label(lText::Text(TEXT_WORDS));
        label += ":";
        lString count;
        count.Format("%s %d/%d", label.CStr(), m_fitword->GetNumWordsUsed(), m_fitword->GetNumWords());
        font->Print(51, 16, count.CStr(), 0, 0.0f);
        float seconds = m_fitword->GetTime();
        if ((mode == QL_GAMEMODE_QUICKBLAST || mode == QL_GAMEMODE_FASTANDFUN) && profile) seconds = profile->m_hackTimer;
        const int t = QLClockDisplaySeconds(seconds);
        lString clock;
        clock.Format("%02d:%02d:%02d", t / 3600, t % 3600 / 60, t % 60);
        font->Print(displayWidth - 120, 16, clock.CStr(), 0, 0.0f);
        return;
    }
    if (!profile) return;
    const QLHeadToHeadData* h2h = profile->GetHeadToHeadData();
    const char* names[2] = {h2h->m_player1Name, h2h->m_player2Name};
    const int lives[2] = {h2h->m_player1Lives, h2h->m_player2Lives};
    const int times[2] = {h2h->m_player1Time, h2h->m_player2Time};
    for (int p = 0; p < 2; ++p) {
        lString line;
        if (h2h->m_sprintMode) line.Format("%s: %d", names[p], lives[p]);
        else line.Format("%s: %d:%.2d", names[p], times[p] / 60, times[p] % 60);
        const bool active = (p == 0) == h2h->m_player1Active;
        lFont* lineFont = QLPlayerLineFont(active, m_playerFont, m_font).Get();
        lineFont->SetColour(active ? kYellow : kBlack);
        int w, h;
        TextSize(lineFont, line.CStr(), w, h);
        lineFont->Print(displayWidth - w - 40, p == 0 ? 2 : h + 2, line.CStr(), 0, 0.0f);
    }
}

void QLFitwordWidget::RenderWordList() {
    Draw(m_bgWordlist);
    lFont* font = m_clueFont.Get();
    font->SetColour(kHeadingColour);
    font->SetShadow(true, kBlack);
    for (int k = 0; k < m_wordHeaderList.Size(); ++k) PrintListEntry(m_wordHeaderList(k));

    const int selected = m_fitword->GetSelectedWord();
    for (int i = 0; i < m_wordList.Size() && i < m_fitword->GetNumWords(); ++i) {
        const bool placed = m_fitword->IsWordUsed(i), hot = i == m_mouseOverWord;
        if (i == selected && m_state == STATE_CARRYING) {
            font->SetColour(kYellow);
        } else if (i == selected || (!placed && hot)) {
            font->SetColour(kHeadingColour);
            font->SetShadow(true, kBlack);
        } else if (!placed) {
            font->SetColour(kBlack);
        } else {
            font->SetColour(hot ? kPlacedHotColour : kWhite);
        }
        if (m_fitword->IsWordLocked(i)) {
            font->SetColour(kLockedColour);
            font->SetShadow(true, kLockedShadow);
        }
        PrintListEntry(m_wordList(i));
    }
    font->SetColour(kBlack);
}

// An entry of the list in the colour and shadow m_clueFont has now: a light one with the list's
// haloed face, a black one plain (a halo under black only thickens it). The haloed face takes no
// drop shadow, which would only thicken its halo into the entry below; its line box ends where
// the plain font's does, so both stand on one baseline.
void QLFitwordWidget::PrintListEntry(const word& entry) {
    lFont* font = m_clueFont.Get();
    if (font->GetColour() != kBlack && m_listFont->HasSprite()) {
        m_listFont->SetColour(font->GetColour(), true);
        m_listFont->Print(entry.x, entry.y + font->m_maxHeight - m_listFont->m_maxHeight, entry.str.CStr(), 0, 0.0f);
        return;
    }
    font->Print(entry.x, entry.y, entry.str.CStr(), 0, 0.0f);
}

void QLFitwordWidget::RenderGrid() {
    const int cols = m_fitword->GetNumCols(), rows = m_fitword->GetNumRows();
    const float scaleX = m_fitword->GetGridScaleX(), scaleY = m_fitword->GetGridScaleY();
    const float left = GetGridLeft(), top = GetGridTop();
    Draw(m_bgGrid);
    lFont* font = m_gridFont.Get();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int c = col + row * cols;
            const char shown = m_fitword->GetUserLetter(c);
            const bool clash = m_state == STATE_CLASH && m_fitword->IsClash(c);
            unsigned int colour = shown != ' ' ? kCellFilled : kCellEmpty;
            if (clash) colour = kCellEmpty;
            if (m_fitword->IsHighlight(c)) colour = kCellHighlight;
            else if (m_fitword->IsReveal(c)) colour = kCellReveal;
            else if (m_fitword->IsCellLocked(c)) colour = kCellLocked;
            if (m_state == STATE_SCAN) {
                const int mark = GetScanMark(c);
                colour = mark == SCAN_LIT ? kScanLit : mark == SCAN_WRONG ? kScanWrong : mark == SCAN_SPELLOUT ? kScanSpellout : kCellEmpty;
            }
            const float cellX = left + (float)col * scaleX, cellY = top + (float)row * scaleY;
            if (m_fitword->GetLetter(c) != ' ' && m_spriteCell.Get()) {
                m_spriteCell->SetColour(colour);
                m_spriteCell->SetPosition(cellX, cellY);
                m_spriteCell->Render();
            }
            if (shown == ' ') continue;
            const char text[2] = {shown, 0};
            if (clash && m_clashTimer <= kClashFadeStart) {
                font->SetColour(kClashRed, true);
            } else if (clash) {
                float fade = 255.0f * (m_clashTimer - kClashFadeStart);
                fade = fade < 0.0f ? 0.0f : fade > 255.0f ? 255.0f : fade;
                const unsigned int a = (unsigned int)(int)fade;
                font->SetColour(0xFFFF0000u | a << 8 | a, true);
            } else {
                font->SetColour(kBlack);
            }
            int w, h;
            TextSize(font, text, w, h);
            font->Print((int)(cellX + scaleX * 0.5f - (float)(w / 2) - 1.0f), (int)(cellY + (scaleY - (float)h - 2.0f) * 0.5f),
                        text, 0, 0.0f);
        }
    }
}

void QLFitwordWidget::RenderIntro() {
    m_titleFont->SetColour(kWhite);
    const char* title = lText::Text(TEXT_INTRO_TITLE);
    int w, h;
    TextSize(m_titleFont.Get(), title, w, h);
    m_titleFont->Print(lSpriteManager::GetDisplayWidth() / 2 - w / 2, 24, title, 0, 0.0f);

    const struct {
        const lSharedPtr<lSprite>& sprite;
        bool hot;
        int text;
    } buttons[2] = {
        {m_introContinueButtonSprite, m_introContinueButtonHot, TEXT_CONTINUE},
        {m_introHelpButtonSprite, m_introHelpButtonHot, TEXT_HELP},
    };
    for (const auto& button : buttons) {
        const unsigned int colour = button.hot ? kYellow : kWhite;
        m_font->SetColour(colour);
        Tint(button.sprite, colour);
        Draw(button.sprite);
        if (!button.sprite.Get()) continue;
        const char* text = lText::Text(button.text);
        TextSize(m_font.Get(), text, w, h);
        m_font->Print((int)(X(button.sprite) + Width(button.sprite) * 0.5f) - w / 2,
                      (int)(Y(button.sprite) + Height(button.sprite) * 0.5f) - h / 2, text, 0, 0.0f);
    }
    RenderPointer();
}

void QLFitwordWidget::RenderPointer() {
    if (!m_mouseSprite.Get()) return;
    m_mouseSprite->SetPosition((float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
    m_mouseSprite->Render();
}

} // namespace Tarko_lib
