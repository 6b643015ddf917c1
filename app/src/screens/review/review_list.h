// The scrolling list of the review: a row widget only for each waiting word
// in sight, placed over the heights of all of them, so that a document with
// thousands of waiting words costs a screenful of rows. Each row's height is
// worked out from its texts; a row in sight is measured for real. When the
// model changes, the row at the top stays where it was; a row scrolled out
// of sight gives its widget to one coming in. Up and Down, Enter and Delete
// are told to the panel, which keeps the walk; an answer that takes the
// keyboard's focus brings its row whole into sight.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace quillet::app {

class ReviewListModel;
class ReviewRow;
class Workbench;

class ReviewList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Around the rows and between two of them.
  static constexpr int margin = 12;
  static constexpr int gap = 8;

  ReviewList(AppLocalizations sentences, Workbench& workbench, ReviewListModel& model, QWidget* parent = nullptr);
  ~ReviewList() override;

  // The rows in sight, top to bottom.
  QList<ReviewRow*> rows() const { return inSight_; }
  // Rows show the focus on this finding; when it moves to another, the
  // list scrolls it into sight.
  void setFocusedFinding(std::optional<quint32> finding);
  void setAnswersEnabled(bool enabled);
  // Places the rows in sight now; the model's changes are placed at the
  // latest when control returns to the event loop.
  void layOut();
  // Where a row stands in the whole list (not only in sight).
  QRect rowRect(int row);

 signals:
  void stepped(int by);
  void answered(FindingAnswer answer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void forgetHeights(int first, int count);
  void measure();
  void placeInSight(int top);
  void scrollToShow(int row);
  void keepTheAnchor();
  void layOutLater();
  int rowWidth() const;

  AppLocalizations sentences_;
  Workbench& workbench_;
  ReviewListModel& model_;
  // Never shown, and outside the panel so that nobody finds its buttons:
  // works out the heights of rows out of sight.
  std::unique_ptr<ReviewRow> measuring_;
  // A row's height, or -1 while it is not known; and each row's top.
  std::vector<int> heights_;
  std::vector<int> tops_;
  int measuredWidth_ = -1;
  QHash<quint32, ReviewRow*> byFinding_;
  QList<ReviewRow*> inSight_;
  QList<ReviewRow*> spare_;
  std::optional<quint32> focused_;
  bool answersEnabled_ = true;
  // The row at the top of the view and how far it is scrolled past.
  int anchorRow_ = 0;
  int anchorPast_ = 0;
  // While the model starts over: the findings from the top row on.
  std::vector<quint32> fromTheTop_;
  bool placing_ = false;
  bool laterAsked_ = false;
};

}  // namespace quillet::app
