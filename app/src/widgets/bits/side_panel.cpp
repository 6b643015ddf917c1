/*
 * Builds the parts of a side panel and paints its ground. The hairline, the head and the list come
 * back without a parent, so the caller must put them where something owns them. paintSidePanel()
 * opens its own painter on the panel, so it belongs inside that widget's paint event.
 */
#include "widgets/bits/side_panel.h"

#include "core/palette.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr int sideMargin = 18;

}  // namespace

QWidget* aHairline() {
  auto* rule = new QWidget();
  rule->setFixedHeight(1);
  rule->setAutoFillBackground(true);
  QPalette ruled = rule->palette();
  ruled.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  rule->setPalette(ruled);
  return rule;
}

QWidget* aPanelHead(QVBoxLayout* text, QButton* close) {
  auto* head = new QWidget();
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(sideMargin, 16, 12, 12);
  text->setSpacing(4);
  // The stretch gives the text the spare width and pushes the button to the end; top alignment
  // keeps the button up when the text is tall.
  row->addLayout(text, 1);
  row->addWidget(close, 0, Qt::AlignTop);
  return head;
}

QButton* aCloseButton(const QString& key, const QString& tooltip) {
  auto* close = new QButton(key, QString());
  close->setGlyph(Glyph::cross);
  close->setToolTip(tooltip);
  return close;
}

QScrollArea* aPanelList(QWidget* page, const QString& key, const QString& name) {
  auto* scroll = new QScrollArea();
  scroll->setObjectName(key);
  scroll->setAccessibleName(name);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setAutoFillBackground(false);
  // The page must already have its layout here, or this dereferences null.
  page->layout()->setContentsMargins(sideMargin, 8, sideMargin, 12);
  scroll->setWidget(page);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

void paintSidePanel(QWidget& panel) {
  QPainter painter(&panel);
  painter.fillRect(panel.rect(), QColor::fromRgba(Qc::white));
  // The start edge, which is on the right when text is read right to left.
  const int x = panel.layoutDirection() == Qt::RightToLeft ? panel.width() - 1 : 0;
  // Drawn after the white, which would cover it; in a panel 300 wide x is 0, or 299 right to left.
  painter.fillRect(QRect(x, 0, 1, panel.height()), QColor::fromRgba(Qc::hairline));
}

void letEveryRowGo(QBoxLayout& rows) {
  // takeAt() hands over the item but not its widget, so each is freed on its own; a spacer has no
  // widget. Hiding and unparenting take the row off the panel before deleteLater() frees it.
  while (QLayoutItem* item = rows.takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      old->setParent(nullptr);
      old->deleteLater();
    }
    delete item;
  }
}

}  // namespace quillet::app
