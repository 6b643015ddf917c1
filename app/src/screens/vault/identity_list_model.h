// The identities the vault screen lists, as a model: a vault can hold
// thousands, and a list view paints only the few in sight. Each row carries
// what its tile shows and says, worked out once when the rows arrive.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quillet::app {

class IdentityListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    // The identity's number (quint32).
    identityRole = Qt::UserRole + 1,
    // The tile's key: "identity-" and the number.
    keyRole,
    // The identity's sort, in capitals, for the badge.
    badgeRole,
    // How many values, its policy and where it belongs, for the line under
    // the name.
    lineRole,
  };

  explicit IdentityListModel(AppLocalizations sentences, QObject* parent = nullptr);

  // The identities in their order; a profile's name is looked up among
  // `profiles`, its id standing in when it is not there.
  void setIdentities(const QList<EntityRow>& rows, const QList<ProfileRow>& profiles);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The row of that identity, if it is listed.
  std::optional<int> rowOf(quint32 identity) const;

 private:
  struct Tile {
    quint32 identity;
    QString name;
    QString badge;
    QString line;
  };

  AppLocalizations sentences_;
  std::vector<Tile> tiles_;
};

}  // namespace quillet::app
