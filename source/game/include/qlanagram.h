// The anagram bonus puzzle that follows a solved Fitword or Crossword carrying a spell-out word:
// the word's letters as keys scattered on a circle, picked with the pointer into an answer row
// and checked letter by letter under a 60-second countdown; when the time runs out the word is
// revealed letter by letter.
//
// A mode makes it with new (through its class record), gives it the word with SetString, starts
// it with Play and ticks and draws it in place of its menu. GameOverSignal is raised once per
// anagram, and Tick returns at once after raising it: the mode deletes the anagram inside the
// signal. GamePauseSignal is the menu button.
#pragma once
#include "framework/lfont.h"
#include "framework/lsigslot.h"
#include "framework/lsprite.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lsharedptr.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {

// One key per letter of the answer, in the answer's letter order.
struct QLKey {
    char letter = 0;
    bool used = false;  // placed in the answer row
    int order = -1;     // its position in the answer row; -1 when not placed
    float x = 0.0f, y = 0.0f;  // top-left on the circle, pixels
    float w = 0.0f, h = 0.0f;  // the key sprite's size
};

class QLAnagram : public lRTTI<QLAnagram, lUIWidget, lCLSID<0, 0, 0, 0>, 0> {
public:
    static constexpr int kMaxLength = 31;  // the answer's longest: its buffer and the position marks
    static constexpr float kTimeLimit = 60.0f;
    static constexpr float kRadius = 80.0f;
    static constexpr float kAngleStep = 6.28f;  // shared out over the letters
    static constexpr float kRowTop = 66.0f;     // the answer row as drawn
    static constexpr float kRowHitTop = 60.0f;  // and as hit (the band is the key's width high)
    static constexpr float kScanStep = 0.01f;   // taken off the step timer per tick, not per second

    // Clears, then loads its fonts and sprites and places them.
    QLAnagram();
    ~QLAnagram() override;
    static void ClassInitialiser() {}

    void Clear();
    // Lays the word out on the circle in an order drawn from the game's generator. At most
    // kMaxLength letters are taken. Called once on a cleared anagram.
    void SetString(const char* text);
    // The countdown runs from the next tick.
    void Play();
    // A press at a pixel: places or removes the key or answer cell hit; true when one was.
    bool MouseHit(float x, float y, bool unused);

    void Tick(float delta) override;
    void Render() override;

    lSignal0<> GameOverSignal;   // the anagram is over (state 4)
    lSignal0<> GamePauseSignal;  // the menu button was pressed

    int m_state = 0;      // 0 new, 1 running, 4 over
    int m_cursorPos = 0;  // keys placed in the answer row
    int m_maxLength = 0;
    char m_string[kMaxLength + 1] = {};
    lArray<QLKey> m_keys;
    lSharedPtr<lFont> m_font;        // messages and timer
    lSharedPtr<lFont> m_gridFont;    // key letters
    lSharedPtr<lFont> m_buttonFont;  // button captions
    bool m_bWrong[kMaxLength + 1] = {};  // per position, set by the check when it holds the RIGHT letter
    bool m_bComplete = false;            // decided: right answer or time out
    bool m_bScanning = false;            // the letter-by-letter check runs
    int m_scanCellIndex = 0;             // where the check or the reveal is; -1 before and after the reveal
    float m_scanTimer = 0.0f;            // step timer of the check and the reveal; the end wait after a right answer
    float m_scanLength = 0.2f;
    float m_answerTimer = 5.0f;  // end wait after the reveal
    float m_sectimer = 0.0f;     // to the next last-ten-seconds tick sound
    float m_timer = kTimeLimit;  // seconds left
    lSharedPtr<lSprite> m_confirm, m_cell, m_menu, m_mouseSprite, m_bgLetters, m_bgWord;

private:
    // Raises GameOverSignal unless this anagram has raised it already. The receiver may have
    // deleted this anagram when it returns true: the caller returns at once.
    bool RaiseGameOver();
    void CheckStep();
    void RevealStep();
    void UnplaceAll();
    void RemoveKey(int index);
    float RowLeft() const;
    void PrintCentred(const lSharedPtr<lFont>& font, const char* text, float left, float top, float width,
                      float height);

    bool m_bGameOverRaised = false;
};

} // namespace Tarko_lib
