// Asking the user in a dialog and getting the answer back: ask() opens the
// card it builds in an Overlay and gives a Pending that completes once, when
// the dialog closes, with the answer, or with none when the user put the
// dialog away (Escape, a click beside it), which every caller treats as no.
//
//   Task<> Sheet::forget() {            // a member coroutine of a QObject
//     const std::optional<bool> sure = co_await ask<bool>(this, [&](Answering<bool> answering) {
//       auto* card = new DialogCard(sentences_, u"forget-sheet"_s, title);
//       …  // buttons that call answering.give(true) / answering.give(false)
//       return card;
//     });
//     if (!sure.value_or(false)) co_return;
//     …
//   }
//
// Outside a coroutine: ask<bool>(…).then(context, [](const std::optional<bool>& answer) { … }).
// The dialog's own controls keep the Answering they were built with: it
// closes the dialog with an answer, and tells whether the dialog is still
// open, which every step after a wait checks before it touches the dialog.
#pragma once

#include "bridge/pending.h"
#include "widgets/overlay/overlay.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace quillet::app {

template <class T>
class Answering {
 public:
  // Closes the dialog with `answer`. Only the first answer counts; once the
  // dialog is closed, nothing happens.
  void give(T answer) const {
    if (!isOpen()) return;
    state_->answer.emplace(std::move(answer));
    state_->overlay->closeOverlay();
  }
  // Closes the dialog without an answer.
  void dismiss() const {
    if (isOpen()) state_->overlay->closeOverlay();
  }
  bool isOpen() const { return state_->overlay && state_->overlay->isOpen(); }
  // Null while the card is being built.
  Overlay* overlay() const { return state_->overlay; }

 private:
  struct State {
    Pending<std::optional<T>> pending;
    std::optional<T> answer;
    QPointer<Overlay> overlay;
  };

  Answering() : state_(std::make_shared<State>()) {}

  template <class U, class Build>
  friend Pending<std::optional<U>> ask(QWidget* over, Build build, Overlay::Fit fit);

  std::shared_ptr<State> state_;
};

// Opens the card that `build(Answering<T>)` returns as a dialog over the
// window `over` stands in.
template <class T, class Build>
Pending<std::optional<T>> ask(QWidget* over, Build build, Overlay::Fit fit = {}) {
  Answering<T> answering;
  auto state = answering.state_;
  QWidget* card = build(answering);
  Overlay* overlay = Overlay::open(over, card, fit);
  state->overlay = overlay;
  overlay->whenClosed([state] { state->pending.complete(std::exchange(state->answer, std::nullopt)); });
  return state->pending;
}

}  // namespace quillet::app
