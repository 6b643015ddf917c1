// The Safe column's text: the very text that would leave the device, each
// token drawn as a chip (its label without "__", on a rounded fill) or, with
// chips off, as it stands in a monospaced face. Copying over a chip gives the
// token as it stands. The chat shows protected text with it too, with chips
// off and no page edges.
#pragma once

#include "widgets/document_text/document_text_view.h"

namespace quillet::app {

class SafeText : public DocumentTextView {
  Q_OBJECT

 public:
  explicit SafeText(AppLocalizations sentences, QWidget* parent = nullptr);

  // The text; an equal one keeps the selection and the scroll.
  void setText(const QString& text);
  void setChips(bool chips);
  bool chips() const { return chips_; }
  // Where pages begin, at offsets of the text (a line feed stands for each
  // form feed there).
  using DocumentTextView::setPageEdges;

 protected:
  QList<QTextLayout::FormatRange> formatsOf(qsizetype start, qsizetype end) const override;
  void paintBelowSelection(QPainter& painter, const LaidOutText& text, const QRectF& area) override;

 private:
  bool chips_ = true;
};

}  // namespace quillet::app
