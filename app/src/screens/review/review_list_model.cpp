#include "screens/review/review_list_model.h"

#include <algorithm>
#include <utility>

namespace quillet::app {

namespace {

QString wordOf(const QString& text, const Span& span) {
  const auto start = static_cast<qsizetype>(std::min<quint32>(span.start(), static_cast<quint32>(text.size())));
  const auto end = static_cast<qsizetype>(std::min<quint32>(span.end(), static_cast<quint32>(text.size())));
  return text.mid(start, std::max<qsizetype>(0, end - start));
}

}  // namespace

bool sameFinding(const Finding& a, const Finding& b) {
  return a.id() == b.id() && a.span() == b.span() && a.kind() == b.kind() && a.source() == b.source() &&
         a.decidedByYou() == b.decidedByYou() && a.reason() == b.reason() && a.state() == b.state() &&
         a.claimedBy() == b.claimedBy() && a.place() == b.place() && a.placeCount() == b.placeCount();
}

ReviewListModel::ReviewListModel(QObject* parent) : QAbstractListModel(parent) {}

void ReviewListModel::setWaiting(const QList<Finding>& waiting, const QString& text) {
  std::vector<Row> next;
  next.reserve(static_cast<std::size_t>(waiting.size()));
  QHash<quint32, int> nextById;
  nextById.reserve(waiting.size());
  for (const Finding& finding : waiting) {
    nextById.insert(finding.id(), static_cast<int>(next.size()));
    next.push_back({finding, wordOf(text, finding.span())});
  }
  // Reading order does not change between snapshots of one text; should it,
  // the rows start over. So they do when the rows that left are scattered
  // all over the list (a word protected everywhere it stands): each run
  // taken out on its own moves every row after it.
  const bool unique = nextById.size() == static_cast<qsizetype>(next.size());
  const bool startOver = !unique || removalRuns(nextById) > mostRemovalRuns;
  if (!startOver) removeWhatLeft(nextById);
  if (startOver || !sameOrder(next)) {
    beginResetModel();
    rows_ = std::move(next);
    reindex();
    endResetModel();
    return;
  }
  insertWhatCame(next);
  reindex();
}

int ReviewListModel::removalRuns(const QHash<quint32, int>& next) const {
  int runs = 0;
  bool inRun = false;
  for (const Row& row : rows_) {
    const bool leaves = !next.contains(row.finding.id());
    if (leaves && !inRun) ++runs;
    inRun = leaves;
  }
  return runs;
}

void ReviewListModel::removeWhatLeft(const QHash<quint32, int>& next) {
  // From the end, so that the rows before a run keep their numbers.
  int end = static_cast<int>(rows_.size());
  while (end > 0) {
    int last = end - 1;
    while (last >= 0 && next.contains(rows_[static_cast<std::size_t>(last)].finding.id())) --last;
    if (last < 0) break;
    int first = last;
    while (first > 0 && !next.contains(rows_[static_cast<std::size_t>(first - 1)].finding.id())) --first;
    beginRemoveRows(QModelIndex(), first, last);
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    endRemoveRows();
    end = first;
  }
}

bool ReviewListModel::sameOrder(const std::vector<Row>& next) const {
  std::size_t at = 0;
  for (const Row& kept : rows_) {
    while (at < next.size() && next[at].finding.id() != kept.finding.id()) ++at;
    if (at == next.size()) return false;
    ++at;
  }
  return true;
}

void ReviewListModel::insertWhatCame(std::vector<Row>& next) {
  // Every row kept is in `next`, in the same order: walk both together.
  int at = 0;
  int changedFrom = -1;
  const auto tellChanged = [&](int upTo) {
    if (changedFrom < 0) return;
    emit dataChanged(index(changedFrom), index(upTo - 1));
    changedFrom = -1;
  };
  std::size_t i = 0;
  while (i < next.size()) {
    const bool kept = at < static_cast<int>(rows_.size()) &&
                      rows_[static_cast<std::size_t>(at)].finding.id() == next[i].finding.id();
    if (kept) {
      Row& row = rows_[static_cast<std::size_t>(at)];
      if (sameFinding(row.finding, next[i].finding) && row.word == next[i].word) {
        tellChanged(at);
      } else {
        row = std::move(next[i]);
        if (changedFrom < 0) changedFrom = at;
      }
      ++at;
      ++i;
      continue;
    }
    tellChanged(at);
    std::size_t end = i;
    while (end < next.size() &&
           (at >= static_cast<int>(rows_.size()) ||
            rows_[static_cast<std::size_t>(at)].finding.id() != next[end].finding.id())) {
      ++end;
    }
    const int count = static_cast<int>(end - i);
    beginInsertRows(QModelIndex(), at, at + count - 1);
    rows_.insert(rows_.begin() + at, std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(i)),
                 std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(end)));
    endInsertRows();
    at += count;
    i = end;
  }
  tellChanged(at);
}

void ReviewListModel::reindex() {
  rowById_.clear();
  rowById_.reserve(static_cast<qsizetype>(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) rowById_.insert(rows_[i].finding.id(), static_cast<int>(i));
}

int ReviewListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ReviewListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& shown = rows_[static_cast<std::size_t>(index.row())];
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

std::optional<int> ReviewListModel::rowOf(quint32 finding) const {
  const auto found = rowById_.constFind(finding);
  if (found == rowById_.cend()) return std::nullopt;
  return *found;
}

QList<quint32> ReviewListModel::ids() const {
  QList<quint32> listed;
  listed.reserve(static_cast<qsizetype>(rows_.size()));
  for (const Row& row : rows_) listed << row.finding.id();
  return listed;
}

}  // namespace quillet::app
