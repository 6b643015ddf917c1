/*
 * Turns the core's identity rows into finished texts and serves them to a list view. setIdentities
 * does the wording up front and swaps the result in under a model reset, so data merely picks a
 * stored string by role. There are no partial updates: a change in the vault means handing over
 * the whole list again.
 */
#include "screens/vault/identity_list_model.h"

#include "core/messages.h"
#include "screens/vault/vault_bits.h"

#include <QHash>

#include <utility>

namespace quillet::app {

IdentityListModel::IdentityListModel(AppLocalizations sentences, QObject* parent)
    : QAbstractListModel(parent), sentences_(std::move(sentences)) {}

void IdentityListModel::setIdentities(const QList<EntityRow>& rows, const QList<ProfileRow>& profiles) {
  const AppLocalizations& l = sentences_;
  // The first profile of an id names it.
  QHash<QString, QString> names;
  // Walks from last to first because insert overwrites: with "a" as Home and later "a" as Work,
  // Home is inserted last and stays.
  for (auto it = profiles.crbegin(); it != profiles.crend(); ++it) names.insert(it->id(), it->name());
  // Each sort's badge once, not once a row.
  QHash<int, QString> badges;
  const QString everywhere = messages::theirOwnWord(l.everywhere());
  const QString between = QStringLiteral(" · ");

  std::vector<Tile> tiles;
  tiles.reserve(static_cast<std::size_t>(rows.size()));
  for (const EntityRow& row : rows) {
    const int sort = static_cast<int>(row.kind());
    auto badge = badges.constFind(sort);
    if (badge == badges.cend()) badge = badges.insert(sort, entityKindLabel(l, row.kind()).toUpper());
    QString place = everywhere;
    // A profile that isn't in the list is shown by its id.
    if (row.profile()) place = messages::theirOwnWord(names.value(*row.profile(), *row.profile()));
    // The core's summary ("2 always · 1 suggest") reads left to right as it
    // was written, its counts beside their words in a right-to-left row too.
    tiles.push_back({row.id(), row.name(), *badge,
                     l.valuesCount(row.values()) + between + messages::asTheyWroteIt(row.detail()) + between + place});
  }
  // The tiles are built before the reset and swapped inside it, so a view that measures itself on
  // modelReset already counts the new rows.
  beginResetModel();
  tiles_ = std::move(tiles);
  endResetModel();
}

int IdentityListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(tiles_.size());
}

QVariant IdentityListModel::data(const QModelIndex& index, int role) const {
  // Also turns away rows out of range, which the subscript below relies on.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Tile& tile = tiles_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return tile.name;
    case Qt::AccessibleDescriptionRole:
    case lineRole:
      return tile.line;
    case identityRole:
      return tile.identity;
    case keyRole:
      return QStringLiteral("identity-%1").arg(tile.identity);
    case badgeRole:
      return tile.badge;
    default:
      return {};
  }
}

std::optional<int> IdentityListModel::rowOf(quint32 identity) const {
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    if (tiles_[i].identity == identity) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace quillet::app
