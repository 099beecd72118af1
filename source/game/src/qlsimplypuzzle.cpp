#include "qlsimplypuzzle.h"

#include "qlbackgroundui.h"
#include "qlbackgroundwidget.h"
#include "qlgametypes.h"
#include "qlpausemenuui.h"
#include "qlprofile.h"
#include "qlpuzzlebank.h"
#include "qlsudokuui.h"
#include "qlwordsearchui.h"
#include "tarko/platform/llog.h"
#include "ui/lui.h"

namespace Tarko_lib {

namespace {

constexpr const char* kScreenName = "game";
constexpr const char* kLayerName = "game";
constexpr const char* kBackdropName = "simply_puzzle_bg";
constexpr const char* kBackdropLayerName = "bg";

} // namespace

QLSimplyPuzzle::~QLSimplyPuzzle() {
    EndPuzzle();
    DropBackdrop();
}

void QLSimplyPuzzle::Activate() {
    Log("Activate");
    EndPuzzle();
    m_bOver = false;
    lUIManager* ui = GetWorld() ? GetWorld()->GetUIManager() : nullptr;
    PuzzleBank* bank = QLProfile::GetPuzzlebank();
    const int type = m_nextType;
    Puzzle* puzzle = bank && ui && QLProfileManager::GetActiveProfile()
                         ? bank->GetRandomPuzzle(type, kDifficulty, QLProfileManager::GetLanguage())
                         : nullptr;
    if (!puzzle) {
        lLogFmt("QLSimplyPuzzle: no puzzle of type %d to deal - back to the front end\n", type);
        m_bOver = true;
        return;
    }
    m_nextType = type == PUZZLE_TYPE_SUDOKU ? PUZZLE_TYPE_WORDSEARCH : PUZZLE_TYPE_SUDOKU;

    lUI* screen;
    if (type == PUZZLE_TYPE_SUDOKU) {
        m_sudoku = new QLSudokuUI;
        screen = m_sudoku;
    } else {
        m_wordsearch = new QLWordsearchUI;
        screen = m_wordsearch;
    }
    if (!m_background) {
        m_background = new QLBackgroundUI;
        ui->AddUI(kBackdropName, m_background);
    }
    m_bgLayer = ui->PushLayer(kBackdropLayerName);
    m_bgLayer->PushUI(m_background);
    ui->AddUI(kScreenName, screen);
    m_layer = ui->PushLayer(kLayerName);
    m_layer->PushUI(screen);
    if (m_sudoku) {
        m_sudoku->SetPuzzle(static_cast<SudokuPuzzle*>(puzzle)->m_sudoku, QL_GAMEMODE_SIMPLYPUZZLE);
        m_sudoku->Play();
        m_sudoku->GameOverSignal.Connect(this, &QLSimplyPuzzle::OnGameOver);
        m_sudoku->GamePauseSignal.Connect(this, &QLSimplyPuzzle::OnPause);
        m_sudoku->HelpSignal.Connect(this, &QLSimplyPuzzle::OnHelp);
    } else {
        m_wordsearch->SetPuzzle(static_cast<WordsearchPuzzle*>(puzzle)->m_wordsearch, QL_GAMEMODE_SIMPLYPUZZLE);
        m_wordsearch->Play();
        m_wordsearch->GameOverSignal.Connect(this, &QLSimplyPuzzle::OnGameOver);
        m_wordsearch->GamePauseSignal.Connect(this, &QLSimplyPuzzle::OnPause);
        m_wordsearch->HelpSignal.Connect(this, &QLSimplyPuzzle::OnHelp);
    }
    SetBackdrop(PuzzleBackdrop());
    m_bPlaying = true;
}

void QLSimplyPuzzle::Deactivate() {
    Log("Deactivate");
    EndPuzzle();
}

void QLSimplyPuzzle::Deinit() {
    Log("Deinit");
    EndPuzzle();
    DropBackdrop();
}

void QLSimplyPuzzle::Tick(float) {
    if (!m_bOver) return;
    m_bOver = false;
    GetWorld()->SetCurrentSubGame(0);
}

lUIWidget* QLSimplyPuzzle::GetScreen() {
    if (m_sudoku) return m_sudoku->GetScreen();
    if (m_wordsearch) return m_wordsearch->GetScreen();
    return nullptr;
}

void QLSimplyPuzzle::QuitPuzzle() {
    Log("QuitPuzzle");
    m_bOver = true;
}

void QLSimplyPuzzle::AbandonPuzzle() {
    Log("AbandonPuzzle");
    m_bOver = true;
}

void QLSimplyPuzzle::ResetPuzzle() {
    Log("ResetPuzzle");
    if (m_sudoku) m_sudoku->Reset();
    if (m_wordsearch) m_wordsearch->Reset();
    SetBackdrop(PuzzleBackdrop());
}

void QLSimplyPuzzle::OnGameOver() {
    lLogFmt("QLSimplyPuzzle: puzzle over\n");
    m_bOver = true;
}

void QLSimplyPuzzle::OnPause() {
    lUIManager* ui = GetWorld()->GetUIManager();
    if (!ui->FindUI("pause_menu")) {
        lLogFmt("QLSimplyPuzzle: no pause menu - back to the front end\n");
        m_bOver = true;
        return;
    }
    if (QLPauseMenuUI* pause = dynamic_cast<QLPauseMenuUI*>(ui->FindUI("pause_menu")))
        pause->SetGameMode(QL_GAMEMODE_SIMPLYPUZZLE, false);
    PushOnLayer("pause_menu");
    SetBackdrop(0);
}

void QLSimplyPuzzle::ResumePuzzle() {
    Log("ResumePuzzle");
    SetBackdrop(PuzzleBackdrop());
}

void QLSimplyPuzzle::SetBackdrop(int mode) {
    if (m_background && m_background->GetBackground()) m_background->GetBackground()->SetMode(mode);
}

void QLSimplyPuzzle::DropBackdrop() {
    if (!m_background) return;
    lUIManager* ui = GetWorld() ? GetWorld()->GetUIManager() : nullptr;
    if (ui) ui->RemoveUI(kBackdropName);
    delete m_background;
    m_background = nullptr;
}

void QLSimplyPuzzle::OnHelp() { PushOnLayer("help_menu"); }

void QLSimplyPuzzle::PushOnLayer(const char* name) {
    lUIManager* ui = GetWorld()->GetUIManager();
    lUI* screen = ui->FindUI(name);
    if (!screen || !m_layer) {
        lLogFmt("QLSimplyPuzzle: no screen %s\n", name);
        return;
    }
    m_layer->PushUI(screen);
}

void QLSimplyPuzzle::EndPuzzle() {
    if (!m_bPlaying) return;
    m_bPlaying = false;
    lUIManager* ui = GetWorld() ? GetWorld()->GetUIManager() : nullptr;
    if (ui) {
        // The puzzle's layers go with every screen on them (pause and help included).
        lUILayer* lowest = m_bgLayer ? m_bgLayer : m_layer;
        for (int i = ui->GetNumLayers() - 1; i >= 0; --i)
            if (ui->GetLayer(i) == lowest) {
                while (ui->GetNumLayers() > i) ui->PopLayer();
                break;
            }
        ui->RemoveUI(kScreenName);
    }
    m_layer = nullptr;
    m_bgLayer = nullptr;
    if (m_sudoku) {
        m_sudoku->Deinit();
        delete m_sudoku;
        m_sudoku = nullptr;
    }
    if (m_wordsearch) {
        m_wordsearch->Deinit();
        delete m_wordsearch;
        m_wordsearch = nullptr;
    }
}

} // namespace Tarko_lib
