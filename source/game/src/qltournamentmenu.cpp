/*
 * Builds and drives the tournament's menu screens, from the choice of difficulty through the
 * puzzle grid to results, score and unlocking. Build makes the screens with texts that read this
 * object's members; Update copies the profile's record into those members, so it has to follow a
 * change of the record or of the chosen puzzle. ButtonPressed moves between screens and signals
 * the owner to draw, start or pass, and FinishCheck picks the screen after a puzzle.
 * ButtonSelected previews a puzzle until Tick restores the pressed one. Puzzle numbers count from
 * 1, slot indices from 0.
 */
#include "qltournamentmenu.h"

#include <limits.h>
#include <math.h>

#include "framework/lspritemanager.h"
#include "framework/ltext.h"
#include "qlprofile.h"
#include "qlsound.h"
#include "qlspritehelp.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"
#include "ui/luimouse.h"

namespace Tarko_lib {

namespace {

enum TextId {
    TEXT_YES = 13,
    TEXT_NO = 14,
    TEXT_BACK = 20,
    TEXT_CONTINUE = 24,
    TEXT_CONGRATULATIONS = 26,
    TEXT_CHOOSE_DIFFICULTY = 36,
    TEXT_BEGINNER_NAME = 37,
    TEXT_BEGINNER = 38,
    TEXT_INTERMEDIATE_NAME = 39,
    TEXT_INTERMEDIATE = 40,
    TEXT_PRO_NAME = 41,
    TEXT_PRO = 42,
    TEXT_TOURNAMENT = 44,
    TEXT_DESCRIPTION = 241,
    TEXT_TARGET_TIME = 289,
    TEXT_IN_PROGRESS = 350,
    TEXT_CARRY_ON = 351,
    TEXT_PASSES_USED = 355,
    TEXT_NEW_TOURNAMENT = 356,
    TEXT_DIFFICULTY = 360,
    TEXT_PUZZLE = 361,
    TEXT_TYPE = 362,
    TEXT_RESULT_TARGET = 363,
    TEXT_STATUS = 364,
    TEXT_PLAY = 371,
    TEXT_PASS = 372,
    TEXT_RESULTS = 373,
    TEXT_TIME_TAKEN = 374,
    TEXT_COMPLETED_PUZZLE = 375,
    TEXT_FAILED = 376,
    TEXT_NOT_COMPLETED = 377,
    TEXT_PASSES_OF = 378,
    TEXT_TRY_AGAIN = 379,
    TEXT_WELL_DONE = 380,
    TEXT_ALL_DONE_PASSED = 381,
    TEXT_GO_BACK = 383,
    TEXT_NO_PASSES = 386,
    TEXT_NO_PASSES_LEFT = 387,
    TEXT_END = 388,
    TEXT_FINAL = 391,
    TEXT_YOUR_SCORE = 392,
    TEXT_YOUR_RANK = 393,
    TEXT_MISSED = 395,
    TEXT_UNLOCKED = 407,
    TEXT_BEGINNER_BEATEN = 408,
    TEXT_INTERMEDIATE_BEATEN = 409,
    TEXT_PLAY_NOW = 410,
    TEXT_PRO_CONQUERED = 411,
    TEXT_OVER = 412,
    TEXT_START_NEW = 413,
    TEXT_PLAY_AGAIN = 414,
    TEXT_PLAY_LATER = 415,
    TEXT_PLAY_PASSED = 416,
    TEXT_TARGET_MISSED = 417,
};

// Indexed by slot status, so the order must follow the status values. The third entry is also the
// title of the failed puzzle screen.
constexpr int kStatusTexts[] = {365, 366, 376, 369, 368, 367};
// Totals from which each rank is given, best first; below the last, text 406.
constexpr int kRankFloors[] = {18000, 17000, 15000, 13000, 11000, 9000, 7000, 5000, 3000};
// The nine floors take texts 397 to 405 in order, which leaves 406 for totals below them.
constexpr int kFirstRankText = 397;
constexpr int kLowestRankText = 406;

constexpr int kWideButton = 256;
constexpr int kSelectionButton = 188;
constexpr int kGridButton = 0;  // the square box
constexpr u32 kExclamationColour = 0xFFFF8000;
constexpr u32 kBoxColour = 0xFFFFFF00;
constexpr float kBoxX = 350.0f, kBoxY = 130.0f;
constexpr u32 kTickColour = 0xFF808080;         // completed
constexpr u32 kPerfectTickColour = 0xFF000000;  // completed within the target at the first attempt
// Pixels by which a mark is moved off its button's position: a tick downwards, an exclamation mark
// to the right.
constexpr float kMarkOffset = 7.0f;

template <size_t N>
void Copy(char (&to)[N], const char* text) {
    // The fixed "%s" keeps a percent sign in the text from being read as a format. A null text
    // becomes an empty string, and a long one is cut to fit the array.
    lPlatform_snprintf(to, N, "%s", text ? text : "");
}

// Whole seconds of a time from the record: a stored time need not be a number at all, nor one
// that fits an int.
int WholeSeconds(float seconds) {
    constexpr float kLongest = 359999.0f;  // 99:59:59
    // NaN and negative values fail the first test and give 0. The cap is applied while the value
    // is still a float, because converting one too large for an int is undefined.
    return seconds >= 0.0f ? (int)(seconds < kLongest ? seconds : kLongest) : 0;
}

template <size_t N>
void FormatTime(char (&to)[N], int seconds) {
    // Minutes are not carried into hours: 780 gives 13:00 and 4000 gives 66:40.
    lPlatform_snprintf(to, N, "%02d:%02d", seconds / 60, seconds % 60);
}

// A text of the table followed by a suffix of our own.
TUIString Suffixed(int id, const char* suffix, TUIStringParam p1) {
    lString text(lText::Text(id));
    // The table's text and the suffix together form the format string, so a suffix such as ": %s"
    // supplies the placeholder that p1 fills.
    text += suffix;
    return TUIString(text.CStr(), p1);
}

bool Playable(int status) {
    // Locked and solved slots are left out; a failed or passed one can be tried again.
    return status == QLTournamentMenu::kOpenSlot || status == QLTournamentMenu::kFailed ||
           status == QLTournamentMenu::kPassed;
}

} // namespace

// The profile is set before Build runs, because Build ends with Update, which reads the record.
QLTournamentMenu::QLTournamentMenu(QLProfile* profile) : m_profile(profile) { Build(); }

// Null when there is no profile, so callers test the result before using it.
QLTournamentData* QLTournamentMenu::Record() const { return m_profile ? m_profile->GetTournamentData() : nullptr; }

const char* QLTournamentMenu::StatusName(int status) {
    // The status comes from the save, so its range is checked before the table is read. kPerfect
    // has to remain the table's last index.
    return status >= 0 && status <= kPerfect ? lText::Text(kStatusTexts[status]) : "unknown status";
}

const char* QLTournamentMenu::TypeName(int typeFlag) {
    const QLPuzzleKind* kind = QLPuzzleKindOf(typeFlag);
    return kind ? lText::Text(kind->textId) : "unknown puzzle";
}

int QLTournamentMenu::RankTextId(int total) {
    // The first floor reached decides, so the floors must stay in falling order: 14000 misses
    // three of them and meets 13000 at index 3, which gives text 400.
    for (int i = 0; i < (int)(sizeof kRankFloors / sizeof kRankFloors[0]); ++i)
        if (total >= kRankFloors[i]) return kFirstRankText + i;
    return kLowestRankText;
}

int QLTournamentMenu::JingleFor(int total) {
    // The bounds are inclusive: 10000 is still poor and 10001 is average. Above 20000 the result
    // is -1, for which TickMusicFade plays nothing.
    if (total <= 5000) return QL_SFX_GAME_RATING_FAILED;
    if (total <= 10000) return QL_SFX_GAME_RATING_POOR;
    if (total <= 15000) return QL_SFX_GAME_RATING_AVERAGE;
    if (total <= 20000) return QL_SFX_GAME_RATING_GOOD;
    return -1;
}

TUIButton* QLTournamentMenu::GridButton(int slot) const {
    return slot >= 0 && slot < kNumSlots ? m_buttonList[slot] : nullptr;
}

int QLTournamentMenu::GridIndexOf(const TUIButton* button) const {
    // A null button gives -1, as does a button that is not on the grid, such as Play or Back.
    for (int i = 0; i < kNumSlots; ++i)
        if (button && m_buttonList[i] == button) return i;
    return -1;
}

// ---- Building --------------------------------------------------------------------------------

void QLTournamentMenu::Build() {
    // The labels are looked up in the text table during this build, so the language state they
    // belong to is noted with them.
    m_languageBuilt = QLProfileManager::GetLanguageUpdateID();
    // Remembered buttons are dropped, since the button pointers are about to be replaced.
    m_lastPuzzleButton = nullptr;
    m_selectedButton = nullptr;

    m_tickSprite = qlsprite::PixelSprite("fe", "pt_tick");
    m_exclamationSprite = qlsprite::PixelSprite("fe", "pt_exclam");
    qlsprite::Tint(m_exclamationSprite, kExclamationColour);
    m_boxSprite = qlsprite::PixelSprite("fe", "wii_pt_info_box");
    qlsprite::Tint(m_boxSprite, kBoxColour);
    qlsprite::Place(m_boxSprite, kBoxX, kBoxY);

    // Positions are fractions of the display, so 0.5 is the middle of its width.
    auto title = [this](TUIScreen* screen, int id) {
        AddText(screen, TUIString(lText::Text(id)), 0.5f, 0.05f, true, false);
    };
    auto text = [this](TUIScreen* screen, int id, float y) {
        return AddText(screen, TUIString(lText::Text(id)), 0.5f, y, false, false);
    };
    auto button = [this](TUIScreen* screen, int id, float y, int width = kWideButton) {
        return AddButton(screen, TUIString(lText::Text(id)), 0.5f, y, false, width);
    };
    auto back = [this](TUIScreen* screen) {
        AddButton(screen, TUIString(lText::Text(TEXT_BACK)), TUI_POS_NEAR, TUI_POS_FAR, true, -1);
    };

    // Open shows this screen when a puzzle of the recorded tournament has already been started or
    // passed.
    m_resumeScreen = AddScreen();
    title(m_resumeScreen, TEXT_IN_PROGRESS);
    text(m_resumeScreen, TEXT_CARRY_ON, 0.2f);
    m_resumeButton = button(m_resumeScreen, TEXT_CONTINUE, 0.6f);
    m_startNewButton = button(m_resumeScreen, TEXT_NEW_TOURNAMENT, 0.75f);
    back(m_resumeScreen);

    m_difficultyScreen = AddScreen();
    title(m_difficultyScreen, TEXT_TOURNAMENT);
    text(m_difficultyScreen, TEXT_DESCRIPTION, 0.16f);
    AddText(m_difficultyScreen, TUIString(lText::Text(TEXT_CHOOSE_DIFFICULTY)), 0.5f, 0.39f, true, false);
    m_beginnerButton = button(m_difficultyScreen, TEXT_BEGINNER, 0.5f);
    m_intermediateButton = button(m_difficultyScreen, TEXT_INTERMEDIATE, 0.6f);
    m_proButton = button(m_difficultyScreen, TEXT_PRO, 0.7f);
    back(m_difficultyScreen);

    m_selectScreen = AddScreen();
    title(m_selectScreen, TEXT_TOURNAMENT);
    // The parameters here and below refer to members of this menu, so Update can change what is
    // shown without building the screens again.
    AddText(m_selectScreen, TUIString("%s", TUIStringParam(m_difficultyString)), 0.5f, 0.17f, false, false)->m_bBoxed = true;
    // Puzzles 1-5 along the bottom row, 16-20 along the top. The buttons stand 51 pixels apart:
    // the square box fits them (a button sized by its label would be wider and overlap), and
    // the marks drawn over it.
    for (int i = 0; i < kNumSlots; ++i) {
        // Slot 0 gets column 0 and row 3, at (0.10, 0.72); slot 19 gets column 4 and row 0, at
        // (0.42, 0.27).
        const int column = i % 5, row = 3 - i / 5;
        // The number is passed as a literal, not by address as the members are: the loop variable
        // changes and is gone after the loop.
        m_buttonList[i] = AddButton(m_selectScreen, TUIString("%d", TUIStringParam::CreateLiteral(i + 1)),
                                    0.1f + 0.08f * (float)column, 0.27f + 0.15f * (float)row, false, kGridButton);
    }
    // The details in the information box: labels from its left, values up to its right, so that
    // a long name stays on the screen.
    const struct {
        int label;
        float y;
        TUIStringParam value;
        const char* format;
    } details[] = {
        {TEXT_PUZZLE, 0.29f, TUIStringParam(&m_puzzleNumber), "%d"},
        {TEXT_TYPE, 0.36f, TUIStringParam(m_puzzleTypeString), "%s"},
        {TEXT_TARGET_TIME, 0.43f, TUIStringParam(m_timeLimitString), "%s"},
        {TEXT_STATUS, 0.51f, TUIStringParam(m_puzzleStatusString), "%s"},
    };
    // A row makes two texts from one parameter: the label, whose format has no placeholder for it,
    // and the value itself.
    for (const auto& row : details) {
        AddText(m_selectScreen, Suffixed(row.label, ":", row.value), 0.57f, row.y, false, false)->m_bAnchorLeft = true;
        AddText(m_selectScreen, TUIString(row.format, row.value), 0.93f, row.y, false, false)->m_bAnchorRight = true;
    }
    m_confirmPlayButton = AddButton(m_selectScreen, TUIString(lText::Text(TEXT_PLAY)), 0.75f, 0.6f, false, kSelectionButton);
    m_confirmPassButton = AddButton(m_selectScreen, TUIString(lText::Text(TEXT_PASS)), 0.75f, 0.7f, false, kSelectionButton);
    back(m_selectScreen);
    lString passes(lText::Text(TEXT_PASSES_USED));
    // The used and allowed passes follow the translated text, as in 2/7.
    passes += " %d/%d";
    AddText(m_selectScreen, TUIString(passes.CStr(), TUIStringParam(&m_passesUsed), TUIStringParam(&m_passes)), 0.065f,
            0.83f, false, false)
        ->m_bAnchorLeft = true;

    m_resultsScreen = AddScreen();
    title(m_resultsScreen, TEXT_RESULTS);
    AddText(m_resultsScreen, Suffixed(TEXT_DIFFICULTY, ": %s", TUIStringParam(m_difficultyString)), 0.5f, 0.2f, false, false);
    AddText(m_resultsScreen, Suffixed(TEXT_PUZZLE, ": %d", TUIStringParam(&m_completePuzzleNumber)), 0.5f, 0.3f, false, false);
    AddText(m_resultsScreen, Suffixed(TEXT_TYPE, ": %s", TUIStringParam(m_completePuzzleTypeString)), 0.5f, 0.4f, false, false);
    AddText(m_resultsScreen, Suffixed(TEXT_RESULT_TARGET, ": %s", TUIStringParam(m_completeTimeLimitString)), 0.5f, 0.5f,
            false, false);
    AddText(m_resultsScreen, Suffixed(TEXT_TIME_TAKEN, ": %s", TUIStringParam(m_completeTimeTakenString)), 0.5f, 0.6f,
            false, false);
    AddText(m_resultsScreen, Suffixed(TEXT_STATUS, ": %s", TUIStringParam(m_completePuzzleStatusString)), 0.5f, 0.7f,
            false, false);
    m_resultsContinueButton = button(m_resultsScreen, TEXT_CONTINUE, 0.83f);

    // Neither this screen nor the failed one below has a button: PostGameMenu shows them as sub
    // screens with the results screen, which has the Continue button.
    m_puzzleCompleteScreen = AddScreen();
    title(m_puzzleCompleteScreen, TEXT_CONGRATULATIONS);
    AddText(m_puzzleCompleteScreen, TUIString(lText::Text(TEXT_COMPLETED_PUZZLE), TUIStringParam(&m_completePuzzleNumber)),
            0.5f, 0.2f, false, false);

    m_puzzleFailedScreen = AddScreen();
    title(m_puzzleFailedScreen, TEXT_FAILED);
    AddText(m_puzzleFailedScreen, TUIString(lText::Text(TEXT_NOT_COMPLETED), TUIStringParam(&m_completePuzzleNumber)),
            0.5f, 0.2f, false, false);
    AddText(m_puzzleFailedScreen,
            TUIString(lText::Text(TEXT_PASSES_OF), TUIStringParam(&m_passesUsed), TUIStringParam(&m_passes)), 0.5f, 0.55f,
            false, false);
    text(m_puzzleFailedScreen, TEXT_TRY_AGAIN, 0.8f);

    m_completeWithPassesScreen = AddScreen();
    title(m_completeWithPassesScreen, TEXT_WELL_DONE);
    AddText(m_completeWithPassesScreen, TUIString(lText::Text(TEXT_ALL_DONE_PASSED), TUIStringParam(&m_passesUsed)), 0.5f,
            0.2f, false, false);
    text(m_completeWithPassesScreen, TEXT_GO_BACK, 0.4f);
    m_completeAllButton = button(m_completeWithPassesScreen, TEXT_PLAY_PASSED, 0.65f);
    m_completeWithPassesContinueButton = button(m_completeWithPassesScreen, TEXT_CONTINUE, 0.8f);

    m_noMorePassesScreen = AddScreen();
    title(m_noMorePassesScreen, TEXT_NO_PASSES);
    text(m_noMorePassesScreen, TEXT_NO_PASSES_LEFT, 0.2f);
    m_noMorePassesContinueButton = button(m_noMorePassesScreen, TEXT_CONTINUE, 0.6f);
    m_noMorePassesEndButton = button(m_noMorePassesScreen, TEXT_END, 0.8f);

    m_scoreScreen = AddScreen();
    title(m_scoreScreen, TEXT_FINAL);
    text(m_scoreScreen, TEXT_YOUR_SCORE, 0.2f);
    AddText(m_scoreScreen, TUIString("%d", TUIStringParam(&m_score)), 0.5f, 0.3f, false, false);
    text(m_scoreScreen, TEXT_YOUR_RANK, 0.5f);
    AddText(m_scoreScreen, TUIString("%s", TUIStringParam(m_rankString)), 0.5f, 0.6f, false, false);
    m_scoreContinueButton = button(m_scoreScreen, TEXT_CONTINUE, 0.8f);

    m_failedScreen = AddScreen();
    title(m_failedScreen, TEXT_TARGET_MISSED);
    text(m_failedScreen, TEXT_MISSED, 0.2f);
    text(m_failedScreen, TEXT_YOUR_RANK, 0.4f);
    AddText(m_failedScreen, TUIString("%s", TUIStringParam(m_rankString)), 0.5f, 0.5f, false, false);
    m_failedContinueButton = button(m_failedScreen, TEXT_CONTINUE, 0.8f);

    m_successScreen = AddScreen();
    title(m_successScreen, TEXT_CONGRATULATIONS);
    AddText(m_successScreen, TUIString("%s", TUIStringParam(m_completedDifficulty)), 0.5f, 0.2f, false, false);
    text(m_successScreen, TEXT_PLAY_NOW, 0.55f);
    m_successPlayNowButton = button(m_successScreen, TEXT_YES, 0.7f);
    m_successPlayLaterButton = button(m_successScreen, TEXT_NO, 0.85f);

    // This and the next one hold a title and nothing else; ButtonPressed shows them as sub screens
    // of the success and all-complete screens.
    m_successSubScreen = AddScreen();
    title(m_successSubScreen, TEXT_UNLOCKED);

    m_allCompleteSubScreen = AddScreen();
    title(m_allCompleteSubScreen, TEXT_PRO_CONQUERED);

    m_playAgainScreen = AddScreen();
    text(m_playAgainScreen, TEXT_OVER, 0.05f);
    text(m_playAgainScreen, TEXT_START_NEW, 0.2f);
    m_playAgainButton = button(m_playAgainScreen, TEXT_PLAY_AGAIN, 0.6f);
    m_playLaterButton = button(m_playAgainScreen, TEXT_PLAY_LATER, 0.8f);

    m_allCompleteScreen = AddScreen();
    title(m_allCompleteScreen, TEXT_CONGRATULATIONS);
    text(m_allCompleteScreen, TEXT_PRO_CONQUERED, 0.2f);
    m_allCompleteContinueButton = button(m_allCompleteScreen, TEXT_CONTINUE, 0.6f, -1);

    m_fadeMusicTimer = 0.0f;
    m_puzzleNumber = 1;
    // Here -1 means that there is no preview to undo and no puzzle just finished.
    m_lastPuzzleNumber = m_completePuzzleNumber = -1;
    // Comes after the screens are built, because it sets flags on their buttons.
    Update();
    // Building does not open the menu; that is left to Open.
    m_state = kClosed;
}

// ---- Values ----------------------------------------------------------------------------------

void QLTournamentMenu::Update() {
    // Refreshes the members that the screens' texts refer to. Without a record it changes nothing,
    // and the earlier values stay.
    const QLTournamentData* t = Record();
    if (!t) return;
    // Summed wide: the stored scores are the save's, whatever they hold.
    long long total = 0;
    for (const QLTournamentPuzzleData& slot : t->m_puzzleDataList) total += slot.m_score;
    // The sum is held to the range of an int. FinishCheck and the jingle use m_score, not the
    // record, so it has to be up to date when they run.
    m_score = total < INT_MIN ? INT_MIN : total > INT_MAX ? INT_MAX : (int)total;

    // With 1 unlocked, Beginner and Intermediate can be pressed and Pro cannot.
    m_intermediateButton->m_bEnabled = t->m_highestDifficultyUnlocked >= 1;
    m_proButton->m_bEnabled = t->m_highestDifficultyUnlocked >= 2;
    m_beginnerButton->m_bEnabled = true;
    for (int i = 0; i < kNumSlots; ++i) {
        const int status = t->m_puzzleDataList[i].m_puzzleStatus;
        // Open, failed and passed slots stay enabled, so a failed or passed puzzle can be chosen
        // again.
        m_buttonList[i]->m_bEnabled = status != kLocked && status != kCompleted && status != kPerfect;
    }

    switch (t->m_currentDifficulty) {
    case 0:
        Copy(m_difficultyString, lText::Text(TEXT_BEGINNER_NAME));
        Copy(m_completedDifficulty, lText::Text(TEXT_BEGINNER_BEATEN));
        break;
    case 1:
        Copy(m_difficultyString, lText::Text(TEXT_INTERMEDIATE_NAME));
        Copy(m_completedDifficulty, lText::Text(TEXT_INTERMEDIATE_BEATEN));
        break;
    case 2:
        Copy(m_difficultyString, lText::Text(TEXT_PRO_NAME));
        // This text appears on the success screen, which offers the next difficulty; there is none
        // after Pro.
        Copy(m_completedDifficulty, "");
        break;
    default:
        Copy(m_difficultyString, "");
        Copy(m_completedDifficulty, "");
        break;
    }

    // For a number outside the grid the strings and times keep their earlier values.
    if (m_puzzleNumber >= 1 && m_puzzleNumber <= kNumSlots) {
        const QLTournamentPuzzleData& slot = t->m_puzzleDataList[m_puzzleNumber - 1];
        Copy(m_puzzleStatusString, StatusName(slot.m_puzzleStatus));
        Copy(m_puzzleTypeString, TypeName(slot.m_puzzleType));
        m_timeLimit = WholeSeconds(slot.m_fTargetTime);
        m_timeTaken = WholeSeconds(slot.m_fCompleteTime);
        FormatTime(m_timeLimitString, m_timeLimit);
        FormatTime(m_timeTakenString, m_timeTaken);
    }

    // Copied because the texts for the passes refer to these members and not to the record.
    m_passes = t->m_numPasses;
    m_passesUsed = t->m_numPassesUsed;
    Copy(m_rankString, lText::Text(RankTextId(m_score)));
}

// ---- Screens ---------------------------------------------------------------------------------

void QLTournamentMenu::Show(TUIScreen* screen, TUIScreen* subScreen) {
    // Both are set on a change of screen, so that the sub screen is decided together with the
    // screen it belongs to.
    SetActiveScreen(screen);
    SetActiveSubScreen(subScreen);
}

void QLTournamentMenu::Select(int number) {
    // The number counts from 1. A pending preview is dropped as well, or the next Tick would jump
    // back to the older puzzle. Calling Update afterwards is left to the caller.
    Show(m_selectScreen);
    m_puzzleNumber = number;
    m_lastPuzzleNumber = m_completePuzzleNumber = -1;
    m_lastPuzzleButton = nullptr;
    m_selectScreen->m_activeComponent = GridButton(number - 1);
}

void QLTournamentMenu::Open() {
    m_state = kOpen;
    const QLTournamentData* t = Record();
    // A tournament that was drawn but not yet touched still counts as new and opens on the choice
    // of difficulty. Without a record the resume screen is shown.
    Show(t && t->m_bNewGame ? m_difficultyScreen : m_resumeScreen);
    m_selectScreen->m_activeComponent = m_buttonList[0];
    m_puzzleNumber = 1;
    m_lastPuzzleNumber = m_completePuzzleNumber = -1;
    m_lastPuzzleButton = nullptr;
    Update();
}

void QLTournamentMenu::PostGameMenu() {
    // Brings m_score and the passes up to date with the puzzle just ended; FinishCheck relies on
    // that when Continue is pressed.
    Update();
    Show(m_resultsScreen);
    QLTournamentData* t = Record();
    if (t && t->m_currentPuzzle >= 0 && t->m_currentPuzzle < kNumSlots) {
        const int c = t->m_currentPuzzle;
        m_completePuzzleNumber = c + 1;
        // After slot index 4 the finished puzzle is number 5 and the next choice is 6. After the
        // last slot the choice stays on the last puzzle.
        m_puzzleNumber = c + 2 <= kNumSlots ? c + 2 : kNumSlots;
        m_lastPuzzleButton = GridButton(m_puzzleNumber - 1);
        m_lastPuzzleNumber = -1;
        // The next puzzle may already be solved or still locked, so the first playable one from
        // there on is preferred. If the loop finds none, the number stays as set above.
        for (int n = m_puzzleNumber; n <= kNumSlots - 1; ++n) {
            if (Playable(t->m_puzzleDataList[n - 1].m_puzzleStatus)) {
                m_puzzleNumber = n;
                break;
            }
        }
        const QLTournamentPuzzleData& slot = t->m_puzzleDataList[c];
        // The results screen has strings of its own, because m_puzzleNumber has moved on and
        // Update fills the ordinary ones for the next puzzle.
        Copy(m_completePuzzleStatusString, StatusName(slot.m_puzzleStatus));
        Copy(m_completePuzzleTypeString, TypeName(slot.m_puzzleType));
        FormatTime(m_completeTimeLimitString, WholeSeconds(slot.m_fTargetTime));
        FormatTime(m_completeTimeTakenString, WholeSeconds(slot.m_fCompleteTime));
        const bool solved = slot.m_puzzleStatus == kCompleted || slot.m_puzzleStatus == kPerfect;
        SetActiveSubScreen(solved ? m_puzzleCompleteScreen : m_puzzleFailedScreen);
        // Needed a second time, now that m_puzzleNumber has changed.
        Update();
    }
    // The Play button left the menu at kInGame; this brings it back.
    m_state = kOpen;
    QLProfileManager::SaveData(false);
}

void QLTournamentMenu::FinishCheck() {
    const QLTournamentData* t = Record();
    if (!t) return;
    // The tests below run from the most finished state to the least, and their order matters: 17
    // solved and 3 passed make 20 and lead to the screen for passed puzzles, even when no passes
    // are left.
    int completed = 0, passed = 0;
    for (const QLTournamentPuzzleData& slot : t->m_puzzleDataList) {
        if (slot.m_puzzleStatus == kCompleted || slot.m_puzzleStatus == kPerfect) ++completed;
        if (slot.m_puzzleStatus == kPassed) ++passed;
    }
    if (completed == kNumSlots) {
        // Starts a fade-out of one second, which ends with the jingle for the total.
        m_fadeMusicTimer = 1.0f;
        // The total has to beat the target: an equal score counts as a miss.
        if (m_score > t->m_targetScore) {
            Show(m_scoreScreen);
        } else {
            QLSound::PlaySoundEffect(QL_SFX_GAME_RATING_FAILED);
            Show(m_failedScreen);
        }
    } else if (completed + passed == kNumSlots) {
        Show(m_completeWithPassesScreen);
    } else if (t->m_numPassesUsed >= t->m_numPasses) {
        Show(m_noMorePassesScreen);
    } else {
        Show(m_selectScreen);
    }
}

void QLTournamentMenu::UnlockAndDrawNext() {
    QLTournamentData* t = Record();
    if (!t) return;
    // Beginner leads to 1 and the other difficulties to 2. The unlock is saved before the signal
    // goes out, and the handler of the signal saves again once the slots are drawn.
    const int next = t->m_currentDifficulty == 0 ? 1 : 2;
    t->m_highestDifficultyUnlocked = (s8)next;
    QLProfileManager::SaveData(false);
    NewTournamentSignal(next);
}

// ---- Input -----------------------------------------------------------------------------------

void QLTournamentMenu::ButtonPressed(TUIScreen* screen, TUIButton* button) {
    // Comes before the test of the record, so a press is heard even when there is no profile to
    // act on.
    QLSound::PlaySoundEffect(button->m_bBack ? QL_SFX_FE_BACK : QL_SFX_FE_CONFIRM_SELECTION);
    QLTournamentData* t = Record();
    if (!t) return;

    if (screen == m_resumeScreen) {
        if (button->m_bBack) {
            QLProfileManager::SaveData(false);
            m_state = kClosed;
        } else if (button == m_resumeButton) {
            bool anyToPlay = false;
            // Locked and open are the two lowest status values, so one comparison covers both.
            for (const QLTournamentPuzzleData& slot : t->m_puzzleDataList)
                if (slot.m_puzzleStatus <= kOpenSlot) anyToPlay = true;
            if (!anyToPlay) {
                // Nothing locked or open: the same check as after a puzzle, so that the target is
                // tested and a failed puzzle can still be played or passed.
                m_puzzleNumber = kNumSlots;
                Update();
                FinishCheck();
            } else {
                Show(m_selectScreen);
                m_selectScreen->m_activeComponent = nullptr;
                // There is no break, so the last open or passed slot wins: with 3 passed and 7
                // open, puzzle 7 is selected. If there is none, the focus stays empty and the
                // number stays as it was.
                for (int i = 0; i < kNumSlots; ++i) {
                    const int status = t->m_puzzleDataList[i].m_puzzleStatus;
                    if (status == kOpenSlot || status == kPassed) Select(i + 1);
                }
                lLogFmt("Resumed Puzzle number %d\n", m_puzzleNumber);
                Update();
            }
        } else if (button == m_startNewButton) {
            Show(m_difficultyScreen);
        }
    } else if (screen == m_difficultyScreen) {
        if (button->m_bBack) {
            m_state = kClosed;
            return;
        }
        const int difficulty = button == m_beginnerButton       ? 0
                               : button == m_intermediateButton ? 1
                               : button == m_proButton          ? 2
                                                                : -1;
        // A button that is not one of the three difficulties must not start a draw, which would
        // overwrite the current tournament.
        if (difficulty < 0) return;
        // The handler refills the record, and the Update below then reads the new draw. Puzzle 1
        // is chosen because the first slot is the one a draw leaves open.
        NewTournamentSignal(difficulty);
        m_puzzleNumber = 1;
        Show(m_selectScreen);
        m_selectScreen->m_activeComponent = nullptr;
        Update();
    } else if (screen == m_selectScreen) {
        if (button->m_bBack) {
            Update();
            // While nothing has been played or passed, going back still allows another difficulty.
            Show(t->m_bNewGame ? m_difficultyScreen : m_resumeScreen);
        } else if (button == m_confirmPlayButton) {
            // In game before the signal: a puzzle that cannot start opens the menu again.
            m_state = kInGame;
            StartPuzzleSignal(m_puzzleNumber - 1);
        } else if (button == m_confirmPassButton) {
            // Play needs no pass, but passing is refused once the allowance is spent. A slot that
            // is already passed goes through the tests below without effect.
            if (t->m_numPasses <= t->m_numPassesUsed) {
                Show(m_noMorePassesScreen);
            } else if (m_puzzleNumber >= 1 && m_puzzleNumber <= kNumSlots) {
                const int status = t->m_puzzleDataList[m_puzzleNumber - 1].m_puzzleStatus;
                if (status == kOpenSlot || status == kFailed) {
                    PassPuzzleSignal(m_puzzleNumber - 1);
                    // The pass is in the record by now, so this check may leave the grid, for
                    // example when it was the last pass allowed. The selection moves to the next
                    // puzzle only if the grid is still shown.
                    FinishCheck();
                    if (GetActiveScreen() == m_selectScreen && m_puzzleNumber < kNumSlots) Select(m_puzzleNumber + 1);
                }
            }
            Update();
        } else {
            const int i = GridIndexOf(button);
            if (i >= 0 && button->m_bEnabled) {
                m_puzzleNumber = i + 1;
                // The press turns a previewed puzzle into the chosen one: with no number to return
                // to, Tick leaves it in place.
                m_lastPuzzleNumber = -1;
                m_lastPuzzleButton = button;
                Update();
            }
        }
    } else if (screen == m_resultsScreen) {
        if (button == m_resultsContinueButton) {
            // The check can run before Update here, because PostGameMenu has already refreshed
            // m_score.
            FinishCheck();
            Update();
        }
    } else if (screen == m_scoreScreen) {
        if (button != m_scoreContinueButton) return;
        // A negative timer makes TickMusicFade bring the music back in over one second.
        m_fadeMusicTimer = -1.0f;
        const int d = t->m_currentDifficulty, h = t->m_highestDifficultyUnlocked;
        // With difficulty 0 played and 1 already unlocked there is nothing new to offer, so the
        // player is asked to play again. With 0 played and 0 unlocked the success screen follows.
        if (d + 1 <= h || (d == 2 && h == 2)) {
            Show(m_playAgainScreen);
        } else if (d == 2 && h == 1) {
            t->m_highestDifficultyUnlocked = 2;
            QLProfileManager::SaveData(false);
            Show(m_allCompleteScreen, m_allCompleteSubScreen);
        } else {
            Show(m_successScreen, m_successSubScreen);
        }
        Update();
    } else if (screen == m_failedScreen) {
        if (button != m_failedContinueButton) return;
        // The music faded out at the end of the tournament: back in, as after the score.
        m_fadeMusicTimer = -1.0f;
        Show(m_playAgainScreen);
    } else if (screen == m_completeWithPassesScreen) {
        if (button == m_completeAllButton) {
            Show(m_selectScreen);
            // Takes the first passed or open slot, where the resume button takes the last.
            for (int i = 0; i < kNumSlots; ++i) {
                const int status = t->m_puzzleDataList[i].m_puzzleStatus;
                if (status == kPassed || status == kOpenSlot) {
                    Select(i + 1);
                    break;
                }
            }
            Update();
        } else if (button == m_completeWithPassesContinueButton) {
            m_fadeMusicTimer = 1.0f;
            // The passed puzzles stay unsolved, and the total so far has to beat the same target
            // as in FinishCheck.
            Show(m_score > t->m_targetScore ? m_scoreScreen : m_failedScreen);
        }
    } else if (screen == m_successScreen) {
        if (button == m_successPlayNowButton) {
            UnlockAndDrawNext();
            m_puzzleNumber = 1;
            Show(m_selectScreen);
            m_selectScreen->m_activeComponent = nullptr;
            Update();
        } else if (button == m_successPlayLaterButton) {
            // The next tournament is drawn at once but counts as new, so the next Open starts at
            // the choice of difficulty, with the new one unlocked.
            UnlockAndDrawNext();
            m_puzzleNumber = 1;
            Update();
            m_state = kClosed;
        }
    } else if (screen == m_allCompleteScreen) {
        if (button != m_allCompleteContinueButton) return;
        m_puzzleNumber = 1;
        t->m_bNewGame = true;
        m_state = kClosed;
    } else if (screen == m_playAgainScreen) {
        if (button != m_playAgainButton && button != m_playLaterButton) return;
        // Set for both buttons, so that a later Open offers the choice of difficulty and does not
        // resume the finished tournament.
        t->m_bNewGame = true;
        m_puzzleNumber = 1;
        if (button == m_playAgainButton) {
            Show(m_difficultyScreen);
            Update();
        } else {
            m_state = kClosed;
        }
    } else if (screen == m_noMorePassesScreen) {
        // Back on the grid, open and failed puzzles can still be played without passes.
        if (button == m_noMorePassesContinueButton) Show(m_selectScreen);
        else if (button == m_noMorePassesEndButton) m_state = kClosed;
    }
}

void QLTournamentMenu::ButtonSelected(TUIScreen* screen, TUIButton* button) {
    // The remembered button keeps repeated calls for the same one silent. A disabled button gets
    // the error sound.
    if (button != m_selectedButton) {
        QLSound::PlaySoundEffect(button->m_bEnabled ? QL_SFX_FE_CHANGE_SELECTION : QL_SFX_FE_ERROR);
        m_selectedButton = button;
    }
    if (screen != m_selectScreen) return;
    const int i = GridIndexOf(button);
    if (i < 0) return;
    // A preview: the next Tick goes back to the puzzle last pressed.
    if (i + 1 != m_puzzleNumber) {
        // With 3 pressed and 5 now selected, 3 is kept here and the details show 5 until Tick goes
        // back to 3.
        m_lastPuzzleNumber = m_puzzleNumber;
        m_puzzleNumber = i + 1;
    }
    Update();
}

// ---- Frame -----------------------------------------------------------------------------------

void QLTournamentMenu::Tick(float delta) {
    const QLTournamentData* t = Record();
    TUIButton* selected = GridButton(m_puzzleNumber - 1);
    // A number off the grid gives a null button, and a locked or solved slot a disabled one; both
    // turn Play and Pass off. A passed puzzle can be played but not passed again.
    if (t && selected && selected->m_bEnabled) {
        m_confirmPlayButton->m_bEnabled = true;
        m_confirmPassButton->m_bEnabled = t->m_puzzleDataList[m_puzzleNumber - 1].m_puzzleStatus != kPassed;
    } else {
        m_confirmPlayButton->m_bEnabled = m_confirmPassButton->m_bEnabled = false;
    }

    // Ends the preview: the number, the focus and the details return to the pressed puzzle.
    // Setting -1 keeps this from running again until another preview.
    if (m_lastPuzzleNumber > -1 && m_lastPuzzleNumber != m_puzzleNumber) {
        m_puzzleNumber = m_lastPuzzleNumber;
        m_lastPuzzleNumber = -1;
        if (m_activeScreen) m_activeScreen->m_activeComponent = m_lastPuzzleButton;
        Update();
    }

    TickMusicFade(delta);
    TUI::Tick(delta);
}

void QLTournamentMenu::TickMusicFade(float delta) {
    // The sign of the timer gives the direction: above zero it counts down a fade-out, below zero
    // it counts up a fade-in, and zero means idle.
    if (m_fadeMusicTimer == 0.0f) return;
    // Read on each step of a fade, so that the fade follows a change of the volume setting.
    // Without an active profile the menu's own is used, and with neither the level is 0.
    QLProfile* active = QLProfileManager::GetActiveProfile();
    if (!active) active = m_profile;
    const int level = active ? active->GetMusicVolume() : 0;
    if (m_fadeMusicTimer > 0.0f) {
        m_fadeMusicTimer -= delta;
        // With 0.5 left and a level of 80, the music plays at 40.
        QLSound::SetMusicVolume(m_fadeMusicTimer > 0.0f ? (int)(m_fadeMusicTimer * (float)level) : 0);
        if (m_fadeMusicTimer <= 0.0f) {
            // Set to exactly zero, since an overshoot below it would be taken for a fade-in on the
            // next frame. It also makes the jingle play once.
            m_fadeMusicTimer = 0.0f;
            const int jingle = JingleFor(m_score);
            if (jingle >= 0) QLSound::PlaySoundEffect(jingle);
        }
    } else {
        m_fadeMusicTimer += delta;
        if (m_fadeMusicTimer >= 0.0f) {
            // The whole level, not one step short of it.
            m_fadeMusicTimer = 0.0f;
            QLSound::SetMusicVolume(level);
        } else {
            // At -0.25 and a level of 80 this gives 0.75 * 80 = 60.
            QLSound::SetMusicVolume((int)((1.0f + m_fadeMusicTimer) * (float)level));
        }
    }
}

int QLTournamentMenu::GridMarks(GridMark (&marks)[kNumSlots]) const {
    const QLTournamentData* t = Record();
    if (!t) return 0;
    const float w = (float)lSpriteManager::GetDisplayWidth(), h = (float)lSpriteManager::GetDisplayHeight();
    // A slot gets one mark at most, so the count cannot pass the size of the array. The caller
    // reads that many entries; the rest are not filled.
    int count = 0;
    for (int i = 0; i < kNumSlots; ++i) {
        // Button positions are fractions and are scaled to pixels here. On a 640 by 480 display
        // slot 0 stands at (64, 345.6), and its tick goes to (64, 352.6).
        const float x = m_buttonList[i]->m_fX * w, y = m_buttonList[i]->m_fY * h;
        const int status = t->m_puzzleDataList[i].m_puzzleStatus;
        if (status == kCompleted || status == kPerfect)
            marks[count++] = {i, true, x, y + kMarkOffset, status == kPerfect ? kPerfectTickColour : kTickColour};
        else if (status == kPassed)
            marks[count++] = {i, false, x + kMarkOffset, y, kExclamationColour};
    }
    return count;
}

void QLTournamentMenu::Render() {
    const bool selection = m_activeScreen && m_activeScreen == m_selectScreen;
    // Drawn before the screen so that the details lie over the box; the marks follow the screen so
    // that they lie over the buttons.
    if (selection) qlsprite::Draw(m_boxSprite);
    if (m_activeScreen) DrawScreen(m_activeScreen);
    if (selection) {
        GridMark marks[kNumSlots];
        const int count = GridMarks(marks);
        // Each on the whole pixel nearest its place: the slots stand 51.2 pixels apart across and
        // 72 down from 129.6, and a mark drawn between pixels blurs, its rim into its core and
        // into the row that parts a "!" from its dot.
        for (int i = 0; i < count; ++i) {
            const lSharedPtr<lSprite>& sprite = marks[i].tick ? m_tickSprite : m_exclamationSprite;
            // One tick sprite serves both tick colours, so the tint is set again before each draw.
            qlsprite::Tint(sprite, marks[i].colour);
            // Adding a half before the floor rounds to the nearest pixel: 352.6 becomes 353.
            qlsprite::Place(sprite, floorf(marks[i].x + 0.5f), floorf(marks[i].y + 0.5f));
            qlsprite::Draw(sprite);
        }
    }
    // The pointer over everything.
    if (s_mouseSprite.Get()) {
        s_mouseSprite->SetPosition(lUIMouse::GetX(), lUIMouse::GetY());
        s_mouseSprite->Render();
    }
}

} // namespace Tarko_lib
