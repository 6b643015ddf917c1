// The words that wait, as the review lists them: a model over the waiting
// findings in reading order, each with its text in the document. A long
// document has thousands; each new snapshot changes the rows it changed
// (answered words leave, new ones come, changed ones say so) instead of
// replacing them all, so what the list shows, where it is scrolled and
// which row is in hand stay put.
#pragma once

#include "bridge/bridged_records.h"
#include "core/lists/keyed_list_model.h"

#include <QList>
#include <QString>

namespace quillet::app {

// Whether two findings say the same, field by field: two reads of one
// finding are equal records only when they share their lists.
bool sameFinding(const Finding& a, const Finding& b);

// A waiting word: its finding and its text in the document.
struct WaitingWord {
  Finding finding;
  QString word;
};

class ReviewListModel : public KeyedListModel<WaitingWord, quint32> {
  Q_OBJECT

 public:
  enum Role {
    // The finding's number (quint32).
    findingRole = Qt::UserRole + 1,
  };

  using Row = WaitingWord;

  explicit ReviewListModel(QObject* parent = nullptr);

  // `waiting`: the waiting findings in reading order; `text`: the
  // document's text their spans point into.
  void setWaiting(const QList<Finding>& waiting, const QString& text);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The findings' numbers in the order listed.
  QList<quint32> ids() const { return keys(); }
};

}  // namespace quillet::app
