/*
 * Pairs each waiting finding with its text and hands the rows to KeyedListModel, with the
 * finding's id as the key and sameWord as the test for an unchanged row.
 */
#include "screens/review/review_list_model.h"

#include <algorithm>
#include <vector>

namespace quillet::app {

namespace {

// Both ends are clamped to the text: of ten characters, a span from 8 to 14 gives the last two and
// one from 12 to 14 gives nothing. The max keeps a reversed span empty, since mid takes a length
// of -1 as the rest of the text.
QString wordOf(const QString& text, const Span& span) {
  const auto start = static_cast<qsizetype>(std::min<quint32>(span.start(), static_cast<quint32>(text.size())));
  const auto end = static_cast<qsizetype>(std::min<quint32>(span.end(), static_cast<quint32>(text.size())));
  return text.mid(start, std::max<qsizetype>(0, end - start));
}

quint32 idOf(const WaitingWord& row) { return row.finding.id(); }

// The word is compared as well, since an equal span can cover different text.
bool sameWord(const WaitingWord& a, const WaitingWord& b) {
  return sameFinding(a.finding, b.finding) && a.word == b.word;
}

}  // namespace

bool sameFinding(const Finding& a, const Finding& b) {
  return a.id() == b.id() && a.span() == b.span() && a.kind() == b.kind() && a.source() == b.source() &&
         a.decidedByYou() == b.decidedByYou() && a.reason() == b.reason() && a.state() == b.state() &&
         a.claimedBy() == b.claimedBy() && a.place() == b.place() && a.placeCount() == b.placeCount();
}

ReviewListModel::ReviewListModel(QObject* parent) : KeyedListModel(idOf, sameWord, parent) {}

void ReviewListModel::setWaiting(const QList<Finding>& waiting, const QString& text) {
  std::vector<Row> next;
  next.reserve(static_cast<std::size_t>(waiting.size()));
  for (const Finding& finding : waiting) next.push_back({finding, wordOf(text, finding.span())});
  // Reading order does not change between snapshots of one text; should it,
  // the rows start over.
  setRows(std::move(next));
}

QVariant ReviewListModel::data(const QModelIndex& index, int role) const {
  // The list is flat: an index out of range, or one with a parent, gets an empty QVariant.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& shown = row(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return shown.word;
    case Qt::AccessibleDescriptionRole:
      return shown.finding.reason();
    case findingRole:
      return shown.finding.id();
    default:
      return {};
  }
}

}  // namespace quillet::app
