#include "layout_faults.h"

#include <algorithm>

namespace quillet::app::tour {

namespace {

bool liesIn(const PlacedWidget& inner, const PlacedWidget& outer) {
  return std::find(inner.ancestors.cbegin(), inner.ancestors.cend(), outer.id) != inner.ancestors.cend();
}

void overlaps(const ViewLayout& view, QStringList& faults) {
  const std::vector<PlacedWidget>& widgets = view.widgets;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const PlacedWidget& a = widgets[i];
    if (!a.takesInput || a.visible.isEmpty()) continue;
    for (std::size_t j = i + 1; j < widgets.size(); ++j) {
      const PlacedWidget& b = widgets[j];
      if (!b.takesInput || b.layer != a.layer || liesIn(a, b) || liesIn(b, a)) continue;
      if (const QRect both = a.visible & b.visible; !both.isEmpty()) {
        faults << QStringLiteral("%1 and %2 overlap (%3×%4 at %5,%6)")
                      .arg(a.key, b.key)
                      .arg(both.width())
                      .arg(both.height())
                      .arg(both.x())
                      .arg(both.y());
      }
    }
  }
}

void cuts(const ViewLayout& view, QStringList& faults) {
  for (const PlacedWidget& widget : view.widgets) {
    if (widget.cutBy.isEmpty()) continue;
    faults << QStringLiteral("%1 is cut by %2 (%3 in sight)")
                  .arg(widget.key, widget.cutBy,
                       QStringLiteral("%1×%2 of %3×%4")
                           .arg(widget.visible.width())
                           .arg(widget.visible.height())
                           .arg(widget.rect.width())
                           .arg(widget.rect.height()));
  }
}

void texts(const ViewLayout& view, QStringList& faults) {
  for (const PlacedWidget& widget : view.widgets) {
    if (!widget.textFits) faults << QStringLiteral("the text of %1 does not fit").arg(widget.key);
  }
}

void roomForTheText(const ViewLayout& view, QStringList& faults) {
  if (view.window != kSmallestWindow) return;
  const QString viewport = QLatin1StringView(kOriginalText) + QStringLiteral(":viewport");
  for (const PlacedWidget& widget : view.widgets) {
    if (widget.key == viewport && widget.visible.height() < kLeastOriginalHeight) {
      faults << QStringLiteral("%1 is %2 px high, under %3").arg(viewport).arg(widget.visible.height()).arg(kLeastOriginalHeight);
    }
  }
}

}  // namespace

QStringList layoutFaults(const ViewLayout& view) {
  QStringList faults = directionFaults(view);
  overlaps(view, faults);
  cuts(view, faults);
  texts(view, faults);
  roomForTheText(view, faults);
  faults.removeDuplicates();
  return faults;
}

}  // namespace quillet::app::tour
