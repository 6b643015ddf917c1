/*
 * Feeds candidates to the keyed model with the word as key, so a word listed twice resets the
 * whole list, and shows views that word alone.
 */
#include "core/lists/name_candidate_model.h"

#include <vector>

namespace quillet::app {

namespace {

QString wordOf(const NameCandidate& candidate) { return candidate.word(); }

// Field by field: two reads of one candidate are equal records only when
// they share their lists.
bool same(const NameCandidate& a, const NameCandidate& b) {
  // The keys already match when insertWhatCame asks, so it is the other fields that decide whether
  // dataChanged is sent.
  return a.word() == b.word() && a.family() == b.family() && a.places() == b.places() && a.pages() == b.pages() &&
         a.excerpts() == b.excerpts() && a.reason() == b.reason();
}

}  // namespace

NameCandidateModel::NameCandidateModel(QObject* parent) : KeyedListModel(wordOf, same, parent) {}

void NameCandidateModel::setCandidates(const QList<NameCandidate>& candidates) {
  setRows(std::vector<NameCandidate>(candidates.begin(), candidates.end()));
}

QVariant NameCandidateModel::data(const QModelIndex& index, int role) const {
  // row() does not check its bounds, so a stale or foreign index has to stop here.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return row(index.row()).word();
    default:
      return {};
  }
}

}  // namespace quillet::app
