// The app's style: Qt's Fusion, with every item text it draws on a widget (a
// label's, a check box's, a row's of an item view) laid out as painted_text.h
// lays out every text the app paints: aligned by the widget's direction, read
// in the direction labelDirection gives, and noted on the widget. Qt would
// take both from the text's first strong letter. A wrapped text against the
// right edge is drawn line by line, since Qt cuts the last letter of such a
// line.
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
  // A row of an item view draws its text as drawItemText does.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

}  // namespace quillet::app
