/*
 * Runs an anagram puzzle: the letters of a word are dealt onto a circle and the player picks them
 * into a row. SetString builds one key per letter and Play opens the input and the clock; from
 * then on Tick drives the game and Render draws its state. A confirmed full row, or the clock
 * running out, starts a scan that CheckStep walks one position at a time. A wrong row returns to
 * play, a right one shows a message, and a time out has RevealStep spell the word. Both endings
 * reach state 4 and raise GameOverSignal once.
 */
#include "qlanagram.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlprofile.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLAnagram, "QLAnagram");

namespace {

using namespace qlsprite;

// The pointer button, carried from tick to tick: -1 up, 1 pressed this tick, 2 held, 3 released
// this tick. Shared: one anagram runs at a time.
int mouseState = -1;

enum SoundEffect {
    SFX_BACK = 0,
    SFX_RIGHT = 2,
    SFX_WRONG = 17,
    SFX_REMOVE = 18,
    SFX_SCAN = 23,
    SFX_PICK = 26,
    SFX_TIME_UP = 34,
    SFX_TIME_TICK = 35,
};

enum TextId {
    TEXT_TIME_LEFT = 290,
    TEXT_MENU = 292,
    TEXT_CONFIRM = 299,
    TEXT_RIGHT = 380,
    TEXT_TIME_UP = 516,
};

constexpr u32 kWhite = 0xFFFFFFFF;
// A circle key whose letter already stands in the row; it still takes clicks, and a second one
// takes the letter back.
constexpr u32 kPlacedKey = 0xFF646464;
// Row cell colours during the check: the next cell to be judged, then right or wrong for those
// already judged.
constexpr u32 kUnderTest = 0xFFFF8000;
constexpr u32 kRight = 0xFF00FF00;
constexpr u32 kWrong = 0xFFFF0000;
// How long the right-answer message, or the word revealed after a time out, stands before the game
// ends.
constexpr float kEndWait = 5.0f;

float DisplayWidth() { return (float)lSpriteManager::GetDisplayWidth(); }
float DisplayHeight() { return (float)lSpriteManager::GetDisplayHeight(); }

} // namespace

QLAnagram::QLAnagram() {
    Clear();
    m_font = QLResourceManager::GetFont("wii_font_30", "wii_font_30");
    m_gridFont = QLResourceManager::GetFont("keyboard", "wii_keyboard");
    m_gridFont->SetScale(1.0f);
    m_buttonFont = QLResourceManager::GetFont("font14b", "quorlin14b");
    m_buttonFont->SetColour(kWhite, false);
    m_buttonFont->SetScale(1.0f);

    m_confirm = PixelSprite("puzzles", "cw_confirm_box ");
    m_cell = PixelSprite("fe", "fe_keyboard_key_01");
    m_menu = PixelSprite("puzzles", "Generic_BG_Button_96");
    m_mouseSprite = lSharedPtr<lSprite>(lSprite::Create(QLResourceManager::GetSpriteBank("ptr"), "ptr"));
    m_bgLetters = PixelSprite("puzzles", "SO_BG_letter");
    m_bgWord = PixelSprite("puzzles", "SO_BG_word");

    const float w = DisplayWidth(), h = DisplayHeight();
    // Centred, with its top two and a half box heights above the bottom edge: a 40 pixel box on a
    // 480 pixel display lies at y 380.
    Place(m_confirm, (w - Width(m_confirm)) * 0.5f, h - 2.5f * Height(m_confirm));
    Place(m_menu, 80.0f, h - Height(m_menu));
    Place(m_bgLetters, w - Width(m_bgLetters), 140.0f);
    Place(m_bgWord, X(m_bgWord), 55.0f);
}

QLAnagram::~QLAnagram() { lLogFmt("~QLAnagram()\n"); }

// Must come before each SetString, which appends its keys but deals positions from index 0 and so
// needs an empty list.
void QLAnagram::Clear() {
    m_cursorPos = 0;
    m_maxLength = 0;
    m_timer = kTimeLimit;
    m_sectimer = 0.0f;
    m_answerTimer = kEndWait;
    m_scanTimer = 0.0f;
    m_scanLength = 0.2f;
    m_scanCellIndex = 0;
    m_bScanning = false;
    m_bComplete = false;
    memset(m_string, 0, sizeof m_string);
    memset(m_bWrong, 0, sizeof m_bWrong);
    m_keys.Empty(0);
    m_state = 0;
    m_bGameOverRaised = false;
}

// Key i holds letter i of the word throughout; only its place on the circle is random. RevealStep
// relies on that when it puts key i at position i. A null text counts as an empty word.
void QLAnagram::SetString(const char* text) {
    if (!text) text = "";
    lLogFmt("QLAnagram::SetString (  %s )\n", text);
    // The word comes from the disc: only as much as the buffer and the position marks hold.
    const size_t length = strnlen(text, kMaxLength);
    // At full length the terminator goes to index kMaxLength, so the buffer needs one byte more
    // than that. The pool below and the log line in Play are sized by the same limit.
    memcpy(m_string, text, length);
    m_string[length] = 0;
    m_maxLength = (int)length;

    const int first = m_keys.Add(m_maxLength);
    for (int i = 0; i < m_maxLength; ++i) {
        QLKey& key = m_keys(first + i);
        key.letter = m_string[i];
        key.used = false;
        key.order = -1;
        key.w = Width(m_cell);
        key.h = Height(m_cell);
        key.x = key.y = 0.0f;
    }
    // An empty word has no slots to deal, and the division below needs a length above 0.
    if (m_maxLength == 0) return;

    const int cx = (int)(DisplayWidth() * 0.5f), cy = (int)(DisplayHeight() * 0.5f);
    const float step = kAngleStep / (float)m_maxLength;
    // The slots of the circle, dealt out to the keys in a random order.
    int pool[kMaxLength];
    for (int i = 0; i < m_maxLength; ++i) pool[i] = i;
    int left = m_maxLength;
    lmRandomMersenneTwister& random = QLProfile::GetRandomGen();
    for (int i = 0; i < m_maxLength; ++i) {
        // Draws without replacement, so no two keys share a slot. With pool 0 1 2 3 and r = 1 the
        // key gets slot 1, two entries move down, and the next draw is from 0 2 3.
        const int r = random.rand() % left;
        const int slot = pool[r];
        memmove(&pool[r], &pool[r + 1], sizeof(int) * (size_t)(left - r - 1));
        --left;
        QLKey& key = m_keys(i);
        // The point on the circle becomes the key's top-left corner, not its centre, cut to whole
        // pixels.
        key.x = (float)(int)((float)cx + kRadius * cosf(step * (float)slot));
        key.y = (float)(int)((float)cy + kRadius * sinf(step * (float)slot));
    }
}

// The circle as dealt goes to the log, letter and key corner by letter: a scripted player reads
// where each letter landed from there.
void QLAnagram::Play() {
    m_state = 1;
    char line[64 + kMaxLength * 16] = "Anagram on screen:";
    size_t at = strlen(line);
    // snprintf returns the length it wanted to write, so after a cut-off entry at may pass the end
    // of the buffer; the loop test stops there before the remaining size can wrap around.
    for (int i = 0; i < m_keys.Size() && at < sizeof line; ++i)
        at += (size_t)snprintf(line + at, sizeof line - at, " %c %d,%d", m_keys(i).letter, (int)m_keys(i).x, (int)m_keys(i).y);
    lLogFmt("%s\n", line);
}

// Centres the whole row, filled or not: five cells of 40 pixels on a 640 pixel display start at
// 220.
float QLAnagram::RowLeft() const { return (DisplayWidth() - (float)m_maxLength * Width(m_cell)) * 0.5f; }

// Call it only for a used key. The orders of the used keys run from 0 to m_cursorPos - 1 without
// gaps, and this keeps them so: taking order 1 out of 0 1 2 3 turns 2 into 1 and 3 into 2, and the
// next pick gets 3.
void QLAnagram::RemoveKey(int index) {
    QLKey& key = m_keys(index);
    const int old = key.order;
    key.used = false;
    key.order = -1;
    --m_cursorPos;
    for (int i = 0; i < m_keys.Size(); ++i)
        if (m_keys(i).used && m_keys(i).order > old) --m_keys(i).order;
}

// One press changes at most one key. A hit on the circle toggles the key, while a hit on its row
// cell can only take it back; edges count as inside, so on a shared edge the earlier key wins.
bool QLAnagram::MouseHit(float x, float y, bool) {
    const int cellWidth = (int)Width(m_cell);
    const int rowLeft = (int)RowLeft();
    for (int i = 0; i < m_keys.Size(); ++i) {
        QLKey& key = m_keys(i);
        if (key.x <= x && x <= key.x + key.w && key.y <= y && y <= key.y + key.h) {
            if (!key.used) {
                key.used = true;
                key.order = m_cursorPos++;
                lLogFmt("Keyboard button clicked : %c\n", key.letter);
                QLSound::PlaySoundEffect(SFX_PICK);
            } else {
                RemoveKey(i);
                QLSound::PlaySoundEffect(SFX_REMOVE);
            }
            return true;
        }
        if (!key.used) continue;
        const float left = (float)(rowLeft + cellWidth * key.order);
        const float right = (float)(rowLeft + cellWidth * (key.order + 1));
        if (left <= x && x <= right && kRowHitTop <= y && y <= kRowHitTop + (float)cellWidth) {
            RemoveKey(i);
            QLSound::PlaySoundEffect(SFX_REMOVE);
            lLogFmt("Keyboard button clicked : %c\n", key.letter);
            return true;
        }
    }
    return false;
}

// True means the slots have just run, and Tick then returns without touching a member again. The
// flag is set before the signal so that a nested call cannot raise it twice.
bool QLAnagram::RaiseGameOver() {
    if (m_bGameOverRaised) return false;
    m_bGameOverRaised = true;
    GameOverSignal();
    return true;
}

// Leaves m_cursorPos alone; a caller that goes back to play must zero it, or the next letter
// picked would land past its proper place.
void QLAnagram::UnplaceAll() {
    for (int i = 0; i < m_keys.Size(); ++i) {
        m_keys(i).used = false;
        m_keys(i).order = -1;
    }
    memset(m_bWrong, 0, sizeof m_bWrong);
}

// Judges one position per call and the whole row on the call after the last, so five letters take
// six calls.
void QLAnagram::CheckStep() {
    const int p = m_scanCellIndex;
    if (p < m_maxLength) {
        lLogFmt("Scanning...\n");
        if (m_keys(p).order != -1) {
            // Compares letters, not keys, so either key of a repeated letter fits. Despite its
            // name, m_bWrong[p] is true when position p is right.
            for (int i = 0; i < m_keys.Size(); ++i)
                if (m_keys(i).order == p && m_keys(i).letter == m_string[p]) m_bWrong[p] = true;
        }
        QLSound::PlaySoundEffect(SFX_SCAN);
        m_scanCellIndex = p + 1;
        return;
    }
    lLogFmt("Scan complete\n");
    bool allRight = true;
    for (int i = 0; i < m_maxLength; ++i) allRight = allRight && m_bWrong[i];
    // A time out ends the game whatever the row holds; even a fully right row then takes the
    // time-out branch.
    if (allRight || m_timer <= 0.0f) {
        m_scanCellIndex = -1;
        m_bScanning = false;
        if (m_timer > 0.0f) {
            m_scanTimer = kEndWait;
            lLogFmt("Completed Anagram - Correct word\n");
        } else {
            lLogFmt("Completed Anagram - Ran out of time\n");
            // With the index at -1, this gives one step of empty row before the first letter is
            // revealed.
            m_scanTimer = m_scanLength;
            UnplaceAll();
        }
        QLSound::PlaySoundEffect(SFX_RIGHT);
        m_bComplete = true;
        return;
    }
    lLogFmt("Incorrect Anagram");
    QLSound::PlaySoundEffect(SFX_WRONG);
    m_cursorPos = 0;
    UnplaceAll();
    m_bScanning = false;
    m_scanCellIndex = -1;
}

// A word of n letters takes n + 2 calls: one from -1 to 0, one for each letter, and one that
// zeroes m_scanTimer, which lets Tick start the end wait.
void QLAnagram::RevealStep() {
    const int i = m_scanCellIndex;
    if (i >= 0 && i < m_maxLength) {
        lLogFmt("Scanning letter %d\n", i);
        m_keys(i).used = true;
        m_keys(i).order = i;
        QLSound::PlaySoundEffect(SFX_SCAN);
        m_scanCellIndex = i + 1;
    } else if (i <= -1) {
        m_scanCellIndex = i + 1;
    } else {
        m_scanTimer = 0.0f;
        m_scanCellIndex = -1;
    }
}

// The finished game and the scan each return early, so neither runs the clock, reads the button or
// checks the music.
void QLAnagram::Tick(float delta) {
    if (m_bComplete) {
        if (m_timer > 0.0f) {
            // A right answer: the message stands for the end wait.
            if (m_scanTimer > 0.0f) m_scanTimer -= delta;
            if (m_scanTimer <= 0.0f) {
                m_state = 4;
                if (RaiseGameOver()) return;
            }
            return;
        }
        // Time out: the word is revealed letter by letter, then stands for the end wait.
        if (m_scanTimer > 0.0f) {
            m_scanTimer -= kScanStep;
            if (m_scanTimer <= 0.0f) {
                m_scanTimer = m_scanLength;
                RevealStep();
            }
        }
        if (m_scanTimer <= 0.0f) {
            if (m_answerTimer > 0.0f) m_answerTimer -= delta;
            if (m_answerTimer <= 0.0f) {
                m_state = 4;
                if (RaiseGameOver()) return;
            }
        }
        return;
    }
    if (m_bScanning) {
        // A fixed amount per tick rather than delta, so the pace of the scan follows the tick
        // rate.
        if (m_scanTimer > 0.0f) m_scanTimer -= kScanStep;
        if (m_scanTimer <= 0.0f) {
            m_scanTimer = m_scanLength;
            CheckStep();
        }
        return;
    }

    const int whole = (int)m_timer;
    // Covers timer values from just under 11 down to 1. Adding 1 to m_sectimer, instead of setting
    // it, carries the overshoot along and keeps the sounds a second apart on average.
    if (whole > 0 && whole <= 10) {
        if (m_sectimer <= 0.0f) {
            QLSound::PlaySoundEffect(SFX_TIME_TICK);
            m_sectimer += 1.0f;
        }
        m_sectimer -= delta;
    }
    // Fires as soon as the timer drops below 1, when the clock already shows zero. Setting it to 0
    // matters, because CheckStep, Tick and Render tell a time out from a right answer by its sign.
    if (whole <= 0 && !m_bScanning) {
        // The check runs on whatever the row holds, and ends as a time out.
        m_timer = 0.0f;
        m_bScanning = true;
        m_scanTimer = m_scanLength;
        m_scanCellIndex = 0;
        QLSound::PlaySoundEffect(SFX_TIME_UP);
    }
    // Tracks 1 to 3 are left playing; anything else is replaced by track 1.
    const int music = QLSound::GetMusicPlayingIdx();
    if (music < 1 || music > 3) {
        lLogFmt("Playing In-Game music\n");
        QLSound::StopMusic();
        QLSound::PlayMusic(1);
    }
    if (QLProfile::CheatKeyPressed()) {
        lLogFmt("Debug: Completing anagram game\n");
        m_state = 4;
        if (RaiseGameOver()) return;
    }

    // Without lInput the button reads as up. Ticks that returned earlier left mouseState
    // unchanged, so an A still held since the confirm press reads as 2 after the scan, not as a
    // new press.
    const bool down = lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f;
    if (down) mouseState = (mouseState == 1 || mouseState == 2) ? 2 : 1;
    else mouseState = (mouseState == 1 || mouseState == 2) ? 3 : -1;
    lUIMouse::Tick(delta);
    const float px = (float)PointerPixelX(), py = (float)PointerPixelY();

    if (m_state == 1) {
        m_timer -= delta;
        if (mouseState == 1) {
            MouseHit(px, py, false);
            // Accepted only once every letter is placed, the same test by which Render shows the
            // box.
            if (Hit(m_confirm, px, py) && m_cursorPos >= m_maxLength) {
                m_bScanning = true;
                m_scanTimer = m_scanLength;
                m_scanCellIndex = 0;
            }
            if (Hit(m_menu, px, py)) {
                QLSound::PlaySoundEffect(SFX_BACK);
                GamePauseSignal();
                return;
            }
        }
    }
    if (m_state == 4) RaiseGameOver();
}

void QLAnagram::PrintCentred(const lSharedPtr<lFont>& font, const char* text, float left, float top, float width,
                             float height) {
    int w = 0, h = 0;
    font->GetStringBound(w, h, text);
    font->Print((int)(left + width * 0.5f - (float)w / 2.0f), (int)(top + height * 0.5f - (float)h / 2.0f), text, 0,
                0.0f);
}

void QLAnagram::Render() {
    for (const lSharedPtr<lFont>* font : {&m_font, &m_gridFont}) {
        (*font)->SetFixedCharWidth(0);
        (*font)->SetScale(1.0f);
        (*font)->SetColour(kWhite, false);
    }
    const float displayWidth = DisplayWidth(), displayHeight = DisplayHeight();

    if (m_bComplete) {
        const char* text = lText::Text(m_timer > 0.0f ? TEXT_RIGHT : TEXT_TIME_UP);
        int w = 0, h = 0;
        m_font->GetStringBound(w, h, text);
        m_font->Print((int)(X(m_bgLetters) + Width(m_bgLetters) * 0.5f - (float)w / 2.0f),
                      (int)(displayHeight * 0.5f - (float)h / 2.0f), text, 0, 0.0f);
    }
    Draw(m_bgLetters);
    Draw(m_bgWord);

    char letter[2] = {0, 0};
    if (!m_bComplete) {
        for (int i = 0; i < m_keys.Size(); ++i) {
            const QLKey& key = m_keys(i);
            Place(m_cell, key.x, key.y);
            Tint(m_cell, key.used ? kPlacedKey : kWhite);
            Draw(m_cell);
            letter[0] = key.letter;
            PrintCentred(m_gridFont, letter, key.x, key.y, key.w, key.h);
        }
    }

    const float rowLeft = RowLeft();
    for (int k = 0; k < m_keys.Size(); ++k) {
        u32 colour = kWhite;
        if (m_bScanning) {
            // CheckStep moves the index on after judging, so the cells below it have their verdict
            // and the one at it is next.
            if (k == m_scanCellIndex) colour = kUnderTest;
            else if (k < m_scanCellIndex) colour = m_bWrong[k] ? kRight : kWrong;
        } else if (m_bComplete && k <= m_scanCellIndex) {
            // Seen only during the time-out reveal: the index is -1 after a right answer and again
            // once the reveal ends, which turns the row white.
            colour = kRight;
        }
        Place(m_cell, rowLeft + (float)k * m_keys(k).w, kRowTop);
        Tint(m_cell, colour);
        Draw(m_cell);
    }
    for (int i = 0; i < m_keys.Size(); ++i) {
        const QLKey& key = m_keys(i);
        if (!key.used) continue;
        letter[0] = key.letter;
        PrintCentred(m_gridFont, letter, rowLeft + (float)key.order * key.w, kRowTop, key.w, key.h);
    }

    if (!(m_bComplete && m_timer <= 0.0f)) {
        char label[160];
        snprintf(label, sizeof label, "%s:", lText::Text(TEXT_TIME_LEFT));
        m_font->Print(10, 17, label, 0, 0.0f);
        const int t = (int)m_timer;
        char clock[32];
        // Hours, minutes and seconds: 125 gives 00:02:05.
        snprintf(clock, sizeof clock, "%02d:%02d:%02d", t / 3600, (t % 3600) / 60, t % 60);
        int w = 0, h = 0;
        m_font->GetStringBound(w, h, clock);
        m_font->Print((int)displayWidth - w - 10, 17, clock, 0, 0.0f);
    }

    if (m_cursorPos >= m_maxLength && !m_bComplete) {
        Draw(m_confirm);
        m_buttonFont->SetColour(kWhite, false);
        PrintCentred(m_buttonFont, lText::Text(TEXT_CONFIRM), X(m_confirm), Y(m_confirm), Width(m_confirm),
                     Height(m_confirm));
    }

    Draw(m_menu);
    m_buttonFont->SetColour(kWhite, false);
    {
        const char* text = lText::Text(TEXT_MENU);
        int w = 0, h = 0;
        m_buttonFont->GetStringBound(w, h, text);
        m_buttonFont->Print((int)(X(m_menu) + Width(m_menu) * 0.5f - (float)w / 2.0f), (int)(Y(m_menu) + 5.0f), text,
                            0, 0.0f);
    }

    // Drawn last, so that the pointer lies over everything else.
    if (m_mouseSprite.Get()) {
        m_mouseSprite->SetPosition((float)lUIMouse::GetIntX(), (float)lUIMouse::GetIntY());
        m_mouseSprite->Render();
    }
}

} // namespace Tarko_lib
