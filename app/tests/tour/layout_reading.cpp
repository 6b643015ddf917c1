#include "layout_reading.h"

#include "text_fits.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/document_text/document_text_view.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <map>
#include <optional>

namespace quillet::app::tour {

namespace {

// Qt names the parts of its own widgets (a scroll area's viewport and bars):
// those are no keys of the app.
bool aKey(const QString& name) { return !name.isEmpty() && !name.startsWith(QLatin1StringView("qt_")); }

// The scroll area whose viewport `widget` is, if it is one.
const QAbstractScrollArea* areaOfViewport(const QWidget& widget) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
  return area != nullptr && area->viewport() == &widget ? area : nullptr;
}

// The nearest key around `widget`, not its own; empty when none.
QString keyAround(const QWidget& widget) {
  for (const QWidget* at = widget.parentWidget(); at != nullptr; at = at->parentWidget()) {
    if (aKey(at->objectName())) return at->objectName();
  }
  return {};
}

// A widget as a fault names it: its key, else the key around it and its
// class.
QString nameOf(const QWidget& widget) {
  if (const QAbstractScrollArea* area = areaOfViewport(widget)) return nameOf(*area) + QStringLiteral(":viewport");
  if (aKey(widget.objectName())) return widget.objectName();
  return keyAround(widget) + QLatin1Char('/') + QString::fromLatin1(widget.metaObject()->className());
}

// A widget placed over the others on purpose says so (layout_marks.h).
bool standsOver(const QWidget& widget) { return widget.property(kStandsOver).toBool(); }

// A text with no key of its own: the nearest key around it, its class and
// the start of its text.
QString aTextsName(const QWidget& widget, const QString& text) {
  const QString start = text.size() > 32 ? text.left(31) + QChar(0x2026) : text;
  return QStringLiteral("%1 \"%2\"").arg(nameOf(widget), start.simplified());
}

// The text a label or a button holds; empty for any other widget.
QString textOf(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  return {};
}

// Where a document text view lays its lines: from its text's origin, as
// wide as it lays them out, within its viewport.
std::optional<std::pair<int, int>> textInsetOf(const QWidget& widget) {
  const auto* view = qobject_cast<const DocumentTextView*>(&widget);
  if (view == nullptr) return std::nullopt;
  const qreal left = view->textOrigin().x();
  const qreal right = view->viewport()->width() - left - view->textWidth();
  return std::pair(qRound(left), qRound(right));
}

bool takesInput(const QWidget& widget) {
  return qobject_cast<const QAbstractButton*>(&widget) != nullptr || qobject_cast<const QLineEdit*>(&widget) != nullptr ||
         qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr || qobject_cast<const QComboBox*>(&widget) != nullptr ||
         qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr || widget.focusPolicy() != Qt::NoFocus;
}

// Reads the widgets of one top-level window: the window itself or one of its
// popups, `offset` from the window's top-left corner.
class TopReading {
 public:
  TopReading(const QWidget& top, QPoint offset, std::map<const QWidget*, int>& layers,
             std::map<const QWidget*, int>& ids)
      : top_(top), offset_(offset), layers_(layers), ids_(ids) {}

  QRect rectOf(const QWidget& widget) const {
    if (&widget == &top_) return {offset_, top_.size()};
    return {widget.mapTo(&top_, QPoint(0, 0)) + offset_, widget.size()};
  }

  QRect visibleOf(const QWidget& widget) const {
    QRect seen = rectOf(widget);
    for (const QWidget* around = &widget; around != &top_ && !seen.isEmpty();) {
      around = around->parentWidget();
      seen &= rectOf(*around);
    }
    return seen;
  }

  int layerOf(const QWidget& widget) {
    for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
      if (at == &top_ && at->parentWidget() == nullptr) return 0;
      if (at == &top_ || standsOver(*at)) return layers_.try_emplace(at, int(layers_.size()) + 1).first->second;
    }
    return 0;
  }

  int idOf(const QWidget& widget) { return ids_.try_emplace(&widget, int(ids_.size()) + 1).first->second; }

  std::vector<int> ancestorsOf(const QWidget& widget) {
    std::vector<int> ancestors;
    for (const QWidget* at = widget.parentWidget(); at != nullptr; at = at->parentWidget()) ancestors.push_back(idOf(*at));
    return ancestors;
  }

  // `widget` as the checks read it, under its own key; what cuts it is
  // asked apart (cutOf).
  PlacedWidget place(QWidget& widget) {
    PlacedWidget placed;
    placed.key = widget.objectName();
    placed.className = QString::fromLatin1(widget.metaObject()->className());
    placed.rect = rectOf(widget);
    placed.visible = visibleOf(widget);
    placed.textFits = textFits(widget);
    placed.textInset = textInsetOf(widget);
    placed.painted = readPaintedDirections(widget);
    placed.takesInput = takesInput(widget);
    placed.showsText = qobject_cast<const QLabel*>(&widget) != nullptr;
    placed.layer = layerOf(widget);
    placed.id = idOf(widget);
    placed.ancestors = ancestorsOf(widget);
    return placed;
  }

  // What hides part of `widget` for good: the window's edge, or an ancestor
  // that clips it and is no viewport able to scroll it into view.
  QString cutOf(const QWidget& widget, bool whole) const {
    QRect part = rectOf(widget);
    if (part.isEmpty()) return {};
    for (const QWidget* around = &widget; around != &top_;) {
      around = around->parentWidget();
      const QRect room = rectOf(*around);
      if (room.contains(part)) continue;
      const QAbstractScrollArea* area = areaOfViewport(*around);
      const std::optional<QRect> seen = area != nullptr ? scrolledIntoView(*area, room, part, whole) : std::nullopt;
      if (!seen) return around == &top_ ? QStringLiteral("the window") : nameOf(*around);
      part = *seen;
    }
    return {};
  }

 private:
  // Where `part` would stand once `area`, whose viewport is `port`, scrolled
  // it into view; nothing when it cannot. A part wider or higher than the
  // viewport is read a piece at a time, unless it must be seen `whole`.
  std::optional<QRect> scrolledIntoView(const QAbstractScrollArea& area, const QRect& port, QRect part,
                                        bool whole) const {
    if (whole && (part.width() > port.width() || part.height() > port.height())) return std::nullopt;
    const auto* scroll = qobject_cast<const QScrollArea*>(&area);
    const std::optional<QRect> content =
        scroll != nullptr && scroll->widget() != nullptr ? std::optional(rectOf(*scroll->widget())) : std::nullopt;
    const auto reachable = [&](const QScrollBar& bar, int low, int high, int portLow, int portHigh, int contentLow,
                               int contentHigh) {
      if (low >= portLow && high <= portHigh) return true;
      if (bar.maximum() <= bar.minimum()) return false;
      // A scroll area's content is the whole range it scrolls over; another
      // area says only which way it can still go.
      if (content) return low >= contentLow && high <= contentHigh;
      return (low >= portLow || bar.value() > bar.minimum()) && (high <= portHigh || bar.value() < bar.maximum());
    };
    const QRect c = content.value_or(QRect());
    if (!reachable(*area.verticalScrollBar(), part.top(), part.bottom(), port.top(), port.bottom(), c.top(), c.bottom()) ||
        !reachable(*area.horizontalScrollBar(), part.left(), part.right(), port.left(), port.right(), c.left(),
                   c.right())) {
      return std::nullopt;
    }
    if (part.width() > port.width() || part.height() > port.height()) return part & port;
    const int dx = part.left() < port.left() ? port.left() - part.left()
                   : part.right() > port.right() ? port.right() - part.right()
                                                 : 0;
    const int dy = part.top() < port.top() ? port.top() - part.top()
                   : part.bottom() > port.bottom() ? port.bottom() - part.bottom()
                                                   : 0;
    return part.translated(dx, dy);
  }

  const QWidget& top_;
  QPoint offset_;
  std::map<const QWidget*, int>& layers_;
  std::map<const QWidget*, int>& ids_;
};

// The window's popups that are open: its menus.
std::vector<QWidget*> topsOf(QWidget& window) {
  std::vector<QWidget*> tops{&window};
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other != &window && other->isVisible() && other->parentWidget() != nullptr &&
        other->parentWidget()->window() == &window) {
      tops.push_back(other);
    }
  }
  return tops;
}

}  // namespace

ViewLayout readLayout(const QString& name, QWidget& window) {
  ViewLayout view{name, window.size(), {}};
  std::map<const QWidget*, int> layers;
  std::map<const QWidget*, int> ids;
  for (QWidget* top : topsOf(window)) {
    const QPoint offset = top == &window ? QPoint() : top->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
    TopReading reading(*top, offset, layers, ids);
    QList<QWidget*> widgets{top};
    widgets += top->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
      if (widget->window() != top || !widget->isVisible()) continue;
      const bool keyed = aKey(widget->objectName());
      QString text = textOf(*widget);
      if (!keyed && text.isEmpty()) text = firstPaintedText(readPaintedDirections(*widget));
      // A widget with no key is read only for its text.
      if (!keyed && text.trimmed().isEmpty()) continue;
      PlacedWidget placed = reading.place(*widget);
      if (!keyed) {
        placed.key = aTextsName(*widget, text);
        placed.keyed = false;
        placed.takesInput = false;
        placed.showsText = true;
      }
      // A control is pressed whole; a list or a text area of its own is read
      // a row at a time, so its scroll area needs only to reach every part.
      const bool whole = placed.takesInput && qobject_cast<const QAbstractScrollArea*>(widget) == nullptr;
      if (placed.takesInput || placed.showsText) placed.cutBy = reading.cutOf(*widget, whole);
      view.widgets.push_back(placed);
      const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
      if (keyed && area != nullptr) {
        PlacedWidget viewport = reading.place(*area->viewport());
        viewport.key = placed.key + QStringLiteral(":viewport");
        viewport.takesInput = false;
        view.widgets.push_back(viewport);
      }
    }
  }
  return view;
}

}  // namespace quillet::app::tour
