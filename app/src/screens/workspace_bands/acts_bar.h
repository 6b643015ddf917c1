// The acts bar under the Original column: Protect for the selection, the word
// before it, Undo, Rescan, the review walk, and the names and tokens panels,
// with what is known about the selection under the buttons. It keeps no
// state of its own: it reads the Workbench whenever that changes, and says
// what its acts did through the workspace's `say`.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/bridged_types.h"
#include "bridge/task.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quillet::app {

class PanelBox;
class GlyphMark;
class QButton;
class Workbench;

// What the core knows of a selected value that is already protected: a lock
// and one sentence, the tokens in a monospaced face; blue when the value is
// the vault's.
class Known : public QWidget {
  Q_OBJECT

 public:
  explicit Known(AppLocalizations sentences, QWidget* parent = nullptr);

  void showFor(const SelectionView& view);
  // The sentence as a screen reader reads it.
  QString sentence() const;
  bool fromTheVault() const { return fromTheVault_; }

 private:
  AppLocalizations sentences_;
  PanelBox* box_ = nullptr;
  GlyphMark* lock_ = nullptr;
  QLabel* text_ = nullptr;
  bool fromTheVault_ = false;
};

class ActsBar : public QWidget {
  Q_OBJECT

 public:
  // `walk`: one step of the workspace's review walk. `say`: shows a
  // sentence, or clears it, in the workspace's said band.
  ActsBar(AppLocalizations sentences, Workbench& workbench, std::function<void()> walk,
          std::function<void(std::optional<QString>)> say, QWidget* parent = nullptr);

 private:
  void reread();
  Task<> press();
  Task<> undo();
  Task<> rescan();
  void namesPressed();
  void tokensPressed();

  AppLocalizations sentences_;
  QPointer<Workbench> workbench_;
  std::function<void()> walk_;
  std::function<void(std::optional<QString>)> say_;
  QButton* protect_ = nullptr;
  QButton* wordBefore_ = nullptr;
  QButton* undo_ = nullptr;
  QButton* rescan_ = nullptr;
  QButton* review_ = nullptr;
  QButton* names_ = nullptr;
  QButton* tokens_ = nullptr;
  Known* known_ = nullptr;
  QLabel* snaps_ = nullptr;
};

// What Undo says it did.
QString undoSaid(const AppLocalizations& sentences, const UndoOutcome& outcome);

}  // namespace quillet::app
