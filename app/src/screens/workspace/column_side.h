// The frame of one column of the workspace: a head with the column's caption,
// what it is, and a control at its end; a rule; the find box when given; the
// body, which takes the height left and keeps about ten lines of room for
// its text's lines while the column has room; and a footer that takes only
// the height it needs while there is room, scrolling when there is not.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QVBoxLayout;

namespace quillet::app {

class FittingScroll;

class ColumnSide : public QWidget {
  Q_OBJECT

 public:
  ColumnSide(const QString& key, const QString& title, const QString& subtitle, const QColor& caption,
             QWidget* parent = nullptr);

  // At the head's end edge, aligned to its bottom.
  void setTrailing(QWidget* trailing);
  // Between the rule and the body.
  void setFindBox(QWidget* find);
  void setBody(QWidget* body);
  // What the body shows above its text's lines, inside what it scrolls (the
  // all-lines band): kept beside the lines' least, not taken from it.
  void setRoomAboveTheLines(std::function<int()> room);
  // The footer's column, top to bottom.
  QVBoxLayout* footer() const { return footer_; }
  // The scroll the footer stands in.
  FittingScroll* footerScroll() const { return footerScroll_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrangeTheHead();
  void shareTheHeight();
  int leastForTheText() const;

  QWidget* headBox_;
  QBoxLayout* head_;
  QVBoxLayout* column_;
  QVBoxLayout* footer_;
  FittingScroll* footerScroll_;
  QWidget* trailing_ = nullptr;
  QWidget* find_ = nullptr;
  QWidget* body_ = nullptr;
  std::function<int()> aboveTheLines_;
};

}  // namespace quillet::app
