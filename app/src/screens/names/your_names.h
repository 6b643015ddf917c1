// The user's names box, under the name candidates: the names the user
// taught by hand and the lists, one per language, they belong to. The user
// adds a name, imports a list from a file, turns a list off and on, moves,
// exports or removes it, and forgets single names. Every change goes through
// the Workbench, which reports in its names sentence; the box shows state
// and asks what an action needs. Without an unlocked vault, the acts lead to
// the vault instead. The lists follow a model that changes only the entries
// that changed.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "widgets/file_selector/file_selector.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quillet::app {

class Ground;
class ModelRows;
class QButton;
class Workbench;
class YourNamesModel;
struct NamesEntry;

class YourNames : public QWidget {
  Q_OBJECT

 public:
  YourNames(AppLocalizations sentences, Workbench& workbench, const Ground& ground, FileSelector files,
            std::function<void()> openTheVault, QWidget* parent = nullptr);

  bool adding() const { return adding_; }

  // The file chosen, read and sent, after asking its language and reach.
  Task<> importAList();
  // The list's names written to a file the user chooses.
  Task<> exportTheList(QString language);

 private:
  bool vaultOpen() const;
  std::optional<QString> clientName() const;
  void add();
  Task<> moveTheList(UserListRow list);
  Task<> removeTheList(QString language);
  void reread();
  void readTheNames();
  QWidget* entryRow(const NamesEntry& entry);
  QWidget* listHead(const UserListRow& list);
  QWidget* nameRow(const UserNameRow& row, bool dimmed, bool reachShown);
  QWidget* wholeNames();

  AppLocalizations sentences_;
  Workbench& workbench_;
  const Ground& ground_;
  FileSelector files_;
  std::function<void()> openTheVault_;

  UserNameKind kind_ = UserNameKind::family;
  bool always_ = false;
  bool adding_ = false;

  QLabel* count_ = nullptr;
  QButton* addAName_ = nullptr;
  QButton* importAList_ = nullptr;
  QLabel* help_ = nullptr;
  QWidget* form_ = nullptr;
  QLineEdit* field_ = nullptr;
  QList<QButton*> kindPicks_;
  QButton* suggest_ = nullptr;
  QButton* alwaysPick_ = nullptr;
  QLabel* reachNote_ = nullptr;
  QButton* addButton_ = nullptr;
  QLabel* said_ = nullptr;
  QLabel* nothingYet_ = nullptr;
  YourNamesModel* model_ = nullptr;
  ModelRows* lists_ = nullptr;
  // The lists' controls were last enabled for this.
  bool busy_ = false;
  // The names were last read while the document had a client.
  bool reachShown_ = false;
};

}  // namespace quillet::app
