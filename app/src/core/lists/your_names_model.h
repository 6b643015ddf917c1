// What the user's names box lists, in order: for each of the user's lists
// its head and the names of its language (dimmed while the list is off);
// then, when some names are in no list, the caption of the whole names and
// those names. Nothing at all while there are no names and every list is
// empty. Reading the names again changes only the entries that changed.
#pragma once

#include "bridge/bridged_records.h"
#include "core/lists/keyed_list_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillet::app {

struct NamesEntry {
  enum class Is { listHead, name, wholeNames };
  Is is = Is::name;
  // A list's head.
  std::optional<UserListRow> list;
  // A name.
  std::optional<UserNameRow> name;
  bool dimmed = false;
  // A name says how far it reaches: while the document is read for a client.
  bool reachShown = false;
  bool operator==(const NamesEntry&) const = default;
};

class YourNamesModel : public KeyedListModel<NamesEntry, QString> {
  Q_OBJECT

 public:
  explicit YourNamesModel(QObject* parent = nullptr);

  void setNames(const QList<UserNameRow>& names, const QList<UserListRow>& lists, bool reachShown);

  // A list's language or a name, as Qt::DisplayRole.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace quillet::app
