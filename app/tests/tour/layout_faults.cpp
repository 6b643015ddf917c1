/*
 * Turns the reading of one view into sentences, one for each fault. Every rule looks only at the
 * data in the ViewLayout and adds its findings to a shared list, so no widget is touched here.
 * layoutFaults runs the rules in a fixed order and drops repeated sentences; roomForTheLines
 * measures the space that one of them judges.
 */
#include "layout_faults.h"

#include <algorithm>

namespace quillet::app::tour {

namespace {

// The ancestors are held as ids, so a widget at any listed depth counts as lying in the outer one.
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
      // Widgets on different layers may cover each other, and a widget may lie in another that
      // takes input.
      if (!b.takesInput || b.layer != a.layer || liesIn(a, b) || liesIn(b, a)) continue;
      // Only the parts in sight are compared, so a control scrolled out of view overlaps nothing.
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

// Widgets without a key also carry a made-up name in `key`, so the flag is checked too. The
// pointer leads into the view's own list and holds only while that list is unchanged; null when
// nothing matches.
const PlacedWidget* keyed(const ViewLayout& view, const QString& key) {
  const auto found = std::ranges::find_if(view.widgets, [&](const PlacedWidget& w) { return w.keyed && w.key == key; });
  return found == view.widgets.cend() ? nullptr : &*found;
}

void roomForTheText(const ViewLayout& view, QStringList& faults) {
  if (view.window != kSmallestWindow) return;
  const std::optional<int> lines = roomForTheLines(view);
  // No value means the Original text is not in this view, which is no fault.
  if (!lines || *lines >= kLeastOriginalHeight) return;
  // Not null here: roomForTheLines gave a value only because it found this same viewport.
  const PlacedWidget& viewport = *keyed(view, QLatin1StringView(kOriginalText) + QStringLiteral(":viewport"));
  faults << QStringLiteral("the lines of %1 have %2 px (%3 px less the all-lines band), under %4")
                .arg(QLatin1StringView(kOriginalText))
                .arg(*lines)
                .arg(viewport.visible.height())
                .arg(kLeastOriginalHeight);
}

void questionInSight(const ViewLayout& view, QStringList& faults) {
  // In other states the field may be scrolled away or absent.
  if (!view.plain) return;
  const PlacedWidget* field = keyed(view, QLatin1StringView(kQuestionField));
  if (field == nullptr) {
    faults << QStringLiteral("%1 is not shown").arg(QLatin1StringView(kQuestionField));
  } else if (field->visible != field->rect) {
    faults << QStringLiteral("%1 is %2 of %3 px high in sight")
                  .arg(field->key)
                  .arg(field->visible.height())
                  .arg(field->rect.height());
  }
}

void safeTextInset(const ViewLayout& view, QStringList& faults) {
  const PlacedWidget* safe = keyed(view, QLatin1StringView(kSafeText));
  // A view without the Safe text, or with no inset read for it, is let be.
  if (safe == nullptr || !safe->textInset) return;
  const auto [left, right] = *safe->textInset;
  if (left == kSafeTextInset && right == kSafeTextInset) return;
  faults << QStringLiteral("the text of %1 stands %2 and %3 px in from its edges, not %4")
                .arg(safe->key)
                .arg(left)
                .arg(right)
                .arg(kSafeTextInset);
}

}  // namespace

std::optional<int> roomForTheLines(const ViewLayout& view) {
  const PlacedWidget* viewport = keyed(view, QLatin1StringView(kOriginalText) + QStringLiteral(":viewport"));
  if (viewport == nullptr) return std::nullopt;
  int band = 0;
  for (const PlacedWidget& widget : view.widgets) {
    // Only the band's part inside the viewport is taken off: one 34 high and scrolled by 17 costs
    // 17 px, so 260 leaves 243.
    if (widget.key == QLatin1StringView(kAllLinesBand) && liesIn(widget, *viewport))
      band += (widget.visible & viewport->visible).height();
  }
  return viewport->visible.height() - band;
}

QStringList layoutFaults(const ViewLayout& view) {
  QStringList faults = directionFaults(view);
  overlaps(view, faults);
  cuts(view, faults);
  texts(view, faults);
  roomForTheText(view, faults);
  questionInSight(view, faults);
  safeTextInset(view, faults);
  // Two faults with the same wording are reported once, so the count is of distinct sentences.
  faults.removeDuplicates();
  return faults;
}

}  // namespace quillet::app::tour
