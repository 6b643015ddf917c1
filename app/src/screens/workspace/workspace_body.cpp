/*
 * Lays out the columns, the arrow and the side panel by hand, without a layout object. refresh
 * compares the Workbench's open panel with shown_, replaces the panel if they differ, then calls
 * place, which also runs on a resize or a change of direction. The keyboard focus is handed over
 * before the old panel is deleted.
 */
#include "screens/workspace/workspace_body.h"

#include "core/session_state/ground.h"
#include "screens/workspace/columns.h"
#include "screens/workspace/panel_arrow.h"
#include "screens/workspace/workspace_geometry.h"
#include "widgets/document_text/original_text.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace quillet::app {

WorkspaceBody::WorkspaceBody(AppLocalizations sentences, Ground& ground, Workbench& workbench, Columns* columns,
                             PanelMaker makePanel, QWidget* parent)
    : QWidget(parent),
      ground_(ground),
      workbench_(workbench),
      columns_(columns),
      arrow_(new PanelArrow(std::move(sentences), this)),
      makePanel_(std::move(makePanel)) {
  setObjectName(QStringLiteral("workspace-body"));
  columns_->setParent(this);
  connect(arrow_, &PanelArrow::pressed, this, [this] { emit arrowPressed(wide()); });
  refresh();
}

bool WorkspaceBody::wide() const {
  const auto& home = ground_.home();
  return home && home->settings().reviewPanelWide();
}

void WorkspaceBody::refresh() {
  const OpenPanel open = workbench_.openPanel();
  // A maker that gave no panel is asked again at each refresh.
  if (open != shown_ || (open != OpenPanel::none && !panel_)) {
    if (panel_ && panel_->isAncestorOf(QApplication::focusWidget())) giveBackTheKeys();
    // panel_ is null before the old panel's destructor runs, so nothing called from there finds a
    // half-deleted widget.
    delete std::exchange(panel_, nullptr);
    shown_ = open;
    if (open != OpenPanel::none && makePanel_) {
      // Read before the panel is made, which may take the keys itself.
      QWidget* opener = QApplication::focusWidget();
      panel_ = makePanel_(open, this);
      // A control in another window is not kept, so closing the panel does not pull the focus
      // across windows.
      opener_ = opener && opener->window() == window() ? opener : nullptr;
    }
    // Tab runs from the columns to the panel.
    if (panel_) setTabOrder(arrow_, panel_);
  }
  arrow_->setWide(wide());
  place();
}

void WorkspaceBody::giveBackTheKeys() {
  // Before the panel goes: a control deleted with the keys leaves them
  // nowhere.
  QWidget* back = opener_ && opener_->isVisible() && opener_->isEnabled() ? opener_.data() : nullptr;
  if (!back) {
    QWidget* text = columns_->originalText();
    if (text && text->isVisible()) back = text;
  }
  if (back) back->setFocus(Qt::OtherFocusReason);
}

void WorkspaceBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void WorkspaceBody::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) place();
}

void WorkspaceBody::place() {
  const qreal w = width();
  const int h = height();
  const bool open = shown_ != OpenPanel::none;
  const qreal panelWide = open ? workspace::panelWidth(w, wide()) : 0;
  // In a body too narrow for arrow and panel the middle is 0 and the panel runs past the end edge.
  const qreal middle = std::max<qreal>(0, w - (open ? workspace::panelArrowWidth + panelWide : 0));
  // A body 1200 wide with a narrow panel: the panel takes 396, the middle 782, the columns 600
  // starting at 91.
  const qreal columnsWide = open ? std::min(middle, w / 2) : middle;
  const bool leftToRight = layoutDirection() == Qt::LeftToRight;
  const auto put = [&](QWidget* widget, qreal from, qreal wide) {
    const int x = qRound(from);
    // Rounding both edges, not the width, makes neighbours meet without a gap or overlap. Right to
    // left mirrors x: the arrow at 782 lands at 1200 - 782 - 22 = 396.
    const int span = qRound(from + wide) - x;
    widget->setGeometry(leftToRight ? x : width() - x - span, 0, span, h);
  };
  put(columns_, (middle - columnsWide) / 2, columnsWide);
  arrow_->setVisible(open);
  if (open) put(arrow_, middle, workspace::panelArrowWidth);
  if (panel_) {
    // A panel made at the width of its day keeps it; the body decides.
    panel_->setFixedWidth(qRound(middle + workspace::panelArrowWidth + panelWide) -
                          qRound(middle + workspace::panelArrowWidth));
    put(panel_, middle + workspace::panelArrowWidth, panelWide);
    panel_->show();
  }
}

}  // namespace quillet::app
