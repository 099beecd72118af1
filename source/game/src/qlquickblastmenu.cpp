/*
 * Lays out and runs the Quick Blast menu: start page, warning, set-up, name entry, results and a
 * history with a graph. Build creates the pages, and Update refills their strings, score and
 * history list from the profile's record. The set-up controls and the keyboard write straight into
 * that record, so copies taken on entering a page let its back button undo the edits. PlaySignal
 * and NewGameSignal hand control to the game mode, which calls PostGameMenu when a run has ended
 * and its score is stored.
 */
#include "qlquickblastmenu.h"

#include <math.h>
#include <string.h>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlkeyboard.h"
#include "qlprofile.h"
#include "qlsavedata.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/input/linput.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

namespace {

// Ids handed to lText::Text. The values are explicit and have gaps because they index the text
// table, so they can't be renumbered here alone.
enum TextId {
    TEXT_YES = 13,
    TEXT_NO = 14,
    TEXT_DONE = 18,
    TEXT_PLAY = 19,
    TEXT_BACK = 20,
    TEXT_CONTINUE = 24,
    TEXT_BEGINNER = 37,
    TEXT_BEGINNER_CHOICE = 38,
    TEXT_INTERMEDIATE = 39,
    TEXT_INTERMEDIATE_CHOICE = 40,
    TEXT_PRO = 41,
    TEXT_PRO_CHOICE = 42,
    TEXT_TITLE = 46,
    TEXT_DESCRIPTION = 250,
    TEXT_SET_UP = 418,
    TEXT_NAME = 420,
    TEXT_TIME_LIMIT = 421,
    TEXT_PUZZLES = 422,
    TEXT_EDIT_NAME = 423,
    TEXT_SET_UP_TITLE = 424,
    TEXT_RESULTS_TITLE = 425,
    TEXT_SCORE = 426,
    TEXT_HISTORY_TITLE = 427,
    TEXT_RUN = 428,
    TEXT_POINTS = 429,
    TEXT_SETTINGS = 430,
    TEXT_DIFFICULTY = 431,
    TEXT_SURE = 534,
    TEXT_WARNING = 535,
};

// Colours are packed with alpha in the top byte, then red, green and blue.
constexpr unsigned int kYellow = 0xFFFFFF00u;
constexpr unsigned int kRed = 0xFFFF0000u;
constexpr unsigned int kKeyLetterColour = 0xFF000000u;

// The keyboard of the name entry, in pixels.
constexpr float kKeyboardX = 160.0f, kKeyboardY = 160.0f;
constexpr int kKeyGap = 2;
// The settings box of the start screen and the graph, in pixels.
constexpr float kBoxX = 280.0f, kBoxY = 190.0f;
constexpr float kGraphY = 80.0f;
// The graph's plot area inside its picture.
constexpr int kPlotInsetY = 10, kPlotInsetX = 30;

// The A button's phases as the keyboard takes them (see QLKeyboard::MouseHit).
enum Phase { PHASE_UP = -1, PHASE_PRESSED = 1, PHASE_HELD = 2, PHASE_RELEASED = 3 };
// The A button as the name entry last saw it: one for the class.
bool s_aHeld = false;

// With no input system yet, the button counts as up.
bool ADown() { return lInput && lInput->GetInputState(LI_WII_PAD1_BUTTON_A, 0) != 0.0f; }

// Copies at most size - 1 bytes of src (and no more than srcMax) and ends dst with a NUL.
void CopyText(char* dst, size_t size, const char* src, size_t srcMax = (size_t)-1) {
    // The length is bounded by both the source field and the room in dst, so a source without a
    // NUL is not read past srcMax. With a size of 4, "Hello" becomes "Hel"; a null source gives an
    // empty string. The size must be at least 1, as size - 1 would wrap at zero.
    const size_t n = src ? strnlen(src, srcMax < size - 1 ? srcMax : size - 1) : 0;
    memcpy(dst, src ? src : "", n);
    dst[n] = '\0';
}

// The record's name, however its field ends.
lString NameOf(const QLQuickBlastData& q) {
    // The copy is as large as the field, so a name that fills the field with no NUL loses its last
    // byte to the terminator.
    char name[sizeof q.m_name];
    CopyText(name, sizeof name, q.m_name, sizeof q.m_name);
    return lString(name);
}

// Anything but a space counts, digits and punctuation included; an empty name has none.
bool HasLetter(const char* name) {
    for (const char* c = name; *c; ++c)
        if (*c != ' ') return true;
    return false;
}

} // namespace

// Used entries form a prefix ended by the first negative score, so scores of 500, 0, -1, 900 count
// as two runs. A score of 0 is a real run.
int QLQuickBlastStoredRuns(const QLQuickBlastData& data) {
    int n = 0;
    while (n < QL_NUM_QUICKBLAST_STATS && data.m_statList[n].m_score >= 0) ++n;
    return n;
}

// The suffix may hold a format, as in ": %s", in which case the caller passes the joined text to
// TUIString together with the matching parameter.
lString TXT(int id, const char* suffix) {
    lString text(lText::Text(id));
    text += suffix;
    return text;
}

// Picks the runs shown in the graph's columns. From the fifth run on, the selected one sits in the
// fourth column: selected 5 gives first 2. Near the end of the list the window slides back so that
// its last column is the last run, and the selection moves further right. With fewer runs than
// columns it starts at 0, and a count of 0 gives last -1, an empty window.
QLQuickBlastMenu::GraphWindow QLQuickBlastMenu::Window(int count, int selected) {
    GraphWindow w;
    w.first = selected > 3 ? selected - 3 : 0;
    w.last = w.first + kGraphRuns - 1;
    if (w.last >= count) {
        w.last = count - 1;
        w.first = w.last - (kGraphRuns - 1);
        if (w.first < 0) w.first = 0;
    }
    return w;
}

QLQuickBlastMenu::QLQuickBlastMenu(QLProfile* profile) : m_profile(profile) {
    m_graphSprite = qlsprite::PixelSprite("fe", "qb_graph");
    m_dotSprite = qlsprite::PixelSprite("fe", "qb_dot");
    m_graphLineSprite = QLResourceManager::GetSprite("fe", "qb_graph_line");
    // DrawLine positions and sizes this sprite in pixels.
    if (m_graphLineSprite.Get()) m_graphLineSprite->SetNormalCoordinates(false);
    const float width = (float)lSpriteManager::GetDisplayWidth();
    qlsprite::Place(m_graphSprite, width * 0.5f - qlsprite::Width(m_graphSprite) * 0.5f, kGraphY);
    Build();
}

QLQuickBlastMenu::~QLQuickBlastMenu() {
    delete m_keyboard;
    m_keyboard = nullptr;
}

// Returns the profile's live record, not a copy: a write through it is a change to the player's
// data. The profile must not be null.
QLQuickBlastData& QLQuickBlastMenu::Record() const { return *m_profile->GetQuickBlastData(); }

// Creates the pages and their controls for the current language. The order matters at the end:
// Update touches the done button, the radio buttons and the history spinner, so it has to follow
// their creation.
void QLQuickBlastMenu::Build() {
    m_languageBuilt = QLProfileManager::GetLanguageUpdateID();

    // The keyboard is made for one language, so a build replaces it. The menu owns it and the
    // destructor frees the last one.
    delete m_keyboard;
    m_keyboard = new QLKeyboard(QLProfileManager::GetLanguage(), true);
    lSharedPtr<lFont> font = QLResourceManager::GetFont("keyboard", "wii_keyboard");
    if (font.Get()) font->SetColour(kKeyLetterColour);
    m_keyboard->SetPosition(kKeyboardX, kKeyboardY);
    m_keyboard->SetFont(font);
    m_keyboard->SetMaxStringLength(kNameLetters);
    m_bKeyboardDebounce = false;

    // The order is the meaning: SpinnerPressed stores the chosen index as the difficulty, so
    // beginner must stay 0, intermediate 1 and pro 2.
    lArray<TUIString> difficulties;
    for (int id : {TEXT_BEGINNER_CHOICE, TEXT_INTERMEDIATE_CHOICE, TEXT_PRO_CHOICE})
        difficulties.Push(TUIString(lText::Text(id)));
    lArray<TUIString> times;
    // One entry per element of kTimeLimits, in the same order, because SpinnerPressed uses the
    // spinner's index to look the limit up again.
    for (int seconds : kTimeLimits) {
        int secs = 0, mins = 0;
        SplitTime(seconds, &secs, &mins, nullptr);
        char text[16];
        lPlatform_snprintf(text, sizeof text, "%d:%02d", mins, secs);
        times.Push(TUIString(text));
    }

    m_boxSprite = qlsprite::PixelSprite("fe", "wii_fe_box_256_wide");
    qlsprite::Place(m_boxSprite, kBoxX, kBoxY);
    qlsprite::Tint(m_boxSprite, kYellow);

    auto text = [this](TUIScreen* screen, const lString& s, float x, float y, bool title = false) {
        return AddText(screen, TUIString(s.CStr()), x, y, title, false);
    };
    auto back = [this](TUIScreen* screen) {
        return AddButton(screen, TUIString(lText::Text(TEXT_BACK)), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
    };
    auto button = [this](TUIScreen* screen, int id, float x, float y, int width) {
        return AddButton(screen, TUIString(lText::Text(id)), x, y, false, width);
    };

    // Start.
    m_startScreen = AddScreen();
    text(m_startScreen, lText::Text(TEXT_TITLE), 0.5f, 0.05f, true);
    text(m_startScreen, lText::Text(TEXT_DESCRIPTION), 0.5f, 0.2f);
    m_startConfigButton = button(m_startScreen, TEXT_SET_UP, 0.23f, 0.5f, 160);
    m_startPlayButton = button(m_startScreen, TEXT_PLAY, 0.23f, 0.7f, 160);
    text(m_startScreen, lText::Text(TEXT_SETTINGS), 0.68f, 0.4f);
    const int labels[] = {TEXT_NAME, TEXT_DIFFICULTY, TEXT_TIME_LIMIT, TEXT_PUZZLES};
    // Paired by position with the labels above. These are member strings that Update refills, so
    // the rows need no code of their own when the record changes.
    TUIStringParam values[] = {TUIStringParam(m_nameString), TUIStringParam(&m_difficultyString),
                               TUIStringParam(m_timeString), TUIStringParam(m_gameListString)};
    for (int i = 0; i < 4; ++i) {
        // Rows stand at 0.47, 0.54, 0.61 and 0.68 of the height, the label anchored at its left
        // edge and the value at its right.
        const float y = 0.47f + 0.07f * (float)i;
        text(m_startScreen, TXT(labels[i], ":"), 0.47f, y)->m_bAnchorLeft = true;
        AddText(m_startScreen, TUIString("%s", values[i]), 0.92f, y, false, false)->m_bAnchorRight = true;
    }
    back(m_startScreen);

    // The warning before a new set-up.
    m_warningScreen = AddScreen();
    text(m_warningScreen, lText::Text(TEXT_WARNING), 0.5f, 0.05f, true);
    text(m_warningScreen, lText::Text(TEXT_SURE), 0.5f, 0.25f, true);
    m_warningYesButton = button(m_warningScreen, TEXT_YES, 0.5f, 0.5f, 256);
    m_warningNoButton = button(m_warningScreen, TEXT_NO, 0.5f, 0.7f, 256);

    // The set-up.
    m_configScreen = AddScreen();
    text(m_configScreen, lText::Text(TEXT_SET_UP_TITLE), 0.5f, 0.05f, true);
    AddText(m_configScreen, TUIString(TXT(TEXT_NAME, ": %s").CStr(), TUIStringParam(m_nameString)), 0.25f, 0.2f, false,
            false);
    m_editNameButton = button(m_configScreen, TEXT_EDIT_NAME, 0.25f, 0.26f, 191);
    text(m_configScreen, lText::Text(TEXT_DIFFICULTY), 0.25f, 0.36f);
    m_configDifficultySpinner = AddSpinner(m_configScreen, difficulties, 0.25f, 0.42f, -1);
    text(m_configScreen, lText::Text(TEXT_TIME_LIMIT), 0.25f, 0.54f);
    m_configTimeSpinner = AddSpinner(m_configScreen, times, 0.25f, 0.6f, -1);
    // The numbers passed are text ids for the labels. Which puzzle type a button stands for is
    // settled in Radios, not here.
    auto radio = [this](int id, float y) { return AddRadioButton(m_configScreen, TUIString(lText::Text(id)), 0.75f, y, -1); };
    m_crosswordRadio = radio(53, 0.32f);
    m_fitwordRadio = radio(55, 0.42f);
    m_sudokuRadio = radio(59, 0.52f);
    m_wordsearchRadio = radio(57, 0.62f);
    m_configDoneButton = button(m_configScreen, TEXT_DONE, 0.5f, 0.8f, 160);
    m_configDoneButton->m_bEnabled = false;
    back(m_configScreen);

    // The name entry.
    m_editNameScreen = AddScreen();
    text(m_editNameScreen, lText::Text(TEXT_EDIT_NAME), 0.5f, 0.01f, true);
    // The underscore follows the name as a caret.
    TUIText* name = AddText(m_editNameScreen, TUIString("%s_", TUIStringParam(m_nameString)), 0.5f, 0.16f, false, false);
    name->m_bBoxed = true;
    name->m_bCursor = true;
    m_saveNameButton = button(m_editNameScreen, TEXT_DONE, 0.5f, 0.7f, -1);
    back(m_editNameScreen);

    // The results.
    m_resultsScreen = AddScreen();
    text(m_resultsScreen, lText::Text(TEXT_RESULTS_TITLE), 0.5f, 0.05f, true);
    AddText(m_resultsScreen, TUIString(TXT(TEXT_NAME, ": %s").CStr(), TUIStringParam(m_nameString)), 0.5f, 0.2f, false,
            false);
    AddText(m_resultsScreen, TUIString(TXT(TEXT_DIFFICULTY, ": %s").CStr(), TUIStringParam(&m_difficultyString)), 0.5f,
            0.27f, false, false);
    AddText(m_resultsScreen, TUIString(TXT(TEXT_TIME_LIMIT, ": %s").CStr(), TUIStringParam(m_timeString)), 0.5f, 0.34f,
            false, false);
    AddText(m_resultsScreen, TUIString(lText::Text(TEXT_SCORE), TUIStringParam(&m_score)), 0.5f, 0.5f, false, false);
    m_resultsContinueButton = button(m_resultsScreen, TEXT_CONTINUE, 0.5f, 0.7f, 256);

    // The history.
    m_statsScreen = AddScreen();
    text(m_statsScreen, lText::Text(TEXT_HISTORY_TITLE), 0.5f, 0.05f, true);
    // A stand-by entry to create the spinner with; Update clears it and lists the stored runs.
    lArray<TUIString> dummy;
    dummy.Push(TUIString("dummy stat"));
    m_statsSpinner = AddSpinner(m_statsScreen, dummy, 0.5f, 0.65f, -1);
    m_statsDoneButton = button(m_statsScreen, TEXT_DONE, 0.5f, 0.8f, 256);

    m_gameListString[0] = '\0';
    m_state = kClosed;
    Update();
}

// Play stays disabled while the record is marked as new, since there is no set-up to play with
// until one is made.
void QLQuickBlastMenu::Open() {
    m_state = kOpen;
    SetActiveScreen(m_startScreen);
    m_startPlayButton->m_bEnabled = !Record().m_bNewGame;
    Update();
}

// Returns to the start page from the warning or the set-up. While the record is still marked new,
// the strings stay as the last Update left them.
void QLQuickBlastMenu::ShowStart() {
    SetActiveScreen(m_startScreen);
    m_startPlayButton->m_bEnabled = !Record().m_bNewGame;
    if (!Record().m_bNewGame) Update();
}

// The run's score must already be in the history, because Update takes the score shown from the
// last stored run. QLQuickBlast::EndRun therefore calls NewScore first.
void QLQuickBlastMenu::PostGameMenu() {
    lLogFmt("PostGameMenu\n");
    SetActiveScreen(m_resultsScreen);
    Update();
    lLogFmt("Score shown: %d\n", m_score);
}

// Brings what the pages show into line with the record. It also moves the history spinner to the
// latest run, so calling it while the player browses the history would lose the selection.
void QLQuickBlastMenu::Update() {
    QLQuickBlastData& q = Record();
    // The set-up can be confirmed only with at least one of the four puzzle types chosen;
    // QLQuickBlast::OnPlay refuses an empty mask.
    m_configDoneButton->m_bEnabled = (q.m_puzzles & 15) != 0;

    if (q.m_bNewGame) {
        m_difficultyString = "";
        m_timeString[0] = '\0';
        m_gameListString[0] = '\0';
        m_nameString[0] = '\0';
    } else {
        const int texts[] = {TEXT_BEGINNER, TEXT_INTERMEDIATE, TEXT_PRO};
        // A difficulty outside 0 to 2 gets a fixed text, which keeps the index inside the table.
        m_difficultyString = q.m_difficulty >= 0 && q.m_difficulty <= 2 ? lText::Text(texts[q.m_difficulty])
                                                                        : "unknown difficulty";
        int secs = 0, mins = 0;
        SplitTime((int)q.m_fTimeLimit, &secs, &mins, nullptr);
        lPlatform_snprintf(m_timeString, sizeof m_timeString, "%d:%02d", mins, secs);
        m_gameListString[0] = '\0';
        Radio radios[4];
        Radios(radios);
        for (const Radio& r : radios) {
            if (!(q.m_puzzles & r.flag)) continue;
            const QLPuzzleKind* kind = QLPuzzleKindOf(r.flag);
            // Each name is written after those already there, with the room reduced by their
            // length, so a list too long for the buffer is cut instead of running over.
            const size_t used = strlen(m_gameListString);
            lPlatform_snprintf(m_gameListString + used, sizeof m_gameListString - used, "%s\n", lText::Text(kind->textId));
        }
        CopyText(m_nameString, sizeof m_nameString, q.m_name, sizeof q.m_name);
        lLogFmt("NAME %s\n", m_nameString);
    }

    const int runs = QLQuickBlastStoredRuns(q);
    // The latest run is the last stored one. Scores are shown in hundreds with the rest dropped,
    // so 1250 shows as 12; the history lines below divide the same way.
    m_score = runs > 0 ? q.m_statList[runs - 1].m_score / 100 : 0;

    m_statsSpinner->m_textList.Clear();
    // Runs are numbered from the first ever played: m_statOffset counts those pushed out of the
    // full history, so with an offset of 5 the oldest entry kept is run 6.
    for (int k = 0; k < runs; ++k) {
        char line[256];
        // Counted wide: a damaged offset near the top of the range must not overflow.
        lPlatform_snprintf(line, sizeof line, "%s %lld: %d%s", lText::Text(TEXT_RUN),
                           (long long)q.m_statOffset + k + 1, q.m_statList[k].m_score / 100, lText::Text(TEXT_POINTS));
        m_statsSpinner->m_textList.Push(TUIString(line));
    }
    m_statsSpinner->m_index = runs > 0 ? runs - 1 : 0;
}

// The one place that ties each radio button to its puzzle flag. Reading the mask, setting the
// buttons and listing the names all go through it, and the order here is the order of the names on
// the start page. The buttons must exist before it is called.
void QLQuickBlastMenu::Radios(Radio (&radios)[4]) {
    radios[0] = {m_crosswordRadio, QL_PUZZLE_CROSSWORD};
    radios[1] = {m_fitwordRadio, QL_PUZZLE_FITWORD};
    radios[2] = {m_sudokuRadio, QL_PUZZLE_SUDOKU};
    radios[3] = {m_wordsearchRadio, QL_PUZZLE_WORDSEARCH};
}

// ---- Input -------------------------------------------------------------------------------------

int QLQuickBlastMenu::KeyboardPhase() {
    // Turns the button's level into the phases the keyboard wants by comparing it with s_aHeld:
    // down for the first time is a press, down again is a hold, and up after down is a release
    // that lasts one call. It must run once a frame, as a second call would turn a press into a
    // hold.
    int phase = PHASE_UP;
    bool released = false;
    if (ADown()) {
        phase = s_aHeld ? PHASE_HELD : PHASE_PRESSED;
        s_aHeld = true;
    } else if (s_aHeld) {
        phase = PHASE_RELEASED;
        released = true;
        s_aHeld = false;
    }
    if (m_bKeyboardDebounce) {
        // Can happen only on the first frame after opening, when s_aHeld was left set by an
        // earlier visit. Afterwards the branch below keeps clearing it, so letting go of the
        // opening press gives PHASE_UP and no release.
        if (released) {
            m_bKeyboardDebounce = false;
        } else if (s_aHeld) {
            // The press that opened the page is still held: it is not the keyboard's, and each
            // frame it lasts counts as a fresh press held back, so nothing is typed by it.
            s_aHeld = false;
            phase = PHASE_HELD;
        } else {
            m_bKeyboardDebounce = false;
        }
    }
    return phase;
}

void QLQuickBlastMenu::Tick(float delta) {
    // The page is looked at after the base tick, so a change of page made there counts in the same
    // frame.
    TUI::Tick(delta);
    if (GetActiveScreen() != m_editNameScreen) return;

    const int phase = KeyboardPhase();
    m_keyboard->MouseHit((float)qlsprite::PointerPixelX(), (float)qlsprite::PointerPixelY(), false, phase);
    m_keyboard->Tick(delta);

    QLQuickBlastData& q = Record();
    // The cursor is the index of the last letter, so one more is the length: "abc" has its cursor
    // at 2 and three bytes are copied, and an empty entry at -1 copies none. The record thus
    // follows the typing frame by frame, before anything is confirmed.
    CopyText(q.m_name, sizeof q.m_name, m_keyboard->GetString(), (size_t)(m_keyboard->GetCursorPos() + 1));
    // A name of nothing but spaces can't be confirmed.
    m_saveNameButton->m_bEnabled = HasLetter(q.m_name);
    Update();
}

void QLQuickBlastMenu::EditName() {
    QLQuickBlastData& q = Record();
    // Kept for the back button of this page alone. The set-up page has its own copy in
    // m_savedNameBeforeBack, so going back twice undoes an edit that was confirmed here as well.
    m_savedName = NameOf(q);
    m_keyboard->SetKeySpacing(kKeyGap, kKeyGap);
    m_keyboard->SetMaxStringLength(kNameLetters);
    const int length = (int)strnlen(q.m_name, sizeof q.m_name);
    // A name the keyboard can take is loaded with the cursor on its last letter, 3 for four
    // letters. A longer one is not cut down: the entry starts empty, with the cursor at -1.
    if (length <= kNameLetters) {
        m_keyboard->SetString(q.m_name);
        m_keyboard->SetCursorPos(length - 1);
    } else {
        m_keyboard->SetString("");
        m_keyboard->SetCursorPos(-1);
    }
    // The press that chose this button may still be down; KeyboardPhase holds it back until it
    // ends, so it types nothing.
    m_bKeyboardDebounce = true;
    SetActiveScreen(m_editNameScreen);
}

// Dispatches by page first, then by button. The sound depends on the button's kind alone and plays
// even if the press then has no effect.
void QLQuickBlastMenu::ButtonPressed(TUIScreen* screen, TUIButton* button) {
    QLSound::PlaySoundEffect(button->m_bBack ? QL_SFX_FE_BACK : QL_SFX_FE_CONFIRM_SELECTION);
    QLQuickBlastData& q = Record();

    // The set-up button leads to the warning, not straight to the set-up, because confirming a new
    // set-up clears the history.
    if (screen == m_startScreen) {
        if (button->m_bBack) m_state = kClosed;
        else if (button == m_startConfigButton) SetActiveScreen(m_warningScreen);
        else if (button == m_startPlayButton && (q.m_puzzles & 15) != 0) PlaySignal();
    } else if (screen == m_warningScreen) {
        if (button == m_warningYesButton) {
            // The history stays until a new set-up is confirmed (done): backing out keeps it.
            m_savedPuzzles = q.m_puzzles;
            // The set-up page edits the record in place, so these copies are what its back button
            // writes back.
            m_savedDifficulty = q.m_difficulty;
            m_savedTimeLimit = q.m_fTimeLimit;
            m_savedNameBeforeBack = NameOf(q);
            // Cleared before the Update below, which would otherwise blank the name and the other
            // strings on the set-up page. Going back does not set it again, so the start page then
            // offers play.
            q.m_bNewGame = false;
            // A stored difficulty the spinner has no entry for leaves the spinner where it was.
            if (q.m_difficulty >= 0 && q.m_difficulty < m_configDifficultySpinner->m_textList.Size())
                m_configDifficultySpinner->m_index = q.m_difficulty;
            // The limits are whole seconds that a float holds exactly, so comparing with == finds
            // the entry. With no match the spinner is left alone and the record keeps its limit.
            int choice = -1;
            for (int i = 0; i < kNumTimeLimits; ++i)
                if (q.m_fTimeLimit == (float)kTimeLimits[i]) choice = i;
            if (choice >= 0) m_configTimeSpinner->m_index = choice;
            else lLogFmt("ERROR: Couldn't look up correct time limit\n");
            Radio radios[4];
            Radios(radios);
            for (const Radio& r : radios) r.button->m_bOn = (q.m_puzzles & r.flag) != 0;
            Update();
            SetActiveScreen(m_configScreen);
        } else if (button == m_warningNoButton) {
            ShowStart();
        }
    } else if (screen == m_configScreen) {
        if (button->m_bBack) {
            // Undoes everything changed since the warning was accepted, a newly entered name
            // included; ShowStart then refreshes the strings.
            q.m_puzzles = m_savedPuzzles;
            q.m_difficulty = m_savedDifficulty;
            q.m_fTimeLimit = m_savedTimeLimit;
            CopyText(q.m_name, sizeof q.m_name, m_savedNameBeforeBack.CStr());
            ShowStart();
        } else if (button == m_configDoneButton) {
            Radio radios[4];
            Radios(radios);
            bool any = false;
            for (const Radio& r : radios) any = any || r.button->m_bOn;
            if (any) {
                // The order counts: QLQuickBlast::OnNewGame clears the score, the history and the
                // clocks, and OnPlay then starts the first puzzle. The other way round, the reset
                // would hit a run already begun.
                NewGameSignal();
                PlaySignal();
                m_state = kInGame;
            }
        } else if (button == m_editNameButton) {
            EditName();
        }
    } else if (screen == m_editNameScreen) {
        if (button->m_bBack) {
            // Tick has been writing the typed text into the record, so leaving without confirming
            // must put the old name back.
            CopyText(q.m_name, sizeof q.m_name, m_savedName.CStr());
            SetActiveScreen(m_configScreen);
            Update();
        } else if (button == m_saveNameButton && m_keyboard->GetCursorPos() >= 0) {
            // Nothing to store: the last Tick already put the name in the record. The cursor test
            // above rejects an empty entry.
            SetActiveScreen(m_configScreen);
            Update();
        }
    } else if (screen == m_resultsScreen) {
        if (button == m_resultsContinueButton) {
            lLogFmt("results continue button\n");
            // Refreshed before the page opens, so the history starts with the latest run selected.
            Update();
            SetActiveScreen(m_statsScreen);
        }
    } else if (screen == m_statsScreen) {
        if (button == m_statsDoneButton) m_state = kClosed;
    }
}

// Moving onto a disabled button gives the error sound at once, without waiting for a press.
void QLQuickBlastMenu::ButtonSelected(TUIScreen*, TUIButton* button) {
    QLSound::PlaySoundEffect(button->m_bEnabled ? QL_SFX_FE_CHANGE_SELECTION : QL_SFX_FE_ERROR);
}

void QLQuickBlastMenu::RadioButtonPressed(TUIScreen* screen, TUIRadioButton* radio) {
    QLSound::PlaySoundEffect(radio->m_bOn ? QL_SFX_FE_TOGGLE_ON : QL_SFX_FE_TOGGLE_OFF);
    if (screen != m_configScreen) return;
    Radio radios[4];
    Radios(radios);
    // The mask is rebuilt from all four buttons instead of flipping one bit, so it can't drift
    // from what is shown. With every button off it becomes 0, and Update disables the done button.
    int mask = 0;
    for (const Radio& r : radios)
        if (r.button->m_bOn) mask |= r.flag;
    Record().m_puzzles = (signed char)mask;
    Update();
}

void QLQuickBlastMenu::SpinnerPressed(TUIScreen* screen, TUISpinner* spinner) {
    QLSound::PlaySoundEffect(QL_SFX_FE_RIGHT_ARROW);
    // Only the set-up's spinners change the record; the history's only chooses the graph's
    // column (a refresh would put it back on the latest run).
    if (screen != m_configScreen) return;
    QLQuickBlastData& q = Record();
    // The index is the difficulty itself, while the time spinner's index is first looked up in
    // kTimeLimits.
    if (spinner == m_configDifficultySpinner) q.m_difficulty = (signed char)spinner->m_index;
    else if (spinner == m_configTimeSpinner && spinner->m_index >= 0 && spinner->m_index < kNumTimeLimits)
        q.m_fTimeLimit = (float)kTimeLimits[spinner->m_index];
    Update();
}

// ---- Drawing -----------------------------------------------------------------------------------

void QLQuickBlastMenu::Render() {
    // The page's own picture is drawn before the base class renders the controls, so that texts
    // and buttons come out on top of it.
    TUIScreen* active = GetActiveScreen();
    if (active == m_startScreen) qlsprite::Draw(m_boxSprite);
    else if (active == m_editNameScreen) m_keyboard->Render();
    else if (active == m_statsScreen) RenderGraph();
    TUI::Render();
}

// Maps a score to a pixel row, with the lowest score at the bottom and the highest at the top;
// rows count downwards. With a plot from 100 to 300 and scores from 0 to 1000, a pixel is worth 5
// points, so 250 lands on 300 - 50 = 250.
int QLQuickBlastMenu::GraphY(int score, int min, int max) const {
    const int top = (int)(qlsprite::Y(m_graphSprite) + kPlotInsetY);
    const int bottom = (int)(qlsprite::Y(m_graphSprite) + qlsprite::Height(m_graphSprite) - kPlotInsetY);
    // A single run, or runs with equal scores, has no range to divide by and goes to the middle.
    if (min == max) return top + (bottom - top) / 2;
    const float perPixel = ((float)max - (float)min) / (float)(bottom - top);
    return bottom - (int)(((float)score - (float)min) / perPixel);
}

void QLQuickBlastMenu::RenderGraph() {
    // Every position below derives from this picture's place and size, so without it nothing is
    // drawn.
    if (!m_graphSprite.Get()) return;
    m_graphSprite->Render();

    const QLQuickBlastData& q = Record();
    const int runs = QLQuickBlastStoredRuns(q);
    const int selected = m_statsSpinner->m_index;
    const GraphWindow window = Window(m_statsSpinner->m_textList.Size(), selected);
    int min = 0, max = 0;
    // The range covers the whole history, not just the window, so the scale holds still while the
    // player moves through the runs. The first run seeds both ends.
    for (int k = 0; k < runs; ++k) {
        const int s = q.m_statList[k].m_score;
        if (k == 0 || s < min) min = s;
        if (k == 0 || s > max) max = s;
    }

    const int top = (int)(m_graphSprite->GetY() + kPlotInsetY);
    const int bottom = (int)(m_graphSprite->GetY() + m_graphSprite->GetHeight() - kPlotInsetY);
    const int left = (int)(m_graphSprite->GetX() + kPlotInsetX);
    const int right = (int)(m_graphSprite->GetX() + m_graphSprite->GetWidth() - kPlotInsetX);
    // There is one gap fewer than there are columns. The whole-number division may leave the last
    // column a few pixels short of the right edge, but grid, lines and dots share the step and so
    // stay aligned.
    const int step = (right - left) / (kGraphRuns - 1);
    for (int i = 0; i < kGraphRuns; ++i) {
        // The whole grid is drawn even with few runs; the selected run's column is yellow.
        const float x = (float)(left + i * step);
        DrawLine(x, (float)top, x, (float)bottom, window.first + i == selected ? kYellow : kRed);
    }
    // Only entries the history holds are read, whatever the spinner lists.
    const int last = window.last < runs ? window.last : runs - 1;
    // Joins each run to the next, so both ends must be within the window. One run gives no line
    // and only a dot; with none stored, last is -1 and both loops are skipped.
    for (int i = 0; i < kGraphRuns - 1 && window.first + i + 1 <= last; ++i) {
        const int k = window.first + i;
        DrawLine((float)(left + i * step), (float)GraphY(q.m_statList[k].m_score, min, max),
                 (float)(left + (i + 1) * step), (float)GraphY(q.m_statList[k + 1].m_score, min, max), kWhite);
    }
    if (!m_dotSprite.Get()) return;
    // Drawn after the lines so that the dots cover the joints, each centred on its point by half
    // its own size.
    for (int i = 0; i < kGraphRuns && window.first + i <= last; ++i) {
        const int y = GraphY(q.m_statList[window.first + i].m_score, min, max);
        m_dotSprite->SetPosition((float)(left + i * step) - m_dotSprite->GetWidth() * 0.5f,
                                 (float)y - m_dotSprite->GetHeight() * 0.5f);
        m_dotSprite->Render();
    }
}

// Stretches one sprite to the length of the path and turns it to the path's angle, so both the
// grid and the graph use the same picture.
void QLQuickBlastMenu::DrawLine(float x0, float y0, float x1, float y1, unsigned int col) {
    if (!m_graphLineSprite.Get()) return;
    // The two swaps order the ends, so a line looks the same whichever end is given first. The
    // second has the last word: the start is never below the end, and the angle falls between 0
    // and 180 degrees. From (0, 10) to (10, 0) the ends are exchanged, giving dx -10, dy 10, an
    // angle of 135 and a length of about 14.1.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float dx = x1 - x0, dy = y1 - y0;
    // Converts radians to degrees. atan2f copes with a dx of 0, so the upright grid lines come out
    // at 90.
    const float angle = 57.29578f * atan2f(dy, dx);
    const float length = sqrtf(dx * dx + dy * dy);
    // The line turns about the point half its height below where it stands (the first offset
    // pair moves the pivot): standing it that much higher puts its centre line on the path.
    const float halfHeight = m_graphLineSprite->GetHeight() * 0.5f;
    m_graphLineSprite->SetPosition(x0, y0 - halfHeight);
    m_graphLineSprite->SetRotation(angle);
    m_graphLineSprite->SetColour(col);
    m_graphLineSprite->SetWidth(length);
    // These offsets are static and shared by the sprite code, so they are set just for this one
    // render and zeroed right after; left set, they could shift sprites drawn later.
    lSpriteManager::s_hackOffsetx = 0.0f;
    lSpriteManager::s_hackOffsety = -halfHeight;
    lSpriteManager::s_hackOffsetx2 = 0.0f;
    lSpriteManager::s_hackOffsety2 = 0.0f;
    m_graphLineSprite->Render();
    lSpriteManager::s_hackOffsetx = 0.0f;
    lSpriteManager::s_hackOffsety = 0.0f;
    lSpriteManager::s_hackOffsetx2 = 0.0f;
    lSpriteManager::s_hackOffsety2 = 0.0f;
}

} // namespace Tarko_lib
