// RevealHold: one stored vault value shown in the clear for as long as the
// core keeps it revealed. The core owns the reveal — how long it lasts, its
// end when the vault locks, one value at a time — so the hold only asks it
// to reveal or hide, keeps the answer, and asks four times a second how long
// is left while a value is shown; an idle hold makes no calls.
//
// Each widget that shows such a value owns a hold of its own; when the hold
// goes, it asks the core to hide whatever it may have shown. The value in
// the clear lives only here and in the widget that draws it: never in a
// log, a sentence or a file. What the user copied or selected of it is taken
// back from the clipboard and the selection once it is no longer shown.
#pragma once

#include "app_localizations.h"
#include "bridge/bridged_records.h"
#include "bridge/task.h"
#include "core/the_clipboard.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace quillet::app {

class RevealHold : public QObject {
  Q_OBJECT

 public:
  // `trouble` receives the sentence of a failed reveal or hide.
  RevealHold(AppLocalizations sentences, std::function<void(const QString&)> trouble, QObject* parent = nullptr);
  ~RevealHold() override;

  static constexpr int pollMs = 250;

  // Asks the core to reveal the value and shows it while the core keeps it
  // revealed. A failure leaves what was shown as it was.
  Task<> reveal(quint32 identity, quint32 value);
  // Asks the core to hide it; the value leaves the screen whatever the core
  // answers.
  Task<> hideNow();
  // Forgets the value without telling the core.
  void dropShown();
  // Forgets the value and asks the core to hide, shown or not, without
  // waiting.
  void endReveal();
  // The user copied or selected this text of the value shown.
  void letOut(const QString& text);

  const std::optional<RevealedValue>& shown() const { return shown_; }
  quint32 shownValueId() const { return shownValueId_; }
  quint32 remainingMs() const { return remainingMs_; }
  bool isShowing(quint32 value) const { return shown_ && shownValueId_ == value; }
  bool isPolling() const { return poll_ != nullptr; }
  // "Hidden", or "Revealed · 20s" while this value is shown.
  QString revealLabel(quint32 value) const;

 signals:
  // What is shown, or how long it has left, changed.
  void changed();

 private:
  void watch();
  void stopPolling();
  void tick();
  void forget();

  AppLocalizations sentences_;
  std::function<void(const QString&)> trouble_;
  std::optional<RevealedValue> shown_;
  the_clipboard::TakenFromAReveal letOut_;
  quint32 shownValueId_ = 0;
  quint32 remainingMs_ = 0;
  QTimer* poll_ = nullptr;
  // Every reveal, hide and drop begins a new era; an answer asked for in an
  // older one, or older than one already taken, is not taken.
  quint64 era_ = 0;
  quint64 ticksAsked_ = 0;
  quint64 lastTickTaken_ = 0;
};

// The label for a value that has `remainingMs` left: whole seconds, rounded up.
QString revealedFor(const AppLocalizations& sentences, quint32 remainingMs);

}  // namespace quillet::app
