// The on-screen letter keyboard with which a player types a fixed-length answer: a profile name,
// a Quick Blast player name or a Crossword word.
//
// It is a plain class, not a widget: its owner places it, feeds it the pointer and the A
// button's phase each frame (MouseHit), draws it (Render) and reads the answer back. The answer
// is up to 31 cells, a blank being an empty cell; a locked cell is never written by the keys.
// The layout is QWERTY, QWERTZ with four extra letters for German (language 3) and one extra
// letter for Spanish (language 4). Extra letters are single ISO 8859-1 bytes.
#pragma once
#include "framework/lfont.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"

namespace Tarko_lib {

class QLKeyboard {
public:
    static constexpr int kMaxCells = 31;
    static constexpr char kBackspace = 8;
    static constexpr unsigned char kNTilde = 0xD1;
    static constexpr unsigned char kUUmlaut = 0xDC;
    static constexpr unsigned char kOUmlaut = 0xD6;
    static constexpr unsigned char kAUmlaut = 0xC4;
    static constexpr unsigned char kSharpS = 0xDF;
    // The colour of the key taken by the current press.
    static constexpr unsigned int kSelectedColour = 0xFFFFFF00u;

    // The MouseHit phases that act: the frame the A button goes down, and a frame with the
    // button up that was up before (which ends the current press). Other values (held,
    // released) neither act nor reset.
    static constexpr int kPhasePressed = 1;
    static constexpr int kPhaseIdle = -1;

    struct QLKey {
        char letter;  // upper-case letter, ' ' for the space bar, kBackspace, or an extra letter
        float x, y;   // top-left corner relative to the keyboard's position, pixels
        float w, h;   // size in pixels, that of the key's sprite
    };

    QLKeyboard(int language, bool spaceBar);
    ~QLKeyboard();
    QLKeyboard(const QLKeyboard&) = delete;
    QLKeyboard& operator=(const QLKeyboard&) = delete;

    // Rebuilds the keys only when the language differs from the one they were built for.
    void SetLanguage(int language);
    // Gaps between keys in pixels; rebuilds the keys.
    void SetKeySpacing(int x, int y);
    void SetPosition(float x, float y) {
        m_keyboardX = x;
        m_keyboardY = y;
    }
    // Keeps the font, proportional, at scale 1 in white with no forced shadow.
    void SetFont(lSharedPtr<lFont> font);
    void SetColour(unsigned int colour) { m_colour = colour; }

    // The answer length, clamped to 1-31; every cell of it becomes blank (locks and the cursor
    // stay as they are).
    void SetMaxStringLength(int n);
    int GetMaxStringLength() const { return m_maxLength; }
    // Copies at most the answer length of s's characters into the cells and blanks the rest,
    // so no cell ever holds a NUL. Before the length is set, up to 31 characters are kept.
    void SetString(const char* s);
    // The cells, ending at the answer length.
    char* GetString();

    // The cell last entered, -1 for none; the next letter goes to the cell after it.
    void SetCursorPos(int pos) { m_cursorPos = pos; }
    int GetCursorPos() const { return m_cursorPos; }

    // Locks cell i (0-30) for the keyboard's life.
    void SetLockedCells(int i);
    bool GetLockedCells(int i) const { return i >= 0 && i <= kMaxCells && m_locked[i]; }

    // The first key whose letter is c, or -1.
    int GetKeyIndex(char c) const;
    // Whether the keyboard of a language has a key that types letter c (the space bar and
    // backspace type no letter): what an answer typed on it can hold.
    static bool HasLetterKey(int language, char c);
    // The letter of key i; 0 for an index that names no key.
    char GetLetter(int i) const { return i >= 0 && i < m_keys.Size() ? m_keys(i).letter : '\0'; }
    int GetNumKeys() const { return m_keys.Size(); }
    const QLKey& GetKey(int i) const { return m_keys(i); }

    // The per-frame input step, at pixel (x, y) with the A button's phase. Answers 1 while the
    // pointer is on a key during a press the keyboard takes, else 0. A press acts once; a new
    // keyboard ignores a press already in progress. Nothing is typed before the length is set.
    int MouseHit(float x, float y, bool unused, int state);
    void Tick(float) {}
    void Render();

    float m_keyboardX = 0.0f, m_keyboardY = 0.0f;
    int m_language;
    bool m_bSpaceBar;
    int m_cursorPos = -1;
    int m_maxLength = -1;  // -1 until set
    char m_string[kMaxCells + 1];
    bool m_locked[kMaxCells + 1];
    lArray<QLKey> m_keys;
    lSharedPtr<lFont> m_font;
    lSharedPtr<lSprite> m_key, m_arrowKey, m_spaceKey;
    int m_selectedKey = -1;
    bool m_bDebounceKeyboard = true;
    unsigned int m_colour = 0xFFFFFFFFu;
    int m_keySpacingX = 0, m_keySpacingY = 0;

private:
    void InitKeys();
    void Backspace();
    void Type(char letter);
    // Blanks cell i unless it is locked; answers whether it did.
    bool BlankCell(int i);
};

} // namespace Tarko_lib
