// The words of the open document that may be names the vault does not know
// yet, as the names panel lists them (the candidates the user has not set
// aside, in the core's order). Reading them again, or setting one aside,
// changes only the rows that changed.
#pragma once

#include "bridge/bridged_records.h"
#include "core/lists/keyed_list_model.h"

#include <QList>
#include <QString>

namespace quillet::app {

class NameCandidateModel : public KeyedListModel<NameCandidate, QString> {
  Q_OBJECT

 public:
  explicit NameCandidateModel(QObject* parent = nullptr);

  void setCandidates(const QList<NameCandidate>& candidates);

  // The word as Qt::DisplayRole and Qt::AccessibleTextRole.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace quillet::app
