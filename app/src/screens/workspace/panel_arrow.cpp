/*
 * Centres one button in a strip of fixed width and passes its clicks on as pressed. A click does
 * not change wide_: the owner answers it and calls setWide.
 */
#include "screens/workspace/panel_arrow.h"

#include "screens/workspace/workspace_geometry.h"
#include "widgets/bits/q_button.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quillet::app {

PanelArrow::PanelArrow(AppLocalizations sentences, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)) {
  setFixedWidth(workspace::panelArrowWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  button_ = new QButton(QStringLiteral("workspace-panel-arrow"), QString(), this);
  column->addStretch(1);
  column->addWidget(button_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  connect(button_, &QAbstractButton::clicked, this, &PanelArrow::pressed);
  // Needed here because setWide(false) returns early on a new arrow and would leave the button
  // without glyph or tooltip.
  point();
}

void PanelArrow::setWide(bool wide) {
  if (wide == wide_) return;
  wide_ = wide;
  point();
}

void PanelArrow::point() {
  const bool toTheEnd = wide_;
  // Left to right and wide gives true != true, so the chevron points right; either change alone
  // turns it left.
  const bool left = (layoutDirection() == Qt::LeftToRight) != toTheEnd;
  button_->setGlyph(left ? Glyph::chevronLeft : Glyph::chevronRight);
  button_->setToolTip(wide_ ? sentences_.narrowThisPanel() : sentences_.widenThisPanel());
}

void PanelArrow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) point();
}

}  // namespace quillet::app
