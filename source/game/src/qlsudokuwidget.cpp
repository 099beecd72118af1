#include "qlsudokuwidget.h"

#include "qlsudoku.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLSudokuWidget, "QLSudokuWidget");

int QLSudokuWidget::s_gridXList[kMaxSize];
int QLSudokuWidget::s_gridYList[kMaxSize];
const int QLSudokuWidget::s_blockXList[3] = {460, 495, 505};
const int QLSudokuWidget::s_blockYList[3] = {100, 135, 155};
int QLSudokuWidget::s_numberXList[3] = {455, 490, 525};
const int QLSudokuWidget::s_numberYList[3] = {257, 292, 327};
int QLSudokuWidget::s_gridCellWidth, QLSudokuWidget::s_gridCellHeight;
int QLSudokuWidget::s_blockCellWidth = 24, QLSudokuWidget::s_blockCellHeight = 24;
int QLSudokuWidget::s_numberCellWidth, QLSudokuWidget::s_numberCellHeight;

QLSudokuWidget::QLSudokuWidget() { m_sudoku = new QLSudoku; }
QLSudokuWidget::~QLSudokuWidget() { delete m_sudoku; }
void QLSudokuWidget::Tick(float) {}
void QLSudokuWidget::Render() {}
int QLSudokuWidget::GetActiveBlock() const { return 0; }
void QLSudokuWidget::InitGridSizes() {}
bool QLSudokuWidget::CheckClash(int, int) const { return false; }
void QLSudokuWidget::InitIntro() {}
void QLSudokuWidget::TickIntro() {}
void QLSudokuWidget::GetNumberKeyPos(int, int& x, int& y) const { x = y = 0; }

} // namespace Tarko_lib
