/*
 * A button that runs a callback when clicked and then, if it still exists, changes to its copied
 * text and glyph. Both states go through present(), which alone decides between label and tooltip.
 */
#include "widgets/bits/copy_report_button.h"

#include <QPointer>

namespace quillet::app {

CopyReportButton::CopyReportButton(const AppLocalizations& sentences, const QString& key, const QString& label,
                                   bool compact, std::function<void()> onCopy, QWidget* parent)
    : QButton(key, QString(), parent), onCopy_(std::move(onCopy)), copiedText_(sentences.copied()),
      compact_(compact) {
  present(label, Glyph::copy);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // Copying may clear the strip this button stands in.
    const QPointer<CopyReportButton> self(this);
    if (onCopy_) onCopy_();
    // If the callback deleted the button, the members used below are gone with it.
    if (!self) return;
    copied_ = true;
    present(copiedText_, Glyph::check);
  });
}

void CopyReportButton::present(const QString& text, Glyph glyph) {
  setGlyph(glyph);
  if (compact_) {
    setToolTip(text);
  } else {
    setLabel(text);
  }
}

}  // namespace quillet::app
