// A scrolling list of a list model's rows that builds a row widget only for
// the rows in sight, placed over the heights of all of them: a list of tens
// of thousands costs a screenful of widgets. A row's height is worked out by
// the caller from the row alone, or comes from a widget that is never
// shown, filled with the row and asked its height for the width; rows of
// the same shape (which the caller names) are asked once. A row in sight is
// measured for real. When the model changes, the row at the top stays where
// it was (after a reset too, or the first row after it that stayed), a row
// that stays in sight keeps its widget (and the keyboard's focus in it), and
// a row scrolled out of sight gives its widget to one coming in. Tab goes
// through the controls of the rows in sight, top to bottom, from the list
// itself when it takes the focus; a row cut at the list's edge comes whole
// into sight when the focus goes into it, so nobody presses what they
// cannot see.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;

namespace quillet::app {

class RowsInSight : public QAbstractScrollArea {
  Q_OBJECT

 public:
  struct Rows {
    // A new row widget, empty, under the parent given.
    std::function<QWidget*(QWidget* parent)> make;
    // Fills a row widget made by `make` with the model's row.
    std::function<void(QWidget* row, int index)> show;
    // Rows of one shape are as tall as each other at any width.
    std::function<QString(int index)> shapeOf = {};
    // The role whose value, as text, tells a row from the others across
    // changes.
    int keyRole = Qt::DisplayRole;
    // The height of a row at a width, worked out from the row alone; when
    // given, no row is measured by its shape.
    std::function<int(int index, int width)> heightOf = {};
  };

  RowsInSight(QAbstractItemModel& model, Rows rows, QWidget* parent = nullptr);
  ~RowsInSight() override;

  // Around the rows, and between two of them.
  void setSpacing(QMargins margins, int gap);
  // The row widgets in sight, top to bottom.
  QList<QWidget*> rows() const { return inSight_; }
  // Places the rows in sight now; the model's changes are placed at the
  // latest when control returns to the event loop.
  void layOut();
  // Fills the rows in sight anew and places them: what they show changed
  // outside the model.
  void showAgain();
  // Where a row stands in the whole list (not only in sight).
  QRect rowRect(int index);
  // Scrolls as little as needed to bring the row whole into sight, with the
  // margins around it.
  void scrollToShow(int index);

  // As tall as the rows, up to a screenful of lines, as a scroll area of
  // widgets would ask.
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;

 private:
  int rowWidth() const;
  int contentHeight() const;
  int heightOf(int index, int width);
  QString keyOf(int index) const;
  void measure();
  void placeInSight(int top);
  void keepTheAnchor();
  void layOutLater();
  void startOver();
  void keepTheTopAcrossTheReset();
  void bringTheFocusIntoSight(QWidget* focused);
  bool aRowChangedItsHeight() const;

  QAbstractItemModel& model_;
  Rows rowsOf_;
  QMargins margins_{0, 0, 0, 0};
  int gap_ = 0;
  // Never shown: works out the heights of rows out of sight by their shape.
  std::unique_ptr<QWidget> measuring_;
  QHash<QString, int> heightOfShape_;
  int measuredWidth_ = -1;
  // A row's height, or -1 while it is not known; and each row's top.
  std::vector<int> heights_;
  std::vector<int> tops_;
  QHash<QString, QWidget*> byKey_;
  // The model's row each widget in sight was last filled with.
  QHash<QWidget*, int> showing_;
  QList<QWidget*> inSight_;
  int firstInSight_ = 0;
  QList<QWidget*> spare_;
  // The row at the top of the view and how far it is scrolled past.
  int anchorRow_ = 0;
  int anchorPast_ = 0;
  // While the model starts over: the keys from the top row on.
  QStringList fromTheTop_;
  // The content's height sizeHint last told.
  int askedHeight_ = -1;
  bool placing_ = false;
  bool laterAsked_ = false;
};

}  // namespace quillet::app
