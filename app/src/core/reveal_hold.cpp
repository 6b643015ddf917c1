/*
 * Keeps one revealed value in step with the core. A successful reveal stores the value and starts
 * a timer; each tick asks how long is left, and the answer either updates the time or forgets the
 * value. Polling stops and the era moves on when a value is hidden or dropped, so answers still
 * under way find an older era and are ignored.
 */
#include "core/reveal_hold.h"

#include "bridge/api.h"
#include "core/defects.h"
#include "core/messages.h"

#include <QTimer>

namespace quillet::app {

QString revealedFor(const AppLocalizations& sentences, quint32 remainingMs) {
  // 19750 ms gives 19 plus 1, so 20; 20000 gives 20, and 0 stays 0. Taking the remainder avoids
  // the overflow that adding 999 first could cause near the top of the range.
  const quint32 seconds = remainingMs / 1000 + (remainingMs % 1000 != 0 ? 1 : 0);
  return sentences.revealedForSeconds(seconds);
}

RevealHold::RevealHold(AppLocalizations sentences, std::function<void(const QString&)> trouble, QObject* parent)
    : QObject(parent), sentences_(std::move(sentences)), trouble_(std::move(trouble)) {}

RevealHold::~RevealHold() { endReveal(); }

QString RevealHold::revealLabel(quint32 value) const {
  if (!isShowing(value)) return sentences_.revealHidden();
  return revealedFor(sentences_, remainingMs_);
}

Task<> RevealHold::reveal(quint32 identity, quint32 value) {
  const CallResult<RevealedValue> revealed = co_await api::revealValue(identity, value);
  if (!revealed) {
    // Only an error that carries no apiError is reported as a defect; the user gets a sentence in
    // both cases.
    if (revealed.error().apiError() == nullptr) reportDefect("revealing a vault value", revealed.error());
    if (trouble_) trouble_(messages::humanMessage(sentences_, revealed.error()));
    co_return;
  }
  // Raised only once the new value has arrived: until then the earlier value stays shown and its
  // polling goes on.
  ++era_;
  // The value shown before, if any, is shown no longer.
  letOut_.takeBack();
  shown_ = *revealed;
  shownValueId_ = value;
  remainingMs_ = revealed->remainingMillis();
  watch();
  emit changed();
}

Task<> RevealHold::hideNow() {
  // Polling ends and the era changes before the wait, so no answer about the remaining time can
  // touch the state meanwhile. The value itself stays until the core has answered.
  stopPolling();
  ++era_;
  const CallResult<void> hidden = co_await api::hideValue();
  // The value leaves the screen whatever the core said.
  forget();
  emit changed();
  if (!hidden) {
    if (hidden.error().apiError() == nullptr) reportDefect("hiding a vault value", hidden.error());
    if (trouble_) trouble_(messages::humanMessage(sentences_, hidden.error()));
  }
}

// Emits no changed(), so whoever calls this must update its own display.
void RevealHold::dropShown() {
  stopPolling();
  ++era_;
  forget();
}

void RevealHold::endReveal() {
  stopPolling();
  ++era_;
  forget();
  static_cast<void>(api::hideValue());
}

void RevealHold::letOut(const QString& text) {
  if (shown_) letOut_.taken(text);
}

void RevealHold::forget() {
  letOut_.takeBack();
  // shownValueId_ keeps its old number, which does no harm because isShowing() tests shown_ first.
  shown_.reset();
  remainingMs_ = 0;
}

void RevealHold::watch() {
  // Ends an earlier timer first, so a hold never has two running.
  stopPolling();
  poll_ = new QTimer(this);
  poll_->setInterval(pollMs);
  connect(poll_, &QTimer::timeout, this, &RevealHold::tick);
  poll_->start();
}

void RevealHold::stopPolling() {
  if (!poll_) return;
  poll_->stop();
  poll_->deleteLater();
  // The null pointer is what isPolling() reads, and it makes a second call do nothing.
  poll_ = nullptr;
}

void RevealHold::tick() {
  const quint64 era = era_;
  const quint64 asked = ++ticksAsked_;
  // The timer does not wait for an answer: several may be on their way, and
  // each is taken as it comes unless a later one was taken first.
  api::revealState().then(this, [this, era, asked](const CallResult<RevealState>& state) {
    // If ticks 5 and 6 are both waiting and 6 is answered first, lastTickTaken_ becomes 6 and the
    // late answer to 5 is dropped, so the time shown doesn't jump back.
    if (era != era_ || asked < lastTickTaken_) return;
    lastTickTaken_ = asked;
    if (!state) {
      if (state.error().apiError() == nullptr) reportDefect("asking how long a value stays revealed", state.error());
      stopPolling();
      forget();
      emit changed();
      return;
    }
    // The reveal is also over when the core names another value or none, even with time left.
    const bool over = state->remainingMillis() == 0 || state->value() != std::optional(shownValueId_);
    remainingMs_ = state->remainingMillis();
    if (over) {
      stopPolling();
      forget();
    }
    emit changed();
  });
}

}  // namespace quillet::app
