// A list model whose rows each carry a key (a finding's number, a token's
// text): a new list read from a new snapshot changes only the rows it
// changed — rows whose key left are removed, rows with a new key inserted
// where they stand, rows whose key stayed but whose content differs told as
// changed — instead of replacing them all, so that a view keeps what it
// shows, where it is scrolled and which row is in hand, and builds nothing
// for the rows that stayed. A list whose kept rows come in another order,
// or with a key twice, starts over (a reset); so does one whose rows left
// in many runs scattered all over it (each run taken out on its own would
// move every row after it).
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace quillet::app {

template <class Row, class Key>
class KeyedListModel : public QAbstractListModel {
 public:
  using KeyOf = Key (*)(const Row&);
  // Whether two rows of one key show the same.
  using Same = bool (*)(const Row&, const Row&);

  // Past this many separate runs of rows leaving at once, the rows start
  // over instead.
  static constexpr int mostRemovalRuns = 32;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  const Row& row(int at) const { return rows_[static_cast<std::size_t>(at)]; }
  std::optional<int> rowOf(const Key& key) const {
    const auto found = rowByKey_.constFind(key);
    if (found == rowByKey_.cend()) return std::nullopt;
    return *found;
  }
  // The keys in the order listed.
  QList<Key> keys() const {
    QList<Key> listed;
    listed.reserve(static_cast<qsizetype>(rows_.size()));
    for (const Row& row : rows_) listed << keyOf_(row);
    return listed;
  }

 protected:
  KeyedListModel(KeyOf keyOf, Same same, QObject* parent) : QAbstractListModel(parent), keyOf_(keyOf), same_(same) {}

  // The rows from now on, told as the changes from the rows before.
  void setRows(std::vector<Row> next) {
    QHash<Key, int> nextByKey;
    nextByKey.reserve(static_cast<qsizetype>(next.size()));
    for (std::size_t i = 0; i < next.size(); ++i) nextByKey.insert(keyOf_(next[i]), static_cast<int>(i));
    const bool unique = nextByKey.size() == static_cast<qsizetype>(next.size());
    const bool startOver = !unique || removalRuns(nextByKey) > mostRemovalRuns;
    if (!startOver) removeWhatLeft(nextByKey);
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

 private:
  int removalRuns(const QHash<Key, int>& next) const {
    int runs = 0;
    bool inRun = false;
    for (const Row& row : rows_) {
      const bool leaves = !next.contains(keyOf_(row));
      if (leaves && !inRun) ++runs;
      inRun = leaves;
    }
    return runs;
  }

  void removeWhatLeft(const QHash<Key, int>& next) {
    // From the end, so that the rows before a run keep their numbers.
    int end = static_cast<int>(rows_.size());
    while (end > 0) {
      int last = end - 1;
      while (last >= 0 && next.contains(keyOf_(at(last)))) --last;
      if (last < 0) break;
      int first = last;
      while (first > 0 && !next.contains(keyOf_(at(first - 1)))) --first;
      beginRemoveRows(QModelIndex(), first, last);
      rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
      endRemoveRows();
      end = first;
    }
  }

  bool sameOrder(const std::vector<Row>& next) const {
    std::size_t i = 0;
    for (const Row& kept : rows_) {
      const Key key = keyOf_(kept);
      while (i < next.size() && keyOf_(next[i]) != key) ++i;
      if (i == next.size()) return false;
      ++i;
    }
    return true;
  }

  void insertWhatCame(std::vector<Row>& next) {
    // Every row kept is in `next`, in the same order: walk both together.
    int kept = 0;
    int changedFrom = -1;
    const auto tellChanged = [&](int upTo) {
      if (changedFrom < 0) return;
      emit this->dataChanged(this->index(changedFrom), this->index(upTo - 1));
      changedFrom = -1;
    };
    const auto keptAt = [&](int row, std::size_t i) {
      return row < static_cast<int>(rows_.size()) && keyOf_(at(row)) == keyOf_(next[i]);
    };
    std::size_t i = 0;
    while (i < next.size()) {
      if (keptAt(kept, i)) {
        Row& row = at(kept);
        if (same_(row, next[i])) {
          tellChanged(kept);
        } else {
          row = std::move(next[i]);
          if (changedFrom < 0) changedFrom = kept;
        }
        ++kept;
        ++i;
        continue;
      }
      tellChanged(kept);
      std::size_t end = i;
      while (end < next.size() && !keptAt(kept, end)) ++end;
      const int count = static_cast<int>(end - i);
      beginInsertRows(QModelIndex(), kept, kept + count - 1);
      rows_.insert(rows_.begin() + kept, std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(i)),
                   std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(end)));
      endInsertRows();
      kept += count;
      i = end;
    }
    tellChanged(kept);
  }

  void reindex() {
    rowByKey_.clear();
    rowByKey_.reserve(static_cast<qsizetype>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) rowByKey_.insert(keyOf_(rows_[i]), static_cast<int>(i));
  }

  Row& at(int row) { return rows_[static_cast<std::size_t>(row)]; }
  const Row& at(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  KeyOf keyOf_;
  Same same_;
  std::vector<Row> rows_;
  QHash<Key, int> rowByKey_;
};

}  // namespace quillet::app
