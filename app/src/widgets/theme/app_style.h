// The app's style: Qt's Fusion, with one mend. Qt draws a wrapped text
// aligned to the right (every wrapped label of a right-to-left language)
// one space too far to the left on each line that ends before a space, so
// the line's last letter at the left edge is cut. The style draws such a
// text itself: the same lines, each laid against the right edge. Every other
// text it leaves to Fusion. A label's text it lays out as labelDirection
// says (in the window's direction, mostly), not in that of the text's first
// strong letter.
#pragma once

#include <QProxyStyle>

namespace quillet::app {

class AppStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // `base`: the style it mends, which it takes.
  explicit AppStyle(QStyle* base);

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

}  // namespace quillet::app
