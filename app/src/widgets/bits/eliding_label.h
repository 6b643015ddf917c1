// A text that keeps to the lines it is given: it wraps up to its most lines
// and cuts the rest with an ellipsis at the end it reads towards, so a long
// name or reason never pushes a row apart. The whole text stays its name for
// assistive technology, and its tooltip while it is cut.
#pragma once

// Its users mark the ones made to elide (kMeantToElide).
#include "widgets/bits/layout_marks.h"

#include <QLabel>

namespace quillet::app {

class ElidingLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidingLabel(const QString& text = QString(), QWidget* parent = nullptr);

  // Hides QLabel's, to keep the tooltip in step with the text.
  void setText(const QString& text);

  // One line unless set; at least one.
  void setMaxLines(int lines);
  int maxLines() const { return maxLines_; }
  // Whether the text is cut at the present width.
  bool isElided() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return maxLines_ > 1; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Lines;
  Lines linesAt(int width) const;
  void retip();

  int maxLines_ = 1;
};

}  // namespace quillet::app
