#include "qlbackgroundwidget.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLBackgroundWidget, "QLBackgroundWidget");

QLBackgroundWidget::QLBackgroundWidget() {}
QLBackgroundWidget::~QLBackgroundWidget() {}
void QLBackgroundWidget::SetMode(int mode) { m_mode = mode; }
void QLBackgroundWidget::Tick(float) {}
void QLBackgroundWidget::Render() {}
void QLBackgroundWidget::DrawAnimatedGradient() {}
QLBackgroundIcon* QLBackgroundWidget::GetRandomNumberIcon(int) { return nullptr; }
QLBackgroundIcon* QLBackgroundWidget::GetRandomLetterIcon(int) { return nullptr; }
void QLBackgroundWidget::BuildGradientVertices(lrVertexStruct[7]) const {}
QLBackgroundIcon* QLBackgroundWidget::MakeCharacterIcon(int, int) { return nullptr; }
void QLBackgroundWidget::SpawnIcon() {}

} // namespace Tarko_lib
