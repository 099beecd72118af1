#include "qlwordsearchwidget.h"

#include "qlwordsearch.h"

namespace Tarko_lib {

L_REGISTER_CLASS(QLWordsearchWidget);

QLWordsearchWidget::QLWordsearchWidget() { m_wordsearch = new QLWordsearch; }
QLWordsearchWidget::~QLWordsearchWidget() { delete m_wordsearch; }
void QLWordsearchWidget::Tick(float) {}
void QLWordsearchWidget::Render() {}
void QLWordsearchWidget::InitIntro() {}
void QLWordsearchWidget::TickIntro(float) {}
float QLWordsearchWidget::GetGridOriginX() const { return 0.0f; }
float QLWordsearchWidget::GetGridOriginY() const { return 0.0f; }
int QLWordsearchWidget::GetCellWidth() { return 0; }
int QLWordsearchWidget::GetCellHeight() { return 0; }
bool QLWordsearchWidget::IsCellLit(int) const { return false; }

} // namespace Tarko_lib
