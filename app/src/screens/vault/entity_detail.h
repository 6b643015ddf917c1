// One identity of the vault: its sort and name, and each stored value with
// what it is, how it is treated and how many spellings it has. From here the
// user renames, moves or deletes the identity, adds, edits and deletes its
// values, reveals one value at a time for a while, and adds or removes its
// other spellings, which are listed only while the value is revealed.
//
// Every change goes through Ground::vaultEdit and is followed by the reload
// action, which replaces this detail with one for the identity read anew; a
// failed change leaves the detail as it was, its sentence in Ground's
// trouble. When the detail goes it asks the core to hide what it revealed.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"
#include "core/session_state/ground.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quillet::app {

class QButton;
class RevealHold;

class EntityDetail : public QWidget {
  Q_OBJECT

 public:
  EntityDetail(AppLocalizations sentences, Ground& ground, EntityCard card, std::function<void()> reload,
               std::function<void()> close, QWidget* parent = nullptr);
  ~EntityDetail() override;

  const EntityCard& card() const { return card_; }
  RevealHold& hold() const { return *hold_; }

 private:
  class ValueTile;

  void addHead(QVBoxLayout* column);
  // Brings every tile in line with what the hold shows.
  void reread();

  // A one-line answer in a dialog, or none.
  Pending<std::optional<QString>> askFor(const QString& hint, const QString& title, const QString& explanation);
  template <class T>
  Task<> run(Pending<CallResult<T>> edit);
  Task<> rename();
  Task<> move();
  Task<> deleteEntity();
  Task<> addAlias(ValueRow row);
  Task<> addValue();
  Task<> editValue(ValueRow row);

  AppLocalizations sentences_;
  Ground& ground_;
  EntityCard card_;
  std::function<void()> reload_;
  std::function<void()> close_;
  RevealHold* hold_;
  QList<ValueTile*> tiles_;
};

}  // namespace quillet::app
