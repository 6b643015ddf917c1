// The scrolling list of the review: a row widget only for each waiting word
// in sight (RowsInSight), so that a document with thousands of waiting
// words costs a screenful of rows. Each row's height is worked out from its
// texts. Up and Down, Enter and Delete are told to the panel, which keeps
// the walk; the row of the focused finding is drawn focused and scrolled
// into sight when the focus moves to it.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "widgets/bits/rows_in_sight.h"

#include <QList>

#include <memory>
#include <optional>

namespace quillet::app {

class ReviewListModel;
class ReviewRow;
class Workbench;

class ReviewList : public RowsInSight {
  Q_OBJECT

 public:
  // Around the rows and between two of them.
  static constexpr int margin = 12;
  static constexpr int gap = 8;

  ReviewList(AppLocalizations sentences, Workbench& workbench, ReviewListModel& model, QWidget* parent = nullptr);
  ~ReviewList() override;

  // The rows in sight, top to bottom.
  QList<ReviewRow*> rows() const;
  // Rows show the focus on this finding; when it moves to another, the
  // list scrolls it into sight.
  void setFocusedFinding(std::optional<quint32> finding);
  void setAnswersEnabled(bool enabled);

 signals:
  void stepped(int by);
  void answered(FindingAnswer answer);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ReviewListModel& model_;
  // Never shown, and outside the panel so that nobody finds its buttons:
  // works out the heights of the rows.
  std::unique_ptr<ReviewRow> measuring_;
  std::optional<quint32> focused_;
  bool answersEnabled_ = true;
};

}  // namespace quillet::app
