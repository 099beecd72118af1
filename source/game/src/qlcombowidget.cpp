#include "qlcombowidget.h"

namespace Tarko_lib {

L_REGISTER_CLASS_NAMED(QLComboWidget, "QLComboWidget");

lArray<lSharedPtr<lSprite>> QLComboWidget::s_spriteList;

QLComboWidget::QLComboWidget() {}
QLComboWidget::~QLComboWidget() {}
void QLComboWidget::Render() {}
lUIPoint QLComboWidget::GetIdealSize() const { return lUIWidget::GetIdealSize(); }
void QLComboWidget::OnMouseLeave() {}
void QLComboWidget::OnMouseOver() {}
void QLComboWidget::OnMouseDown(const lUIPoint&, unsigned int) {}
void QLComboWidget::OnMouseUp(const lUIPoint&, unsigned int) {}
void QLComboWidget::OnMouse(const lUIPoint&, unsigned int, unsigned int) {}
void QLComboWidget::OnGainFocus() {}
void QLComboWidget::OnLoseFocus() {}
lSharedPtr<lSprite> QLComboWidget::GetAutoSprite() const { return lSharedPtr<lSprite>(); }
lUIPoint QLComboWidget::ButtonSize(const lSprite*) const { return lUIPoint(); }
float QLComboWidget::RequiredWidth() const { return 0.0f; }

} // namespace Tarko_lib
