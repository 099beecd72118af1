// The list menu: its state, the pointer and A handling of Tick, and its drawing.
#include "qlmenuwidget.h"

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qllayoutdump.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tui.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLMenuWidget, "QLMenuWidget");

namespace {

// Menu indices and text ids of the pages the widget lays out or draws in their own way.
constexpr int kMainRootIdx = 20;
constexpr int kOptionsPageIdx = 26;
constexpr int kLanguageConfirmIdx = 31;
// The text id of the language question's page. FirstRowY and Render use the same number as the y
// of its first row.
constexpr int kLanguageConfirmText = 130;
// The range is inclusive at both ends. Help text on these pages is drawn on a panel and does not
// depend on the help button being shown.
constexpr int kFirstSpecialIdx = 48;  // the hint screen and the help pages
constexpr int kLastSpecialIdx = 73;
constexpr int kHelpButtonText = 348;
constexpr int kConfirmText1 = 132, kConfirmText2 = 133;

constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kYellow = 0xFFFFFF00;
constexpr u32 kGrey = 0xFF808080;

// A missing sprite (a disc without it) is neither drawn nor hit and measures 0.
lSharedPtr<lSprite> MakeSprite(const char* bank, const char* name) {
    return lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank(bank), name));
}
using namespace qlsprite;

int DisplayWidth() { return lSpriteManager::GetDisplayWidth(); }
int DisplayHeight() { return lSpriteManager::GetDisplayHeight(); }

int ChildCount(const lMenuNode* node) { return node ? node->m_childList.Size() : 0; }

// The highlighted child of a page, or null when its index is outside the list.
lMenuNode* HighlightedChild(const lMenuNode* node) {
    if (!node || node->m_currentChild < 0 || node->m_currentChild >= node->m_childList.Size()) return nullptr;
    return node->m_childList(node->m_currentChild);
}

void PlayEffect(bool on, int id) {
    if (on) QLSound::PlaySoundEffect(id);
}

void Print(lFont* font, int x, int y, const char* text) { font->Print(x, y, text, 0, 0.0f); }

} // namespace

// Loads the fonts and sprites. The two boxes get their place and colour here because Layout does
// not touch them. The closing Debounce keeps a button still held from the previous screen from
// acting on this menu.
QLMenuWidget::QLMenuWidget() {
    m_titleFont = QLResourceManager::GetFont("wii_font_30", "wii_font_30");
    m_helpFont = QLResourceManager::GetFont("wii_font_12", "wii_font_12");
    m_font = QLResourceManager::GetFont("wii_font_12", "wii_font_12");
    m_font->SetPixelSpacingReduction(1, 0);
    m_button = MakeSprite("fe", "wii_fe_button_270");
    m_back = MakeSprite("fe", "wii_fe_back_arrow");
    m_help = MakeSprite("fe", "wii_fe_help");
    m_leftArrow = MakeSprite("fe", "wii_fe_arrow_left");
    m_rightArrow = MakeSprite("fe", "wii_fe_arrow_right");
    m_upArrow = MakeSprite("fe", "wii_fe_arrow_up");
    m_downArrow = MakeSprite("fe", "wii_fe_arrow_down");
    m_mouseSprite = MakeSprite("ptr", "ptr");
    m_volumeSprite = MakeSprite("fe", "wii_fe_volume_block");
    m_infoBox = MakeSprite("fe", "wii_fe_box_256");
    Place(m_infoBox, 347.0f, 137.0f);
    Tint(m_infoBox, kYellow);
    m_helpBox = MakeSprite("fe", "wii_fe_box_296");
    Place(m_helpBox, 330.0f, 151.0f);
    Tint(m_helpBox, kYellow);
    m_bottom = DisplayHeight();
    Debounce();
}

QLMenuWidget::~QLMenuWidget() {}

// Makes Tick ignore A until the present press has ended.
void QLMenuWidget::Debounce() { m_bDebounce = true; }

// Switches normal row text and help text between black and white; the highlight and title colours
// are left alone.
void QLMenuWidget::SetSudokuMode(bool on) {
    m_textNormalColour = on ? 0xFF000000 : kWhite;
    m_helpColour = on ? 0xFF000000 : kWhite;
}

void QLMenuWidget::SetHintRemainText(const lString& text) {
    if (&text != &m_hintRemainText) m_hintRemainText = text;
}

// ---- Disabled rows -----------------------------------------------------------------------------

void QLMenuWidget::DisableItem(int menuIdx) {
    // The item is recorded in the list even when the current tree has no such node, so that Tick
    // and Render skip it if it turns up later. The check before the push keeps it from being
    // listed twice.
    if (lMenuNode* node = m_menu.GetNodeById(menuIdx)) {
        lLogFmt("disable item %d\n", menuIdx);
        node->m_bHide = true;
    } else {
        lLogFmt("Unable to hide disabled item %d\n", menuIdx);
    }
    if (!IsItemDisabled(menuIdx)) m_disabledItems.Push(menuIdx);
}

// Undoes both halves of DisableItem: the entry in the list and the node's hide flag.
void QLMenuWidget::EnableItem(int menuIdx) {
    m_disabledItems.RemoveElement(menuIdx);
    if (lMenuNode* node = m_menu.GetNodeById(menuIdx)) {
        lLogFmt("unhide disabled item %d\n", menuIdx);
        node->m_bHide = false;
    } else {
        lLogFmt("Unable to unhide disabled item %d\n", menuIdx);
    }
}

// The flags must be cleared before the list is emptied, since the list is the only record of which
// nodes were hidden.
void QLMenuWidget::EnableAllItems() {
    for (int i = 0; i < m_disabledItems.Size(); ++i) {
        if (lMenuNode* node = m_menu.GetNodeById(m_disabledItems(i)))
            node->m_bHide = false;
        else
            lLogFmt("Unable to unhide disabled item %d\n", m_disabledItems(i));
    }
    m_disabledItems.SetSize(0);
}

int QLMenuWidget::IsItemDisabled(int menuIdx) const {
    for (int i = 0; i < m_disabledItems.Size(); ++i)
        if (m_disabledItems(i) == menuIdx) return 1;
    return 0;
}

// ---- Layout ------------------------------------------------------------------------------------

void QLMenuWidget::Layout() {
    // Tick and Render both begin with this, so hits are tested against the places where things are
    // drawn.
    const int w = DisplayWidth(), h = DisplayHeight();
    const float backW = Width(m_back), backH = Height(m_back);
    Place(m_back, 20.0f, (float)h - backH - 20.0f);
    Place(m_help, (float)w - backW - 20.0f, (float)h - backH - 20.0f);
    m_titlePosY = 24;
    m_top = 0;
    m_bottom = h;
    // Button height plus 10: a button 40 high puts rows 50 apart.
    m_spacing = (int)(5.0 + Height(m_button)) + 5;
}

// While a chosen leaf is current, its parent counts as the shown page. A leaf without a parent is
// returned as it is.
lMenuNode* QLMenuWidget::ShownPage() const {
    lMenuNode* node = m_menu.GetCurrentNode();
    return node && ChildCount(node) == 0 && node->m_parent ? node->m_parent : node;
}

// In this mode the rows are centred on the display and their arrows lie on the button.
bool QLMenuWidget::ButtonScrollMode() const {
    const lMenuNode* node = ShownPage();
    return m_buttonScroll || (node && node->m_menuIdx == kOptionsPageIdx);
}

int QLMenuWidget::FirstRowY() const {
    const lMenuNode* node = ShownPage();
    // The question's text stands above the rows here, so they start at a fixed height instead of
    // being centred.
    if (node && node->m_scriptId == kLanguageConfirmText) return kLanguageConfirmText;
    // Centres the rows vertically: four rows 50 apart on a display 480 high start at 140. Disabled
    // rows are still counted, though they take no space when the rows are laid out.
    return ((m_bottom - m_top) - m_spacing * ChildCount(node)) / 2;
}

// Moves the one shared button sprite, and the arrows if needed, to the given row. The caller must
// test or draw them before placing the next row.
void QLMenuWidget::PlaceRow(lMenuNode* row, int y, bool highlighted) {
    const lMenuNode* node = ShownPage();
    const int w = DisplayWidth(), half = w / 2;
    const float bw = Width(m_button), bh = Height(m_button);
    const bool scroll = ButtonScrollMode();
    // Three layouts: centred, centred but a quarter of the height lower, or centred in the left
    // half. On a display 640 wide a button 270 wide starts at 185 in the first two and at 25 in
    // the last.
    if (scroll)
        Place(m_button, ((float)w - bw) * 0.5f, (float)y);
    else if (node && node->m_menuIdx == kLanguageConfirmIdx)
        Place(m_button, ((float)w - bw) * 0.5f, (float)(y + DisplayHeight() / 4));
    else
        Place(m_button, ((float)half - bw) * 0.5f, (float)y);

    // With one state or none there is nothing to step through, so no arrows are placed.
    if (row->m_numStates <= 1) return;
    if (scroll) {
        const float bx = X(m_button), by = Y(m_button);
        Place(m_leftArrow, bx + 4.0f, by + (bh - Height(m_leftArrow)) * 0.5f);
        Place(m_rightArrow, bx + bw - Width(m_rightArrow) - 4.0f, by + (bh - Height(m_rightArrow)) * 0.5f);
    } else if (highlighted) {
        // These arrows stand above and below the help box in the right half. There is one pair for
        // the page, so it serves the highlighted row.
        const float boxY = Y(m_helpBox), boxH = Height(m_helpBox);
        Place(m_upArrow, (float)half + ((float)half - Width(m_upArrow)) * 0.5f, boxY - Height(m_upArrow) - 4.0f);
        Place(m_downArrow, (float)half + ((float)half - Width(m_downArrow)) * 0.5f, boxY + boxH + 4.0f);
    }
}

// ---- Tick --------------------------------------------------------------------------------------

void QLMenuWidget::ArrowHandling(int i, bool down, bool released, lMenuAction action, int sound, bool soundCondition) {
    // Pointing at an arrow highlights its row. A press then records the row, and the action
    // follows on release if the pointer is still on that row.
    lMenuNode* node = m_menu.GetCurrentNode();
    if (m_sound && node->m_currentChild != i) QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION);
    node->m_currentChild = i;
    // down is the raw button, while m_bDown below is the state after debouncing.
    if (!down && !released) return;  // hovering
    if (m_bDown) {
        if (m_itemDown == -1) {
            m_prevItemDown = i;
            m_itemDown = i;
        }
        return;
    }
    // Pressing on row 2 and releasing on row 3 does nothing, because m_itemDown is still 2. At the
    // end of the range the sound is withheld, but the action is still sent.
    if (released && m_itemDown == i && m_prevItemDown == i) {
        if (m_sound && soundCondition) QLSound::PlaySoundEffect(sound);
        m_menu.DoAction(action);
    }
}

void QLMenuWidget::RowHandling(int i, lMenuNode* row, bool pressed, bool down, bool released) {
    // pressed is true just in the tick the press begins, so this records that the press started on
    // the row's button. A press dragged in from elsewhere sets m_itemDown but not this index, and
    // therefore selects nothing on release.
    if (m_mouseDownIndex == -1 && m_bDown && pressed) m_mouseDownIndex = i;
    lMenuNode* node = m_menu.GetCurrentNode();
    if (m_sound && node->m_currentChild != i) QLSound::PlaySoundEffect(QL_SFX_FE_CHANGE_SELECTION);
    node->m_currentChild = i;
    if (!down && !released) return;
    if (m_bDown) {
        if (m_itemDown == -1) {
            m_prevItemDown = i;
            m_itemDown = i;
        }
        return;
    }
    // Rows with two or more states are changed by their arrows, so a click on their button does
    // not select them.
    if (released && m_itemDown == i && m_prevItemDown == i && row->m_numStates < 2 && m_mouseDownIndex == i) {
        PlayEffect(m_sound, QL_SFX_FE_CONFIRM_SELECTION);
        m_menu.DoAction(L_MENU_SELECT);
    }
}

void QLMenuWidget::Tick(float) {
    // The front-end music plays while a list menu is up.
    if (QLSound::GetMusicPlayingIdx() != QL_MUSIC_TITLE) {
        QLSound::StopMusic();
        QLSound::PlayMusic(QL_MUSIC_TITLE);
    }
    Layout();
    const int w = DisplayWidth(), h = DisplayHeight();
    // The pointer comes as a fraction of the display: 0.5 on a width of 640 gives pixel 320.
    const int mx = (int)((float)w * lUIMouse::GetX()), my = (int)((float)h * lUIMouse::GetY());

    // A: edges, and the debounce that hides a press held from before.
    const bool down = lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f;
    // Both edges last for a single tick.
    bool pressed = false, released = false;
    if (!down) {
        if (m_bDown) released = true;
        m_bDown = false;
    } else if (!m_bDown) {
        m_bDown = true;
        pressed = true;
        // Reset when a press begins and not when it ends, because the release still has to be
        // compared with the row pressed.
        m_itemDown = -1;
    }
    // While the old press is held, m_bDown is forced back to false. Letting go in a later tick
    // then finds no press to end, and no release is reported.
    if (m_bDebounce) {
        if (released || !m_bDown)
            m_bDebounce = false;
        else
            m_bDown = false;
    }

    lMenuNode* node = m_menu.GetCurrentNode();
    if (node && ChildCount(node) == 0) {
        // A leaf was entered: the owner hears it every tick until it moves the menu.
        SignalSelect(node->m_menuIdx);
    } else if (node) {
        // Rows, top to bottom; the first one the pointer is on takes the tick.
        int y = FirstRowY();
        // A handled row ends the loop with a break. That matters because the action may have moved
        // the menu to another page.
        for (int i = 0; i < ChildCount(node); ++i) {
            lMenuNode* row = node->m_childList(i);
            // Skipped before y advances, so the rows below close up. Render does the same.
            if (IsItemDisabled(row->m_menuIdx)) {
                // Forgetting the node makes the reports at the end treat the next highlight as a
                // change.
                if (m_highlightedNode == row) m_highlightedNode = nullptr;
                continue;
            }
            // Read before the handlers run, since they move the highlight to the row under the
            // pointer.
            const bool highlighted = node->m_currentChild == i;
            PlaceRow(row, y, highlighted);
            if (row->m_numStates > 1) {
                const bool scroll = ButtonScrollMode();
                // Arrows are tested before the button because in scroll mode they lie on top of
                // it.
                if (scroll ? Hit(m_leftArrow, mx, my) : highlighted && Hit(m_upArrow, mx, my)) {
                    ArrowHandling(i, down, released, L_MENU_DECREASE, QL_SFX_FE_LEFT_ARROW, row->m_currentState > 0);
                    break;
                }
                if (scroll ? Hit(m_rightArrow, mx, my) : highlighted && Hit(m_downArrow, mx, my)) {
                    ArrowHandling(i, down, released, L_MENU_INCREASE, QL_SFX_FE_RIGHT_ARROW,
                                  row->m_currentState < row->m_numStates - 1);
                    break;
                }
            }
            if (Hit(m_button, mx, my)) {
                RowHandling(i, row, pressed, down, released);
                break;
            }
            // The pointer is not on this row, so a press begun here no longer selects it, even if
            // the pointer comes back before the release.
            if (m_mouseDownIndex == i) m_mouseDownIndex = -1;
            // Volume rows need 24 more pixels for their label above the bars. Render advances by
            // the same amount, or clicks would miss the drawn rows.
            y += m_spacing + (row->m_bVolumeBars ? 24 : 0);
        }

        // Back: up a page, or out through the owner on a root when that is allowed.
        if (node->m_parent || m_bAllowBackAtRoot) {
            if (Hit(m_back, mx, my)) {
                Tint(m_back, kYellow);
                if (!down && !released) {
                    // hovering
                } else if (m_bDown) {
                    // As with the rows, the press has to begin on the button for its release to
                    // count.
                    if (pressed) m_bBackClick = true;
                    // -2 stands for the back button, a value no row index can have.
                    if (m_itemDown == -1) m_itemDown = -2;
                } else if (released && m_itemDown == -2 && m_bBackClick) {
                    PlayEffect(m_sound, QL_SFX_FE_BACK);
                    lMenuNode* current = m_menu.GetCurrentNode();
                    if (current && current->m_parent)
                        m_menu.DoAction(L_MENU_BACK);
                    else
                        SignalBack();
                    m_itemDown = -1;
                }
            } else {
                // Leaving the button cancels the click and frees m_itemDown for another target.
                m_bBackClick = false;
                Tint(m_back, kWhite);
                if (m_itemDown == -2) m_itemDown = -1;
            }
        }
    }

    // Handled outside the page branches, so help can also be reached while a leaf is current.
    if (m_bShowHelp) {
        if (Hit(m_help, mx, my)) {
            if (m_bDown && pressed) m_bHelpClick = true;
            Tint(m_help, kYellow);
            if (released && m_bHelpClick) {
                PlayEffect(m_sound, QL_SFX_FE_CONFIRM_SELECTION);
                SignalHelp();
            }
        } else {
            m_bHelpClick = false;
            Tint(m_help, kWhite);
        }
    }

    // Reports: the state of a row with states, then the highlight, each when it changed. A slot
    // or an action may have moved the menu, so the page is read again.
    lMenuNode* highlighted = HighlightedChild(m_menu.GetCurrentNode());
    if (highlighted && highlighted->m_numStates > 0) {
        // Arriving on a row with states reports its state once even if unchanged, which gives the
        // owner the starting value.
        if (highlighted != m_highlightedNode || highlighted->m_currentState != m_lastState) {
            // Kept in a local because the slot may change the row's state; such a change then
            // differs from m_lastState and is reported at the next tick.
            const int state = highlighted->m_currentState;
            SignalStateChange(highlighted->m_menuIdx, state);
            m_lastState = state;
        }
    } else {
        m_lastState = -1;
    }
    if (highlighted != m_highlightedNode) {
        // Stored before the signal, so the same highlight is not reported again next tick.
        m_highlightedNode = highlighted;
        if (highlighted) SignalHighlight(highlighted->m_menuIdx);
    }

    // Cleared last, because RowHandling still needs the index in the tick of the release.
    if (!m_bDown) m_mouseDownIndex = -1;
}

// ---- Render ------------------------------------------------------------------------------------

void QLMenuWidget::Render() {
    Layout();
    const int w = DisplayWidth(), h = DisplayHeight();
    const int half = w / 2;
    // A leaf just entered has nothing to show until its owner acts on it, at the next tick: the
    // page it was chosen from stays up meanwhile, so that the choice never flashes an empty page
    // between the menu and what the choice opens.
    lMenuNode* node = ShownPage();
    const bool live = node == m_menu.GetCurrentNode();  // rows and back take input

    if (m_bShowHelp) {
        const char* s = lText::Text(kHelpButtonText);
        int tw = 0, th = 0;
        m_font->GetStringBound(tw, th, s);
        m_font->SetColour(m_textNormalColour, false);
        Print(m_font.Get(), (int)(X(m_help) + (Width(m_help) - (float)tw) * 0.5f),
              (int)(Y(m_help) + (Height(m_help) - (float)th) * 0.5f), s);
        Draw(m_help);
        QLLayoutDump::Component("help", X(m_help), Y(m_help), Width(m_help), Height(m_help), kHelpButtonText, true, true, s);
    }

    if (m_backdropBox) lSpriteManager::DrawRect2(20, 0, (unsigned)(w - 40), 512, 0xB4FFFFFF);

    const bool scroll = ButtonScrollMode();
    // Stays true while arrows are drawn on the row itself; printing help on the right switches to
    // the up and down arrows.
    bool rowArrows = true;
    bool boxHelp = false;
    const bool special = node && node->m_menuIdx >= kFirstSpecialIdx && node->m_menuIdx <= kLastSpecialIdx;

    if (node && node->m_menuIdx == kMainRootIdx) Draw(m_infoBox);

    // The highlighted row's help: at the bottom, or on the right (on a panel on special pages).
    lMenuNode* hl = HighlightedChild(node);
    if (node && node->m_menuIdx != kLanguageConfirmIdx && hl) {
        // A help id of -1 means no help, and the empty text fails the test below.
        const char* s = hl->m_helpId == -1 ? "" : lText::Text(hl->m_helpId);
        if (s[0] != '\0' && (m_bShowHelp || special) && !IsItemDisabled(hl->m_menuIdx)) {
            int tw = 0, th = 0;
            if (scroll) {
                const lString t = SplitText(m_helpFont.Get(), lString(s), 0.5f);
                m_helpFont->GetStringBound(tw, th, t.CStr());
                m_helpFont->SetColour(m_helpColour, false);
                // Placed by its lower edge, 30 pixels above the bottom, so longer text grows
                // upwards.
                Print(m_helpFont.Get(), (w - tw) / 2, h - 30 - th, t.CStr());
            } else {
                boxHelp = true;
                if (special) {
                    Draw(m_helpBox);
                } else {
                    const char* name = lText::Text(hl->m_scriptId);
                    m_helpFont->SetColour(m_helpColour, false);
                    m_helpFont->GetStringBound(tw, th, name);
                    // Three quarters of the width is the middle of the right half.
                    Print(m_helpFont.Get(), (int)(0.75f * (float)w - (float)(tw / 2)), h / 2 - 100, name);
                }
                const lString t = SplitText(m_helpFont.Get(), lString(s), special ? 0.43f : 0.38f);
                m_helpFont->GetStringBound(tw, th, t.CStr());
                m_helpFont->SetColour(m_helpColour, false);
                Print(m_helpFont.Get(), half + (half - tw) / 2, (h - th) / 2, t.CStr());
                rowArrows = false;
            }
        }
    }

    if (ChildCount(node) > 0 && m_hintRemainText.Size() > 0) {
        const lString t = SplitText(m_helpFont.Get(), m_hintRemainText, 0.6f);
        int tw = 0, th = 0;
        m_helpFont->GetStringBound(tw, th, t.CStr());
        m_helpFont->SetColour(m_helpColour, false);
        // Centred in the right half, with the lower edge 79 pixels below mid-height: at 319 on a
        // display 480 high.
        Print(m_helpFont.Get(), half + w / 4 - tw / 2, h / 2 - th + 79, t.CStr());
    }

    if (ChildCount(node) > 0) {
        const char* title = lText::Text(node->m_scriptId);
        int tw = 0, th = 0;
        m_titleFont->GetStringBound(tw, th, title);
        m_titleFont->SetColour(m_titleColour, false);
        Print(m_titleFont.Get(), (w - tw) / 2, m_titlePosY, title);

        // From here on y must advance exactly as in Tick.
        int y = FirstRowY();
        if (node->m_scriptId == kLanguageConfirmText) {
            m_font->SetColour(m_helpColour, false);
            m_font->PrintCenterX(70, SplitText(m_font.Get(), lString(lText::Text(kConfirmText1)), 0.9f).CStr());
            m_font->PrintCenterX(150, SplitText(m_font.Get(), lString(lText::Text(kConfirmText2)), 0.9f).CStr());
            y = kLanguageConfirmText;
        }
        const bool confirmPage = node->m_menuIdx == kLanguageConfirmIdx;
        for (int i = 0; i < ChildCount(node); ++i) {
            lMenuNode* row = node->m_childList(i);
            if (row->m_bHide || IsItemDisabled(row->m_menuIdx)) continue;
            const bool highlighted = node->m_currentChild == i;

            lString label;
            if (row->m_bVolumeBars) {
                label = lText::Text(row->m_scriptId);
                const float vw = Width(m_volumeSprite);
                // State 0 is silence with no block lit, so six states give five blocks; state 3
                // lights the first three.
                const int blocks = row->m_numStates - 1;
                for (int j = 0; j < blocks; ++j) {
                    Tint(m_volumeSprite, j < row->m_currentState ? kYellow : kGrey);
                    // With blocks 20 wide the step is 25 and five take 125, so on a width of 640
                    // they start at 257.
                    Place(m_volumeSprite,
                          (float)(int)((float)j * (5.0f + vw) + ((float)w - (float)blocks * (5.0f + vw)) * 0.5f),
                          (float)(y + 8));
                    Draw(m_volumeSprite);
                }
            } else if (row->m_numStates > 1) {
                // States count from 0 but are shown from 1: the first of three reads "(1/3)".
                label.Format("%s (%d/%d)", lText::Text(row->m_scriptId), row->m_currentState + 1, row->m_numStates);
            } else {
                label = lText::Text(row->m_scriptId);
            }

            m_font->SetColour(highlighted ? m_textHighlightColour : m_textNormalColour, false);
            Tint(m_button, highlighted ? m_buttonHighlightColour : m_buttonNormalColour);
            PlaceRow(row, y, highlighted);
            // The bars replace the button picture, but the button is still placed, because its
            // rectangle is what Tick tests and what the label is centred on.
            if (!row->m_bVolumeBars) Draw(m_button);
            const float bx = X(m_button), by = Y(m_button), bw = Width(m_button), bh = Height(m_button);

            if (row->m_numStates > 1) {
                if (!rowArrows) {
                    if (highlighted) {
                        // An arrow is drawn when there is a state left in its direction.
                        if (row->m_currentState > 0) Draw(m_upArrow);
                        if (row->m_currentState < row->m_numStates - 1) Draw(m_downArrow);
                    }
                } else {
                    // Outside scroll mode PlaceRow does not place these two, so they are put on
                    // the button here.
                    Place(m_leftArrow, bx + 4.0f, by + (bh - Height(m_leftArrow)) * 0.5f);
                    Place(m_rightArrow, bx + bw - Width(m_rightArrow) - 4.0f, by + (bh - Height(m_rightArrow)) * 0.5f);
                    Draw(m_leftArrow);
                    Draw(m_rightArrow);
                }
            }
            if (highlighted && boxHelp) {
                // The right arrow sprite is reused here, just outside the button, to point from
                // the row to its help.
                Place(m_rightArrow, bx + bw + 4.0f, by + (bh - Height(m_rightArrow)) * 0.5f);
                Draw(m_rightArrow);
            }

            int lw = 0, lh = 0;
            m_font->GetStringBound(lw, lh, label.CStr());
            // Moves a volume row's label up, clear of the bars drawn at y + 8.
            const float lift = row->m_bVolumeBars && scroll ? -24.0f : 0.0f;
            int lx, ly;
            if (scroll) {
                lx = (w - lw) / 2;
                ly = (int)((float)y + lift + (bh - (float)lh) * 0.5f);
            } else if (confirmPage) {
                lx = half - lw / 2;
                // Adds the same quarter of the height that PlaceRow adds to the button on this
                // page.
                ly = (int)((float)y + lift + (float)(h / 4) + (bh - (float)lh) * 0.5f);
            } else {
                lx = (half - lw) / 2;
                ly = (int)((float)y + lift + (bh - (float)lh) * 0.5f);
            }
            Print(m_font.Get(), lx, ly, label.CStr());
            QLLayoutDump::Component("row", bx, by, bw, bh, row->m_scriptId, live, true, label.CStr());

            if (row->m_bVolumeBars) y += 24;
            y += m_spacing;
        }

        if (node->m_parent || m_bAllowBackAtRoot) {
            Draw(m_back);
            QLLayoutDump::Component("back", X(m_back), Y(m_back), Width(m_back), Height(m_back), -1, live, true, "");
        }
    }

    // Drawn last so that the pointer lies over everything else.
    Place(m_mouseSprite, (float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
    Draw(m_mouseSprite);
}

} // namespace Tarko_lib
