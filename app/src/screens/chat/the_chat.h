// The chat beside the two columns: every exchange with the provider as it
// travelled, coded, with the answer's values put back on demand; a box for
// the next question to the provider that answered last; a box for an answer
// the user brought back by hand; and copying, adding and ending the chat.
// Everything it changes goes through the Workbench; it keeps only what the
// user is typing, which exchange is unfolded and the last thing it said.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace quillet::app {

class Ground;
class QButton;
class Trouble;
class Workbench;

class TheChat : public QWidget {
  Q_OBJECT

 public:
  // `ended` runs after the chat was ended: the shell starts from zero.
  TheChat(AppLocalizations sentences, Workbench& workbench, Ground& ground, std::function<void()> ended,
          QWidget* parent = nullptr);

  // The keys of an exchange's unfolded answer and of its button.
  static QString bubble(int index);
  static QString showTheText(int index);

  // What the user does here, also for the keyboard and for tests.
  Task<> send();
  Task<> openTheBox();
  Task<> add();
  Task<> copy();
  Task<> end();
  Task<> copyRestored(QString text);

  std::optional<int> shownExchange() const { return shown_; }
  bool boxIsOpen() const { return boxOpen_; }
  const std::optional<QString>& notice() const { return notice_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void reread();
  void rebuildTheThread();
  void toggle(int index);
  // The provider's word for itself, or its id; none before any answered.
  std::optional<QString> answeringLabel() const;
  void keepTheEndInView(qsizetype turns);
  void showTheUnfolded();
  void fitTheCompose();

  AppLocalizations sentences_;
  Workbench& workbench_;
  Ground& ground_;
  std::function<void()> ended_;

  QLabel* carried_;
  QScrollArea* thread_;
  QWidget* threadBody_ = nullptr;
  QLabel* lockedVault_;
  Trouble* noticeStrip_;
  QPlainTextEdit* compose_;
  QButton* send_;
  QPlainTextEdit* pasted_;
  QButton* addIt_;
  QButton* add_;
  QButton* copy_;
  QButton* end_;

  std::optional<int> shown_;
  bool boxOpen_ = false;
  std::optional<QString> notice_;
  qsizetype turnsSeen_ = 0;
  bool followTheEnd_ = false;
  // The exchange just unfolded, kept in view until the user scrolls.
  std::optional<int> unfoldedInView_;
  // Copying, adding or ending is under way.
  bool busy_ = false;
  // What the thread was last built from.
  QString threadBuiltFrom_;
  QList<TurnRow> turnsBuilt_;
};

}  // namespace quillet::app
