/*
 * Builds the rows of the names box by laying the lists and names out flat and handing the result
 * to the keyed base. Each call of setNames starts from an empty vector, so order and dimming come
 * from its arguments alone. keyOf gives the base a row's identity and same tells it whether the
 * content changed; data then answers from the stored rows.
 */
#include "core/lists/your_names_model.h"

#include <algorithm>
#include <vector>

namespace quillet::app {

namespace {

// The prefix keeps the three kinds apart: id 12 linked to 3 gives "name:12:3", unlinked
// "name:12:". dimmed and reachShown stay out of the key, so switching a list off alters a row
// without giving it a new identity.
QString keyOf(const NamesEntry& entry) {
  switch (entry.is) {
    case NamesEntry::Is::listHead:
      return QStringLiteral("list:") + entry.list->language();
    case NamesEntry::Is::name:
      return QStringLiteral("name:%1:%2")
          .arg(entry.name->id())
          .arg(entry.name->link() ? QString::number(*entry.name->link()) : QString());
    case NamesEntry::Is::wholeNames:
      return QStringLiteral("whole");
  }
  return {};
}

bool same(const NamesEntry& a, const NamesEntry& b) { return a == b; }

// With no lists at all this holds for every name.
bool inNoListOf(const QList<UserListRow>& lists, const UserNameRow& row) {
  return std::ranges::none_of(lists, [&](const UserListRow& list) { return list.language() == row.language(); });
}

}  // namespace

YourNamesModel::YourNamesModel(QObject* parent) : KeyedListModel(keyOf, same, parent) {}

void YourNamesModel::setNames(const QList<UserNameRow>& names, const QList<UserListRow>& lists, bool reachShown) {
  std::vector<NamesEntry> next;
  // A list that has values but no names still gets its head.
  const bool nothing =
      names.isEmpty() && std::ranges::all_of(lists, [](const UserListRow& list) { return list.names() == 0 && list.values() == 0; });
  if (!nothing) {
    const auto aName = [&](const UserNameRow& name, bool dimmed) {
      next.push_back({NamesEntry::Is::name, std::nullopt, name, dimmed, reachShown});
    };
    for (const UserListRow& list : lists) {
      next.push_back({NamesEntry::Is::listHead, list, std::nullopt, false, false});
      for (const UserNameRow& name : names) {
        if (name.language() == list.language()) aName(name, !list.enabled());
      }
    }
    if (std::ranges::any_of(names, [&](const UserNameRow& name) { return inNoListOf(lists, name); })) {
      next.push_back({NamesEntry::Is::wholeNames, std::nullopt, std::nullopt, false, false});
      for (const UserNameRow& name : names) {
        if (inNoListOf(lists, name)) aName(name, false);
      }
    }
  }
  setRows(std::move(next));
}

QVariant YourNamesModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const NamesEntry& entry = row(index.row());
  switch (entry.is) {
    case NamesEntry::Is::listHead: return entry.list->language();
    case NamesEntry::Is::name: return entry.name->name();
    case NamesEntry::Is::wholeNames: return {};
  }
  return {};
}

}  // namespace quillet::app
