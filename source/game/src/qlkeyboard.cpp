// The on-screen keyboard (see qlkeyboard.h).
#include "qlkeyboard.h"

#include <string.h>

#include "qllayoutdump.h"
#include "qlresourcemanager.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {

// InitKeys and HasLetterKey both compare the language with these numbers, and any other value gets
// the plain A to Z board.
constexpr int kGerman = 3;
constexpr int kSpanish = 4;

// The loops in InitKeys stop at each string's terminator. The lengths also give the German layout
// its index ranges, so adding a letter here moves every later key in the list.
constexpr char kRow1[] = "QWERTYUIOP";
constexpr char kRow2[] = "ASDFGHJKL";
constexpr char kRow3[] = "ZXCVBNM";
constexpr float kRow2Indent = 12.0f;
constexpr float kRow3Indent = 24.0f;
// The German rows sit further left to make room for the extra letters.
constexpr float kGermanRow2Shift = 7.0f;
constexpr float kGermanRow3Shift = 13.0f;

using namespace qlsprite;

lSharedPtr<lSprite> KeySprite(const char* name) { return PixelSprite("fe", name); }

} // namespace

// The sprites must exist before InitKeys runs, because key sizes and positions are computed from
// their measured width and height.
QLKeyboard::QLKeyboard(int language, bool spaceBar) : m_language(language), m_bSpaceBar(spaceBar) {
    memset(m_string, 0, sizeof m_string);
    memset(m_locked, 0, sizeof m_locked);
    m_key = KeySprite("fe_keyboard_key_01");
    m_arrowKey = KeySprite("fe_keyboard_key_02");
    m_spaceKey = KeySprite("fe_keyboard_key_03");
    InitKeys();
}

// The members release the keys, the font and the sprites.
QLKeyboard::~QLKeyboard() = default;

void QLKeyboard::SetLanguage(int language) {
    if (language == m_language) return;
    m_language = language;
    InitKeys();
}

void QLKeyboard::SetKeySpacing(int x, int y) {
    m_keySpacingX = x;
    m_keySpacingY = y;
    InitKeys();
}

// A null font is accepted: Render then draws the keys without letters.
void QLKeyboard::SetFont(lSharedPtr<lFont> font) {
    m_font = font;
    if (!m_font.Get()) return;
    m_font->SetFixedCharWidth(0);
    m_font->SetScale(1.0f);
    m_font->SetColour(0xFFFFFFFFu, false);
}

// Clamps n to 1..kMaxCells and blanks the first n cells. Since n may equal kMaxCells, m_string
// needs room for one more character, the terminator. Locks and cursor stay as they were; MouseHit
// brings the cursor back into range.
void QLKeyboard::SetMaxStringLength(int n) {
    if (n < 1) n = 1;
    if (n > kMaxCells) n = kMaxCells;
    m_maxLength = n;
    memset(m_string, ' ', (size_t)n);
    m_string[n] = '\0';
}

// Text longer than the row is cut off and null counts as empty. With a length of 5, "AB" is stored
// as "AB" followed by three spaces. Locked cells are overwritten too, so locks hold against typing
// but not against this call.
void QLKeyboard::SetString(const char* s) {
    const int length = m_maxLength > 0 ? m_maxLength : kMaxCells;
    int i = 0;
    if (s) {
        for (; i < length && s[i] != '\0'; ++i) m_string[i] = s[i];
    }
    // Trailing cells are empty cells, not string ends: backspace and typing treat them alike.
    for (; i < length; ++i) m_string[i] = ' ';
    m_string[length] = '\0';
}

// The pointer leads to the keyboard's own buffer, so its contents change with later typing.
char* QLKeyboard::GetString() {
    if (m_maxLength > 0) m_string[m_maxLength] = '\0';
    return m_string;
}

void QLKeyboard::SetLockedCells(int i) {
    if (i >= 0 && i < kMaxCells) m_locked[i] = true;
}

// InitKeys uses the result as an index without testing for -1, so the letters it looks up must
// already be in the list.
int QLKeyboard::GetKeyIndex(char c) const {
    for (int i = 0; i < m_keys.Size(); ++i) {
        if ((unsigned char)m_keys(i).letter == (unsigned char)c) return i;
    }
    return -1;
}

// Must agree with the keys InitKeys adds for the language. Lower-case letters, space and backspace
// give false.
bool QLKeyboard::HasLetterKey(int language, char c) {
    const unsigned char u = (unsigned char)c;
    if (u >= 'A' && u <= 'Z') return true;
    if (language == kSpanish) return u == kNTilde;
    if (language == kGerman) return u == kUUmlaut || u == kOUmlaut || u == kAUmlaut || u == kSharpS;
    return false;
}

// Builds the list from scratch, with positions relative to the keyboard's origin. The order
// matters: letters first, then space, backspace and the language's extra keys, since later steps
// find keys by index.
void QLKeyboard::InitKeys() {
    lLogFmt("LANGUAGE %d\n", m_language);
    m_keys.Clear();
    const float w = Width(m_key), h = Height(m_key);
    const float sx = (float)m_keySpacingX, sy = (float)m_keySpacingY;
    auto add = [this](char letter, float x, float y, float kw, float kh) { m_keys.Push(QLKey{letter, x, y, kw, kh}); };

    // With keys 20 wide and a spacing of 2, 'E' at i = 2 starts at x = 44.
    for (int i = 0; kRow1[i]; ++i) add(kRow1[i], (float)i * (w + sx), 0.0f, w, h);
    for (int j = 0; kRow2[j]; ++j) add(kRow2[j], kRow2Indent + (float)j * (w + sx), h + sy, w, h);
    for (int j = 0; kRow3[j]; ++j) add(kRow3[j], kRow3Indent + (float)j * (w + sx), 2.0f * (h + sy), w, h);

    if (m_bSpaceBar) {
        // Taken as a copy, so that adding to the list cannot disturb it.
        const QLKey x = m_keys(GetKeyIndex('X'));
        add(' ', x.x + x.w * 0.5f - 5.0f, 3.0f * (Height(m_spaceKey) + sy), Width(m_spaceKey), Height(m_spaceKey));
    }
    const QLKey k = m_keys(GetKeyIndex('K'));
    // 26 without a space bar, 27 with one; remembered because the German keys are placed after it.
    const int backspace = m_keys.Size();
    // The negative y puts this key above the first row.
    add(kBackspace, k.x + k.w - 15.0f, -(Height(m_arrowKey) + sy), Width(m_arrowKey), Height(m_arrowKey));

    if (m_language == kSpanish) {
        const QLKey m = m_keys(GetKeyIndex('M'));
        add((char)kNTilde, m.x + m.w + sx, m.y, w, h);
    } else if (m_language == kGerman) {
        // The second row is 10 to 18 and the third 19 to 25. Both are shifted before the extra
        // letters are added, because those are placed from the shifted L and M.
        const int row2 = (int)strlen(kRow1), row3 = row2 + (int)strlen(kRow2), end = row3 + (int)strlen(kRow3);
        for (int i = row2; i < row3; ++i) m_keys(i).x -= kGermanRow2Shift;
        for (int i = row3; i < end; ++i) m_keys(i).x -= kGermanRow3Shift;
        const QLKey l = m_keys(GetKeyIndex('L'));
        add((char)kUUmlaut, l.x + l.w + sx, l.y, w, h);
        const QLKey m = m_keys(GetKeyIndex('M'));
        add((char)kOUmlaut, m.x + m.w + sx, m.y, w, h);
        // This is the key added just above, so the next one lands to its right.
        const QLKey o = m_keys.Last();
        add((char)kAUmlaut, o.x + o.w + sx, o.y, w, h);
        const QLKey b = m_keys(backspace);
        add((char)kSharpS, b.x - w - sx, b.y, w, h);
        // QWERTZ: Y and Z trade places, not list positions.
        QLKey& y = m_keys(GetKeyIndex('Y'));
        QLKey& z = m_keys(GetKeyIndex('Z'));
        const float yx = y.x, yy = y.y;
        y.x = z.x;
        y.y = z.y;
        z.x = yx;
        z.y = yy;
    }
}

// Returns 1 when a press is on a key, otherwise 0. One press types one letter: the first hit sets
// m_selectedKey and the debounce flag, and the idle phase clears both.
int QLKeyboard::MouseHit(float x, float y, bool, int state) {
    if (m_maxLength < 1) return 0;
    // The cursor is the index of the cell entered last, -1 before the first one. The length may
    // have been reduced since the last call.
    if (m_cursorPos >= m_maxLength) m_cursorPos = m_maxLength - 1;
    if (m_cursorPos < -1) m_cursorPos = -1;
    if (state == kPhaseIdle) {
        m_selectedKey = -1;
        m_bDebounceKeyboard = false;
    }
    if (state != kPhasePressed) return 0;
    int hit = -1;
    // Edges count as inside, so on a shared edge the key earlier in the list wins.
    for (int i = 0; i < m_keys.Size(); ++i) {
        const QLKey& key = m_keys(i);
        const float left = m_keyboardX + key.x, top = m_keyboardY + key.y;
        if (left <= x && x <= left + key.w && top <= y && y <= top + key.h) {
            hit = i;
            break;
        }
    }
    if (hit < 0) return 0;
    // Sliding to another key during the same press types nothing, but still counts as a hit.
    if (m_selectedKey != -1) return 1;
    m_selectedKey = hit;
    if (m_bDebounceKeyboard) return 1;
    m_bDebounceKeyboard = true;
    if (m_keys(hit).letter == kBackspace) {
        Backspace();
    } else {
        Type(m_keys(hit).letter);
    }
    return 1;
}

// Leaves a locked cell alone and returns false. The caller must pass a valid index.
bool QLKeyboard::BlankCell(int i) {
    if (m_locked[i]) return false;
    m_string[i] = ' ';
    return true;
}

// Looks at the cell after the cursor to decide what to empty. After typing "AB" the cursor is 1
// and cell 2 is blank, so the cursor drops to 0 and cell 1 is emptied.
void QLKeyboard::Backspace() {
    QLSound::PlaySoundEffect(QL_SFX_KB_DELETE);
    const int c = m_cursorPos;
    const char removing = m_string[c + 1] ? m_string[c + 1] : ' ';
    lLogFmt("\n\n");
    lLogFmt("Keyboard backspace pressed : cursorpos %d (str:\"%s\" - Removing %c\n", c, GetString(), removing);
    if (c != -1 && m_locked[c + 1]) {
        // The next cell is given: step back over it and empty the one entered last.
        m_cursorPos = c - 1;
        BlankCell(c);
    } else if (c + 1 < m_maxLength && m_string[c + 1] == ' ') {
        if (c > -1) m_cursorPos = c - 1;
        if (!BlankCell(m_cursorPos + 1)) lLogFmt(" curspos+1 locked\n");
    } else if (c + 1 < m_maxLength) {
        // The next cell still holds a letter, so that letter goes and the cursor stays put.
        BlankCell(c + 1);
    } else {
        // The row is full. With 5 cells the cursor goes from 4 to 3 and cell 4 is emptied.
        m_cursorPos = c - 1;
        lLogFmt(" cursor now %d\n", m_cursorPos);
        if (m_cursorPos == -1) return;
        if (!BlankCell(m_cursorPos + 1)) lLogFmt(" curspos+1 locked\n");
    }
}

// On a locked cell the cursor moves on but the letter is dropped. On a full row just the sound is
// played.
void QLKeyboard::Type(char letter) {
    QLSound::PlaySoundEffect(QL_SFX_KB_KEYPRESS);
    const int next = m_cursorPos + 1;
    if (next >= m_maxLength) return;
    if (!m_locked[next]) m_string[next] = letter;
    m_cursorPos = next;
}

void QLKeyboard::Render() {
    if (m_font.Get()) {
        m_font->SetFixedCharWidth(0);
        m_font->SetScale(1.0f);
        m_font->SetColour(m_colour, false);
    }
    for (int i = 0; i < m_keys.Size(); ++i) {
        const QLKey& key = m_keys(i);
        float x = m_keyboardX + key.x, y = m_keyboardY + key.y;
        unsigned int colour = m_colour;
        if (i == m_selectedKey) {
            y += 2.0f;
            colour = kSelectedColour;
        }
        // Keys of one kind share a sprite, so position and colour are set again before each
        // drawing.
        lSprite* sprite = key.letter == ' ' ? m_spaceKey.Get() : key.letter == kBackspace ? m_arrowKey.Get() : m_key.Get();
        if (sprite) {
            sprite->SetPosition((float)(int)x, (float)(int)y);
            sprite->SetColour(colour);
            sprite->Render();
        }
        if (QLLayoutDump::DrawingTopScreen()) {
            const char letter[2] = {key.letter, '\0'};
            QLLayoutDump::Component("key", m_keyboardX + key.x, m_keyboardY + key.y, key.w, key.h, -1, true, true,
                                    key.letter == kBackspace ? "DEL" : key.letter == ' ' ? "SPACE" : letter);
        }
        if (key.letter == ' ' || key.letter == kBackspace || !m_font.Get()) continue;
        const char text[2] = {key.letter, '\0'};
        m_font->SetColour(colour, false);
        // Centres the letter on the key: a letter 8 wide on a key 20 wide starts 6 pixels in.
        const int tx = (int)(x + 0.5f * (Width(m_key) - (float)m_font->ChrWidth(key.letter)));
        const int ty = (int)(y + 0.5f * (Height(m_key) - (float)m_font->ChrHeight(key.letter)));
        m_font->Print(tx, ty, text);
    }
}

} // namespace Tarko_lib
