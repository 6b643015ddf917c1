// The words that wait, as the review lists them: a model over the waiting
// findings in reading order, each with its text in the document. A long
// document has thousands; each new snapshot changes the rows it changed
// (answered words leave, new ones come, changed ones say so) instead of
// replacing them all, so what the list shows, where it is scrolled and
// which row is in hand stay put.
#pragma once

#include "bridge/bridged_records.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quillet::app {

// Whether two findings say the same, field by field: two reads of one
// finding are equal records only when they share their lists.
bool sameFinding(const Finding& a, const Finding& b);

class ReviewListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    // The finding's number (quint32).
    findingRole = Qt::UserRole + 1,
  };

  struct Row {
    Finding finding;
    // Its text in the document.
    QString word;
  };

  explicit ReviewListModel(QObject* parent = nullptr);

  // `waiting`: the waiting findings in reading order; `text`: the
  // document's text their spans point into.
  void setWaiting(const QList<Finding>& waiting, const QString& text);

  // Past this many separate runs of rows leaving at once, the rows start
  // over instead (a reset, which the list survives by finding).
  static constexpr int mostRemovalRuns = 32;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const Row& row(int at) const { return rows_[static_cast<std::size_t>(at)]; }
  std::optional<int> rowOf(quint32 finding) const;
  // The findings' numbers in the order listed.
  QList<quint32> ids() const;

 private:
  int removalRuns(const QHash<quint32, int>& next) const;
  void removeWhatLeft(const QHash<quint32, int>& next);
  bool sameOrder(const std::vector<Row>& next) const;
  void insertWhatCame(std::vector<Row>& next);
  void reindex();

  std::vector<Row> rows_;
  QHash<quint32, int> rowById_;
};

}  // namespace quillet::app
