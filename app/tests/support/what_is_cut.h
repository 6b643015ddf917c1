// What a person would miss of a screen as it is laid out: a text its widget
// cuts, and a widget that stands partly outside what holds it. A widget test
// lays a screen out at a window size and a language, then asks both of its
// tree. A widget marked as meant to elide (`kMeantToElide`) cuts its text by
// design.
// Within a scroll area, what lies beyond the viewport is not cut: it scrolls
// into view.
#pragma once

#include "widgets/bits/eliding_label.h"
#include "widgets/bits/head_chip.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/bits/q_button.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quillet::app::testing {

namespace what_is_cut {

inline QString named(const QWidget& widget) {
  const QString key = widget.objectName().isEmpty() ? QStringLiteral("(no key)") : widget.objectName();
  return QString::fromLatin1(widget.metaObject()->className()) + QStringLiteral(" '") + key + QStringLiteral("'");
}

inline bool showsAll(const QWidget& widget, int height) { return widget.height() >= height; }

// Why the widget's text is cut at its present size, or nothing.
inline QString textCut(const QWidget& widget) {
  const QSize size = widget.size();
  if (widget.property(kMeantToElide).toBool()) return {};
  if (const auto* label = qobject_cast<const ElidingLabel*>(&widget)) {
    return label->isElided() ? QStringLiteral("elided") : QString();
  }
  if (const auto* chip = qobject_cast<const HeadChip*>(&widget)) {
    return chip->isElided() ? QStringLiteral("elided") : QString();
  }
  if (const auto* button = qobject_cast<const QButton*>(&widget)) {
    if (size.width() < button->minimumSizeHint().width()) return QStringLiteral("a word is wider than the button");
    if (!showsAll(widget, button->heightForWidth(size.width()))) return QStringLiteral("its lines are cut");
    return {};
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty()) return {};
    if (label->wordWrap()) {
      return showsAll(widget, label->heightForWidth(size.width())) ? QString() : QStringLiteral("its lines are cut");
    }
    const QSize needed = label->minimumSizeHint();
    return size.width() < needed.width() || size.height() < needed.height() ? QStringLiteral("its line is cut")
                                                                             : QString();
  }
  return {};
}

// The part of `widget` that its ancestors up to `root` leave in sight, in
// the widget's own coordinates; a scroll area's viewport leaves all of what
// it holds, which scrolls.
inline QRect partInSight(const QWidget& widget, const QWidget& root) {
  QRect inSight = widget.rect();
  const QWidget* child = &widget;
  QPoint offset(0, 0);  // from the child's coordinates to the widget's
  while (child != &root && child->parentWidget() != nullptr) {
    const QWidget* parent = child->parentWidget();
    if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr &&
        static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent) {
      return inSight;
    }
    offset -= child->pos();
    inSight &= parent->rect().translated(offset);
    child = parent;
  }
  return inSight;
}

inline void look(const QWidget& widget, const QWidget& root, QStringList& texts, QStringList& widgets) {
  if (!widget.isVisible()) return;
  if (const QString why = textCut(widget); !why.isEmpty()) texts << named(widget) + QStringLiteral(": ") + why;
  if (!widget.objectName().isEmpty() && !widget.objectName().startsWith(QStringLiteral("qt_")) &&
      partInSight(widget, root) != widget.rect()) {
    widgets << named(widget) + QStringLiteral(" stands partly outside what holds it");
  }
  for (const QObject* child : widget.children()) {
    if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow()) look(*w, root, texts, widgets);
  }
}

}  // namespace what_is_cut

// One line for each visible label or button under `root` whose text is cut
// where it stands: a line wider than its widget, wrapped lines taller than
// it, or a text cut with an ellipsis that is not meant to be.
inline QStringList textsCut(const QWidget& root) {
  QStringList texts;
  QStringList widgets;
  what_is_cut::look(root, root, texts, widgets);
  return texts;
}

// One line for each visible widget with a key under `root` that an
// ancestor cuts and no scrolling brings into view.
inline QStringList widgetsCut(const QWidget& root) {
  QStringList texts;
  QStringList widgets;
  what_is_cut::look(root, root, texts, widgets);
  return widgets;
}

}  // namespace quillet::app::testing
